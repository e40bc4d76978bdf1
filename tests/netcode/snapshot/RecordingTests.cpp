// Recordings written block by block to real files and loaded back; truncated and corrupted files raise the
// recording errors and are never read out of bounds.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "netcode/io/ExpectError.h"
#include "netcode/snapshot/SerializableSnapshotBuffer.h"
#include "netcode/snapshot/SnapshotTestWorld.h"

namespace vireo {
namespace {

namespace fs = std::filesystem;
using test::Bytes;
using test::ExpectError;
using test::FullForm;

// Plays a small scripted match into a SerializableSnapshotBuffer that writes to a real file, loads
// the file into a second buffer and compares the two. Step builds a snapshot and notes its
// expected form; Capture adds a message to the newest snapshot, so it needs a Step before it. The
// file is a run of blocks, each a four-byte length followed by its content, and the damage tests
// cut or alter that layout. A block is written only when the next snapshot arrives or on Close,
// since messages for its last snapshot may still come in.
class RecordingTest : public ::testing::Test {
protected:
    fs::path dir;
    test::SnapshotTestWorld world;
    // Index i here and in expectedMessages belongs to the i-th snapshot recorded, counted from the
    // oldest.
    std::vector<Bytes> expectedForms;
    std::vector<std::vector<Bytes>> expectedMessages;

