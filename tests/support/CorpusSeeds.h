#pragma once
// The checked-in seed corpus of a fuzzer, for the tests that replay it through the fuzzer's entry
// function: every regular file of a folder with its bytes.

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

namespace skyrend::test {

struct CorpusSeed {
    std::filesystem::path Path;
    std::vector<std::uint8_t> Bytes;
};

// The seeds of `dir`; none when it is no folder.
inline std::vector<CorpusSeed> ReadCorpusSeeds(const std::filesystem::path& dir) {
    std::vector<CorpusSeed> seeds;
    std::error_code error;
    for (const auto& file : std::filesystem::directory_iterator(dir, error)) {
        if (!file.is_regular_file()) continue;
        std::ifstream in(file.path(), std::ios::binary);
        seeds.push_back(
            {file.path(), {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()}});
    }
    return seeds;
}

}  // namespace skyrend::test
