/*
 * Runs the question as a loop: OnTutorialEnded shows the dialog, and its buttons lead to
 * OnConfirmDownload, which ends the loop with a reload, or to OnCancelDownload, which starts
 * RestartPopup to show it again. The _life token ties a waiting RestartPopup to this object, and
 * Dispose breaks that tie.
 */
#include "app/content/DownloadAssetsPrompt.h"

#include "app/content/AssetBundleService.h"
#include "data/caches/ApplicationSignals.h"
#include "engine/WaitInstructions.h"
#include "foundation/di/Installers.h"
#include "foundation/logging/LogFormatter.h"
#include "netcode/service/IReachabilityVerifier.h"
#include "netcode/service/VireoSignals.h"

namespace skyrend::app {

DownloadAssetsPrompt::DownloadAssetsPrompt(std::shared_ptr<data::ApplicationReloadSignal> reload,
                                           std::shared_ptr<AssetBundleServiceSettings> settings,
                                           std::shared_ptr<IAssetBundleService> bundles,
                                           std::shared_ptr<zarvo::CoroutineStarter> starter,
                                           std::shared_ptr<vireo::IReachabilityVerifier> reachability,
                                           std::shared_ptr<INativeDialog> dialog)
    : _reload(std::move(reload)),
      _settings(std::move(settings)),
      _bundles(std::move(bundles)),
      _starter(std::move(starter)),
      _reachability(std::move(reachability)),
      _dialog(std::move(dialog)) {}

void DownloadAssetsPrompt::OnTutorialEnded() {
    if (!_bundles || !_dialog) return;
    // The division drops the remainder: 3670016 bytes (3.5 MiB) shows as 3, and anything under 1
    // MiB as 0.
    const std::int64_t wholeMiB = _bundles->GetDeltaDownloadSizeFromInstall() / 1048576;
    const bool cellular =
        _reachability && _reachability->Reachability() == vireo::DeviceReachability::CarrierDataNetwork;
    const std::string message =
        zarvo::SubstitutePlaceholders(cellular ? MessageCellular : MessageWifi, {std::to_string(wholeMiB)});
    _dialog->SetButtonLabels(std::string(ConfirmText), std::string(CancelText));
    // Both callbacks hold a plain this, so the prompt must still exist when a button is pressed.
    _dialog->Show(
        std::string(Title), message, [this] { OnConfirmDownload(); }, [this] { OnCancelDownload(); });
}

void DownloadAssetsPrompt::OnConfirmDownload() {
    // Set before the signal fires, so that whatever handles the reload already finds the flag on.
    if (_settings) _settings->DownloadRemainingAssets = true;
    if (_reload) _reload->Fire();
}

void DownloadAssetsPrompt::OnCancelDownload() {
    if (_starter) _starter->StartCoroutine(RestartPopup());
}

engine::Routine DownloadAssetsPrompt::RestartPopup() {
    const std::weak_ptr<int> life = _life;
    if (_dialog) _dialog->Dismiss();
    co_yield engine::WaitForNextFrame{};
    // Tests the routine's own weak pointer before touching any member, because the prompt may have
    // been destroyed during the wait.
    if (life.expired()) co_return;
    OnTutorialEnded();
}

void DownloadAssetsPrompt::Dispose() {
    // Replacing the token expires the weak pointer of a routine still waiting, which then ends
    // without asking again. With the pointers below reset, a late button press does nothing.
    _life = std::make_shared<int>(0);
    _starter.reset();
    _settings.reset();
    _reload.reset();
}

}  // namespace skyrend::app
