/*
 * Turns stored snapshots into a timed stream. A countdown grows by the timestamp gap of each
 * snapshot handed out and shrinks by frame time, so a frame longer than a gap hands out several at
 * once. Step and Seek share one position, counted back from the newest, which names the snapshot
 * to hand out next; Step lowers it and Seek moves it either way. Outside a replay the buffer is
 * null, and the private helpers rely on their callers having checked that.
 */
#include "online/client/ReplayPlayer.h"

#include <algorithm>
#include <stdexcept>

namespace skyrend::online {

ReplayPlayer::ReplayPlayer(std::shared_ptr<zarvo::IZarvoLog> logger) : _logger(std::move(logger)) {
    if (!_logger) throw std::invalid_argument("ReplayPlayer needs a logger");
}

// The buffer is taken by value, so a refused one is destroyed on return, while a replay already
// running goes on untouched.
bool ReplayPlayer::Begin(std::unique_ptr<vireo::ISnapshotBuffer> buffer, bool ownHistory) {
    if (IsActive()) {
        _logger->LogWarning(
            "Cannot start new replay while in replay mode, please cancel the current replay first");
        return false;
    }
    if (!buffer || buffer->SnapshotCount() == 0) {
        _logger->LogError("Cannot start a replay: the replay buffer holds no snapshot");
        return false;
    }
    _buffer = std::move(buffer);
    _landing = {};
    // Places back from the newest, not a count: 300 snapshots give 299, which own history lowers
    // to 256.
    _replayCount = _buffer->SnapshotCount() - 1;
    if (ownHistory) _replayCount = std::min(_replayCount, OwnHistoryLimit);
    _snapTimer = 0.0;
    // The starting snapshot is its own predecessor, so its gap in Step is 0 and the first step
    // goes straight on to the next snapshot, unless playback ends there.
    _prevSnapTime = TimestampAt(_replayCount);
    _networkTime = _prevSnapTime;
    _playedTime = 0.0;
    _lastResync.reset();
    _replayDelay = ownHistory ? 0.0 : GivenBufferDelaySeconds;
    _paused = false;
    _finished = false;
    _logger->LogWarning("REPLAY START");
    return true;
}

double ReplayPlayer::TimestampAt(std::int32_t k) const {
    return _buffer->FindRelative(k)->Timestamp;
}

void ReplayPlayer::Step(double dt, std::vector<const vireo::WorldSnapshot*>& due) {
    if (!IsActive() || _finished || _paused) return;
    // The step that uses up the delay still plays nothing, and its surplus is dropped: with steps
    // of 0.4 s the delay runs 0.6, 0.2, -0.2 and playback begins on the fourth step.
    if (_replayDelay > 0.0) {
        _replayDelay -= dt;
        return;
    }
    _playedTime += dt;
    _networkTime += dt;
    while (_snapTimer <= 0.0) {
        const vireo::WorldSnapshot* snapshot = _buffer->FindRelative(_replayCount);
        --_replayCount;
        // An empty _lastResync makes the first snapshot set the shown time; between resyncs that
        // time just adds up dt.
        if (!_lastResync || _playedTime - *_lastResync > ResyncSeconds) {
            _lastResync = _playedTime;
            _networkTime = snapshot->Timestamp;
        }
        const double gap = snapshot->Timestamp - _prevSnapTime;
        if (gap >= LargeDelaySeconds)
            _logger->LogWarning("Large delay in replay file: {0}\nThis may cause visual glitches", gap);
        // Adding instead of assigning keeps the overshoot. With gaps of 0.05 s and steps of 0.12
        // s, a countdown of -0.07 goes to -0.02 and then 0.03, so two snapshots come out and the
        // pace holds.
        _snapTimer += gap;
        _prevSnapTime = snapshot->Timestamp;
        due.push_back(snapshot);
        if (_replayCount < 1) {
            // A buffer of one snapshot ends with it; otherwise the newest is never played.
            _finished = true;
            return;
        }
    }
    _snapTimer -= dt;
}

bool ReplayPlayer::SetPause(bool pause) {
    if (!IsActive()) return false;
    _paused = pause;
    return true;
}

std::optional<ReplayPlayer::Jump> ReplayPlayer::RewindReplay(float seconds) {
    if (!IsActive()) {
        _logger->LogError("Can't rewind replay, there is no active replay");
        return std::nullopt;
    }
    return Seek(seconds, true);
}

std::optional<ReplayPlayer::Jump> ReplayPlayer::FastForwardReplay(float seconds) {
    if (!IsActive()) {
        _logger->LogError("Can't fast-forward replay, there is no active replay");
        return std::nullopt;
    }
    return Seek(seconds, false);
}

// Covering exactly the requested time still passes the loop test, so with snapshots 0.5 s apart a
// request of 1 s moves three places, and a request of 0 moves one. Going back is bounded by the
// buffer's oldest snapshot, not by the own-history limit.
std::optional<ReplayPlayer::Jump> ReplayPlayer::Seek(float seconds, bool backwards) {
    const std::int32_t count = _buffer->SnapshotCount();
    _replayCount = std::max(_replayCount, 0);  // past the end after the last snapshot came out
    double covered = 0.0;
    if (backwards) {
        while (double(seconds) >= covered && _replayCount < count - 1) {
            covered += TimestampAt(_replayCount) - TimestampAt(_replayCount + 1);
            ++_replayCount;
        }
    } else {
        while (double(seconds) >= covered && _replayCount >= 1) {
            covered += TimestampAt(_replayCount - 1) - TimestampAt(_replayCount);
            --_replayCount;
        }
    }
    // Jumping back to a snapshot played before restarts playback from there.
    _finished = false;
    // The landing snapshot remains the next one Step hands out; taking its time as the previous
    // one makes its gap 0 instead of the whole jump.
    _prevSnapTime = TimestampAt(_replayCount);
    _networkTime = _prevSnapTime;
    const bool clearState = seconds > 1.0f;
    return Jump{clearState ? CompletedLanding(_replayCount) : _buffer->FindRelative(_replayCount),
                clearState};
}

// Searches from the landing towards the oldest and stops at the first state found: for k = 5 of 8
// snapshots it tries 6, then 7. An entity without a state in any of them stays listed without one.
// The merge goes into a copy, so the buffered snapshot keeps its recorded content.
const vireo::WorldSnapshot* ReplayPlayer::CompletedLanding(std::int32_t k) {
    _landing = _buffer->FindRelative(k)->Copy();
    const std::int32_t count = _buffer->SnapshotCount();
    for (const vireo::WorldSnapshot::EntityInfo& entity : _landing->EntityList()) {
        if (_landing->FindState(entity._entityID) != nullptr) continue;
        for (std::int32_t older = k + 1; older < count; ++older) {
            if (const vireo::ISerializable* state = _buffer->FindRelative(older)->FindBaseState(entity)) {
                _landing->MergeState({entity._entityID, state->Clone()});
                break;
            }
        }
    }
    return _landing.get();
}

void ReplayPlayer::End() {
    if (!IsActive()) return;
    _landing = {};
    _buffer.reset();
    _paused = false;
    _finished = false;
    _logger->LogWarning("REPLAY END");
}

}  // namespace skyrend::online
