#pragma once
// The replicated match settings: three flags, then tick rate, timestep (fixed point at 0.0001 s), custom
// host, player and spectator limits, mutator, mode, rounds, time limit, goal limit and type, map. Full form:
// Bools and VarInt32s; delta form: plain Bools and Int32 deltas.

#include <cstdint>

#include "game/netstate/LogicalEntityNetState.h"

namespace skyrend::game {

class SessionEntityNetState : public NetStateOf<SessionEntityNetState, LogicalEntityNetState> {
public:
    static constexpr float TimestepPrecision = 0.0001f;

    bool IsCustom = false;
    bool IsPrivate = false;
    bool AllowSpectatorsPastSkirmish = false;
    std::int32_t Tickrate = 0;
    std::int32_t _Timestep = 0;
    std::int32_t CustomGameHostUserID = 0;
    std::int32_t MinPlayers = 0;
    std::int32_t MaxPlayers = 0;
    std::int32_t MaxSpectators = 0;
    std::int32_t MutatorID = 0;
    std::int32_t ModeID = 0;
    std::int32_t MaxRounds = 0;
    std::int32_t TimeLimitSeconds = 0;
    std::int32_t GoalLimit = 0;
    std::int32_t GoalType = 0;
    std::int32_t MapID = 0;

    float Timestep() const noexcept;
    void SetTimestep(float value) noexcept;

    template <class V>
    [[gnu::always_inline]] static void Fields(const V& v) {
        using S = SessionEntityNetState;
        LogicalEntityNetState::Fields(v);
        v(&S::IsCustom);
        v(&S::IsPrivate);
        v(&S::AllowSpectatorsPastSkirmish);
        v(&S::Tickrate);
        v(&S::_Timestep);
        v(&S::CustomGameHostUserID);
        v(&S::MinPlayers);
        v(&S::MaxPlayers);
        v(&S::MaxSpectators);
        v(&S::MutatorID);
        v(&S::ModeID);
        v(&S::MaxRounds);
        v(&S::TimeLimitSeconds);
        v(&S::GoalLimit);
        v(&S::GoalType);
        v(&S::MapID);
    }
};

}  // namespace skyrend::game
