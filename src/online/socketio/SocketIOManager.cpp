/*
 * Runs a socket.io client on its own thread and hands the results to the main thread. Public calls
 * post work to an io_context; there a link carries WebSocket frames, a session turns them into
 * events and replies, and Apply sends the replies and queues the events. Update takes that queue
 * under a mutex and calls the subscribed handlers. Two counters weed out stale work: a generation
 * ties callbacks to the current link, and an epoch ties deliveries to the latest Open or Close.
 * When a link ends, AfterEnd either schedules a retry or drops what still waits.
 */
#include "online/socketio/SocketIOManager.h"

#include <openssl/ssl.h>

#include <boost/asio/connect.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/ssl.hpp>
#include <boost/beast/websocket.hpp>
#include <boost/beast/websocket/ssl.hpp>

#include <algorithm>
#include <deque>
#include <mutex>
#include <optional>
#include <random>
#include <thread>
#include <type_traits>

#include "online/socketio/SocketIOSession.h"

namespace skyrend::online {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace websocket = boost::beast::websocket;
using tcp = boost::asio::ip::tcp;

namespace {

// Larger frames end the link: the backend's records are small, and a cap keeps a bad peer from
// exhausting memory.
constexpr std::size_t MaxFrameBytes = 4u << 20;
// How long a closing manager waits for its close handshake before it drops the link.
constexpr std::chrono::milliseconds CloseGrace{1000};

// One queued report for the main thread. Text is filled for Disconnected and Error, Packet for the
// Packet kind; Push stamps State and Epoch on each one, so the defaults here do not survive
// queuing.
struct Delivery {
    enum class Kind { State, Connected, Disconnected, Error, Packet };
    Kind What = Kind::State;
    SocketIOManager::ReadyState State = SocketIOManager::ReadyState::Closed;
    std::string Text;
    SocketIOPacket Packet;
    // The main thread's Open/Close count when this was queued; older deliveries are dropped.
    std::uint64_t Epoch = 0;
};

// What a WebSocket link tells its owner; every call arrives on the I/O thread.
struct LinkEvents {
    std::function<void()> Opened;
    std::function<void(std::string)> Frame;
    // Once per link, last.
    std::function<void(std::string_view reason, std::string detail)> Closed;
};

// Hides whether the connection is TLS or plain, so the manager can hold either kind through one
// pointer.
class Link {
public:
    virtual ~Link() = default;
    virtual void Start() = 0;
    // Frames go out in call order. Those given before the upgrade completes wait for it, and those
    // given after Close or Abort are discarded.
    virtual void Send(std::string frame) = 0;
    // Closes after the queued writes; Closed follows.
    virtual void Close() = 0;
    // Drops the connection at once; Closed follows.
    virtual void Abort() = 0;
};

// Walks one connection through resolve, connect, optional TLS and the WebSocket upgrade, then
// keeps a read loop and a write chain going. Each pending operation holds a shared_ptr to the
// link, so the link must be created through make_shared and lives until its last handler has run,
// even after the manager lets go of it.
template <class Stream>
class BeastLink : public Link, public std::enable_shared_from_this<BeastLink<Stream>> {
public:
    static constexpr bool IsTls = !std::is_same_v<Stream, beast::tcp_stream>;

    template <class... StreamArgs>
    BeastLink(asio::io_context& io, SocketIOUrl url, std::string target, std::chrono::milliseconds timeout,
              LinkEvents events, StreamArgs&&... streamArgs)
        : _resolver(io),
          _ws(std::forward<StreamArgs>(streamArgs)...),
          _url(std::move(url)),
          _target(std::move(target)),
          _timeout(timeout),
          _events(std::move(events)) {}

    void Start() override {
        _resolver.async_resolve(
            _url.Host, _url.Port,
            [self = this->shared_from_this()](beast::error_code ec, tcp::resolver::results_type r) {
                self->OnResolved(ec, std::move(r));
            });
    }

