/*
 * Prepares what a server needs before it can host matches: the static data document, the arenas of
 * its maps, and the entity templates from which networked objects are made. LoadStaticData comes
 * first, since LoadArenas takes its map list from a data service. A file that cannot be read or
 * parsed ends loading with a ServerContentError naming the path, whereas a map without an arena
 * file is logged and skipped. RegisterEntityTemplates fills the entity table, and HostsGameMode
 * answers from a separate list of mode names that must match it.
 */
#include "game/server/ServerContent.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "data/staticdata/RecordJson.h"
#include "data/staticdata/StaticData.h"
#include "game/ai/BotEntities.h"
#include "game/ai/RobotEntities.h"
#include "game/arena/Arena.h"
#include "game/core/SessionEntity.h"
#include "game/entities/BombEntity.h"
#include "game/entities/CloakRingEntity.h"
#include "game/entities/DoubleDamagePickup.h"
#include "game/entities/FlameEntity.h"
#include "game/entities/FuelCellPickup.h"
#include "game/entities/HealthPickup.h"
#include "game/entities/InvisibilityPickup.h"
#include "game/entities/JumperEntity.h"
#include "game/entities/PawnEntity.h"
#include "game/entities/PerkChargePickup.h"
#include "game/entities/PlayerEntity.h"
#include "game/entities/PortalEntity.h"
#include "game/entities/ProjectileTemplates.h"
#include "game/entities/ShieldPickup.h"
#include "game/entities/SurvivalBaseEntity.h"
#include "game/entities/UpgradePickup.h"
#include "game/entities/WaveContinuePickup.h"
#include "game/entities/WeaponPickup.h"
#include "game/modes/BombCapturePointEntity.h"
#include "game/modes/BombSpawnerEntity.h"
#include "game/modes/FuelCellSpawnerEntity.h"
#include "game/modes/GameModeBattleBall.h"
#include "game/modes/GameModeDuel.h"
#include "game/modes/GameModeFFA.h"
#include "game/modes/GameModeFuelFrenzy.h"
#include "game/modes/GameModeInfected.h"
#include "game/modes/GameModePractice.h"
#include "game/modes/GameModeSurvival.h"
#include "game/modes/GameModeTDM.h"

