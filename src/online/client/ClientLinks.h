#pragma once
// The seams of the client game service towards the game client and the engine's frame clock, so that the
// step loop can be driven by hand, and the adapter that lets a client match core talk through the netcode
// service.

#include <cstdint>
#include <map>
#include <memory>
#include <unordered_map>

#include "engine/Time.h"
#include "game/core/IMatchClient.h"
#include "netcode/client/GameClient.h"
#include "netcode/service/IVireoService.h"

namespace skyrend::online {

// What the service needs of the game client.
class IGameClientLink {
public:
    virtual ~IGameClientLink() = default;
    virtual vireo::ConnectionStatus Status() const = 0;
    virtual vireo::EntityTable& EntityTable() = 0;
    virtual float RTT() const = 0;
    // Takes over a spawned entity for the match core (see GameClient::ReleaseEntity).
    virtual vireo::Pooled<vireo::INetworkedEntity> TakeEntity(vireo::INetworkedEntity& entity) = 0;
};

class GameClientLink final : public IGameClientLink {
public:
    explicit GameClientLink(std::shared_ptr<vireo::GameClient> client) : _client(std::move(client)) {}
    vireo::ConnectionStatus Status() const override { return _client->Status(); }
    vireo::EntityTable& EntityTable() override { return _client->EntityTable(); }
    float RTT() const override { return _client->RTT(); }
    vireo::Pooled<vireo::INetworkedEntity> TakeEntity(vireo::INetworkedEntity& entity) override {
        return _client->ReleaseEntity(entity.NetworkID());
    }

private:
    std::shared_ptr<vireo::GameClient> _client;
};

// The frame's delta times and the global time scale.
class IFrameTime {
public:
    virtual ~IFrameTime() = default;
    virtual float DeltaTime() const = 0;
    virtual float UnscaledDeltaTime() const = 0;
    virtual void SetTimeScale(float scale) = 0;
};

class EngineFrameTime final : public IFrameTime {
public:
    float DeltaTime() const override { return engine::Time::DeltaTime(); }
    float UnscaledDeltaTime() const override { return engine::Time::UnscaledDeltaTime(); }
    void SetTimeScale(float scale) override { engine::Time::SetTimeScale(scale); }
};

// The match core's client context over the netcode service: the service writes the message header.
class VireoMatchClient final : public game::IMatchClient {
public:
    VireoMatchClient(vireo::IVireoService& service, IGameClientLink& client)
        : _service(service), _client(client) {}
    ~VireoMatchClient() override;
    VireoMatchClient(const VireoMatchClient&) = delete;
    VireoMatchClient& operator=(const VireoMatchClient&) = delete;

    vireo::Pooled<vireo::DataWriter> BeginMessage(std::uint16_t type) override {
        return _service.BeginMessage(type);
    }
    void EndMessage(vireo::Pooled<vireo::DataWriter> writer, vireo::QoSChannel channel) override {
        _service.EndMessage(std::move(writer), channel);
    }
    ListenerID AddMessageListener(std::uint16_t type, MessageHandler handler) override;
    void RemoveMessageListener(std::uint16_t type, ListenerID listener) override;
    float RTT() const override { return _client.RTT(); }

private:
    // One relay per message type, registered once with the service (stable address).
    struct Relay {
        std::map<ListenerID, MessageHandler> handlers;
        void OnMessage(std::reference_wrapper<vireo::DataReader> reader);
    };
    vireo::IVireoService& _service;
    IGameClientLink& _client;
    std::unordered_map<std::uint16_t, std::unique_ptr<Relay>> _relays;
    ListenerID _nextID = 1;
};

}  // namespace skyrend::online