    void Send(std::string frame) override {
        if (_ending) return;
        _writes.push_back(std::move(frame));
        // A Beast stream allows one write at a time. A size of 1 after the push means nothing is
        // in flight, so the chain starts here; with 2 or more, OnWritten carries on to this frame.
        if (_opened && _writes.size() == 1) WriteNext();
    }

    void Close() override {
        if (_ending) return;
        _ending = true;
        // Without a finished upgrade there is no peer to exchange close frames with, so the link
        // is cut instead.
        if (!_opened) {
            Abort();
            return;
        }
        _closeAfterWrites = true;
        if (_writes.empty()) StartClose();
    }

    void Abort() override {
        _ending = true;
        // Cancelling and closing make pending operations complete with errors, and their handlers
        // then find the link finished. Closed is raised inside this call, so an owner that does
        // not want it must have moved on before calling.
        _resolver.cancel();
        beast::error_code ignored;
        beast::get_lowest_layer(_ws).socket().close(ignored);
        Finish(ReasonTransportClose, {});
    }

private:
    void Finish(std::string_view reason, std::string detail) {
        if (_finished) return;
        _finished = true;
        _events.Closed(reason, std::move(detail));
    }

    // The reason tells the phase: a failure before the upgrade is a transport error, one after it
    // a transport close. The step's name and the error message become the detail.
    void Fail(std::string_view what, beast::error_code ec) {
        beast::error_code ignored;
        beast::get_lowest_layer(_ws).socket().close(ignored);
        Finish(_opened ? ReasonTransportClose : ReasonTransportError,
               std::string(what) + ": " + ec.message());
    }

    void OnResolved(beast::error_code ec, tcp::resolver::results_type results) {
        // Ending wins over the error code: an operation cut short by Abort must not be reported as
        // a failure of its own.
        if (_ending) return Finish(ReasonTransportClose, {});
        if (ec) return Fail("resolve", ec);
        // One deadline spans the TCP connect and the TLS handshake; it is not restarted in
        // between.
        beast::get_lowest_layer(_ws).expires_after(_timeout);
        beast::get_lowest_layer(_ws).async_connect(
            results, [self = this->shared_from_this()](beast::error_code e, const tcp::endpoint&) {
                self->OnConnected(e);
            });
    }

    void OnConnected(beast::error_code ec) {
        if (_ending) return Finish(ReasonTransportClose, {});
        if (ec) return Fail("connect", ec);
        if constexpr (IsTls) {
            // Server name for virtual hosting, and the certificate must name that host.
            if (!SSL_set_tlsext_host_name(_ws.next_layer().native_handle(), _url.Host.c_str())) {
                return Fail("tls", beast::error_code(static_cast<int>(::ERR_get_error()),
                                                     asio::error::get_ssl_category()));
            }
            _ws.next_layer().set_verify_callback(asio::ssl::host_name_verification(_url.Host));
            _ws.next_layer().async_handshake(
                asio::ssl::stream_base::client,
                [self = this->shared_from_this()](beast::error_code e) { self->OnTlsHandshake(e); });
        } else {
            OnTlsHandshake({});
        }
    }

    void OnTlsHandshake(beast::error_code ec) {
        if (_ending) return Finish(ReasonTransportClose, {});
        if (ec) return Fail("tls handshake", ec);
        // The WebSocket layer brings its own timers from here on. Left running, the TCP deadline
        // would cut a healthy connection once the timeout had passed.
        beast::get_lowest_layer(_ws).expires_never();
        websocket::stream_base::timeout timeouts{};
        timeouts.handshake_timeout = _timeout;
        // The Engine.IO heartbeat watches the link; no WebSocket-level idle timer.
        timeouts.idle_timeout = websocket::stream_base::none();
        timeouts.keep_alive_pings = false;
        _ws.set_option(timeouts);
        _ws.read_message_max(MaxFrameBytes);
        _ws.set_option(websocket::stream_base::decorator([](websocket::request_type& request) {
            request.set(beast::http::field::user_agent, "Skyrend");
        }));
        // An IPv6 literal contains colons, so it is bracketed to keep them apart from the port;
        // the host localhost with port 80 gives "localhost:80".
        std::string host = _url.Host.find(':') != std::string::npos ? "[" + _url.Host + "]" : _url.Host;
        host += ":" + _url.Port;
        _ws.async_handshake(host, _target,
                            [self = this->shared_from_this()](beast::error_code e) { self->OnHandshake(e); });
    }

