// The clip loader over the content chain: clips decoded from their bundle's bytes, one load per clip,
// every request answered once, bundle references given back on release.

#include "BuildPaths.h"
#include "app/audio/BundleAudioClipLoader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "PublishedAudioRig.h"
#include "app/content/ResourceService.h"
#include "data/caches/ApplicationSignals.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "foundation/di/Installers.h"
#include "netcode/service/VireoSignals.h"
#include "support/RecordingBundleService.h"
#include "support/RecordingLog.h"

namespace skyrend::app {
namespace {

// What a request was answered with; each answer is counted.
struct Answers {
    std::vector<std::shared_ptr<const engine::AudioClip>> clips;
    // The handler keeps a pointer to this object, so an Answers must outlive the load it waits
    // for. A null clip is stored too, which lets a test tell "answered with none" from "not
    // answered".
    AudioClipLoadedHandler Handler() {
        return [this](std::shared_ptr<const engine::AudioClip> clip) { clips.push_back(std::move(clip)); };
    }
};

// A published clip of the offline folder, read back through the real chain.
TEST(BundleAudioClipLoaderTest, APublishedClipDecodesAtItsLengthAndItsReleaseGivesTheBundleBack) {
    test::PublishedAudioRig rig;
    ASSERT_TRUE(rig.Boot()) << ::testing::PrintToString(rig.log->Lines());
    const auto [event, length] = rig.Event("ShotAssault");
    ASSERT_FALSE(event._audioClips.empty());
    const AssetReference& reference = event._audioClips[0];
    BundleAudioClipLoader loader(rig.log, rig.resources, rig.routines, rig.reload);

    Answers first;
    Answers second;
    loader.GetClip(reference, first.Handler());
    loader.GetClip(reference, second.Handler());  // the same load serves both
    // Waits for the first answer only; the size check on the second then shows that both came out
    // of the same completed load.
    ASSERT_TRUE(rig.StepUntil([&] { return !first.clips.empty(); }));
    ASSERT_EQ(first.clips.size(), 1u);
    ASSERT_EQ(second.clips.size(), 1u);
    ASSERT_NE(first.clips[0], nullptr) << ::testing::PrintToString(rig.log->Lines());
    EXPECT_EQ(first.clips[0], second.clips[0]);
    EXPECT_EQ(first.clips[0]->Name(), reference.AssetName());
    EXPECT_NEAR(first.clips[0]->Length(), length, 1e-3f);
    EXPECT_GT(*std::max_element(first.clips[0]->Samples().begin(), first.clips[0]->Samples().end()), 0.1f)
        << "the clip is not silence";
    // Two requests were made, yet the count is 1: the reference belongs to the kept clip and not
    // to each caller.
    EXPECT_EQ(rig.AudioReferences(), 1) << "the kept clip holds its bundle";

    Answers kept;
    loader.GetClip(reference, kept.Handler());
    // No step lies between the request and this check, so the answer must have come inside
    // GetClip.
    ASSERT_EQ(kept.clips.size(), 1u) << "a kept clip answers at once";
    EXPECT_EQ(kept.clips[0], first.clips[0]);

    loader.ReleaseClip(reference.AssetName());
    EXPECT_FALSE(loader.IsKept(reference.AssetName()));
    // Accepts values below zero as well as zero; the log check that follows rules out a release
    // made on a count that was already empty.
    EXPECT_LE(rig.AudioReferences(), 0) << "nobody holds the bundle any more";
    EXPECT_EQ(rig.log->CountContaining("reference count is already 0"), 0);
}

class ClipLoaderTest : public ::testing::Test {
protected:
    ClipLoaderTest() {
        auto& holder = engine::GameObject::Create("Routines");
        // The deleter does nothing because the component belongs to its game object; an ordinary
        // shared_ptr would delete it a second time.
        starter = std::shared_ptr<zarvo::CoroutineStarter>(&holder.AddComponent<zarvo::CoroutineStarter>(),
                                                           [](zarvo::CoroutineStarter*) {});
        resources->Logger = log;
        resources->AssetBundleService = bundles;
        resources->CoroutineService = starter;
        resources->ResourceCache = std::make_shared<ResourceCache>(log);
        bundles->assets[{"audio", "Beep"}] = {"Beep", "AudioClip", test::FileBytes(BeepFile())};
        // Name and type are right and only the bytes are broken, so this asset arrives and then
        // fails to decode.
        bundles->assets[{"audio", "Garbled"}] = {"Garbled", "AudioClip", "RIFF and nothing after it"};
        // The reverse of the garbled one: valid sound bytes under the wrong asset type, so the
        // type alone must cause the refusal.
        bundles->assets[{"audio", "NotAClip"}] = {"NotAClip", "Json", test::FileBytes(BeepFile())};
        loader = std::make_unique<BundleAudioClipLoader>(log, resources, starter, reload);
    }
    // The destructor body runs before members are destroyed, so the bundle service, log and
    // coroutine starter still exist during Dispose.
    ~ClipLoaderTest() override { resources->Dispose(); }

