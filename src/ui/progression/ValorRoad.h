#pragma once
// The valor road (screen ValorRoad): a horizontal pooled list of the static data's milestones between a
// leading and a trailing spacer row, the current-valor and highest-valor sliders and the valor label. Each
// activation re-reads the milestones and the profile, rebuilds the rows and scrolls to the milestone after
// the last collected one. Milestones unlock by the highest valor ever reached and are collected one at a
// time, strictly in road order: only the row next to complete sends a collect, which names no milestone
// (the server collects the next one); a success hands the items to the item rewards screen. Every attempt,
// failed ones included, fires the milestone-collected signal.
//
// ValorRoadEntry is one row: its reward's art and texts by item type, the valor it asks for, its state
// (locked, next goal, collectable, collected), a league marker and a lore text a press on a locked row
// toggles. It raises EntryPressed and leaves every decision to the screen.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "data/staticdata/StoreBundleItemType.h"
#include "data/webservices/UserResponses.h"
#include "engine/Event.h"
#include "foundation/di/Factories.h"
#include "foundation/util/Easing.h"
#include "foundation/util/GameEnums.h"
#include "ui/menus/MenuView.h"
#include "ui/progression/ValorRoadContext.h"
#include "ui/rewards/ItemRewards.h"

namespace engine {
class GameObject;
}
namespace engine::ui {
class Image;
class RectTransform;
class ScrollRect;
class Slider;
class Text;
}  // namespace engine::ui
namespace skyrend::app {
class ITelemetryService;
}
namespace skyrend::data {
class ClientAPIService;
class IDataService;
class PlayerCache;
struct League;
struct Milestone;
}  // namespace skyrend::data
namespace skyrend::online {
class MilestoneCollectedSignal;
}
namespace vireo {
class IBlockingMessage;
}
namespace zarvo {
class ILocalization;
class IZarvoLog;
}  // namespace zarvo

namespace skyrend::ui {

class ItemSpriteLoader;
class PooledScrollList;
class PressedButton;
class SpinnerTarget;
class UiAnimator;

using MilestoneList = std::vector<std::shared_ptr<data::Milestone>>;

// The road's arithmetic.
namespace valor_road {

// 0..1: each milestone owns an equal 1/N of the slider and milestone k is reached at (k + 1) / N; before
// the first milestone the valor runs from 0 to its requirement. `log` may be absent.
float GetValorSliderValue(const MilestoneList& milestones, std::int32_t valor, zarvo::IZarvoLog* log);

// The normalised scroll position that centres row `row` of `rows` equal rows in a viewport `viewport`
// wide over a content `content` wide.
float ScrollPosition(float viewport, float content, int rows, float row);

// The milestone the road scrolls to: the one after the last collected, the last one when every milestone
// is collected, the first when none was collected (or the last collected is no row).
int EndIndex(const MilestoneList& milestones, std::int32_t lastMilestoneID);

struct RowState {
    bool Collected = false;
    bool Locked = false;
    bool NextToComplete = false;
    bool NextGoal = false;
    bool Large = false;
};
// The state of milestone `index`: unlocking follows the highest valor, the next to complete follows the
// last collected milestone.
RowState StateOf(const MilestoneList& milestones, std::size_t index, std::int32_t valorHighest,
                 std::int32_t lastMilestoneID);

// The small reward types, laid out at the normal size.
bool UseLayoutSize(data::StoreBundleItemType type);

// The display size the item rewards screen opens a reward of this type in: a pack's size + 1, else none
// (also for a pack missing from the static data, logged).
PackDisplaySize GetPackDisplaySize(const data::IDataService* dataService, data::StoreBundleItemType type,
                                   std::int32_t itemID, zarvo::IZarvoLog* log);

// A label's text and a node's activity, written only when they change; either may be missing.
void SetLabel(engine::ui::Text* text, const std::string& value);
void Show(engine::GameObject* object, bool shown);

// How a visit scrolls: over how many entries, how fast and with which easing.
struct ScrollPlan {
    int Entries = 0;
    float SecondsPerEntry = 0.0f;
    zarvo::EasingTypes Easing = zarvo::EasingTypes(0);
    bool Supported = true;
};
// The plan of the context's scroll type (the initial scroll's numbers, or one entry with the collect
// scroll's); the context goes back to the initial scroll. An unsupported type plans no scroll.
ScrollPlan TakeScrollPlan(ValorRoadContext* context, int maxEntries, zarvo::EasingTypes easing, float seconds,
                          zarvo::EasingTypes collectEasing, float collectSeconds);

// The live row bound to data index `index`, when there is one.
zarvo::MonoPoolable* LiveRow(const PooledScrollList* list, int index);

// A road's auto-scroll between two normalised positions, eased over its duration.
class RoadScroll {
public:
    RoadScroll(float from, float to, float duration, zarvo::EasingTypes easing)
        : _from(from), _to(to), _duration(duration), _easing(easing) {}
    // Advances by `dt`: the position to show, and whether the scroll goes on.
    std::pair<float, bool> Advance(float dt);
    float To() const { return _to; }

private:
    float _from = 0.0f;
    float _to = 0.0f;
    float _duration = 0.0f;
    float _time = 0.0f;
    zarvo::EasingTypes _easing = zarvo::EasingTypes::LinearNone;
};

}  // namespace valor_road

class ValorRoadEntry : public zarvo::MonoPoolable {
public:
    enum class ColorTheme : std::int32_t {
        Generic = 0,
        Gold = 1,
        Paragon = 2,
        Shards = 3,
        Common = 4,
        Rare = 5,
        Epic = 6,
        Legendary = 7
    };

