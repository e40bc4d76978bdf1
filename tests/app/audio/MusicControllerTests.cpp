// The music controller on the real audio service (silent engine output), driven by its signals on an
// engine stepped with a fixed frame time.

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/audio/AudioService.h"
#include "app/audio/MusicController.h"
#include "data/caches/ApplicationSignals.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/PlayerPrefs.h"
#include "foundation/logging/GlobalLogger.h"
#include "netcode/service/VireoSignals.h"
#include "support/RecordingLog.h"
#include "support/online/FakeClientService.h"

namespace skyrend::app {
namespace {

// Seconds per step: 20 steps make one second, and a fade, which changes volume every 0.1 s, moves
// on every second step.
constexpr float Frame = 0.05f;

// Every clip asked for is a minute of silence, delivered at once.
class SilentClips : public IAudioClipLoader {
public:
    // 6000 samples at 100 per second give the 60 s. The handler runs inside the request, so a
    // cue's source exists as soon as the signal that started it returns.
    void GetClip(const AssetReference& clip, AudioClipLoadedHandler loaded) override {
        loaded(std::make_shared<const engine::AudioClip>(clip.AssetName(), 1, 100, std::vector<float>(6000)));
    }
    void CacheClip(const std::string&, std::shared_ptr<const engine::AudioClip>) override {}
};

// The event carries the bare name and its clip the name plus "Clip"; the tests ask the service by
// event name. Cues loop, so music ends only when it is stopped.
SoundtrackCue Cue(const std::string& name, float fadeIn, float fadeOut) {
    auto event = std::make_shared<AudioEvent>();
    event->_name = name;
    event->_loop = true;
    event->_audioClips.emplace_back(name + "Clip", "audio");
    return {event, fadeIn, fadeOut};
}

class MusicTest : public ::testing::Test {
protected:
    MusicTest() {
        // PlayerPrefs are not part of the fixture, so a track stored by an earlier test could
        // steer the choice in this one. The destructor clears them again for whatever runs next.
        ForgetStoredTrack();
        AudioServiceSetup setup;
        setup.Logger = log;
        setup.Audio = &audio;
        setup.ResourceService = std::make_shared<SilentClips>();
        setup.ApplicationReloaded = reload;
        setup.UserSettings = std::make_shared<AudioVolumes>();
        // Fixed seeds, here and on the controller, make the random picks the same on each run.
        setup.Seed = 3;
        service = std::make_shared<AudioService>(std::move(setup));

        music = &engine::GameObject::Create("Music").AddComponent<MusicAudioController>();
        music->AudioService = service;
        music->MainMenuActiveSignal = mainMenu;
        music->RequestActiveMenuSignal = requestMenu;
        music->GameplayActiveSignal = gameplay;
        music->EndRoundActiveSignal = endRound;
        music->ApplicationReloadSignal = reload;
        music->SkyrendClientService = match;
        music->_mainMenuSoundtrack = Cue("Menu", 0.5f, 0.3f);
        music->_matchmakingSoundtrack = Cue("Matchmaking", 0.2f, 0.4f);
        // The order matters: a track is stored by its index in this list, so 0 is TrackA and 2 is
        // TrackC.
        music->_gameplaySoundtracks = std::vector<SoundtrackCue>{
            Cue("TrackA", 0.2f, 1.0f), Cue("TrackB", 0.2f, 1.0f), Cue("TrackC", 0.2f, 1.0f)};
        music->_endRoundSoundtrack = Cue("EndRound", 0.2f, 0.2f);
        music->_practiceSoundtrack = Cue("Practice", 0.2f, 0.2f);
        music->SetRandomSeed(11);
        // Comes after the services, signals and cues are assigned, because Initialize reports
        // missing ones as errors.
        music->Initialize();
    }
    ~MusicTest() override {
        music->Dispose();
        // The audio service must go before the engine audio it plays on.
        music->AudioService.reset();
        service.reset();
        ForgetStoredTrack();
    }

