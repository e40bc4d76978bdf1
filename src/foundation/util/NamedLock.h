#pragma once
// A lock shared between processes (and threads) through a file "lock_<name>" in the working
// directory: shared for readers, exclusive for a writer. The constructor tries to take it,
// retrying every WaitTimeBetweenRuns ms until timeoutMS has been waited; test IsValid before
// relying on it. The lock file stays on disk after release.

#include <filesystem>
#include <string>
#include <string_view>

namespace zarvo {

class NamedLock {
public:
    static constexpr int WaitTimeBetweenRuns = 10;

    // A time-out below 1 makes no attempt and never touches the file system.
    NamedLock(std::string_view name, bool isReadOnly, int timeoutMS);
    ~NamedLock();
    NamedLock(const NamedLock&) = delete;
    NamedLock& operator=(const NamedLock&) = delete;

    bool IsValid() const { return _valid; }
    const std::filesystem::path& Path() const { return _path; }
    void Dispose();

    // "lock_" + name with every '/' and '\' turned into '_', so the name cannot leave the folder.
    static std::string FileNameFor(std::string_view name);

private:
    bool TryAcquire(bool isReadOnly);

    std::filesystem::path _path;
    bool _valid = false;
    int _fd = -1;
};

}  // namespace zarvo
