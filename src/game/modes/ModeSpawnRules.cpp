/*
 * Chooses where players appear and puts pickups, portals and jumpers into the arena. Initialize
 * collects the anchors and builds a timer record for each allowed item anchor; the other methods
 * work on those lists, so it has to run first. A spawn request passes the anchors through the
 * caller's filter and weight, which may call back into FilterSpawnPoint and GetSpawnWeight here; a
 * member flag tells that filter when occupied anchors are acceptable. Pickups are polled: each
 * call compares a record with the item it last spawned, then restarts its timer or spawns.
 */
#include "game/modes/ModeSpawnRules.h"

#include <algorithm>
#include <string>
#include <vector>

#include "game/ai/ISentryRobot.h"
#include "game/arena/Arena.h"
#include "game/arena/ItemSpawnAnchor.h"
#include "game/arena/JumperAnchor.h"
#include "game/arena/PlayerSpawnAnchor.h"
#include "game/arena/PortalAnchor.h"
#include "game/core/HitQueries.h"
#include "game/core/MathUtils.h"
#include "game/core/SessionEntity.h"
#include "game/core/SkyrendGameCore.h"
#include "game/entities/EntityKinds.h"
#include "game/entities/IDamageable.h"
#include "game/entities/IMoveableEntity.h"
#include "game/entities/IOwnableEntity.h"
#include "game/entities/IPickup.h"
#include "game/entities/JumperEntity.h"
#include "game/entities/PlayerEntity.h"
#include "game/entities/PortalEntity.h"
#include "game/modes/IGameMode.h"

