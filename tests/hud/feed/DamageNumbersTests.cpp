/*
 * Fires the signals a match would fire and reads back the pooled numbers that become active: their
 * text, colour, start position and flight. The fixture builds the service by hand around a fixed
 * screen edge, which lets the rules for what shows be checked alone. The later tests let the
 * installer bind the parts into a container and check the stored setting and the camera used as
 * the screen. A number is active as soon as its signal has fired and flies on as the engine steps,
 * so a test that does not step still counts its earlier numbers.
 */
#include "hud/feed/DamageNumbers.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

#include "data/caches/UserSettingsData.h"
#include "engine/GameObject.h"
#include "engine/ui/Text.h"
#include "foundation/di/Container.h"
#include "foundation/util/ISceneCameras.h"
#include "game/entities/PawnEntity.h"
#include "game/entities/PlayerEntity.h"
#include "game/entities/SurvivalBaseEntity.h"
#include "game/netstate/PlayerEntityNetState.h"
#include "hud/state/HudStateTestSupport.h"
#include "netcode/io/ObjectPool.h"

namespace skyrend::hud {
namespace {

constexpr float Dt = 1.0f / 60.0f;

// IsOwner in the net state is what makes an entity the local player, so it is set before the
// entity is handed out. Callers pass on raw pointers from the handle and have to keep it alive
// meanwhile.
vireo::Pooled<game::PlayerEntity> Player(bool isOwner) {
    auto player = vireo::ObjectPool<game::PlayerEntity>::Get();
    game::PlayerEntityNetState state;
    state.IsOwner = isOwner;
    static_cast<vireo::INetworkedEntity&>(*player).SetState(state, 0.0);
    return player;
}

engine::Color Engine(const engine::Color& c) {
    return {c.r, c.g, c.b, c.a};
}

// The screen's right edge lies at x = 20: a start beyond it overflows by its distance past the margin.
class EdgeAtTwenty final : public IDamageNumberScreen {
public:
    // Past x = 20 the overflow is counted from the margin's inner side, not from the edge: with a
    // margin of 2, x = 40 gives 40 - 18 = 22, while x = 19 gives 0. Height never overflows.
    engine::Vector2 Overflow(engine::Vector3 world, float margin) const override {
        return {world.x > 20.0f ? world.x - (20.0f - margin) : 0.0f, 0.0f};
    }
};

class DamageNumbersTest : public ::testing::Test {
protected:
    DamageNumbersTest() { factory->Initialize(); }
    // The destructor's body runs before any member is destroyed, so the service lets go while its
    // signals, factory and engine still exist.
    ~DamageNumbersTest() override { service.Dispose(); }

    // Filters the factory's objects by Active(). The pointers stay the factory's own, and a number
    // listed here may have ended after the next engine step, so call it again after stepping.
    std::vector<DamageNumber*> InFlight() const {
        std::vector<DamageNumber*> flying;
        for (DamageNumber* number : factory->Objects())
            if (number->Active()) flying.push_back(number);
        return flying;
    }
    // Without a hit entity of its own the victim's pawn is hit.
    void Damage(game::PlayerEntity& victim, game::PlayerEntity& instigator, int damage,
                vireo::GameEntity* hit = nullptr) {
        // The fixture's one pawn is used whoever the victim is. A null hit therefore never reaches
        // the signal from here; a test that needs a hit without an entity has to fire the signal
        // itself.
        online::DamageInfo info;
        info.Damage = damage;
        info.HitEntity = hit != nullptr ? hit : pawn.get();
        damaged->Fire(&victim, &instigator, info);
    }

