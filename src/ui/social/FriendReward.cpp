/*
 * Shows progress through groups of three credited installs and collects the waiting rewards.
 * InstallRewardState turns the two counts of the cached profile into what the slider, animators
 * and marks display, and RefreshState applies it at Init, on a new install and after a collect. A
 * tap sends one request; its answer updates the cached counts, opens the rewards screen and
 * refreshes the panel.
 */
#include "ui/social/FriendReward.h"

#include "data/caches/PlayerCache.h"
#include "data/caches/RemoteCache.h"
#include "data/staticdata/IDataService.h"
#include "data/staticdata/Pack.h"
#include "data/webservices/ClientAPIService.h"
#include "data/webservices/SocialReplies.h"
#include "data/webservices/UserData.h"
#include "engine/Object.h"
#include "engine/animation/Animator.h"
#include "engine/ui/Selectable.h"
#include "ui/widgets/NodeDisplay.h"
#include "ui/widgets/PressedButton.h"

namespace skyrend::ui {

// Works out the group from the installs already collected, so a full group stays on show until its
// last reward is taken. With 5 attributed and 1 to collect, 4 are collected: Progress is 2, the
// first marker is done and the first two are ready. With 3 and 1, 2 are collected: the groups
// differ, so Progress is 3 and the bar is full. With 3 and 0 the next group starts at Progress 0.
// The sums assume that toCollect lies between 0 and attributed.
InstallRewardProgress InstallRewardState(std::int32_t attributed, std::int32_t toCollect) {
    InstallRewardProgress state;
    const std::int32_t collected = attributed - toCollect;
    const bool sameGroup = attributed / 3 == collected / 3;
    state.Progress = sameGroup ? attributed % 3 : 3;
    state.Bar = static_cast<float>(state.Progress) / 3.0f;
    // The third marker is never done: collecting it brings the collected count to a multiple of
    // three, which already belongs to the next, empty group.
    state.Done = {collected % 3 > 0, collected % 3 == 2, false};
    state.Ready = {state.Progress > 0, state.Progress > 1, state.Progress == 3};
    return state;
}

void FriendRewardPanel::Awake() {
    // Each button leads to the same collect; the request does not say which marker was tapped.
    for (PressedButton* button : _rewardButtons)
        if (button != nullptr)
            _buttonTokens.emplace_back(
                button, button->ButtonPressed.Add([this](PressedButton&) { OnRewardPressed(); }));
    ZarvoBehaviour::Awake();
}

// Undoes both kinds of subscription and drops _lifetime, so neither an install signal nor a late
// collect answer reaches a destroyed panel.
void FriendRewardPanel::OnDestroy() {
    for (auto& [button, token] : _buttonTokens)
        if (PressedButton* held = engine::AliveOrNull(button)) held->ButtonPressed.Remove(token);
    _buttonTokens.clear();
    if (_subscribed && _remoteCache)
        _remoteCache->NewInstallReceived.UnRegister(this, &FriendRewardPanel::RefreshState);
    _subscribed = false;
    _lifetime.reset();
    ZarvoBehaviour::OnDestroy();
}

void FriendRewardPanel::Init(std::shared_ptr<data::PlayerCache> playerCache,
                             std::shared_ptr<data::ClientAPIService> api,
                             std::shared_ptr<data::RemoteCache> remoteCache,
                             std::shared_ptr<data::IDataService> dataService,
                             std::shared_ptr<app::RequestActiveMenuSignal> requestActiveMenuSignal) {
    _playerCache = std::move(playerCache);
    _api = std::move(api);
    _dataService = std::move(dataService);
    _requestActiveMenuSignal = std::move(requestActiveMenuSignal);
    // Init may run again with other services, but the panel registers once and keeps the cache it
    // registered with, so that OnDestroy unregisters from that same one.
    if (!_subscribed && remoteCache) {
        remoteCache->NewInstallReceived.Register(this, &FriendRewardPanel::RefreshState);
        _subscribed = true;
        _remoteCache = std::move(remoteCache);
    }
    RefreshState();
}

void FriendRewardPanel::RefreshState() {
    const auto* user = _playerCache ? _playerCache->UserData.get() : nullptr;
    const auto profile = user != nullptr ? user->Profile : nullptr;
    // A missing profile counts as zero installs, which draws an empty bar and no marks.
    _state = InstallRewardState(profile ? profile->InstallsAttributed : 0,
                                profile ? profile->InstallsToCollect : 0);
    if (_slider != nullptr) _slider->SetValueWithoutNotify(_state.Bar);
    for (std::size_t i = 0; i < 3; ++i) {
        if (i < _rewardAnimators.size())
            if (engine::Animator* animator = engine::AliveOrNull(_rewardAnimators[i])) {
                animator->SetBool(CollectDoneParam, _state.Done[i]);
                animator->SetBool(CollectReadyParam, _state.Ready[i]);
            }
        // Ready also covers markers already collected, so the ready mark is held back for those
        // and the two marks never show together.
        if (i < _readyMarks.size()) ShowNode(_readyMarks[i], _state.Ready[i] && !_state.Done[i]);
        if (i < _doneMarks.size()) ShowNode(_doneMarks[i], _state.Done[i]);
    }
}

void FriendRewardPanel::OnRewardPressed() {
    const auto* user = _playerCache ? _playerCache->UserData.get() : nullptr;
    const auto profile = user != nullptr ? user->Profile : nullptr;
    if (!profile || profile->InstallsToCollect <= 0 || !_api || _collecting) return;
    // Set before the call so that an answer delivered at once, inside CollectInstall, can still
    // clear it.
    _collecting = true;
    _api->CollectInstall(
        [this, weak = std::weak_ptr<int>(_lifetime)](const data::CollectInstallResponse& response) {
            if (!weak.expired()) OnCollected(response);
        });
}

void FriendRewardPanel::OnCollected(const data::CollectInstallResponse& response) {
    // Cleared on failure too, so the player can tap again; the cached counts are then unchanged.
    _collecting = false;
    if (!response.Success()) return;
    const auto* user = _playerCache ? _playerCache->UserData.get() : nullptr;
    if (user != nullptr && user->Profile) {
        user->Profile->InstallsToCollect = response.InstallsToCollect;
        user->Profile->InstallsAttributed = response.InstallsAttributed;
    } else {
        LogError("Null PlayerCache.UserData.Profile when trying to collect install data");
    }
    const std::vector<data::PackItemData> items =
        response.PackItems.value_or(std::vector<data::PackItemData>{});
    // A member rather than a local, because the signal carries only a pointer to it. It is started
    // afresh so that nothing from an earlier collect remains.
    _rewardsContext = RewardsMenuContext{};
    _rewardsContext.Rewards = items;
    // A single Paragon item leaves Size at its default. Anything else, an empty list included,
    // takes the pack's size plus one: a pack Size of 2 becomes display value 3. A pack that is not
    // found gives None.
    if (items.size() != 1 || items.front().Type != data::StoreBundleItemType::Paragon) {
        const auto pack = _dataService ? _dataService->GetPack(RewardPackID) : nullptr;
        _rewardsContext.Size = pack ? static_cast<PackDisplaySize>(pack->Size + 1) : PackDisplaySize::None;
    }
    if (_requestActiveMenuSignal)
        _requestActiveMenuSignal->Fire(app::ScreenTransitionType::Push, vireo::ScreenId::ItemRewards,
                                       &_rewardsContext);
    RefreshState();
}

}  // namespace skyrend::ui
