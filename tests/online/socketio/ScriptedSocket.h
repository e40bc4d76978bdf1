/*
 * Stands in for a server link with a queue of closures: Open, Fail, Drop and Deliver push a step,
 * and Update runs the steps in order, changing the flags and calling handlers. Connect and
 * Disconnect change the flags at once, so a test sees the new state before the next Update, while
 * the disconnected event still waits for it. Handlers have to be registered after Connect, which
 * clears them.
 */
#pragma once
// A socket.io connection the test drives: it opens, drops and delivers events when told, on the test's
// thread inside Update like the real client, and records what was connected to and emitted.

#include <map>
#include <string>
#include <vector>

#include "online/socketio/ISocketIOClient.h"
#include "online/socketio/SocketIOJsonEncoder.h"

namespace skyrend::online::test {

class ScriptedSocket : public ISocketIOClient {
public:
    struct Emitted {
        std::string Name;
        std::vector<nlohmann::json> Arguments;
    };
    std::string Url;
    QueryParameters Query;
    int Connects = 0;
    int Disconnects = 0;
    bool IsConnecting = false;
    bool IsConnected = false;
    std::vector<Emitted> Emits;

    vireo::MulticastEvent<>& ConnectedEvent() override { return _connected; }
    vireo::MulticastEvent<>& DisconnectedEvent() override { return _disconnected; }
    void Connect(const std::string& url, const QueryParameters& queries) override {
        Url = url;
        Query = queries;
        ++Connects;
        _handlers.clear();  // subscriptions belong to the replaced connection
        IsConnecting = true;
        IsConnected = false;
    }
    void Disconnect() override {
        ++Disconnects;
        // Read before the flags are cleared: only an open connection queues the event, so a
        // Disconnect while still connecting raises nothing.
        const bool was = IsConnected;
        IsConnecting = IsConnected = false;
        if (was) _pending.push_back([this] { _disconnected.Raise(); });
    }
    void Update() override {
        // The queue is moved out first, so a callback that queues more, say by calling Disconnect,
        // does not grow the vector being walked; the new step runs at the next Update.
        auto pending = std::move(_pending);
        _pending.clear();
        for (auto& step : pending) step();
    }
    void On(const std::string& eventName, SocketIOClientCallback callback) override {
        _handlers[eventName].push_back(std::move(callback));
    }
    void EmitValues(std::string_view eventName, const std::vector<nlohmann::json>& arguments) override {
        Emits.push_back({std::string(eventName), arguments});
    }
    bool Connecting() const override { return IsConnecting; }
    bool Connected() const override { return IsConnected; }

    // What the server side does; each takes effect at the next Update.
    void Open() {
        _pending.push_back([this] {
            IsConnecting = false;
            IsConnected = true;
            _connected.Raise();
        });
    }
    // A failed attempt raises no event; a test sees it only as Connecting() turning false.
    void Fail() {
        _pending.push_back([this] { IsConnecting = false; });
    }
    void Drop() {
        _pending.push_back([this] {
            IsConnected = false;
            _disconnected.Raise();
        });
    }
    void Deliver(const std::string& eventName, std::vector<nlohmann::json> arguments) {
        // The handlers are looked up when the step runs, so an On made after Deliver but before
        // Update still gets the packet.
        _pending.push_back([this, eventName, arguments] {
            SocketIOPacket packet;
            packet.Type = SocketIOPacketType::Event;
            packet.Data = SocketIOJsonEncoder().EncodeEvent(eventName, arguments);
            const auto found = _handlers.find(eventName);
            if (found == _handlers.end()) return;
            // A copy, because a handler may call On or Connect and so change or clear the stored
            // list during the loop.
            const auto handlers = found->second;
            for (const auto& handler : handlers) handler(packet);
        });
    }
    std::vector<Emitted> EmitsNamed(const std::string& name) const {
        std::vector<Emitted> out;
        for (const auto& emit : Emits) {
            if (emit.Name == name) out.push_back(emit);
        }
        return out;
    }

private:
    vireo::MulticastEvent<> _connected;
    vireo::MulticastEvent<> _disconnected;
    std::map<std::string, std::vector<SocketIOClientCallback>> _handlers;
    std::vector<std::function<void()>> _pending;
};

}  // namespace skyrend::online::test
