#pragma once
// Asks, once the first tutorial is over, whether to download every bundle the installed application does
// not ship. Consent sets the flag that makes the start-up download take every bundle and reloads the
// application; refusal asks again one frame later. There is no other way out of the question.

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/Routine.h"

namespace zarvo {
class CoroutineStarter;
}
namespace skyrend::data {
class ApplicationReloadSignal;
}  // namespace skyrend::data
namespace vireo {
class IReachabilityVerifier;
}  // namespace vireo

namespace skyrend::app {

class IAssetBundleService;
struct AssetBundleServiceSettings;

// The platform's native dialog: a title, a message and two labelled buttons with a callback each.
class INativeDialog {
public:
    virtual ~INativeDialog() = default;
    virtual void SetButtonLabels(const std::string& confirm, const std::string& cancel) = 0;
    virtual void Show(const std::string& title, const std::string& message, std::function<void()> onConfirm,
                      std::function<void()> onCancel) = 0;
    virtual void Dismiss() = 0;
};

class DownloadAssetsPrompt {
public:
    static constexpr std::string_view ConfirmText = "Ok";
    static constexpr std::string_view CancelText = "Cancel";
    static constexpr std::string_view MessageCellular =
        "You are about to download {0}Mb of Skyrend content using your cellular data.";
    static constexpr std::string_view MessageWifi = "You are about to download {0}Mb of Skyrend content.";
    static constexpr std::string_view Title = "Download Remaining Assets";

    DownloadAssetsPrompt(std::shared_ptr<data::ApplicationReloadSignal> reload,
                         std::shared_ptr<AssetBundleServiceSettings> settings,
                         std::shared_ptr<IAssetBundleService> bundles,
                         std::shared_ptr<zarvo::CoroutineStarter> starter,
                         std::shared_ptr<vireo::IReachabilityVerifier> reachability,
                         std::shared_ptr<INativeDialog> dialog);

    void OnTutorialEnded();
    void OnConfirmDownload();
    void OnCancelDownload();
    engine::Routine RestartPopup();
    void Dispose();

private:
    std::shared_ptr<data::ApplicationReloadSignal> _reload;
    std::shared_ptr<AssetBundleServiceSettings> _settings;
    std::shared_ptr<IAssetBundleService> _bundles;
    std::shared_ptr<zarvo::CoroutineStarter> _starter;
    std::shared_ptr<vireo::IReachabilityVerifier> _reachability;
    std::shared_ptr<INativeDialog> _dialog;
    std::shared_ptr<int> _life = std::make_shared<int>(0);
};

}  // namespace skyrend::app
