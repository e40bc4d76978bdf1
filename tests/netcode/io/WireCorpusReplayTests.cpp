// Replays the checked-in seed corpus of the wire fuzzers through the same entry functions the fuzzers call.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <span>
#include <vector>

#include "WireFuzzTargets.h"

namespace vireo {
namespace {

namespace fs = std::filesystem;

void Replay(const char* target, const std::function<void(std::span<const std::uint8_t>)>& entry) {
    const fs::path dir = fs::path(SKYREND_WIRE_CORPUS_DIR) / target;
    ASSERT_TRUE(fs::is_directory(dir)) << dir;
    int files = 0;
    for (const fs::directory_entry& file : fs::directory_iterator(dir)) {
        if (!file.is_regular_file()) continue;
        std::ifstream in(file.path(), std::ios::binary);
        const std::vector<std::uint8_t> bytes(std::istreambuf_iterator<char>(in), {});
        EXPECT_NO_THROW(entry(bytes)) << file.path();
        // Every prefix too: a seed cut anywhere is a truncated input the entry must survive.
        for (std::size_t cut = 0; cut < bytes.size(); ++cut) {
            EXPECT_NO_THROW(entry(std::span(bytes).first(cut))) << file.path() << " cut at " << cut;
        }
        ++files;
    }
    EXPECT_GT(files, 0) << "empty corpus " << dir;
}

TEST(WireCorpusReplay, DataReaderFields) {
    Replay("data_reader", fuzz::FuzzDataReaderFields);
}
TEST(WireCorpusReplay, SnapshotDecode) {
    Replay("snapshot", fuzz::FuzzSnapshotDecode);
}
TEST(WireCorpusReplay, RecordingLoad) {
    Replay("recording", fuzz::FuzzRecordingLoad);
}

}  // namespace
}  // namespace vireo
