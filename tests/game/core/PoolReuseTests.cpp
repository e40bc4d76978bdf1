// Entities come back from their pools as new ones would be: whatever one life (or one match) changed, the
// next object handed out starts from the class's defaults.

#include <gtest/gtest.h>

#include <memory>
#include <set>

#include "game/entities/PawnTestSupport.h"
#include "netcode/io/PoolTestSupport.h"

namespace skyrend::game::test {
namespace {

using vireo::test::DrainedPool;

TEST(PoolReuse, APawnOfAnEndedMatchJoinsTheNextAsANewPawn) {
    DrainedPool<PawnEntity> drained;  // the pawns of the next match are then the ones of the first
    std::set<const PawnEntity*> firstMatch;
    {
        PawnWorld first(true);
        first.Data->AddPerk(static_cast<std::int32_t>(PerkType::Melee), 10);
        PawnEntity& pawn = first.MakePawn(first.AddHuman("first", GameTeam::None, 0), {0.0f, 0.6f});
        pawn.ApplyPerk(PerkType::Melee);
        ASSERT_EQ(pawn.ActivePerk(), PerkType::Melee);
        for (PawnEntity* used : {first.PawnTemplate, &pawn}) {
            firstMatch.insert(used);
            used->IsZombie = true;  // immune to damage
            used->ForceJetpackDeath = true;
            used->BaseWeight = 4.0f;
            used->GroundFriction = 1.0f;
        }
    }

    PawnWorld second(true);
    PawnEntity& pawn = second.MakePawn(second.AddHuman("second", GameTeam::None, 0), {0.0f, 0.6f});
    ASSERT_TRUE(firstMatch.contains(second.PawnTemplate) && firstMatch.contains(&pawn));
    const auto fresh = std::make_unique<PawnEntity>();
    EXPECT_FALSE(pawn.IsZombie);
    EXPECT_FALSE(pawn.ForceJetpackDeath);
    EXPECT_EQ(pawn.BaseWeight, fresh->BaseWeight);
    EXPECT_EQ(pawn.GroundFriction, fresh->GroundFriction) << "the template's tunables are new too";
    EXPECT_EQ(pawn.ActivePerk(), PerkType::None);
    pawn.ReceiveMessage(DamageMessage(500, 0.0f, false, nullptr, nullptr, nullptr, {}));
    EXPECT_FALSE(pawn.IsAlive());
}

// Every public field a match sets on a pawn, flipped, returned through the pool and taken again.
TEST(PoolReuse, EveryPublicFieldOfAReturnedPawnIsBackToItsDefault) {
    struct Flag {
        const char* Name;
        bool PawnEntity::*Field;
    };
    struct Number {
        const char* Name;
        float PawnEntity::*Field;
    };
    const Flag flags[] = {
        {"IsIgnited", &PawnEntity::IsIgnited},
        {"IsGhosted", &PawnEntity::IsGhosted},
        {"IsInvisible", &PawnEntity::IsInvisible},
        {"IsZombie", &PawnEntity::IsZombie},
        {"ForceJetpackDeath", &PawnEntity::ForceJetpackDeath},
        {"CanHealthRecharge", &PawnEntity::CanHealthRecharge},
        {"SuppressRespawn", &PawnEntity::SuppressRespawn},
        {"DisableSelfDamage", &PawnEntity::DisableSelfDamage},
        {"DisableAddForce", &PawnEntity::DisableAddForce},
        {"InfiniteJetpack", &PawnEntity::InfiniteJetpack},
        {"IsDowned", &PawnEntity::IsDowned},
        {"CanConsumeFuel", &PawnEntity::CanConsumeFuel},
    };
    const Number numbers[] = {
        {"TotalAggro", &PawnEntity::TotalAggro},       {"BaseWeight", &PawnEntity::BaseWeight},
        {"GroundFriction", &PawnEntity::GroundFriction}, {"AirFriction", &PawnEntity::AirFriction},
        {"MaxStepDown", &PawnEntity::MaxStepDown},     {"CorrectionTime", &PawnEntity::CorrectionTime},
    };

    DrainedPool<PawnEntity> drained;
    PawnEntity* returned = nullptr;
    {
        vireo::Pooled<PawnEntity> pawn = vireo::ObjectPool<PawnEntity>::Get();
        returned = pawn.get();
        for (const Flag& f : flags) (*pawn).*f.Field = !((*pawn).*f.Field);
        for (const Number& n : numbers) (*pawn).*n.Field += 7.0f;
        pawn->MaxHealth = 20;
        pawn->MinHealth = 5;
        pawn->SuperShield = 9;
        pawn->TimeDied = 3.0;
        pawn->ScheduledRespawnTime = 4.0;
        pawn->OnTookDamage = [](const DamageMessage&) {};
    }
    vireo::Pooled<PawnEntity> reused = vireo::ObjectPool<PawnEntity>::Get();
    ASSERT_EQ(reused.get(), returned);
    EXPECT_FALSE(reused->IsPooled());
    const auto fresh = std::make_unique<PawnEntity>();
    for (const Flag& f : flags) EXPECT_EQ((*reused).*f.Field, (*fresh).*f.Field) << f.Name;
    for (const Number& n : numbers) EXPECT_EQ((*reused).*n.Field, (*fresh).*n.Field) << n.Name;
    EXPECT_EQ(reused->MaxHealth, fresh->MaxHealth);
    EXPECT_EQ(reused->MinHealth, fresh->MinHealth);
    EXPECT_EQ(reused->SuperShield, fresh->SuperShield);
    EXPECT_EQ(reused->TimeDied, fresh->TimeDied);
    EXPECT_EQ(reused->ScheduledRespawnTime, fresh->ScheduledRespawnTime);
    EXPECT_FALSE(reused->OnTookDamage);
    EXPECT_FALSE(reused->Enabled());
    EXPECT_EQ(reused->Engine(), nullptr);
}

}  // namespace
}  // namespace skyrend::game::test
