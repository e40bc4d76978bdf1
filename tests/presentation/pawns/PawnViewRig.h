/*
 * Builds a complete pawn view in a small scene and lets a test drive it from outside. PawnViewRig
 * wires the view to its collaborators and calls Initialize; the view gets its parts from
 * FakeParts, which keeps plain pointers to what it made. A test fires the rig's signals or calls
 * the view, then reads what the fakes stored. FakeMatch answers the view's ray casts and
 * ManualClock gives it the time. The view and the rig share these objects, so a change made
 * through the rig's pointers is seen by the view.
 */
#pragma once
// One pawn view under its facade with fakes for every part and collaborator, shared by the view's suites.

#include <cmath>
#include <functional>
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
#include "foundation/di/Container.h"
#include "presentation/pawns/PawnView.h"
#include "rendering/RenderIds.h"
#include "support/AnimatorTestSupport.h"
#include "support/RecordingLog.h"
#include "support/online/FakeClientPawn.h"
#include "support/online/FakeClientService.h"

namespace skyrend::presentation::test {
// Internal to each suite: other suites of the binary have fakes of the same names.
namespace {

// A widget component on a scene object of its own; remembers what the view asked of it.
template <class Interface>
class FakeWidget : public engine::MonoBehaviour, public Interface {
public:
    // Destroys the whole scene object, and this component with it. FakeParts does not clear its
    // pointer to the fake, so a test must not read that pointer once the part is destroyed.
    void DestroyPart() override { engine::Object::Destroy(GetGameObject()); }
    void SetActive(bool active) override { Active = active; }
    bool IsActive() const override { return Active; }
    engine::Transform& Transform() override { return GetTransform(); }
    bool Active = true;
};

class FakeNameTag final : public FakeWidget<INameTag> {
public:
    std::string Name;
    // Starts at -1 so that a test can tell a value that was not set from a stencil reference of 0.
    int Stencil = -1, Compare = -1;
    bool Friendly = false;
    void SetOwnerName(const std::string& name) override { Name = name; }
    void SetTeamColor(bool friendly, bool) override { Friendly = friendly; }
    void SetStencilInfo(int reference, int compare) override { Stencil = reference, Compare = compare; }
};

class FakeHealthBar final : public FakeWidget<IHealthBarMeter> {
public:
    int Health = -1, Stencil = -1, Hits = 0;
    bool HitWhileInvisible = false;
    // Hits counts the calls, while HitWhileInvisible keeps the flag of the latest one: an
    // invisible hit followed by a visible one leaves 2 and false.
    void RegisterHit(bool invisible) override { ++Hits, HitWhileInvisible = invisible; }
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
    // The starting text differs from an empty message, so a test can tell a cleared chat from one
    // that was not touched.
    std::string Text = "unset";
    bool Typing = false;
    void SetText(const std::string& message, const engine::Color&) override { Text = message; }
    void SetTypingEffect(bool enabled) override { Typing = enabled; }
};

class FakeAimRing final : public FakeWidget<IAimRing> {
public:
    void SetWeaponOffset(float) override {}
    // The fills the view forwarded, as "charge|cooldown|ammo primary|secondary fill".
    std::vector<std::string> Fills;
    void SetCharge(bool primary, float fill) override { Fill("charge", primary, fill); }
    void SetReloadCooldown(bool primary, float fill) override { Fill("cooldown", primary, fill); }
    void SetAmmo(bool primary, float fill) override { Fill("ammo", primary, fill); }
    std::optional<engine::Color> Color;
    // Empty until the view makes the call, which keeps "not told" apart from "told false".
    std::optional<bool> CrosshairShown, AimAssist;
    void SetColor(engine::Color color) override { Color = color; }
    void SetCrosshairVisibility(bool visible) override { CrosshairShown = visible; }
    void SetAimAssist(bool on) override { AimAssist = on; }
    // std::to_string writes six decimals, so SetCharge(true, 0.5f) is stored as "charge primary
    // 0.500000". Expected strings in a test need the same form.
    void Fill(const char* what, bool primary, float fill) {
        Fills.push_back(std::string(what) + (primary ? " primary " : " secondary ") + std::to_string(fill));
    }
};

class FakeShadow final : public FakeWidget<IShadowProjector> {
public:
    bool Enabled = true;
    // The getters return these until the view sets others, so a view that works from the current
    // size starts at 2 and 8.
    float Size = 2.0f, Far = 8.0f;
    void SetEnabled(bool enabled) override { Enabled = enabled; }
    bool IsEnabled() const override { return Enabled; }
    float OrthographicSize() const override { return Size; }
    void SetOrthographicSize(float size) override { Size = size; }
    float FarClipPlane() const override { return Far; }
    void SetFarClipPlane(float distance) override { Far = distance; }
};

// The parameters of the effects animator that FakeParts hands out. The unnamed namespace gives
// each including source file its own copy, and the attribute prevents a warning where a copy is
// not called.
[[maybe_unused]] std::shared_ptr<engine::AnimatorController> EffectsController() {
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
    engine::Color BatchColor() const override { return {0.5f, 0.5f, 0.5f, 1.0f}; }
    void HideViewDirection() override { ViewLine.reset(); }
    // ViewLine has a value while the direction line is shown and is emptied by HideViewDirection.
    // Alpha is not reset there, so read it together with ViewLine. The middle argument is dropped.
    void ShowViewDirection(float length, float, float alpha) override {
        ViewLine = length;
        Alpha = alpha;
    }
    void SetMoveDirection(float degrees) override { MoveDirection = degrees; }
    void SetStencilInfo(int reference, int) override { Stencil = reference; }
    void SetTargetCrosshairTint(const engine::Color& tint) override { Tint = tint; }
    const engine::Prefab* BombBackpackTemplate() const override { return BombBackpack; }

    // Both pointers are filled in by FakeParts::CreateEffectsContainer after the component exists;
    // until then EffectsAnimator and BombBackpackTemplate return null.
    engine::Animator* Animator = nullptr;
    const engine::Prefab* BombBackpack = nullptr;
    bool Shown = false;
    std::optional<float> ViewLine;
    float Alpha = 0.0f, MoveDirection = 0.0f;
    int Stencil = -1;
    std::optional<engine::Color> Tint;
};

// A plain object and not a component, so it has no scene object and lives as long as a shared
// pointer holds it.
class FakeWeapon final : public IPawnWeapon {
public:
    // Both start true so that a call which hides the weapon or stops the trail shows up as a
    // change.
    bool Shown = true, Trail = true;
    int Flashes = 0;
    engine::Event<> Loaded;
    void ShowWeapon(bool visible) override { Shown = visible; }
    void UpdateFiringTrailEffect(bool on) override { Trail = on; }
    void FireMuzzleFlash(float, bool, bool) override { ++Flashes; }
    void CancelChargeSound() override { Calls.push_back("stop charge"); }
    void SetTrailFriendly(bool) override {}
    void SetOwner(game::PawnEntity*) override {}
    engine::Event<>& WeaponLoaded() override { return Loaded; }

