/*
 * Carries out operator actions on a running match room. A call resolves its plain ids through the
 * core into a player, pawn, weapon, stage or mode, and gives up quietly when a needed one is
 * missing, apart from a few cases that log. Work beyond the core goes through the hooks in the
 * context, which are tested before they are called. Describe ties the methods to their console
 * names. Commands that replace the match validate first, tear the old mode down next and build the
 * new one last, and that order must be kept.
 */
#include "game/server/RoomCommands.h"

#include <optional>
#include <vector>

#include "game/ai/BotPlayerEntity.h"
#include "game/core/DamageMessage.h"
#include "game/core/SessionEntity.h"
#include "game/core/SkyrendGameCore.h"
#include "game/entities/EntityMessages.h"
#include "game/entities/IDamageable.h"
#include "game/entities/ILogicalEntity.h"
#include "game/entities/IPawn.h"
#include "game/entities/PawnEntity.h"
#include "game/entities/PerkType.h"
#include "game/entities/PlayerEntity.h"
#include "game/entities/ProjectileEntity.h"
#include "game/entities/WeaponContext.h"
#include "game/modes/BotConfig.h"
#include "game/modes/IGameMode.h"
#include "game/server/SkyrendRoom.h"
#include "netcode/commands/Command.h"

namespace skyrend::game {
namespace {

// Delivers `message` to the entity when it handles that message type.
template <class M>
bool Deliver(vireo::GameEntity* entity, const M& message) {
    // dynamic_cast yields null both for a null entity and for one that does not implement the
    // handler for M, so both cases end as false instead of a crash.
    auto* handler = dynamic_cast<IMessageHandler<M>*>(entity);
    if (handler == nullptr) return false;
    handler->ReceiveMessage(message);
    return true;
}

// A weapon without a type counts as primary.
void Equip(IPawn& pawn, const WeaponRef& weapon) {
    // Dereferences `weapon` unchecked, so callers must rule out a null reference first, as
    // GiveWeapon and SetBotWeapon do.
    if (!weapon->WeaponType || weapon->WeaponType->IsPrimary) {
        pawn.SetPrimaryWeapon(weapon);
    } else {
        pawn.SetSecondaryWeapon(weapon);
    }
}

}  // namespace

// The context is taken by value and moved in, so this object owns its hooks, while the core is
// only referenced.
RoomCommands::RoomCommands(SkyrendGameCore& core, Context context)
    : _core(core), _context(std::move(context)) {}

// Folds "no such player" and "player controls nothing" into one null, so callers test a single
// pointer. The controlled entity may still be of another kind than a command needs, which is why
// Kill and Stick cast it again.
PlayerEntity* RoomCommands::PlayerWithPawn(std::uint16_t playerID) const {
    PlayerEntity* player = _core.FindPlayerByID(playerID);
    return player != nullptr && player->ControlledEntity() != nullptr ? player : nullptr;
}

// An entry holding a null arena counts as missing, and without a cache no map is available, so
// ChangeStage and ChangeMap then refuse every id.
bool RoomCommands::HasArena(std::int32_t mapID) const {
    if (!_context.Arenas) return false;
    const auto found = _context.Arenas->find(mapID);
    return found != _context.Arenas->end() && found->second != nullptr;
}

// ---- server and players ----

void RoomCommands::RefreshStaticData() {
    if (_context.RefreshStaticData) _context.RefreshStaticData();
}

void RoomCommands::KickPlayer(std::uint16_t playerID) {
    const PlayerEntity* player = _core.FindPlayerByID(playerID);
    // The client is dereferenced below, so a player without one is passed over just as a bot is.
    if (player == nullptr || !player->IsHuman() || player->OwnerClient == nullptr || !_context.Disconnect)
        return;
    // The reason handed over is a message key, not finished text.
    _context.Disconnect(*player->OwnerClient, SkyrendRoom::KickedMessageKey);
}

void RoomCommands::SetIdleTime(std::int32_t idleTime) {
    _autoKickTime = static_cast<float>(idleTime);
}

// ---- bots ----

void RoomCommands::AddBots(std::int32_t botCount) {
    const SessionEntity* session = _core.Session;
    if (session == nullptr || !_context.CreateBot) return;
    // A zero or negative count never enters the loop.
    for (std::int32_t i = 0; i < botCount; ++i) {
        // The player count is read again on each pass because a created bot may have taken a slot.
        // With MaxPlayers 8, six players and a count of 5, two bots join and the third pass stops
        // at 8 >= 8.
        if (static_cast<std::int32_t>(_core.Players().size()) >= session->MaxPlayers) return;
        // The first failure ends the whole run, so a spawn that cannot succeed is not requested
        // over and over.
        if (_context.CreateBot() == nullptr) return;
    }
}

void RoomCommands::CreateBotAt(const std::string& spawnName, bool facingRight, std::int32_t health,
                               bool allowHealthRecharge, bool preventRespawn, bool disableSelfDamage,
                               const std::string& nameOverride) {
    if (!_context.CreateBotAt) return;
    // A command line always carries the name; an empty one keeps the bot's own.
    const std::optional<std::string> name = nameOverride.empty() ? std::nullopt : std::optional(nameOverride);
    // `preventRespawn` arrives in the hook as `suppressSpawns`. The flags are matched by position
    // only, so swapping two of them would still compile and silently change the bot.
    _context.CreateBotAt(spawnName, facingRight, health, allowHealthRecharge, preventRespawn,
                         disableSelfDamage, name);
}

// Makes one bot without the MaxPlayers comparison of AddBots; any limit here is up to the hook,
// and the returned bot is not looked at.
void RoomCommands::CreateBot() {
    if (_context.CreateBot) _context.CreateBot();
}

void RoomCommands::RemoveBots(std::int32_t botCount) {
    _core.RemoveBots(botCount);
}

void RoomCommands::RemoveBotsFromTeam(std::int32_t botCount, std::int32_t team) {
    // Only 0 to 255 get through, so -1 or 256 is dropped before the cast instead of turning into
    // some team value.
    if (team < 0 || team > 0xFF) return;
    _core.RemoveBotsFromTeam(botCount, static_cast<GameTeam>(team));
}

void RoomCommands::SetBotDifficulty(const std::string& value) {
    struct Word {
        const char* Text;
        // Empty for the words that change only the behavior; the bot then keeps the difficulty it
        // had.
        std::optional<BotDifficulty> Difficulty;
        BotBehavior Behavior;
    };
    static constexpr Word Words[] = {
        {"tutorial", BotDifficulty::Tutorial, BotBehavior::Active},
        {"easy", BotDifficulty::Easy, BotBehavior::Active},
        {"medium", BotDifficulty::Medium, BotBehavior::Active},
        {"hard", BotDifficulty::Hard, BotBehavior::Active},
        {"still", std::nullopt, BotBehavior::Still},
        {"quiet", std::nullopt, BotBehavior::Quiet},
        {"jumping", std::nullopt, BotBehavior::Jumping},
    };
    const Word* word = nullptr;
    for (const Word& candidate : Words) {
        // Compares the text exactly, so "easy" matches and "Easy" does not. The words are
        // distinct, so at most one candidate is ever picked.
        if (value == candidate.Text) word = &candidate;
    }
    if (word == nullptr) return;
    // Applies to the bots present now. The choice is not stored here, so a bot created later does
    // not pick it up from this command.
    for (PlayerEntity* player : _core.Bots) {
        auto* bot = dynamic_cast<BotPlayerEntity*>(player);
        // Skips null entries as well as players that are not of the bot class.
        if (bot == nullptr) continue;
        // "hard" followed by "still" changes only the behavior the second time, while "easy" after
        // that sets both, since the difficulty words also carry Active.
        if (word->Difficulty) bot->SetDifficulty(*word->Difficulty);
        bot->SetBehavior(word->Behavior);
    }
}

void RoomCommands::SetBotWeapon(std::int32_t weaponID) {
    const WeaponRef weapon = _core.GameData().GetWeapon(weaponID);
    // Tested once before the loop because Equip dereferences the weapon for each bot.
    if (!weapon) return;
    for (PlayerEntity* bot : _core.Bots) {
        // Bots that control no pawn at this moment are passed over; the weapon goes to the pawn,
        // not to the bot's loadouts.
        if (IPawn* pawn = bot != nullptr ? bot->ControlledPawn() : nullptr) Equip(*pawn, weapon);
    }
}

// ---- the round ----

void RoomCommands::ChangeMode(std::int32_t modeID) {
    const auto record = _core.GameData().GetGameMode(modeID);
    // Leaving here keeps the running mode untouched, because nothing has been torn down yet.
    if (!record) return;
    _core.Logger().Log("Changing game mode to {0}", record->Name);
    // The old mode must finish its cleanup before its successor is spawned, or the two would
    // overlap. A room without a mode goes straight to the spawn.
    if (IGameMode* mode = _core.GameMode()) mode->Teardown();
    _core.SpawnGameMode(*record);
}

void RoomCommands::ChangeStage(std::int32_t stageID) {
    const auto stage = _core.GameData().GetStage(stageID);
    const auto survival = _core.GameData().GetGameMode(SurvivalGameModeID);
    // All three conditions are settled before Teardown: the stage exists, the survival mode record
    // exists, and the stage's own map has an arena. Failing later would leave the room with no
    // mode.
    if (!stage || !survival || !HasArena(stage->MapID)) return;
    _core.Logger().Log("Changing stage to {0}", stage->Name);
    if (IGameMode* mode = _core.GameMode()) mode->Teardown();
    // Here the mode is spawned before the stage is loaded, the reverse of ChangeMap, which loads
    // its map first.
    _core.SpawnGameMode(*survival);
    _core.LoadStage(stage);
}

void RoomCommands::ChangeMap(std::int32_t mapID) {
    SessionEntity* session = _core.Session;
    if (session == nullptr) return;
    // The mode stays the same across a map change: its record is looked up from the session's
    // current id before anything is removed, and spawned afresh at the end.
    const auto record = _core.GameData().GetGameMode(session->ModeID);
    if (!record || !HasArena(mapID)) {
        _core.Logger().LogWarning("[SERVER] Cannot change to map {0} with game mode {1}", mapID,
                                  session->ModeID);
        return;
    }
    // MaxPlayers serves as an upper bound for the count, so the request covers all bots as long as
    // the room holds no more than that. They go while the old mode and map are still in place.
    _core.RemoveBots(session->MaxPlayers);
    if (IGameMode* mode = _core.GameMode()) mode->Teardown();
    _core.LoadMap(mapID);
    _core.SpawnGameMode(*record);
    // Runs last because loadouts depend on the match: RoomLoadouts asks the current mode whether
    // it overrides them, so an earlier refresh would consult the wrong mode.
    if (_context.RefreshLoadouts) _context.RefreshLoadouts();
}

// This command and the following ones up to AddTime only pass the request to the current mode,
// which carries out the phase change itself; without a mode they have no effect.
void RoomCommands::BeginIdle() {
    if (IGameMode* mode = _core.GameMode()) mode->BeginIdle();
}

void RoomCommands::BeginSkirmish() {
    if (IGameMode* mode = _core.GameMode()) mode->BeginSkirmish();
}

void RoomCommands::StartGame() {
    if (IGameMode* mode = _core.GameMode()) mode->BeginStarting();
}

void RoomCommands::EndGame() {
    if (IGameMode* mode = _core.GameMode()) mode->EndGame();
}

void RoomCommands::AddTime(float seconds) {
    if (IGameMode* mode = _core.GameMode()) mode->AddGameTime(seconds);
}

// Writes the session's own field, so the setting belongs to the match as a whole and not to one
// player or pawn. ChangeFuelDelay works the same way.
void RoomCommands::ChangeFuelRegen(float regenPerSecond) {
    if (SessionEntity* session = _core.Session) session->FuelRegenAmount = regenPerSecond;
}

void RoomCommands::ChangeFuelDelay(float seconds) {
    if (SessionEntity* session = _core.Session) session->FuelRegenDelay = seconds;
}

void RoomCommands::Pause() {
    IGameMode* mode = _core.GameMode();
    if (mode == nullptr) return;
    // Counted only once a mode is known to exist, so the first effective pause passes 1 and the
    // next 2. Resume leaves the counter alone, which keeps the numbers of successive pauses
    // distinct.
    ++_debugPauseCount;
    mode->BeginReconnectPaused(_debugPauseCount);
}

void RoomCommands::Resume() {
    if (IGameMode* mode = _core.GameMode()) mode->BeginReconnectResume();
}

// ---- weapons, damage and effects ----

void RoomCommands::GiveWeapon(std::uint16_t playerID, std::int32_t weaponID) {
    const WeaponRef weapon = _core.GameData().GetWeapon(weaponID);
    const PlayerEntity* player = _core.FindPlayerByID(playerID);
    IPawn* pawn = player != nullptr ? player->ControlledPawn() : nullptr;
    // Both lookups must succeed before Equip, which then chooses the slot from the weapon's type;
    // the caller cannot choose it.
    if (weapon && pawn != nullptr) Equip(*pawn, weapon);
}

void RoomCommands::SetInvisible(std::uint16_t playerID) {
    if (const PlayerEntity* player = PlayerWithPawn(playerID)) {
        // The result of Deliver is dropped, so a controlled entity that does not handle this
        // message simply stays as it is.
        Deliver(player->ControlledEntity(), InvisibilityMessage{InvisibilityDuration});
    }
}

void RoomCommands::Kill(std::uint16_t playerID) {
    const PlayerEntity* player = PlayerWithPawn(playerID);
    if (player == nullptr) return;
    vireo::GameEntity* pawn = player->ControlledEntity();
    const auto* damageable = dynamic_cast<const IDamageable*>(pawn);
    // A pawn that currently refuses damage is left alone, so this command does not override such
    // protection.
    if (damageable == nullptr || !damageable->CanTakeDamage()) return;
    DamageMessage damage;
    // The kill is an ordinary damage message with a large amount, so the pawn's own damage
    // handling runs instead of the entity being removed from outside. The remaining fields keep
    // their defaults.
    damage.Damage = KillDamage;
    Deliver(pawn, damage);
}

void RoomCommands::Stick(std::uint16_t playerID, std::int32_t weaponID) {
    PlayerEntity* player = PlayerWithPawn(playerID);
    const WeaponRef weapon = _core.GameData().GetWeapon(weaponID);
    // Needs the concrete PawnEntity, since its position is read and it is passed to the
    // projectile's Stick below.
    auto* pawn = player != nullptr ? dynamic_cast<PawnEntity*>(player->ControlledEntity()) : nullptr;
    if (pawn == nullptr || !weapon) return;
    auto* projectile = dynamic_cast<ProjectileEntity*>(InstantiateProjectile(_core, ProjectileTemplate));
    // Null covers both a template that produced nothing and one that produced an entity of another
    // class.
    if (projectile == nullptr) {
        _core.Logger().LogError("Missing projectile template {0}", std::string(ProjectileTemplate));
        return;
    }
    // The projectile starts at the pawn's position and gets its weapon before Fire. The same
    // player is the shooter and the owner of the target, and Stick follows only once the shot has
    // been fired, with a zero vector.
    projectile->SetLaunchPosition(pawn->Position());
    projectile->SetWeaponInfo(weapon);
    projectile->Fire(player, Vector2D{}, 0.0f, false, false);
    projectile->Stick(*pawn);
    // A server-side shot spawns itself when fired.
    if (projectile->NetworkID().IsEmpty()) _core.Spawn(*projectile);
}

void RoomCommands::ChangeReloadMultiplier(std::uint16_t playerID, float multiplier) {
    const PlayerEntity* player = _core.FindPlayerByID(playerID);
    auto* pawn = player != nullptr ? dynamic_cast<PawnEntity*>(player->ControlledEntity()) : nullptr;
    // Set on the current pawn, not on the player, so the command has no effect while there is no
    // pawn to carry it.
    if (pawn != nullptr) pawn->SetBaseWeaponMultiplier(multiplier);
}

// ---- perks ----

void RoomCommands::ResetPerkCharge(std::uint16_t playerID) {
    if (PlayerEntity* player = PlayerWithPawn(playerID)) player->ResetPerkCharge();
}

void RoomCommands::TierPerkCharge(std::uint16_t playerID) {
    PlayerEntity* player = PlayerWithPawn(playerID);
    const IGameMode* mode = _core.GameMode();
    // The size of a tier belongs to the mode, so without a mode there is no amount to add. The
    // charge already collected is kept and one tier goes on top.
    if (player != nullptr && mode != nullptr) player->AddPerkCharge(mode->PerkChargeTierRequirement());
}

void RoomCommands::MaxPerkCharge(std::uint16_t playerID) {
    PlayerEntity* player = PlayerWithPawn(playerID);
    const IGameMode* mode = _core.GameMode();
    if (player == nullptr || mode == nullptr) return;
    // Clearing first makes the amount three full tiers whatever was there before. With a tier of
    // 100 and a charge of 250, the player gets 0 + 300; without the reset 300 would be added to
    // 250.
    player->ResetPerkCharge();
    player->AddPerkCharge(3 * mode->PerkChargeTierRequirement());
}

void RoomCommands::ChangePerk(std::uint16_t playerID, std::int32_t perkType) {
    constexpr auto None = static_cast<std::int32_t>(PerkType::None);
    // The other two slots are filled with None, so the named perk replaces the whole set. No pawn
    // is needed, unlike for the charge commands.
    if (PlayerEntity* player = _core.FindPlayerByID(playerID)) player->ChangePerk(perkType, None, None);
}

// ---- bounties and loadouts ----

void RoomCommands::TryScheduleBounty(PlayerEntity& player) const {
    // A player who already has a target or a result is left alone, so forcing twice does not
    // disturb a bounty under way.
    if (player.BountyTarget() != nullptr || player.BountyResultValue) return;
    player.WaitingToAssignBounty = true;
    // Only marks the player as waiting and sets the moment; no target is chosen here. At network
    // time 120.0 the bounty becomes due at 121.0.
    player.BountyScheduledTime = _core.NetworkTime() + ForcedBountyDelay;
}

void RoomCommands::ForceBounty(std::uint16_t playerID) {
    if (PlayerEntity* player = _core.FindPlayerByID(playerID)) TryScheduleBounty(*player);
}

void RoomCommands::ForceBountyInfinite(std::uint16_t playerID) {
    PlayerEntity* player = _core.FindPlayerByID(playerID);
    if (player == nullptr || player->OwnerClient == nullptr || !_context.UpdateUser) return;
    // Written by the visit through its reference capture and read after the hook returns, so the
    // hook must run the visit before returning. It stays false when the visit never ran or the
    // record holds no data.
    bool hasData = false;
    // The record is shared with the server's other readers: it is replaced, never changed in place.
    _context.UpdateUser(*player->OwnerClient, [&](ServerUser& user) {
        if (!user.Data) return;
        hasData = true;
        auto data = std::make_shared<data::ServerUserData>(*user.Data);
        data->BountyTime = 0;
        user.Data = std::move(data);
    });
    // Done after the hook returns, so the player is changed outside the server's lock and only
    // when the record was really updated.
    if (hasData) TryScheduleBounty(*player);
}

void RoomCommands::SetLoadout(std::uint16_t playerID, std::int32_t loadoutIndex) {
    PlayerEntity* player = _core.FindPlayerByID(playerID);
    if (player == nullptr) {
        _core.Logger().LogWarning("[SERVER] Requested loadout change for player which doesn't exist");
        return;
    }
    // Selection and respawn are both left to the hook; the index is passed on as given.
    if (_context.SetPlayerLoadoutAndSpawn) _context.SetPlayerLoadoutAndSpawn(*player, loadoutIndex);
}

// ---- binding ----

void RoomCommands::Describe(zarvo::TypeBuilder<RoomCommands>& t) {
    using vireo::Command;
    using C = vireo::CommandContext;
    using R = RoomCommands;
    // Command names do not always mirror the methods, as with AddBots and "sv_add_bot". Arguments
    // are converted to the parameter types of the bound method, so changing a signature here
    // changes what must be typed.
    t.Name("Skyrend.RoomCommands");
    t.Method("RefreshStaticData", &R::RefreshStaticData, Command("sv_refresh_static_data", C::All));
    t.Method("KickPlayer", &R::KickPlayer, Command("sv_kick_player", C::All));
    t.Method("AddBots", &R::AddBots, Command("sv_add_bot", C::All));
    t.Method("CreateBotAt", &R::CreateBotAt, Command("sv_create_bot_at", C::All));
    t.Method("CreateBot", &R::CreateBot, Command("sv_create_bot", C::All));
    t.Method("RemoveBots", &R::RemoveBots, Command("sv_remove_bot", C::All));
    t.Method("RemoveBotsFromTeam", &R::RemoveBotsFromTeam, Command("sv_remove_bot_from_team", C::All));
    t.Method("ChangeMode", &R::ChangeMode, Command("sv_change_mode", C::All));
    t.Method("ChangeStage", &R::ChangeStage, Command("sv_change_stage", C::All));
    t.Method("BeginIdle", &R::BeginIdle, Command("sv_idle", C::All));
    t.Method("BeginSkirmish", &R::BeginSkirmish, Command("sv_skirmish", C::All));
    t.Method("StartGame", &R::StartGame, Command("sv_start_game", C::All));
    t.Method("EndGame", &R::EndGame, Command("sv_end_game", C::All));
    t.Method("GiveWeapon", &R::GiveWeapon, Command("sv_give_weapon", C::All));
    t.Method("SetInvisible", &R::SetInvisible, Command("sv_set_invisible", C::All));
    t.Method("ForceBounty", &R::ForceBounty, Command("sv_force_bounty", C::All));
    t.Method("ForceBountyInfinite", &R::ForceBountyInfinite, Command("sv_force_bounty_infinite", C::All));
    t.Method("SetIdleTime", &R::SetIdleTime, Command("sv_idle_time", C::All));
    t.Method("Kill", &R::Kill, Command("sv_kill", C::All));
    t.Method("Stick", &R::Stick, Command("sv_stick", C::All));
    // This command and the next are bound with C::Server, while all the others use C::All.
    t.Method("SetBotDifficulty", &R::SetBotDifficulty, Command("sv_bot_difficulty", C::Server));
    t.Method("SetBotWeapon", &R::SetBotWeapon, Command("sv_bot_weapon", C::Server));
    t.Method("ResetPerkCharge", &R::ResetPerkCharge, Command("sv_reset_perk_charge", C::All));
    t.Method("TierPerkCharge", &R::TierPerkCharge, Command("sv_tier_perk_charge", C::All));
    t.Method("MaxPerkCharge", &R::MaxPerkCharge, Command("sv_max_perk_charge", C::All));
    t.Method("ChangePerk", &R::ChangePerk, Command("sv_change_perk", C::All));
    t.Method("AddTime", &R::AddTime, Command("sv_add_time", C::All));
    t.Method("ChangeMap", &R::ChangeMap, Command("sv_change_map", C::All));
    t.Method("SetLoadout", &R::SetLoadout, Command("sv_set_loadout", C::All));
    t.Method("ChangeFuelRegen", &R::ChangeFuelRegen, Command("sv_change_fuel_regen", C::All));
    t.Method("ChangeFuelDelay", &R::ChangeFuelDelay, Command("sv_change_fuel_delay", C::All));
    t.Method("ChangeReloadMultiplier", &R::ChangeReloadMultiplier,
             Command("sv_change_reload_multiplier", C::All));
    t.Method("Pause", &R::Pause, Command("sv_pause", C::All));
    t.Method("Resume", &R::Resume, Command("sv_resume", C::All));
}

}  // namespace skyrend::game
