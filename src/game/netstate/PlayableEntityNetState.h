#pragma once
// The network state of an input-driven entity: the actor state, then, only for the owning client, the
// server's input bookkeeping (last played input sequence, whether it was extrapolated, queued inputs). In a
// delta the block is sent as deltas when the base was also the owner's record, in full when it was not, and
// not at all when the record is not the owner's.

#include <cstdint>

#include "game/netstate/ActorEntityNetState.h"

namespace skyrend::game {

class PlayableEntityNetState : public NetStateOf<PlayableEntityNetState, ActorEntityNetState> {
public:
    std::uint16_t LastProcessedInputSequence = 0;
    bool LastInputIsExtrapolated = false;
    std::uint8_t InputQueueCount = 0;

    template <class V>
    [[gnu::always_inline]] static void Fields(const V& v) {
        using S = PlayableEntityNetState;
        ActorEntityNetState::Fields(v);
        v.Guarded(
            &S::IsOwner, [](const auto& owner) __attribute__((always_inline)) {
                owner(&S::LastProcessedInputSequence);
                owner(&S::LastInputIsExtrapolated);
                owner(&S::InputQueueCount);
            });
    }
};

}  // namespace skyrend::game
