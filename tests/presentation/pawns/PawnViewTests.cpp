#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/content/GameSettings.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/SpriteRenderer.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "presentation/pawns/PawnView.h"
#include "rendering/RenderIds.h"
#include "support/AnimatorTestSupport.h"
#include "support/RecordingLog.h"

namespace skyrend::presentation::test {
namespace {

// A widget component on a scene object of its own; remembers what the view asked of it.
template <class Interface>
class FakeWidget : public engine::MonoBehaviour, public Interface {
public:
    void DestroyPart() override { engine::Object::Destroy(GetGameObject()); }
    void SetActive(bool active) override { Active = active; }
    bool IsActive() const override { return Active; }
    engine::Transform& Transform() override { return GetTransform(); }
    bool Active = true;
};

class FakeNameTag final : public FakeWidget<INameTag> {
public:
    std::string Name;
    int Stencil = -1, Compare = -1;
    bool Friendly = false;
    void SetOwnerName(const std::string& name) override { Name = name; }
    void SetTeamColor(bool friendly, bool) override { Friendly = friendly; }
    void SetStencilInfo(int reference, int compare) override { Stencil = reference, Compare = compare; }
};

class FakeHealthBar final : public FakeWidget<IHealthBarMeter> {
public:
    int Health = -1, Stencil = -1;
    void SetHealth(std::int32_t health, std::int32_t) override { Health = health; }
    void SetShields(std::int32_t, std::int32_t, std::int32_t, std::int32_t) override {}
    void SetTeamColor(bool, bool, bool, bool) override {}
    void SetStencilInfo(int reference, int) override { Stencil = reference; }
};

class FakeFuelGauge final : public FakeWidget<IFuelGauge> {
public:
    float Fuel = -1.0f;
    void SetJetpacking(bool) override {}
    void SetFuel(float fraction) override { Fuel = fraction; }
};

class FakeChat final : public FakeWidget<IPlayerChatUI> {
public:
    std::string Text = "unset";
    bool Typing = false;
    void SetText(const std::string& message, const zarvo::Color&) override { Text = message; }
    void SetTypingEffect(bool enabled) override { Typing = enabled; }
};

class FakeAimRing final : public FakeWidget<IAimRing> {
public:
    void SetWeaponOffset(float) override {}
};

class FakeShadow final : public FakeWidget<IShadowProjector> {
public:
    bool Enabled = true;
    float Size = 2.0f, Far = 8.0f;
    void SetEnabled(bool enabled) override { Enabled = enabled; }
    bool IsEnabled() const override { return Enabled; }
    float OrthographicSize() const override { return Size; }
    void SetOrthographicSize(float size) override { Size = size; }
    float FarClipPlane() const override { return Far; }
    void SetFarClipPlane(float distance) override { Far = distance; }
};

std::shared_ptr<engine::AnimatorController> EffectsController() {
    using T = engine::AnimatorParameterType;
    return skyrend::test::ControllerWith({{"Hit", T::Trigger},
                                          {"Dodge", T::Trigger},
                                          {"MeleeDodge", T::Trigger},
                                          {"HitShield", T::Trigger},
                                          {"Spawn", T::Trigger},
                                          {"Zombie", T::Bool},
                                          {"Local", T::Bool},
                                          {"Enemy", T::Bool},
                                          {"StuckAlert", T::Bool}});
}

class FakeEffects final : public engine::MonoBehaviour, public IPlayerEffectsContainer {
public:
    void DestroyPart() override { engine::Object::Destroy(GetGameObject()); }
    engine::Animator* EffectsAnimator() override { return Animator; }
    void Show(bool visible) override { Shown = visible; }
    zarvo::Color BatchColor() const override { return {0.5f, 0.5f, 0.5f, 1.0f}; }
    void HideViewDirection() override { ViewLine.reset(); }
    void ShowViewDirection(float length, float, float alpha) override {
        ViewLine = length;
        Alpha = alpha;
    }
    void SetMoveDirection(float degrees) override { MoveDirection = degrees; }
    void SetStencilInfo(int reference, int) override { Stencil = reference; }

