#pragma once
// A client match core without a server for the facade tests: real entities registered as the game client
// registers them, and the netcode service's order of facade calls for one processed snapshot.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/staticdata/DataService.h"
#include "game/core/IArena.h"
#include "game/core/IMatchClient.h"
#include "game/core/SkyrendGameCore.h"
#include "game/entities/PlayerEntity.h"
#include "netcode/entities/EntityTable.h"
#include "netcode/service/IEntityFacade.h"
#include "support/RecordingLog.h"

namespace skyrend::presentation::test {

class SilentMatchClient final : public game::IMatchClient {
public:
    vireo::Pooled<vireo::DataWriter> BeginMessage(std::uint16_t) override { return vireo::DataWriter::Get(); }
    void EndMessage(vireo::Pooled<vireo::DataWriter>, vireo::QoSChannel) override {}
    ListenerID AddMessageListener(std::uint16_t, MessageHandler) override { return ++_next; }
    void RemoveMessageListener(std::uint16_t, ListenerID) override {}
    float RTT() const override { return 0.0f; }

private:
    ListenerID _next = 0;
};

struct ClientMatch {
    std::shared_ptr<skyrend::test::RecordingLog> Log = std::make_shared<skyrend::test::RecordingLog>();
    std::shared_ptr<data::DataService> Data = std::make_shared<data::DataService>(Log);
    std::shared_ptr<game::ArenaCache> Arenas = std::make_shared<game::ArenaCache>();
    SilentMatchClient Client;
    vireo::EntityTable Table;
    std::unique_ptr<game::SkyrendGameCore> Core =
        std::make_unique<game::SkyrendGameCore>(Data, Arenas, &Client, nullptr, *Log, nullptr, Table);
    std::uint32_t NextNetworkID = 1;

    // An entity as the game client makes one from a snapshot: registered with the core.
    template <class T>
    T& Add() {
        vireo::Pooled<T> entity = vireo::ObjectPool<T>::Get();
        entity->SetNetworkID(vireo::NetworkEntityID{NextNetworkID++});
        T& ref = *entity;
        Core->Register(vireo::PooledCast<vireo::INetworkedEntity>(std::move(entity)));
        return ref;
    }

    // A player of the match, known to the core by its id.
    game::PlayerEntity& AddPlayer(std::uint16_t id, game::GameTeam team) {
        game::PlayerEntity& player = Add<game::PlayerEntity>();
        player.PlayerID = id;
        player.Team = team;
        Core->RegisterPlayer(player);
        return player;
    }
};

// One processed snapshot for one entity in the netcode service's order: pre-snapshot with the previous
// state, the state applied, the post-spawn step for a new entity, then the snapshot call.
template <class State>
void Deliver(vireo::IEntityFacade& facade, vireo::INetworkedEntity& entity,
             const std::optional<State>& previous, const State& next, bool isNew, double time = 0.0) {
    facade.OnPreSnapshotReceived(previous ? &*previous : nullptr, next);
    entity.SetState(next, time);
    if (isNew) facade.OnEntitySpawned();
    facade.OnSnapshotReceived();
}

}  // namespace skyrend::presentation::test
