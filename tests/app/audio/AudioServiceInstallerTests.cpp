// The project's sound as the audio installer binds it, over the content the build published: the shipped
// mixer read and checked, events of the audio bundle played on a silent engine audio system, the music
// controller following its signals.

#include "app/audio/AudioServiceInstaller.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "PublishedAudioRig.h"
#include "app/audio/AudioEventLibrary.h"
#include "app/audio/AudioService.h"
#include "app/audio/BundleAudioClipLoader.h"
#include "app/audio/MusicController.h"
#include "app/audio/MusicSignals.h"
#include "app/audio/PublishedAudio.h"
#include "app/content/VisualDataReader.h"
#include "data/caches/ApplicationSignals.h"
#include "engine/GameObject.h"
#include "engine/PlayerPrefs.h"
#include "engine/audio/AudioOutput.h"
#include "foundation/di/Container.h"

namespace skyrend::app {
namespace {

using nlohmann::json;

// A failed read is recorded here but does not stop the caller, and the result comes back even
// without a mixer. The fixture can still be constructed from it, and the test reports the reader's
// error text instead of crashing on an empty value.
ShippedAudio Shipped() {
    std::string error;
    ShippedAudio shipped = ReadShippedAudio(test::Offline(), test::ShippedClientManifest(), error);
    EXPECT_EQ(error, "");
    return shipped;
}

// Boots the published content, binds by hand what the project would bind, and lets the real
// installer add the audio services on top. The tests then reach those services through the
// container and compare them with the state of the engine audio.
class AudioInstallerTest : public ::testing::Test {
protected:
    AudioInstallerTest() {
        EXPECT_TRUE(rig.Boot()) << ::testing::PrintToString(rig.log->Lines());
        // A new engine starts without audio, as the last test here shows, so this comes after the
        // rig has booted. It also comes before the installer runs, so that the services it binds
        // find the system the tests inspect.
        SetEngineAudio(&audio);
        container.Bind<zarvo::IZarvoLog>().AsSingle(rig.log);
        container.Bind<ResourceService>().AsSingle(rig.resources);
        container.Bind<zarvo::CoroutineStarter>().AsSingle(*rig.starter);
        container.Bind<data::ApplicationReloadSignal>().AsSingle(rig.reload);
        // The fixture keeps its own pointer to this signal so that a test can fire it. The three
        // signals bound after it are created by the container.
        container.Bind<MainMenuActiveSignal>().AsSingle(mainMenu);
        container.BindSelf<RequestActiveMenuSignal>();
        container.BindSelf<GameplayActiveSignal>();
        container.BindSelf<EndRoundActiveSignal>();
        auto& installer = engine::GameObject::Create("ProjectContext").AddComponent<AudioServiceInstaller>();
        // The shipped mixer and cues must be on the component before InstallBindings is called.
        // They are the same data the engine audio was built from, so group indices agree on both
        // sides.
        installer.Published = shipped;
        installer.InstallBindings(container);
        // Objects that nothing asks for are created only by this call, so the service is fetched
        // after it, once the whole graph stands.
        container.CreateNoNLazyObjects();
        service = container.Get<AudioService>();
    }
    // Teardown runs from the users to the used: the test's own reference, then the container and
    // its tickers, and only then the engine's pointer to the audio. The two stored keys are
    // deleted because player preferences outlive a test, and a remembered game or track could
    // change what the next one sees.
    ~AudioInstallerTest() override {
        service.reset();
        container.Dispose();
        container.DisposeTickers();
        SetEngineAudio(nullptr);
        engine::PlayerPrefs::DeleteKey(MusicAudioController::LastGameIdKey);
        engine::PlayerPrefs::DeleteKey(MusicAudioController::LastGameplayTrackIdKey);
    }

    // The busy engine source, or -1.
    int BusySource() const {
        // The lowest busy index wins. The tests that use it play one sound at a time, so it is the
        // source of the sound just started.
        for (int i = 0; i < audio.PoolSize(); ++i) {
            if (audio.IsPlaying(i)) return i;
        }
        return -1;
    }