    // The weapon records held, and the effect calls in order ("charge local", "decay", ...).
    WeaponRecord Weapon;
    WeaponVisualRecord Visual;
    bool IsCharge = false;
    int Loads = 0;
    std::vector<std::string> Calls;
    engine::Event<engine::Material&> Material;
    // Returns true when the weapon or its visual differs from the stored pair, and stores both.
    // Configuring the same pair twice gives true and then false; changing the visual alone gives
    // true again.
    bool ConfigureWeapon(const WeaponRecord& weapon, const WeaponVisualRecord& visual,
                         game::GameTeam) override {
        if (weapon == Weapon && visual == Visual) return false;
        Weapon = weapon;
        Visual = visual;
        return true;
    }
    void LoadWeapon() override {
        // Counted before the event is raised, so a handler of Loaded already sees the new number.
        ++Loads;
        Loaded.Invoke();
    }
    // The fake does not raise this event itself, not even in LoadWeapon; a test that needs a
    // loaded material has to invoke it through the Material field.
    engine::Event<engine::Material&>* MaterialLoaded() override { return &Material; }
    bool IsChargeWeapon() const override { return IsCharge; }
    void PlayChargeEffect(bool local) override { Record("charge", local); }
    void PlayChargeCancelSoundEffect(bool local) override { Record("cancel", local); }
    void PlayDecaySoundEffect(bool local) override { Record("decay", local); }
    void PlayCooldownEffect(bool local) override { Record("cooldown", local); }
    void PlayCooldownCompleteEffect(bool local) override { Record("cooldown complete", local); }
    void PlayXPEffect() override { Calls.push_back("xp"); }
    void SetIsInvisible(bool invisible) override { Calls.push_back(invisible ? "invisible" : "visible"); }
    void SetIsDoubleDamage(bool on) override { Calls.push_back(on ? "double damage" : "single damage"); }
    // Active and invisible gives "glow on faint", inactive and visible gives "glow off". Both
    // flags end up in one entry, so a test can check them with a single comparison.
    void SetDoubleDamageEffect(bool active, bool isInvisible) override {
        Calls.push_back(std::string("glow") + (active ? " on" : " off") + (isInvisible ? " faint" : ""));
    }
    void SetTint(const engine::Color&) override { Calls.push_back("tint"); }
    void ResetColor() override { Calls.push_back("reset colour"); }
    void LoadWeaponSkin(const WeaponVisualRecord& visual) override {
        // A visual that is not set is written as "skin -1", which avoids reading an ID through it.
        Calls.push_back("skin " + std::to_string(visual ? visual->ID() : -1));
    }
    // The local flag becomes a suffix: PlayDecaySoundEffect(true) adds "decay local", and false
    // adds plain "decay". Effects that take no such flag push their text directly into the same
    // list, so the order across both kinds is kept.
    void Record(const char* what, bool local) {
        Calls.push_back(std::string(what) + (local ? " local" : ""));
    }
};

struct Decal {
    BloodDecalType Type;
    float Y;
};

// A projector of the view's decal ring; each placement (the view enables it) is recorded with the type its
// field of view stands for.
class FakeBloodDecal final : public FakeWidget<IBloodDecalProjector> {
public:
    static constexpr float TemplateFieldOfView = 50.0f;
    static constexpr float TemplateFarClipPlane = 4.0f;
    bool Enabled = true;
    // The field of view starts at the template's value, which TypeOf reads as FloorDeath.
    float Fov = TemplateFieldOfView, Far = TemplateFarClipPlane;
    std::vector<Decal>* Placed = nullptr;
    void SetEnabled(bool enabled) override {
        // Type and height are read at the moment of enabling, so the view has to set the field of
        // view and the position first. Enabling a decal that is already on records another
        // placement, which is how reuse of a ring slot becomes visible; disabling records nothing.
        if (enabled && Placed != nullptr) Placed->push_back({TypeOf(Fov), GetTransform().GetPosition().y});
        Enabled = enabled;
    }
    bool IsEnabled() const override { return Enabled; }
    float FieldOfView() const override { return Fov; }
    void SetFieldOfView(float degrees) override { Fov = degrees; }
    float FarClipPlane() const override { return Far; }
    void SetFarClipPlane(float distance) override { Far = distance; }

