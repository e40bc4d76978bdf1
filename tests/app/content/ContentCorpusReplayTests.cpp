// Replays the checked-in seed corpus of the content fuzzers through the entry functions they call.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <span>
#include <vector>

#include "ContentFuzzTargets.h"

namespace skyrend::app {
namespace {

namespace fs = std::filesystem;

TEST(ContentCorpusReplay, EverySeedEveryCutAndEveryFlippedByte) {
    int files = 0;
    for (const char* folder : {"bundle", "manifest"}) {
        const fs::path dir = fs::path(SKYREND_CONTENT_CORPUS_DIR) / folder;
        ASSERT_TRUE(fs::is_directory(dir)) << dir;
        for (const fs::directory_entry& file : fs::directory_iterator(dir)) {
            std::ifstream in(file.path(), std::ios::binary);
            std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
            // A download cut anywhere, or with any one byte spoiled, must be refused or read within bounds.
            for (std::size_t cut = 0; cut <= bytes.size(); ++cut) {
                fuzz::FuzzBundleIndex(std::span(bytes).first(cut));
                fuzz::FuzzManifest(std::span(bytes).first(cut));
            }
            for (std::size_t at = 0; at < bytes.size(); ++at) {
                bytes[at] ^= 0xA5;
                fuzz::FuzzBundleIndex(bytes);
                fuzz::FuzzManifest(bytes);
                bytes[at] ^= 0xA5;
            }
            ++files;
        }
    }
    EXPECT_GE(files, 7);
}

}  // namespace
}  // namespace skyrend::app
