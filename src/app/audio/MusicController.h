#pragma once
// Chooses the soundtrack for where the player is (home and menus, matchmaking, a match, the end-of-round
// screens) and cross-fades between soundtracks by the playing instance's source volume. It only reacts to
// signals. A match's track is drawn at random, never the previous match's track when the server changed
// and two or more exist, and kept for a rematch on the same server ("LastGameServerId" and
// "LastGameplayTrackId" in the preference store). Main thread only; fades are routines of the component
// in scaled game time.

#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "app/audio/AudioEvent.h"
#include "app/audio/MusicSignals.h"
#include "app/content/VisualDataRecords.h"
#include "foundation/di/IDisposable.h"
#include "foundation/di/Lifecycle.h"
#include "foundation/di/ZarvoBehaviour.h"
#include "foundation/util/Reflection.h"

namespace skyrend::data {
class ApplicationReloadSignal;
}  // namespace skyrend::data
namespace skyrend::online {
class ISkyrendClientService;
}

namespace skyrend::app {

class AudioService;

// One soundtrack: its (looping) music and how long it fades in and out.
struct SoundtrackCue {
    std::shared_ptr<AudioEvent> Event;
    float FadeIn = 0.0f;   // seconds
    float FadeOut = 0.0f;  // seconds

    static void Describe(zarvo::TypeBuilder<SoundtrackCue>& t);
    friend void from_json(const nlohmann::json& j, SoundtrackCue& r) { ReadNestedRecord(j, r); }
    friend void to_json(nlohmann::json& j, const SoundtrackCue& r) { WriteNestedRecord(j, r); }
};

// What the music needs of the running match: none without one.
class MusicAudioController : public zarvo::ZarvoBehaviour,
                             public zarvo::IInitialize,
                             public zarvo::IDisposable {
public:
    static constexpr const char* LastGameIdKey = "LastGameServerId";
    static constexpr const char* LastGameplayTrackIdKey = "LastGameplayTrackId";
    static constexpr float FadeStep = 0.1f;  // seconds of game time between volume steps
    static constexpr float FadeStart = 0.01f;

    // Injected.
    std::shared_ptr<app::AudioService> AudioService;
    std::shared_ptr<app::MainMenuActiveSignal> MainMenuActiveSignal;
    std::shared_ptr<app::RequestActiveMenuSignal> RequestActiveMenuSignal;
    std::shared_ptr<app::GameplayActiveSignal> GameplayActiveSignal;
    std::shared_ptr<app::EndRoundActiveSignal> EndRoundActiveSignal;
    std::shared_ptr<data::ApplicationReloadSignal> ApplicationReloadSignal;
    std::shared_ptr<online::ISkyrendClientService> SkyrendClientService;

    // Designer data of the template object.
    std::optional<SoundtrackCue> _mainMenuSoundtrack;
    std::optional<SoundtrackCue> _matchmakingSoundtrack;
    std::optional<std::vector<SoundtrackCue>> _gameplaySoundtracks;
    std::optional<SoundtrackCue> _endRoundSoundtrack;
    std::optional<SoundtrackCue> _practiceSoundtrack;

    void Initialize() override;
    void Dispose() override;
    // Stops the music at once and forgets the current cue; the play id stays.
    void Stop();
    // Seeds the draw of the match track.
    void SetRandomSeed(std::uint32_t seed) { _random.seed(seed); }

    int CurrentlyPlayingEventID() const { return _currentlyPlayingEventID; }
    const SoundtrackCue* CurrentlyPlayingSoundtrack() const { return _currentlyPlayingSoundtrack; }
    bool Fading() const { return _fadeRoutine && _fadeRoutine->IsRunning(); }

    void OnMenuScreenChanged(ScreenTransitionType transition, vireo::ScreenId screen, const void* context);
    void OnMainMenuActive();
    void OnGameplayActiveChanged(bool active);
    void OnEndRoundActive();
    void OnApplicationReload();

    static void Describe(zarvo::TypeBuilder<MusicAudioController>& t);

protected:
    void OnDestroy() override;

private:
    void StartTransitionMusic(const SoundtrackCue* newTrack);
    void StopFade();
    const SoundtrackCue* ChooseGameplayTrack(const std::string& serverId);
    engine::Routine TransitionOut(const SoundtrackCue* newTrack);
    engine::Routine TransitionIn(const SoundtrackCue* newTrack);
    bool ServicePlays(const SoundtrackCue* cue) const;

    int _currentlyPlayingEventID = -1;
    const SoundtrackCue* _currentlyPlayingSoundtrack = nullptr;
    std::optional<zarvo::ZarvoCoroutine> _fadeRoutine;
    bool _listening = false;
    std::mt19937 _random{std::random_device{}()};
};

}  // namespace skyrend::app