    static void ForgetStoredTrack() {
        engine::PlayerPrefs::DeleteKey(MusicAudioController::LastGameIdKey);
        engine::PlayerPrefs::DeleteKey(MusicAudioController::LastGameplayTrackIdKey);
    }

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            // Playback, service and engine advance by the same amount, so fade time and clip time
            // stay in step.
            audio.Update(Frame);
            service->Update(Frame);
            engine.Step(Frame);
        }
    }
    // Steps until no fade runs (at most 5 s).
    void Settle() {
        // Reaching the limit is not reported here; a fade that never ends shows up in the checks
        // that follow the call.
        for (int i = 0; i < 100 && music->Fading(); ++i) Step();
        Step();
    }
    // An empty name stands for no cue as well as for a cue without an event.
    std::string Current() const {
        const SoundtrackCue* cue = music->CurrentlyPlayingSoundtrack();
        return cue && cue->Event ? cue->Event->Name() : "";
    }
    // Returns -1 when the current event has no source, which keeps "nothing plays" apart from a
    // source faded to 0.
    float Volume() const {
        PoolableAudioSource* source = service->GetAudioSource(music->CurrentlyPlayingEventID());
        return source ? source->Volume() : -1.0f;
    }
    void PlayMatchOn(const std::string& server, bool practice = false) {
        match->Server = server;
        match->Info = {};
        // The match details must be complete before the signal fires, since the choice between
        // practice and gameplay music, and between a new track and the old one, rests on them.
        match->Info.InRoom = true;
        match->Info.IsPractice = practice;
        match->Info.ServerID = match->Server;
        gameplay->Fire(true);
        Settle();
    }
    // Clears the room details before the signal, then waits out the fade. A gameplay track takes 1
    // s, or 20 steps, well inside the limit of Settle.
    void GameOver() {
        match->Info = {};
        gameplay->Fire(false);
        Settle();
    }

    engine::Engine engine;
    std::shared_ptr<test::RecordingLog> log = std::make_shared<test::RecordingLog>();
    engine::AudioSystem audio{std::make_unique<engine::NullAudioDevice>(), engine::AudioMixerDesc::Default(),
                              16};
    std::shared_ptr<data::ApplicationReloadSignal> reload = std::make_shared<data::ApplicationReloadSignal>();
    std::shared_ptr<MainMenuActiveSignal> mainMenu = std::make_shared<MainMenuActiveSignal>();
    std::shared_ptr<RequestActiveMenuSignal> requestMenu = std::make_shared<RequestActiveMenuSignal>();
    std::shared_ptr<GameplayActiveSignal> gameplay = std::make_shared<GameplayActiveSignal>();
    std::shared_ptr<EndRoundActiveSignal> endRound = std::make_shared<EndRoundActiveSignal>();
    std::shared_ptr<online::test::FakeClientService> match =
        std::make_shared<online::test::FakeClientService>();
    std::shared_ptr<AudioService> service;
    // Not owned: the component belongs to its game object.
    MusicAudioController* music = nullptr;
};

TEST_F(MusicTest, HomeToMatchmakingAndBackCrossFades) {
    mainMenu->Fire();
    Settle();
    EXPECT_EQ(Current(), "Menu");
    // An exact comparison works because the fade finishes on full volume and not on its last
    // partial step.
    EXPECT_EQ(Volume(), 1.0f);
    const int menuId = music->CurrentlyPlayingEventID();

    requestMenu->Fire(ScreenTransitionType::Push, vireo::ScreenId::EndRoundRewards, nullptr);
    EXPECT_FALSE(music->Fading()) << "another menu screen keeps the main-menu music";
    EXPECT_EQ(music->CurrentlyPlayingEventID(), menuId);

    requestMenu->Fire(ScreenTransitionType::Push, vireo::ScreenId::MatchmakingSearching, nullptr);
    // Two steps are 0.1 s of the menu's 0.3 s fade-out, so the old cue must still be current, only
    // quieter.
    Step(2);
    EXPECT_EQ(Current(), "Menu") << "the menu music fades out first";
    EXPECT_LT(Volume(), 1.0f);
    Settle();
    EXPECT_EQ(Current(), "Matchmaking");
    EXPECT_FALSE(service->IsPlaying("Menu"));
    EXPECT_TRUE(service->IsPlaying("Matchmaking"));

    requestMenu->Fire(ScreenTransitionType::Pop, vireo::ScreenId::Home, nullptr);
    Settle();
    EXPECT_EQ(Current(), "Menu");
    EXPECT_FALSE(service->IsPlaying("Matchmaking"));
}

