#pragma once
// One running match of a game server: its joined clients and networked entities, run on the room's own
// work thread. Other threads reach a room only through AddClient and RemoveClient (its join and leave
// queues), IsPaused, Shutdown and IsOnWorkThread; listener tables are filled before Start. The operations
// that touch the match raise an invalid-operation error when called from another thread once the work
// thread exists.

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>

#include "foundation/logging/IZarvoLog.h"
#include "foundation/signals/Listener.h"
#include "netcode/connection/QoSChannel.h"
#include "netcode/entities/INetworkedEntity.h"
#include "netcode/io/DataReader.h"
#include "netcode/io/DataWriter.h"
#include "netcode/io/ObjectPool.h"

namespace vireo {

class IGameServer;
class IServerClient;

// (sender, reader standing after the message header); for server-level and room-level message listeners.
using ServerMessageHandler =
    zarvo::Listener<std::reference_wrapper<IServerClient>, std::reference_wrapper<DataReader>>;

class IServerRoom {
public:
    virtual ~IServerRoom() = default;

    virtual std::int32_t Tickrate() const = 0;
    virtual void SetTickrate(std::int32_t tickrate) = 0;
    virtual IGameServer* Server() const = 0;
    virtual zarvo::IZarvoLog& DebugLogger() const = 0;
    virtual void SetDebugLogger(std::shared_ptr<zarvo::IZarvoLog> logger) = 0;
    virtual bool IsPaused() const = 0;
    virtual void SetIsPaused(bool paused) = 0;
    // The room's network time, seconds.
    virtual double Timestamp() const = 0;
    virtual void SetTimestamp(double timestamp) = 0;
    // Joined clients in join order (work thread).
    virtual std::span<const std::shared_ptr<IServerClient>> Clients() const = 0;
    virtual void AddMessageListener(std::uint16_t messageType, const ServerMessageHandler& handler) = 0;
    virtual void RemoveMessageListener(std::uint16_t messageType, const ServerMessageHandler& handler) = 0;
    virtual Pooled<DataWriter> BeginMessage(std::uint16_t messageType) = 0;
    // To every joined client.
    virtual void EndMessage(Pooled<DataWriter> writer, QoSChannel channel) = 0;
    virtual void EndMessage(IServerClient* target, Pooled<DataWriter> writer, QoSChannel channel) = 0;
    virtual void EndMessage(std::span<const std::shared_ptr<IServerClient>> targets,
                            Pooled<DataWriter> writer, QoSChannel channel) = 0;
    // Any thread: the client belongs to the room at once and joins at the next step with a world snapshot.
    virtual void AddClient(const std::shared_ptr<IServerClient>& client) = 0;
    virtual void RemoveClient(const std::shared_ptr<IServerClient>& client) = 0;
    virtual IServerClient* FindClient(std::uint32_t clientID) const = 0;
    virtual void Spawn(INetworkedEntity& entity) = 0;
    virtual void Despawn(INetworkedEntity& entity) = 0;
    virtual void Start() = 0;
    virtual void DrawDebugOverlay() = 0;
    virtual void Init(IGameServer& server, std::int32_t tickrate, const std::string& outputFile) = 0;
    virtual void Shutdown() = 0;
    virtual void HandleMessage(IServerClient& sender, std::uint16_t messageType, DataReader& reader) = 0;
    // True on the room's work thread while it runs.
    virtual bool IsOnWorkThread() const = 0;
};

}  // namespace vireo
