// Entities come back from their pools as new ones would be: whatever one life (or one match) changed, the
// next object handed out starts from the class's defaults.

#include <gtest/gtest.h>

#include <concepts>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <type_traits>
#include <vector>

#include "game/ai/BotPlayerEntity.h"
#include "game/ai/DroneRobot.h"
#include "game/ai/SentryRobot.h"
#include "game/ai/SuicideRobot.h"
#include "game/core/SessionEntity.h"
#include "game/entities/BombEntity.h"
#include "game/entities/CloakRingEntity.h"
#include "game/entities/DoubleDamagePickup.h"
#include "game/entities/FlameEntity.h"
#include "game/entities/FuelCellPickup.h"
#include "game/entities/HealthPickup.h"
#include "game/entities/InvisibilityPickup.h"
#include "game/entities/ItemDataEntity.h"
#include "game/entities/JumperEntity.h"
#include "game/entities/PawnTestSupport.h"
#include "game/entities/PerkChargePickup.h"
#include "game/entities/PortalEntity.h"
#include "game/entities/ProjectileEntity.h"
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
#include "support/PoolTestSupport.h"

namespace skyrend::game::test {
namespace {

using vireo::test::DrainedPool;

// Runs two matches one after the other on the same pooled pawns. The inner block ends the first
// world, which gives its pawns back before the second world asks for any.
TEST(PoolReuse, APawnOfAnEndedMatchJoinsTheNextAsANewPawn) {
    DrainedPool<PawnEntity> drained;  // the pawns of the next match are then the ones of the first
    // These pointers serve only as identities. They are compared after the first world has gone
    // and are not dereferenced there.
    std::set<const PawnEntity*> firstMatch;
    {
        PawnWorld first(true);
        first.Data->AddPerk(static_cast<std::int32_t>(PerkType::Melee), 10);
        PawnEntity& pawn = first.MakePawn(first.AddHuman("first", GameTeam::None, 0), {0.0f, 0.6f});
        pawn.ApplyPerk(PerkType::Melee);
        // The perk must really be active in the first match, or finding none in the second would
        // prove nothing.
        ASSERT_EQ(pawn.ActivePerk(), PerkType::Melee);
        // Template and live pawn are both changed, because either object may come back as the
        // template or as the pawn of the second match.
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
    // Without this check the test could pass on newly allocated pawns, which have their defaults
    // anyway.
    ASSERT_TRUE(firstMatch.contains(second.PawnTemplate) && firstMatch.contains(&pawn));
    // This pawn is built without the pool, so it shows the class's defaults. Comparing with it
    // avoids repeating the numbers, and a changed default needs no change here.
    const auto fresh = std::make_unique<PawnEntity>();
    EXPECT_FALSE(pawn.IsZombie);
    EXPECT_FALSE(pawn.ForceJetpackDeath);
    EXPECT_EQ(pawn.BaseWeight, fresh->BaseWeight);
    EXPECT_EQ(pawn.GroundFriction, fresh->GroundFriction) << "the template's tunables are new too";
    EXPECT_EQ(pawn.ActivePerk(), PerkType::None);
    // Checks the effect as well as the flag: a pawn that was still a zombie would survive the 500
    // damage.
    pawn.ReceiveMessage(DamageMessage(500, 0.0f, false, nullptr, nullptr, nullptr, {}));
    EXPECT_FALSE(pawn.IsAlive());
}

// Every public field a match sets on a pawn, flipped, returned through the pool and taken again.
TEST(PoolReuse, EveryPublicFieldOfAReturnedPawnIsBackToItsDefault) {
    // Pairs a field's name with a pointer to the member, so one list drives both the change and
    // the later comparison, and a failure can name the field.
    struct Flag {
        const char* Name;
        bool PawnEntity::*Field;
    };
    struct Number {
        const char* Name;
        float PawnEntity::*Field;
    };
    // The list is kept by hand. A new public bool on the pawn is not covered until it is added
    // here, and the same goes for the float list below.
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
        {"TotalAggro", &PawnEntity::TotalAggro},         {"BaseWeight", &PawnEntity::BaseWeight},
        {"GroundFriction", &PawnEntity::GroundFriction}, {"AirFriction", &PawnEntity::AirFriction},
        {"MaxStepDown", &PawnEntity::MaxStepDown},       {"CorrectionTime", &PawnEntity::CorrectionTime},
    };

    DrainedPool<PawnEntity> drained;
    PawnEntity* returned = nullptr;
    {
        // The handle owns the pawn and returns it to the pool when the block ends, so every change
        // has to be made before that.
        vireo::Pooled<PawnEntity> pawn = vireo::ObjectPool<PawnEntity>::Get();
        returned = pawn.get();
        // Flipping works whatever the default is. Setting each flag to true would leave a flag
        // that defaults to true unchanged, and its reset would go untested.
        for (const Flag& f : flags) (*pawn).*f.Field = !((*pawn).*f.Field);
        for (const Number& n : numbers) (*pawn).*n.Field += 7.0f;
        pawn->MaxHealth = 20;
        pawn->MinHealth = 5;
        pawn->SuperShield = 9;
        pawn->TimeDied = 3.0;
        pawn->ScheduledRespawnTime = 4.0;
        // A callback that outlived its match could call into objects that no longer exist, so the
        // pawn must come back with none.
        pawn->OnTookDamage = [](const DamageMessage&) {};
    }
    vireo::Pooled<PawnEntity> reused = vireo::ObjectPool<PawnEntity>::Get();
    // The comparisons below mean something only if this is the very object that was changed above.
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
    // A pawn just taken from the pool is out of it but not yet in play: not enabled and without an
    // engine.
    EXPECT_FALSE(reused->Enabled());
    EXPECT_EQ(reused->Engine(), nullptr);
}

// A tunable of T as a template sets it: changed on a used object, compared on the next one handed out.
template <class T>
struct Tunable {
    const char* Name;
    // Must leave the field different from its default, whatever that is, or the later comparison
    // cannot notice a missing reset.
    std::function<void(T&)> Change;
    // Compares this one field of two objects, here the reused one and a newly built one.
    std::function<bool(const T&, const T&)> Same;
};

// The class of the member is deduced apart from T, because a pointer to an inherited member has
// the type of the base that declares it. T does not appear in the parameters, so callers have to
// name it, as in Field<FlameEntity>.
template <class T, class C, class V>
Tunable<T> Field(const char* name, V C::*member) {
    // Rejects a member of an unrelated class with a clear message at compile time.
    static_assert(std::is_base_of_v<C, T>);
    auto change = [member](T& entity) {
        V& value = entity.*member;
        // Bool needs its own branch ahead of the arithmetic one: true + 7 is 8, which converts
        // back to true, so a flag that defaults to true would not change.
        if constexpr (std::same_as<V, bool>) {
            value = !value;
        } else if constexpr (std::same_as<V, std::string>) {
            // Appending gives a different string whatever the field held before.
            value += "-last-life";
        } else if constexpr (std::is_enum_v<V>) {
            // An enum has to go through its underlying type to be counted up. The result need not
            // be a named enumerator, as it only has to differ from the default.
            value = static_cast<V>(static_cast<std::underlying_type_t<V>>(value) + 1);
        } else {
            // The sum of a small integer type is an int, hence the cast back. Wrapping does no
            // harm: in an unsigned byte 250 + 7 becomes 1, which still differs from 250.
            value = static_cast<V>(value + 7);
        }
    };
    // Both lambdas capture the member pointer by value, so they remain valid after this function
    // returns.
    return {name, change, [member](const T& a, const T& b) { return a.*member == b.*member; }};
}

// Uses an object of T as a template of a past match would (its identity and `tunables` changed), returns it
// to the pool, takes the next one and names whatever of that life it still shows.
template <class T>
std::vector<std::string> LeftoversOfALastLife(const std::vector<Tunable<T>>& tunables) {
    DrainedPool<T> drained;  // the next object handed out is then the returned one
    const T* returned = nullptr;
    {
        // The handle lives only in this block. Its end gives the object back, which must happen
        // before the next Get.
        vireo::Pooled<T> used = vireo::ObjectPool<T>::Get();
        returned = used.get();
        // Name, GUID and spawn id are changed for every class, so a class listed without tunables
        // is still checked for these.
        used->SetName("last-life");
        used->SetGUID("last-life-guid");
        used->SetSpawnID(41);
        for (const Tunable<T>& t : tunables) t.Change(*used);
    }
    vireo::Pooled<T> reused = vireo::ObjectPool<T>::Get();
    // Reported as a leftover because gtest's ASSERT macros need a function that returns void. Any
    // entry in the list makes the caller's check fail, so an object that was not reused cannot
    // pass unnoticed.
    if (reused.get() != returned) return {"(the pool handed out another object)"};
    const auto fresh = std::make_unique<T>();
    std::vector<std::string> left;
    if (reused->Name() != fresh->Name()) left.emplace_back("Name");
    if (reused->GUID() != fresh->GUID()) left.emplace_back("GUID");
    if (reused->SpawnID() != fresh->SpawnID()) left.emplace_back("SpawnID");
    for (const Tunable<T>& t : tunables) {
        // Collects names and does not stop at the first difference, so one run shows every field
        // that kept its old value.
        if (!t.Same(*reused, *fresh)) left.emplace_back(t.Name);
    }
    // The reused object must be out of the pool, not enabled and attached to no engine, the state
    // in which a user of the pool expects to get it.
    if (reused->IsPooled() || reused->Enabled() || reused->Engine() != nullptr)
        left.emplace_back("pool state");
    // An empty list means that the reused object matched a new one in everything compared.
    return left;
}

// Hides the entity type behind a function, so that checks for unrelated classes fit in one vector.
// Nothing is taken from a pool until Leftovers is called.
struct PooledClass {
    const char* Name;
    std::function<std::vector<std::string>()> Leftovers;
};

// T has to be named by the caller, since nothing could be deduced from an omitted tunables
// argument, as with GameModeFFA.
template <class T>
PooledClass Class(const char* name, std::vector<Tunable<T>> tunables = {}) {
    // The tunables move into the closure, which owns them from then on. The table can therefore
    // outlive the lists it was built from, and the check can run more than once.
    return {name, [tunables = std::move(tunables)] { return LeftoversOfALastLife<T>(tunables); }};
}

// The robots are listed with the same six fields, so they share this list. The members are looked
// up when the template is instantiated, so a robot class that lacks one of them fails to compile.
template <class T>
std::vector<Tunable<T>> RobotTunables() {
    return {Field<T>("MaxHealth", &T::MaxHealth),
            Field<T>("WeaponID", &T::WeaponID),
            Field<T>("MaxAimAngle", &T::MaxAimAngle),
            Field<T>("Gravity", &T::Gravity),
            Field<T>("CollisionRadius", &T::CollisionRadius),
            Field<T>("SentryExplosionProjectileID", &T::SentryExplosionProjectileID)};
}

template <class T>
std::vector<Tunable<T>> PickupTunables() {
    // These fields are common to the pickups. A pickup with a tunable of its own needs that field
    // added where its class is listed, or the check does not see it.
    return {Field<T>("Duration", &T::Duration), Field<T>("CollisionMask", &T::CollisionMask),
            Field<T>("VisualID", &T::VisualID)};
}

// Every class the match pools: a template of one match (or an entity of it) returned to its pool is, when
// taken again, what a new object of its class is, whatever its class's own Reset clears.
TEST(PoolReuse, EveryPooledEntityClassHandsOutObjectsAsNewOnes) {
    // Covers only what is listed: a new pooled class needs a row, and a new tunable needs an entry
    // in its class's row. The order of rows does not matter, as each check drains the pool of its
    // own type and builds its own objects.
    const std::vector<PooledClass> classes{
        Class<FlameEntity>("FlameEntity", {Field<FlameEntity>("BaseDamage", &FlameEntity::BaseDamage),
                                           Field<FlameEntity>("DamageInterval", &FlameEntity::DamageInterval),
                                           Field<FlameEntity>("Heat", &FlameEntity::Heat),
                                           Field<FlameEntity>("Lifetime", &FlameEntity::Lifetime),
                                           Field<FlameEntity>("Radius", &FlameEntity::Radius)}),
        Class<CloakRingEntity>("CloakRingEntity", {Field<CloakRingEntity>(
                                                      "CollisionRadius", &CloakRingEntity::CollisionRadius)}),
        Class<ProjectileEntity>(
            "ProjectileEntity",
            {Field<ProjectileEntity>("FlameEntityTemplate", &ProjectileEntity::FlameEntityTemplate),
             Field<ProjectileEntity>("FragmentRandomVelocity", &ProjectileEntity::FragmentRandomVelocity),
             Field<ProjectileEntity>("VisualID", &ProjectileEntity::VisualID)}),
        Class<BombEntity>("BombEntity",
                          {Field<BombEntity>("Team", &BombEntity::Team),
                           Field<BombEntity>("SelfDestructTime", &BombEntity::SelfDestructTime)}),
        Class<SentryRobot>("SentryRobot", RobotTunables<SentryRobot>()),
        Class<DroneRobot>("DroneRobot", RobotTunables<DroneRobot>()),
        Class<SuicideRobot>("SuicideRobot", RobotTunables<SuicideRobot>()),
        Class<PawnEntity>("PawnEntity",
                          {Field<PawnEntity>("GroundFriction", &PawnEntity::GroundFriction),
                           Field<PawnEntity>("MaxHealth", &PawnEntity::MaxHealth),
                           Field<PawnEntity>("ServerInputBufferMax", &PawnEntity::ServerInputBufferMax),
                           Field<PawnEntity>("IsZombie", &PawnEntity::IsZombie)}),
        Class<PlayerEntity>("PlayerEntity", {Field<PlayerEntity>("Team", &PlayerEntity::Team),
                                             Field<PlayerEntity>("GodMode", &PlayerEntity::GodMode)}),
        Class<BotPlayerEntity>("BotPlayerEntity", {Field<BotPlayerEntity>("Team", &BotPlayerEntity::Team)}),
        Class<SessionEntity>("SessionEntity",
                             {Field<SessionEntity>("WeaponForceScale", &SessionEntity::WeaponForceScale)}),
        Class<HealthPickup>("HealthPickup", PickupTunables<HealthPickup>()),
        Class<ShieldPickup>("ShieldPickup", PickupTunables<ShieldPickup>()),
        Class<DoubleDamagePickup>("DoubleDamagePickup", PickupTunables<DoubleDamagePickup>()),
        Class<InvisibilityPickup>("InvisibilityPickup", PickupTunables<InvisibilityPickup>()),
        Class<PerkChargePickup>("PerkChargePickup", PickupTunables<PerkChargePickup>()),
        Class<FuelCellPickup>("FuelCellPickup", PickupTunables<FuelCellPickup>()),
        Class<WeaponPickup>("WeaponPickup", PickupTunables<WeaponPickup>()),
        Class<UpgradePickup>("UpgradePickup", PickupTunables<UpgradePickup>()),
        Class<WaveContinuePickup>("WaveContinuePickup", PickupTunables<WaveContinuePickup>()),
        Class<ItemDataEntity>("ItemDataEntity",
                              {Field<ItemDataEntity>("DamageMultiplier", &ItemDataEntity::DamageMultiplier)}),
        Class<SurvivalBaseEntity>("SurvivalBaseEntity",
                                  {Field<SurvivalBaseEntity>("MaxHealth", &SurvivalBaseEntity::MaxHealth),
                                   Field<SurvivalBaseEntity>("TotalAggro", &SurvivalBaseEntity::TotalAggro)}),
        Class<PortalEntity>("PortalEntity", {Field<PortalEntity>("VisualID", &PortalEntity::VisualID)}),
        Class<JumperEntity>("JumperEntity", {Field<JumperEntity>("VisualID", &JumperEntity::VisualID)}),
        Class<BombSpawnerEntity>("BombSpawnerEntity",
                                 {Field<BombSpawnerEntity>("VisualID", &BombSpawnerEntity::VisualID)}),
        Class<FuelCellSpawnerEntity>(
            "FuelCellSpawnerEntity",
            {Field<FuelCellSpawnerEntity>("VisualID", &FuelCellSpawnerEntity::VisualID)}),
        Class<BombCapturePointEntity>(
            "BombCapturePointEntity",
            {Field<BombCapturePointEntity>("VisualID", &BombCapturePointEntity::VisualID)}),
        Class<GameModeFFA>("GameModeFFA"),
        Class<GameModeTDM>("GameModeTDM"),
        Class<GameModeDuel>("GameModeDuel"),
        Class<GameModeInfected>("GameModeInfected"),
        Class<GameModeFuelFrenzy>("GameModeFuelFrenzy"),
        Class<GameModePractice>("GameModePractice"),
        Class<GameModeBattleBall>(
            "GameModeBattleBall",
            {Field<GameModeBattleBall>("BombRespawnTime", &GameModeBattleBall::BombRespawnTime)}),
        Class<GameModeSurvival>("GameModeSurvival",
                                {Field<GameModeSurvival>("Wave", &GameModeSurvival::Wave)}),
    };
    for (const PooledClass& c : classes) {
        // The whole cycle for one class runs inside this call: take, change, return, take again
        // and compare.
        const std::vector<std::string> left = c.Leftovers();
        // An expectation and not an assertion, so one failing class does not hide those after it.
        // The message names the class and then the fields it kept.
        EXPECT_TRUE(left.empty()) << c.Name << " keeps " << testing::PrintToString(left);
    }
}

}  // namespace
}  // namespace skyrend::game::test