TEST_F(MusicTest, FadesStepTheSourceVolumeEveryTenthOfASecondOfGameTime) {
    std::vector<float> volumes;
    const auto sample = [&] {
        const float v = Volume();
        // Keeps a value only when it differs from the last one, so the frames between two fade
        // steps add nothing and the list holds one entry per step.
        if (volumes.empty() || std::fabs(volumes.back() - v) > 1e-4f) volumes.push_back(v);
    };
    mainMenu->Fire();  // fade-in over 0.5 s
    for (int i = 0; i < 20; ++i) {
        sample();
        Step();
    }
    // Each value is (0.01 + n * 0.1) / 0.5: 0.01 / 0.5 = 0.02, 0.11 / 0.5 = 0.22, up to 0.41 / 0.5
    // = 0.82. The next would be 0.51 / 0.5 = 1.02 and is capped at 1.
    const std::vector<float> fadeIn = {0.02f, 0.22f, 0.42f, 0.62f, 0.82f, 1.0f};
    ASSERT_EQ(volumes.size(), fadeIn.size());
    for (std::size_t i = 0; i < fadeIn.size(); ++i) EXPECT_NEAR(volumes[i], fadeIn[i], 1e-3f) << i;

    volumes.clear();
    requestMenu->Fire(ScreenTransitionType::Push, vireo::ScreenId::MatchmakingSearching, nullptr);
    // Read after the request, yet still the menu's id, because the matchmaking cue starts only
    // when the fade-out is over.
    const int menuId = music->CurrentlyPlayingEventID();
    for (int i = 0; i < 6; ++i) {  // fade-out over 0.3 s
        // Sampling stops once the id changes; otherwise the rising volumes of the next cue would
        // be mixed into the list.
        if (music->CurrentlyPlayingEventID() == menuId) sample();
        Step();
    }
    // The same steps counted down from full volume: about 0.967, 0.633 and 0.3. The size check is
    // a minimum, so a further sample at the end of the fade is allowed.
    const std::vector<float> fadeOut = {1.0f - 0.01f / 0.3f, 1.0f - 0.11f / 0.3f, 1.0f - 0.21f / 0.3f};
    ASSERT_GE(volumes.size(), fadeOut.size());
    for (std::size_t i = 0; i < fadeOut.size(); ++i) EXPECT_NEAR(volumes[i], fadeOut[i], 1e-3f) << i;
}

TEST_F(MusicTest, ARequestDuringAFadeCutsItAndStartsTheNewCueFromSilence) {
    mainMenu->Fire();
    // Three steps are 0.15 s, so the 0.5 s fade-in is still under way when the next request
    // arrives.
    Step(3);
    ASSERT_TRUE(music->Fading());
    const int menuId = music->CurrentlyPlayingEventID();
    requestMenu->Fire(ScreenTransitionType::Push, vireo::ScreenId::MatchmakingSearching, nullptr);
    EXPECT_FALSE(service->IsPlaying("Menu")) << "the fading music stops at once";
    EXPECT_NE(music->CurrentlyPlayingEventID(), menuId);
    EXPECT_EQ(Current(), "Matchmaking");
    // The first fade step, 0.01 / 0.2 = 0.05, is applied during the request itself; no frame has
    // run since.
    EXPECT_NEAR(Volume(), 0.01f / 0.2f, 1e-4f);
    Settle();
    EXPECT_EQ(Volume(), 1.0f);
}

TEST_F(MusicTest, MatchesOnAnotherServerNeverRepeatTheTrackAndARematchKeepsIt) {
    // A single seed could avoid a repeat by chance, so the rule is tried with twelve.
    for (std::uint32_t seed = 1; seed <= 12; ++seed) {
        // Without this, the server and track stored under the previous seed would influence the
        // first pick of this one.
        ForgetStoredTrack();
        music->SetRandomSeed(seed);
        PlayMatchOn("server-a");
        const std::string first = Current();
        const int firstIndex = engine::PlayerPrefs::GetInt(MusicAudioController::LastGameplayTrackIdKey, -1);
        // Ties the stored index to the cue that plays: 1 must go with TrackB. If nothing was
        // stored, the default -1 gives "Track@", which matches no cue.
        ASSERT_EQ(first, "Track" + std::string(1, static_cast<char>('A' + firstIndex))) << seed;
        GameOver();

        PlayMatchOn("server-b");
        const std::string second = Current();
        EXPECT_NE(second, first) << seed;
        EXPECT_EQ(engine::PlayerPrefs::GetString(MusicAudioController::LastGameIdKey), "server-b");
        EXPECT_EQ(second,
                  "Track" + std::string(1, static_cast<char>(
                                               'A' + engine::PlayerPrefs::GetInt(
                                                         MusicAudioController::LastGameplayTrackIdKey, -1))));
        GameOver();

        // The stored server id equals this one, so the stored track is used again and no new one
        // is drawn.
        PlayMatchOn("server-b");  // a rematch on the same server
        EXPECT_EQ(Current(), second) << seed;
        GameOver();
    }
}

