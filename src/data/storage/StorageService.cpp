#include "data/storage/StorageService.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <memory>
#include <mutex>
#include <new>
#include <set>
#include <string>
#include <system_error>
#include <utility>

#include "foundation/util/NamedLock.h"

namespace skyrend::data {

namespace {

constexpr std::string_view ReadLockMessage = "Failed to obtain read lock on file";
constexpr std::string_view WriteLockMessage = "Failed to obtain write lock on file";
constexpr std::string_view DeleteLockMessage = "Failed to obtain write lock on file for deletion";
constexpr std::string_view NotSerializableMessage = "Unable to serialize object!";
constexpr std::string_view NotDeserializableMessage = "Unable to deserialize object!";

std::string ErrnoMessage(int error) {
    return std::error_code(error, std::generic_category()).message();
}

StorageResponse Failure(StatusCode code, std::string_view message, const std::filesystem::path& path) {
    return StorageResponse(code, std::string(message), path.string());
}

StorageResponse InvalidName(std::string_view fileName) {
    return StorageResponse(StatusCode::Error, std::string(StorageService::InvalidFileNameMessage),
                           std::string(fileName));
}

bool IsRegularFile(const std::filesystem::path& path) {
    std::error_code error;
    return std::filesystem::is_regular_file(path, error);
}

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

// A suffix of the game's own: the sweep never takes a file of someone else's for one of its writes.
constexpr std::string_view TemporarySuffix = ".skyrend-tmp";

// A name unique within the process and among processes for the temporary copy of a file being written:
// "<file name>.<process id>.<counter>.skyrend-tmp".
std::filesystem::path TemporaryPathFor(const std::filesystem::path& target) {
    static std::atomic<std::uint64_t> counter{0};
    std::string name = target.filename().string();
    name += "." + std::to_string(::getpid()) + "." + std::to_string(counter.fetch_add(1));
    name += TemporarySuffix;
    return target.parent_path() / name;
}

// The process id of a temporary file's name; none for any other name.
std::optional<pid_t> TemporaryFileWriter(std::string_view name) {
    if (!name.ends_with(TemporarySuffix)) return std::nullopt;
    name.remove_suffix(TemporarySuffix.size());
    const auto digitsBefore = [](std::string_view text, std::size_t end) {
        std::size_t start = end;
        while (start > 0 && text[start - 1] >= '0' && text[start - 1] <= '9') --start;
        return start;
    };
    const std::size_t counterAt = digitsBefore(name, name.size());
    if (counterAt == name.size() || counterAt < 2 || name[counterAt - 1] != '.') return std::nullopt;
    const std::size_t pidAt = digitsBefore(name, counterAt - 1);
    if (pidAt == counterAt - 1 || pidAt < 2 || name[pidAt - 1] != '.') return std::nullopt;
    const std::string_view digits = name.substr(pidAt, counterAt - 1 - pidAt);
    if (digits.size() > 9) return std::nullopt;
    return static_cast<pid_t>(std::stol(std::string(digits)));
}

bool IsRunning(pid_t process) {
    return ::kill(process, 0) == 0 || errno == EPERM;
}

// The game roots swept in this process: a later service on the same root may find writes of this
// process in flight.
bool FirstServiceOn(const std::filesystem::path& root) {
    static std::mutex mutex;
    static std::set<std::filesystem::path> swept;
    std::error_code error;
    std::filesystem::path key = std::filesystem::weakly_canonical(root, error);
    if (error) key = root.lexically_normal();
    const std::lock_guard lock(mutex);
    return swept.insert(std::move(key)).second;
}

// Holds the named lock when locking is on; Obtained() is true when there is nothing to hold.
class OptionalLock {
public:
    OptionalLock(bool enabled, std::string_view name, bool isReadOnly, int timeoutMS) {
        if (enabled) _lock.emplace(name, isReadOnly, timeoutMS);
    }
    bool Obtained() const { return !_lock || _lock->IsValid(); }

private:
    std::optional<zarvo::NamedLock> _lock;
};

}  // namespace

StorageService::StorageService(std::filesystem::path gameRootFolder, std::filesystem::path dataPath,
                               bool lockFiles, int lockTimeoutMS)
    : _gameRootFolder(std::move(gameRootFolder)),
      _dataPath(std::move(dataPath)),
      _lockFiles(lockFiles),
      _lockTimeoutMS(lockTimeoutMS) {
    if (FirstServiceOn(_gameRootFolder)) SweepTemporaryFiles();
}

void StorageService::SweepTemporaryFiles() const {
    // A killed write leaves its temporary file; a later process given the same id would meet its name.
    const pid_t self = ::getpid();
    for (const LocationDirectory location :
         {LocationDirectory::AppData, LocationDirectory::PlayerData, LocationDirectory::StreamingAssets}) {
        std::error_code error;
        std::filesystem::recursive_directory_iterator it(BaseFolder(location), error), end;
        for (; !error && it != end; it.increment(error)) {
            std::error_code typeError;
            if (!it->is_regular_file(typeError)) continue;
            const std::optional<pid_t> writer = TemporaryFileWriter(it->path().filename().string());
            if (!writer || (*writer != self && IsRunning(*writer))) continue;
            std::error_code ignored;
            std::filesystem::remove(it->path(), ignored);
        }
    }
}

std::filesystem::path StorageService::BaseFolder(LocationDirectory directory) const {
    std::filesystem::path base =
        directory == LocationDirectory::Assets ? _dataPath : _gameRootFolder / ToString(directory);
    base = base.lexically_normal();
    if (base.has_parent_path() && base.filename().empty()) base = base.parent_path();  // drop a trailing "/"
    return base;
}

std::optional<std::filesystem::path> StorageService::ResolvePath(LocationDirectory directory,
                                                                 std::string_view fileName) const {
    const std::filesystem::path name(fileName);
    if (name.empty() || name.has_root_path()) return std::nullopt;
    if (std::any_of(name.begin(), name.end(),
                    [](const std::filesystem::path& part) { return part == ".."; })) {
        return std::nullopt;
    }
    const std::filesystem::path base = BaseFolder(directory);
    const std::filesystem::path path = (base / name).lexically_normal();
    // The normalised path must be base plus at least one more component.
    auto [baseEnd, pathAt] = std::mismatch(base.begin(), base.end(), path.begin(), path.end());
    if (baseEnd != base.end() || pathAt == path.end() || pathAt->empty()) return std::nullopt;

    std::error_code error;
    std::filesystem::create_directories(path.parent_path(),
                                        error);  // a failure shows in the operation itself
    return path;
}

std::string StorageService::GenerateFilePath(LocationDirectory directory, std::string_view fileName) {
    std::optional<std::filesystem::path> path = ResolvePath(directory, fileName);
    return path ? path->string() : std::string();
}

bool StorageService::FileExist(LocationDirectory directory, std::string_view fileName) {
    std::optional<std::filesystem::path> path = ResolvePath(directory, fileName);
    return path && IsRegularFile(*path);
}

StorageResponse StorageService::ReadWholeFile(const std::filesystem::path& path, std::string& contents,
                                              std::uintmax_t maxBytes) const {
    errno = 0;
    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "rb"));
    if (!file) return Failure(StatusCode::Error, ErrnoMessage(errno), path);
    std::error_code sizeError;
    const std::uintmax_t size = std::filesystem::file_size(path, sizeError);
    if (sizeError) return Failure(StatusCode::Error, sizeError.message(), path);
    if (size > maxBytes) return Failure(StatusCode::Error, "File too large to read", path);
    contents.resize(static_cast<std::size_t>(size));
    const std::size_t read = std::fread(contents.data(), 1, contents.size(), file.get());
    if (std::ferror(file.get()) != 0) return Failure(StatusCode::Error, ErrnoMessage(errno), path);
    contents.resize(read);  // the file may have shrunk since its size was taken
    return StorageResponse(StatusCode::Success, "", path.string());
}

