#pragma once
// A real HTTP or HTTPS server on 127.0.0.1 (any free port) for transport tests. Each route answers with a
// reply from a table; a reply can stall before its headers or in the middle of its body until the server
// is destroyed. Every request received is recorded.

#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace skyrend::data::test {

struct ReceivedRequest {
    std::string Method;
    std::string Path;
    std::string Body;
    std::map<std::string, std::string> Headers;  // names in lower case

    std::optional<std::string> Header(const std::string& lowerName) const {
        const auto it = Headers.find(lowerName);
        return it == Headers.end() ? std::nullopt : std::optional<std::string>(it->second);
    }
};

enum class Stall { None, BeforeHeaders, DuringBody };

struct CannedReply {
    int Status = 200;
    std::string Body;
    std::string ContentType = "application/json";
    Stall StallMode = Stall::None;
    // Further reply headers (e.g. "Location").
    std::map<std::string, std::string> Headers = {};
};

struct TlsFiles {
    std::string CertificatePath;
    std::string PrivateKeyPath;
};

class TestHttpServer {
public:
    using Handler = std::function<CannedReply(const ReceivedRequest&)>;

    explicit TestHttpServer(std::optional<TlsFiles> tls = std::nullopt);
    ~TestHttpServer();
    TestHttpServer(const TestHttpServer&) = delete;
    TestHttpServer& operator=(const TestHttpServer&) = delete;

    // Unrouted requests get an empty 404.
    void Route(const std::string& method, const std::string& path, Handler handler);
    void Route(const std::string& method, const std::string& path, CannedReply reply);

    // "http://127.0.0.1:<port>" or "https://..."
    std::string BaseUrl() const;
    std::vector<ReceivedRequest> Requests() const;

private:
    struct Impl;
    std::unique_ptr<Impl> _impl;
};

}  // namespace skyrend::data::test
