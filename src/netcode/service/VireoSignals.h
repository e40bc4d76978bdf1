#pragma once
// The signals of the netcode service and of its neighbours that it fires or listens to. Each is bound as a
// single instance (the netcode installer binds the netcode ones); any of them may be absent, and the
// service then skips it.

#include <cstdint>
#include <functional>
#include <string>

#include "foundation/signals/Signal.h"
#include "netcode/client/ConnectionStatus.h"
#include "netcode/entities/INetworkedEntity.h"
#include "netcode/io/DataReader.h"
#include "netcode/io/ISerializable.h"
#include "netcode/service/IEntityFacade.h"

namespace vireo {

using EntityRef = std::reference_wrapper<INetworkedEntity>;

class ConnectedToServerSignal : public zarvo::Signal<> {};
// (status, message): the message is a localisation key or the server's reason.
class ConnectionFailedSignal : public zarvo::Signal<ConnectionStatus, std::string> {};
class DisconnectedSignal : public zarvo::Signal<ConnectionStatus, std::string> {};
// Carries false: snapshots stopped arriving.
class ReconnectingSignal : public zarvo::Signal<bool> {};
class ReconnectedSignal : public zarvo::Signal<> {};
// (state at the start of the room's join data, the reader): set the reader to the state before reading.
class JoinedRoomSignal : public zarvo::Signal<DataReader::ReaderState, std::reference_wrapper<DataReader>> {};
class LeftRoomSignal : public zarvo::Signal<> {};
class EntitySpawnedSignal : public zarvo::Signal<EntityRef> {};
class EntityDespawnedSignal : public zarvo::Signal<EntityRef> {};
class EntityFacadeRemovedSignal : public zarvo::Signal<EntityRef> {};
class PostFacadeSpawnedSignal : public zarvo::Signal<EntityRef> {};
class PostEntitySpawnedSignal : public zarvo::Signal<EntityRef> {};
// (entity, previous state or none for the first one, new state)
class PreEntitySnapshotReceivedSignal
    : public zarvo::Signal<EntityRef, const ISerializable*, std::reference_wrapper<const ISerializable>> {};
class EntitySnapshotReceivedSignal : public zarvo::Signal<EntityRef> {};
class ToggleNetworkMonitorSignal : public zarvo::Signal<bool> {};
// Carries whether the user stopped the loopback server.
class LoopbackServerShutdownSignal : public zarvo::Signal<bool> {};
// (projectile facade, the victim's player id, stuck): a projectile stuck to a pawn or came off it.
class PawnStuckChangedSignal : public zarvo::Signal<IEntityFacade*, std::int32_t, bool> {};

// Online play: a game was requested; the client asks to join the room in a team (0: none).
class RequestingGameSignal : public zarvo::Signal<> {};
class RequestJoinSignal : public zarvo::Signal<std::uint8_t> {};
inline constexpr std::uint8_t JoinTeamNone = 0;
class RequestLoadoutSignal : public zarvo::Signal<std::int32_t> {};
class SendChatMessageSignal : public zarvo::Signal<std::string> {};
class CozyBarPressedSignal : public zarvo::Signal<> {};

}  // namespace vireo
