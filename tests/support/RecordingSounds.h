#pragma once
// The client's sound player for tests: records every play and stop, answers handles counting up from 1
// (or NoSound while refusing), and writes one line per call to a trace, the test's own when it shares one
// with other fakes: "play Name on Object", "play Name at x,y" (rounded), "play Name" (unplaced), each
// ending " local" on the local player's output; "stop 3"; "stop all Name".

#include <cmath>
#include <string>
#include <vector>

#include "app/audio/AudioEvent.h"
#include "app/audio/ISoundPlayer.h"
#include "engine/GameObject.h"

namespace skyrend::test {

class RecordingSounds final : public app::ISoundPlayer {
public:
    using Trace = std::vector<std::string>;

    enum class Placement { Following, At, Unplaced };
    struct Played {
        std::string Name;
        Placement Where = Placement::Unplaced;
        // Where the sound started (the followed transform's position when it follows one).
        engine::Vector3 Position{};
        bool Local = false;
        int Handle = NoSound;
    };

    RecordingSounds() : _trace(&_ownTrace) {}
    explicit RecordingSounds(Trace& shared) : _trace(&shared) {}
    RecordingSounds(const RecordingSounds&) = delete;
    RecordingSounds& operator=(const RecordingSounds&) = delete;

    int Play(const app::AudioEvent& sound, engine::Transform& follow, bool local) override {
        return Add(sound, Placement::Following, follow.GetPosition(), local,
                   " on " + follow.GetGameObject().GetName());
    }
    int PlayAt(const app::AudioEvent& sound, engine::Vector3 position, bool local) override {
        return Add(sound, Placement::At, position, local,
                   " at " + Rounded(position.x) + "," + Rounded(position.y));
    }
    int PlayUnplaced(const app::AudioEvent& sound, bool local) override {
        return Add(sound, Placement::Unplaced, {}, local, "");
    }
    // Stopping NoSound does nothing, so it is not recorded.
    void Stop(int handle) override {
        if (handle == NoSound) return;
        Stopped.push_back(handle);
        _trace->push_back("stop " + std::to_string(handle));
    }
    void StopAll(const app::AudioEvent& sound) override {
        StoppedAll.push_back(sound.Name());
        _trace->push_back("stop all " + sound.Name());
    }

    // The names played, in order.
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const Played& played : Plays) names.push_back(played.Name);
        return names;
    }
    // Every call, as described above (the shared trace when there is one).
    const Trace& Lines() const { return *_trace; }
    // Forgets every call (and empties the trace).
    void Clear() {
        Plays.clear();
        Stopped.clear();
        StoppedAll.clear();
        _trace->clear();
    }

    std::vector<Played> Plays;
    // Every handle Stop was called with.
    std::vector<int> Stopped;
    std::vector<std::string> StoppedAll;
    // Plays are recorded but answer NoSound (the player had no source for them).
    bool Refusing = false;

private:
    static std::string Rounded(float value) { return std::to_string(std::lround(value)); }

    int Add(const app::AudioEvent& sound, Placement where, engine::Vector3 position, bool local,
            const std::string& place) {
        const int handle = Refusing ? NoSound : ++_next;
        Plays.push_back({sound.Name(), where, position, local, handle});
        _trace->push_back("play " + sound.Name() + place + (local ? " local" : ""));
        return handle;
    }

    Trace _ownTrace;
    Trace* _trace;
    int _next = 0;
};

}  // namespace skyrend::test
