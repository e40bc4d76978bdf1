/*
 * Fills application data from the installed content and turns the designer's resource settings
 * into the bundle service's own struct. Both seeding functions work alike: they read the stored
 * copy, judge whether it is usable, and only then read the shipped file and write it over. They
 * differ on failure: the manifest seeding returns at the first file it cannot read or store, while
 * the static-data seeding logs it, goes on with the remaining files and reports it in the result.
 * Nothing is kept between calls, so each call judges the stored files anew.
 */
#include "skyrend/composition/ShippedBundleData.h"

#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "app/content/AssetBundleContentSize.h"
#include "app/content/ContentHash.h"
#include "data/webservices/StaticDataFile.h"
#include "foundation/util/PlatformUtility.h"

namespace skyrend::app {

namespace {

// Binary mode keeps the bytes as they are on disk, which the manifest's hash and the arena data
// depend on. An empty file gives an empty string, not nullopt, so callers can tell it from one
// that does not open.
std::optional<std::string> ReadFile(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) return std::nullopt;
    std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    if (file.bad()) return std::nullopt;
    return bytes;
}

// A view, not a copy: `text` must outlive the span. The callers here pass strings held in a local
// optional until the write has returned.
std::span<const std::uint8_t> AsBytes(const std::string& text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

}  // namespace

ShippedBundleSeed SeedShippedBundleManifest(data::IStorageService& storage,
                                            const std::filesystem::path& shippedContent,
                                            std::string_view platform, const ClientManifest& manifest,
                                            zarvo::IZarvoLog& log) {
    using data::LocationDirectory;
    const std::string sizesName(AssetBundleContentSize::FileName);
    std::optional<std::vector<std::uint8_t>> stored;
    // The terms run in order, so `stored` is dereferenced only once it holds bytes. The hash is
    // taken over the stored bytes: a manifest left by an earlier build reads without error and is
    // told apart only here.
    const bool current = storage.ReadBytes(stored, LocationDirectory::AppData, platform).IsSuccess() &&
                         stored &&
                         ContentHash::Parse(manifest.ManifestHash()) ==
                             ContentHash::Of(std::span<const std::uint8_t>(*stored));
    std::optional<std::string> storedSizes;
    // The sizes have no hash to be held against, so they count as stored as soon as they parse.
    // When the manifest is not current they are replaced below even if they do.
    const bool sizesStored = storage.Read(storedSizes, LocationDirectory::AppData, sizesName).IsSuccess() &&
                             storedSizes && AssetBundleContentSize::Parse(*storedSizes);
    // A file that is simply absent, as on a fresh install, gives no warning.
    if (!sizesStored && storage.FileExist(LocationDirectory::AppData, sizesName))
        log.LogWarning("The stored bundle content sizes do not read; the shipped ones replace them");
    if (current && sizesStored) return ShippedBundleSeed::Kept;

    const std::filesystem::path folder = shippedContent / "AssetBundles";
    // The manifest goes first: content sizes of another build beside a stored manifest would be refused
    // later with less to go on.
    if (!current) {
        // `platform` names the file on both sides: for "Linux", "AssetBundles/Linux" is stored in
        // application data as "Linux".
        const std::optional<std::string> shipped = ReadFile(folder / platform);
        if (!shipped) {
            log.LogError("Cannot read the shipped bundle manifest {0}", (folder / platform).string());
            return ShippedBundleSeed::Failed;
        }
        const data::StorageResponse written =
            storage.WriteBytes(AsBytes(*shipped), LocationDirectory::AppData, platform);
        if (!written.IsSuccess()) {
            log.LogError("Cannot store the shipped bundle manifest: {0}", written.ToString());
            return ShippedBundleSeed::Failed;
        }
    }
    const std::optional<std::string> sizes = ReadFile(folder / sizesName);
    if (!sizes) {
        log.LogError("Cannot read the shipped bundle content sizes {0}", (folder / sizesName).string());
        return ShippedBundleSeed::Failed;
    }
    const data::StorageResponse written = storage.Write(*sizes, LocationDirectory::AppData, sizesName);
    if (!written.IsSuccess()) {
        log.LogError("Cannot store the shipped bundle content sizes: {0}", written.ToString());
        return ShippedBundleSeed::Failed;
    }
    // `current` still holds the verdict from before the copying, so true here means that the
    // manifest was left alone and only the sizes were written.
    if (current) return ShippedBundleSeed::SizesCopied;
    log.Log("Installed the shipped bundle manifest {0} and content sizes", std::string(platform));
    return ShippedBundleSeed::ManifestCopied;
}

// Works through the document and then the arenas, and a failure in one does not stop the others.
// With ten arenas of which one cannot be stored, the other nine are still handled and the result
// is false. True also covers the case where nothing had to be written.
bool SeedShippedStaticData(data::IStorageService& storage, std::string_view staticDataFileName,
                           const std::optional<nlohmann::json>& shippedDocument,
                           const std::filesystem::path& shippedArenas, const online::ArenaCache& arenas,
                           zarvo::IZarvoLog& log) {
    using data::LocationDirectory;
    bool stored = true;
    // Named in a warning when a stored copy is there but does not read.
    const auto replace = [&](const std::string& name, const std::function<data::StorageResponse()>& write) {
        // Asked before `write` runs, since afterwards the file would be there in any case. That is
        // why the write comes in as a callable and not as a finished response.
        if (storage.FileExist(LocationDirectory::AppData, name))
            log.LogWarning("The stored {0} does not read; the shipped copy replaces it", name);
        if (const data::StorageResponse written = write(); !written.IsSuccess()) {
            log.LogError("Cannot store the shipped {0}: {1}", name, written.ToString());
            stored = false;
        }
    };
    // Without a file name or a shipped document this part is skipped, and that does not count as a
    // failure.
    if (!staticDataFileName.empty() && shippedDocument) {
        const std::string name(staticDataFileName);
        std::optional<std::string> text;
        // Reading the text is not enough: a file whose text does not parse as a document is
        // replaced as well.
        const bool reads = data::StaticDataFile::Read(storage, name, text).IsSuccess() && text &&
                           data::StaticDataFile::ParseDocument(*text) != nullptr;
        // As the backend's static-data reply keeps it: the document under "data".
        if (!reads) {
            replace(name, [&] {
                return data::StaticDataFile::Write(storage, name,
                                                   nlohmann::json{{"data", *shippedDocument}}.dump());
            });
        }
    }
    std::error_code error;
    // With the error code given, a folder that cannot be opened yields an empty range, so the loop
    // makes no turn instead of throwing.
    for (const auto& entry : std::filesystem::directory_iterator(shippedArenas, error)) {
        // The comparison is exact and minds the case: "Moon.dat" is taken, "Moon.DAT" is not.
        if (entry.path().extension() != ".dat") continue;
        const std::string name =
            std::string(online::ArenaCache::ArenaFolder) + "/" + entry.path().filename().string();
        std::optional<std::vector<std::uint8_t>> current;
        // The arena cache itself decides whether the bytes read, so what stays in place is what it
        // can load later.
        if (storage.ReadBytes(current, LocationDirectory::AppData, name).IsSuccess() && current &&
            arenas.Reads(*current))
            continue;
        const std::optional<std::string> shipped = ReadFile(entry.path());
        if (!shipped) {
            log.LogError("Cannot read the shipped arena {0}", entry.path().string());
            stored = false;
            continue;
        }
        // The lambda holds `shipped` and `name` by reference, which works because `replace` calls
        // it before it returns.
        replace(name,
                [&] { return storage.WriteBytes(AsBytes(*shipped), LocationDirectory::AppData, name); });
    }
    return stored;
}

std::string BundlePlatformName() {
    if (zarvo::PlatformUtility::Platform() == zarvo::RuntimePlatform::LinuxPlayer) return "Linux";
    return zarvo::PlatformUtility::GetCurrentPlatformName();
}

// A new resource setting has to be copied here as well, or the service runs with that field's
// default. The persistent bundle types arrive as plain integers and keep their order.
AssetBundleServiceSettings ToBundleServiceSettings(const ResourceSettings& settings) {
    AssetBundleServiceSettings service;
    service.EnableDownloadSpeed = settings.EnableDownloadSpeed();
    service.DownloadSpeed = settings.DownloadSpeed();
    service.AverageDownloadSize = settings.AverageDownloadSize();
    for (const std::int32_t type : settings.PersistentAssetBundle())
        service.PersistentAssetBundle.push_back(static_cast<AssetBundleType>(type));
    service.MinAssetBundleRequest = settings.MinAssetBundleRequest();
    service.MaxAssetBundleRequest = settings.MaxAssetBundleRequest();
    service.DownloadRemainingAssets = settings.DownloadRemainingAssets();
    service.ClearCaching = settings.ClearCaching();
    return service;
}

}  // namespace skyrend::app
