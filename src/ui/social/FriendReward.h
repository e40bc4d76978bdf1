#pragma once
// The friend reward panel of the social screen's friends panel (on phones): the installs the player's
// invite links brought in the current group of three, the three reward markers, and the collect of the
// rewards that are ready, which opens the item-rewards screen with what was collected. One collect is on
// its way at a time: a second tap before its answer sends nothing.

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/Event.h"
#include "foundation/di/ZarvoBehaviour.h"
#include "ui/menus/MenuNavigation.h"
#include "ui/rewards/ItemRewards.h"

namespace engine {
class Animator;
class GameObject;
}  // namespace engine
namespace engine::ui {
class Slider;
class Text;
}  // namespace engine::ui
namespace skyrend::data {
class ClientAPIService;
class CollectInstallResponse;
class IDataService;
class PlayerCache;
class RemoteCache;
}  // namespace skyrend::data

namespace skyrend::ui {

class PressedButton;

// The panel's state from the installs credited (A) and those whose reward waits (C).
struct InstallRewardProgress {
    std::int32_t Progress = 0;  // 0..3
    float Bar = 0;              // Progress / 3
    std::array<bool, 3> Done{};
    std::array<bool, 3> Ready{};
};
InstallRewardProgress InstallRewardState(std::int32_t attributed, std::int32_t toCollect);

class FriendRewardPanel final : public zarvo::ZarvoBehaviour {
public:
    static constexpr const char* CollectReadyParam = "CollectReady";
    static constexpr const char* CollectDoneParam = "CollectDone";
    // The pack whose display size the reward screen takes.
    static constexpr std::int32_t RewardPackID = 15;

    // Designer references; any may be missing. One entry per reward marker.
    engine::ui::Slider* _slider = nullptr;
    std::vector<engine::Animator*> _rewardAnimators;
    std::vector<PressedButton*> _rewardButtons;
    // Marks drawn for the markers' two states where no animation shows them.
    std::vector<engine::GameObject*> _readyMarks;
    std::vector<engine::GameObject*> _doneMarks;
    engine::ui::Text* _description = nullptr;

    void Init(std::shared_ptr<data::PlayerCache> playerCache, std::shared_ptr<data::ClientAPIService> api,
              std::shared_ptr<data::RemoteCache> remoteCache, std::shared_ptr<data::IDataService> dataService,
              std::shared_ptr<app::RequestActiveMenuSignal> requestActiveMenuSignal);
    void RefreshState();
    void OnRewardPressed();
    void OnCollected(const data::CollectInstallResponse& response);
    bool Collecting() const { return _collecting; }
    const InstallRewardProgress& State() const { return _state; }
    const RewardsMenuContext& RewardsContext() const { return _rewardsContext; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    std::shared_ptr<data::PlayerCache> _playerCache;
    std::shared_ptr<data::ClientAPIService> _api;
    std::shared_ptr<data::RemoteCache> _remoteCache;
    std::shared_ptr<data::IDataService> _dataService;
    std::shared_ptr<app::RequestActiveMenuSignal> _requestActiveMenuSignal;
    InstallRewardProgress _state;
    RewardsMenuContext _rewardsContext;
    bool _subscribed = false;
    bool _collecting = false;
    std::vector<std::pair<PressedButton*, engine::EventToken>> _buttonTokens;
    std::shared_ptr<int> _lifetime = std::make_shared<int>(0);
};

}  // namespace skyrend::ui