    void OnHandshake(beast::error_code ec) {
        if (_ending) return Finish(ReasonTransportClose, {});
        if (ec) return Fail("websocket handshake", ec);
        _opened = true;
        _ws.text(true);
        // The owner creates its session in Opened, and frames arriving without one are ignored, so
        // this comes before the first Read.
        _events.Opened();
        if (!_writes.empty()) WriteNext();
        Read();
    }

    void Read() {
        _ws.async_read(_buffer, [self = this->shared_from_this()](beast::error_code ec, std::size_t) {
            self->OnRead(ec);
        });
    }

    void OnRead(beast::error_code ec) {
        if (ec) {
            if (_finished) return;
            if (ec == websocket::error::closed) return Finish(ReasonTransportClose, {});
            return Fail("read", ec);
        }
        const bool text = _ws.got_text();
        std::string frame = beast::buffers_to_string(_buffer.data());
        // async_read appends to the buffer, so this message must be consumed or the next frame
        // would start with it.
        _buffer.consume(_buffer.size());
        // Binary frames carry attachments, which this client does not use: they are skipped.
        if (text && !_finished) _events.Frame(std::move(frame));
        // A link that is merely closing keeps reading; only one that has reported Closed stops.
        if (!_finished) Read();
    }

    void WriteNext() {
        // The frame stays at the front of the queue until OnWritten, because the operation reads
        // from its memory; push_back on a deque leaves that reference valid.
        _ws.async_write(
            asio::buffer(_writes.front()),
            [self = this->shared_from_this()](beast::error_code ec, std::size_t) { self->OnWritten(ec); });
    }

    void OnWritten(beast::error_code ec) {
        if (ec) return Fail("write", ec);
        _writes.pop_front();
        if (!_writes.empty()) return WriteNext();
        // Frames accepted before Close go out first; the close frame follows the last of them.
        if (_closeAfterWrites) StartClose();
    }

    void StartClose() {
        _closeAfterWrites = false;
        _ws.async_close(websocket::close_code::normal, [self = this->shared_from_this()](beast::error_code) {
            beast::error_code ignored;
            beast::get_lowest_layer(self->_ws).socket().close(ignored);
            self->Finish(ReasonTransportClose, {});
        });
    }

    tcp::resolver _resolver;
    websocket::stream<Stream> _ws;
    SocketIOUrl _url;
    std::string _target;
    std::chrono::milliseconds _timeout;
    LinkEvents _events;
    beast::flat_buffer _buffer;
    std::deque<std::string> _writes;
    bool _opened = false;
    // Set when an end is asked for: no new frames, no further connection steps.
    bool _ending = false;
    bool _closeAfterWrites = false;
    // Set when Closed has been reported, which Finish lets happen once.
    bool _finished = false;
};

}  // namespace

// Public methods run on the caller's thread and, apart from Take, only post work. What they post
// runs on _thread, so the link, the session and the counters need no lock.
class SocketIOManager::Impl {
public:
    Impl(std::string url, SocketIOOptions options)
        : _url(ParseSocketIOUrl(url)),
          _options(std::move(options)),
          _tls(asio::ssl::context::tls_client),
          _heartbeat(_io),
          _retry(_io),
          _closeGrace(_io),
          _random(std::random_device{}()),
          _work(asio::make_work_guard(_io)) {
        if (_url) _target = BuildRequestTarget(*_url, _options.Query);
        SSL_CTX_set_min_proto_version(_tls.native_handle(), TLS1_2_VERSION);
        _tls.set_verify_mode(asio::ssl::verify_peer);
        _tls.set_default_verify_paths();
        if (!_options.ExtraCertificateAuthorityPem.empty()) {
            beast::error_code ignored;
            _tls.add_certificate_authority(asio::buffer(_options.ExtraCertificateAuthorityPem), ignored);
        }
        // Started in the body, after the members it touches exist. The work guard keeps run() from
        // returning while nothing is pending.
        _thread = std::thread([this] { _io.run(); });
    }

