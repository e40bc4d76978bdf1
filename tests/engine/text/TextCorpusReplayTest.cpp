// Replays the checked-in seed corpus of the rich-text fuzzer through the entry function it calls.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <span>
#include <vector>

#include "TextFuzzTargets.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

TEST(TextCorpusReplay, EverySeedAndEveryCutOfIt) {
    const fs::path dir = fs::path(SKYREND_TEXT_CORPUS_DIR) / "text";
    ASSERT_TRUE(fs::is_directory(dir)) << dir;
    int files = 0;
    for (const fs::directory_entry& file : fs::directory_iterator(dir)) {
        if (!file.is_regular_file()) {
            continue;
        }
        std::ifstream in(file.path(), std::ios::binary);
        const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
        // A seed cut anywhere splits tags and UTF-8 sequences as a capped or torn message would.
        for (std::size_t cut = 0; cut <= bytes.size(); ++cut) {
            EXPECT_NO_THROW(fuzz::FuzzRichText(std::span(bytes).first(cut)))
                << file.path() << " cut at " << cut;
        }
        ++files;
    }
    EXPECT_GE(files, 6) << "seed corpus missing from " << dir;
}

}  // namespace
}  // namespace engine
