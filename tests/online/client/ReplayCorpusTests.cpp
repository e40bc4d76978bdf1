// Replays the checked-in seed corpus of the replay-file fuzzer through the entry function it calls.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "ReplayFuzzTargets.h"

namespace skyrend::online {
namespace {

TEST(ReplayCorpusReplay, EverySeedAndEveryCutOfOneIsReadOrRefused) {
    const std::filesystem::path dir = SKYREND_REPLAY_CORPUS_DIR;
    ASSERT_TRUE(std::filesystem::is_directory(dir)) << dir;
    int files = 0;
    for (const auto& file : std::filesystem::directory_iterator(dir)) {
        if (!file.is_regular_file()) continue;
        std::ifstream in(file.path(), std::ios::binary);
        const std::vector<std::uint8_t> bytes(std::istreambuf_iterator<char>(in), {});
        // A seed cut anywhere is a truncated file the reader must refuse cleanly.
        for (std::size_t cut = 0; cut <= bytes.size(); ++cut)
            EXPECT_NO_THROW(fuzz::FuzzReplayFile(std::span(bytes).first(cut)))
                << file.path() << " cut at " << cut;
        ++files;
    }
    EXPECT_GT(files, 0) << "empty corpus " << dir;
}

}  // namespace
}  // namespace skyrend::online