    // Turns the field of view back into a type by its ratio to the template's 50 degrees: 40 gives
    // 0.8 and FloorSpill, 60 gives 1.2 and Backsplash, 35 gives 0.7 and Gib. Anything else, 50
    // included, is FloorDeath. The tolerance of 0.01, half a degree, absorbs float rounding and is
    // far smaller than the gap between two ratios. If the view's scales change, these have to
    // follow.
    static BloodDecalType TypeOf(float fieldOfView) {
        const float ratio = fieldOfView / TemplateFieldOfView;
        if (std::abs(ratio - 0.8f) < 0.01f) return BloodDecalType::FloorSpill;
        if (std::abs(ratio - 1.2f) < 0.01f) return BloodDecalType::Backsplash;
        if (std::abs(ratio - 0.7f) < 0.01f) return BloodDecalType::Gib;
        return BloodDecalType::FloorDeath;
    }
};

// Makes fakes and keeps pointers to the live ones.
class FakeParts final : public IPawnViewParts {
public:
    // Null until the view asks for the part. A second request overwrites the pointer, so it names
    // the part made last. These pointers do not own anything.
    FakeNameTag* NameTag = nullptr;
    FakeChat* Chat = nullptr;
    FakeFuelGauge* FuelGauge = nullptr;
    FakeHealthBar* HealthBar = nullptr;
    FakeAimRing* AimRing = nullptr;
    FakeShadow* Shadow = nullptr;
    FakeEffects* Effects = nullptr;
    // One list for the whole ring, in order of placement, whereas BloodDecals holds the projectors
    // in order of creation. The projectors keep a pointer to this list, so it must stay where it
    // is while they are in use.
    std::vector<Decal> Decals;
    std::vector<FakeBloodDecal*> BloodDecals;
    // The decal template's position (the ring's offset); false: the pilot has no decal template.
    engine::Vector3 DecalTemplatePosition;
    bool HasDecalTemplate = true;
    // What the containers made offer as the carried bomb's template.
    const engine::Prefab* BombBackpack = nullptr;
    float ChatTemplateY = 1.0f;

