#include "foundation/util/NamedLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <chrono>
#include <system_error>
#include <thread>

namespace zarvo {

std::string NamedLock::FileNameFor(std::string_view name) {
    std::string fileName = "lock_";
    fileName.reserve(fileName.size() + name.size());
    for (char c : name) {
        fileName.push_back(c == '/' || c == '\\' ? '_' : c);
    }
    return fileName;
}

NamedLock::NamedLock(std::string_view name, bool isReadOnly, int timeoutMS) {
    if (timeoutMS < 1) {
        return;
    }
    std::error_code error;
    std::filesystem::path workingDirectory = std::filesystem::current_path(error);
    if (error) {
        return;
    }
    _path = workingDirectory / FileNameFor(name);

    int waited = 0;
    while (!TryAcquire(isReadOnly)) {
        std::this_thread::sleep_for(std::chrono::milliseconds(WaitTimeBetweenRuns));
        waited += WaitTimeBetweenRuns;
        if (waited >= timeoutMS) {
            return;
        }
    }
}

NamedLock::~NamedLock() {
    Dispose();
}

// flock belongs to the open file description, so two NamedLocks of one process exclude each
// other just as two processes do (fcntl record locks would not).
bool NamedLock::TryAcquire(bool isReadOnly) {
    const int access = isReadOnly ? O_RDONLY : O_RDWR;
    const int fd = ::open(_path.c_str(), access | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        return false;
    }
    if (::flock(fd, (isReadOnly ? LOCK_SH : LOCK_EX) | LOCK_NB) != 0) {
        ::close(fd);
        return false;
    }
    _fd = fd;
    _valid = true;
    return true;
}

void NamedLock::Dispose() {
    if (!_valid) {
        return;
    }
    _valid = false;
    ::close(_fd);  // closing the last descriptor releases the flock
    _fd = -1;
}

}  // namespace zarvo
