#pragma once
// The sounds of a pawn view's status effects: the looping sound of each state flag, the named events of
// the shields, bomb, spawn and bounties (every one may be absent: it then plays nothing). They play through
// app::ISoundPlayer.

#include <memory>

#include "app/audio/ISoundPlayer.h"
#include "presentation/pawns/PawnSignals.h"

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

}  // namespace skyrend::presentation
