/*
 * Keeps int, float and string preferences in one process-wide map and stores them as a JSON object
 * in a file. Reads and changes go through WithLoadedStore, which takes the lock and loads the file
 * on first use. Changes stay in memory until Save or Shutdown writes the whole map to a temporary
 * file and renames it over the old one. A file that could not be read, or whose corrupt bytes
 * could not be copied aside, blocks writing until the store is loaded again. After Shutdown the
 * next access loads afresh.
 */
#include "engine/PlayerPrefs.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <limits>
#include <map>
#include <mutex>
#include <system_error>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/Application.h"
#include "engine/Console.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

using Value = std::variant<int, float, std::string>;

// Messages are logged after the store's lock is released, so a log handler may use the store.
struct Messages {
    std::vector<std::pair<LogType, std::string>> entries;
    // Destructors are noexcept by default, so the log handler must not throw here.
    ~Messages() {
        for (const auto& [type, text] : entries) {
            Console::GetLogHandler().LogFormat(type, nullptr, text);
        }
    }
    void Add(LogType type, std::string text) { entries.emplace_back(type, std::move(text)); }
};

struct Store {
    std::mutex mutex;
    // Set even when loading failed, so the file isn't tried again, nor the error repeated, on each
    // access.
    bool loaded = false;
    // Set by changes and cleared by a successful Write; Shutdown writes only when it is set, while
    // Save doesn't look at it.
    bool dirty = false;
    // The file is there but could not be read (or its bytes not kept): nothing is written over it.
    bool leaveFile = false;
    fs::path file;
    // std::less<> lets find and contains take a string_view without building a std::string.
    std::map<std::string, Value, std::less<>> values;

    void EnsureLoaded(Messages& messages);
    bool Write(Messages& messages);
};

Store& GetStore() {
    static Store store;
    return store;
}

// Goes up when stored values change or are dropped, so callers can compare two readings instead of
// the values. Relaxed order is enough because the counter publishes no other data; the values
// themselves are read under the mutex.
std::atomic<std::uint64_t> revision{0};

// write may take fewer bytes than asked, so the loop goes on from where it stopped. On false,
// errno still holds the reason for the caller.
bool WriteAll(int fd, const std::string& data) {
    std::size_t written = 0;
    while (written < data.size()) {
        const ssize_t n = ::write(fd, data.data() + written, data.size() - written);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        written += static_cast<std::size_t>(n);
    }
    return true;
}

// The whole file, or the reason it cannot be read.
std::variant<std::string, std::string> ReadAll(const fs::path& path) {
    using Result = std::variant<std::string, std::string>;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        // Both alternatives are strings, so the index tells them apart: 0 holds the bytes, 1 the
        // reason.
        return Result(std::in_place_index<1>, std::strerror(errno));
    }
    std::string bytes;
    std::string failure;
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        failure = std::strerror(errno);
    } else if (!S_ISREG(info.st_mode)) {
        failure = "not a regular file";
    } else if (static_cast<std::uintmax_t>(info.st_size) > PlayerPrefs::MaxFileBytes) {
        failure = "larger than " + std::to_string(PlayerPrefs::MaxFileBytes) + " bytes";
    }
    char buffer[4096];
    while (failure.empty()) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            failure = std::strerror(errno);
        } else if (n == 0) {
            break;
        } else if (bytes.size() + static_cast<std::size_t>(n) > PlayerPrefs::MaxFileBytes) {
            // The file may grow after fstat, so the limit is checked again on the bytes really
            // read.
            failure = "larger than " + std::to_string(PlayerPrefs::MaxFileBytes) + " bytes";
        } else {
            bytes.append(buffer, static_cast<std::size_t>(n));
        }
    }
    ::close(fd);
    if (!failure.empty()) {
        return Result(std::in_place_index<1>, std::move(failure));
    }
    return Result(std::in_place_index<0>, std::move(bytes));
}

// Keeps `bytes` beside `file` under "<name>.unreadable-<UTC time>" (a count added when taken); the
// path, or empty when they could not be kept.
fs::path KeepAside(const fs::path& file, const std::string& bytes) {
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    char stamp[32] = "";
    if (::gmtime_r(&now, &utc) != nullptr) {
        std::strftime(stamp, sizeof stamp, "%Y%m%dT%H%M%SZ", &utc);
    }
    const std::string base = file.string() + ".unreadable-" + stamp;
    for (int count = 1; count <= 1000; ++count) {
        const fs::path kept = count == 1 ? fs::path(base) : fs::path(base + "-" + std::to_string(count));
        // O_EXCL refuses an existing name, so an earlier copy is never overwritten. A second copy
        // within the same second gets the ending "-2", and after 1000 taken names the function
        // gives up.
        const int fd = ::open(kept.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd < 0) {
            if (errno == EEXIST) {
                continue;
            }
            return {};
        }
        // The copy counts as kept only once fsync succeeds, because the caller then allows the
        // original to be replaced.
        const bool ok = WriteAll(fd, bytes) && ::fsync(fd) == 0;
        ::close(fd);
        if (ok) {
            return kept;
        }
        std::error_code ignored;
        fs::remove(kept, ignored);
        return {};
    }
    return {};
}