    // Fills the slot before it returns, so a caller can use the typed fake at once, as
    // CreateEffectsContainer does with Effects. T is the fake's type; the Create methods convert
    // the result to a part of the interface type.
    template <class T>
    static PawnPart<T> Make(T*& slot, engine::Transform& parent, const char* name) {
        engine::GameObject& object = engine::GameObject::Create(name);
        object.GetTransform().SetParent(&parent, false);
        slot = &object.AddComponent<T>();
        return PawnPart<T>(slot);
    }
    // For a part that no test needs to reach: the pointer to the fake is dropped and the part
    // alone is returned.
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
        // Gives the chat a height of its own, taken from ChatTemplateY at creation. A test that
        // wants another height has to set the field before the view creates the chat.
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
        return Make(AimRing, parent, "AimRing");
    }
    PawnPart<IHealthBarMeter> CreateHealthBar(engine::Transform& parent) override {
        return Make(HealthBar, parent, "HealthBar");
    }
    // No counter is made, so the view in this rig has to work without one.
    PawnPart<ICellCounter> CreateCellCounter(engine::Transform&) override { return nullptr; }
    PawnPart<IShadowProjector> CreateShadow(engine::Transform& parent) override {
        return Make(Shadow, parent, "Shadow");
    }
    PawnPart<IPlayerEffectsContainer> CreateEffectsContainer(engine::Transform& parent) override {
        PawnPart<IPlayerEffectsContainer> effects = Make(Effects, parent, "Effects");
        // Must follow Make, which sets Effects. The animator sits on the container's own scene
        // object and gets its controller before the view receives the part.
        Effects->Animator = &Effects->GetGameObject().AddComponent<engine::Animator>();
        Effects->Animator->SetController(EffectsController());
        // Copied once, when the container is made; changing the field of FakeParts later does not
        // reach an existing container.
        Effects->BombBackpack = BombBackpack;
        return effects;
    }
    PawnPart<IBloodDecalProjector> CreateBloodDecal() override {
        // Leaves before a scene object is made, so BloodDecals and Decals stay empty for a pilot
        // without a template.
        if (!HasDecalTemplate) return nullptr;
        engine::GameObject& object = engine::GameObject::Create("BloodDecal");
        // The object has no parent here, so this local position is also its world position until
        // the view moves it.
        object.GetTransform().SetLocalPosition(DecalTemplatePosition);
        FakeBloodDecal& decal = object.AddComponent<FakeBloodDecal>();
        decal.Placed = &Decals;
        BloodDecals.push_back(&decal);
        return PawnPart<IBloodDecalProjector>(&decal);
    }
};

// The shared client service fake as the view's match: in a room (its arena has bounds), with a local pawn,
// in a mode that is not versus-environment. A ray straight down meets the ground `Ground` below, any other
// ray a wall `Wall` away; none: the ray misses.
class FakeMatch {
public:
    std::shared_ptr<online::test::FakeClientService> Service =
        std::make_shared<online::test::FakeClientService>();
    std::optional<float> Ground = 1.0f;
    std::optional<float> Wall;
    int GroundRays = 0, ViewRays = 0;

