// Writes the seed corpus of the content fuzzers with the real writers:
//   content_corpus fuzz/app_content/corpus

#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

#include "app/content/AssetBundleArchive.h"
#include "app/content/AssetBundleManifest.h"
#include "app/content/ContentHash.h"

namespace {

// Replaces the file if it exists, so a rerun leaves no old bytes behind, and binary mode keeps
// newline bytes from being translated. The parent folder must already exist, since an ofstream
// does not create it: main makes the folders first.
void Write(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// The three entries differ in size: a short JSON text, 300 equal bytes that compress well, and an
// empty blob of size 0. Each compression gets the same entries.
std::string Bundle(skyrend::app::BundleCompression compression) {
    skyrend::app::AssetBundleWriter writer(compression);
    writer.Add({"Temple", "Scene", "{\"objects\":[]}"});
    writer.Add({"TempleThumb", "Sprite", std::string(300, 'x')});
    writer.Add({"Empty", "Json", ""});
    return writer.Finish();
}

// A 2 x 2 opaque red PNG.
constexpr unsigned char RedPage[] = {
    0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44,
    0x52, 0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00, 0x02, 0x08, 0x06, 0x00, 0x00, 0x00, 0x72,
    0xb6, 0x0d, 0x24, 0x00, 0x00, 0x00, 0x11, 0x49, 0x44, 0x41, 0x54, 0x78, 0x9c, 0x63, 0xf8,
    0xcf, 0xc0, 0xf0, 0x1f, 0x84, 0x19, 0x60, 0x0c, 0x00, 0x47, 0xca, 0x07, 0xf9, 0x67, 0x59,
    0x6e, 0xb7, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82};

// A page of another format than the content's: a decoder that autodetects formats hands it to the image
// library's SVG loader.
constexpr const char* SvgPage =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="2" height="2"><rect width="2" height="2" fill="red"/></svg>)";

// An atlas of one page and two sprites, one with a named point.
std::string Atlas(const std::string& page) {
    // Stored uncompressed, so a mutated byte changes the page or a sprite record directly instead
    // of breaking a compressed stream.
    skyrend::app::AssetBundleWriter writer(skyrend::app::BundleCompression::None);
    writer.Add({"Page0", "Texture", page});
    // "Page0" must stay equal to the name of the page entry added above.
    writer.Add(
        {"Dot", "Sprite", R"({"Texture":"Page0","Rect":[0,0,1,1],"Pivot":[0.5,0.5],"PixelsPerUnit":64})"});
    // This rect reaches the full 2 x 2 size of the page, so a smaller page would no longer hold
    // it.
    writer.Add(
        {"Block", "Sprite",
         R"({"Texture":"Page0","Rect":[0,0,2,2],"Pivot":[0,0],"PixelsPerUnit":32,"Points":{"Tip":[1,2]}})"});
    return writer.Finish();
}

}  // namespace

int main(int argc, char** argv) {
    using namespace skyrend::app;
    if (argc != 2) {
        std::cerr << "usage: content_corpus <corpus folder>\n";
        return 2;
    }
    const std::filesystem::path root = argv[1];
    std::filesystem::create_directories(root / "bundle");
    std::filesystem::create_directories(root / "manifest");
    std::filesystem::create_directories(root / "atlas");
    // The length goes along with the pointer because the PNG holds zero bytes: a string built from
    // the pointer alone would stop after 8 bytes.
    Write(root / "atlas" / "two_sprites",
          Atlas(std::string(reinterpret_cast<const char*>(RedPage), sizeof RedPage)));
    Write(root / "atlas" / "svg_page", Atlas(SvgPage));
    Write(root / "bundle" / "none", Bundle(BundleCompression::None));
    Write(root / "bundle" / "zlib", Bundle(BundleCompression::Zlib));
    Write(root / "bundle" / "zstd", Bundle(BundleCompression::Zstd));
    // A bundle with no entries, so the loop in FuzzBundleIndex has nothing to read.
    Write(root / "bundle" / "empty", AssetBundleWriter().Finish());

    // The dependencies form a chain: arenas_temple needs arenas_common, which needs
    // weapons_shared. Each name used there is also in the hash list, as FuzzManifest wants a hash
    // for every dependency.
    const AssetBundleManifest manifest = AssetBundleManifest::Build(
        {{"data", ContentHash::Of(std::string_view("data"))},
         {"arenas_common", ContentHash::Of(std::string_view("common"))},
         {"arenas_temple", ContentHash::Of(std::string_view("temple"))},
         {"weapons_shared", ContentHash::Of(std::string_view("weapons"))}},
        {{"arenas_temple", {"arenas_common"}}, {"arenas_common", {"weapons_shared"}}});
    Write(root / "manifest" / "bundle", manifest.ToBundleBytes());
    Write(root / "manifest" / "document", manifest.ToJson());
    // 3000000000 is above the signed 32-bit maximum of 2147483647, so this seed carries a size
    // that does not fit an int.
    Write(root / "manifest" / "contents", "{\"data\":{\"data\":1024,\"arenas_temple\":3000000000}}");
    return 0;
}
