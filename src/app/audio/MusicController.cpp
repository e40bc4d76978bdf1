/*
 * Chooses the background music for menus, matchmaking, matches and round ends, and fades from one
 * cue to the next. Signal handlers pick a cue and pass it to StartTransitionMusic, which starts a
 * coroutine that fades the old music out, the new music in, or both in turn. The playing cue, its
 * play id and the single fade routine are the shared state, so a running fade has to be stopped
 * before another one starts. The match track is remembered in the player preferences together with
 * the server id.
 */
#include "app/audio/MusicController.h"

#include <utility>

#include "app/audio/AudioService.h"
#include "data/caches/ApplicationSignals.h"
#include "engine/PlayerPrefs.h"
#include "engine/WaitInstructions.h"
#include "game/core/SkyrendGameCore.h"
#include "game/modes/GameModePractice.h"
#include "netcode/service/VireoSignals.h"
#include "online/client/ISkyrendClientService.h"

namespace skyrend::app {

void SoundtrackCue::Describe(zarvo::TypeBuilder<SoundtrackCue>& t) {
    t.Name("Skyrend.SoundtrackCue");
    t.Field("Event", &SoundtrackCue::Event);
    t.Field("FadeIn", &SoundtrackCue::FadeIn);
    t.Field("FadeOut", &SoundtrackCue::FadeOut);
}

void MusicAudioController::Describe(zarvo::TypeBuilder<MusicAudioController>& t) {
    using M = MusicAudioController;
    t.Name("Skyrend.MusicAudioController");
    t.Inject("AudioService", &M::AudioService);
    t.Inject("MainMenuActiveSignal", &M::MainMenuActiveSignal);
    t.Inject("RequestActiveMenuSignal", &M::RequestActiveMenuSignal);
    t.Inject("GameplayActiveSignal", &M::GameplayActiveSignal);
    t.Inject("EndRoundActiveSignal", &M::EndRoundActiveSignal);
    t.Inject("ApplicationReloadSignal", &M::ApplicationReloadSignal);
    t.Field("_mainMenuSoundtrack", &M::_mainMenuSoundtrack);
    t.Field("_matchmakingSoundtrack", &M::_matchmakingSoundtrack);
    t.Field("_gameplaySoundtracks", &M::_gameplaySoundtracks);
    t.Field("_endRoundSoundtrack", &M::_endRoundSoundtrack);
    t.Field("_practiceSoundtrack", &M::_practiceSoundtrack);
}

namespace {

bool HasEvent(const std::optional<SoundtrackCue>& cue) {
    return cue && cue->Event;
}

// The pointer leads into the controller's own field, so handlers can compare cues by address. It
// stays good only while that field is not reassigned.
const SoundtrackCue* CueOf(const std::optional<SoundtrackCue>& cue) {
    return cue ? &*cue : nullptr;
}

}  // namespace

void MusicAudioController::Initialize() {
    if (!AudioService) {
        LogError(
            "Music audio controller has no GameObjectContext.  You must have a game object context attached, "
            "with "
            "the audio controller in the Components list in order for it to play.");
    }
    if (!HasEvent(_mainMenuSoundtrack))
        LogError("Main menu soundtrack event null on music audio controller!");
    if (!HasEvent(_matchmakingSoundtrack))
        LogError("Matchmaking soundtrack event null on music audio controller!");
    if (!_gameplaySoundtracks) LogError("Gameplay soundtrack array null on music audio controller!");
    if (!HasEvent(_endRoundSoundtrack))
        LogError("End round soundtrack event null on music audio controller!");
    // A second Initialize repeats the checks above but must not register the handlers twice.
    if (_listening) return;
    if (RequestActiveMenuSignal)
        RequestActiveMenuSignal->Register({this, &MusicAudioController::OnMenuScreenChanged});
    if (MainMenuActiveSignal) MainMenuActiveSignal->Register({this, &MusicAudioController::OnMainMenuActive});
    if (GameplayActiveSignal)
        GameplayActiveSignal->Register({this, &MusicAudioController::OnGameplayActiveChanged});
    if (EndRoundActiveSignal) EndRoundActiveSignal->Register({this, &MusicAudioController::OnEndRoundActive});
    if (ApplicationReloadSignal) {
        ApplicationReloadSignal->Register({this, &MusicAudioController::OnApplicationReload});
    }
    _listening = true;
}

void MusicAudioController::Dispose() {
    // Comes before the listening check so that a fade is ended even if the handlers were never
    // registered.
    StopFade();
    if (!_listening) return;
    _listening = false;
    if (RequestActiveMenuSignal) {
        RequestActiveMenuSignal->UnRegister({this, &MusicAudioController::OnMenuScreenChanged});
    }
    if (MainMenuActiveSignal)
        MainMenuActiveSignal->UnRegister({this, &MusicAudioController::OnMainMenuActive});
    if (GameplayActiveSignal) {
        GameplayActiveSignal->UnRegister({this, &MusicAudioController::OnGameplayActiveChanged});
    }
    if (EndRoundActiveSignal)
        EndRoundActiveSignal->UnRegister({this, &MusicAudioController::OnEndRoundActive});
    if (ApplicationReloadSignal) {
        ApplicationReloadSignal->UnRegister({this, &MusicAudioController::OnApplicationReload});
    }
}

void MusicAudioController::OnDestroy() {
    // A component destroyed before its container is disposed must not stay registered on shared signals.
    Dispose();
    ZarvoBehaviour::OnDestroy();
}

void MusicAudioController::Stop() {
    if (AudioService && _currentlyPlayingEventID != -1) AudioService->Stop(_currentlyPlayingEventID);
    // Only the cue is cleared. The id keeps its value, so TransitionIn may pass the same id to the
    // service's Stop once more.
    _currentlyPlayingSoundtrack = nullptr;
}

void MusicAudioController::StopFade() {
    if (_fadeRoutine) _fadeRoutine->Stop();
    _fadeRoutine.reset();
}

// Asks by event name and not by the stored play id, so two cues that share an event name count as
// the same music.
bool MusicAudioController::ServicePlays(const SoundtrackCue* cue) const {
    const std::string none;
    const std::string& name = cue && cue->Event ? std::as_const(*cue->Event).Name() : none;
    return AudioService && AudioService->IsPlaying(name);
}

void MusicAudioController::StartTransitionMusic(const SoundtrackCue* newTrack) {
    if (Fading()) {
        // A new request cuts the fade and its music: the new cue starts from silence.
        StopFade();
        Stop();
    }
    // Music that already plays is left alone, so a repeated signal does not restart it.
    if (ServicePlays(newTrack)) return;
    // The old cue must still be sounding to be faded out. If it has ended, the new one starts
    // directly, and a null request then does nothing.
    if (_currentlyPlayingSoundtrack && _currentlyPlayingSoundtrack->Event &&
        ServicePlays(_currentlyPlayingSoundtrack)) {
        _fadeRoutine = ZarvoStartCoroutine(TransitionOut(newTrack));
        return;
    }
    if (newTrack) _fadeRoutine = ZarvoStartCoroutine(TransitionIn(newTrack));
}

engine::Routine MusicAudioController::TransitionOut(const SoundtrackCue* newTrack) {
    // Without a current cue the length equals FadeStart, so the loop is skipped and the routine
    // goes straight to Stop.
    const float fadeOut = _currentlyPlayingSoundtrack ? _currentlyPlayingSoundtrack->FadeOut : FadeStart;
    const int id = _currentlyPlayingEventID;
    for (float t = FadeStart; t < fadeOut; t += FadeStep) {
        // The source is looked up again at each step, because the sound can end during the wait
        // and a pooled source must not be touched after that. With a fade of 2 seconds, t = 0.5
        // gives volume 0.75.
        if (PoolableAudioSource* source = AudioService ? AudioService->GetAudioSource(id) : nullptr) {
            source->SetVolume(1.0f - t / fadeOut);
        }
        co_yield engine::WaitForSeconds{FadeStep};
    }
    Stop();
    // Chained inside this routine, not started separately, so _fadeRoutine stays the one handle
    // for the whole transition.
    if (newTrack) co_yield TransitionIn(newTrack);
}

engine::Routine MusicAudioController::TransitionIn(const SoundtrackCue* newTrack) {
    // Checked again here because the service may have begun this music while the old cue was
    // fading out.
    if (!AudioService || ServicePlays(newTrack)) co_return;
    if (_currentlyPlayingEventID != -1) AudioService->Stop(_currentlyPlayingEventID);
    _currentlyPlayingEventID = AudioService->Play(newTrack->Event.get(), &Transform(), false);
    // Set before the first wait, so a request that arrives during the fade-in already sees the new
    // cue as the current one.
    _currentlyPlayingSoundtrack = newTrack;
    const int id = _currentlyPlayingEventID;
    const float fadeIn = newTrack->FadeIn;
    for (float t = FadeStart; t < fadeIn; t += FadeStep) {
        PoolableAudioSource* source = AudioService->GetAudioSource(id);
        if (!source) co_return;  // refused or gone: nothing to fade
        source->SetVolume(t / fadeIn);
        co_yield engine::WaitForSeconds{FadeStep};
    }
    // The loop stops while t is still below fadeIn, so full volume is set here. This also covers a
    // fade too short to enter the loop.
    if (PoolableAudioSource* source = AudioService->GetAudioSource(id)) source->SetVolume(1.0f);
}

// Gives the same track again when the player returns to the match last remembered, and otherwise
// draws a new one that differs from the previous track where the list allows it.
const SoundtrackCue* MusicAudioController::ChooseGameplayTrack(const std::string& serverId) {
    const int count = _gameplaySoundtracks ? static_cast<int>(_gameplaySoundtracks->size()) : 0;
    if (engine::PlayerPrefs::HasKey(LastGameIdKey) &&
        engine::PlayerPrefs::GetString(LastGameIdKey) == serverId) {
        const int stored = engine::PlayerPrefs::GetInt(LastGameplayTrackIdKey, -1);
        // The saved index may come from a longer list, and -1 means none was saved. Either way a
        // fresh track is drawn below, even for the same match.
        if (stored >= 0 && stored < count) return &(*_gameplaySoundtracks)[static_cast<std::size_t>(stored)];
    }
    engine::PlayerPrefs::SetString(LastGameIdKey, serverId);
    // No cues: no match music (there is no track to draw).
    if (count == 0) return nullptr;
    // With nothing saved, -1 equals no drawn index, so the first draw stands.
    const int last = engine::PlayerPrefs::HasKey(LastGameplayTrackIdKey)
                         ? engine::PlayerPrefs::GetInt(LastGameplayTrackIdKey, -1)
                         : -1;
    int index = std::uniform_int_distribution<int>(0, count - 1)(_random);
    if (index == last && count > 1) {
        const int offset = std::uniform_int_distribution<int>(1, count - 1)(_random);
        // Steps 1 to count - 1 places on from the last track, wrapping round, so it cannot land
        // there again. With 4 tracks and last = 2, offsets 1, 2 and 3 give 3, 0 and 1. The other
        // tracks stay equally likely; a list of one simply repeats.
        index = (last + offset) % count;
    }
    engine::PlayerPrefs::SetInt(LastGameplayTrackIdKey, index);
    return &(*_gameplaySoundtracks)[static_cast<std::size_t>(index)];
}

void MusicAudioController::OnGameplayActiveChanged(bool active) {
    const online::MatchInfo match =
        active && SkyrendClientService ? SkyrendClientService->Match() : online::MatchInfo{};
    if (!match.InRoom) {
        // A null cue fades out whatever plays and starts nothing after it.
        StartTransitionMusic(nullptr);
        return;
    }
    // ChooseGameplayTrack writes to the preferences, so it is called only for real matches;
    // practice leaves the remembered match and track as they were.
    StartTransitionMusic(match.IsPractice ? CueOf(_practiceSoundtrack)
                                          : ChooseGameplayTrack(std::string(match.ServerID)));
}

void MusicAudioController::OnMenuScreenChanged(ScreenTransitionType, vireo::ScreenId screen, const void*) {
    if (screen == vireo::ScreenId::MatchmakingSearching) {
        StartTransitionMusic(CueOf(_matchmakingSoundtrack));
    } else if (_currentlyPlayingSoundtrack != CueOf(_mainMenuSoundtrack)) {
        StartTransitionMusic(CueOf(_mainMenuSoundtrack));
    }
}

void MusicAudioController::OnMainMenuActive() {
    StartTransitionMusic(CueOf(_mainMenuSoundtrack));
}

void MusicAudioController::OnEndRoundActive() {
    StartTransitionMusic(CueOf(_endRoundSoundtrack));
}

void MusicAudioController::OnApplicationReload() {
    // The fade goes first: left running, it could start its next cue after the music was stopped.
    // The music then ends at once, without fading.
    StopFade();
    Stop();
}

}  // namespace skyrend::app
