#pragma once
// A fresh temporary folder per test (the game root and the application data folder live in it), made
// the working directory while the test runs so lock files land there too.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace skyrend::data::test {

class TemporaryFolderTest : public testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "skyrend-storage-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        folder = pattern;
        root = folder / "root";
        assets = folder / "assets";
        previousDirectory = std::filesystem::current_path();
        std::filesystem::current_path(folder);
    }
    void TearDown() override {
        std::filesystem::current_path(previousDirectory);
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }

    static std::string ReadText(const std::filesystem::path& path) {
        std::ifstream file(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    }
    static void WriteText(const std::filesystem::path& path, const std::string& text) {
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << text;
    }
    // Names of the entries of a folder, to see that no temporary file was left behind.
    static std::vector<std::string> Entries(const std::filesystem::path& path) {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(path))
            names.push_back(entry.path().filename());
        return names;
    }

    std::filesystem::path folder;
    std::filesystem::path root;
    std::filesystem::path assets;
    std::filesystem::path previousDirectory;
};

}  // namespace skyrend::data::test
