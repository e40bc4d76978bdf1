#pragma once
// The sounds of a pawn view's status effects: the looping sound of each state flag, the named events of
// the shields, bomb, spawn and bounties (every one may be absent: it then plays nothing), and the seam they
// play through (one adapter of the audio service serves robots, pilot weapons and pawn views).

#include <memory>

#include "engine/Math.h"
#include "engine/Transform.h"
#include "presentation/pawns/PawnSignals.h"

namespace skyrend::app {
class AudioEvent;
class AudioService;
}  // namespace skyrend::app

namespace skyrend::presentation {

using AudioEventRef = std::shared_ptr<const app::AudioEvent>;

// The sound one state flag plays while it is on.
struct PawnFlagAudio {
    PawnFlag Flag = PawnFlag::Still;
    AudioEventRef EffectAudio;
    // The playing sound's handle; -1 when none.
    int EffectAudioId = -1;
};

struct PawnStatusSounds {
    AudioEventRef BombTossAudio;
    AudioEventRef BombPickedUpFriendlyAudio;
    AudioEventRef BombPickedUpEnemyAudio;
    AudioEventRef ShieldAudio;
    AudioEventRef ShieldBreakAudio;
    AudioEventRef SuperShieldAudio;
    AudioEventRef SpawnAudio;
    AudioEventRef BountyActiveAudio;
    AudioEventRef BountyActiveVOAudio;
    AudioEventRef BountyAcquiredAudio;
    AudioEventRef BountyAcquiredVOAudio;
    AudioEventRef BountyLostAudio;
    AudioEventRef BountyLostVOAudio;
    AudioEventRef BountyExpiredAudio;
    AudioEventRef BountyExpiredVOAudio;
};

// Sounds that follow a transform or stay where they started (robots and pilot weapons). Each Play
// answers the sound's handle, or NoSound when it did not start.
class IRobotSounds {
public:
    static constexpr int NoSound = -1;
    virtual ~IRobotSounds() = default;
    virtual int Play(const app::AudioEvent& sound, engine::Transform& follow, bool isLocalPlayerOutput) = 0;
    virtual int PlayAt(const app::AudioEvent& sound, engine::Vector3 position, bool isLocalPlayerOutput) = 0;
    virtual void Stop(int handle) = 0;
};

// Where every sound of a pawn view plays (status, hurt and death).
class IPawnSounds : public IRobotSounds {
public:
    // Without a position (voice-overs and match cues).
    virtual int PlayUnplaced(const app::AudioEvent& sound, bool isLocalPlayerOutput) = 0;
    // Every playing instance of the event.
    virtual void StopAll(const app::AudioEvent& sound) = 0;
    // The music's kill-streak effect.
    virtual void SetLocalPlayerKillStreak(int streak) = 0;
};

// The audio service as the sounds of pawn views, pilot weapons and robots.
class AudioServicePawnSounds final : public IPawnSounds {
public:
    explicit AudioServicePawnSounds(std::shared_ptr<app::AudioService> audio) : _audio(std::move(audio)) {}
    int PlayAt(const app::AudioEvent& sound, engine::Vector3 position, bool isLocalPlayerOutput) override;
    int Play(const app::AudioEvent& sound, engine::Transform& follow, bool isLocalPlayerOutput) override;
    int PlayUnplaced(const app::AudioEvent& sound, bool isLocalPlayerOutput) override;
    void Stop(int handle) override;
    void StopAll(const app::AudioEvent& sound) override;
    void SetLocalPlayerKillStreak(int streak) override;

private:
    std::shared_ptr<app::AudioService> _audio;
};

}  // namespace skyrend::presentation
