#pragma once
// The console commands of a match room ("sv_..."), bound to the room core's engine when the room is built
// and run by the room tick from its command queue. Arguments are converted by the command engine: a wrong
// count or an unconvertible value fails with "Invalid parameters" before anything changes. A command naming
// an unknown player id does nothing (sv_set_loadout warns); one acting on a pawn does nothing while the
// player controls none. Changes of mode, stage or map check their records and arenas before the running
// mode goes, so a bad id leaves the match as it was. Room work thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "foundation/util/Reflection.h"
#include "game/core/IArena.h"
#include "game/server/ServerUser.h"

namespace vireo {
class IServerClient;
}

namespace skyrend::game {

class IGameMode;
class PawnEntity;
class PlayerEntity;
class SkyrendGameCore;

class RoomCommands {
public:
    static constexpr float InvisibilityDuration = 10000000.0f;
    static constexpr std::int32_t KillDamage = 9999;
    static constexpr double ForcedBountyDelay = 1.0;
    static constexpr std::int32_t SurvivalGameModeID = 7;
    static constexpr const char* ProjectileTemplate = "Projectile";

    // What the commands reach beyond the core; a missing hook makes its commands do nothing.
    struct Context {
        // The maps that can be loaded.
        std::shared_ptr<const ArenaCache> Arenas;
        std::function<void()> RefreshStaticData;
        std::function<void(const vireo::IServerClient&, const std::string& reason)> Disconnect;
        // Runs `visit` on the server's record of the client under the server's lock; false without one.
        std::function<bool(const vireo::IServerClient&, const std::function<void(ServerUser&)>&)> UpdateUser;
        std::function<void(PlayerEntity&, std::int32_t loadout)> SetPlayerLoadoutAndSpawn;
        std::function<void()> RefreshLoadouts;
        // The room's bots: a Medium bot at the mode's spawn point (none when it could make none), and the
        // console's bot at the spawn anchor of that name.
        std::function<PlayerEntity*()> CreateBot;
        std::function<void(const std::string& spawnName, bool facingRight, std::int32_t health,
                           bool allowHealthRecharge, bool suppressSpawns, bool disableSelfDamage,
                           const std::optional<std::string>& nameOverride)>
            CreateBotAt;
    };

    // `core` must outlive this object, and this object the engine it is bound to.
    RoomCommands(SkyrendGameCore& core, Context context);

    void RefreshStaticData();
    void KickPlayer(std::uint16_t playerID);
    void AddBots(std::int32_t botCount);
    void CreateBotAt(const std::string& spawnName, bool facingRight, std::int32_t health,
                     bool allowHealthRecharge, bool preventRespawn, bool disableSelfDamage,
                     const std::string& nameOverride);
    void CreateBot();
    void RemoveBots(std::int32_t botCount);
    void RemoveBotsFromTeam(std::int32_t botCount, std::int32_t team);
    void ChangeMode(std::int32_t modeID);
    void ChangeStage(std::int32_t stageID);
    void BeginIdle();
    void BeginSkirmish();
    void StartGame();
    void EndGame();
    void GiveWeapon(std::uint16_t playerID, std::int32_t weaponID);
    void SetInvisible(std::uint16_t playerID);
    void ForceBounty(std::uint16_t playerID);
    void ForceBountyInfinite(std::uint16_t playerID);
    void SetIdleTime(std::int32_t idleTime);
    void Kill(std::uint16_t playerID);
    void Stick(std::uint16_t playerID, std::int32_t weaponID);
    void SetBotDifficulty(const std::string& value);
    void SetBotWeapon(std::int32_t weaponID);
    void ResetPerkCharge(std::uint16_t playerID);
    void TierPerkCharge(std::uint16_t playerID);
    void MaxPerkCharge(std::uint16_t playerID);
    void ChangePerk(std::uint16_t playerID, std::int32_t perkType);
    void AddTime(float seconds);
    void ChangeMap(std::int32_t mapID);
    void SetLoadout(std::uint16_t playerID, std::int32_t loadoutIndex);
    void ChangeFuelRegen(float regenPerSecond);
    void ChangeFuelDelay(float seconds);
    void ChangeReloadMultiplier(std::uint16_t playerID, float multiplier);
    void Pause();
    void Resume();

    // Stored by sv_idle_time; nothing reads it yet.
    float AutoKickTime() const noexcept { return _autoKickTime; }
    std::int32_t DebugPauseCount() const noexcept { return _debugPauseCount; }

    static void Describe(zarvo::TypeBuilder<RoomCommands>& t);

private:
    PlayerEntity* PlayerWithPawn(std::uint16_t playerID) const;
    bool HasArena(std::int32_t mapID) const;
    void TryScheduleBounty(PlayerEntity& player) const;

    SkyrendGameCore& _core;
    Context _context;
    float _autoKickTime = 0.0f;
    std::int32_t _debugPauseCount = 0;
};

}  // namespace skyrend::game