    engine::Animator* Animator = nullptr;
    bool Shown = false;
    std::optional<float> ViewLine;
    float Alpha = 0.0f, MoveDirection = 0.0f;
    int Stencil = -1;
};

class FakeWeapon final : public IPawnWeapon {
public:
    bool Shown = true, Trail = true;
    int Flashes = 0;
    engine::Event<> Loaded;
    void ShowWeapon(bool visible) override { Shown = visible; }
    void UpdateFiringTrailEffect(bool on) override { Trail = on; }
    void FireMuzzleFlash(float, bool) override { ++Flashes; }
    void CancelChargeSound() override {}
    void SetTrailFriendly(bool) override {}
    void SetOwner(game::PawnEntity*) override {}
    engine::Event<>& WeaponLoaded() override { return Loaded; }
};

struct Decal {
    BloodDecalType Type;
    float Y;
};

// Makes fakes and keeps pointers to the live ones.
class FakeParts final : public IPawnViewParts {
public:
    FakeNameTag* NameTag = nullptr;
    FakeChat* Chat = nullptr;
    FakeFuelGauge* FuelGauge = nullptr;
    FakeHealthBar* HealthBar = nullptr;
    FakeShadow* Shadow = nullptr;
    FakeEffects* Effects = nullptr;
    std::vector<Decal> Decals;
    float ChatTemplateY = 1.0f;

    template <class T>
    static PawnPart<T> Make(T*& slot, engine::Transform& parent, const char* name) {
        engine::GameObject& object = engine::GameObject::Create(name);
        object.GetTransform().SetParent(&parent, false);
        slot = &object.AddComponent<T>();
        return PawnPart<T>(slot);
    }
    template <class T>
    static PawnPart<T> Make(engine::Transform& parent, const char* name) {
        T* made = nullptr;
        return Make(made, parent, name);
    }
    PawnPart<INameTag> CreateNameTag(engine::Transform& parent) override {
        return Make(NameTag, parent, "NameTag");
    }
    PawnPart<IPlayerChatUI> CreateChat(engine::Transform& parent) override {
        PawnPart<IPlayerChatUI> chat = Make(Chat, parent, "Chat");
        chat->Transform().SetLocalPosition({0.0f, ChatTemplateY, 0.0f});
        return chat;
    }
    PawnPart<IFuelGauge> CreateFuelGauge(engine::Transform& parent) override {
        PawnPart<IFuelGauge> gauge = Make(FuelGauge, parent, "FuelGauge");
        gauge->Transform().SetLocalPosition({0.3f, 0.0f, 0.0f});
        return gauge;
    }
    PawnPart<IPawnWidget> CreateMoveRing(engine::Transform& parent) override {
        return Make<FakeWidget<IPawnWidget>>(parent, "MoveRing");
    }
    PawnPart<IAimRing> CreateAimRing(engine::Transform& parent) override {
        return Make<FakeAimRing>(parent, "AimRing");
    }
    PawnPart<IHealthBarMeter> CreateHealthBar(engine::Transform& parent) override {
        return Make(HealthBar, parent, "HealthBar");
    }
    PawnPart<ICellCounter> CreateCellCounter(engine::Transform&) override { return nullptr; }
    PawnPart<IShadowProjector> CreateShadow(engine::Transform& parent) override {
        return Make(Shadow, parent, "Shadow");
    }
    PawnPart<IPlayerEffectsContainer> CreateEffectsContainer(engine::Transform& parent) override {
        PawnPart<IPlayerEffectsContainer> effects = Make(Effects, parent, "Effects");
        Effects->Animator = &Effects->GetGameObject().AddComponent<engine::Animator>();
        Effects->Animator->SetController(EffectsController());
        return effects;
    }
    void SpawnBloodDecal(BloodDecalType type, engine::Vector3 position, engine::Vector3) override {
        Decals.push_back({type, position.y});
    }
};

class FakeMatch final : public IPawnViewMatch {
public:
    bool Spectating = false, Survival = false, Blackout = false, Arena = true;
    std::optional<bool> PvE = false;
    // Distance to the ground below; none: the rays miss.
    std::optional<float> Ground = 1.0f;
    std::optional<float> Wall;
    int GroundRays = 0, ViewRays = 0;
    bool IsLocalPlayerSpectating() const override { return Spectating; }
    bool IsSurvival() const override { return Survival; }
    bool IsBlackout() const override { return Blackout; }
    std::optional<bool> IsPvE() const override { return PvE; }
    bool HasArena() const override { return Arena; }
    bool Raycast(game::Vector2D start, game::Vector2D end, game::RayHit2D& hit) const override {
        const bool down = end.Y < start.Y && end.X == start.X;
        auto& self = const_cast<FakeMatch&>(*this);
        ++(down ? self.GroundRays : self.ViewRays);
        const std::optional<float> distance = down ? Ground : Wall;
        if (!distance) return false;
        hit.Distance = *distance;
        hit.Normal = {0.0f, 1.0f};
        return true;
    }
};

class ManualClock final : public IPresentationClock {
public:
    double Now = 10.0;
    double ScaledTime() const override { return Now; }
    double UnscaledTime() const override { return Now; }
};

// One pawn view under its facade, with fakes for every part and collaborator.
struct PawnViewRig {
    PawnViewRig() {
        facade = &engine::GameObject::Create("Facade");
        engine::GameObject& viewObject = engine::GameObject::Create("View");
        viewObject.GetTransform().SetParent(&facade->GetTransform(), false);
        engine::GameObject& model = engine::GameObject::Create("Model");
        model.GetTransform().SetParent(&viewObject.GetTransform(), false);
        view = &viewObject.AddComponent<PawnView>();
        view->Renderer = &model.AddComponent<engine::SpriteRenderer>();
        view->Parts = parts;
        view->Match = match;
        view->Clock = clock;
        view->UserSettings = settings;
        view->CustomColors = colors;
        view->GameSettings = gameSettings;
        view->PrimaryWeapon = primary;
        view->SecondaryWeapon = secondary;
        view->ActorSpawned = spawned;
        view->PawnFlagChanged = flags;
        view->ActorAngleChanged = angles;
        view->Seed = 7;
        view->Initialize();
    }
    ~PawnViewRig() { view->Dispose(); }

