/*
 * Keeps snapshots in a deque and moves them to and from a file in length-prefixed blocks. On the
 * recording side AddSnapshot and CaptureMessage fill the deque, and Flush drains it through
 * WriteBlock when a block is full, on request or on Close. On the loading side Load decodes a
 * whole file into the same deque, which FindRelative and FindBySequence then read. WriteBlock with
 * WriteMessages and Load with ReadMessages must handle the same fields in the same order, so a
 * change to one needs the matching change to the other. An open stream is what makes a buffer a
 * recorder.
 */
#include "netcode/snapshot/SerializableSnapshotBuffer.h"

#include <array>
#include <limits>

#include "netcode/io/DataReader.h"
#include "netcode/io/DataWriter.h"
#include "netcode/io/NetcodeError.h"

namespace vireo {

namespace {

constexpr const char* EndOfStreamText = "Unable to read beyond the end of the stream.";

// The count is written even when it is zero, because ReadMessages expects one after every
// snapshot.
void WriteMessages(const WorldSnapshot& snapshot, IDataWriter& writer) {
    const auto messages = snapshot.CapturedMessages();
    writer.WriteVarInt32(std::int32_t(messages.size()));
    for (const WorldSnapshot::CapturedMessage& message : messages) {
        writer.WriteVarInt32(message.Message->Length());
        writer.WriteDouble(message.Timestamp);
        writer.WriteBytes(message.Message->Bytes(), message.Message->Length());
    }
}

// Counts come from the file, so one that is negative or below `minimum` raises an error before it
// can serve as a loop bound or a size.
std::int32_t ReadCount(DataReader& reader, std::int32_t minimum) {
    const std::int32_t count = reader.ReadVarInt32();
    if (count < minimum) ThrowError(ErrorKind::General, "Recording block holds an invalid count");
    return count;
}

void ReadMessages(WorldSnapshot& snapshot, DataReader& reader) {
    const std::int32_t count = ReadCount(reader, 0);
    for (std::int32_t i = 0; i < count; ++i) {
        const std::int32_t length = ReadCount(reader, 0);
        const double timestamp = reader.ReadDouble();
        // Nothing is allocated for a length the block cannot hold.
        if (std::int64_t(length) * 8 >= reader.BitsRemaining()) {
            ThrowError(ErrorKind::IndexOutOfRange, "Failed to read past end of buffer");
        }
        Pooled<ByteBuffer> message = ByteBuffer::Get();
        message->SetSize(length);
        reader.ReadBytes(message->InternalBuffer().first(std::size_t(length)), 0, length);
        snapshot.CaptureMessage(std::move(message), timestamp);
    }
}

}  // namespace

// Leaves the stream empty: AddSnapshot then raises an error, while Flush, Close and the destructor
// do nothing.
SerializableSnapshotBuffer::SerializableSnapshotBuffer() = default;

SerializableSnapshotBuffer::SerializableSnapshotBuffer(std::unique_ptr<std::ostream> stream,
                                                       std::int32_t blockSize)
    : _maxBufferSize(blockSize), _stream(std::move(stream)) {
    // The member is tested, not the parameter, which is empty after the move in the initializer
    // list.
    if (!_stream)
        ThrowError(ErrorKind::InvalidOperation, "Cannot write to closed SerializableSnapshotBuffer");
    if (blockSize < 1) ThrowError(ErrorKind::ArgumentOutOfRange, "blockSize");
}

SerializableSnapshotBuffer::~SerializableSnapshotBuffer() {
    // Close passes on a failed write, and an exception that left a destructor would end the
    // program.
    try {
        if (_stream) Close();
    } catch (...) {
    }
}

void SerializableSnapshotBuffer::AddSnapshot(Pooled<WorldSnapshot> snapshot) {
    if (!_stream)
        ThrowError(ErrorKind::InvalidOperation, "Cannot write to closed SerializableSnapshotBuffer");
    // An empty handle is never stored, so the searches and WriteBlock can dereference every entry.
    if (!snapshot) return;
    // A full block is written only when the next snapshot arrives: the messages captured after a
    // snapshot belong to it, and writing the block at once would drop those of every block's last one.
    if (std::int32_t(_snapshots.size()) >= _maxBufferSize) Flush();
    // With a block size of 3, the fourth snapshot first has the other three written and is then
    // kept alone. When that write fails, the new snapshot is not kept.
    _snapshots.push_back(std::move(snapshot));
}

// The message joins the newest kept snapshot. Right after a Flush the deque is empty, so a message
// that comes before the next snapshot is dropped.
void SerializableSnapshotBuffer::CaptureMessage(Pooled<ByteBuffer> messageBuffer, double timestamp) {
    // An empty payload carries nothing to replay and has no encoding in the file.
    if (_snapshots.empty() || !messageBuffer || messageBuffer->Length() == 0) return;
    _snapshots.back()->CaptureMessage(std::move(messageBuffer), timestamp);
}

WorldSnapshot* SerializableSnapshotBuffer::FindRelative(std::int32_t rewindFrames) const {
    // With 5 snapshots kept, a rewind of 0 gives index 4 and a rewind of 4 gives index 0. A rewind
    // of 5 gives -1 and a rewind of -1 gives 5, and both raise the error. The 64-bit arithmetic
    // keeps extreme arguments from overflowing.
    const std::int64_t index = std::int64_t(_snapshots.size()) - 1 - rewindFrames;
    if (index < 0 || index >= std::int64_t(_snapshots.size()))
        ThrowError(ErrorKind::ArgumentOutOfRange, "index");
    return _snapshots[std::size_t(index)].get();
}

// Searches from the oldest, so the oldest snapshot wins when a sequence repeats.
WorldSnapshot* SerializableSnapshotBuffer::FindBySequence(SequenceNumber sequence) const {
    for (const Pooled<WorldSnapshot>& snapshot : _snapshots) {
        if (snapshot->Sequence() == sequence) return snapshot.get();
    }
    return nullptr;
}

// Drops the kept snapshots without writing them; the stream stays open and the blocks already
// written remain.
void SerializableSnapshotBuffer::Clear() {
    _snapshots.clear();
}

// Empties the deque into one block. It must not be called with an empty deque, since it takes the
// front without a test; Flush makes sure of that.
void SerializableSnapshotBuffer::WriteBlock() {
    Pooled<DataWriter> writer = DataWriter::Get();
    writer->WriteVarInt32(std::int32_t(_snapshots.size()));
    Pooled<WorldSnapshot> previous = std::move(_snapshots.front());
    _snapshots.pop_front();
    previous->SerializeHeader(*writer);
    previous->SerializeState(*writer);
    WriteMessages(*previous, *writer);
    while (!_snapshots.empty()) {
        Pooled<WorldSnapshot> next = std::move(_snapshots.front());
        _snapshots.pop_front();
        // `previous` has to stay alive until here because the delta is encoded against it.
        next->SerializeDelta(*previous, *writer, true);
        WriteMessages(*next, *writer);
        previous = std::move(next);  // the one before is released
    }
    writer->Flush();

    const ByteBuffer& body = writer->Buffer();
    const auto length = std::uint32_t(body.Length());
    // The length is split by shifts, so the file is little-endian whatever the machine's byte
    // order: 300 becomes the bytes 44, 1, 0, 0.
    const std::array<char, 4> prefix{char(length), char(length >> 8), char(length >> 16), char(length >> 24)};
    _stream->write(prefix.data(), prefix.size());
    _stream->write(reinterpret_cast<const char*>(body.Bytes().data()), std::streamsize(body.Length()));
}

// Also writes a block that is not full yet. The next block then starts with a full snapshot again,
// so flushing often gives up deltas.
void SerializableSnapshotBuffer::Flush() {
    if (!_stream) return;
    if (!_snapshots.empty()) WriteBlock();
    _stream->flush();
    // A recording that silently stops being written would look complete: report it.
    if (!_stream->good()) ThrowError(ErrorKind::General, "Failed to write snapshot recording");
}

void SerializableSnapshotBuffer::Close() {
    if (!_stream) return;
    try {
        Flush();
    } catch (...) {
        // The stream goes even when the last write failed, so the recorder counts as closed and
        // the destructor does not try again.
        _stream.reset();
        throw;
    }
    _stream.reset();
}

void SerializableSnapshotBuffer::Load(std::istream& inStream, const EntityTable& entityTable) {
    // Reading starts where the stream stands, not at its beginning. The end is measured once so
    // that each length field can be checked against the bytes left; an empty rest loads nothing.
    const std::istream::pos_type start = inStream.tellg();
    inStream.seekg(0, std::ios::end);
    const std::istream::pos_type end = inStream.tellg();
    inStream.seekg(start);
    if (start == std::istream::pos_type(-1) || end == std::istream::pos_type(-1) || !inStream) {
        ThrowError(ErrorKind::InvalidOperation, "Recording stream cannot be measured");
    }
    std::int64_t position = std::int64_t(start);
    const std::int64_t length = std::int64_t(end);

    while (position < length) {
        std::array<unsigned char, 4> prefix{};
        // One to three stray bytes at the end cannot hold a length field and raise this error too.
        if (length - position < 4 || !inStream.read(reinterpret_cast<char*>(prefix.data()), 4)) {
            ThrowError(ErrorKind::EndOfStream, EndOfStreamText);
        }
        position += 4;
        // The bytes are joined unsigned and then made signed, so a length with its top bit set
        // turns negative and is refused below.
        const auto blockLength =
            std::int32_t(std::uint32_t(prefix[0]) | std::uint32_t(prefix[1]) << 8 |
                         std::uint32_t(prefix[2]) << 16 | std::uint32_t(prefix[3]) << 24);
        // A truncated file: the block is shorter than its length field says.
        if (blockLength < 0 || blockLength > length - position || blockLength > ByteBuffer::MaxLength) {
            ThrowError(ErrorKind::ArgumentOutOfRange, "size");
        }
        Pooled<ByteBuffer> block = ByteBuffer::Get();
        block->SetSize(blockLength);
        if (!inStream.read(reinterpret_cast<char*>(block->InternalBuffer().data()), blockLength)) {
            ThrowError(ErrorKind::ArgumentOutOfRange, "size");
        }
        position += blockLength;

        Pooled<DataReader> reader = DataReader::Get(*block);
        const std::int32_t count = ReadCount(*reader, 1);
        // Starts empty for each block, which makes the block's first snapshot decode in full.
        // Later it points to the snapshot just stored: moving the handle into the deque does not
        // move the snapshot itself.
        WorldSnapshot* previous = nullptr;
        for (std::int32_t i = 0; i < count; ++i) {
            Pooled<WorldSnapshot> snapshot = WorldSnapshot::Get();
            if (previous == nullptr) {
                snapshot->Deserialize(*reader, entityTable);
            } else {
                snapshot->DeserializeDelta(*previous, *reader, entityTable);
            }
            previous = snapshot.get();
            _snapshots.push_back(std::move(snapshot));
            // Runs after the snapshot is stored, so when a message fails to decode, its snapshot
            // stays in the deque with the messages read before it.
            ReadMessages(*previous, *reader);
        }
    }
}

}  // namespace vireo
