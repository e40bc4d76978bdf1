/*
 * Runs an httplib server on a listener thread and answers requests from a route table that tests
 * can change while it runs. Catch-all handlers pass requests to one function, which records them,
 * looks up the route and builds the reply. Server threads and the test thread share the routes,
 * the recorded requests and the stop flag under one mutex. Teardown sets that flag first, so that
 * stalled replies let go of their threads before the listener is joined.
 */
#include "support/TestHttpServer.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <stdexcept>

#include <httplib.h>

namespace skyrend::data::test {

namespace {
// A stalled reply never waits longer than this, so a broken test cannot hang the suite.
constexpr auto StallLimit = std::chrono::seconds(20);
}  // namespace

struct TestHttpServer::Impl {
    std::unique_ptr<httplib::Server> Server;
    bool Tls = false;
    int Port = 0;
    std::thread Listener;

    // Guards Stopping, Routes and Received. The server, TLS flag and port are set in the
    // constructor and only read afterwards.
    mutable std::mutex Mutex;
    std::condition_variable Released;
    bool Stopping = false;
    std::map<std::string, Handler> Routes;
    std::vector<ReceivedRequest> Received;

    void WaitForRelease() {
        std::unique_lock lock(Mutex);
        // The predicate makes a stall that begins after Stopping was set return at once, and keeps
        // a spurious wakeup from ending it early.
        Released.wait_for(lock, StallLimit, [this] { return Stopping; });
    }

    void Serve(const httplib::Request& request, httplib::Response& response) {
        ReceivedRequest received{request.method, request.path, request.body, {}};
        for (const auto& [name, value] : request.headers) {
            std::string lower = name;
            std::transform(lower.begin(), lower.end(), lower.begin(),
                           [](unsigned char c) { return std::tolower(c); });
            // Lower-casing lets tests look a header up in one spelling. If a name occurs more than
            // once, the value visited last replaces the earlier ones.
            received.Headers[lower] = value;
        }
        Handler handler;
        {
            std::lock_guard lock(Mutex);
            // Recorded before the route lookup, so a request that ends in 404 still shows up in
            // Requests().
            Received.push_back(received);
            const auto it = Routes.find(request.method + " " + request.path);
            // The handler is copied out and called after the lock is released, so it may call
            // Route or Requests on this server without deadlocking.
            if (it != Routes.end()) handler = it->second;
        }
        if (!handler) {
            response.status = 404;
            return;
        }
        CannedReply reply = handler(received);
        if (reply.StallMode == Stall::BeforeHeaders) {
            WaitForRelease();
            response.status = 599;
            return;
        }
        response.status = reply.Status;
        for (const auto& [name, value] : reply.Headers) response.set_header(name, value);
        if (reply.StallMode == Stall::DuringBody) {
            const std::string body = reply.Body.empty() ? std::string(64, ' ') : reply.Body;
            // Declares twice the bytes it sends, so the client keeps waiting for the rest. A
            // 10-byte body is announced as 20: the call at offset 0 writes 10, the call at offset
            // 10 blocks until release and then returns false, which aborts the reply. An empty
            // body becomes 64 spaces so that there is something to send first.
            response.set_content_provider(body.size() * 2, reply.ContentType,
                                          [this, body](size_t offset, size_t, httplib::DataSink& sink) {
                                              if (offset == 0) {
                                                  sink.write(body.data(), body.size());
                                                  return true;
                                              }
                                              WaitForRelease();
                                              return false;
                                          });
            return;
        }
        if (!reply.Body.empty() || !reply.ContentType.empty())
            response.set_content(reply.Body, reply.ContentType);
    }
};

TestHttpServer::TestHttpServer(std::optional<TlsFiles> tls) : _impl(std::make_unique<Impl>()) {
    if (tls) {
        _impl->Server =
            std::make_unique<httplib::SSLServer>(tls->CertificatePath.c_str(), tls->PrivateKeyPath.c_str());
        _impl->Tls = true;
    } else {
        _impl->Server = std::make_unique<httplib::Server>();
    }
    if (!_impl->Server->is_valid()) throw std::runtime_error("The test server could not be set up");
    auto serve = [impl = _impl.get()](const httplib::Request& request, httplib::Response& response) {
        impl->Serve(request, response);
    };
    // One pattern matches any path, which leaves routing to Serve and lets routes be added after
    // the server has started.
    _impl->Server->Get(".*", serve);
    _impl->Server->Post(".*", serve);
    _impl->Server->Put(".*", serve);
    _impl->Server->Delete(".*", serve);
    _impl->Port = _impl->Server->bind_to_any_port("127.0.0.1");
    if (_impl->Port <= 0) throw std::runtime_error("The test server could not bind a port");
    // Both throws come before this line, so a failed constructor never destroys a joinable thread,
    // which would terminate the process. The raw pointer stays valid because the destructor joins
    // before Impl is freed.
    _impl->Listener = std::thread([impl = _impl.get()] { impl->Server->listen_after_bind(); });
    // stop() is ignored until the accept loop runs, so the server must not be handed out before that.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!_impl->Server->is_running() && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

TestHttpServer::~TestHttpServer() {
    {
        std::lock_guard lock(_impl->Mutex);
        _impl->Stopping = true;
    }
    _impl->Released.notify_all();
    _impl->Server->stop();
    if (_impl->Listener.joinable()) _impl->Listener.join();
}

void TestHttpServer::Route(const std::string& method, const std::string& path, Handler handler) {
    std::lock_guard lock(_impl->Mutex);
    // A second call for the same method and path replaces the first. The path is matched without a
    // query string, as httplib splits that off.
    _impl->Routes[method + " " + path] = std::move(handler);
}

void TestHttpServer::Route(const std::string& method, const std::string& path, CannedReply reply) {
    Route(method, path, [reply](const ReceivedRequest&) { return reply; });
}

std::string TestHttpServer::BaseUrl() const {
    return std::string(_impl->Tls ? "https" : "http") + "://127.0.0.1:" + std::to_string(_impl->Port);
}

std::vector<ReceivedRequest> TestHttpServer::Requests() const {
    std::lock_guard lock(_impl->Mutex);
    return _impl->Received;
}

}  // namespace skyrend::data::test
