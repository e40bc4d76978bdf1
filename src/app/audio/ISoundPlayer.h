#pragma once
// Where the client's sounds play: an AudioEvent following a transform, left at a position or unplaced
// (voice-overs and match cues), each answering a handle to stop it by, or NoSound when nothing started.
// The audio service answers it in the application; tests hear it through one recording fake.

#include "engine/Math.h"
#include "engine/Transform.h"

namespace skyrend::app {

class AudioEvent;

class ISoundPlayer {
public:
    // The handle of a sound that did not start; stopping it does nothing.
    static constexpr int NoSound = -1;

    virtual ~ISoundPlayer() = default;
    // The sound follows `follow` until it ends or is stopped.
    virtual int Play(const AudioEvent& sound, engine::Transform& follow, bool isLocalPlayerOutput) = 0;
    virtual int PlayAt(const AudioEvent& sound, engine::Vector3 position, bool isLocalPlayerOutput) = 0;
    virtual int PlayUnplaced(const AudioEvent& sound, bool isLocalPlayerOutput) = 0;
    // A looping sound with a closing clip plays it first; handles not playing are ignored.
    virtual void Stop(int handle) = 0;
    // Stops the playing instance of the event (matched by name; the first one found).
    virtual void StopAll(const AudioEvent& sound) = 0;
};

}  // namespace skyrend::app
