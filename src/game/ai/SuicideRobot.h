#pragma once
// The survival mode's flying bomb, controlled by a bot player of the attacking team. It flies along the
// navigation graph to the survival base; once it has stayed within EnterPortalDistanceMin of the base for
// EnterPortalDuration it damages the base by BaseDamage and kills itself there (no award), exploding with its
// own explosion weapon. Robots owned by a human never enter the base. Outside survival (a mode that plays
// waves) it does nothing of its own. It always starts with DefaultMaxHealth.

#include "game/ai/FlyingRobot.h"

namespace skyrend::game {

class SurvivalBaseEntity;

class SuicideRobot final : public FlyingRobot {
public:
    static constexpr std::int32_t DefaultMaxHealth = 10;
    static constexpr std::int32_t ExplosionProjectileID = 1011;
    static constexpr std::int32_t BaseDamage = 1;
    static constexpr std::int32_t SelfDestructDamage = 9999;
    // Every node of the graph.
    static constexpr float WholeGraphRadius = 2147483648.0f;

    SuicideRobot() { SentryExplosionProjectileID = ExplosionProjectileID; }

    void UpdateEnteringPortal(float dt);
    bool IsTouchingBase(const SurvivalBaseEntity& base) const;
    // The best point within 20 of the owner's controlled entity for reaching the base; empty outside
    // survival.
    TestPoint GetBasePoint();

    void DrawDebugOverlay() override;

protected:
    vireo::Pooled<SentryRobotBase> NewInstance() const override;
    void OnStart() override;
    void OnServerUpdate(float dt) override;
    // The robot's capped weapon range (OwnerlessAggroRange without a weapon).
    float AggroRange() override;

private:
    // The mode plays waves (survival).
    bool InSurvival() const;
    // The standing survival base; none outside survival.
    SurvivalBaseEntity* Base() const;
};

}  // namespace skyrend::game