void Store::EnsureLoaded(Messages& messages) {
    if (loaded) {
        return;
    }
    loaded = true;
    leaveFile = false;
    values.clear();
    file = Application::PersistentDataPath() / PlayerPrefs::FileName;
    std::error_code error;
    // A dangling link, or a path that cannot even be looked at, may well be a file of the player's.
    if (!fs::exists(fs::symlink_status(file, error)) &&
        (!error || error == std::errc::no_such_file_or_directory)) {
        // No file yet: the map starts empty and leaveFile stays false, so the first save creates
        // it.
        return;
    }
    const auto leave = [&](const std::string& why) {
        leaveFile = true;
        messages.Add(LogType::Error, "Cannot read the preferences file " + file.string() + " (" + why +
                                         "); starting with empty preferences, and the file is left as it is");
    };
    auto read = ReadAll(file);
    if (read.index() == 1) {
        leave(std::get<1>(read));
        return;
    }
    const std::string& bytes = std::get<0>(read);
    const auto corrupt = [&](const std::string& why) {
        values.clear();
        // The next save replaces the file: its bytes are kept beside it first, or else it is left alone.
        const fs::path kept = KeepAside(file, bytes);
        leaveFile = kept.empty();
        messages.Add(LogType::Error,
                     "Preferences file " + file.string() + " is corrupt (" + why +
                         "); starting with empty preferences (" +
                         (kept.empty() ? "its bytes could not be kept, so the file is left as it is"
                                       : "its bytes are kept in " + kept.string()) +
                         ")");
    };
    nlohmann::json document;
    try {
        document = nlohmann::json::parse(bytes);
    } catch (const nlohmann::json::exception& e) {
        corrupt(e.what());
        return;
    }
    if (!document.is_object()) {
        corrupt("not a JSON object");
        return;
    }
    // Keys that fail these checks, such as true, null, a nested object or 3000000000, are not put
    // in the map. They vanish from the file at the next successful save, which writes the map
    // alone.
    for (const auto& [key, value] : document.items()) {
        if (value.is_string()) {
            values[key] = value.get<std::string>();
        } else if (value.is_number_integer() && value >= std::numeric_limits<int>::min() &&
                   value <= std::numeric_limits<int>::max()) {
            values[key] = value.get<int>();
        } else if (value.is_number_float() && std::isfinite(value.get<double>()) &&
                   std::fabs(value.get<double>()) <= std::numeric_limits<float>::max()) {
            // The range is checked first because converting a double beyond float's range is
            // undefined. A saved 0.1f comes back as the same float, since the file holds its
            // double value.
            values[key] = static_cast<float>(value.get<double>());
        } else {
            messages.Add(LogType::Warning,
                         "Preferences key '" + key + "' has an unsupported value and is ignored");
        }
    }
}

bool Store::Write(Messages& messages) {
    if (leaveFile) {
        messages.Add(LogType::Error, "Cannot save preferences to " + file.string() +
                                         ": the file could not be read and is left as it is");
        return false;
    }
    // Starts as an object because a default json is null: an empty map must give {}, which
    // EnsureLoaded accepts.
    nlohmann::json document = nlohmann::json::object();
    for (const auto& entry : values) {
        const std::string& key = entry.first;
        // The stored type survives the round trip: int 3 is written as 3, float 3 as 3.0.
        std::visit([&](const auto& v) { document[key] = v; }, entry.second);
    }
    const std::string data = document.dump(2) + "\n";
    fs::path temp = file;
    temp += ".tmp";
    // O_TRUNC reuses a temporary file left by an interrupted save. It lies beside the target, so
    // the rename stays within one directory.
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) {
        messages.Add(LogType::Error,
                     "Cannot save preferences to " + temp.string() + ": " + std::strerror(errno));
        return false;
    }
    // Synced before the rename; otherwise a crash could leave the real name on unfinished
    // contents.
    const bool ok = WriteAll(fd, data) && ::fsync(fd) == 0;
    // close may change errno, so the reason is saved for the message.
    const int writeErrno = errno;
    ::close(fd);
    std::error_code error;
    if (ok) {
        fs::rename(temp, file, error);
    }
    if (!ok || error) {
        messages.Add(LogType::Error, "Cannot save preferences to " + file.string() + ": " +
                                         (ok ? error.message() : std::string(std::strerror(writeErrno))));
        // Comes after the message is built, since remove overwrites error.
        fs::remove(temp, error);
        return false;
    }
    dirty = false;
    return true;
}