    // The texts and theme a reward shows.
    struct UnlockText {
        std::string Title;
        std::string Lore;
        std::string RewardName;
        std::optional<ColorTheme> Theme;
    };

    // Designer references; any may be missing.
    PressedButton* _button = nullptr;
    engine::GameObject* _rootLayout = nullptr;
    engine::GameObject* _notchLayout = nullptr;
    engine::ui::Text* _titleText = nullptr;
    engine::ui::Text* _statusText = nullptr;
    engine::ui::Text* _loreText = nullptr;
    engine::ui::Text* _valorRequirementText = nullptr;
    engine::ui::Text* _rewardNameText = nullptr;
    engine::ui::Text* _leagueNumeralText = nullptr;
    engine::ui::Text* _seasonRewardText = nullptr;
    engine::ui::Image* _rewardImage = nullptr;
    ItemSpriteLoader* _spriteLoader = nullptr;
    // Shown by state, beside the animator's parameters.
    engine::GameObject* _lorePanel = nullptr;
    engine::GameObject* _collectedMark = nullptr;
    engine::GameObject* _lockedMark = nullptr;
    engine::GameObject* _collectNowMark = nullptr;
    engine::GameObject* _leagueMarker = nullptr;
    UiAnimator* _animator = nullptr;
    // Injected.
    std::shared_ptr<data::IDataService> DataService;
    std::shared_ptr<zarvo::ILocalization> Localization;

    engine::Event<ValorRoadEntry&> EntryPressed;

    std::int32_t ID = 0;
    bool IsUnlocked = false;
    bool IsCompleted = false;
    bool IsNextToComplete = false;
    std::int32_t Valor = 0;
    bool IsLoreShown = false;
    data::StoreBundleItemType ItemType = data::StoreBundleItemType::Invalid;
    std::int32_t ItemID = 0;
    std::optional<ColorTheme> Theme;

    void Populate(std::int32_t id, bool isLargeItem, data::StoreBundleItemType type, std::int32_t itemID,
                  std::int32_t valorRequirement, bool isRequirementReached, bool isCollected,
                  bool isNextToComplete, bool isNextGoal, const data::League* league, std::int32_t amount);
    // A spacer with a number; an empty spacer.
    void PopulateAsDummy(std::int32_t valorRequirement);
    void PopulateAsDummy();
    void Depopulate();
    void SetLoreActive(bool active);
    void SetColorTheme(ColorTheme theme);

    // The title, lore, reward name and theme of a reward; logs an unsupported type.
    UnlockText UnlockTextOf(data::StoreBundleItemType type, std::int32_t itemID, std::int32_t amount) const;
    static std::string GetPackTitleFromSize(std::int32_t packSize, zarvo::IZarvoLog* log);
    static ColorTheme ThemeFromRarity(std::int32_t rarity) { return ColorTheme(rarity + 3); }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    std::string Translate(const std::string& key, const std::vector<std::string>& parameters = {}) const;
    void LoadSprite(data::StoreBundleItemType type, std::int32_t itemID, bool isLarge);
    void SetLeague(const data::League* league);

