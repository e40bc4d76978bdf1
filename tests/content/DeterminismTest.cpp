// Two runs of the generator and the packer over the repository's sources, into two folders, write the
// same files (art, sounds, bundles, manifests) byte for byte; a source it cannot use stops it with an error
// that names the sprite.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

#include "Art.h"
#include "Audio.h"
#include "Bundles.h"
#include "ContentError.h"
#include "Fonts.h"
#include "content/GeneratedContent.h"

namespace skyrend::content::test {
namespace {

namespace fs = std::filesystem;

// Owns a temporary folder for the length of a scope: the constructor clears whatever is left under
// that path and makes it new, the destructor deletes it. The process id keeps test processes
// running side by side apart. Within one process the name alone tells folders apart, so two alive
// at once need different names, or the second would wipe the first.
class ScratchFolder {
public:
    explicit ScratchFolder(const std::string& name)
        : path(fs::temp_directory_path() / ("skyrend_content_" + name + "_" + std::to_string(::getpid()))) {
        fs::remove_all(path);
        fs::create_directories(path);
    }
    ~ScratchFolder() { fs::remove_all(path); }
    // A copy would hold the same path, and the first of the two to be destroyed would delete the
    // folder under the other.
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    fs::path path;
};

// Reads a whole tree into memory, keyed by the path relative to root so that trees under different
// roots compare directly. Directories are not recorded, so an empty one makes no difference.
std::map<std::string, std::string> Files(const fs::path& root) {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        if (entry.is_regular_file()) {
            std::ifstream in(entry.path(), std::ios::binary);
            files[fs::relative(entry.path(), root).string()] =
                std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
    }
    return files;
}

TEST(DeterminismTest, TwoRunsWriteIdenticalFiles) {
    ScratchFolder first("first");
    ScratchFolder second("second");
    // Both runs happen in one process, so state a builder carries over from the first run also
    // shows up as a difference in the second.
    for (const fs::path& out : {first.path, second.path}) {
        BuildArt(Sources(), out);
        BuildAudio(Sources(), out);
        BuildBundles(Sources(), out);
        BuildFonts(Sources(), out);
    }
    const auto a = Files(first.path);
    const auto b = Files(second.path);
    // Two empty trees would compare equal, so a lower bound on the count comes first.
    ASSERT_GT(a.size(), 20u);
    for (const char* packed :
         {"Offline/AssetBundles/data", "Offline/AssetBundles/Linux", "Offline/AssetBundles/Contents.json",
          "Offline/Data/ClientManifest.json", "Server/Linux/audio", "Server/Linux/Linux"}) {
        EXPECT_TRUE(a.contains(packed)) << packed;
    }
    // Equal counts, together with each name of a being found in b below, prove that the two sets
    // of names are the same without a second loop the other way.
    ASSERT_EQ(a.size(), b.size());
    for (const auto& [name, bytes] : a) {
        ASSERT_TRUE(b.contains(name)) << name;
        // Compared inside EXPECT_TRUE so that a failure prints the file's name and not its binary
        // content.
        EXPECT_TRUE(bytes == b.at(name)) << name << " differs between the runs";
    }
    // The build's own outputs come from the same sources, so they match too.
    EXPECT_TRUE(Files(Generated()) == a) << "the build's generated folder is stale or differs";
}

// A content folder with the repository's palette inputs and one atlas source of the test's own.
void WriteContent(const fs::path& root, const std::string& atlas) {
    // Neither copy_file nor ofstream creates parent folders, so they have to exist first.
    // StaticData stays empty.
    fs::create_directories(root / "Art" / "Atlases");
    fs::create_directories(root / "Data");
    fs::create_directories(root / "StaticData");
    fs::copy_file(Sources() / "Art" / "Palette.json", root / "Art" / "Palette.json");
    fs::copy_file(Sources() / "Data" / "CustomColors.json", root / "Data" / "CustomColors.json");
    // The temporary stream is closed at the end of this statement, so the atlas is fully on disk
    // before a builder reads it.
    std::ofstream(root / "Art" / "Atlases" / "Test.json") << atlas;
}

TEST(DeterminismTest, ASourceItCannotUseStopsWithAnErrorNamingTheSprite) {
    // Wraps one shape in an otherwise usable atlas with a single sprite, Broken, so the shape or
    // the size is the one thing wrong. The page is 64 wide: the default 8 by 8 fits, while the
    // size [80, 8] does not.
    const auto atlas = [](const std::string& shape, const std::string& size = "[8, 8]") {
        return R"({"Atlas": "Test", "Bundle": "data", "PageSize": 64, "Sprites": [{"Name": "Broken", "Size": )" +
               size + R"(, "Shapes": [)" + shape + "]}]}";
    };
    const struct {
        const char* what;
        std::string source;
        const char* message;
    } cases[] = {
        {"unknown colour", atlas(R"({"Type": "Circle", "At": [4, 4], "Radius": 3, "Fill": "nocolour"})"),
         "nocolour"},
        {"unknown shape", atlas(R"({"Type": "Blob", "At": [4, 4]})"), "Blob"},
        {"unknown variable", atlas(R"({"Type": "Circle", "At": [4, 4], "Radius": "q * 2", "Fill": "white"})"),
         "q"},
        {"draws nothing", atlas(R"({"Type": "Circle", "At": [4, 4], "Radius": 3, "Fill": "clear"})"),
         "draws nothing"},
        {"larger than a page",
         atlas(R"({"Type": "Circle", "At": [4, 4], "Radius": 3, "Fill": "white"})", "[80, 8]"),
         "larger than a page"},
        {"family variable that hides the size",
         R"({"Atlas": "Test", "Bundle": "data", "PageSize": 64, "Families": [{"Axes": [[{"W": 3}]],
             "Sprites": [{"Name": "Broken", "Size": [8, 8], "Shapes": []}]}]})",
         "W and H"},
        {"copy of a sprite no source draws",
         R"({"Atlas": "Test", "Bundle": "data", "PageSize": 64, "Sprites": [{"Name": "Broken", "From": "Nowhere"}]})",
         "Nowhere"},
    };
    for (const auto& c : cases) {
        // Declared inside the loop, so each case starts with fresh folders and nothing from the
        // case before can affect it.
        ScratchFolder content("bad_source");
        WriteContent(content.path, c.source);
        ScratchFolder out("bad_out");
        // Reaching ADD_FAILURE means the source was accepted. An exception of another type is not
        // caught here and fails the test through the framework.
        try {
            BuildArt(content.path, out.path);
            ADD_FAILURE() << c.what << ": accepted";
        } catch (const ContentError& error) {
            const std::string message = error.what();
            EXPECT_NE(message.find("Broken"), std::string::npos) << c.what << ": " << message;
            EXPECT_NE(message.find(c.message), std::string::npos) << c.what << ": " << message;
        }
    }
}

}  // namespace
}  // namespace skyrend::content::test
