/*
 * Carries one line of text from one process to another over a Unix stream socket. Send, on the
 * starting side, connects, writes the link with a line break and closes. On the listening side
 * Listen claims the path, then Poll, called again and again, accepts peers, gathers their bytes in
 * a buffer per client and reports each finished line. Close, which Listen and the destructor also
 * run, drops the clients and removes the socket file. The helpers above the class methods build
 * addresses, connect and check who is calling.
 */
#include "platform/deeplinks/LinkSocket.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <system_error>

namespace skyrend::platform {

namespace {

constexpr const char* SocketName = "skyrend-links.sock";

// A path must leave room for its terminating zero: with the 108 bytes Linux gives sun_path, 107
// characters fit and 108 are refused rather than cut, since a cut path would name another file.
bool Address(const std::filesystem::path& path, sockaddr_un& address) {
    const std::string text = path.string();
    if (text.size() >= sizeof(address.sun_path)) return false;
    std::memset(&address, 0, sizeof(address));
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, text.c_str(), text.size() + 1);
    return true;
}

// A connected stream socket at `path`, or -1.
int Connect(const std::filesystem::path& path) {
    sockaddr_un address{};
    if (!Address(path, address)) return -1;
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    // Also serves Listen as a probe: a socket file whose process has ended refuses the connection,
    // so -1 there means that nobody answers.
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// The kernel records the peer's credentials when it connects, so nothing the peer writes can
// change them. A failed query counts as a different user.
bool SameUser(int fd) {
    ucred peer{};
    socklen_t size = sizeof(peer);
    return ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 && peer.uid == ::getuid();
}

}  // namespace

std::filesystem::path LinkSocket::DefaultFolder() {
    // A game on a data folder of its own (tests, a second profile) has its own socket there.
    if (const char* data = std::getenv("SKYREND_DATA_DIR"); data != nullptr && *data != '\0') return data;
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime != nullptr && *runtime != '\0')
        return runtime;
    std::error_code error;
    return std::filesystem::temp_directory_path(error) / ("skyrend-" + std::to_string(::getuid()));
}

// Rights are set just on a folder made here; one that exists keeps its own. Errors are swallowed,
// and Listen's check of the folder then fails if it could not be made.
std::filesystem::path LinkSocket::PathIn(const std::filesystem::path& folder) {
    std::error_code error;
    if (!std::filesystem::exists(folder, error)) {
        std::filesystem::create_directories(folder, error);
        std::filesystem::permissions(folder, std::filesystem::perms::owner_all, error);
    }
    return folder / SocketName;
}

bool LinkSocket::Send(const std::filesystem::path& path, std::string_view link) {
    // A line break inside the link would arrive as two links. The length limit matches Poll's: 512
    // bytes pass at both ends, 513 at neither.
    if (link.size() > MaxLinkLength || link.find('\n') != std::string_view::npos) return false;
    const int fd = Connect(path);
    if (fd < 0) return false;
    std::string line(link);
    line.push_back('\n');
    std::size_t sent = 0;
    while (sent < line.size()) {
        // The kernel may take only part of the line, hence the loop. MSG_NOSIGNAL turns a vanished
        // listener into an error result; without it SIGPIPE would end the process.
        const ssize_t n = ::send(fd, line.data() + sent, line.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) break;
        sent += static_cast<std::size_t>(n);
    }
    ::close(fd);
    // True means the kernel took the whole line, not that the other game has read it yet.
    return sent == line.size();
}

LinkSocket::~LinkSocket() {
    Close();
}

bool LinkSocket::Listen(const std::filesystem::path& path, std::string& error) {
    Close();
    sockaddr_un address{};
    if (!Address(path, address)) {
        error = "the socket path is too long";
        return false;
    }
    // The folder must be this user's alone: another user could otherwise plant a socket there.
    struct stat folder {};
    // Must come before the probe and the unlink below. Only ownership and the write bits of group
    // and others count: mode 0755 passes, 0775 does not.
    if (::stat(path.parent_path().c_str(), &folder) != 0 || folder.st_uid != ::getuid() ||
        (folder.st_mode & (S_IWGRP | S_IWOTH)) != 0) {
        error = "the socket's folder is not this user's own";
        return false;
    }
    // The probe has to precede the unlink, or a second game would delete the file of the one that
    // is running. The unlink is needed in turn because bind fails on an existing file.
    if (const int running = Connect(path); running >= 0) {
        ::close(running);
        error = "another game listens there";
        return false;
    }
    ::unlink(path.c_str());  // a stale file of a game that ended
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0 || ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0 ||
        ::listen(fd, static_cast<int>(MaxClients)) != 0) {
        // Read errno before close, which may overwrite it.
        error = std::strerror(errno);
        if (fd >= 0) ::close(fd);
        return false;
    }
    ::chmod(path.c_str(), S_IRUSR | S_IWUSR);
    // Set only once everything has succeeded. After a failed Listen the listener stays -1, so
    // Close does not unlink a file that belongs to another game.
    _listener = fd;
    _path = path;
    return true;
}

// The callback runs while the loop walks the client list, so it must not call Close, Listen or
// Poll on this object.
void LinkSocket::Poll(const std::function<void(const std::string&)>& received) {
    if (_listener < 0) return;
    // With four clients held, further connections wait in the listen backlog until a slot is free.
    while (_clients.size() < MaxClients) {
        const int client = ::accept4(_listener, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (client < 0) break;
        if (!SameUser(client)) {
            ::close(client);
            continue;
        }
        _clients.push_back({client, {}, false});
    }
    for (Client& client : _clients) {
        char chunk[256];
        for (;;) {
            const ssize_t n = ::recv(client.Socket, chunk, sizeof(chunk), 0);
            // Zero means the peer has closed; an unfinished line is dropped with it. EAGAIN and
            // EINTR merely end this round, and the buffer keeps the partial line for the next
            // Poll.
            if (n == 0 || (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)) {
                ::close(client.Socket);
                client.Socket = -1;
                break;
            }
            if (n < 0) break;
            for (ssize_t i = 0; i < n; ++i) {
                const char c = chunk[i];
                if (c == '\n') {
                    if (!client.Overlong && received) received(client.Buffer);
                    client.Buffer.clear();
                    client.Overlong = false;
                } else if (client.Buffer.size() < MaxLinkLength) {
                    client.Buffer.push_back(c);
                } else {
                    // The 513th byte marks the line. Its remaining bytes are skipped up to the
                    // line break, which clears the mark so that the next line starts fresh.
                    client.Overlong = true;
                }
            }
        }
    }
    // Closed clients are removed after the walk, as erasing inside it would invalidate the loop's
    // iterators.
    std::erase_if(_clients, [](const Client& client) { return client.Socket < 0; });
}

void LinkSocket::Close() {
    for (Client& client : _clients)
        if (client.Socket >= 0) ::close(client.Socket);
    _clients.clear();
    if (_listener >= 0) {
        ::close(_listener);
        _listener = -1;
        ::unlink(_path.c_str());
    }
}

}  // namespace skyrend::platform