    // Declared first, so it is built before the factory and the entities below and destroyed after
    // them.
    std::unique_ptr<engine::Engine> engine = test::MakeHeadlessEngine();
    std::shared_ptr<DamageNumberFactory> factory =
        std::make_shared<DamageNumberFactory>(&DamageNumberTemplate(), DamageNumberInstaller::PoolSize);
    std::shared_ptr<ShowDamageNumberSignal> show = std::make_shared<ShowDamageNumberSignal>();
    std::shared_ptr<online::PawnDamagedSignal> damaged = std::make_shared<online::PawnDamagedSignal>();
    std::shared_ptr<online::EntityHealedSignal> healed = std::make_shared<online::EntityHealedSignal>();
    std::shared_ptr<const zarvo::CustomColors> colours =
        std::make_shared<const zarvo::CustomColors>(zarvo::CustomColors::Load());
    // Has to stay below the factory, the signals and the colours: members are initialised in order
    // of declaration, and this initialiser reads them.
    DamageNumberService service{
        nullptr, factory, show, damaged, colours, healed, std::make_shared<EdgeAtTwenty>(), 7};
    vireo::Pooled<game::PlayerEntity> local = Player(true);
    vireo::Pooled<game::PlayerEntity> enemy = Player(false);
    vireo::Pooled<game::PlayerEntity> other = Player(false);
    vireo::Pooled<game::SurvivalBaseEntity> base = vireo::ObjectPool<game::SurvivalBaseEntity>::Get();
    vireo::Pooled<game::PawnEntity> pawn = vireo::ObjectPool<game::PawnEntity>::Get();
};

TEST_F(DamageNumbersTest, OnlyTheLocalPilotsHitsAndHurtAndTheBasesDamageShow) {
    struct Case {
        const char* what;
        game::PlayerEntity* victim;
        game::PlayerEntity* instigator;
        int damage;
        bool onBase;
        bool shown;
        engine::Color colour;
    };
    // A number over the hurt local pilot takes DamageDealt(), and one over somebody else or the
    // base takes DamageReceived(). The zero and negative rows name the local pilot as instigator,
    // so nothing but the amount can hide them.
    const Case cases[] = {
        {"the local pilot hurt", local.get(), enemy.get(), 30, false, true, colours->DamageDealt()},
        {"the local pilot's hit", enemy.get(), local.get(), 30, false, true, colours->DamageReceived()},
        {"between two others", enemy.get(), other.get(), 30, false, false, {}},
        {"on the base by others", enemy.get(), other.get(), 30, true, true, colours->DamageReceived()},
        {"no damage", enemy.get(), local.get(), 0, false, false, {}},
        {"negative damage", enemy.get(), local.get(), -5, false, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Damage(*c.victim, *c.instigator, c.damage, c.onBase ? base.get() : nullptr);
        const std::vector<DamageNumber*> flying = InFlight();
        // The count covers the whole pool, so it is exact only because each earlier case has flown
        // its number to the end.
        ASSERT_EQ(flying.size(), c.shown ? 1u : 0u);
        if (!c.shown) continue;
        const engine::ui::Text& label = *flying[0]->Parts().Label;
        EXPECT_EQ(label.GetText(), std::to_string(c.damage));
        // The label's alpha is replaced by 1, so whatever transparency the number starts with does
        // not count; red, green and blue must match exactly.
        EXPECT_EQ((engine::Color{label.color.r, label.color.g, label.color.b, 1.0f}), Engine(c.colour));
        // Forty steps make about 0.67 s, enough for a 30 hit's half second. The bound lets a
        // number that never ends fail the next check instead of looping on.
        for (int i = 0; i < 40 && !InFlight().empty(); ++i) engine->Step(Dt);  // 0.5 s: back in the pool
        EXPECT_TRUE(InFlight().empty());
    }
    EXPECT_EQ(factory->Available(), DamageNumberInstaller::PoolSize);
}

TEST_F(DamageNumbersTest, AHitWithoutAPositionShowsNothing) {
    // No pawn for the victim and a hit entity that has no place: nothing to start from.
    online::DamageInfo info;
    // The amount is positive and the local pilot is the instigator, so this hit would show if it
    // had a place. HitEntity is left as it is by default.
    info.Damage = 30;
    damaged->Fire(enemy.get(), local.get(), info);
    EXPECT_TRUE(InFlight().empty());
}

TEST_F(DamageNumbersTest, ANumberRisesFromAboveTheVictimAndIsPulledBackFromBeyondTheScreensEdge) {
    struct Case {
        float baseX;
        // Read only as a flag: above 0 the start is expected to be pulled back. The amount itself
        // is worked out from the position below.
        float pullBack;  // 0.6 of the overflow past x = 18
    };
    // On screen, within the margin (x 18 to 20) and far beyond the edge.
    for (const Case c : {Case{0.0f, 0.0f}, Case{19.0f, 0.0f}, Case{40.0f, 1.0f}}) {
        SCOPED_TRACE(c.baseX);
        base->SetPosition({c.baseX, 5.0f});
        Damage(*enemy, *other, 120, base.get());
        ASSERT_EQ(InFlight().size(), 1u);
        DamageNumber& number = *InFlight()[0];
        // Read before the first step, so this is the start. A start s beyond the edge lands at s -
        // 0.6 * (s - 18), which the next line undoes: s = 40 lands at 26.8, and 18 + 8.8 / 0.4
        // gives 40 again.
        const engine::Vector3 at = number.Transform().GetPosition();
        // Scattered by up to 1 sideways and 3 +- 0.5 up, then pulled back.
        const float scattered = c.pullBack > 0.0f ? 18.0f + (at.x - 18.0f) / 0.4f : at.x;
        EXPECT_NEAR(scattered, c.baseX, 1.0f + 1e-3f);
        EXPECT_GE(at.y, 7.5f);
        EXPECT_LE(at.y, 8.5f);
        if (c.pullBack > 0.0f) {
            // The scatter cannot blur this: for a base at 40 the start lies between 39 and 41,
            // which lands between 26.4 and 27.2, well below 30.
            EXPECT_LT(at.x, c.baseX - 10.0f);
        }
        while (!InFlight().empty()) engine->Step(Dt);
        // A 120 hit rises one unit over its second.
        EXPECT_NEAR(number.Transform().GetPosition().y - at.y, 1.0f, 0.1f);
    }
}

TEST_F(DamageNumbersTest, TheSettingHidesDamageButNotTheBasesHeals) {
    show->Fire(false);
    Damage(*enemy, *local, 30);
    EXPECT_TRUE(InFlight().empty());
    // Neither heal may show: the first is on the base but heals nothing, the second has an amount
    // but is not on the base.
    healed->Fire(base.get(), 0);
    healed->Fire(enemy.get(), 10);
    EXPECT_TRUE(InFlight().empty());
    healed->Fire(base.get(), 15);
    ASSERT_EQ(InFlight().size(), 1u);
    const engine::ui::Text& label = *InFlight()[0]->Parts().Label;
    EXPECT_EQ(label.GetText(), "15");
    EXPECT_EQ((engine::Color{label.color.r, label.color.g, label.color.b, 1.0f}),
              Engine(colours->GreenModStat()));
    show->Fire(true);
    Damage(*enemy, *local, 30);
    // No step has run since the heal, so its number is still flying beside the new one.
    EXPECT_EQ(InFlight().size(), 2u);
}

class SettingsRecord final : public data::UserSettingsData {
public:
    // Nothing is written out; the test looks at the record's field instead.
    void Save() override {}
};

struct Heard {
    std::vector<bool> fired;
    void On(bool show) { fired.push_back(show); }
};

// The scene's binding: the settings record's choice reaches the service at the start and on a change.
TEST(DamageNumberSettingTest, TheRecordsChoiceIsFiredAtTheScenesStartAndOnEachChange) {
    struct Case {
        const char* what;
        std::optional<bool> stored;  // none: no record
        bool shownAtStart;
    };
    const Case cases[] = {{"shown", true, true}, {"hidden", false, false}, {"no record", std::nullopt, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::unique_ptr<engine::Engine> engine = test::MakeHeadlessEngine();
        zarvo::Container container;
        std::shared_ptr<SettingsRecord> record;
        // Asks whether a value is present, not what it is: the "hidden" case holds false and still
        // gets its record.
        if (c.stored) {
            record = std::make_shared<SettingsRecord>();
            record->GameplaySettings.ShowDamageNumbers = *c.stored;
            container.Bind<data::UserSettingsData>().AsSingle(
                std::shared_ptr<data::UserSettingsData>(record));
        }
        container.BindSelf<online::PawnDamagedSignal>();
        container.Bind<zarvo::CustomColors>().AsSingle(
            std::make_shared<zarvo::CustomColors>(zarvo::CustomColors::Load()));
        engine::GameObject::Create("HUD").AddComponent<DamageNumberInstaller>().InstallBindings(container);
        Heard heard;
        std::vector<bool>& fired = heard.fired;
        // Registered ahead of the two calls below, because the choice is fired while they run and
        // a later listener would miss it.
        container.Get<ShowDamageNumberSignal>()->Register(&heard, &Heard::On);
        container.CreateNoNLazyObjects();
        container.LateInitialize();
        EXPECT_EQ(fired, std::vector<bool>{c.shownAtStart});

        vireo::Pooled<game::PlayerEntity> local = Player(true);
        vireo::Pooled<game::PlayerEntity> enemy = Player(false);
        std::shared_ptr<DamageNumberFactory> factory = container.Get<DamageNumberFactory>();
        const auto inFlight = [&] {
            int flying = 0;
            for (DamageNumber* number : factory->Objects()) flying += number->Active() ? 1 : 0;
            return flying;
        };
        vireo::Pooled<game::PawnEntity> pawn = vireo::ObjectPool<game::PawnEntity>::Get();
        const auto hit = [&] {
            online::DamageInfo info;
            info.Damage = 30;
            info.HitEntity = pawn.get();
            container.Get<online::PawnDamagedSignal>()->Fire(enemy.get(), local.get(), info);
        };
        hit();
        // Shows that the service heard the first firing too, and not just the test's listener.
        EXPECT_EQ(inFlight(), c.shownAtStart ? 1 : 0);

        // The user flips it: stored, fired once, heard by the service; the same choice again fires nothing.
        std::shared_ptr<DamageNumberSetting> setting = container.Get<DamageNumberSetting>();
        setting->Set(!c.shownAtStart);
        // The repeat must leave no third entry in the list.
        setting->Set(!c.shownAtStart);
        EXPECT_EQ(fired, (std::vector<bool>{c.shownAtStart, !c.shownAtStart}));
        // Holds without a record as well: the setting then keeps the choice itself.
        EXPECT_EQ(setting->Shown(), !c.shownAtStart);
        if (record) {
            EXPECT_EQ(record->GameplaySettings.ShowDamageNumbers, !c.shownAtStart);
        }
        const int before = inFlight();
        hit();
        // The engine never steps here, so the first hit's number still counts. Shown at the start
        // goes from 1 to 1, hidden at the start from 0 to 1.
        EXPECT_EQ(inFlight(), before + (c.shownAtStart ? 0 : 1));
        container.Get<DamageNumberService>()->Dispose();
    }
}

// A UI camera 20 units wide and 10 high, centred on the origin.
class WideCamera final : public zarvo::ICamera, public zarvo::ISceneCameras {
public:
    // Half the height: 5 gives 10 units high, and the aspect of 2 makes that 20 wide.
    float OrthographicSize() const override { return 5.0f; }
    float Aspect() const override { return 2.0f; }
    engine::Vector3 WorldToViewportPoint(engine::Vector3 w) const override {
        // The visible range maps to 0 to 1, so the right edge at x = 10 gives 1 and a base at x =
        // 60 gives 3.5.
        return {w.x / 20.0f + 0.5f, w.y / 10.0f + 0.5f, 0.0f};
    }
    const zarvo::ICamera* UICamera() const override { return this; }
};

// The scene's cameras are the numbers' screen when nothing else is bound: a hit far past the right edge
// starts pulled back towards it.
TEST(DamageNumberInstallerTest, TheScenesUICameraIsTheScreenTheNumbersArePulledBackInto) {
    std::unique_ptr<engine::Engine> engine = test::MakeHeadlessEngine();
    zarvo::Container container;
    container.BindSelf<online::PawnDamagedSignal>();
    container.Bind<zarvo::CustomColors>().AsSingle(
        std::make_shared<zarvo::CustomColors>(zarvo::CustomColors::Load()));
    container.Bind<zarvo::ISceneCameras>().AsSingle(std::make_shared<WideCamera>());
    engine::GameObject::Create("HUD").AddComponent<DamageNumberInstaller>().InstallBindings(container);
    container.CreateNoNLazyObjects();
    vireo::Pooled<game::PlayerEntity> local = Player(true);
    vireo::Pooled<game::PlayerEntity> enemy = Player(false);
    vireo::Pooled<game::SurvivalBaseEntity> base = vireo::ObjectPool<game::SurvivalBaseEntity>::Get();
    base->SetPosition({60.0f, 0.0f});
    online::DamageInfo info;
    info.Damage = 30;
    info.HitEntity = base.get();
    container.Get<online::PawnDamagedSignal>()->Fire(enemy.get(), local.get(), info);
    std::shared_ptr<DamageNumberFactory> factory = container.Get<DamageNumberFactory>();
    const DamageNumber* number = nullptr;
    for (DamageNumber* candidate : factory->Objects())
        if (candidate->Active()) number = candidate;
    ASSERT_NE(number, nullptr);
    // Started within one unit of x 60, past the edge at 10 by about 50 beyond its 2-unit margin: 0.6 of
    // that (about 31) comes off.
    EXPECT_LT(number->Transform().GetPosition().x, 31.0f);
    container.Get<DamageNumberService>()->Dispose();
}

}  // namespace
}  // namespace skyrend::hud
