// Replays the checked-in seed corpus of the arena fuzzer through the entry function the fuzzer calls.

#include <gtest/gtest.h>

#include <filesystem>
#include <span>
#include <vector>

#include "ArenaFuzzTargets.h"
#include "ArenaTestSupport.h"
#include "support/CorpusSeeds.h"

namespace skyrend::game {
namespace {

TEST(ArenaCorpusReplay, EverySeedAndEveryCutOfIt) {
    const std::vector<skyrend::test::CorpusSeed> seeds =
        skyrend::test::ReadCorpusSeeds(std::filesystem::path(SKYREND_ARENA_CORPUS_DIR) / "scene_info");
    for (const skyrend::test::CorpusSeed& seed : seeds) {
        EXPECT_NO_THROW(fuzz::FuzzArenaLoad(seed.Bytes)) << seed.Path;
        // A seed cut anywhere is a truncated download the loader must reject cleanly.
        for (std::size_t cut = 0; cut < seed.Bytes.size(); ++cut) {
            EXPECT_NO_THROW(fuzz::FuzzArenaLoad(std::span(seed.Bytes).first(cut)))
                << seed.Path << " cut at " << cut;
        }
    }
    EXPECT_GE(seeds.size(), 5u) << "seed corpus missing";
}

}  // namespace
}  // namespace skyrend::game