    FakeMatch() {
        Service->Info.InRoom = true;
        Service->Info.HasGameMode = true;
        // The service points at a member of this object, and the ray answer below captures this.
        // FakeMatch therefore has to outlive the use of its service, although the service itself
        // is shared.
        Service->LocalPawn = &_localPawn;
        Service->ArenaAnswers.ArenaBounds = game::AABB2D{{0.0f, 0.0f}, {50.0f, 50.0f}};
        Service->ArenaAnswers.RayAnswer = [this](game::Vector2D start, game::Vector2D end,
                                                 game::RayHit2D& hit) {
            // Down means a lower end at exactly the same X: (2, 5) to (2, 3) is a ground ray,
            // while (2, 5) to (3, 3) counts as a view ray.
            const bool down = end.Y < start.Y && end.X == start.X;
            // Counted before the distance is looked up, so rays that miss count too.
            ++(down ? GroundRays : ViewRays);
            const std::optional<float> distance = down ? Ground : Wall;
            // A miss leaves the hit untouched. On a hit the set distance is returned as it is,
            // without regard to the ray's length, so Ground = 1 answers 1 for a short ray and a
            // long one alike.
            if (!distance) return false;
            hit.Distance = *distance;
            hit.Normal = {0.0f, 1.0f};
            return true;
        };
    }
    // A copy would share the service, whose pawn pointer and ray answer still refer to the first
    // object.
    FakeMatch(const FakeMatch&) = delete;
    FakeMatch& operator=(const FakeMatch&) = delete;

    online::MatchInfo& Info() { return Service->Info; }
    // Spectating: the local client has neither a player nor a pawn.
    void SetSpectating(bool spectating) { Service->LocalPawn = spectating ? nullptr : &_localPawn; }
    void SetMutator(game::MutatorType mutator) {
        Service->Info.MutatorType = static_cast<std::int32_t>(mutator);
    }
    // Outside a room the arena has no bounds.
    void SetInRoom(bool inRoom) {
        // The flag and the bounds change together so that the view does not meet a room without an
        // arena. Coming back restores the same 50 by 50 box the constructor set.
        Service->Info.InRoom = inRoom;
        Service->ArenaAnswers.ArenaBounds =
            inRoom ? std::optional(game::AABB2D{{0.0f, 0.0f}, {50.0f, 50.0f}}) : std::nullopt;
    }

private:
    online::test::FakeClientPawn _localPawn;
};

// Time stands still until a test writes Now. Scaled and unscaled time are the same value, so this
// clock cannot show which of the two the view reads.
class ManualClock final : public IPresentationClock {
public:
    double Now = 10.0;
    double ScaledTime() const override { return Now; }
    double UnscaledTime() const override { return Now; }
};

// One pawn view under its facade, with fakes for every part and collaborator; what `bind` puts into the
// rig's container is pulled in besides.
struct PawnViewRig {
    // The default member initialisers have run before this body, so the fakes exist when they are
    // handed to the view. The scene is Facade, then View, then Model, with the sprite renderer on
    // Model. Without a bind function the container stays empty and nothing is pulled from it.
    explicit PawnViewRig(const std::function<void(zarvo::IContainer&)>& bind = {}) {
        facade = &engine::GameObject::Create("Facade");
        engine::GameObject& viewObject = engine::GameObject::Create("View");
        viewObject.GetTransform().SetParent(&facade->GetTransform(), false);
        engine::GameObject& model = engine::GameObject::Create("Model");
        model.GetTransform().SetParent(&viewObject.GetTransform(), false);
        view = &viewObject.AddComponent<PawnView>();
        view->Renderer = &model.AddComponent<engine::SpriteRenderer>();
        view->Parts = parts;
        view->Match = match->Service;
        view->Clock = clock;
        view->UserSettings = settings;
        view->CustomColors = colors;
        view->GameSettings = gameSettings;
        view->Weapons.PrimaryWeapon = primary;
        view->Weapons.SecondaryWeapon = secondary;
        view->ActorSpawned = spawned;
        view->PawnFlagChanged = flags;
        view->ActorAngleChanged = angles;
        view->ActorDied = died;
        view->Death.PawnDamaged = damaged;
        view->Death.PlayerHealthChanged = healthChanged;
        // A fixed seed, so that what the view derives from it repeats from run to run.
        view->Seed = 7;
        if (bind) {
            // Bindings have to be in place before PullInject, and both come before Initialize, so
            // that Initialize already finds the pulled-in collaborators. A collaborator given to
            // the view after construction is too late for that.
            bind(container);
            view->PullInject(container);
        }
        view->Initialize();
    }
    // Runs before the members are destroyed, so the view can still reach its signals, match and
    // engine while it lets go of them. A test must therefore leave the view alive until the rig
    // ends.
    ~PawnViewRig() { view->Dispose(); }

