// Replays the checked-in seed corpus of the arena fuzzer through the entry function the fuzzer calls.

#include <gtest/gtest.h>

#include <filesystem>
#include <span>
#include <vector>

#include "ArenaFuzzTargets.h"
#include "ArenaTestSupport.h"

namespace skyrend::game {
namespace {

namespace fs = std::filesystem;

TEST(ArenaCorpusReplay, EverySeedAndEveryCutOfIt) {
    const fs::path dir = fs::path(SKYREND_ARENA_CORPUS_DIR) / "scene_info";
    ASSERT_TRUE(fs::is_directory(dir)) << dir;
    int files = 0;
    for (const fs::directory_entry& file : fs::directory_iterator(dir)) {
        if (!file.is_regular_file()) continue;
        const std::vector<std::uint8_t> bytes = test::ReadBytes(file.path());
        EXPECT_NO_THROW(fuzz::FuzzArenaLoad(bytes)) << file.path();
        // A seed cut anywhere is a truncated download the loader must reject cleanly.
        for (std::size_t cut = 0; cut < bytes.size(); ++cut) {
            EXPECT_NO_THROW(fuzz::FuzzArenaLoad(std::span(bytes).first(cut)))
                << file.path() << " cut at " << cut;
        }
        ++files;
    }
    EXPECT_GE(files, 5) << "seed corpus missing from " << dir;
}

}  // namespace
}  // namespace skyrend::game
