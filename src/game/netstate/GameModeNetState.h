#pragma once
// The replicated round state of a mode: phase (5 bits), pause state (2 bits), round, game timer, timer
// stopped, submerged height (fixed point at 0.01), team-based flag guarding the two team scores, pause time.
// In a delta the scores are deltas when the base was team-based too, full VarInt16s when it was not, and
// absent when the mode is not team-based.

#include <cstdint>

#include "game/netstate/LogicalEntityNetState.h"

namespace skyrend::game {

class GameModeNetState : public NetStateOf<GameModeNetState, LogicalEntityNetState> {
public:
    static constexpr float SubmergedHeightPrecision = 0.01f;
    static constexpr std::int32_t GamePhaseBits = 5;
    static constexpr std::int32_t PauseStateBits = 2;

    std::uint32_t GamePhase = 0;
    std::uint32_t PauseState = 0;
    std::int32_t Round = 0;
    double GameTime = 0.0;
    bool TimerStopped = false;
    std::int32_t _SubmergedHeight = 0;
    bool IsTeamBased = false;
    std::int16_t Team1Score = 0;
    std::int16_t Team2Score = 0;
    double PauseTime = 0.0;

    float SubmergedHeight() const noexcept;
    void SetSubmergedHeight(float value) noexcept;

    template <class V>
    [[gnu::always_inline]] static void Fields(const V& v) {
        using S = GameModeNetState;
        LogicalEntityNetState::Fields(v);
        v(&S::GamePhase, netfields::BitsCoder{GamePhaseBits});
        v(&S::PauseState, netfields::BitsCoder{PauseStateBits});
        v(&S::Round);
        v(&S::GameTime);
        v(&S::TimerStopped);
        v(&S::_SubmergedHeight);
        v(&S::IsTeamBased);
        v.Guarded(
            &S::IsTeamBased, [](const auto& teams) __attribute__((always_inline)) {
                teams(&S::Team1Score);
                teams(&S::Team2Score);
            });
        v(&S::PauseTime);
    }
};

}  // namespace skyrend::game
