#pragma once
// Runs the test peer (tests/online/peer/peer.js, the npm package socket.io on a loopback port) for the
// life of the object. The build installs the peer's packages with `npm ci` into a copy of the folder.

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
