#pragma once
// Records what a game client receives: while recording, the client stores its snapshots and captured
// messages into a container over its own buffer and a file recorder, which writes a block every 64
// snapshots and the rest when the recording ends. One recording at a time; a second is refused.
// A recording started mid-match opens with what a fresh join would get: every live entity of the client
// with its newest state (entities that never change have theirs only in the join, long gone from the
// client's history), so that playback shows them too.

#include <cstdint>
#include <filesystem>
#include <memory>

#include "foundation/logging/IZarvoLog.h"
#include "netcode/client/GameClient.h"
#include "netcode/snapshot/SerializableSnapshotBuffer.h"
#include "netcode/snapshot/SnapshotBufferContainer.h"

namespace skyrend::online {

class ReplayRecorder {
public:
    static constexpr std::int32_t BlockSize = 64;

    explicit ReplayRecorder(std::shared_ptr<zarvo::IZarvoLog> logger);
    // Ends a running recording.
    ~ReplayRecorder();
    ReplayRecorder(const ReplayRecorder&) = delete;
    ReplayRecorder& operator=(const ReplayRecorder&) = delete;

    bool IsRecording() const { return _activeRecording != nullptr; }
    // Creates the folder and the file (truncated) and starts recording `client`, which must outlive the
    // recording. False (logged) while a recording runs or when the file cannot be opened.
    bool Begin(vireo::GameClient& client, const std::filesystem::path& path);
    // Gives the client back its buffer, writes the last block and closes the file; nothing when not
    // recording. A write failure is logged as an error (the file is then incomplete).
    void End();

private:
    class GuardedFeed;

    // The client's live entities and their current states at the last applied snapshot; none before the
    // client applied one (the join then brings every state).
    vireo::Pooled<vireo::WorldSnapshot> OpeningSnapshot(vireo::GameClient& client) const;

    std::shared_ptr<zarvo::IZarvoLog> _logger;
    vireo::GameClient* _client = nullptr;
    vireo::ISnapshotBuffer* _clientSnapBuffer = nullptr;
    std::unique_ptr<vireo::SerializableSnapshotBuffer> _activeRecording;
    std::unique_ptr<GuardedFeed> _feed;
    std::unique_ptr<vireo::SnapshotBufferContainer> _container;
};

}  // namespace skyrend::online