    // The engine audio outlives the engine, as in the game: the music controller, an engine object, holds
    // the service until the engine destroys it.
    ShippedAudio shipped = Shipped();
    // Member order matters: the mixer description comes from the member above, so that one must be
    // initialised first. The rig and the container are declared later and therefore destroyed
    // earlier, while this system still exists. The default mixer only keeps construction possible
    // when the shipped one could not be read.
    engine::AudioSystem audio{std::make_unique<engine::NullAudioDevice>(),
                              shipped.Mixer ? shipped.Mixer->Mixer : engine::AudioMixerDesc::Default(), 8};
    test::PublishedAudioRig rig;
    zarvo::Container container;
    std::shared_ptr<MainMenuActiveSignal> mainMenu = std::make_shared<MainMenuActiveSignal>();
    std::shared_ptr<AudioService> service;
};

// One event is played both as the local player's and as another's, which must pick different
// groups. The interface event covers a plain output.
TEST_F(AudioInstallerTest, APublishedEventPlaysItsClipOnItsMixerGroupUntilTheClipEnds) {
    ASSERT_NE(service, nullptr);
    for (const char* group : {"Master", "Music", "VO", "UI", "SFX", "SFX_Gameplay", "SFX_Local"})
        EXPECT_NE(audio.Mixer().FindGroup(group), nullptr) << group;
    struct Case {
        const char* event;
        bool local;
        const char* group;
    };
    for (const Case c : {Case{"ShotAssault", true, "SFX_Local"}, Case{"ShotAssault", false, "SFX"},
                         Case{"UiClick", false, "UI"}}) {
        SCOPED_TRACE(std::string(c.event) + " on " + c.group);
        const auto [event, length] = rig.Event(c.event);
        const int id = service->Play(&event, engine::Vector3{}, c.local);
        ASSERT_GT(id, 0);
        // The clip is loaded from the bundle over several frames, so a valid id comes before any
        // busy source. Stepping until one is busy avoids assuming how many frames the load takes.
        ASSERT_TRUE(rig.StepUntil([&] { return BusySource() >= 0; }))
            << ::testing::PrintToString(rig.log->Lines());
        const engine::AudioSourceState& source = audio.Source(BusySource());
        ASSERT_NE(source.clip, nullptr);
        EXPECT_EQ(source.clip->Name(), event._audioClips[0].AssetName());
        EXPECT_NEAR(source.clip->Length(), length, 1e-3f);
        EXPECT_EQ(source.group, audio.Mixer().FindGroup(c.group)->index);
        // The installer's driver advances the service with the frame time: the instance ends with its clip.
        for (float t = 0.0f; t < length + 0.1f; t += 0.05f) {
            // Both clocks move by the same 0.05 s, so the service's instance and the engine's
            // voice end together. The loop runs 0.1 s past the clip, which leaves room for
            // rounding: a clip of 1 s gets about 22 steps.
            rig.Step(0.05f);
            audio.Update(0.05f);  // as the backend's audio slot does
        }
        // Service and engine are checked apart, since an instance could be released while its
        // voice still sounds, or the reverse. Both must be idle before the next case, as
        // BusySource could otherwise find the old voice.
        EXPECT_EQ(service->ActiveCount(), 0);
        EXPECT_FALSE(service->IsPlaying(c.event));
        EXPECT_EQ(BusySource(), -1);
    }
    EXPECT_TRUE(container.Get<BundleAudioClipLoader>()->IsKept("ShotAssault"))
        << "the clip stays for the next shot";
}

// The events the objects built in code name (the jetpack effect, the in-game menu's leave, the bomb) are
// handed out by name from the shipped bundle, and play.
TEST_F(AudioInstallerTest, ThePublishedEventsAreHandedOutByNameAndPlay) {
    ASSERT_NE(service, nullptr);
    const auto events = container.Get<AudioEventLibrary>();
    ASSERT_NE(events, nullptr);
    EXPECT_EQ(events->Errors(), std::vector<std::string>{});
    for (const char* name : {"LocalPlayerJetpack", "EnemyJetpack", "Dodge", "MeleeDodge", "UiBack",
                             "BombSpawn", "BombBounce", "Bomb3Seconds", "Bomb2Seconds", "Bomb1Seconds"}) {
        const auto event = events->Find(name);
        ASSERT_NE(event, nullptr) << name;
        EXPECT_EQ(event->Name(), name);
        EXPECT_FALSE(event->_audioClips.empty()) << name;
    }
    // An unknown name answers null and is no error, so a caller has to check the pointer.
    EXPECT_EQ(events->Find("NoSuchEvent"), nullptr);
    // A slot resolves to the very object that Find returns, not to an equal copy.
    EXPECT_EQ(events->Assigned("Hud.DodgeReady"), events->Find("DodgeReady")) << "the shipped sound table";
    const auto jet = events->Find("LocalPlayerJetpack");
    EXPECT_TRUE(jet->_loop);
    ASSERT_GT(service->Play(jet.get(), engine::Vector3{}, true), 0);
    ASSERT_TRUE(rig.StepUntil([&] { return BusySource() >= 0; }))
        << ::testing::PrintToString(rig.log->Lines());
    EXPECT_EQ(audio.Source(BusySource()).group, audio.Mixer().FindGroup("SFX_Local")->index);
}

// The faults counted here are a repeated name, a member of the wrong type, a missing name and an
// entry that is no object. Each costs that entry alone and adds one error: the entry with "yes"
// for its loop is dropped whole while B beside it still loads. When the list or the document
// itself has the wrong shape, nothing loads and there is a single error.
TEST(AudioEventLibraryTest, AnEntryThatDoesNotReadIsLeftOutAndNamed) {
    struct Case {
        const char* document;
        std::size_t count;
        std::size_t errors;
    };
    for (const Case c : {
             Case{R"({"Events": [{"_name": "A"}, {"_name": "B", "_loop": true}]})", 2, 0},
             Case{R"({"Events": [{"_name": "A"}, {"_name": "A", "_loop": true}]})", 1, 1},
             Case{R"({"Events": [{"_name": "A", "_loop": "yes"}, {"_name": "B"}]})", 1, 1},
             Case{R"({"Events": [{"_loop": true}, 7]})", 0, 2},
             Case{R"({"Events": 3})", 0, 1},
             Case{R"([])", 0, 1},
         }) {
        SCOPED_TRACE(c.document);
        const AudioEventLibrary events(json::parse(c.document));
        EXPECT_EQ(events.Count(), c.count);
        EXPECT_EQ(events.Errors().size(), c.errors) << ::testing::PrintToString(events.Errors());
    }
    const AudioEventLibrary first(
        json::parse(R"({"Events": [{"_name": "A"}, {"_name": "A", "_loop": true}]})"));
    ASSERT_NE(first.Find("A"), nullptr);
    EXPECT_FALSE(first.Find("A")->_loop) << "the first of a name is kept";
}

// The match's sound table hands each slot the event it names; a slot naming no event is left out and named.
TEST(AudioEventLibraryTest, TheMatchSoundTableGivesEachSlotTheEventItNames) {
    const AudioEventLibrary events(json::parse(R"({"Events": [{"_name": "A"}, {"_name": "B"}],
        "MatchSounds": {"Hud.Ready": "A", "Pawn.Spawn": "B", "Pawn.Gone": "C", "Pawn.Odd": 3}})"));
    EXPECT_EQ(events.Assigned("Hud.Ready"), events.Find("A"));
    EXPECT_EQ(events.Assigned("Pawn.Spawn"), events.Find("B"));
    // The first slot names an event that does not exist and the second holds a number, which makes
    // the two errors counted below. The third is not in the table at all, so it answers null
    // without adding one.
    for (const char* slot : {"Pawn.Gone", "Pawn.Odd", "Pawn.Unlisted"})
        EXPECT_EQ(events.Assigned(slot), nullptr);
    EXPECT_EQ(events.Assignments().size(), 2u);
    EXPECT_EQ(events.Errors().size(), 2u) << ::testing::PrintToString(events.Errors());
    // A table that is no object gives one error for the whole table.
    EXPECT_EQ(AudioEventLibrary(json::parse(R"({"Events": [], "MatchSounds": []})")).Errors().size(), 1u);
}

TEST_F(AudioInstallerTest, TheVolumeSliderFollowsThePublishedCurve) {
    ASSERT_NE(service, nullptr);
    struct Case {
        float percentage;
        // Decibels follow from the curve's value as -80 + 80 * value: a quarter gives 0.6, so -80
        // + 48 = -32, and half gives 0.8, so -80 + 64 = -16.
        float decibels;
    };
    // The published curve: 0.6 at a quarter, 0.8 at half, between mute (-80 dB) and 0 dB.
    for (const Case c : {Case{0, -80}, Case{25, -32}, Case{50, -16}, Case{100, 0}})
        EXPECT_NEAR(service->GetAttenuation(c.percentage), c.decibels, 1e-3f) << c.percentage;
    ASSERT_NE(container.Get<AudioVolumes>(), nullptr) << "the user's volumes, full when none are bound";
    EXPECT_EQ(container.Get<AudioVolumes>()->MusicVolume, 100.0f);
}

TEST_F(AudioInstallerTest, TheMusicControllerPlaysThePublishedMenuCue) {
    const auto music = container.Get<MusicAudioController>();
    ASSERT_NE(music, nullptr);
    ASSERT_TRUE(music->_mainMenuSoundtrack && music->_mainMenuSoundtrack->Event);
    ASSERT_TRUE(music->_gameplaySoundtracks);
    EXPECT_FALSE(music->_gameplaySoundtracks->empty());
    EXPECT_EQ(music->GetGameObject().GetScene().GetName(), "DontDestroyOnLoad") << "kept across scene loads";
    mainMenu->Fire();
    // The controller has its play id as soon as the signal has fired, and the service already
    // counts the event as playing. The engine source turns busy only once the clip is loaded,
    // hence the stepping below.
    EXPECT_GT(music->CurrentlyPlayingEventID(), 0);
    EXPECT_TRUE(service->IsPlaying("MainMenuSoundtrack"));
    ASSERT_TRUE(rig.StepUntil([&] { return BusySource() >= 0; }));
    EXPECT_EQ(audio.Source(BusySource()).group, audio.Mixer().FindGroup("Music")->index);
}

TEST(PublishedAudioTest, TheShippedBundleIsReadOnlyAtTheManifestsHash) {
    const ShippedAudio shipped = Shipped();
    ASSERT_TRUE(shipped.Mixer);
    EXPECT_TRUE(shipped.MusicCues);

    doubles::TempFolder temp;
    std::filesystem::create_directories(temp.Path() / "AssetBundles");
    std::string bytes = test::FileBytes(test::Offline() / "AssetBundles" / "audio");
    // One bit in the middle is flipped, so the file keeps its length and can only be told apart by
    // its content.
    bytes[bytes.size() / 2] = static_cast<char>(bytes[bytes.size() / 2] ^ 0x20);
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // the reader opens the file.
    std::ofstream(temp.Path() / "AssetBundles" / "audio", std::ios::binary) << bytes;
    std::string error;
    const ShippedAudio tampered = ReadShippedAudio(temp.Path(), test::ShippedClientManifest(), error);
    EXPECT_FALSE(tampered.Mixer);
    EXPECT_FALSE(tampered.MusicCues);
    EXPECT_NE(error.find("hash"), std::string::npos) << error;

    // Without this the text of the failure above would still be there, and the last check would
    // pass whatever the reader did.
    error.clear();
    EXPECT_FALSE(ReadShippedAudio(test::Offline(), std::nullopt, error).Mixer);
    EXPECT_NE(error, "") << "no manifest, nothing read";
}

TEST(PublishedAudioTest, AMixerDocumentThatDoesNotFitIsRefusedNamingTheMember) {
    const json good = json::parse(R"({
      "Groups": [{"Name": "Master", "Parent": "", "Effect": false}, {"Name": "UI", "Parent": "Master", "Effect": true}],
      "Parameters": [{"Name": "UIVolume", "Group": "UI", "Control": "VolumeDb", "Value": -3}],
      "AttenuationCurve": [{"time": 0, "value": 0, "inTangent": 1, "outTangent": 1},
                           {"time": 1, "value": 1, "inTangent": 1, "outTangent": 1}]})");
    const PublishedAudioMixer read = ReadAudioMixer(good);
    ASSERT_EQ(read.Mixer.groups.size(), 2u);
    EXPECT_TRUE(read.Mixer.groups[1].effect);
    ASSERT_EQ(read.Mixer.parameters.size(), 1u);
    EXPECT_EQ(read.Mixer.parameters[0].control, engine::MixerControl::VolumeDb);
    EXPECT_EQ(read.Mixer.parameters[0].value, -3.0f);
    // Two keys from 0 to 1 with all tangents 1 form a straight line, so the middle must read 0.5.
    EXPECT_NEAR(read.AttenuationCurve.Evaluate(0.5f), 0.5f, 1e-4f);

