/*
 * Keeps bundle versions as files named by their hash, one folder per bundle below the root. Folder
 * turns a bundle name into a path and File appends the hash text, so every per-bundle method goes
 * through the same name check and gives up when it yields no path. Store hashes the bytes before
 * writing and Load hashes them again after reading. Filesystem calls take an error_code, so disk
 * trouble comes back as a result and not as an exception.
 */
#include "app/content/AssetBundleCache.h"

#include <fstream>
#include <iterator>
#include <system_error>
#include <vector>

#include "app/content/ContentName.h"

namespace skyrend::app {

namespace fs = std::filesystem;

// Creates the root on demand, so even a const query such as IsVersionCached can leave an empty
// root folder behind. The bundle's own folder is made only by Store.
std::optional<fs::path> AssetBundleCache::Folder(std::string_view bundle) const {
    std::error_code error;
    fs::create_directories(_root, error);
    return ContentName::PathInside(_root, bundle);
}

std::optional<fs::path> AssetBundleCache::File(std::string_view bundle, const ContentHash& hash) const {
    const std::optional<fs::path> folder = Folder(bundle);
    if (!folder) return std::nullopt;
    return *folder / hash.ToString();
}

bool AssetBundleCache::IsVersionCached(std::string_view bundle, const ContentHash& hash) const {
    const std::optional<fs::path> file = File(bundle, hash);
    std::error_code error;
    return file && fs::is_regular_file(*file, error);
}

// Only names that parse as a hash count as versions. The contents are not read, so true does not
// promise that Load will return the bytes.
bool AssetBundleCache::HasAnyVersion(std::string_view bundle) const {
    const std::optional<fs::path> folder = Folder(bundle);
    std::error_code error;
    if (!folder || !fs::is_directory(*folder, error)) return false;
    for (const fs::directory_entry& entry : fs::directory_iterator(*folder, error)) {
        if (entry.is_regular_file(error) && ContentHash::Parse(entry.path().filename().string())) return true;
    }
    return false;
}

CacheResult AssetBundleCache::Store(std::string_view bundle, const ContentHash& hash,
                                    std::string_view bytes) {
    const std::optional<fs::path> file = File(bundle, hash);
    if (!file) return CacheResult::UnsafeName;
    // Checked before anything is written, so mismatching bytes leave a version already on disk
    // untouched.
    if (ContentHash::Of(bytes) != hash) return CacheResult::HashMismatch;
    std::error_code error;
    fs::create_directories(file->parent_path(), error);
    // Written aside and renamed, so a reader never sees half a bundle under its final name.
    const fs::path temporary = file->parent_path() / (file->filename().string() + ".part");
    {
        // The inner block closes the stream before the rename below, because some platforms refuse
        // to rename a file that is still open.
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        // A stream remembers earlier failures, so this one test covers the open, the write and the
        // flush.
        if (!out.flush()) {
            fs::remove(temporary, error);
            return CacheResult::WriteFailed;
        }
    }
    fs::rename(temporary, *file, error);
    if (error) {
        fs::remove(temporary, error);
        return CacheResult::WriteFailed;
    }
    return CacheResult::Stored;
}

std::optional<std::string> AssetBundleCache::Load(std::string_view bundle, const ContentHash& hash) {
    const std::optional<fs::path> file = File(bundle, hash);
    if (!file) return std::nullopt;
    std::ifstream in(*file, std::ios::binary);
    if (!in) return std::nullopt;
    std::string bytes{std::istreambuf_iterator<char>(in), {}};
    // A damaged file left in place would keep IsVersionCached true, and download plans would go on
    // counting the bundle as present.
    if (ContentHash::Of(bytes) != hash) {
        std::error_code error;
        fs::remove(*file, error);
        return std::nullopt;
    }
    return bytes;
}

void AssetBundleCache::ClearOtherCachedVersions(std::string_view bundle, const ContentHash& keep) {
    const std::optional<fs::path> folder = Folder(bundle);
    std::error_code error;
    if (!folder || !fs::is_directory(*folder, error)) return;
    const std::string kept = keep.ToString();
    // Paths are collected first and removed afterwards, since changing a directory while iterating
    // over it leaves open which entries the iterator still visits.
    std::vector<fs::path> drop;
    for (const fs::directory_entry& entry : fs::directory_iterator(*folder, error)) {
        // Compares names only, so everything not named exactly like the kept hash goes, including
        // a leftover ".part" file.
        if (entry.path().filename() != kept) drop.push_back(entry.path());
    }
    for (const fs::path& path : drop) fs::remove_all(path, error);
}

// A missing root counts as cleared. The root folder itself stays, and the first entry that cannot
// be removed ends the sweep with false, leaving the later ones in place.
bool AssetBundleCache::ClearCache() {
    std::error_code error;
    if (!fs::exists(_root, error)) return true;
    for (const fs::directory_entry& entry : fs::directory_iterator(_root, error)) {
        fs::remove_all(entry.path(), error);
        if (error) return false;
    }
    return !error;
}

}  // namespace skyrend::app
