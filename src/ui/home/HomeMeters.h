#pragma once
// The home screen's meters: the play shards (a pool that refills by a fixed amount every interval up to a
// limit, shown as count and limit with the time to the next refill), the season shard meter (progress
// through the season's tiers, rewards waiting, bonus spans past the last tier) and the valor meter
// (progress to the next valor-road milestone, collectable milestones, the league). The figures are plain
// functions; the widgets show them and count up when the home screen's earnings arrive.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundation/di/ZarvoBehaviour.h"
#include "ui/menus/UiLanguage.h"

namespace engine {
class GameObject;
}
namespace engine::ui {
class Button;
class Image;
class Slider;
class Text;
}  // namespace engine::ui
namespace zarvo {
class ILocalization;
}
namespace skyrend::app {
class IMessageBox;
}
namespace skyrend::data {
class ApplicationReloadSignal;
struct AccruedPlayerStats;
class IDataService;
class PlayerCache;
class ServerTime;
struct League;
struct Milestone;
struct PlayerSeasonData;
struct SeasonTier;
}  // namespace skyrend::data

namespace skyrend::ui {

using SeasonTiers = std::vector<std::shared_ptr<data::SeasonTier>>;
using Milestones = std::vector<std::shared_ptr<data::Milestone>>;

// Whole intervals since the last update add `shardsPerPeriod` each; the result is clamped to 0..max. An
// interval of 0 or less adds nothing.
std::int32_t CalculatePlayShards(std::int32_t secondsPassed, std::int32_t lastPlayShards,
                                 std::int32_t playShardsMax, std::int32_t shardsPerPeriod,
                                 std::int32_t shardInterval);
// Seconds to the next refill; none for an interval of 0 or less (no timer).
std::optional<std::int32_t> PlayShardRefillSeconds(std::int32_t secondsPassed, std::int32_t shardInterval);

// The tier span that a season progress lies in: from `Current` to `Next`, and the next tier's id (0 past
// the last tier, where the meter cycles through bonus spans of the last step). With fewer than two tiers
// or a last step of 0 the meter stays on the last tier.
struct SeasonSpan {
    std::int32_t NextTierID = 0;
    std::int32_t Current = 0;
    std::int32_t Next = 0;
};
SeasonSpan SeasonRequirements(const SeasonTiers& tiers, std::int32_t progress);
// The rewards reached at `progress` and not collected, with a pass holder's bonus rewards past the last
// tier (counted from the season's own total).
std::int32_t SeasonCollectables(const SeasonTiers& tiers, const data::PlayerSeasonData& season,
                                std::int32_t progress);

// The valor label: progress within the span to the next milestone as "{0}/{1}", or the plain number when
// no milestone is left.
std::string ValorLabel(const Milestones& milestones, std::int32_t valor);
// What the valor road shows: the slider toward the next milestone, the next milestone (none when all are
// reached), the first collectable milestone and how many are collectable.
struct ValorRoadState {
    float Ratio = 0.0f;
    std::shared_ptr<const data::Milestone> Next;
    std::shared_ptr<const data::Milestone> FirstCollectable;
    std::int32_t Collectable = 0;
};
ValorRoadState ValorRoad(const Milestones& milestones, std::int32_t valor, std::int32_t highestValor,
                         std::int32_t lastMilestoneID);

// A count-up from one whole number to another over a duration, eased out; the value is exactly the target
// at the end.
class CountUp {
public:
    void Start(std::int32_t from, std::int32_t to, float duration);
    // Advances by `dt`; false once the count has ended (the value is then the target).
    bool Advance(float dt);
    bool Running() const noexcept { return _running; }
    std::int32_t Value() const noexcept { return _value; }

private:
    std::int32_t _from = 0;
    std::int32_t _to = 0;
    float _duration = 0.0f;
    float _time = 0.0f;
    std::int32_t _value = 0;
    bool _running = false;
};

class PlayShardView : public zarvo::ZarvoBehaviour {
public:
    static constexpr const char* RefillTimerTerm = "general.shardrefilltimer";

    // Designer data.
    engine::ui::Text* _shardText = nullptr;
    engine::ui::Text* _readyInText = nullptr;
    engine::GameObject* _shardFountainLocator = nullptr;
    // Injected.
    std::shared_ptr<data::ServerTime> ServerTime;
    std::shared_ptr<zarvo::ILocalization> Localization;

    void Init(std::int32_t lastPlayShards, std::int32_t playShardsMax, std::int64_t lastRefillTime,
              std::int32_t shardsPerPeriod, std::int32_t shardInterval);
    void Refresh();
    // Where shards won in a match start their fountain: the marker, else the view itself.
    engine::Transform* ShardFountainLocator() const;

protected:
    void Update() override { Refresh(); }

private:
    std::int32_t _playShardsMax = 0;
    std::int32_t _lastPlayShards = 0;
    std::int64_t _lastRefillTime = 0;
    std::int32_t _shardsPerPeriod = 0;
    std::int32_t _shardInterval = 0;
    // What the labels show, so that an unchanged frame writes nothing.
    std::int32_t _shownCount = -1;
    std::int32_t _shownSeconds = -1;
};

class ShardMeter : public zarvo::ZarvoBehaviour {
public:
    static constexpr const char* LastSeasonCollectablesSeen = "LastSeasonCollectablesSeen";
    static constexpr const char* NewSeasonTerm = "season.newseason";
    static constexpr const char* NewSeasonRestartTerm = "season.newseasonrestart";
    static constexpr const char* SeasonPassTerm = "season.seasonpass";
    static constexpr const char* InfinityTag = "<sprite name=\"EmojiInfinity\">";

