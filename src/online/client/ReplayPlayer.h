#pragma once
// Plays a buffer of snapshots back at the pace of their own timestamps. The owner steps it with the
// frame's delta and applies what comes out: the snapshots now due (oldest first; each with its captured
// messages, to be handled after it) and the network time to show. The player never touches a client or
// a core itself, so the client game service decides how a snapshot is applied.
//
// Snapshots are addressed as the buffer does, k places back from the newest. Playback starts at the
// oldest (at most 256 back for the client's own history) and ends once the snapshot one place before the
// newest is out. Pointers handed out stay valid until End or the next Begin.

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "foundation/logging/IZarvoLog.h"
#include "netcode/snapshot/ISnapshotBuffer.h"
#include "netcode/snapshot/WorldSnapshot.h"

namespace skyrend::online {

class ReplayPlayer {
public:
    static constexpr std::int32_t OwnHistoryLimit = 256;
    // A gap this long between two snapshots shows as a jump.
    static constexpr double LargeDelaySeconds = 0.25;
    // The shown network time is put back onto the snapshots' clock this often.
    static constexpr double ResyncSeconds = 1.0;
    // A replay of a given buffer waits this long before it advances (the scene settles first).
    static constexpr double GivenBufferDelaySeconds = 1.0;

    // Where a jump landed: the snapshot to apply, after clearing the client's state when asked.
    struct Jump {
        const vireo::WorldSnapshot* Snapshot = nullptr;
        bool ClearStateFirst = false;
    };

    explicit ReplayPlayer(std::shared_ptr<zarvo::IZarvoLog> logger);

    // In replay mode: from a successful Begin until End (also after the last snapshot came out).
    bool IsActive() const { return _buffer != nullptr; }
    // The last snapshot is out; the owner ends the replay.
    bool IsFinished() const { return _finished; }
    bool IsPaused() const { return _paused; }
    double NetworkTime() const { return _networkTime; }

    // Refused (logged, false) while a replay is active and for a buffer without snapshots. `ownHistory`:
    // the client's own recent snapshots (capped, no start delay) rather than a loaded recording.
    bool Begin(std::unique_ptr<vireo::ISnapshotBuffer> buffer, bool ownHistory);
    // Advances playback by `dt` seconds and appends the snapshots now due to `due` (not cleared first).
    // Nothing while paused, inactive, finished or in the start delay.
    void Step(double dt, std::vector<const vireo::WorldSnapshot*>& due);
    // Pauses or resumes; false (nothing changed) outside a replay.
    bool SetPause(bool pause);
    // Jumps back or forward until more than `seconds` have been covered or the buffer ends. None (logged)
    // outside a replay. A jump over more than 1 s clears the client's state before applying; it then lands
    // on a copy of the snapshot that also holds, for every entity listed without a state, the newest
    // state of that entity in the snapshots before (an entity that did not change sends none).
    std::optional<Jump> RewindReplay(float seconds);
    std::optional<Jump> FastForwardReplay(float seconds);
    // Drops the buffer; nothing outside a replay.
    void End();

private:
    std::optional<Jump> Seek(float seconds, bool backwards);
    double TimestampAt(std::int32_t k) const;
    const vireo::WorldSnapshot* CompletedLanding(std::int32_t k);

    std::shared_ptr<zarvo::IZarvoLog> _logger;
    std::unique_ptr<vireo::ISnapshotBuffer> _buffer;
    vireo::Pooled<vireo::WorldSnapshot> _landing;
    std::int32_t _replayCount = 0;
    double _snapTimer = 0.0;
    double _prevSnapTime = 0.0;
    double _networkTime = 0.0;
    double _playedTime = 0.0;
    std::optional<double> _lastResync;
    double _replayDelay = 0.0;
    bool _paused = false;
    bool _finished = false;
};

}  // namespace skyrend::online
