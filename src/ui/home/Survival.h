#pragma once
// The survival screen (SurvivalMenu, screen Survival): one entry per survival stage with its name, upgrade
// cap, the player's best wave or why it is locked, a progress slider and its milestone rewards, collected
// here from the backend. Pressing an unlocked stage stores survival and that stage as the play choice and
// goes home. After a collection every entry re-reads its state from the player cache the answer updated, and
// the item rewards screen shows the items the answer granted. Main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/webservices/PackItemData.h"
#include "ui/menus/MenuView.h"
#include "ui/rewards/ItemRewards.h"

namespace engine {
class GameObject;
}
namespace engine::ui {
class Button;
class Slider;
class Text;
}  // namespace engine::ui
namespace zarvo {
class ILocalization;
class IZarvoLog;
}  // namespace zarvo
namespace skyrend::data {
class ClientAPIService;
class IDataService;
class PlayerCache;
struct Stage;
struct StageReward;
struct UserData;
}  // namespace skyrend::data

namespace skyrend::ui {

enum class SurvivalRewardState { Locked, Collectable, Collected };

// What a stage entry shows.
struct SurvivalStageRow {
    std::string WavesText;
    std::string LockedText;
    bool LockShown = true;
    bool Pressable = false;
    float Progress = 0.0f;
    std::vector<SurvivalRewardState> Rewards;
    // False when the static data lists fewer rewards than the entry has: rewards and slider stay as they
    // were.
    bool RewardsKnown = false;
};

// The squad's side: whether the local player is in a squad, may choose, and the weakest member's stage.
struct SurvivalSquad {
    bool InParty = false;
    bool CanControlPlayMode = true;
    std::int32_t LowestStageUnlocked = 0;
};

// The row of `stage` (the previous stage's name translated; none for the first stage, which has no stage
// to survive first and is open to every player) for a player's data and squad, with `rewardSlots` reward
// entries.
SurvivalStageRow ComputeSurvivalStage(const data::Stage& stage,
                                      const std::optional<std::string>& previousName,
                                      const std::vector<std::shared_ptr<const data::StageReward>>& rewards,
                                      const data::UserData* user, const SurvivalSquad& squad,
                                      std::size_t rewardSlots, const zarvo::ILocalization* localization);

// The pack display size the rewards screen plays a stage reward with: none unless it is a pack, else the
// pack's size + 1 (an unknown pack is logged and none).
PackDisplaySize StageRewardPackSize(const data::StageReward& reward, const data::IDataService* data,
                                    zarvo::IZarvoLog* log);

struct OverlayLayer;

class SurvivalMenu : public MenuView {
public:
    static constexpr std::int32_t LastMilestoneRewardID = 30;

    struct RewardEntry {
        engine::ui::Button* Button = nullptr;
        engine::ui::Text* Waves = nullptr;
        engine::ui::Text* Amount = nullptr;
        // The marks of the three states; one shown.
        engine::GameObject* Locked = nullptr;
        engine::GameObject* Ready = nullptr;
        engine::GameObject* Done = nullptr;
    };
    struct StageEntry {
        engine::ui::Text* Name = nullptr;
        engine::ui::Text* UpgradeCap = nullptr;
        engine::ui::Text* Waves = nullptr;
        engine::ui::Text* LockedText = nullptr;
        engine::GameObject* LockIcon = nullptr;
        engine::ui::Button* Button = nullptr;
        engine::ui::Slider* Progress = nullptr;
        std::vector<RewardEntry> Rewards;
    };

    std::vector<StageEntry> _stageEntries;

    // Injected; any may be missing.
    std::shared_ptr<const data::IDataService> Data;
    std::shared_ptr<data::PlayerCache> PlayerCache;
    std::shared_ptr<const zarvo::ILocalization> Localization;
    std::shared_ptr<zarvo::IZarvoLog> Log;
    std::function<SurvivalSquad()> Squad;
    // The backend's answer to a collection: whether it granted a reward, and the items granted.
    using CollectAnswer = std::function<void(bool success, std::vector<data::PackItemData> items)>;
    // Asks the backend for the next milestone reward; the answer comes back on the main thread after the
    // player cache took its inventory updates (a failure has shown its toast).
    std::function<void(CollectAnswer)> CollectStageReward;
    // The collection through `api`, whose failures the overlay layer's toast shows (either may be gone by
    // then).
    static std::function<void(CollectAnswer)> CollectThrough(std::weak_ptr<data::ClientAPIService> api,
                                                             std::weak_ptr<OverlayLayer> overlays);
    std::function<void(bool spinning)> Spin;

    const std::vector<SurvivalStageRow>& Rows() const { return _rows; }
    void PressStage(std::size_t entry);
    void PressReward(std::size_t entry, std::size_t reward);

protected:
    void Initialize() override;
    void OnMenuTransitionIn(const void* context) override;
    void OnDestroy() override;

private:
    void RefreshAll();
    std::vector<std::shared_ptr<const data::StageReward>> RewardsOf(const data::Stage& stage) const;
    void Show(std::size_t entry);

    std::vector<std::shared_ptr<const data::Stage>> _stages;
    std::vector<SurvivalStageRow> _rows;
    std::vector<std::pair<engine::ui::Button*, std::uint64_t>> _clicks;
    bool _collecting = false;
    // The context of the last collection, kept for the rewards screen that reads it.
    RewardsMenuContext _collected;
};

}  // namespace skyrend::ui