    // Designer data.
    engine::ui::Button* _openButton = nullptr;
    engine::ui::Text* _seasonText = nullptr;
    engine::ui::Text* _shardText = nullptr;
    engine::ui::Text* _tierNumber = nullptr;
    engine::ui::Text* _packCountText = nullptr;
    engine::ui::Slider* _shardSlider = nullptr;
    engine::GameObject* _packCountLayout = nullptr;
    engine::GameObject* _shardFountainLocator = nullptr;
    float _tweenDuration = 1.0f;
    // Injected.
    std::shared_ptr<data::IDataService> DataService;
    std::shared_ptr<data::PlayerCache> PlayerCache;
    std::shared_ptr<data::AccruedPlayerStats> AccruedPlayerStats;
    std::shared_ptr<zarvo::ILocalization> Localization;
    std::shared_ptr<data::ServerTime> ServerTime;
    std::shared_ptr<app::IMessageBox> MessageBox;
    std::shared_ptr<data::ApplicationReloadSignal> ApplicationReloadSignal;
    // Played once when the season is seen to end.
    std::function<void()> _newSeasonAudioEvent;

    // Raised by a press of the open button while the season runs (the home screen opens the season road).
    std::function<void()> ShardMeterPressed;

    void Init(std::int32_t shardsAccrued);
    void TweenShards(std::int32_t shardsAccrued);
    // Where the shard fountain ends: the marker, else the meter itself.
    engine::Transform* ShardFountainLocator() const;
    // The open button's press: raises ShardMeterPressed and marks the shown rewards as seen; once the
    // season is over, offers the restart that loads the new one.
    void OnOpenPressed();
    // Once the server time passes the season's end: the meter says "season.newseason" (once per meter).
    void WatchSeasonEnd();
    bool SeasonEnded() const noexcept { return _seasonEnded; }
    std::int32_t Collectables() const noexcept { return _collectables; }
    const SeasonSpan& Span() const noexcept { return _span; }

protected:
    void Awake() override;
    void OnDestroy() override;
    void Update() override;

private:
    void SetShards(std::int32_t shards);
    // The season's tiers (none without data), without copying them.
    std::shared_ptr<const SeasonTiers> Tiers() const;

    std::int32_t _initialProgress = 0;
    std::int32_t _target = 0;
    SeasonSpan _span;
    std::int32_t _collectables = 0;
    std::int32_t _prevCollectables = 0;
    std::int32_t _progressAmount = 0;
    std::shared_ptr<data::PlayerSeasonData> _playerSeason;
    // The record shown while the pilot has none for the season (made once), and the season that was
    // last warned of.
    std::shared_ptr<data::PlayerSeasonData> _noProgress;
    std::optional<std::int32_t> _warnedSeasonID;
    TranslatedLabel _seasonLabel;
    bool _switchedToNewSeason = false;
    bool _seasonEnded = false;
    CountUp _count;
    std::uint64_t _click = 0;
};

class ValorView : public zarvo::ZarvoBehaviour {
public:
    static constexpr const char* LastValorCollectablesSeen = "LastValorCollectablesSeen";
    static constexpr const char* NextGoalTerm = "valorroad.nextgoal";

    // Designer data.
    engine::ui::Button* _valorButton = nullptr;
    engine::ui::Text* _valor = nullptr;
    engine::ui::Text* _leagueText = nullptr;
    engine::ui::Slider* _milestoneSlider = nullptr;
    engine::ui::Text* _collectAlertBadgeText = nullptr;
    engine::GameObject* _valorFountainLocator = nullptr;
    float _tweenDuration = 1.0f;
    // Injected.
    std::shared_ptr<data::IDataService> DataService;
    std::shared_ptr<data::PlayerCache> PlayerCache;
    std::shared_ptr<zarvo::ILocalization> Localization;
    // Raised by a press of the valor button (the home screen opens the valor road).
    std::function<void()> ValorPressed;

    void SetValor(std::int32_t valor, std::int32_t highestValor, std::int32_t lastMilestoneID);
    void TweenValor(std::int32_t oldValor, std::int32_t newValor, std::int32_t oldHighestValor);
    std::int32_t Collectable() const noexcept { return _collectableMilestonesCount; }
    // Where the valor fountain ends: the marker, else the meter itself.
    engine::Transform* ValorFountainLocator() const;

protected:
    void Awake() override;
    void OnDestroy() override;
    void Update() override;

private:
    std::uint64_t _click = 0;
    std::int32_t _valorCount = 0;
    std::int32_t _collectableMilestonesCount = 0;
    std::int32_t _oldHighestValor = 0;
    std::int32_t _lastMilestoneID = 0;
    std::int32_t _newValor = 0;
    CountUp _count;
    TranslatedLabel _leagueLabel;
};

}  // namespace skyrend::ui
