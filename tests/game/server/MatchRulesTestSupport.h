/*
 * Lets a test cause a death and then ask who got which medal. The RulesMatch constructor fills the
 * medal data, hands the rules to the core and subscribes Record to the score event; each medal
 * award then lands in Medals, where MedalsOf filters it by player. Clear separates one step of a
 * test from the next.
 */
#pragma once
// A server match with the room's match rules installed, every medal in the static data (1 XP multiplier)
// and a projectile stand-in whose facts a test sets.

#include <utility>
#include <vector>

#include "game/entities/IProjectile.h"
#include "game/entities/PawnTestSupport.h"
#include "game/server/SkyrendMatchRules.h"

namespace skyrend::game::test {

// The getters return the public fields as they are. Stuck and Shooter are not owned, and null
// stands for stuck to nothing and no owner.
class FakeProjectile final : public IProjectile {
public:
    std::int32_t Kills = 0;
    Vector2D Start, Now;
    vireo::GameEntity* Stuck = nullptr;
    PlayerEntity* Shooter = nullptr;
    WeaponRef Weapon;

    std::uint8_t ShotSequence() const override { return 0; }
    void CopyPredictedProjectile(IProjectile&) override {}
    std::int32_t KillCount() const override { return Kills; }
    void AddKill() override { ++Kills; }
    Vector2D StartPosition() const override { return Start; }
    Vector2D CurrentPosition() const override { return Now; }
    vireo::GameEntity* StuckEntity() const override { return Stuck; }
    PlayerEntity* OwnerPlayer() const override { return Shooter; }
    WeaponRef ProjectileWeapon() const override { return Weapon; }
};

// An aggregate, so tests can name just the traits they need; designated initializers must follow
// the order of declaration.
struct WeaponTraits {
    std::int32_t WeaponTypeID = 1;
    bool Exploding = false, Sticky = false, Penetrating = false, Incendiary = false;
};

inline WeaponRef MakeWeapon(const WeaponTraits& traits, std::int32_t id = 500) {
    auto weapon = std::make_shared<data::Weapon>();
    weapon->ID = id;
    weapon->WeaponTypeID = traits.WeaponTypeID;
    weapon->IsExploding = traits.Exploding;
    weapon->IsSticky = traits.Sticky;
    weapon->IsPenetrating = traits.Penetrating;
    weapon->IsIncendiary = traits.Incendiary;
    return weapon;
}

// The event holds a pointer to this object, so copying is deleted and the destructor unregisters
// while World is still alive.
struct RulesMatch {
    PawnWorld World{true};
    SkyrendMatchRules* Rules = nullptr;
    std::vector<std::pair<const PlayerEntity*, std::int32_t>> Medals;

    RulesMatch() {
        for (std::int32_t id = 1; id <= 38; ++id) {
            auto medal = std::make_shared<data::Medal>();
            medal->ID = id;
            medal->XPMultiplier = 1.0f;
            World.Data->Add(&data::StaticData::Medals, medal);
        }
        auto rules = std::make_unique<SkyrendMatchRules>(*World.Core);
        Rules = rules.get();
        World.Core->SetRules(std::move(rules));
        // Starting at 100 lets tests place events up to 100 seconds in the past without a negative
        // time.
        World.Core->Engine().NetworkTime = 100.0;
        World.Core->OnScoreAwarded.Register(this, &RulesMatch::Record);
    }
    ~RulesMatch() { World.Core->OnScoreAwarded.UnRegister(this, &RulesMatch::Record); }
    RulesMatch(const RulesMatch&) = delete;
    RulesMatch& operator=(const RulesMatch&) = delete;

    void Record(const ScoreAward& award) {
        if (award.Type == ScoreType::Medal) Medals.emplace_back(award.Player, award.ID);
    }
    // The medals `player` got since the last Clear, in award order.
    std::vector<AwardMedalType> MedalsOf(const PlayerEntity& player) const {
        std::vector<AwardMedalType> out;
        for (const auto& [who, id] : Medals) {
            if (who == &player) out.push_back(static_cast<AwardMedalType>(id));
        }
        return out;
    }
    // Drops the sent messages too, so later message counts start from zero. Player state such as
    // streaks is untouched.
    void Clear() {
        Medals.clear();
        World.Room.Sent.clear();
    }
    // A pawn that respawned long ago, so no death counts as too soon by accident.
    PawnEntity& Pawn(PlayerEntity& owner, Vector2D at) {
        PawnEntity& pawn = World.MakePawn(owner, at);
        pawn.ScheduledRespawnTime = -100.0;
        return pawn;
    }
};

}  // namespace skyrend::game::test