    engine::EventToken _pressToken = 0;
};

class ValorRoadMenu : public MenuView {
public:
    static constexpr const char* CollectInOrderTerm = "valorroad.collectinorder";

    // Designer references.
    PooledScrollList* _list = nullptr;
    std::string _entryLayout = "ValorRewardEntry_Normal";
    engine::ui::ScrollRect* _scrollView = nullptr;
    engine::ui::RectTransform* _viewport = nullptr;
    engine::ui::RectTransform* _content = nullptr;
    engine::ui::Slider* _valorSlider = nullptr;
    engine::ui::Slider* _highestValorSlider = nullptr;
    engine::ui::Text* _valorText = nullptr;
    SpinnerTarget* _spinnerTarget = nullptr;
    std::function<void()> _collectAudioEvent;
    engine::GameObject* _inputBlocker = nullptr;
    // Designer numbers.
    int _maxEntriesToScroll = 6;
    zarvo::EasingTypes _scrollEasing = zarvo::EasingTypes::QuadInOut;
    float _scrollSecondsPerEntry = 0.25f;
    zarvo::EasingTypes _collectScrollEasing = zarvo::EasingTypes::QuadOut;
    float _collectScrollSecondsPerEntry = 0.6f;
    // Designer test mode: the three values replace the player's.
    bool _testMode = false;
    std::int32_t _testValor = 0;
    std::int32_t _testValorHighest = 0;
    std::int32_t _testLastMilestoneID = 0;

    // Injected; any may be missing.
    std::shared_ptr<data::IDataService> DataService;
    std::shared_ptr<data::PlayerCache> PlayerCache;
    std::shared_ptr<data::ClientAPIService> ClientAPIService;
    std::shared_ptr<vireo::IBlockingMessage> BlockingMessage;
    std::shared_ptr<ValorRoadContext> Context;
    std::shared_ptr<app::ITelemetryService> TelemetryService;
    std::shared_ptr<online::MilestoneCollectedSignal> CollectMilestoneSignal;
    std::shared_ptr<zarvo::ILocalization> Localization;
    std::shared_ptr<zarvo::IZarvoLog> Logger;
    // Makes one row under the list's content (the layout's instance).
    std::function<ValorRoadEntry*(engine::Transform& parent)> MakeRow;
    // Spins the busy spinner over a target.
    std::function<void(bool spinning, SpinnerTarget* target)> Spinner;
    // False while the game runs without the backend: a collect then toasts that the service is away.
    std::function<bool()> ServiceAvailable;

    // Handlers (also reached by tests).
    void OnEntryPressed(ValorRoadEntry& entry);
    void OnMilestoneCollected(std::int32_t milestoneID, data::StoreBundleItemType itemType,
                              std::int32_t itemID, const data::CollectMilestoneResponse& response);
    void RefreshValorSliders();
    std::pair<float, float> GetAutoScrollTweenPosition(int startIndex, int endIndex) const;
    void SetNormalizedScrollPosition(float t);

    bool Scrolling() const { return _scroll.has_value(); }
    bool CollectPending() const { return _collectPending; }
    const RewardsMenuContext& RewardsContext() const { return _rewardsContext; }
    const MilestoneList& Milestones() const { return _milestones; }
    // The row at a list index, when it is live.
    ValorRoadEntry* Row(int index) const;

protected:
    void Initialize() override;
    void OnMenuActive() override;
    void OnMenuTransitionOut() override;
    void Update() override;

private:
    void InitList();
    void OnEntryPopulated(zarvo::MonoPoolable& row, int index);
    void OnEntryDepopulated(zarvo::MonoPoolable& row);
    void AutoScrollTo(int startIndex, int endIndex, float secondsPerEntry, zarvo::EasingTypes easing);
    void StopScroll();
    void SetInputBlockerActive(bool active);
    void Toast(const std::string& text) const;

    MilestoneList _milestones;
    std::int32_t _valor = 0;
    std::int32_t _valorHighest = 0;
    std::int32_t _lastMilestoneID = 0;
    std::optional<valor_road::RoadScroll> _scroll;
    bool _collectPending = false;
    bool _listReady = false;
    RewardsMenuContext _rewardsContext;
    std::vector<std::pair<ValorRoadEntry*, engine::EventToken>> _rowTokens;
};

}  // namespace skyrend::ui
