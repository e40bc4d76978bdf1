#pragma once
// The application's one gateway to the netcode game client: connecting in every way the game offers,
// sending messages, listening to message types and reaching the view objects of networked entities.
// Main thread only. Calls that need the game client raise std::logic_error when there is none (a
// programming error).

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "data/webservices/ServerUserData.h"
#include "netcode/client/IGameClient.h"
#include "netcode/connection/Endpoint.h"
#include "netcode/connection/QoSChannel.h"
#include "netcode/entities/GameEntityReference.h"
#include "netcode/service/IEntityFacade.h"
#include "netcode/service/IMatcherService.h"
#include "netcode/service/RoomCreationParameters.h"

namespace vireo {

class IVireoService {
public:
    virtual ~IVireoService() = default;

    virtual bool ProcessSnapshots() const = 0;
    virtual void SetProcessSnapshots(bool value) = 0;
    // Off from each connect; switching it on gives every entity without a view object one.
    virtual bool SpawnFacades() const = 0;
    virtual void SetSpawnFacades(bool value) = 0;
    // Makes room, as a match of `pilots` starts, for what it holds at once (its entities and their view
    // objects), so that entities coming and going allocate nothing in the entity maps and snapshots.
    virtual void ReserveForMatch(std::size_t pilots) { (void)pilots; }
    virtual double NetworkTime() const = 0;
    virtual bool AutoTickNetworkTime() const = 0;
    virtual void SetAutoTickNetworkTime(bool value) = 0;

    // Orders the addresses by the stored IP-family preference and connects with a fresh token.
    virtual void Connect(std::vector<connection::Endpoint> ipEndPoints) = 0;
    virtual void Connect(std::span<const std::uint8_t> connectToken) = 0;
    virtual void CreateCustomGame(const CustomGameParameters& customGameParams) = 0;
    virtual void ConnectWithServerID(const std::string& serverID) = 0;
    virtual void ConnectWithServerCode(const std::string& serverCode) = 0;
    virtual void ConnectViaMatchmaking(std::int32_t playlistID) = 0;
    // The failure reason (a term) of a loopback game whose map the loopback server cannot host.
    static constexpr const char* MapOfflineKey = "matchmaking.fail.mapoffline";
    // Connects to a local game on the loopback server with the build settings' map and mode; a map the
    // server cannot host fails the connect with MapOfflineKey and starts nothing.
    virtual void ConnectToLoopback() = 0;
    virtual void ConnectToSkillz(const std::string& matchID, const std::optional<std::string>& ip,
                                 const std::optional<std::string>& port,
                                 const RoomParameters& parameters) = 0;
    virtual void ConnectToPractice(const skyrend::data::UserLoadoutData& loadoutOverride,
                                   std::int32_t perkOverrideID) = 0;
    // The record a join request to the loopback server carries.
    virtual skyrend::data::ServerUserData CreateOfflineUserData() const = 0;
    virtual void Disconnect() = 0;

    virtual IEntityFacade* GetEntityFacade(const INetworkedEntity& entity) const = 0;
    // std::logic_error when the registered view object is not a T.
    template <class T>
    T* GetEntityFacade(const INetworkedEntity& entity) const {
        IEntityFacade* facade = GetEntityFacade(entity);
        if (facade == nullptr) return nullptr;
        T* typed = dynamic_cast<T*>(facade);
        if (typed == nullptr) throw std::logic_error("The registered facade is not of the requested type");
        return typed;
    }
    virtual void DespawnFacade(INetworkedEntity& entity) = 0;
    virtual void UnregisterFacade(INetworkedEntity& entity) = 0;
    virtual void RegisterFacade(INetworkedEntity& entity, IEntityFacade& facade) = 0;
    // A view object for the entity that is not registered.
    virtual IEntityFacade* SpawnFakeEntityFacade(INetworkedEntity& entity) = 0;

    virtual Pooled<DataWriter> BeginMessage(std::uint16_t messageID) = 0;
    virtual void EndMessage(Pooled<DataWriter> writer, QoSChannel qosChannel) = 0;
    virtual void AddMessageListener(std::uint16_t messageType,
                                    const GameClientMessageHandler& messageHandler) = 0;
    virtual void RemoveMessageListener(std::uint16_t messageType,
                                       const GameClientMessageHandler& messageHandler) = 0;
};

// A facade that goes (with its scene) while its entity still lives takes itself off the service's table,
// so no later snapshot reaches the destroyed facade. Nothing to do once the entity went.
inline void UnregisterFacadeWhileAlive(IVireoService* service,
                                       const GameEntityReference<GameEntity>& entity) {
    if (GameEntity* alive = entity.Get(); alive != nullptr && service != nullptr)
        service->UnregisterFacade(*alive);
}

}  // namespace vireo
