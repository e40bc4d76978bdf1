#pragma once
// The server room as the simulation core uses it: entity replication, the core's game messages and the
// facts about the room's clients the core consults. A room adapter implements it over the netcode room; all
// calls come from the room's work thread.
//
// Message writers start with the body: the adapter frames the message type itself.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "netcode/connection/QoSChannel.h"
#include "netcode/entities/INetworkedEntity.h"
#include "netcode/io/DataReader.h"
#include "netcode/io/DataWriter.h"

namespace vireo {
class IServerClient;
}

namespace skyrend::game {

class IMatchRoom {
public:
    using MessageHandler = std::function<void(const vireo::IServerClient& sender, vireo::DataReader& reader)>;

    virtual ~IMatchRoom() = default;

    // Gives the entity a network id and replicates its creation to every client.
    virtual void Spawn(vireo::INetworkedEntity& entity) = 0;
    // Replicates its removal, sets its network id to 0 and calls its OnDespawn.
    virtual void Despawn(vireo::INetworkedEntity& entity) = 0;

    virtual vireo::Pooled<vireo::DataWriter> BeginMessage(std::uint16_t type) = 0;
    // To every client of the room.
    virtual void EndMessage(vireo::Pooled<vireo::DataWriter> writer, vireo::QoSChannel channel) = 0;
    virtual void EndMessage(const vireo::IServerClient& target, vireo::Pooled<vireo::DataWriter> writer,
                            vireo::QoSChannel channel) = 0;
    virtual void AddMessageListener(std::uint16_t type, MessageHandler handler) = 0;

    virtual std::size_t ClientCount() const = 0;
    // The backend user id of the client's user.
    virtual std::uint32_t ClientID(const vireo::IServerClient& client) const = 0;
    // The room's client of that id; none once it has left.
    virtual vireo::IServerClient* FindClient(std::uint32_t clientID) const = 0;
    // The players the matchmaking information expects (the members of all its teams); 0 when the room was
    // not made by matchmaking.
    virtual std::int32_t ExpectedPlayerCount() const = 0;
    // The squad code in the server's user data of that client; empty when none.
    virtual std::string GetUserParty(const vireo::IServerClient& client) const = 0;
};

}  // namespace skyrend::game