StorageResponse StorageService::ReplaceFile(const std::filesystem::path& given, std::string_view contents) {
    // A link is kept: the file it leads to is replaced. A file the user made read-only is not replaced.
    std::filesystem::path path = given;
    std::error_code linkError;
    if (std::filesystem::is_symlink(std::filesystem::symlink_status(given, linkError))) {
        path = std::filesystem::weakly_canonical(given, linkError);
        if (linkError) return Failure(StatusCode::Error, linkError.message(), given);
    }
    struct stat info {};
    if (::stat(path.c_str(), &info) == 0 && (info.st_mode & S_IWUSR) == 0)
        return Failure(StatusCode::Error, ReadOnlyFileMessage, given);
    const std::filesystem::path temporary = TemporaryPathFor(path);
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) return Failure(StatusCode::Error, ErrnoMessage(errno), path);

    auto abandon = [&temporary, &path](std::string message) {
        std::error_code ignored;
        std::filesystem::remove(temporary, ignored);
        return Failure(StatusCode::Error, message, path);
    };

    std::size_t written = 0;
    while (written < contents.size()) {
        const ssize_t n = ::write(fd, contents.data() + written, contents.size() - written);
        if (n < 0) {
            if (errno == EINTR) continue;
            const int error = errno;
            ::close(fd);
            return abandon(ErrnoMessage(error));
        }
        written += static_cast<std::size_t>(n);
    }
    if (::fsync(fd) != 0) {
        const int error = errno;
        ::close(fd);
        return abandon(ErrnoMessage(error));
    }
    if (::close(fd) != 0) return abandon(ErrnoMessage(errno));

    try {
        BeforeReplace(temporary, path);
    } catch (const std::exception& e) {
        return abandon(e.what());
    }
    std::error_code renameError;
    std::filesystem::rename(temporary, path, renameError);
    if (renameError) return abandon(renameError.message());
    return StorageResponse(StatusCode::Success, "", path.string());
}

