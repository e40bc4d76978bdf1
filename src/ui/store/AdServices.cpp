/*
 * Shows rewarded videos through an SDK object that may be null, in which case requests are refused
 * or ignored. An outcome travels from an SDK callback through a queued flag to Tick, which mutes
 * or restores the music and fires RewardedAdSucceeded or RewardedAdFailed. A reward reported while
 * a video is open is held until that video closes.
 */
#include "ui/store/AdServices.h"

#include <utility>

#include "foundation/logging/IZarvoLog.h"

namespace skyrend::ui {

RewardedVideoAdService::RewardedVideoAdService(std::shared_ptr<IAdsSdk> sdk, std::string applicationKey,
                                               std::shared_ptr<zarvo::IZarvoLog> logger,
                                               std::function<void(bool)> muteMusic)
    : _sdk(std::move(sdk)),
      _applicationKey(std::move(applicationKey)),
      _logger(std::move(logger)),
      _muteMusic(std::move(muteMusic)) {}

bool RewardedVideoAdService::CanShowRewardedVideo() const {
    return _sdk && _sdk->IsRewardedVideoAvailable();
}

bool RewardedVideoAdService::IsRewardedVideoPlacementCapped() const {
    return !_sdk || _sdk->IsPlacementCapped(RewardedVideoPlacementName);
}

void RewardedVideoAdService::ShowRewardedVideo() {
    // A null SDK already fails the first test, so _sdk is valid below. A refused request is only
    // logged; no outcome event follows it.
    if (!CanShowRewardedVideo() || IsRewardedVideoPlacementCapped()) {
        if (_logger)
            _logger->LogError("Trying to show a rewarded video when rewarded videos aren't available!");
        return;
    }
    _sdk->ShowRewardedVideo(RewardedVideoPlacementName);
}

void RewardedVideoAdService::OnUserAuthenticated(std::int32_t userID) {
    if (!_sdk) return;
    if (_applicationKey.empty()) {
        if (_logger) _logger->LogError("The rewarded-video SDK has no application key");
        return;
    }
    _sdk->Start(_applicationKey, std::to_string(userID));
}

void RewardedVideoAdService::OnApplicationPaused(bool paused) {
    if (_sdk) _sdk->SetPaused(paused);
}

void RewardedVideoAdService::OnRewardedVideoAdOpenedEvent() {
    // Drops a reward left pending by a video that failed after reporting it; otherwise this
    // video's close would pay it out.
    _hasPendingReward = false;
    _isRewardedAdOpen = true;
    _hasQueuedOpen = true;
}

void RewardedVideoAdService::OnRewardedVideoAdRewardedEvent() {
    // Both callback orders work: open, reward, close queues the success at the close, while open,
    // close, reward queues it here.
    if (_isRewardedAdOpen)
        _hasPendingReward = true;
    else
        _hasQueuedSuccess = true;
}

void RewardedVideoAdService::OnRewardedVideoAdClosedEvent() {
    if (_isRewardedAdOpen && _hasPendingReward.exchange(false)) _hasQueuedSuccess = true;
    _isRewardedAdOpen = false;
    _hasQueuedClose = true;
}

void RewardedVideoAdService::OnRewardedVideoAdShowFailedEvent() {
    _isRewardedAdOpen = false;
    _hasQueuedFailure = true;
}

void RewardedVideoAdService::Tick() {
    // Each flag is taken with its clearing, so an outcome a callback sets meanwhile waits for the next tick.
    if (_hasQueuedOpen.exchange(false) && _muteMusic) _muteMusic(true);
    // Runs after the open, so a video opened and closed between two ticks leaves the music
    // unmuted.
    if (_hasQueuedClose.exchange(false) && _muteMusic) _muteMusic(false);
    if (_hasQueuedSuccess.exchange(false)) RewardedAdSucceeded.Fire();
    if (_hasQueuedFailure.exchange(false)) RewardedAdFailed.Fire();
}

}  // namespace skyrend::ui
