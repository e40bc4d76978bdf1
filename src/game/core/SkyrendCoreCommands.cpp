/*
 * Changes a running match on a console command. A handler typically turns a player id into a
 * player or that player's pawn through the core, then sets a field or calls the game code that
 * owns the effect. Describe ties the handlers to their console names and to the contexts in which
 * they are offered, and the core binds the object to its engine while it is being constructed.
 */
#include "game/core/SkyrendCoreCommands.h"

#include "game/core/IMatchClient.h"
#include "game/core/KillScoring.h"
#include "game/core/SkyrendGameCore.h"
#include "game/core/SkyrendNetworkMessages.h"
#include "game/entities/IPlayableEntity.h"
#include "game/entities/PawnEntity.h"
#include "game/entities/PlayerEntity.h"
#include "game/modes/IGameMode.h"
#include "game/modes/IWaveMode.h"
#include "netcode/commands/Command.h"

namespace skyrend::game {

namespace {
// A cast from null gives null, so a player who controls nothing and one who controls some other
// kind of entity look the same to the caller.
PawnEntity* PawnControlledBy(const PlayerEntity& player) {
    return dynamic_cast<PawnEntity*>(player.ControlledEntity());
}
}  // namespace

// One null result covers both an unknown id and a player without a pawn, which lets the pawn
// commands make do with a single test.
PawnEntity* SkyrendCoreCommands::PawnOf(std::uint16_t playerID) const {
    const PlayerEntity* player = _core.FindPlayerByID(playerID);
    return player != nullptr ? PawnControlledBy(*player) : nullptr;
}

void SkyrendCoreCommands::SetScores(std::int32_t team1Score, std::int32_t team2Score) {
    IGameMode* mode = _core.GameMode();
    // There is no mode until the core has spawned its first one, and for a moment while it swaps
    // modes.
    if (mode == nullptr) return;
    mode->SetTeam1Score(team1Score);
    mode->SetTeam2Score(team2Score);
}

void SkyrendCoreCommands::Airstrike(std::uint16_t playerID, std::int32_t perkType) {
    if (PlayerEntity* player = _core.FindPlayerByID(playerID))
        KillScoring::StartAirstrike(_core, *player, perkType);
}

void SkyrendCoreCommands::SetMinHealth(std::uint16_t playerID, std::int32_t hitPoints) {
    if (PawnEntity* pawn = PawnOf(playerID)) pawn->MinHealth = hitPoints;
}

void SkyrendCoreCommands::SetTimeScale(float scale) {
    // On a server the core also sends the change to the room, so clients are told of it too.
    _core.ChangeTimeScale(scale);
}

void SkyrendCoreCommands::SetVelocity(std::uint16_t playerID, float x, float y) {
    if (PawnEntity* pawn = PawnOf(playerID)) pawn->SetVelocity(Vector2D{x, y});
}

void SkyrendCoreCommands::SetInfiniteJetpack(std::uint16_t playerID, bool on) {
    if (PawnEntity* pawn = PawnOf(playerID)) pawn->InfiniteJetpack = on;
}

void SkyrendCoreCommands::FreezeInput(std::uint16_t playerID, bool freeze) {
    const PlayerEntity* player = _core.FindPlayerByID(playerID);
    if (player == nullptr) return;
    // Goes through the playable interface instead of PawnOf, so it also reaches a controlled
    // entity that is playable without being a PawnEntity.
    if (IPlayableEntity* playable = player->ControlledPlayable()) playable->SetDisableInputs(freeze);
}

void SkyrendCoreCommands::RequestSpectate() {
    IMatchClient* client = _core.Client();
    if (client == nullptr) return;
    // The request has no payload: the message is opened and closed at once, and its id says it
    // all.
    client->EndMessage(client->BeginMessage(MessageId(SkyrendNetworkMessages::MsgRequestSpectate)),
                       vireo::QoSChannel::Reliable);
}

void SkyrendCoreCommands::DisableExternalForce(std::uint16_t playerID, bool disabled) {
    if (PawnEntity* pawn = PawnOf(playerID)) pawn->DisableAddForce = disabled;
}

void SkyrendCoreCommands::SetFuel(std::uint16_t playerID, float fuel) {
    if (PawnEntity* pawn = PawnOf(playerID)) pawn->SetFuel(fuel);
}

// Null can mean an unknown player, a missing pawn or whatever null the pawn itself returns for
// that slot. Callers test the result before use.
IWeaponContext* SkyrendCoreCommands::WeaponContextOf(std::uint16_t playerID, bool secondary) const {
    const PawnEntity* pawn = PawnOf(playerID);
    if (pawn == nullptr) return nullptr;
    return secondary ? pawn->SecondaryWeaponContext() : pawn->PrimaryWeaponContext();
}

void SkyrendCoreCommands::SetWeaponMultiplier(std::uint16_t playerID, float multiplier, bool secondary) {
    if (IWeaponContext* context = WeaponContextOf(playerID, secondary)) context->SetMultiplier(multiplier);
}

void SkyrendCoreCommands::RefreshSecondary(std::uint16_t playerID) {
    if (PawnEntity* pawn = PawnOf(playerID)) pawn->ResetSecondaryWeaponCharge();
}

void SkyrendCoreCommands::SetRegenMultiplier(std::uint16_t playerID, float multiplier, bool secondary) {
    if (IWeaponContext* context = WeaponContextOf(playerID, secondary))
        context->SetRegenMultiplier(multiplier);
}

void SkyrendCoreCommands::SetBotTarget(std::uint16_t playerID) {
    // An unknown id clears the override: bots pick their own targets again.
    _core.Cheats().BotTargetOverride =
        vireo::GameEntityReference<PlayerEntity>(_core.FindPlayerByID(playerID));
}

void SkyrendCoreCommands::SetGodMode(std::uint16_t playerID, bool on) {
    if (PlayerEntity* player = _core.FindPlayerByID(playerID)) player->GodMode = on;
}

void SkyrendCoreCommands::SetQuadDamage(std::uint16_t playerID, bool on) {
    if (PlayerEntity* player = _core.FindPlayerByID(playerID)) player->QuadDamage = on;
}

void SkyrendCoreCommands::GiveXP(std::uint16_t playerID, std::int32_t points) {
    // Adds straight to the score without going through KillScoring, which GiveMedal does use. A
    // negative amount lowers the score.
    if (PlayerEntity* player = _core.FindPlayerByID(playerID)) player->Score += points;
}

void SkyrendCoreCommands::GiveMedal(std::uint16_t playerID, std::int32_t medalID) {
    if (PlayerEntity* player = _core.FindPlayerByID(playerID))
        KillScoring::GiveMedal(_core, *player, medalID);
}

// Flips the flag of each controlled pawn on its own instead of setting one common value. Two pawns
// at on and off end up at off and on, and a second call brings both back.
void SkyrendCoreCommands::ForceJetpackDeath() {
    for (const PlayerEntity* player : _core.Players()) {
        if (PawnEntity* pawn = PawnControlledBy(*player)) pawn->ForceJetpackDeath = !pawn->ForceJetpackDeath;
    }
}

void SkyrendCoreCommands::FireFuelCells(std::uint16_t playerID) {
    if (PlayerEntity* player = _core.FindPlayerByID(playerID))
        player->DebugFireFuelCells = !player->DebugFireFuelCells;
}

void SkyrendCoreCommands::SetWave(std::int32_t wave) {
    // Waves are counted from 1, so zero and negative numbers are dropped before the mode is looked
    // at.
    if (wave < 1) return;
    // The cast gives null for a missing mode and for a mode without waves, so the command has no
    // effect there.
    if (auto* waves = dynamic_cast<IWaveMode*>(_core.GameMode())) waves->JumpToWave(wave);
}

// The prefix of a name does not decide where it runs; the context argument does. sv_set_velocity
// and sv_set_fuel, for example, are registered for all contexts, while sv_god is for the server
// alone. The quoted names are what a user types, so renaming one breaks existing console input
// even though the method stays.
void SkyrendCoreCommands::Describe(zarvo::TypeBuilder<SkyrendCoreCommands>& t) {
    using vireo::Command;
    using C = vireo::CommandContext;
    using S = SkyrendCoreCommands;
    t.Name("Skyrend.CoreCommands");
    t.Method("SetScores", &S::SetScores, Command("sv_set_scores", C::Server));
    t.Method("Airstrike", &S::Airstrike, Command("sv_airstrike", C::Server));
    t.Method("SetMinHealth", &S::SetMinHealth, Command("sv_min_hp", C::Server));
    t.Method("SetTimeScale", &S::SetTimeScale, Command("sv_set_timescale", C::Server));
    t.Method("SetVelocity", &S::SetVelocity, Command("sv_set_velocity", C::All));
    t.Method("SetInfiniteJetpack", &S::SetInfiniteJetpack, Command("sv_infinite_jetpack", C::All));
    t.Method("FreezeInput", &S::FreezeInput, Command("cl_freeze_input", C::Client));
    t.Method("RequestSpectate", &S::RequestSpectate, Command("cl_request_spectate", C::Client));
    t.Method("DisableExternalForce", &S::DisableExternalForce, Command("sv_disable_extforce", C::All));
    t.Method("SetWeaponMultiplier", &S::SetWeaponMultiplier, Command("sv_set_multiplier", C::All));
    t.Method("SetFuel", &S::SetFuel, Command("sv_set_fuel", C::All));
    t.Method("RefreshSecondary", &S::RefreshSecondary, Command("sv_refresh_secondary", C::Server));
    t.Method("SetRegenMultiplier", &S::SetRegenMultiplier, Command("sv_set_regen_multiplier", C::All));
    t.Method("SetBotTarget", &S::SetBotTarget, Command("sv_bot_target", C::Server));
    t.Method("SetGodMode", &S::SetGodMode, Command("sv_god", C::Server));
    t.Method("SetQuadDamage", &S::SetQuadDamage, Command("sv_quad_dmg", C::Server));
    t.Method("GiveXP", &S::GiveXP, Command("sv_give_xp", C::Server));
    t.Method("GiveMedal", &S::GiveMedal, Command("sv_give_medal", C::Server));
    t.Method("ForceJetpackDeath", &S::ForceJetpackDeath, Command("sv_force_jetpackdeath", C::Server));
    t.Method("FireFuelCells", &S::FireFuelCells, Command("sv_fire_fuel_cells", C::Server));
    t.Method("SetWave", &S::SetWave, Command("sv_set_wave", C::Server));
}

}  // namespace skyrend::game
