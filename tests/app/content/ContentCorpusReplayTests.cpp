// Replays the checked-in seed corpus of the content fuzzers through the entry functions they call.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <span>
#include <vector>

#include "ContentFuzzTargets.h"
#include "engine/Engine.h"

namespace skyrend::app {
namespace {

namespace fs = std::filesystem;

// Every seed of the folders, cut anywhere and with any one byte spoiled (a download cut short or
// damaged), through `fuzz`: it must be refused or read within bounds.
int ReplayFolder(const char* folder, void (*fuzz)(std::span<const std::uint8_t>)) {
    int files = 0;
    const fs::path dir = fs::path(SKYREND_CONTENT_CORPUS_DIR) / folder;
    EXPECT_TRUE(fs::is_directory(dir)) << dir;
    if (!fs::is_directory(dir)) return 0;
    for (const fs::directory_entry& file : fs::directory_iterator(dir)) {
        std::ifstream in(file.path(), std::ios::binary);
        std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
        for (std::size_t cut = 0; cut <= bytes.size(); ++cut) fuzz(std::span(bytes).first(cut));
        for (std::size_t at = 0; at < bytes.size(); ++at) {
            bytes[at] ^= 0xA5;
            fuzz(bytes);
            bytes[at] ^= 0xA5;
        }
        ++files;
    }
    return files;
}

TEST(ContentCorpusReplay, EverySeedEveryCutAndEveryFlippedByte) {
    int files = 0;
    for (const char* folder : {"bundle", "manifest"}) {
        files += ReplayFolder(folder, fuzz::FuzzBundleIndex);
        files += ReplayFolder(folder, fuzz::FuzzManifest);
    }
    EXPECT_GE(files, 14);
}

TEST(ContentCorpusReplay, SpriteAtlasSeedsEveryCutAndEveryFlippedByte) {
    const engine::Engine engine;
    EXPECT_GE(ReplayFolder("atlas", fuzz::FuzzSpriteAtlas), 1);
}

}  // namespace
}  // namespace skyrend::app
