#pragma once
// The rewarded-video services behind IAdService. RewardedVideoAdService runs an ads-mediation SDK (IAdsSdk):
// started at every authentication, one placement, the music muted while a video is open. The SDK may call
// back from any thread: its callbacks only set atomic flags, and the per-frame tick turns them into the
// music and the outcome events on the main thread, exactly one success per rewarded video. StubAdService,
// bound on a desktop (which has no ads SDK), never offers a video.

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "foundation/tickers/ITickable.h"
#include "ui/store/StorePurchases.h"

namespace zarvo {
class IZarvoLog;
}

namespace skyrend::ui {

// What the service needs of an ads-mediation SDK.
class IAdsSdk {
public:
    virtual ~IAdsSdk() = default;
    virtual void Start(const std::string& applicationKey, const std::string& userID) = 0;
    virtual bool IsRewardedVideoAvailable() const = 0;
    virtual bool IsPlacementCapped(const std::string& placement) const = 0;
    virtual void ShowRewardedVideo(const std::string& placement) = 0;
    virtual void SetPaused(bool paused) = 0;
};

class StubAdService final : public IAdService {
public:
    bool CanShowRewardedVideo() const override { return false; }
    bool IsRewardedVideoPlacementCapped() const override { return true; }
    void ShowRewardedVideo() override {}
};

class RewardedVideoAdService final : public IAdService, public zarvo::ITickable {
public:
    static constexpr const char* RewardedVideoPlacementName = "DefaultRewardedVideo";

    RewardedVideoAdService(std::shared_ptr<IAdsSdk> sdk, std::string applicationKey,
                           std::shared_ptr<zarvo::IZarvoLog> logger,
                           std::function<void(bool muted)> muteMusic);

    bool CanShowRewardedVideo() const override;
    bool IsRewardedVideoPlacementCapped() const override;
    void ShowRewardedVideo() override;

    void OnUserAuthenticated(std::int32_t userID);
    void OnApplicationPaused(bool paused);

    // The SDK's callbacks, from any thread.
    void OnRewardedVideoAdOpenedEvent();
    void OnRewardedVideoAdRewardedEvent();
    void OnRewardedVideoAdClosedEvent();
    void OnRewardedVideoAdShowFailedEvent();

    // Main thread, every frame.
    void Tick() override;

private:
    std::shared_ptr<IAdsSdk> _sdk;
    std::string _applicationKey;
    std::shared_ptr<zarvo::IZarvoLog> _logger;
    std::function<void(bool)> _muteMusic;
    std::atomic<bool> _isRewardedAdOpen{false};
    std::atomic<bool> _hasPendingReward{false};
    std::atomic<bool> _hasQueuedOpen{false};
    std::atomic<bool> _hasQueuedClose{false};
    std::atomic<bool> _hasQueuedSuccess{false};
    std::atomic<bool> _hasQueuedFailure{false};
};

}  // namespace skyrend::ui