    void SetUp() override {
        // The test name keeps the directories of different tests apart, so they do not share
        // match.dat. Removing the directory first clears what an interrupted run may have left.
        dir = fs::temp_directory_path() /
              ("skyrend_recording_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
               "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    fs::path File() const { return dir / "match.dat"; }

    static Bytes ReadFile(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        return Bytes(std::istreambuf_iterator<char>(in), {});
    }
    static void WriteFile(const fs::path& path, const Bytes& bytes) {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }

    // The n-th snapshot of a little match: toys move, one dies, a marker appears, messages arrive.
    Pooled<WorldSnapshot> Step(int n) {
        if (n == 0) {
            world.AddToy(1, 0).Label = "one";
            world.AddToy(2, 5);
        }
        if (n == 2) world.Remove(2);
        if (n == 3) world.AddMarker(2, "flag");  // id 2 again, another template
        // Live[0] is toy 1, which the script never removes, so the cast holds for every n. Moving
        // it makes each snapshot differ from the one before.
        static_cast<test::ToyEntity&>(*world.Live[0]).X = n * 3;
        Pooled<WorldSnapshot> snapshot = world.Snapshot(std::uint16_t(100 + n), n * 0.033);
        // The expected form is taken here because the snapshot is then handed over to the
        // recorder.
        expectedForms.push_back(FullForm(*snapshot));
        expectedMessages.emplace_back();
        return snapshot;
    }
    void Capture(SerializableSnapshotBuffer& recorder, std::initializer_list<std::uint8_t> bytes, double at) {
        const Bytes message(bytes);
        expectedMessages.back().push_back(message);
        recorder.CaptureMessage(ByteBuffer::Get(message, std::int32_t(message.size())), at);
    }

    // Records five snapshots with block size 2; returns the file size after each addition.
    std::vector<std::uintmax_t> RecordFive() {
        SerializableSnapshotBuffer recorder(
            std::make_unique<std::ofstream>(File(), std::ios::binary | std::ios::trunc), 2);
        std::vector<std::uintmax_t> sizes;
        for (int n = 0; n < 5; ++n) {
            recorder.AddSnapshot(Step(n));
            // Also the messages of a block's last snapshot, which arrive after it.
            Capture(recorder, {3, 0, std::uint8_t(n)}, n + 0.5);
            // Snapshot 1 closes the first block. Its second message comes after the block is
            // already full and must still be stored with it.
            if (n == 1) Capture(recorder, {10, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, n + 0.75);
            // Measured while the recorder still has the stream open, so the sizes show at which
            // addition each block reaches the disk.
            sizes.push_back(fs::file_size(File()));
        }
        recorder.Close();
        sizes.push_back(fs::file_size(File()));
        ExpectError([&] { recorder.AddSnapshot(WorldSnapshot::Get(1)); }, ErrorKind::InvalidOperation,
                    "Cannot write to closed SerializableSnapshotBuffer");
        return sizes;
    }

    void ExpectLoadedEqual(const SerializableSnapshotBuffer& loaded, std::size_t count) {
        ASSERT_EQ(std::size_t(loaded.SnapshotCount()), count);
        for (std::size_t i = 0; i < count; ++i) {
            // FindRelative counts back from the newest snapshot. With a count of 5, i = 0 asks for
            // 4 back, which is the oldest and matches expectedForms[0].
            const WorldSnapshot& s = *loaded.FindRelative(std::int32_t(count - 1 - i));
            EXPECT_EQ(FullForm(s), expectedForms[i]) << i;
            ASSERT_EQ(s.CapturedMessages().size(), expectedMessages[i].size()) << i;
            for (std::size_t m = 0; m < expectedMessages[i].size(); ++m) {
                auto bytes = s.CapturedMessages()[m].Message->Bytes();
                EXPECT_EQ(Bytes(bytes.begin(), bytes.end()), expectedMessages[i][m]);
            }
        }
    }

    void Load(SerializableSnapshotBuffer& into, const fs::path& path) {
        // Loading needs the world's table, because the recording refers to the templates its
        // entities were made from.
        std::ifstream in(path, std::ios::binary);
        into.Load(in, world.Table);
    }
};

TEST_F(RecordingTest, BlocksOfTwoOverFiveSnapshotsLoadBackEqual) {
    const std::vector<std::uintmax_t> sizes = RecordFive();
    EXPECT_EQ(sizes[0], 0u);
    EXPECT_EQ(sizes[1], 0u);        // a full block waits for the next snapshot
    EXPECT_GT(sizes[2], sizes[1]);  // first block at the 3rd addition
    EXPECT_EQ(sizes[3], sizes[2]);
    EXPECT_GT(sizes[4], sizes[3]);  // second block at the 5th, one snapshot kept
    EXPECT_GT(sizes[5], sizes[4]);  // Close writes the third block

    SerializableSnapshotBuffer loaded;
    Load(loaded, File());
    ExpectLoadedEqual(loaded, 5);
    // Sequence 102 is the snapshot of step 2, as Step numbers from 100. The exact comparison
    // requires the timestamp to be stored without rounding.
    EXPECT_EQ(loaded.FindBySequence(102)->Timestamp, 2 * 0.033);
    ExpectError([&] { loaded.AddSnapshot(WorldSnapshot::Get(1)); }, ErrorKind::InvalidOperation,
                "Cannot write to closed SerializableSnapshotBuffer");
}

TEST_F(RecordingTest, TruncatedFilesFailWithTheRecordingErrors) {
    RecordFive();
    const Bytes full = ReadFile(File());
    // Block boundaries: a file cut exactly there is a shorter valid recording.
    std::vector<std::size_t> boundaries{0};
    // Jumps from block to block by reading the little-endian length and skipping the content. Five
    // snapshots in blocks of two make blocks of 2, 2 and 1, hence four boundaries with the 0 at
    // the start.
    for (std::size_t at = 0; at < full.size();) {
        const std::uint32_t length =
            full[at] | full[at + 1] << 8 | full[at + 2] << 16 | std::uint32_t(full[at + 3]) << 24;
        at += 4 + length;
        boundaries.push_back(at);
    }
    ASSERT_EQ(boundaries.size(), 4u);
    ASSERT_EQ(boundaries.back(), full.size());

    const fs::path cutFile = dir / "cut.dat";
    for (std::size_t cut = 0; cut < full.size(); ++cut) {
        SCOPED_TRACE(cut);
        WriteFile(cutFile, Bytes(full.begin(), full.begin() + std::ptrdiff_t(cut)));
        SerializableSnapshotBuffer loaded;
        const auto boundary = std::find(boundaries.begin(), boundaries.end(), cut);
        if (boundary != boundaries.end()) {
            Load(loaded, cutFile);
            // A cut at boundary k leaves k whole blocks, so boundary 2 gives 4 snapshots. The
            // factor 2 holds because the cut never reaches the end of the file, where the block of
            // one would count.
            EXPECT_EQ(loaded.SnapshotCount(), std::int32_t(boundary - boundaries.begin()) * 2);
            continue;
        }
        // Finds the last boundary before the cut, which is the start of the damaged block.
        const std::size_t blockStart = *(std::upper_bound(boundaries.begin(), boundaries.end(), cut) - 1);
        // With fewer than four bytes left the length itself cannot be read. From four on it is
        // read, but promises more content than the file holds, and that is a different error.
        if (cut - blockStart < 4) {
            ExpectError([&] { Load(loaded, cutFile); }, ErrorKind::EndOfStream,
                        "Unable to read beyond the end of the stream.");
        } else {
            ExpectError([&] { Load(loaded, cutFile); }, ErrorKind::ArgumentOutOfRange, "size");
        }
        // What decoded before the failing block stays.
        EXPECT_EQ(
            loaded.SnapshotCount(),
            std::int32_t(std::find(boundaries.begin(), boundaries.end(), blockStart) - boundaries.begin()) *
                2);
    }
}

TEST_F(RecordingTest, CorruptedBlocksRaiseErrorsOnly) {
    RecordFive();
    const Bytes full = ReadFile(File());
    const fs::path bad = dir / "bad.dat";
    // A fixed seed repeats the same damage on every run, so a failure can be reproduced.
    std::mt19937 random(99);
    int failures = 0;
    for (int round = 0; round < 300; ++round) {
        Bytes corrupted = full;
        // Two flips can cancel out or change only a value that still decodes. A round may
        // therefore load without an error, and the test asks for some failures, not 300.
        for (int flips = 0; flips < 2; ++flips) {
            corrupted[random() % corrupted.size()] ^= std::uint8_t(1u << (random() % 8));
        }
        WriteFile(bad, corrupted);
        SerializableSnapshotBuffer loaded;
        try {
            Load(loaded, bad);
        } catch (const NetcodeError&) {
            ++failures;
        }
    }
    EXPECT_GT(failures, 0);

    // A block whose snapshot count is not positive.
    Bytes zeroCount = {4, 0, 0, 0};
    for (std::uint8_t b : test::WrittenBytes([](IDataWriter& w) { w.WriteVarInt32(0); }))
        zeroCount.push_back(b);
    WriteFile(bad, zeroCount);
    SerializableSnapshotBuffer loaded;
    ExpectError([&] { Load(loaded, bad); }, ErrorKind::General, "Recording block holds an invalid count");

    // A length field pointing far beyond the file allocates nothing and fails.
    WriteFile(bad, Bytes{0xFF, 0xFF, 0xFF, 0x7F, 1, 2, 3, 4});
    ExpectError([&] { Load(loaded, bad); }, ErrorKind::ArgumentOutOfRange, "size");
}

TEST_F(RecordingTest, EveryMessageOfALongRecordingIsKept) {
    // Blocks of 64 over 130 snapshots: each block's last snapshot gets its messages after it was added.
    {
        SerializableSnapshotBuffer recorder(
            std::make_unique<std::ofstream>(File(), std::ios::binary | std::ios::trunc), 64);
        for (int n = 0; n < 130; ++n) {
            recorder.AddSnapshot(Step(n));
            Capture(recorder, {20, 0, std::uint8_t(n)}, n * 0.033);
            // Snapshots 63 and 127 are the last of their blocks and get a second message.
            // Snapshots 128 and 129 are left for Close to write.
            if (n % 64 == 63) Capture(recorder, {21, 0, std::uint8_t(n), 7}, n * 0.033 + 0.01);
        }
        recorder.Close();
    }
    SerializableSnapshotBuffer loaded;
    Load(loaded, File());
    ExpectLoadedEqual(loaded, 130);
}

TEST_F(RecordingTest, AFailedWriteIsReported) {
    // The directories do not exist, so the stream is already in a failed state when the recorder
    // takes it over.
    auto stream = std::make_unique<std::ofstream>(dir / "missing" / "dir" / "file.dat", std::ios::binary);
    SerializableSnapshotBuffer recorder(std::move(stream), 1);
    // With block size 1 the first snapshot fills the block but is only held. The second addition
    // triggers the write, and that is where the failure comes out.
    recorder.AddSnapshot(WorldSnapshot::Get(1));
    ExpectError([&] { recorder.AddSnapshot(WorldSnapshot::Get(2)); }, ErrorKind::General,
                "Failed to write snapshot recording");
}

}  // namespace
}  // namespace vireo
