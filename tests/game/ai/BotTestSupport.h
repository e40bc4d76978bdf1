#pragma once
// A server match for the bot tests: the pawn tests' arena (or a shipped one), the bot player template, bots
// and humans with live pawns, an armed gun, and a stand-in projectile the core lists.

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "game/ai/BotPlayerEntity.h"
#include "game/arena/ArenaTestSupport.h"
#include "game/core/MatchRandom.h"
#include "game/entities/IProjectile.h"
#include "game/entities/PawnTestSupport.h"

namespace skyrend::game::test {

struct BotWorld {
    PawnWorld World;
    BotPlayerEntity* Template = World.AddTemplate<BotPlayerEntity>(BotPlayerEntity::TemplateName);
    std::shared_ptr<data::Weapon> Gun;

    explicit BotWorld(CombatFactories combat = {}) : World(true, {}, std::move(combat)) {
        Gun = World.Data->AddWeapon(50, 5);
        Gun->Ammo = 30;
        Gun->ShootAmount = 1;
        Gun->ShootInterval = 0.1f;
        Gun->Force = 20.0f;
        Gun->ForceBase = 20.0f;
        Gun->ForceGravity = 10.0f;
        Gun->ExplodeTime = 2.0f;
        World.Core->Session->WeaponForceScale = 1.0f;
        World.Core->Engine().NetworkTime = 5.0;
        // The core seeds its generator from the clock; a fixed seed makes every bot test replay the same way.
        World.Core->RNG() = MatchRandom(1);
    }

    SkyrendGameCore& Core() { return *World.Core; }
    double Now() { return World.Core->NetworkTime(); }
    // The priority the scheduler last gave the bot's task `name`.
    static float PriorityOf(const BotPlayerEntity& bot, const std::string& name) {
        for (const AITask& task : bot.Scheduler().Tasks()) {
            if (task.Name == name) return task.Priority;
        }
        ADD_FAILURE() << "no task " << name;
        return -1.0f;
    }

    BotPlayerEntity& AddBot(const std::string& name, GameTeam team) {
        BotPlayerEntity& bot = World.Core->CreatePlayer(Template, name, 5, 1, 0, team, nullptr);
        World.Core->Spawn(bot);
        return bot;
    }
    // A live pawn past its spawn ghosting (a ghosted pawn's bot holds still).
    PawnEntity& MakePawn(PlayerEntity& owner, Vector2D position) {
        PawnEntity& pawn = World.MakePawn(owner, position);
        pawn.SetScheduledRespawnTime(Now() - PawnEntity::SpawnGhostTime);
        return pawn;
    }
    // A bot with a live, armed pawn at `position`.
    BotPlayerEntity& AddArmedBot(const std::string& name, GameTeam team, Vector2D position) {
        BotPlayerEntity& bot = AddBot(name, team);
        MakePawn(bot, position).SetPrimaryWeapon(Gun);
        return bot;
    }
    // A human of `valor` with a live pawn at `position`.
    PawnEntity& AddHumanPawn(const std::string& name, GameTeam team, Vector2D position, std::int32_t valor,
                             std::size_t client = 1) {
        PlayerEntity& human = World.AddHuman(name, team, client);
        human.Valor = valor;
        return MakePawn(human, position);
    }
    static PawnEntity& PawnOf(PlayerEntity& player) {
        return dynamic_cast<PawnEntity&>(*player.ControlledEntity());
    }

    void Run(double seconds) {
        const auto ticks = static_cast<int>(seconds / PawnWorld::Dt + 0.5);
        for (int i = 0; i < ticks; ++i) World.Core->Tick(PawnWorld::Dt);
    }
    void LoadShippedArena(const std::string& name) {
        World.Core->LoadSceneFromRaw(ReadBytes(ContentDir() / "Arena" / (name + ".dat")));
    }
};

// A projectile the core lists for the bots to see; it does not fly.
class StandInProjectile final : public IProjectile, public IMoveableEntity {
public:
    Vector2D At;
    Vector2D Moving;
    PlayerEntity* Shooter = nullptr;
    WeaponRef Weapon;

    std::uint8_t ShotSequence() const override { return 0; }
    void CopyPredictedProjectile(IProjectile&) override {}
    std::int32_t KillCount() const override { return 0; }
    void AddKill() override {}
    Vector2D StartPosition() const override { return At; }
    Vector2D CurrentPosition() const override { return At; }
    vireo::GameEntity* StuckEntity() const override { return nullptr; }
    PlayerEntity* OwnerPlayer() const override { return Shooter; }
    WeaponRef ProjectileWeapon() const override { return Weapon; }
    Vector2D Position() const override { return At; }
    bool IsEnabled() const override { return true; }
    Vector2D Velocity() const override { return Moving; }
    void AddForce(const Vector2D&) override {}
};

}  // namespace skyrend::game::test
