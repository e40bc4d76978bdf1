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

void Write(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string Bundle(skyrend::app::BundleCompression compression) {
    skyrend::app::AssetBundleWriter writer(compression);
    writer.Add({"Temple", "Scene", "{\"objects\":[]}"});
    writer.Add({"TempleThumb", "Sprite", std::string(300, 'x')});
    writer.Add({"Empty", "Json", ""});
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
    Write(root / "bundle" / "none", Bundle(BundleCompression::None));
    Write(root / "bundle" / "zlib", Bundle(BundleCompression::Zlib));
    Write(root / "bundle" / "zstd", Bundle(BundleCompression::Zstd));
    Write(root / "bundle" / "empty", AssetBundleWriter().Finish());

    const AssetBundleManifest manifest = AssetBundleManifest::Build(
        {{"data", ContentHash::Of(std::string_view("data"))},
         {"arenas_common", ContentHash::Of(std::string_view("common"))},
         {"arenas_temple", ContentHash::Of(std::string_view("temple"))},
         {"weapons_shared", ContentHash::Of(std::string_view("weapons"))}},
        {{"arenas_temple", {"arenas_common"}}, {"arenas_common", {"weapons_shared"}}});
    Write(root / "manifest" / "bundle", manifest.ToBundleBytes());
    Write(root / "manifest" / "document", manifest.ToJson());
    Write(root / "manifest" / "contents", "{\"data\":{\"data\":1024,\"arenas_temple\":3000000000}}");
    return 0;
}