    // Another player's pawn, set up as the facade does on view load.
    void SetUpOther(game::GameTeam team, game::GameTeam localTeam = game::GameTeam::Team1) {
        view->InitializeNameTag("Rook", 4);
        view->InitializePlayerData(5, 4);
        view->SetHealth(100, 100);
        view->SetTeamColor(team, localTeam);
    }
    void SetUpLocal() {
        view->InitializeLocalPlayerUI();
        view->InitializePlayerData(5, 3);
        view->SetHealth(100, 100);
        view->SetTeamColor(game::GameTeam::Team1, game::GameTeam::Team1);
    }
    engine::Color Outline() const {
        engine::MaterialPropertyBlock block;
        view->Renderer->GetPropertyBlock(block);
        return engine::AsColor(block.Sheet().Find(ShaderIDs::OutlineColor)).value_or(engine::Color{});
    }
    float OutlineWidth() const {
        engine::MaterialPropertyBlock block;
        view->Renderer->GetPropertyBlock(block);
        return engine::AsFloat(block.Sheet().Find(ShaderIDs::OutlineWidth)).value_or(-1.0f);
    }
    static engine::Color ToEngineColor(const zarvo::Color& c) { return {c.r, c.g, c.b, c.a}; }

    engine::Engine engine;
    engine::GameObject* facade = nullptr;
    PawnView* view = nullptr;
    std::shared_ptr<FakeParts> parts = std::make_shared<FakeParts>();
    std::shared_ptr<FakeMatch> match = std::make_shared<FakeMatch>();
    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();
    std::shared_ptr<PawnDisplaySettings> settings = std::make_shared<PawnDisplaySettings>();
    std::shared_ptr<const zarvo::CustomColors> colors =
        std::make_shared<const zarvo::CustomColors>(zarvo::CustomColors::Load());
    skyrend::test::RecordingLog log;
    std::shared_ptr<const app::GameSettings> gameSettings =
        std::make_shared<const app::GameSettings>(*app::LoadGameSettings(log));
    std::shared_ptr<FakeWeapon> primary = std::make_shared<FakeWeapon>();
    std::shared_ptr<FakeWeapon> secondary = std::make_shared<FakeWeapon>();
    std::shared_ptr<ActorSpawnedSignal> spawned = std::make_shared<ActorSpawnedSignal>();
    std::shared_ptr<PawnFlagChangedSignal> flags = std::make_shared<PawnFlagChangedSignal>();
    std::shared_ptr<ActorAngleChangedSignal> angles = std::make_shared<ActorAngleChangedSignal>();
};

class PawnViewTest : public ::testing::Test, protected PawnViewRig {};

TEST(PawnViewStates, WhatEachStateShows) {
    struct Case {
        const char* name;
        game::GameTeam team;
        bool ghosted;
        PawnFlag flag;
        bool spectating, survival, playerNames, healthBars;
        // model, weapons, name tag, health bar, chat
        bool model, weapons, tag, bar, chat;
    };
    using T = game::GameTeam;
    const PawnFlag none = PawnFlag::Still;
    const std::vector<Case> cases = {
        {"shown friend", T::Team1, false, none, false, false, true, true, true, true, true, true, true},
        {"ghosted", T::Team1, true, none, false, false, true, true, false, false, false, false, false},
        {"invisible enemy", T::Team2, false, PawnFlag::IsInvisible, false, false, true, true, true, true,
         false, true, true},
        {"invisible friend", T::Team1, false, PawnFlag::IsInvisible, false, false, true, true, true, true,
         true, true, true},
        {"invisible enemy, spectating", T::Team2, false, PawnFlag::IsInvisible, true, false, true, true, true,
         true, true, true, true},
        {"zombie", T::Team1, false, PawnFlag::IsZombie, false, false, true, true, true, true, false, false,
         true},
        {"downed", T::Team1, false, PawnFlag::IsDowned, false, false, true, true, true, true, true, false,
         true},
        {"survival enemy", T::Team2, false, none, false, true, true, true, true, true, false, true, true},
        {"names off", T::Team1, false, none, false, false, false, true, true, true, false, true, true},
        {"bars off", T::Team1, false, none, false, false, true, false, true, true, true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PawnViewRig fixture;
        fixture.match->Spectating = c.spectating;
        fixture.match->Survival = c.survival;
        fixture.settings->PlayerNames = c.playerNames;
        fixture.settings->ShowHealthBars = c.healthBars;
        fixture.SetUpOther(c.team, c.spectating ? T::None : T::Team1);
        if (c.flag != none) fixture.flags->Fire(c.flag, true);
        fixture.spawned->Fire(c.ghosted, false, false);
        EXPECT_EQ(fixture.view->Renderer->IsEnabled(), c.model);
        EXPECT_EQ(fixture.primary->Shown, c.weapons);
        EXPECT_EQ(fixture.secondary->Shown, c.weapons);
        EXPECT_EQ(fixture.parts->NameTag->Active, c.tag);
        EXPECT_EQ(fixture.parts->HealthBar->Active, c.bar);
        EXPECT_EQ(fixture.parts->Chat->Active, c.chat);
        EXPECT_TRUE(fixture.parts->Shadow->Active);  // follows the shown state, ghosted too
    }
}

TEST_F(PawnViewTest, HidingClearsQueuedHitsAndDodgesAndADeathKeepsTheEffectsRunning) {
    SetUpOther(game::GameTeam::Team2);
    spawned->Fire(false, false, false);
    engine::Animator& effects = *parts->Effects->Animator;
    effects.SetTrigger("Hit");
    view->PlayDodgeEffect(false, {1.0f, 1.0f});
    EXPECT_TRUE(effects.GetBool("Dodge"));
    EXPECT_FLOAT_EQ(parts->Effects->MoveDirection, 45.0f);

    view->Show(false, true, false);
    EXPECT_FALSE(effects.GetBool("Hit"));
    EXPECT_FALSE(effects.GetBool("Dodge"));
    EXPECT_FALSE(parts->Effects->Shown);
    EXPECT_TRUE(effects.IsEnabled());  // just died: the death-time effects still play
    EXPECT_FALSE(parts->Shadow->Active);
    view->Show(false, false, false);
    EXPECT_FALSE(effects.IsEnabled());

    view->Show(true, false, false);
    EXPECT_FALSE(effects.GetBool("Hit"));
    EXPECT_TRUE(effects.IsEnabled());
    EXPECT_TRUE(effects.GetBool("Enemy"));

    // Every ghosted spawn plays the spawn effect again.
    spawned->Fire(true, false, false);
    EXPECT_TRUE(effects.GetBool("Spawn"));
    effects.ResetTrigger("Spawn");
    spawned->Fire(true, false, false);
    EXPECT_TRUE(effects.GetBool("Spawn"));
}

TEST_F(PawnViewTest, TheFuelGaugeSitsOppositeTheAim) {
    SetUpLocal();
    auto x = [&] { return parts->FuelGauge->Transform().GetLocalPosition().x; };
    angles->Fire(90.0f);
    EXPECT_FLOAT_EQ(x(), -0.3f);
    angles->Fire(120.0f);
    EXPECT_FLOAT_EQ(x(), -0.3f);
    angles->Fire(270.0f);
    EXPECT_FLOAT_EQ(x(), 0.3f);
    parts->FuelGauge->Transform().SetLocalPosition({0.0f, 0.0f, 0.0f});
    angles->Fire(90.0f);
    EXPECT_FLOAT_EQ(x(), 0.0f);
}

TEST_F(PawnViewTest, TakingOverAsTheLocalPawnDropsTheTagAndRaisesTheChat) {
    SetUpOther(game::GameTeam::Team1);
    ASSERT_NE(parts->NameTag, nullptr);
    EXPECT_EQ(parts->NameTag->Name, "Rook");
    EXPECT_EQ(parts->Chat->Transform().GetLocalPosition().y, 1.0f);
    view->InitializeLocalPlayerUI();
    EXPECT_EQ(view->NameTag(), nullptr);
    EXPECT_FLOAT_EQ(parts->Chat->Transform().GetLocalPosition().y, 1.5f);
    EXPECT_EQ(parts->Chat->Text, "");
    EXPECT_TRUE(parts->Effects->Animator->GetBool("Local"));
    view->UpdateFuel(0.4f);
    EXPECT_FLOAT_EQ(parts->FuelGauge->Fuel, 0.4f);
    view->Show(false, false, false);
    view->UpdateFuel(0.4f);  // hidden: shown as full
    EXPECT_FLOAT_EQ(parts->FuelGauge->Fuel, 1.0f);
}

TEST_F(PawnViewTest, ChatBubbleShowsOnlyOnAShownPawn) {
    SetUpOther(game::GameTeam::Team1);
    spawned->Fire(true, false, false);
    view->SetChatMessage("hi", zarvo::Color::White());
    EXPECT_FALSE(parts->Chat->Active);
    EXPECT_EQ(parts->Chat->Text, "hi");
    spawned->Fire(false, false, false);
    view->ToggleTypingEffect(true);
    EXPECT_TRUE(parts->Chat->Active);
    EXPECT_TRUE(parts->Chat->Typing);
    view->ToggleTypingEffect(false);
    EXPECT_FALSE(parts->Chat->Active);
}

TEST_F(PawnViewTest, KnockbackHalvesEveryFrameAndSettlesToZero) {
    SetUpOther(game::GameTeam::Team1);
    spawned->Fire(false, false, false);
    view->SetKnockback({0.25f, 0.06f});
    for (int frame = 1; frame <= 4; ++frame) view->Tick();
    EXPECT_FLOAT_EQ(view->KnockbackOffset().X, 0.015625f);
    view->LateTick();
    EXPECT_FLOAT_EQ(view->Transform().GetLocalPosition().x, 0.015625f);
    view->Tick();
    EXPECT_EQ(view->KnockbackOffset().X, 0.0f);
    EXPECT_EQ(view->KnockbackOffset().Y, 0.0f);
    view->LateTick();
    EXPECT_EQ(view->Transform().GetLocalPosition().x, 0.0f);
}

TEST_F(PawnViewTest, TheGroundRaySizesTheShadowAndReportsTheDistance) {
    SetUpOther(game::GameTeam::Team1);
    spawned->Fire(false, false, false);
    struct Case {
        std::optional<float> ground;
        bool enabled;
        float size;
        float distance;
    };
    const float max = std::numeric_limits<float>::max();
    const std::vector<Case> cases = {
        {1.0f, true, 2.0f * 0.75f * 1.5f, 1.0f},
        {2.0f, true, 2.0f * 0.5f, 2.0f},
        {std::nullopt, false, 2.0f * 0.5f, max},
    };
    for (const Case& c : cases) {
        match->Ground = c.ground;
        clock->Now += 0.2;
        view->Tick();
        EXPECT_EQ(parts->Shadow->Enabled, c.enabled);
        EXPECT_FLOAT_EQ(parts->Shadow->Size, c.size);
        EXPECT_EQ(view->DistanceFromGround(), c.distance);
        EXPECT_EQ(parts->Shadow->Far, 8.0f);
    }

    // At most one ray per 0.1 s while standing still; moving more than 0.1 casts at once.
    match->Ground = 1.0f;
    const int rays = match->GroundRays;
    clock->Now += 0.05;
    view->Tick();
    EXPECT_EQ(match->GroundRays, rays);
    facade->GetTransform().SetPosition({0.2f, 0.0f, 0.0f});
    view->Tick();
    EXPECT_EQ(match->GroundRays, rays + 1);

    // Without an arena the shadow keeps its last state.
    match->Arena = false;
    match->Ground.reset();
    facade->GetTransform().SetPosition({5.0f, 0.0f, 0.0f});
    view->Tick();
    EXPECT_TRUE(parts->Shadow->Enabled);
    EXPECT_EQ(view->DistanceFromGround(), 1.0f);
}

TEST(PawnViewStates, OutlineFollowsTheStateOfThePawn) {
    const zarvo::CustomColors colors = zarvo::CustomColors::Load();
    skyrend::test::RecordingLog log;
    const engine::Color own = PawnViewRig::ToEngineColor(colors.OwnOutline());
    const float width = app::LoadGameSettings(log)->PlayerSettings().OutlineWidth();
    const zarvo::Color yellow = colors.YellowName();
    const engine::Color targeted = PawnViewRig::ToEngineColor(colors.TargetedOutline());
    {
        SCOPED_TRACE("invisible enemy: own colour at the designer width");
        PawnViewRig f;
        f.SetUpOther(game::GameTeam::Team2);
        f.spawned->Fire(false, false, false);
        f.flags->Fire(PawnFlag::IsInvisible, true);
        f.flags->Fire(PawnFlag::IsDowned, true);
        f.view->LateTick();
        EXPECT_EQ(f.Outline(), own);
        EXPECT_FLOAT_EQ(f.OutlineWidth(), width);
    }
    {
        SCOPED_TRACE("local zombie");
        PawnViewRig f;
        f.SetUpLocal();
        f.spawned->Fire(false, true, false);
        f.flags->Fire(PawnFlag::IsZombie, true);
        f.view->LateTick();
        EXPECT_EQ(f.Outline(), (engine::Color{yellow.r, yellow.g, yellow.b, 0.5f}));
    }
    {
        SCOPED_TRACE("downed friend");
        PawnViewRig f;
        f.SetUpOther(game::GameTeam::Team1);
        f.spawned->Fire(false, false, false);
        f.flags->Fire(PawnFlag::IsDowned, true);
        f.view->LateTick();
        EXPECT_FLOAT_EQ(f.OutlineWidth(), width * 3.0f);
        EXPECT_EQ(f.Outline().r, yellow.r);
        EXPECT_FALSE(f.parts->HealthBar->Active);
    }
    {
        SCOPED_TRACE("enemy charging in a versus-environment mode");
        PawnViewRig f;
        f.match->PvE = true;
        f.match->Wall = 12.0f;
        f.SetUpOther(game::GameTeam::Team2);
        f.spawned->Fire(false, false, false);
        f.view->ChargeWeapon();
        f.view->OnPlayerAngleChanged(90.0f);
        f.facade->GetTransform().SetPosition({1.0f, 0.0f, 0.0f});
        f.view->LateTick();
        EXPECT_EQ(f.Outline(), targeted);
        EXPECT_FLOAT_EQ(f.OutlineWidth(), width * 4.0f);  // the pulse restarts at 1
        EXPECT_EQ(f.parts->Effects->ViewLine, 12.0f);
        EXPECT_GE(f.parts->Effects->Alpha, 0.1f);
        EXPECT_LT(f.parts->Effects->Alpha, 0.3f);
        // Turning without moving keeps the last length; moving after 0.1 s casts again.
        f.match->Wall = 30.0f;
        f.clock->Now += 0.2;
        f.view->OnPlayerAngleChanged(270.0f);
        f.view->LateTick();
        EXPECT_EQ(f.parts->Effects->ViewLine, 12.0f);
        f.facade->GetTransform().SetPosition({1.2f, 0.0f, 0.0f});
        f.view->LateTick();
        EXPECT_EQ(f.parts->Effects->ViewLine, 30.0f);
        EXPECT_EQ(f.match->ViewRays, 2);
        // Not in such a mode: no warning.
        f.match->PvE = false;
        f.view->LateTick();
        EXPECT_FALSE(f.parts->Effects->ViewLine);
        EXPECT_EQ(f.Outline(), own);
    }
}

TEST_F(PawnViewTest, BloodDecalsComeEveryFortyDamageFromTheHighestHealthAndOnEveryDeath) {
    SetUpOther(game::GameTeam::Team1);
    spawned->Fire(false, false, false);
    view->Tick();  // the ground ray: 1 unit below
    for (int health = 90; health >= 70; health -= 10) view->SetHealth(health, 100);
    EXPECT_TRUE(parts->Decals.empty());
    view->SetHealth(60, 100);  // 40 below the highest health
    ASSERT_EQ(parts->Decals.size(), 1u);
    EXPECT_EQ(parts->Decals[0].Type, BloodDecalType::FloorSpill);
    EXPECT_EQ(parts->HealthBar->Health, 60);
    view->SetHealth(95, 100);  // healed: counted from 95 now
    view->SetHealth(60, 100);
    view->SetHealth(56, 100);
    EXPECT_EQ(parts->Decals.size(), 1u);
    view->SetHealth(55, 100);
    ASSERT_EQ(parts->Decals.size(), 2u);

    view->SetHealth(0, 100);  // a death makes both decals whatever the damage
    ASSERT_EQ(parts->Decals.size(), 4u);
    EXPECT_EQ(parts->Decals[2].Type, BloodDecalType::FloorDeath);
    EXPECT_EQ(parts->Decals[3].Type, BloodDecalType::Backsplash);
    EXPECT_FLOAT_EQ(parts->Decals[3].Y, parts->Decals[2].Y - 1.0f);
    view->SetHealth(0, 100);  // the mark is 0 now
    EXPECT_EQ(parts->Decals.size(), 4u);

    // Far from the ground only the backsplash.
    view->SetHealth(100, 100);
    match->Ground = 3.0f;
    clock->Now += 1.0;
    view->Tick();
    view->SetHealth(0, 100);
    ASSERT_EQ(parts->Decals.size(), 5u);
    EXPECT_EQ(parts->Decals[4].Type, BloodDecalType::Backsplash);
}

TEST(PawnViewStates, TeamColoursCountTeamOneAsFriendWhileSpectatingAndMaskEnemiesUnderBlackout) {
    struct Case {
        const char* name;
        game::GameTeam team;
        bool spectating, blackout;
        bool friendly;
        int stencil;
    };
    using T = game::GameTeam;
    const std::vector<Case> cases = {
        {"team mate", T::Team1, false, true, true, -1},
        {"enemy under blackout", T::Team2, false, true, false, 10},
        {"spectating team 1", T::Team1, true, true, true, -1},
        {"spectating team 2", T::Team2, true, false, false, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PawnViewRig f;
        f.match->Spectating = c.spectating;
        f.match->Blackout = c.blackout;
        f.SetUpOther(c.team, c.spectating ? T::None : T::Team1);
        EXPECT_EQ(f.view->IsFriendlyToLocalPlayer(), c.friendly);
        EXPECT_EQ(f.parts->NameTag->Friendly, c.friendly);
        EXPECT_EQ(f.parts->NameTag->Stencil, c.stencil);
        EXPECT_EQ(f.parts->HealthBar->Stencil, c.stencil);
        EXPECT_EQ(f.parts->Effects->Stencil, c.stencil);
        EXPECT_EQ(f.parts->Effects->Animator->GetBool("Enemy"), !c.friendly);
        if (c.stencil < 0) continue;
        // The pawn's own stencil pair, under the pawn shader's names.
        engine::MaterialPropertyBlock block;
        f.view->Renderer->GetPropertyBlock(block);
        EXPECT_EQ(engine::AsFloat(block.Sheet().Find(ShaderIDs::StencilRefValue)).value_or(-1.0f), 10);
        EXPECT_EQ(engine::AsFloat(block.Sheet().Find(ShaderIDs::StencilCompareFunction)).value_or(-1.0f),
                  static_cast<float>(CompareFunction::Equal));
        f.view->LateTick();  // the outline keeps the stencil pair
        f.view->Renderer->GetPropertyBlock(block);
        EXPECT_EQ(engine::AsFloat(block.Sheet().Find(ShaderIDs::StencilRefValue)).value_or(-1.0f), 10);
    }
}

TEST_F(PawnViewTest, ThePrimaryFiringTrailStaysOnBrieflyAfterAShot) {
    SetUpOther(game::GameTeam::Team1);
    spawned->Fire(false, false, false);
    view->ShowMuzzleFlash(false, true);
    EXPECT_EQ(primary->Flashes, 1);
    view->Tick();
    EXPECT_TRUE(primary->Trail);
    clock->Now += 0.17;
    view->Tick();
    EXPECT_FALSE(primary->Trail);
    view->ShowMuzzleFlash(false, false);
    EXPECT_EQ(secondary->Flashes, 1);
    view->Tick();
    EXPECT_FALSE(primary->Trail);
}

TEST(PawnViewWithoutParts, InitialisesTicksAndDisposesWithNothingBound) {
    engine::Engine engine;
    PawnView& view = engine::GameObject::Create("View").AddComponent<PawnView>();
    view.Initialize();
    view.InitializeLocalPlayerUI();
    view.InitializePlayerData(1, 1);
    view.SetTeamColor(game::GameTeam::Team1, game::GameTeam::Team2);
    view.SetHealth(0, 100);
    view.OnActorSpawned(false, true, true);
    view.ShowMuzzleFlash(true, true);
    view.Tick();
    view.LateTick();
    view.Show(false, true, false);
    view.Dispose();
    EXPECT_FALSE(view.IsVisible());
}

}  // namespace
}  // namespace skyrend::presentation::test
