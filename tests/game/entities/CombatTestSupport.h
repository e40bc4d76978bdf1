#pragma once
// The shipped combat makers for a test's core (weapon contexts, airstrikes) and a projectile template that
// records how each projectile was launched instead of flying it.

#include <vector>

#include "game/entities/PawnTestSupport.h"
#include "game/entities/PropEntity.h"
#include "game/entities/WeaponContextFactory.h"

namespace skyrend::game::test {

struct LaunchRecord {
    Vector2D Position;
    std::int32_t WeaponID = 0;
    bool DoubleDamage = false;
    std::uint8_t ShotSequence = 0;
    float SimDelay = 0.0f;
    PlayerEntity* Instigator = nullptr;
    float Angle = 0.0f;
    float Force = 0.0f;
    bool Predicted = false;
    bool FiredByCharacter = false;
};

class RecordingProjectile final : public PropEntity<RecordingProjectile, PropEntityNetState>,
                                  public ILaunchableProjectile {
public:
    static std::vector<LaunchRecord>& Launched() {
        static std::vector<LaunchRecord> launched;
        return launched;
    }

    void SetLaunchPosition(const Vector2D& position) override { _record.Position = position; }
    void SetWeaponInfo(WeaponRef weapon) override { _record.WeaponID = weapon ? weapon->ID : 0; }
    void SetDoubleDamage(bool doubleDamage) override { _record.DoubleDamage = doubleDamage; }
    void SetShotSequence(std::uint8_t sequence) override { _record.ShotSequence = sequence; }
    void SetSimDelayTime(float seconds) override { _record.SimDelay = seconds; }
    void Fire(PlayerEntity* instigator, float angle, float force, bool predicted,
              bool firedByCharacter) override {
        _record.Instigator = instigator;
        _record.Angle = angle;
        _record.Force = force;
        _record.Predicted = predicted;
        _record.FiredByCharacter = firedByCharacter;
        Launched().push_back(_record);
    }
    void Fire(PlayerEntity* instigator, const Vector2D&, float, bool predicted,
              bool firedByCharacter) override {
        Fire(instigator, 0.0f, 0.0f, predicted, firedByCharacter);
    }

private:
    LaunchRecord _record;
};

// The shipped combat makers for a core of a test; clears the launch record, so build the core through it
// before anything fires.
inline CombatFactories CombatCore() {
    RecordingProjectile::Launched().clear();
    return CombatEntityFactories();
}

}  // namespace skyrend::game::test
