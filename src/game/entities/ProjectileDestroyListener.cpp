/*
 * Ties one network message type to a projectile explosion on the client: the constructor registers
 * a callback with the client, each message runs the static handler, and the destructor takes the
 * registration back.
 */
#include "game/entities/ProjectileDestroyListener.h"

#include "game/core/SkyrendGameCore.h"
#include "game/core/SkyrendNetworkMessages.h"
#include "game/entities/ProjectileEntity.h"
#include "netcode/io/NetcodeError.h"

namespace skyrend::game {

namespace {
constexpr std::uint16_t DestroyProjectileType = MessageId(SkyrendNetworkMessages::MsgDestroyProjectile);
}

ProjectileDestroyListener::ProjectileDestroyListener(SkyrendGameCore& core, IMatchClient& client)
    : _client(client),
      _listener(client.AddMessageListener(DestroyProjectileType, [&core](vireo::DataReader& reader) {
          // Captures the core alone, not `this`, so the callback uses no listener state.
          HandleMsgDestroyProjectile(core, reader);
      })) {}

ProjectileDestroyListener::~ProjectileDestroyListener() {
    _client.RemoveMessageListener(DestroyProjectileType, _listener);
}

void ProjectileDestroyListener::HandleMsgDestroyProjectile(SkyrendGameCore& core, vireo::DataReader& reader) {
    std::uint32_t id = 0;
    try {
        id = reader.ReadUInt32();
    } catch (const vireo::NetcodeError&) {
        core.Logger().LogWarning("Dropped a cut destroy-projectile message");
        return;
    }
    if (id == vireo::NetworkEntityID::EmptyValue) return;
    // A failed lookup and an entity of another kind both end as null here, so one test on the next
    // line covers them along with copies already destroyed.
    auto* projectile = dynamic_cast<ProjectileEntity*>(core.Engine().FindByID(vireo::NetworkEntityID{id}));
    if (projectile == nullptr || projectile->IsDestroyed()) return;
    projectile->ClientExplodeProjectile(ProjectileExplodeCause::Expired,
                                        projectile->CalculateNormalDirection(), true);
}

}  // namespace skyrend::game