    // Any published clip file serves as well-formed sound-file bytes.
    static std::filesystem::path BeepFile() {
        // Takes whichever entry the directory lists first, and that order is unspecified, so no
        // test may depend on the clip's name or length. An empty folder gives an empty path; a
        // folder that does not exist throws.
        for (const auto& entry : std::filesystem::directory_iterator(
                 std::filesystem::path(SKYREND_PUBLISHED_CONTENT_DIR) / "Audio" / "Clips"))
            return entry.path();
        return {};
    }
    // Compares whole strings, so the expected text must match the recorded call exactly, including
    // the "tracked" suffix.
    int Count(const std::string& call) const {
        return static_cast<int>(std::count(bundles->calls.begin(), bundles->calls.end(), call));
    }
    void Frame() { engine.Step(0.016f); }

    // First member, hence destroyed last, after the loader and the services that use its
    // coroutines.
    engine::Engine engine;
    std::shared_ptr<skyrend::test::RecordingLog> log = std::make_shared<skyrend::test::RecordingLog>();
    std::shared_ptr<doubles::RecordingBundleService> bundles =
        std::make_shared<doubles::RecordingBundleService>();
    std::shared_ptr<ResourceService> resources = std::make_shared<ResourceService>();
    std::shared_ptr<zarvo::CoroutineStarter> starter;
    std::shared_ptr<data::ApplicationReloadSignal> reload = std::make_shared<data::ApplicationReloadSignal>();
    std::unique_ptr<BundleAudioClipLoader> loader;
};

TEST_F(ClipLoaderTest, EveryRequestThatCannotBeHadIsAnsweredOnceWithNone) {
    struct Case {
        AssetReference reference;
        bool reachesTheBundle;  // a request that reaches the bundle service
        bool heldReference;     // an asset arrived, so its bundle reference is given back
    };
    // The flags follow how far each request gets. "Missing" asks the bundle service but receives
    // nothing, so there is nothing to unload. "Garbled" and "NotAClip" receive an asset, so one
    // unload must follow the failure. An empty bundle or asset name is turned down before any call
    // is made.
    const Case cases[] = {
        {AssetReference("Missing", "audio"), true, false}, {AssetReference("Garbled", "audio"), true, true},
        {AssetReference("NotAClip", "audio"), true, true}, {AssetReference("Beep", ""), false, false},
        {AssetReference("", "audio"), false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reference.ToString());
        // Calls pile up in the shared double, so without this the counts would include the earlier
        // cases.
        bundles->calls.clear();
        Answers answers;
        loader->GetClip(c.reference, answers.Handler());
        Frame();
        // One frame more than the successful load below needs, which gives a late duplicate answer
        // the chance to show up in the size check.
        Frame();
        ASSERT_EQ(answers.clips.size(), 1u);
        EXPECT_EQ(answers.clips[0], nullptr);
        EXPECT_FALSE(loader->IsKept(c.reference.AssetName()));
        EXPECT_EQ(Count("GetAssetAsync audio " + c.reference.AssetName() + " tracked"),
                  c.reachesTheBundle ? 1 : 0);
        EXPECT_EQ(Count("Unload audio"), c.heldReference ? 1 : 0);
    }
}

TEST_F(ClipLoaderTest, AReloadReleasesEveryKeptClipAndTheNextRequestLoadsAgain) {
    Answers answers;
    loader->GetClip(AssetReference("Beep", "audio"), answers.Handler());
    Frame();
    ASSERT_EQ(answers.clips.size(), 1u);
    ASSERT_NE(answers.clips[0], nullptr);
    const auto other = std::make_shared<const engine::AudioClip>("Given", 1, 100, std::vector<float>(10));
    // This clip is put in by hand and never came from a bundle, so the reload has no reference to
    // give back for it.
    loader->CacheClip("Given", other);
    loader->GetClip(AssetReference("Given", "audio"), answers.Handler());
    ASSERT_EQ(answers.clips.size(), 2u);
    EXPECT_EQ(answers.clips[1], other) << "a cached clip answers without a load";
    EXPECT_EQ(Count("GetAssetAsync audio Given tracked"), 0);

    reload->Fire();
    EXPECT_FALSE(loader->IsKept("Beep"));
    EXPECT_FALSE(loader->IsKept("Given"));
    EXPECT_EQ(Count("Unload audio"), 1) << "only the loaded clip held a bundle reference";
    loader->GetClip(AssetReference("Beep", "audio"), answers.Handler());
    Frame();
    // The call list is not cleared in this test, so 2 is the load before the reload plus the one
    // after it.
    EXPECT_EQ(Count("GetAssetAsync audio Beep tracked"), 2);
    ASSERT_EQ(answers.clips.size(), 3u);
    EXPECT_NE(answers.clips[2], nullptr);
}

}  // namespace
}  // namespace skyrend::app
