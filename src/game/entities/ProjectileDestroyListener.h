#pragma once
// Client: listens to message 42 for as long as it lives. The message names a projectile the server set off
// in a chain detonation; its client copy explodes at once (cause Expired, reverse heading, the local pilot's
// knockback predicted). An unknown id, an id of another kind of entity or a cut body is ignored.

#include "game/core/IMatchClient.h"

namespace skyrend::game {

class SkyrendGameCore;

class ProjectileDestroyListener {
public:
    // The core and the client must outlive the listener.
    ProjectileDestroyListener(SkyrendGameCore& core, IMatchClient& client);
    ~ProjectileDestroyListener();
    ProjectileDestroyListener(const ProjectileDestroyListener&) = delete;
    ProjectileDestroyListener& operator=(const ProjectileDestroyListener&) = delete;

    static void HandleMsgDestroyProjectile(SkyrendGameCore& core, vireo::DataReader& reader);

private:
    IMatchClient& _client;
    IMatchClient::ListenerID _listener;
};

}  // namespace skyrend::game
