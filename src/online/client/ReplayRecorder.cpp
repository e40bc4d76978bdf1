/*
 * Taps the client's incoming snapshots by swapping its buffer for a container over that same
 * buffer and a file-backed one. Begin builds the chain from the file upwards, seeds the file with
 * an opening snapshot and installs the container last. End goes the other way: the client gets its
 * own buffer back before anything the container points at is destroyed. In between, a guard in
 * front of the file buffer remembers a failed snapshot write and drops what follows.
 */
#include "online/client/ReplayRecorder.h"

#include <fstream>
#include <stdexcept>

namespace skyrend::online {

// Passes what the client stores on to the recording. Only written to: the container answers every query
// from the client's own buffer.
class ReplayRecorder::GuardedFeed final : public vireo::ISnapshotBuffer {
public:
    // Holds plain references, so the recording and the logger must outlive the feed; End therefore
    // destroys the feed before the recording.
    GuardedFeed(vireo::ISnapshotBuffer& target, zarvo::IZarvoLog& logger)
        : _target(target), _logger(logger) {}

    std::int32_t SnapshotCount() const override { return 0; }
    // Runs inside the client's receive path: a write failure must not escape into it. The recording then
    // stops taking snapshots and End reports it.
    void AddSnapshot(vireo::Pooled<vireo::WorldSnapshot> snapshot) override {
        // Once set, the flag stays for the life of this feed; the next recording gets a new feed
        // and starts clear.
        if (_failed) return;
        try {
            _target.AddSnapshot(std::move(snapshot));
        } catch (const std::exception& e) {
            _failed = true;
            _logger.LogError("The recording stopped: {0}", e.what());
        }
    }
    void CaptureMessage(vireo::Pooled<vireo::ByteBuffer> messageBuffer, double timestamp) override {
        if (!_failed) _target.CaptureMessage(std::move(messageBuffer), timestamp);
    }
    vireo::WorldSnapshot* FindRelative(std::int32_t) const override { return nullptr; }
    vireo::WorldSnapshot* FindBySequence(vireo::SequenceNumber) const override { return nullptr; }
    void Clear() override {}

private:
    vireo::ISnapshotBuffer& _target;
    zarvo::IZarvoLog& _logger;
    bool _failed = false;
};

namespace {

// The newest state the client received for exactly this entity, searched newest first.
const vireo::ISerializable* NewestReceivedState(const vireo::ISnapshotBuffer& buffer,
                                                const vireo::WorldSnapshot::EntityInfo& entity) {
    // A snapshot that does not list the entity ends the search, so a state from before such an
    // absence is not used. If the two newest list it without a state and the third holds one, the
    // third's is returned. The result points into the buffer, so a caller that keeps it must clone
    // it.
    for (std::int32_t back = 0; back < buffer.SnapshotCount(); ++back) {
        const vireo::WorldSnapshot* snapshot = buffer.FindRelative(back);
        if (snapshot == nullptr) break;
        if (!vireo::WorldSnapshot::EntityInfoListContains(snapshot->EntityList(), entity)) break;
        if (const vireo::ISerializable* state = snapshot->FindBaseState(entity)) return state;
    }
    return nullptr;
}

}  // namespace

ReplayRecorder::ReplayRecorder(std::shared_ptr<zarvo::IZarvoLog> logger) : _logger(std::move(logger)) {
    if (!_logger) throw std::invalid_argument("ReplayRecorder needs a logger");
}

// Without this the client would be left pointing at a destroyed container.
ReplayRecorder::~ReplayRecorder() {
    End();
}

bool ReplayRecorder::Begin(vireo::GameClient& client, const std::filesystem::path& path) {
    if (IsRecording()) {
        // Wrapping the running recording would leave it unrestorable: end it first.
        _logger->LogError("A recording is already running, end it before starting another");
        return false;
    }
    std::error_code error;
    // The error code keeps this call from throwing; a folder that could not be made shows up as
    // the failed open below.
    std::filesystem::create_directories(path.parent_path(), error);
    _logger->LogWarning("Saving new recording to " + path.string());
    auto stream = std::make_unique<std::ofstream>(path, std::ios::binary | std::ios::trunc);
    if (!*stream) {
        _logger->LogError("Failed to open " + path.string() + " for recording");
        return false;
    }
    // The recording takes over the stream, and from here IsRecording is true. The refusals above
    // return before any member is changed.
    _activeRecording = std::make_unique<vireo::SerializableSnapshotBuffer>(std::move(stream), BlockSize);
    // Written before the container is installed, so that it precedes every snapshot the client
    // stores from then on.
    if (vireo::Pooled<vireo::WorldSnapshot> opening = OpeningSnapshot(client))
        _activeRecording->AddSnapshot(std::move(opening));
    _feed = std::make_unique<GuardedFeed>(*_activeRecording, *_logger);
    _client = &client;
    // Saved before the swap, because this is the pointer End hands back to the client.
    _clientSnapBuffer = &client.SnapshotBuffer();
    _container = std::make_unique<vireo::SnapshotBufferContainer>(
        std::vector<vireo::ISnapshotBuffer*>{_clientSnapBuffer, _feed.get()});
    client.SetSnapshotBuffer(_container.get());
    return true;
}

// Takes its sequence number and timestamp from the last applied snapshot, lists each networked
// entity, and fills in a state from the received history or, failing that, from the entity itself.
vireo::Pooled<vireo::WorldSnapshot> ReplayRecorder::OpeningSnapshot(vireo::GameClient& client) const {
    const vireo::WorldSnapshot* shown = client.LastProcessedSnapshot();
    if (shown == nullptr) return {};
    vireo::Pooled<vireo::WorldSnapshot> opening = vireo::WorldSnapshot::Get(shown->Sequence());
    opening->Timestamp = shown->Timestamp;
    const vireo::ISnapshotBuffer& received = client.SnapshotBuffer();
    for (vireo::INetworkedEntity* entity : client.NetworkedEntities()) {
        opening->AddEntity(entity, nullptr, false, true);
        const vireo::WorldSnapshot::EntityInfo info{entity->NetworkID(), entity->SpawnID()};
        if (const vireo::ISerializable* state = NewestReceivedState(received, info)) {
            // Cloned because the found state still belongs to the client's buffer, while the
            // opening snapshot is handed over to the recording.
            opening->MergeState({info._entityID, state->Clone()});
            continue;
        }
        // Its last state is older than the client's history (an entity that never changes): the entity
        // itself holds what it was given.
        try {
            // The entity is already listed at this point, so a throw costs only its state and the
            // loop carries on with the next one.
            opening->AddState(*entity, nullptr, true);
        } catch (const std::exception& e) {
            _logger->LogWarning("The recording starts without the state of entity " +
                                std::to_string(info._entityID.Value) + ": " + e.what());
        }
    }
    return opening;
}

void ReplayRecorder::End() {
    if (!IsRecording()) return;
    // Comes first so that the client stores nothing more into the chain while it is taken down.
    _client->SetSnapshotBuffer(_clientSnapBuffer);
    // The container points at the feed, so it has to go before the feed does.
    _container.reset();
    try {
        // Closing explicitly lets a write failure arrive as an exception that can be logged here.
        // End also runs from the destructor, where an escaping exception would terminate the
        // program.
        _activeRecording->Close();
        _logger->LogWarning("Recording saved");
    } catch (const std::exception& e) {
        _logger->LogError("The recording could not be written completely: {0}", e.what());
    }
    _feed.reset();
    _activeRecording.reset();
    _client = nullptr;
    _clientSnapBuffer = nullptr;
}

}  // namespace skyrend::online