    ~Impl() {
        asio::post(_io, [this] {
            // Set first so that nothing run by the close schedules another attempt.
            _stopping = true;
            CloseOnIo();
            WaitForClosingLinks(SocketIOSession::Clock::now() + CloseGrace);
        });
        // With the guard gone, run() returns once the posted close and the handlers of closing
        // links have finished. The join must come before the members are destroyed, since handlers
        // hold a raw this.
        _work.reset();
        _thread.join();
    }

    void Open(std::uint64_t epoch) {
        asio::post(_io, [this, epoch] {
            // Taken over even when already open or opening, so later deliveries match the main
            // thread's count and are not skipped by Update.
            _epoch = epoch;
            if (_wantOpen) return;
            _wantOpen = true;
            _attempts = 0;
            StartAttempt();
        });
    }

    void Close(std::uint64_t epoch) {
        asio::post(_io, [this, epoch] {
            _epoch = epoch;
            CloseOnIo();
        });
    }

    void Send(SocketIOPacket packet) {
        asio::post(_io, [this, packet = std::move(packet)]() mutable {
            if (Connected()) {
                if (auto frame = _session->EncodeForSend(std::move(packet))) _link->Send(std::move(*frame));
                return;
            }
            if (!_wantOpen || _stopping) return;
            if (_buffered.size() >= _options.MaxBufferedPackets) {
                PushText(Delivery::Kind::Error,
                         "send buffer full (" + std::to_string(_buffered.size()) +
                             " packets wait for the connection): a packet was dropped");
                return;
            }
            _buffered.push_back(std::move(packet));
        });
    }

    std::vector<Delivery> Take() {
        std::lock_guard lock(_queueMutex);
        std::vector<Delivery> taken;
        // The swap keeps the lock short and lets handlers run without it.
        taken.swap(_queue);
        return taken;
    }

private:
    bool Connected() const {
        return _session && _link && _session->CurrentPhase() == SocketIOSession::Phase::Connected;
    }

    // The packets held while opening or reconnecting, in the order they were sent.
    void FlushBuffered() {
        std::deque<SocketIOPacket> held;
        held.swap(_buffered);
        for (SocketIOPacket& packet : held)
            if (auto frame = _session->EncodeForSend(std::move(packet))) _link->Send(std::move(*frame));
    }

    // The connection will not come back: what waits for it goes, and says so.
    void DropBuffered() {
        if (_buffered.empty()) return;
        PushText(Delivery::Kind::Error,
                 "not connected: " + std::to_string(_buffered.size()) + " waiting packets were dropped");
        _buffered.clear();
    }

    void Push(Delivery delivery) {
        // Each delivery carries the state at the moment it was queued, so a state change has to be
        // set before pushing the event that goes with it.
        delivery.State = _ioState;
        delivery.Epoch = _epoch;
        std::lock_guard lock(_queueMutex);
        _queue.push_back(std::move(delivery));
    }

    void SetState(ReadyState state) {
        if (_ioState == state) return;
        _ioState = state;
        Delivery delivery;
        delivery.What = Delivery::Kind::State;
        Push(std::move(delivery));
    }

    void PushText(Delivery::Kind kind, std::string text) {
        Delivery delivery;
        delivery.What = kind;
        delivery.Text = std::move(text);
        Push(std::move(delivery));
    }

