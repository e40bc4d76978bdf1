// Replays the checked-in seed corpus of the static data fuzzer through the entry function it calls.

#include <gtest/gtest.h>

#include <filesystem>
#include <span>
#include <vector>

#include "StaticDataFuzzTargets.h"
#include "support/CorpusSeeds.h"

namespace skyrend::data {
namespace {

TEST(StaticDataCorpusReplay, EverySeedAndCutsOfIt) {
    const std::vector<test::CorpusSeed> seeds =
        test::ReadCorpusSeeds(std::filesystem::path(SKYREND_STATIC_DATA_CORPUS_DIR) / "staticdata");
    for (const test::CorpusSeed& seed : seeds) {
        // A cut document is what a dropped download or a torn write leaves.
        const std::size_t step = seed.Bytes.size() / 64 + 1;
        for (std::size_t cut = 0; cut <= seed.Bytes.size(); cut += step) {
            EXPECT_NO_THROW(fuzz::FuzzStaticData(std::span(seed.Bytes).first(cut)))
                << seed.Path << " cut at " << cut;
        }
        EXPECT_NO_THROW(fuzz::FuzzStaticData(seed.Bytes)) << seed.Path;
    }
    EXPECT_GE(seeds.size(), 6u) << "seed corpus missing";
}

}  // namespace
}  // namespace skyrend::data