    // Another player's pawn, set up as the facade does on view load.
    void SetUpOther(game::GameTeam team, game::GameTeam localTeam = game::GameTeam::Team1) {
        view->InitializePawnView(0, "Rook", game::GameTeam::None, game::GameTeam::None, nullptr, 4);
        view->InitializePlayerData(5, 4);
        view->SetHealth(100, 100);
        view->SetTeamColor(team, localTeam);
    }
    // Takes the local player's path instead of InitializePawnView, and puts the pawn and the local
    // player on the same team.
    void SetUpLocal() {
        view->InitializeLocalPlayerUI();
        view->InitializePlayerData(5, 3);
        view->SetHealth(100, 100);
        view->SetTeamColor(game::GameTeam::Team1, game::GameTeam::Team1);
    }
    // Reads the renderer's property block, where the view's own values for this sprite are, and
    // not the material. A missing entry yields a default colour, so a test cannot tell it from
    // that colour being set.
    engine::Color Outline() const {
        engine::MaterialPropertyBlock block;
        view->Renderer->GetPropertyBlock(block);
        return engine::AsColor(block.Sheet().Find(ShaderIDs::OutlineColor)).value_or(engine::Color{});
    }
    float OutlineWidth() const {
        engine::MaterialPropertyBlock block;
        view->Renderer->GetPropertyBlock(block);
        // A width that was not written reads as -1, which keeps it apart from a width of 0.
        return engine::AsFloat(block.Sheet().Find(ShaderIDs::OutlineWidth)).value_or(-1.0f);
    }

    // Declared first, so it exists before the scene objects are created in the constructor body
    // and is destroyed after the other members.
    engine::Engine engine;
    zarvo::Container container;
    // The facade and the view are scene objects; the rig holds plain pointers to them and does not
    // delete them.
    engine::GameObject* facade = nullptr;
    PawnView* view = nullptr;
    std::shared_ptr<FakeParts> parts = std::make_shared<FakeParts>();
    std::shared_ptr<FakeMatch> match = std::make_shared<FakeMatch>();
    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();
    std::shared_ptr<PawnDisplaySettings> settings = std::make_shared<PawnDisplaySettings>();
    std::shared_ptr<const zarvo::CustomColors> colors =
        std::make_shared<const zarvo::CustomColors>(zarvo::CustomColors::Load());
    // Has to stand above gameSettings, whose initialiser passes this log to the loader; members
    // are initialised in the order they are declared.
    skyrend::test::RecordingLog log;
    std::shared_ptr<const app::GameSettings> gameSettings =
        std::make_shared<const app::GameSettings>(*app::LoadGameSettings(log));
    std::shared_ptr<FakeWeapon> primary = std::make_shared<FakeWeapon>();
    std::shared_ptr<FakeWeapon> secondary = std::make_shared<FakeWeapon>();
    // The view holds the same signal objects, so firing one here reaches it. Putting a new signal
    // into one of these pointers after construction would not, as the view keeps the first.
    std::shared_ptr<ActorSpawnedSignal> spawned = std::make_shared<ActorSpawnedSignal>();
    std::shared_ptr<PawnFlagChangedSignal> flags = std::make_shared<PawnFlagChangedSignal>();
    std::shared_ptr<ActorAngleChangedSignal> angles = std::make_shared<ActorAngleChangedSignal>();
    std::shared_ptr<ActorDiedSignal> died = std::make_shared<ActorDiedSignal>();
    std::shared_ptr<online::PawnDamagedSignal> damaged = std::make_shared<online::PawnDamagedSignal>();
    std::shared_ptr<PlayerHealthChangedSignal> healthChanged = std::make_shared<PlayerHealthChangedSignal>();
};

}  // namespace
}  // namespace skyrend::presentation::test