    void StartAttempt() {
        _retry.cancel();
        SetState(_attempts == 0 ? ReadyState::Opening : ReadyState::Reconnecting);
        if (!_url) {
            _wantOpen = false;
            SetState(ReadyState::Closed);
            PushText(Delivery::Kind::Error, "invalid url");
            return;
        }
        // The callbacks below keep this number. When link 3 is dropped the counter moves to 4, and
        // whatever link 3 still reports is ignored.
        const std::uint64_t generation = ++_generation;
        LinkEvents events;
        events.Opened = [this, generation] {
            if (generation == _generation) OnLinkOpened();
        };
        events.Frame = [this, generation](std::string frame) {
            if (generation == _generation) OnFrame(frame);
        };
        events.Closed = [this, generation](std::string_view reason, std::string detail) {
            if (generation == _generation) OnLinkClosed(reason, std::move(detail));
        };
        if (_url->Secure) {
            _link = std::make_shared<BeastLink<beast::ssl_stream<beast::tcp_stream>>>(
                _io, *_url, _target, _options.ConnectTimeout, std::move(events), _io, _tls);
        } else {
            _link = std::make_shared<BeastLink<beast::tcp_stream>>(
                _io, *_url, _target, _options.ConnectTimeout, std::move(events), _io);
        }
        _link->Start();
    }

    void OnLinkOpened() {
        _session.emplace(_options.Auth, SocketIOSession::Clock::now());
        ArmHeartbeat();
    }

    void ArmHeartbeat() {
        if (!_session) return;
        // Moving the expiry cancels the wait set earlier, so each frame that keeps the session
        // going renews the heartbeat instead of adding a second one.
        _heartbeat.expires_at(_session->Deadline());
        const std::uint64_t generation = _generation;
        _heartbeat.async_wait([this, generation](beast::error_code ec) {
            // A wait that had already expired can still be queued when the link changes; the
            // generation check catches it.
            if (ec || generation != _generation || !_session) return;
            SocketIOSession::Output out;
            _session->OnTimer(SocketIOSession::Clock::now(), out);
            Apply(out);
            if (!out.Close) ArmHeartbeat();
        });
    }

    void OnFrame(const std::string& frame) {
        if (!_session) return;
        SocketIOSession::Output out;
        _session->OnFrame(frame, SocketIOSession::Clock::now(), out);
        Apply(out);
        if (!out.Close) ArmHeartbeat();
    }

    // Sends the session's frames and queues its events; a session that ended takes the link with it.
    void Apply(SocketIOSession::Output& out) {
        // Frames are handed over before the link is closed, so a last one still goes out ahead of
        // the close.
        for (std::string& frame : out.Frames) _link->Send(std::move(frame));
        for (SocketIOSessionEvent& event : out.Events) Report(event);
        if (out.Close) {
            _heartbeat.cancel();
            // Moved out so that the retry scheduled by AfterEnd finds no link and can start an
            // attempt while the old one is still closing.
            std::shared_ptr<Link> link = std::move(_link);
            ++_generation;  // the link's Closed report belongs to this end already
            link->Close();
            // Kept as a weak pointer: the link's own handlers hold it while it closes, and the
            // destructor's wait watches for it to expire.
            _closingLinks.push_back(link);
            _session.reset();
            AfterEnd(_lastEndReason);
        }
    }

    // `detail`: what failed underneath a session that ended with a transport's reason.
    void Report(SocketIOSessionEvent& event, std::string_view detail = {}) {
        switch (event.EventKind) {
            case SocketIOSessionEvent::Kind::Connected:
                _attempts = 0;
                SetState(ReadyState::Open);
                PushText(Delivery::Kind::Connected, {});
                // A reported event need not mean the session is still connected; if it is not, the
                // packets stay buffered for AfterEnd to keep or drop.
                if (Connected()) FlushBuffered();
                return;
            case SocketIOSessionEvent::Kind::Disconnected:
                _lastEndReason = event.Text;
                SetState(WillReconnect(event.Text) ? ReadyState::Reconnecting : ReadyState::Closed);
                PushText(Delivery::Kind::Disconnected,
                         detail.empty() ? event.Text : event.Text + ": " + std::string(detail));
                return;
            case SocketIOSessionEvent::Kind::Error:
                // An error that closed the session stands in for a disconnect reason, so AfterEnd
                // has one to judge.
                if (_session && _session->CurrentPhase() == SocketIOSession::Phase::Closed)
                    _lastEndReason = event.Text;
                PushText(Delivery::Kind::Error, event.Text);
                return;
            case SocketIOSessionEvent::Kind::Packet: {
                Delivery delivery;
                delivery.What = Delivery::Kind::Packet;
                delivery.Packet = std::move(event.Packet);
                Push(std::move(delivery));
                return;
            }
        }
    }

