#pragma once
// The challenge lists' shared pieces: how the player's challenges sort into the daily, weekly and seasonal
// tabs, which are new to the player (the seen marks of the server-stored preferences), which can be
// collected, what replacing a daily one costs, and the reward marks; and ChallengeListEntry, one row of a
// challenge list (the challenges pop-up's rows with a skip button and a new mark, the redeem pop-up's with
// a claim button): the description, the progress bar and its text, the reward, and the intro, swap and
// progress animations. Main thread only.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/staticdata/Challenge.h"
#include "engine/Event.h"
#include "foundation/di/Factories.h"

namespace engine {
class GameObject;
}
namespace engine::ui {
class Button;
class Image;
class Slider;
class Text;
}  // namespace engine::ui
namespace skyrend::data {
struct GameConfig;
struct RemoteUserPreferences;
}  // namespace skyrend::data
namespace zarvo {
class ILocalization;
}

namespace skyrend::ui {

class ChallengeDescriptionFormatter;
class ItemSpriteLoader;
class UiAnimator;

using ChallengeList = std::vector<std::shared_ptr<data::Challenge>>;

// The tabs of the challenges pop-up; the numbers are the tab toggles' indexes.
enum class ChallengeTab : std::int32_t { None = -1, Daily = 0, Weekly = 1, Seasonal = 2 };

namespace challenges {

constexpr const char* CompleteTerm = "challenges.complete";

// The challenges of each tab in cache order, without those that expired before `now` (one expiring this
// very second stays); durations other than 1, 7 and 30 days are dropped.
struct Tabs {
    ChallengeList Daily, Weekly, Seasonal;
    const ChallengeList& Of(ChallengeTab tab) const;
};
Tabs SortIntoTabs(const ChallengeList& all, std::int64_t now);

// The badge's carousel: the open daily challenges, then the weekly ones, then the longer ones, leaving out
// weekly and longer ones that are both completed and collected.
ChallengeList Carousel(const ChallengeList& all, std::int64_t now);
// Completed and not collected, expired ones included.
ChallengeList Collectable(const ChallengeList& all);
bool AnyCollectable(const ChallengeList& all);
// The tab a challenge of this many days is listed under: 7 weekly, longer seasonal, the rest daily.
ChallengeTab TabOfDuration(std::int32_t days);

// The seen mark of a tab's set: the expiry time of its first challenge when the player last opened it.
std::int32_t* SeenMark(data::RemoteUserPreferences& preferences, ChallengeTab tab);
// Some open challenge's set has not been seen (its expiry differs from its tab's seen mark).
bool AnyUnseen(const ChallengeList& all, const data::RemoteUserPreferences* preferences, std::int64_t now);

// What replacing a daily challenge costs: the price of a new one once it is collected, else the skip
// price. The confirmation shows it and the gold check compares with it.
std::int32_t ReplacePrice(const data::Challenge& challenge, const data::GameConfig* config);

// The rich-text mark before a currency reward's amount; none for another type (a pack shows its picture).
std::optional<std::string> RewardPrefix(data::StoreBundleItemType type);
// "{Progress} / {Requirement}" while under way, else the complete term; the bar's fill (a requirement of 0
// counts as done).
std::string ProgressText(const data::Challenge& challenge, const zarvo::ILocalization* localization);
float ProgressRatio(std::int32_t progress, std::int32_t requirement);

}  // namespace challenges

class ChallengeListEntry : public zarvo::MonoPoolable {
public:
    // Designer data: a redeem row (claim button) or a challenges row (skip button and new mark).
    bool _isRewardEntry = false;
    float _tweenProgressTime = 0.5f;
    UiAnimator* _animator = nullptr;
    engine::ui::Text* _descriptionText = nullptr;
    engine::ui::Text* _progressText = nullptr;
    engine::ui::Slider* _progressBar = nullptr;
    engine::GameObject* _packGroup = nullptr;
    engine::ui::Image* _packImage = nullptr;
    ItemSpriteLoader* _packLoader = nullptr;
    engine::GameObject* _currencyGroup = nullptr;
    engine::ui::Text* _currencyText = nullptr;
    engine::ui::Button* _skipButton = nullptr;
    engine::GameObject* _alertBadge = nullptr;
    engine::ui::Button* _claimButton = nullptr;
    // Injected; may be missing.
    std::shared_ptr<zarvo::ILocalization> Localization;

    engine::Event<const data::Challenge&> SkipButtonPressed;
    engine::Event<const data::Challenge&> CollectButtonPressed;

    // The shown challenge (a copy: the cache's list is replaced by every reply); none before the first fill.
    const std::optional<data::Challenge>& Challenge() const { return _challenge; }

    // Fills the row; without a challenge it only keeps the formatter.
    void Populate(const data::Challenge* challenge, const ChallengeDescriptionFormatter* formatter,
                  bool showAlertBadge);
    void AnimateIn();
    void Show();
    void Hide();
    // Swaps to `challenge`: fires "Swap" and shows it (new mark on) unless it is the one shown.
    void StartRefresh(const data::Challenge& challenge);
    void Repopulate();
    // Moves the bar from the shown progress to `newProgress` over the tween time, then sets "Complete" and
    // the progress text.
    void StartProgressTween(std::int32_t newProgress);
    bool Tweening() const { return _tween.has_value(); }
    bool SkipShown() const;
    bool AlertShown() const;

protected:
    void Awake() override;
    void OnDestroy() override;
    void Update() override;

private:
    void ShowProgress();
    void ShowReward(const data::Challenge& challenge);

    struct Tween {
        float StartPercent = 0.0f;
        float Diff = 0.0f;
        float Elapsed = 0.0f;
    };

    std::optional<data::Challenge> _challenge;
    std::optional<data::Challenge> _challengeToSwapTo;
    const ChallengeDescriptionFormatter* _formatter = nullptr;
    std::optional<Tween> _tween;
    engine::EventToken _skipClick = 0, _claimClick = 0;
};

}  // namespace skyrend::ui