    struct Case {
        const char* pointer;
        json value;
        const char* named;
    };
    // Each row breaks one place and gives the field the error must name. A wrong type is reported
    // at the exact member, such as Groups[1].Parent. A well-formed name that matches no group is
    // reported against Groups as a whole, even when a parameter holds it.
    const Case cases[] = {
        {"/Groups", json::object(), "Groups"},
        {"/Groups/1/Parent", 3, "Groups[1].Parent"},
        {"/Groups/1/Parent", "Nowhere", "Groups"},
        {"/Parameters/0/Control", "Loudness", "Parameters[0].Control"},
        {"/Parameters/0/Group", "Missing", "Groups"},
        {"/Parameters/0/Value", "loud", "Parameters[0].Value"},
        {"/AttenuationCurve", json::array(), "AttenuationCurve"},
        {"/AttenuationCurve/1/time", nullptr, "AttenuationCurve[1].time"},
    };
    for (const Case& c : cases) {
        // Starting from a fresh copy leaves just one fault in the document, so the error can only
        // come from this row.
        json bad = good;
        bad[json::json_pointer(c.pointer)] = c.value;
        try {
            ReadAudioMixer(bad);
            ADD_FAILURE() << c.pointer << " was accepted";
        } catch (const RecordReadError& error) {
            EXPECT_NE(std::string(error.what()).find(std::string("field ") + c.named), std::string::npos)
                << c.pointer << ": " << error.what();
        }
    }
}

TEST(PublishedAudioTest, TheEngineAudioIsTheRunningEnginesOwn) {
    EXPECT_EQ(EngineAudio(), nullptr) << "no engine";
    // Declared before both engines, so the pointer registered below stays valid for as long as
    // either of them lives.
    engine::AudioSystem audio(std::make_unique<engine::NullAudioDevice>(), engine::AudioMixerDesc::Default(),
                              1);
    {
        // The inner scope destroys this engine before the next one is made, which shows that the
        // registered pointer goes with its engine and is not inherited.
        engine::Engine first;
        EXPECT_EQ(EngineAudio(), nullptr);
        SetEngineAudio(&audio);
        EXPECT_EQ(EngineAudio(), &audio);
    }
    engine::Engine second;
    EXPECT_EQ(EngineAudio(), nullptr) << "a later engine starts without";
    EXPECT_TRUE(MakeGameAudio(true)->IsSilent());
}

}  // namespace
}  // namespace skyrend::app
