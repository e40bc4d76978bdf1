#pragma once
// The plain records of the input pipeline, copied by value into the fixed buffers of a playable entity.

#include "game/entities/PlayerInputState.h"
#include "netcode/io/SequenceNumber.h"

namespace skyrend::game {

// One input frame. Client: the state after the frame was applied, the step it was applied with and the
// input's delta form against the frame buffered before it (each message sends it again). Server: State, DT
// and InputDelta stay zero; the server plays every frame with its own step.
template <class TFrame, class TMeta>
struct StoredInputFrame {
    TFrame State{};
    PlayerInputState Input;
    TMeta Meta{};
    vireo::SequenceNumber FrameNumber;
    float DT = 0.0f;
    EncodedInputDelta InputDelta;
};

// One state of an entity with the network time it belongs to.
template <class TFrame>
struct StoredHistoryState {
    TFrame State{};
    double Timestamp = 0.0;

    void Set(const TFrame& state, double timestamp) {
        State = state;
        Timestamp = timestamp;
    }
};

}  // namespace skyrend::game
