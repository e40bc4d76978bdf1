/*
 * Keeps string pairs as one JSON object in a file and holds no copy in memory, so each lookup,
 * change or listing reads the file again through ReadAll. Store and Remove alter the map they read
 * and hand the whole of it to WriteAll, which swaps in a new file by rename. ReadAll reports
 * trouble to the log alone and gives an empty map, so its callers see a refused file as they see
 * an absent one.
 */
#include "data/settings/CredentialStore.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <system_error>

#include <nlohmann/json.hpp>

#include "foundation/logging/IZarvoLog.h"

namespace skyrend::data {

namespace {

// 1,048,576 bytes; a larger file is refused before a buffer of its size is allocated.
constexpr std::size_t MaxStoreBytes = std::size_t{1} << 20;

// The mask drops the file type and keeps the permission, set-id and sticky bits: 0100644 gives
// "0644".
std::string OctalMode(mode_t mode) {
    char text[8];
    std::snprintf(text, sizeof text, "%04o", static_cast<unsigned>(mode & 07777));
    return text;
}

}  // namespace

FileCredentialStore::FileCredentialStore(std::filesystem::path path, std::shared_ptr<zarvo::IZarvoLog> logger)
    : _path(std::move(path)), _logger(std::move(logger)) {}

std::map<std::string, std::string, std::less<>> FileCredentialStore::ReadAll() {
    std::map<std::string, std::string, std::less<>> tokens;
    // Not following a link: the store is this file or nothing.
    const int fd = ::open(_path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) {
        // A file that does not exist yet is an ordinary empty store and is not logged.
        if (errno != ENOENT && _logger)
            _logger->LogError("Credential store {0} cannot be opened: {1}", _path.string(),
                              std::strerror(errno));
        return tokens;
    }
    struct stat info {};
    // Asking the open descriptor, not the path, ties the checks to the very file that is read
    // below.
    const bool statted = ::fstat(fd, &info) == 0;
    // Any group or other bit refuses the file: 0640 leaves 0040 under the mask.
    const bool trusted = statted && S_ISREG(info.st_mode) && info.st_uid == ::geteuid() &&
                         (info.st_mode & (S_IRWXG | S_IRWXO)) == 0 &&
                         static_cast<std::size_t>(info.st_size) <= MaxStoreBytes;
    if (!trusted) {
        ::close(fd);
        if (_logger) {
            _logger->LogError(
                "Credential store {0} is not a private file of this user (mode {1}); its tokens are not used",
                _path.string(), OctalMode(statted ? info.st_mode : 0));
        }
        return tokens;
    }
    std::string text(static_cast<std::size_t>(info.st_size), '\0');
    std::size_t got = 0;
    // A read may return less than asked, so it repeats until the size is reached, the file ends
    // early or an error occurs.
    while (got < text.size()) {
        const ssize_t n = ::read(fd, text.data() + got, text.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        got += static_cast<std::size_t>(n);
    }
    ::close(fd);
    text.resize(got);
    // With exceptions off, malformed or empty text gives a discarded value, which is not an
    // object.
    const auto document = nlohmann::json::parse(text, nullptr, false);
    if (!document.is_object()) {
        if (_logger)
            _logger->LogError("Credential store {0} does not read; its tokens are not used", _path.string());
        return tokens;
    }
    for (const auto& [key, value] : document.items())
        if (value.is_string()) tokens.emplace(key, value.get<std::string>());
    return tokens;
}

bool FileCredentialStore::WriteAll(const std::map<std::string, std::string, std::less<>>& tokens) {
    std::error_code error;
    std::filesystem::create_directories(_path.parent_path(), error);
    // Starting from an object makes an empty map write "{}"; a null document would be refused by
    // ReadAll.
    nlohmann::json document = nlohmann::json::object();
    for (const auto& [key, token] : tokens) document[key] = token;
    const std::string text = document.dump();
    // The temporary file shares the store's directory because rename cannot cross file systems.
    const std::filesystem::path temporary =
        _path.parent_path() / (_path.filename().string() + "." + std::to_string(::getpid()) + ".tmp");
    ::unlink(temporary.c_str());
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    auto fail = [this, &temporary](int code) {
        ::unlink(temporary.c_str());
        if (_logger)
            _logger->LogError("Credential store {0} was not written: {1}", _path.string(),
                              std::strerror(code));
        return false;
    };
    if (fd < 0) return fail(errno);
    // The mode of a new file is masked by the umask; it must be exactly the user's own.
    if (::fchmod(fd, 0600) != 0) {
        // Saved before close, which may overwrite errno.
        const int code = errno;
        ::close(fd);
        return fail(code);
    }
    std::size_t written = 0;
    while (written < text.size()) {
        const ssize_t n = ::write(fd, text.data() + written, text.size() - written);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            const int code = errno;
            ::close(fd);
            return fail(code);
        }
        written += static_cast<std::size_t>(n);
    }
    // Flushed before the rename, so the store's name is not given to data still unwritten.
    if (::fsync(fd) != 0) {
        const int code = errno;
        ::close(fd);
        return fail(code);
    }
    if (::close(fd) != 0) return fail(errno);
    if (::rename(temporary.c_str(), _path.c_str()) != 0) return fail(errno);
    return true;
}

std::optional<std::string> FileCredentialStore::Load(std::string_view key) {
    auto tokens = ReadAll();
    const auto it = tokens.find(key);
    if (it == tokens.end()) return std::nullopt;
    return it->second;
}

bool FileCredentialStore::Store(std::string_view key, std::string_view token) {
    auto tokens = ReadAll();
    const auto it = tokens.find(key);
    // An unchanged token costs no write.
    if (it != tokens.end() && it->second == token) return true;
    tokens.insert_or_assign(std::string(key), std::string(token));
    return WriteAll(tokens);
}

bool FileCredentialStore::Remove(std::string_view key) {
    auto tokens = ReadAll();
    const auto it = tokens.find(key);
    // An absent key counts as removed, and the file is left alone.
    if (it == tokens.end()) return true;
    tokens.erase(it);
    return WriteAll(tokens);
}

// Keys come in the map's ascending order; an empty prefix matches all of them.
std::vector<std::string> FileCredentialStore::Keys(std::string_view prefix) {
    std::vector<std::string> keys;
    for (const auto& [key, token] : ReadAll())
        if (std::string_view(key).starts_with(prefix)) keys.push_back(key);
    return keys;
}

}  // namespace skyrend::data