void StorageService::BeforeReplace(const std::filesystem::path&, const std::filesystem::path&) {}

StorageResponse StorageService::WriteObject(const Encoder& encode, LocationDirectory directory,
                                            std::string_view fileName) {
    std::optional<std::filesystem::path> path = ResolvePath(directory, fileName);
    if (!path) return InvalidName(fileName);
    OptionalLock lock(_lockFiles, fileName, false, _lockTimeoutMS);
    if (!lock.Obtained()) return Failure(StatusCode::Error, WriteLockMessage, *path);
    if (!encode) return Failure(StatusCode::NotSerializable, NotSerializableMessage, *path);
    std::string contents;
    try {
        contents = encode();
    } catch (const std::bad_alloc&) {
        return Failure(StatusCode::OutOfMemory, "Out of memory", *path);
    } catch (const std::exception& e) {
        return Failure(StatusCode::Error, e.what(), *path);
    }
    return ReplaceFile(*path, contents);
}

StorageResponse StorageService::ReadObject(const Decoder& decode, LocationDirectory directory,
                                           std::string_view fileName) {
    return ReadFile(decode, directory, fileName, MaxFileSize);
}

StorageResponse StorageService::ReadFile(const Decoder& decode, LocationDirectory directory,
                                         std::string_view fileName, std::uintmax_t maxBytes) {
    std::optional<std::filesystem::path> path = ResolvePath(directory, fileName);
    if (!path) return InvalidName(fileName);
    // Locked first: a writer holding the lock may be just about to create or replace the file.
    OptionalLock lock(_lockFiles, fileName, true, _lockTimeoutMS);
    if (!lock.Obtained()) return Failure(StatusCode::Error, ReadLockMessage, *path);
    if (!IsRegularFile(*path)) {
        // Something else in the file's place is no missing file: a caller would write over it.
        std::error_code error;
        const auto status = std::filesystem::symlink_status(*path, error);
        if (std::filesystem::exists(status) || (error && error != std::errc::no_such_file_or_directory))
            return Failure(StatusCode::Error, error ? error.message() : std::string(NotARegularFileMessage),
                           *path);
        return Failure(StatusCode::FileNotFound, FileNotFoundMessage, *path);
    }
    if (!decode) return Failure(StatusCode::Error, NotDeserializableMessage, *path);
    std::string contents;
    try {
        StorageResponse read = ReadWholeFile(*path, contents, maxBytes);
        if (!read.IsSuccess()) return read;
        decode(contents);
    } catch (const std::bad_alloc&) {
        return Failure(StatusCode::OutOfMemory, "Out of memory", *path);
    } catch (const std::exception& e) {
        return Failure(StatusCode::Error, e.what(), *path);
    }
    return StorageResponse(StatusCode::Success, "", path->string());
}

StorageResponse StorageService::ReadBytes(std::optional<std::vector<std::uint8_t>>& readBytes,
                                          LocationDirectory directory, std::string_view fileName,
                                          std::uintmax_t maxBytes) {
    readBytes.reset();
    std::vector<std::uint8_t> bytes;
    StorageResponse response =
        ReadFile([&bytes](std::string_view contents) { bytes.assign(contents.begin(), contents.end()); },
                 directory, fileName, std::min(maxBytes, MaxFileSize));
    if (response.IsSuccess()) readBytes = std::move(bytes);
    return response;
}

StorageResponse StorageService::WriteBytes(std::span<const std::uint8_t> writeBytes,
                                           LocationDirectory directory, std::string_view fileName) {
    const std::string_view contents(reinterpret_cast<const char*>(writeBytes.data()), writeBytes.size());
    return WriteObject([contents] { return std::string(contents); }, directory, fileName);
}

StorageResponse StorageService::Delete(LocationDirectory directory, std::string_view fileName) {
    std::optional<std::filesystem::path> path = ResolvePath(directory, fileName);
    if (!path) return InvalidName(fileName);
    if (!IsRegularFile(*path))
        return StorageResponse(StatusCode::FileNotFound, std::string(FileNotFoundMessage), "");
    OptionalLock lock(_lockFiles, fileName, false, _lockTimeoutMS);
    if (!lock.Obtained()) return Failure(StatusCode::Error, DeleteLockMessage, *path);
    std::error_code error;
    if (!std::filesystem::remove(*path, error) && error)
        return Failure(StatusCode::Error, error.message(), *path);
    return StorageResponse(StatusCode::Success, "", "");
}

}  // namespace skyrend::data
