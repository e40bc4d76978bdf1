// Replays the checked-in seed corpus of the rich-text fuzzer through the entry function it calls.

#include <gtest/gtest.h>

#include <filesystem>
#include <span>
#include <vector>

#include "TextFuzzTargets.h"
#include "support/CorpusSeeds.h"

namespace engine {
namespace {

TEST(TextCorpusReplay, EverySeedAndEveryCutOfIt) {
    const std::vector<skyrend::test::CorpusSeed> seeds =
        skyrend::test::ReadCorpusSeeds(std::filesystem::path(SKYREND_TEXT_CORPUS_DIR) / "text");
    for (const skyrend::test::CorpusSeed& seed : seeds) {
        // A seed cut anywhere splits tags and UTF-8 sequences as a capped or torn message would.
        for (std::size_t cut = 0; cut <= seed.Bytes.size(); ++cut) {
            EXPECT_NO_THROW(fuzz::FuzzRichText(std::span(seed.Bytes).first(cut)))
                << seed.Path << " cut at " << cut;
        }
    }
    EXPECT_GE(seeds.size(), 6u) << "seed corpus missing";
}

}  // namespace
}  // namespace engine