namespace skyrend::game {
namespace {

// Null means the type has no pickup template, as for FuelCell, Weapon, Upgrade and WaveContinue;
// SpawnPickup then logs an error and gives up. The strings are lookup keys and have to match the
// names in the entity table.
const char* PickupTemplateName(SpawnItemType type) {
    switch (type) {
        case SpawnItemType::Health:
            return "HealthPickup";
        case SpawnItemType::Shields:
            return "ShieldPickup";
        case SpawnItemType::DoubleDamage:
            return "DoubleDamagePickup";
        case SpawnItemType::Invisibility:
            return "InvisibilityPickup";
        case SpawnItemType::PerkCharge:
            return "PerkChargePickup";
        default:
            return nullptr;
    }
}

std::string ItemTypeName(SpawnItemType type) {
    switch (type) {
        case SpawnItemType::None:
            return "None";
        case SpawnItemType::Health:
            return "Health";
        case SpawnItemType::Shields:
            return "Shields";
        case SpawnItemType::DoubleDamage:
            return "DoubleDamage";
        case SpawnItemType::Invisibility:
            return "Invisibility";
        case SpawnItemType::PerkCharge:
            return "PerkCharge";
        case SpawnItemType::FuelCell:
            return "FuelCell";
        case SpawnItemType::Weapon:
            return "Weapon";
        case SpawnItemType::Upgrade:
            return "Upgrade";
        case SpawnItemType::WaveContinue:
            return "WaveContinue";
    }
    // Anchors store the type as a plain value that is cast to the enum, so a number without a case
    // can arrive here and is logged as digits.
    return std::to_string(static_cast<std::int32_t>(type));
}

// Types such as FuelCell or Weapon are neither defensive nor offensive, so both of the one-sided
// powerup settings let them through.
bool IsDefensive(SpawnItemType type) {
    return type == SpawnItemType::Health || type == SpawnItemType::Shields;
}

bool IsOffensive(SpawnItemType type) {
    return type == SpawnItemType::DoubleDamage || type == SpawnItemType::Invisibility ||
           type == SpawnItemType::PerkCharge;
}

Arena* ArenaOf(SkyrendGameCore& core) {
    return core.LoadedArena();
}

// The result points into the caller's storage, so it is good only until that storage is written
// again. Null means the controlled entity is not moveable.
const Vector2D* PawnPosition(const PlayerEntity& player, Vector2D& storage) {
    const auto* moving = KindOf<const IMoveableEntity>(player.ControlledEntity());
    if (moving == nullptr) return nullptr;
    storage = moving->Position();
    return &storage;
}

template <class T>
void DespawnAll(SkyrendGameCore& core) {
    // The entities are gathered before the first one is despawned, so the loop doesn't walk the
    // core's own collection while it shrinks.
    std::vector<T*> entities;
    core.GetEntitiesOfType(entities);
    for (T* entity : entities) {
        core.Despawn(*entity);
        entity->Destroy();
    }
}

}  // namespace

// Gives a point in network time, not a delay. With a window of 10 to 30 and a roll of 0.25, the
// item is due at now + 15.
double ModeSpawnRules::InitialSpawnTime(SkyrendGameCore& core, const ItemSpawnAnchor& anchor) const {
    return core.NetworkTime() + MathUtils::Lerp(static_cast<double>(anchor.MinInitialSpawnTime),
                                                static_cast<double>(anchor.MaxInitialSpawnTime),
                                                core.RNG().NextDouble());
}

void ModeSpawnRules::Initialize(SkyrendGameCore& core) {
    // Clearing first lets a repeated call start over; with no arena loaded both lists stay empty
    // and no spawner is made.
    _spawnAnchors.clear();
    _itemSpawnAnchors.clear();
    if (Arena* arena = ArenaOf(core)) {
        arena->FindAnchorsOfType(_spawnAnchors);
        arena->FindAnchorsOfType(_itemSpawnAnchors);
    }
    // Excluded types are dropped before the spawners are built, so a mode has to fill
    // ExcludeItemSpawnAnchors before calling Initialize.
    std::erase_if(_itemSpawnAnchors, [this](const ItemSpawnAnchor* anchor) {
        return std::find(ExcludeItemSpawnAnchors.begin(), ExcludeItemSpawnAnchors.end(),
                         static_cast<SpawnItemType>(anchor->ItemType)) != ExcludeItemSpawnAnchors.end();
    });
    _itemSpawners.clear();
    // Without a session nothing is restricted.
    const PowerupSetting setting =
        core.Session != nullptr ? core.Session->PowerupSetting : PowerupSetting::AllOn;
    for (const ItemSpawnAnchor* anchor : _itemSpawnAnchors) {
        if (!IsSpawnAllowedByPowerupSetting(setting, *anchor, core.Logger())) continue;
        ItemSpawner spawner;
        spawner.TimerStarted = core.NetworkTime();
        // Only the first spawn is drawn from the anchor's initial window; after a pickup is taken,
        // its fixed RespawnTime counts.
        spawner.ScheduledSpawnTime = InitialSpawnTime(core, *anchor);
        spawner.SourceAnchor = anchor;
        _itemSpawners.push_back(spawner);
    }
    // The item timers above are built on clients too, but portals and jumpers are created by the
    // server alone.
    if (core.IsServer()) SpawnEnvironmentEntities(core);
}

bool ModeSpawnRules::IsSpawnAllowedByPowerupSetting(PowerupSetting setting, const ItemSpawnAnchor& anchor,
                                                    zarvo::IZarvoLog& log) {
    const auto type = static_cast<SpawnItemType>(anchor.ItemType);
    switch (setting) {
        case PowerupSetting::AllOn:
            return true;
        case PowerupSetting::DefensiveOnly:
            return !IsOffensive(type);
        case PowerupSetting::OffensiveOnly:
            return !IsDefensive(type);
        case PowerupSetting::AllOff:
            return false;
    }
    // A setting the switch doesn't name is refused, so no item spawner is made for it.
    log.LogError("{0}", "Unhandled powerup setting: " + std::to_string(static_cast<std::int32_t>(setting)));
    return false;
}

// Tries free anchors first, then occupied ones, then a random one. Null comes back only when the
// arena has no player anchors at all.
const PlayerSpawnAnchor* ModeSpawnRules::GetSpawnPoint(SkyrendGameCore& core, PlayerEntity& player,
                                                       const SpawnFilter& filter, const SpawnWeight& weight) {
    if (_spawnAnchors.empty()) {
        core.Logger().LogError("Map has no spawns! Players will be unable to spawn correctly");
        return nullptr;
    }
    if (const PlayerSpawnAnchor* best = LightestAccepted(core, player, filter, weight)) return best;
    // Every anchor the mode would give is held; a shared one of the player's side (the weight keeps it off
    // the busiest) beats a random one, which may stand among the enemy.
    _acceptOccupied = true;
    const PlayerSpawnAnchor* shared = LightestAccepted(core, player, filter, weight);
    // Has to be false again before returning, or later requests would accept occupied anchors in
    // their first pass.
    _acceptOccupied = false;
    if (shared != nullptr) return shared;
    core.Logger().LogWarning(
        "Failed to locate a spawn point for player {0} (team: {1}). Were they all occupied?\nSelecting a "
        "random "
        "spawn point as a fallback.",
        player.PlayerName, static_cast<std::int32_t>(player.Team));
    // This pick passes neither filter nor weight, so it can also be an occupied or submerged
    // anchor.
    return _spawnAnchors[static_cast<std::size_t>(
        core.RNG().Next(static_cast<std::int32_t>(_spawnAnchors.size())))];
}

// Returns the accepted anchor with the lowest weight, or null if none was accepted. Weights of
// 0.7, 0.3 and 0.9 select the second anchor; on equal weights the earlier one stays, because the
// comparison is strict.
const PlayerSpawnAnchor* ModeSpawnRules::LightestAccepted(SkyrendGameCore& core, PlayerEntity& player,
                                                          const SpawnFilter& filter,
                                                          const SpawnWeight& weight) {
    // Without a running mode the filters see time 0, as at the very start of play.
    const double inProgress = core.GameMode() != nullptr ? core.GameMode()->TimeInProgress() : 0.0;
    const PlayerSpawnAnchor* best = nullptr;
    float bestWeight = 0.0f;
    for (const PlayerSpawnAnchor* anchor : _spawnAnchors) {
        // An empty filter or weight falls back to this class's own rule.
        const bool accepted = filter ? filter(player, *anchor, inProgress) : FilterSpawnPoint(core, *anchor);
        if (!accepted) continue;
        const float w = weight ? weight(player, *anchor) : GetSpawnWeight(core, player, *anchor);
        // The null test lets the first accepted anchor in whatever its weight, so bestWeight needs
        // no special starting value.
        if (best == nullptr || w < bestWeight) {
            best = anchor;
            bestWeight = w;
        }
    }
    return best;
}

// Needs an exact match; if several anchors share a name, the first in the list is returned.
const PlayerSpawnAnchor* ModeSpawnRules::GetSpawnPointByName(std::string_view name) const {
    for (const PlayerSpawnAnchor* anchor : _spawnAnchors) {
        if (anchor->Name == name) return anchor;
    }
    return nullptr;
}

bool ModeSpawnRules::FilterSpawnPoint(SkyrendGameCore& core, const PlayerSpawnAnchor& anchor) const {
    // Only the occupancy test is lifted in the second pass of GetSpawnPoint; the submerged test
    // below applies in both passes.
    if (!_acceptOccupied &&
        HitQueries(core).CheckCircle(anchor.Position.X, anchor.Position.Y, SpawnClearRadius))
        return false;
    const bool submerged = core.Session != nullptr && core.Session->MutatorType == MutatorType::Submerged;
    if (submerged && core.GameMode() != nullptr && anchor.Position.Y < core.GameMode()->SubmergedHeight())
        return false;
    return true;
}

// Sums a random part and a term for each nearby pawn or sentry. A term falls linearly with the
// squared distance, from its full cost at the anchor to nothing at the radius: with a radius of 10
// and a pawn 5 away, 1 - 25/100 leaves 0.75 of the cost. Comparing squares avoids square roots.
float ModeSpawnRules::GetSpawnWeight(SkyrendGameCore& core, PlayerEntity& player,
                                     const PlayerSpawnAnchor& anchor) const {
    // The random part varies the choice between anchors that are otherwise equal, which would
    // always go to the first in the list.
    auto w = static_cast<float>(core.RNG().NextDouble());
    Vector2D position;
    // No alive check here, so the player's dead pawn still counts. `own` points into `position`,
    // which the loop below overwrites, so don't use it past this block.
    if (const Vector2D* own = PawnPosition(player, position)) {
        const float d2 = (*own - anchor.Position).SquareMagnitude();
        if (d2 < SpawnDiedDistanceSqr) w += (1.0f - d2 / SpawnDiedDistanceSqr) * SpawnDiedDistanceCost;
    }
    for (PlayerEntity* other : core.Players()) {
        if (other == &player) continue;
        const Vector2D* at = PawnPosition(*other, position);
        if (at == nullptr) continue;
        const auto* damageable = KindOf<const IDamageable>(other->ControlledEntity());
        // Dead pawns are ignored, while a pawn that is not damageable counts as present.
        if (damageable != nullptr && !damageable->IsAlive()) continue;
        const float d2 = (*at - anchor.Position).SquareMagnitude();
        if (player.CompareTeam(other)) {
            if (d2 < SpawnTeamDistanceSqr) w += (1.0f - d2 / SpawnTeamDistanceSqr) * SpawnTeamDistanceCost;
        } else if (d2 < SpawnEnemyDistanceSqr) {
            w += (1.0f - d2 / SpawnEnemyDistanceSqr) * SpawnEnemyDistanceCost;
        }
    }
    // A sentry that is not on the player's side weighs like an enemy pilot; one without an owner counts too.
    std::vector<vireo::GameEntity*> sentries;
    core.GetEntitiesOfType<vireo::GameEntity, ISentryRobot>(sentries);
    for (vireo::GameEntity* sentry : sentries) {
        const auto* at = KindOf<const IMoveableEntity>(sentry);
        auto* ownable = KindOf<IOwnableEntity>(sentry);
        // Sentries on the player's side are skipped altogether; they don't get the teammate term.
        if (at == nullptr || (ownable != nullptr && player.CompareTeam(ownable->Owner()))) continue;
        const float d2 = (at->Position() - anchor.Position).SquareMagnitude();
        if (d2 < SpawnEnemyDistanceSqr) w += (1.0f - d2 / SpawnEnemyDistanceSqr) * SpawnEnemyDistanceCost;
    }
    return w;
}

// Returns the entity already spawned, or null after logging an error if the type is unsupported or
// its template is missing.
vireo::GameEntity* ModeSpawnRules::SpawnPickup(SkyrendGameCore& core, const ItemSpawnAnchor& anchor) {
    const auto type = static_cast<SpawnItemType>(anchor.ItemType);
    const char* name = PickupTemplateName(type);
    if (name == nullptr) {
        core.Logger().LogError("Trying to spawn unsupported pickup type {0}", ItemTypeName(type));
        return nullptr;
    }
    const vireo::INetworkedEntity* source = core.Engine().EntityTable().FindByName(name);
    const auto* entityTemplate = dynamic_cast<const vireo::GameEntity*>(source);
    // The template has to be both a GameEntity and an IPickup. Testing for IPickup here protects
    // the reference cast below, which throws on a mismatch instead of giving null.
    if (entityTemplate == nullptr || dynamic_cast<const IPickup*>(source) == nullptr) {
        core.Logger().LogError("Missing pickup template {0}", std::string(name));
        return nullptr;
    }
    vireo::GameEntity& entity = core.Instantiate<vireo::GameEntity>(entityTemplate);
    auto& pickup = dynamic_cast<IPickup&>(entity);
    // Position, source and dropped flag are set before Spawn, so the pickup enters the game
    // complete.
    pickup.PlaceAt(anchor.Position);
    pickup.SetSourceAnchor(&anchor);
    pickup.SetWasDropped(false);
    core.Spawn(entity);
    return &entity;
}

// Meant to be called repeatedly, as it notices a taken item only by comparing with the previous
// call. With a RespawnTime of 20, an item seen at 100 and gone at 105 is scheduled for 125; calls
// in between do nothing, and the first one at 125 or later spawns the next item.
void ModeSpawnRules::RespawnPickups(SkyrendGameCore& core) {
    const double now = core.NetworkTime();
    for (ItemSpawner& spawner : _itemSpawners) {
        const bool present = spawner.ItemRef.Get() != nullptr;
        if (!present && spawner.HadPickup) {
            spawner.TimerStarted = now;
            spawner.ScheduledSpawnTime = now + spawner.SourceAnchor->RespawnTime;
        }
        // Has to follow the test above, which needs the value from the previous call. Once it is
        // false, the timer is not restarted on each call while the item is missing.
        spawner.HadPickup = present;
        if (!present && now >= spawner.ScheduledSpawnTime) {
            // If spawning fails, the due time stays in the past and the next call tries again.
            if (vireo::GameEntity* spawned = SpawnPickup(core, *spawner.SourceAnchor)) {
                spawner.ItemRef = vireo::GameEntityReference<vireo::GameEntity>(spawned);
            }
        }
    }
}

void ModeSpawnRules::DespawnPickups(SkyrendGameCore& core) {
    std::vector<vireo::GameEntity*> pickups;
    // Collects pickups by interface from the whole core, so those that no spawner refers to are
    // removed as well.
    core.GetEntitiesOfType<vireo::GameEntity, IPickup>(pickups);
    for (vireo::GameEntity* pickup : pickups) {
        core.Despawn(*pickup);
        pickup->Destroy();
    }
    for (ItemSpawner& spawner : _itemSpawners) {
        spawner.TimerStarted = core.NetworkTime();
        spawner.ScheduledSpawnTime = InitialSpawnTime(core, *spawner.SourceAnchor);
    }
}

// Adds to whatever is already there, so call DespawnEnvironmentEntities before running it again,
// or the arena gets a second set.
void ModeSpawnRules::SpawnEnvironmentEntities(SkyrendGameCore& core) {
    Arena* arena = ArenaOf(core);
    if (arena == nullptr) return;
    std::vector<PortalAnchor*> portals;
    arena->FindAnchorsOfType(portals);
    const auto* portalTemplate = core.Engine().EntityTable().FindByName<PortalEntity>("Portal");
    const auto* jumperTemplate = core.Engine().EntityTable().FindByName<JumperEntity>("Jumper");
    // The missing template is reported once, and only if the arena has portal anchors; the loop
    // then stops at its first anchor.
    if (!portals.empty() && portalTemplate == nullptr) core.Logger().LogError("Missing prop template Portal");
    for (const PortalAnchor* anchor : portals) {
        if (portalTemplate == nullptr) break;
        PortalEntity& portal = core.Instantiate<PortalEntity>(portalTemplate);
        // The look comes from the anchor, not from the template, so one template serves every
        // portal in the arena.
        portal.VisualID = anchor->PortalID;
        portal.SetPosition(anchor->Position);
        portal.SetAngle(anchor->Angle);
        core.Spawn(portal);
    }
    std::vector<JumperAnchor*> jumpers;
    arena->FindAnchorsOfType(jumpers);
    if (!jumpers.empty() && jumperTemplate == nullptr) core.Logger().LogError("Missing prop template Jumper");
    for (const JumperAnchor* anchor : jumpers) {
        // Checked separately from the portal template, so jumpers still appear when only the
        // portal template is missing.
        if (jumperTemplate == nullptr) break;
        JumperEntity& jumper = core.Instantiate<JumperEntity>(jumperTemplate);
        jumper.VisualID = anchor->JumperID;
        jumper.SetPosition(anchor->Position);
        jumper.SetAngle(anchor->Angle);
        core.Spawn(jumper);
    }
}

// Selects by entity type, not by anchor, so it clears every jumper and portal in the core and
// works without a loaded arena.
void ModeSpawnRules::DespawnEnvironmentEntities(SkyrendGameCore& core) {
    DespawnAll<JumperEntity>(core);
    DespawnAll<PortalEntity>(core);
}

}  // namespace skyrend::game