    // A lost link or failed attempt is retried; a disconnect asked for by either side is final.
    bool WillReconnect(std::string_view reason) const {
        return _wantOpen && !_stopping && _options.Reconnection && reason != ReasonServerDisconnect &&
               reason != ReasonClientDisconnect;
    }

    void OnLinkClosed(std::string_view reason, std::string detail) {
        _heartbeat.cancel();
        // The link is calling from its own handler here, and that handler's shared_ptr keeps it
        // alive past this reset.
        _link.reset();
        if (_session) {
            SocketIOSession::Output out;
            _session->OnTransportClosed(reason, out);
            for (SocketIOSessionEvent& event : out.Events) {
                if (detail.empty()) {
                    Report(event);
                } else if (event.EventKind == SocketIOSessionEvent::Kind::Error) {
                    event.Text = detail;
                    Report(event);
                } else {
                    Report(event, detail);
                }
            }
            _session.reset();
        } else if (_wantOpen && !_stopping) {
            // No session means the attempt failed before the upgrade, so there is no disconnect to
            // report, just an error.
            PushText(Delivery::Kind::Error, detail.empty() ? std::string(reason) : detail);
        }
        AfterEnd(reason);
    }

    void AfterEnd(std::string_view reason) {
        if (!WillReconnect(reason)) {
            _wantOpen = false;
            DropBuffered();
            SetState(ReadyState::Closed);
            return;
        }
        SetState(ReadyState::Reconnecting);
        const std::chrono::milliseconds delay = NextDelay();
        ++_attempts;
        _retry.expires_after(delay);
        _retry.async_wait([this](beast::error_code ec) {
            // The timer may have fired just before a Close cancelled it, so the conditions are
            // checked again.
            if (!ec && _wantOpen && !_stopping && !_link) StartAttempt();
        });
    }

    // The socket.io clients' backoff: delay * 2^attempts, jittered by the randomisation factor, capped.
    std::chrono::milliseconds NextDelay() {
        const double base = static_cast<double>(_options.ReconnectionDelay.count());
        const double cap = static_cast<double>(_options.ReconnectionDelayMax.count());
        // With the default 1000 ms delay, attempts 0, 1, 2 and 3 give 1000, 2000, 4000 and 8000 ms
        // before jitter and cap. The bound of 30 keeps the shift within 64 bits however long the
        // server is away.
        double ms = base * static_cast<double>(std::uint64_t{1} << std::min(_attempts, 30));
        if (_options.RandomizationFactor > 0) {
            std::uniform_real_distribution<double> unit(0.0, 1.0);
            // At 4000 ms and factor 0.5 the deviation is up to 2000 ms, giving 2000 to 6000 ms;
            // the clamp then cuts anything above the default 5000 ms cap.
            const double deviation = unit(_random) * _options.RandomizationFactor * ms;
            ms = unit(_random) < 0.5 ? ms - deviation : ms + deviation;
        }
        return std::chrono::milliseconds(static_cast<std::int64_t>(std::clamp(ms, 0.0, cap)));
    }

    // A closing link lives until its close handshake ends; a stopping manager gives it a short grace,
    // then drops it, so that destruction never waits on a silent peer.
    void WaitForClosingLinks(SocketIOSession::Clock::time_point until) {
        std::erase_if(_closingLinks, [](const std::weak_ptr<Link>& link) { return link.expired(); });
        if (_closingLinks.empty()) return;
        if (SocketIOSession::Clock::now() >= until) {
            for (const auto& weak : _closingLinks) {
                if (auto link = weak.lock()) link->Abort();
            }
            _closingLinks.clear();
            return;
        }
        _closeGrace.expires_after(std::chrono::milliseconds(10));
        _closeGrace.async_wait([this, until](beast::error_code) { WaitForClosingLinks(until); });
    }