TEST_F(MusicTest, TheGameplayCuesDecideWhatAMatchPlays) {
    struct Case {
        const char* label;
        std::vector<SoundtrackCue> cues;
        bool practice;
        std::vector<std::string> servers;
        std::vector<std::string> expected;
    };
    const std::vector<Case> cases = {
        {"one cue serves every server",
         {Cue("Only", 0.2f, 0.2f)},
         false,
         {"a", "b", "c"},
         {"Only", "Only", "Only"}},
        {"no cues: no match music", {}, false, {"a", "b"}, {"", ""}},
        {"practice has its own cue", {Cue("Only", 0.2f, 0.2f)}, true, {"a"}, {"Practice"}},
    };
    for (const Case& c : cases) {
        ForgetStoredTrack();
        // Replaced on a controller that is already initialized, so the list has to be read when a
        // match starts.
        music->_gameplaySoundtracks = c.cues;
        // Each case starts from playing menu music, which gives the case without cues something to
        // fade out.
        mainMenu->Fire();
        Settle();
        for (std::size_t i = 0; i < c.servers.size(); ++i) {
            PlayMatchOn(c.servers[i], c.practice);
            EXPECT_EQ(Current(), c.expected[i]) << c.label << " " << i;
            if (c.expected[i].empty()) {
                EXPECT_FALSE(service->IsPlaying("Menu")) << c.label << ": the menu fades out";
            }
            GameOver();
        }
    }
}

TEST_F(MusicTest, GameOverFadesOutThenTheEndOfRoundFadesIn) {
    PlayMatchOn("server-a");
    const std::string track = Current();
    gameplay->Fire(false);
    // The steps for a 1 s fade are 0.99, 0.89 and so on down to 0.59 and 0.49, so around its
    // middle the volume is under 0.6 while the track still plays.
    Step(10);  // 0.5 s of the track's 1 s fade-out
    EXPECT_TRUE(service->IsPlaying(track));
    EXPECT_LT(Volume(), 0.6f);
    Settle();
    EXPECT_FALSE(service->IsPlaying(track));
    // The end of a match leaves silence; the end-of-round cue waits for its own signal.
    EXPECT_EQ(Current(), "");
    endRound->Fire();
    Settle();
    EXPECT_EQ(Current(), "EndRound");
    EXPECT_EQ(Volume(), 1.0f);
}

TEST_F(MusicTest, AReloadSilencesTheMusicAtOnce) {
    mainMenu->Fire();
    Step(2);
    reload->Fire();
    // Nothing is stepped after the reload, so the fade and the event must both have ended inside
    // the signal.
    EXPECT_FALSE(music->Fading());
    EXPECT_EQ(Current(), "");
    EXPECT_FALSE(service->IsPlaying("Menu"));
    // The controller still answers its signals after a reload and needs no second Initialize.
    mainMenu->Fire();
    Settle();
    EXPECT_EQ(Current(), "Menu");
}

TEST_F(MusicTest, EachMissingPieceIsReportedAndTheRestStillWorks) {
    test::RecordingLog missing;
    zarvo::IZarvoLog* const previous = zarvo::GlobalLogger::Get();
    // The bare controller is given no logger, so its errors are caught through the global one. It
    // is put back before the first check, so a pointer to this local log cannot remain after the
    // test.
    zarvo::GlobalLogger::Set(&missing);
    auto& bare = engine::GameObject::Create("BareMusic").AddComponent<MusicAudioController>();
    bare.GameplayActiveSignal = gameplay;
    bare.MainMenuActiveSignal = mainMenu;
    bare.SkyrendClientService = match;
    bare.Initialize();
    zarvo::GlobalLogger::Set(previous);
    const std::vector<std::string> expected = {
        "Music audio controller has no GameObjectContext.  You must have a game object context attached, "
        "with the "
        "audio controller in the Components list in order for it to play.",
        "Main menu soundtrack event null on music audio controller!",
        "Matchmaking soundtrack event null on music audio controller!",
        "Gameplay soundtrack array null on music audio controller!",
        "End round soundtrack event null on music audio controller!"};
    for (const std::string& line : expected)
        EXPECT_EQ(missing.Count(zarvo::LogLevel::Error, line), 1) << line;
    // The total must match as well, so an extra error, such as one about the practice cue, fails
    // the test.
    EXPECT_EQ(missing.Count(zarvo::LogLevel::Error), static_cast<int>(expected.size()))
        << "the practice cue is optional";

    match->Server = "server-a";
    match->Info.InRoom = true;
    match->Info.ServerID = match->Server;
    // Both controllers share these signals and the same match, so one that plays nothing is
    // compared with one that works under identical events.
    gameplay->Fire(true);
    mainMenu->Fire();
    Settle();
    EXPECT_EQ(bare.CurrentlyPlayingSoundtrack(), nullptr);
    EXPECT_EQ(Current(), "Menu") << "the configured controller on the same signals is unaffected";
    // The fixture's destructor disposes only its own controller, so this one is disposed here.
    bare.Dispose();
}

}  // namespace
}  // namespace skyrend::app
