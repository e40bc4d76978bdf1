#pragma once
// Runs a test peer of tests/online/peer (the npm package socket.io on a loopback port) for the life of the
// object: peer.js, the generic server, or another script of the folder. The build installs the peer's
// packages with `npm ci` into a copy of the folder (target online_test_peer).

#include <sys/types.h>

#include <chrono>
#include <string>
#include <vector>

namespace skyrend::online::test {

class NodePeer {
public:
    // `path`: the Engine.IO endpoint the server listens on; with a certificate and key it serves https.
    explicit NodePeer(const std::string& path, const std::string& certificateFile = {},
                      const std::string& keyFile = {});
    // `script` (a file of the peer folder) with its arguments; it must print "PORT <n>" once listening.
    NodePeer(const std::string& script, const std::vector<std::string>& arguments, bool tls);
    ~NodePeer();
    NodePeer(const NodePeer&) = delete;
    NodePeer& operator=(const NodePeer&) = delete;

    bool Running() const { return _port != 0; }
    int Port() const { return _port; }
    std::string BaseUrl() const {
        return (_tls ? "https://127.0.0.1:" : "http://127.0.0.1:") + std::to_string(_port);
    }
    // Why the peer did not start.
    const std::string& Failure() const { return _failure; }

private:
    std::string ReadLine(std::chrono::milliseconds timeout);

    pid_t _pid = -1;
    int _stdin = -1;
    int _stdout = -1;
    int _port = 0;
    bool _tls = false;
    std::string _pending;
    std::string _failure;
};

}  // namespace skyrend::online::test