    void CloseOnIo() {
        // Cleared before the session's events are reported, so WillReconnect says no and the state
        // goes to Closed.
        _wantOpen = false;
        _buffered.clear();  // the client closes: nothing is owed to a connection it ended
        _retry.cancel();
        if (_session && _link) {
            SocketIOSession::Output out;
            _session->Disconnect(out);
            // Apply passes this to AfterEnd if the session asks to close; a Disconnected event in
            // the output replaces it with its own text.
            _lastEndReason = std::string(ReasonClientDisconnect);
            Apply(out);
        } else if (_link) {
            std::shared_ptr<Link> link = std::move(_link);
            // Without a session there is no disconnect packet to send. Abort reports Closed at
            // once, and the raised generation discards that report.
            ++_generation;
            link->Abort();
            _session.reset();
        }
        _heartbeat.cancel();
        SetState(ReadyState::Closed);
    }

    std::optional<SocketIOUrl> _url;
    std::string _target;
    SocketIOOptions _options;
    asio::io_context _io;
    asio::ssl::context _tls;
    asio::steady_timer _heartbeat;
    asio::steady_timer _retry;
    asio::steady_timer _closeGrace;
    std::mt19937 _random;
    asio::executor_work_guard<asio::io_context::executor_type> _work;
    std::thread _thread;

    // I/O thread only.
    std::shared_ptr<Link> _link;
    std::vector<std::weak_ptr<Link>> _closingLinks;
    std::optional<SocketIOSession> _session;
    std::deque<SocketIOPacket> _buffered;
    std::uint64_t _generation = 0;
    // Retries scheduled since the last successful connect or fresh Open; it sets the backoff and
    // tells Opening from Reconnecting.
    int _attempts = 0;
    bool _wantOpen = false;
    bool _stopping = false;
    std::string _lastEndReason;
    ReadyState _ioState = ReadyState::Closed;
    std::uint64_t _epoch = 0;

    std::mutex _queueMutex;
    std::vector<Delivery> _queue;
};

SocketIOManager::SocketIOManager(std::string url, SocketIOOptions options) {
    const bool autoConnect = options.AutoConnect;
    _impl = std::make_unique<Impl>(std::move(url), std::move(options));
    if (autoConnect) Open();
}

// Defined here because unique_ptr needs the complete Impl to delete it.
SocketIOManager::~SocketIOManager() = default;

void SocketIOManager::Open() {
    ++_epoch;
    // Shown at once, so the main thread reads Opening before the first Update. A state other than
    // Closed is left alone.
    if (_state == ReadyState::Closed) _state = ReadyState::Opening;
    _impl->Open(_epoch);
}

void SocketIOManager::Close() {
    // Raising the count makes everything queued earlier stale, and Update will skip it. What the
    // close itself reports carries the new count and can still be delivered.
    ++_epoch;
    _state = ReadyState::Closed;
    _impl->Close(_epoch);
}

void SocketIOManager::Send(SocketIOPacket packet) {
    _impl->Send(std::move(packet));
}

void SocketIOManager::Update() {
    for (Delivery& delivery : _impl->Take()) {
        // Compared for each delivery, not once per batch: when a handler calls Close during epoch
        // 3, the count becomes 4 and the rest of the batch is skipped.
        if (delivery.Epoch != _epoch) continue;
        _state = delivery.State;
        switch (delivery.What) {
            case Delivery::Kind::State:
                break;
            case Delivery::Kind::Connected: {
                const auto handlers = _onConnect;  // a handler may subscribe more
                for (const auto& handler : handlers) handler();
                break;
            }
            case Delivery::Kind::Disconnected: {
                const auto handlers = _onDisconnect;
                for (const auto& handler : handlers) handler(delivery.Text);
                break;
            }
            case Delivery::Kind::Error: {
                const auto handlers = _onError;
                for (const auto& handler : handlers) handler(delivery.Text);
                break;
            }
            case Delivery::Kind::Packet: {
                const auto found = _handlers.find(delivery.Packet.EventName());
                if (found == _handlers.end()) break;
                // Copied because a handler may call On or Off, which would change or erase the
                // list being walked.
                const auto handlers = found->second;
                for (const auto& handler : handlers) handler(delivery.Packet);
                break;
            }
        }
    }
}

}  // namespace skyrend::online
