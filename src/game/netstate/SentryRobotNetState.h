#pragma once
// The network state of every robot kind: the actor state, then the shot counter (Byte / ByteDelta), health
// and maximum health (VarUInt16 / UInt16Delta; builders keep the low 16 bits), and whether it has expired and
// whether it is entering a portal (plain bits in both forms).

#include <cstdint>

#include "game/netstate/ActorEntityNetState.h"

namespace skyrend::game {

class SentryRobotNetState : public NetStateOf<SentryRobotNetState, ActorEntityNetState> {
public:
    std::uint8_t ShotSequence = 0;
    std::uint16_t Health = 0;
    std::uint16_t MaxHealth = 0;
    bool Destroyed = false;
    bool IsEnteringPortal = false;

    template <class V>
    [[gnu::always_inline]] static void Fields(const V& v) {
        using S = SentryRobotNetState;
        ActorEntityNetState::Fields(v);
        v(&S::ShotSequence);
        v(&S::Health);
        v(&S::MaxHealth);
        v(&S::Destroyed);
        v(&S::IsEnteringPortal);
    }
};

}  // namespace skyrend::game