// Runs `work(store, messages)` under the store's lock with the file loaded.
template <class F>
auto WithLoadedStore(F&& work) {
    // Declared before the lock, so it is destroyed after it: the mutex is free when the messages
    // are logged. std::mutex isn't recursive, so a handler that reads a preference would otherwise
    // lock it twice.
    Messages messages;
    Store& store = GetStore();
    const std::lock_guard lock(store.mutex);
    store.EnsureLoaded(messages);
    return work(store, messages);
}

// Doesn't convert between types: a key set as int 3 gives GetFloat its default. The value is
// copied while the lock is held.
template <class T>
T Get(std::string_view key, T defaultValue) {
    return WithLoadedStore([&](Store& store, Messages&) {
        const auto it = store.values.find(key);
        if (it != store.values.end()) {
            if (const T* value = std::get_if<T>(&it->second)) {
                return *value;
            }
        }
        return defaultValue;
    });
}

void Set(const std::string& key, Value value) {
    WithLoadedStore([&](Store& store, Messages&) {
        // Set even when the value turns out equal, so Shutdown still writes; the revision goes up
        // only for a real change.
        store.dirty = true;
        const auto [it, added] = store.values.try_emplace(key, value);
        if (!added) {
            // Variants of different types are unequal, so replacing int 1 with float 1 counts as a
            // change.
            if (it->second == value) {
                return;
            }
            it->second = std::move(value);
        }
        revision.fetch_add(1, std::memory_order_relaxed);
    });
}

}  // namespace

std::string PlayerPrefs::GetString(std::string_view key, const std::string& defaultValue) {
    return Get<std::string>(key, defaultValue);
}

void PlayerPrefs::SetString(const std::string& key, const std::string& value) {
    Set(key, value);
}

int PlayerPrefs::GetInt(std::string_view key, int defaultValue) {
    return Get<int>(key, defaultValue);
}

void PlayerPrefs::SetInt(const std::string& key, int value) {
    Set(key, value);
}

float PlayerPrefs::GetFloat(std::string_view key, float defaultValue) {
    return Get<float>(key, defaultValue);
}

void PlayerPrefs::SetFloat(const std::string& key, float value) {
    // JSON has no NaN or infinity. The check comes before the store is touched, so an earlier
    // value under the key stays.
    if (!std::isfinite(value)) {
        Console::LogError("Preferences key '" + key + "' cannot hold a non-finite float");
        return;
    }
    Set(key, value);
}

// True for a value of any type, so GetInt may still return its default for this key.
bool PlayerPrefs::HasKey(std::string_view key) {
    return WithLoadedStore([&](Store& store, Messages&) { return store.values.contains(key); });
}

void PlayerPrefs::DeleteKey(const std::string& key) {
    WithLoadedStore([&](Store& store, Messages&) {
        // Deleting an absent key leaves both the dirty flag and the revision alone.
        if (store.values.erase(key) > 0) {
            store.dirty = true;
            revision.fetch_add(1, std::memory_order_relaxed);
        }
    });
}

// Counts as a change even when the map was already empty. The file stays until the next write,
// which leaves an empty object in it.
void PlayerPrefs::DeleteAll() {
    WithLoadedStore([&](Store& store, Messages&) {
        store.values.clear();
        store.dirty = true;
        revision.fetch_add(1, std::memory_order_relaxed);
    });
}

bool PlayerPrefs::Save() {
    return WithLoadedStore([&](Store& store, Messages& messages) { return store.Write(messages); });
}

// Locks by itself instead of using WithLoadedStore, so a store that was never used isn't loaded
// just to be closed. The write must come before the map is cleared.
void PlayerPrefs::Shutdown() {
    Messages messages;
    Store& store = GetStore();
    const std::lock_guard lock(store.mutex);
    if (store.loaded && store.dirty) {
        store.Write(messages);
    }
    store.loaded = false;
    store.dirty = false;
    store.values.clear();
    // Cached readings go stale here, because the next access takes its values from the file.
    revision.fetch_add(1, std::memory_order_relaxed);
}

std::uint64_t PlayerPrefs::Revision() {
    return revision.load(std::memory_order_relaxed);
}

}  // namespace engine
