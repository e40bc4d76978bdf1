/*
 * Starts a Node script as a child process with its input and output on pipes, then blocks until
 * the child's first output line names the port. Every failed step of the start stores its reason
 * and leaves the port at 0, so a caller checks Running() before it uses the address. The open
 * input pipe ties the child's life to this object.
 */
#include "support/online/NodePeer.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

extern char** environ;

namespace skyrend::online::test {

namespace {

std::vector<std::string> PeerArguments(const std::string& path, const std::string& certificateFile,
                                       const std::string& keyFile) {
    std::vector<std::string> arguments{path};
    if (!certificateFile.empty()) {
        arguments.push_back(certificateFile);
        arguments.push_back(keyFile);
    }
    return arguments;
}

}  // namespace

NodePeer::NodePeer(const std::string& path, const std::string& certificateFile, const std::string& keyFile)
    : NodePeer("peer.js", PeerArguments(path, certificateFile, keyFile), !certificateFile.empty()) {}

NodePeer::NodePeer(const std::string& script, const std::vector<std::string>& arguments, bool tls)
    : _tls(tls) {
    const std::filesystem::path dir(SKYREND_ONLINE_PEER_DIR);
    // Checked before anything is spawned, so that a missing install is reported with its remedy
    // rather than as an empty port line.
    if (!std::filesystem::exists(dir / "node_modules" / "socket.io")) {
        _failure = "the peer's packages are not installed in " + dir.string() + " (npm ci)";
        return;
    }
    int in[2];
    int out[2];
    // Close-on-exec keeps the parent's pipe ends out of the child. If the child inherited the
    // write end of its own input, closing it here would not give it end of file. The dup2 actions
    // below make copies without the flag.
    if (pipe2(in, O_CLOEXEC) != 0 || pipe2(out, O_CLOEXEC) != 0) {
        _failure = "pipe failed";
        return;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    const std::string file = (dir / script).string();
    std::vector<char*> argv{const_cast<char*>("node"), const_cast<char*>(file.c_str())};
    for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    const int spawned = posix_spawnp(&_pid, "node", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The child has its own copies by now. Keeping out[1] open here would hide the child's exit:
    // ReadLine would wait for its deadline instead of seeing end of file.
    close(in[0]);
    close(out[1]);
    _stdin = in[1];
    _stdout = out[0];
    if (spawned != 0) {
        // Keeps the destructor from signalling or waiting for a process that does not exist.
        _pid = -1;
        _failure = "node could not be started";
        return;
    }
    const std::string line = ReadLine(std::chrono::seconds(20));
    if (line.rfind("PORT ", 0) != 0) {
        _failure = "the peer did not report its port: " + line;
        return;
    }
    // "PORT 40123" gives 40123, the text after the five characters of the prefix.
    _port = std::stoi(line.substr(5));
}

// The wait after the signal reaps the child, so no zombie stays behind. The check for a positive
// id matters: kill with -1 would signal every process the user may reach.
NodePeer::~NodePeer() {
    if (_stdin >= 0) close(_stdin);  // the peer ends when its input closes
    if (_pid > 0) {
        kill(_pid, SIGTERM);
        int status = 0;
        waitpid(_pid, &status, 0);
    }
    if (_stdout >= 0) close(_stdout);
}

// Returns one line without its newline and keeps the rest for the next call: "PORT 81\nready"
// returns "PORT 81" and leaves "ready" pending. Timeout, end of file and a read error all return
// an empty string. The deadline is fixed once, so output arriving in pieces cannot extend it.
std::string NodePeer::ReadLine(std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (true) {
        const std::size_t newline = _pending.find('\n');
        if (newline != std::string::npos) {
            std::string line = _pending.substr(0, newline);
            _pending.erase(0, newline + 1);
            return line;
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) return {};
        pollfd fd{_stdout, POLLIN, 0};
        if (poll(&fd, 1, static_cast<int>(left.count())) <= 0) return {};
        char buffer[256];
        const ssize_t n = read(_stdout, buffer, sizeof buffer);
        if (n <= 0) return {};
        _pending.append(buffer, static_cast<std::size_t>(n));
    }
}

}  // namespace skyrend::online::test