namespace skyrend::game {

namespace {

// Reads the whole file unchanged. Binary mode matters because arena files come through here as
// well as JSON, and newline translation would alter their bytes on some platforms.
std::string ReadText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw ServerContentError("Cannot read " + path.string());
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Takes an instance from the type's pool, names it and hands its ownership to the table. The name
// is set before registration, and it is what lookups such as FindByName go by.
template <class T>
void Register(vireo::EntityTable& table, const char* name) {
    vireo::Pooled<T> entity = vireo::ObjectPool<T>::Get();
    entity->SetName(name);
    table.RegisterEntityTemplate(vireo::PooledCast<vireo::INetworkedEntity>(std::move(entity)));
}

// The pickups, the cloak ring, the flame and the projectiles the pawns and modes make. A manifest's flame
// template is kept; without one the default flame is added.
void RegisterCombatTemplates(vireo::EntityTable& table) {
    Register<ShieldPickup>(table, "ShieldPickup");
    Register<DoubleDamagePickup>(table, "DoubleDamagePickup");
    Register<InvisibilityPickup>(table, "InvisibilityPickup");
    Register<WeaponPickup>(table, "WeaponPickup");
    Register<UpgradePickup>(table, "UpgradePickup");
    Register<WaveContinuePickup>(table, "WaveContinuePickup");
    Register<CloakRingEntity>(table, "CloakRing");
    const auto* flame = table.FindByName<FlameEntity>(ServerContent::FlameTemplateName);
    if (flame == nullptr) {
        vireo::Pooled<FlameEntity> entity = vireo::ObjectPool<FlameEntity>::Get();
        entity->SetName(ServerContent::FlameTemplateName);
        // The default flame uses its name as its GUID too, giving the projectile templates below a
        // fixed value to refer to.
        entity->SetGUID(ServerContent::FlameTemplateName);
        // The raw pointer is taken before the move, because the pooled handle gives up the entity
        // on the next line and the GUID is still needed afterwards.
        flame = entity.get();
        table.RegisterEntityTemplate(vireo::PooledCast<vireo::INetworkedEntity>(std::move(entity)));
    }
    // Comes last because the projectile templates are given the flame's GUID, so a flame, from the
    // manifest or the default, must be settled first.
    RegisterProjectileTemplates(table, flame->GUID());
}

}  // namespace

std::shared_ptr<data::DataService> ServerContent::LoadStaticData(const std::filesystem::path& contentDir,
                                                                 std::shared_ptr<zarvo::IZarvoLog> logger) {
    const std::filesystem::path path = contentDir / "StaticData" / "StaticData.json";
    std::shared_ptr<data::StaticData> document;
    try {
        document = data::ParseRecord<data::StaticData>(ReadText(path));
    } catch (const ServerContentError&) {
        throw;
    } catch (const std::exception& e) {
        throw ServerContentError("Cannot parse " + path.string() + ": " + e.what());
    }
    auto service = std::make_shared<data::DataService>(std::move(logger));
    service->Configure(std::move(document));
    return service;
}

// Builds a cache keyed by map ID; a map with asset "Foo" is read from Arena/Foo.dat. Without a map
// list the cache is returned empty, not null. One unreadable arena aborts the whole load, and the
// arenas read so far are discarded with the cache.
std::shared_ptr<ArenaCache> ServerContent::LoadArenas(const std::filesystem::path& contentDir,
                                                      const data::IDataService& data,
                                                      zarvo::IZarvoLog& logger) {
    auto cache = std::make_shared<ArenaCache>();
    const auto maps = data.Maps();
    if (!maps) return cache;
    for (const auto& map : *maps) {
        // An empty asset would otherwise lead to a file named just ".dat".
        if (!map || map->Asset.empty()) continue;
        const std::filesystem::path path = contentDir / "Arena" / (map->Asset + ".dat");
        if (!std::filesystem::exists(path)) {
            logger.Log("[SERVER] No arena file for map {0} ({1})", map->ID, map->Asset);
            continue;
        }
        const std::string bytes = ReadText(path);
        auto arena = std::make_shared<Arena>(logger);
        try {
            // The span only borrows the bytes, which live until the end of this loop pass.
            arena->LoadSceneInfo(
                std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
        } catch (const std::exception& e) {
            throw ServerContentError("Cannot read the arena " + path.string() + ": " + e.what());
        }
        (*cache)[map->ID] = std::move(arena);
    }
    return cache;
}

namespace {

// The game modes RegisterEntityTemplates registers, by their templates' names.
constexpr std::array<std::string_view, 8> GameModeTemplates{
    "FreeForAll", "TeamDeathmatch", "FuelFrenzy", "Duel", "Infected", "Practice", "BattleBall", "Survival"};

}  // namespace

// The match is exact and case-sensitive: "Duel" is hosted, "duel" is not. A mode registered below
// but absent from the list is reported as not hosted, and a listed name without a registration is
// reported as hosted with no template behind it, so both places must change together.
bool ServerContent::HostsGameMode(std::string_view asset) {
    return std::find(GameModeTemplates.begin(), GameModeTemplates.end(), asset) != GameModeTemplates.end();
}

// Names given as constants are shared with the mode that owns them, so renaming one there carries
// over here. The literal mode names have to equal the entries in GameModeTemplates.
void ServerContent::RegisterEntityTemplates(vireo::EntityTable& table) {
    Register<SessionEntity>(table, "SessionEntity");
    Register<PlayerEntity>(table, "Player");
    Register<PawnEntity>(table, "Pawn");
    Register<GameModeFFA>(table, "FreeForAll");
    Register<GameModeTDM>(table, "TeamDeathmatch");
    Register<GameModeFuelFrenzy>(table, "FuelFrenzy");
    Register<GameModeDuel>(table, "Duel");
    Register<GameModeInfected>(table, "Infected");
    Register<GameModePractice>(table, "Practice");
    Register<PortalEntity>(table, "Portal");
    Register<JumperEntity>(table, "Jumper");
    Register<HealthPickup>(table, "HealthPickup");
    Register<PerkChargePickup>(table, "PerkChargePickup");
    Register<FuelCellPickup>(table, GameModeFuelFrenzy::FuelCellPickupName);
    Register<FuelCellSpawnerEntity>(table, GameModeFuelFrenzy::FuelCellSpawnerName);
    Register<GameModeBattleBall>(table, "BattleBall");
    Register<BombEntity>(table, GameModeBattleBall::BombName);
    Register<BombCapturePointEntity>(table, GameModeBattleBall::BombCapturePointName);
    Register<BombSpawnerEntity>(table, GameModeBattleBall::BombSpawnerName);
    Register<GameModeSurvival>(table, "Survival");
    Register<SurvivalBaseEntity>(table, GameModeSurvival::SurvivalBaseName);
    // A manifest's flame is kept only if it is already in the table at this point, so manifest
    // templates must be registered before this method is called.
    RegisterCombatTemplates(table);
    RegisterBotEntities(table);
    RegisterRobotEntities(table);
}

}  // namespace skyrend::game
