// The download question and the bundle service that runs without bundles.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ContentTestSupport.h"
#include "app/content/AssetBundleService.h"
#include "app/content/DownloadAssetsPrompt.h"
#include "app/content/SimulatedAssetBundleService.h"
#include "data/caches/ApplicationSignals.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "foundation/di/Installers.h"
#include "netcode/service/IReachabilityVerifier.h"
#include "netcode/service/VireoSignals.h"

namespace skyrend::app {
namespace {

// Stands in for the native dialog: it writes down each call as text and keeps the two callbacks,
// so a test can play the user's answer when it chooses.
class RecordingDialog : public INativeDialog {
public:
    std::vector<std::string> events;
    std::function<void()> confirm;
    std::function<void()> cancel;

    void SetButtonLabels(const std::string& ok, const std::string& no) override {
        events.push_back("labels " + ok + "/" + no);
    }
    void Show(const std::string& title, const std::string& message, std::function<void()> onConfirm,
              std::function<void()> onCancel) override {
        // One question leaves two entries when the labels are set first: "labels Ok/Cancel", then
        // "title: message". The event counts in the tests rest on this.
        events.push_back(title + ": " + message);
        // A later Show replaces both callbacks, so calling confirm after a refusal answers the
        // newer question.
        confirm = std::move(onConfirm);
        cancel = std::move(onCancel);
    }
    void Dismiss() override { events.push_back("dismiss"); }
};

// Wires a real prompt to the simulated bundle service, with the network, the dialog and the reload
// signal under the test's control. The prompt and the bundle service share one settings object,
// which is where a test sees the user's consent.
class PromptRig : public ::testing::Test {
protected:
    PromptRig() {
        auto& holder = engine::GameObject::Create("Routines");
        starter = &holder.AddComponent<zarvo::CoroutineStarter>();
        reload->AddListener({this, &PromptRig::OnReload});
        // The component was added to a game object and is not the pointer's to delete, so the
        // shared pointer gets a deleter that does nothing.
        prompt = std::make_unique<DownloadAssetsPrompt>(
            reload, settings, bundles,
            std::shared_ptr<zarvo::CoroutineStarter>(starter, [](zarvo::CoroutineStarter*) {}), reachability,
            dialog);
    }
    void OnReload() { ++reloads; }

    // Members are built in this order and destroyed in reverse. The engine therefore exists before
    // the constructor body creates its game object and outlasts the prompt, and settings must
    // precede bundles, whose initialiser uses it.
    engine::Engine engine;
    zarvo::CoroutineStarter* starter = nullptr;
    std::shared_ptr<AssetBundleServiceSettings> settings = std::make_shared<AssetBundleServiceSettings>();
    std::shared_ptr<SimulatedAssetBundleService> bundles =
        std::make_shared<SimulatedAssetBundleService>(settings);
    std::shared_ptr<data::ApplicationReloadSignal> reload = std::make_shared<data::ApplicationReloadSignal>();
    std::shared_ptr<doubles::ManualReachability> reachability =
        std::make_shared<doubles::ManualReachability>();
    std::shared_ptr<RecordingDialog> dialog = std::make_shared<RecordingDialog>();
    std::unique_ptr<DownloadAssetsPrompt> prompt;
    int reloads = 0;
};

TEST_F(PromptRig, WordingFollowsTheNetworkAndSmallSizesShowAsZero) {
    const std::vector<std::pair<vireo::DeviceReachability, std::string>> cases = {
        {vireo::DeviceReachability::CarrierDataNetwork,
         "Download Remaining Assets: You are about to download 0Mb of Skyrend content using your cellular "
         "data."},
        {vireo::DeviceReachability::LocalAreaNetwork,
         "Download Remaining Assets: You are about to download 0Mb of Skyrend content."},
        {vireo::DeviceReachability::NotReachable,
         "Download Remaining Assets: You are about to download 0Mb of Skyrend content."},
    };
    for (const auto& [network, text] : cases) {
        // Cleared for each network, so the comparison below sees the two entries of one question
        // and nothing left from the round before.
        dialog->events.clear();
        reachability->Current = network;
        prompt->OnTutorialEnded();
        EXPECT_EQ(dialog->events, (std::vector<std::string>{"labels Ok/Cancel", text}));
    }
}

TEST_F(PromptRig, RefusalAsksAgainNextFrameAndConsentReloads) {
    prompt->OnTutorialEnded();
    dialog->cancel();
    // Labels, question and dismissal make three. The refusal itself must not ask again in the same
    // call.
    EXPECT_EQ(dialog->events.size(), 3u);
    EXPECT_EQ(dialog->events.back(), "dismiss");
    // Changed between the refusal and the next frame, so the second question shows whether the
    // network is read again or remembered.
    reachability->Current = vireo::DeviceReachability::CarrierDataNetwork;
    engine.Step(0.016f);
    // Three earlier entries plus the labels and text of the new question.
    ASSERT_EQ(dialog->events.size(), 5u);
    EXPECT_NE(dialog->events.back().find("cellular"), std::string::npos)
        << "asked anew with the current network";
    // Neither refusing nor being asked again may set the flag or raise the reload signal; both
    // wait for confirm.
    EXPECT_FALSE(settings->DownloadRemainingAssets);
    EXPECT_EQ(reloads, 0);
    dialog->confirm();
    EXPECT_TRUE(settings->DownloadRemainingAssets);
    EXPECT_EQ(reloads, 1);
}

TEST_F(PromptRig, TheSimulatedServiceIsLoadedAndAnswersEmpty) {
    settings->EnableDownloadSpeed = true;
    settings->DownloadSpeed = 3.5f;
    std::vector<float> progress;
    bundles->SetDownloadProgress([&](const std::string& text, float p) {
        EXPECT_EQ(text, "");
        progress.push_back(p);
    });
    EXPECT_TRUE(bundles->HasLoaded());
    EXPECT_FALSE(bundles->HasFailed());
    starter->StartCoroutine(bundles->Initialize("Linux", "", std::nullopt, false, std::nullopt));
    // Starting the coroutine reports nothing yet. The single report of 1.0 arrives with the next
    // engine step, with an empty text.
    EXPECT_TRUE(progress.empty());
    engine.Step(0.016f);
    EXPECT_EQ(progress, (std::vector<float>{1.0f}));
    const auto op = bundles->GetAssetAsync("data", "Catalogue", true);
    // The operation is finished at once but carries no asset, so a caller has to check the asset
    // and not just IsDone().
    ASSERT_TRUE(op && op->IsDone());
    EXPECT_FALSE(op->Asset());
    EXPECT_TRUE(op->IsDownloading);
    // The rate is the 3.5 put into the settings at the start of the test.
    EXPECT_EQ(op->DownloadRate, 3.5f);
    EXPECT_TRUE(bundles->GetSceneAsync("arenas_temple", "Temple", false, true)->IsDone());
    // The two questions differ here: the bundle "data" is said to exist, yet it is not said to
    // contain the asset.
    EXPECT_FALSE(bundles->AssetBundleContains("data", "Catalogue"));
    EXPECT_TRUE(bundles->Exist("data"));
    EXPECT_EQ(bundles->GetDeltaDownloadSizeFromInstall(), 10260);
}

}  // namespace
}  // namespace skyrend::app
