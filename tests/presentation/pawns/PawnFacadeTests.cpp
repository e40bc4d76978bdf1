/*
 * Feeds a PawnFacade the network states of a pawn and checks what it fires, raises and asks of its
 * view. PawnRig sets up a headless engine, a client match with one owner and one pawn, and fakes
 * whose calls run into one Recorder, so the order across signals, events and view calls can be
 * compared as plain text lines. A test describes a state with a PawnSpec, Snapshot delivers it
 * against the previous one and returns the lines it caused, and Tick, LateTick or a fired signal
 * drive the rest. Views can arrive at once or later through FakeVisuals. A second rig adds a
 * physics world and pooled projectiles for the jetpack death.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/content/VisualDataRecords.h"
#include "data/caches/PlayerCache.h"
#include "data/staticdata/Perk.h"
#include "data/staticdata/StaticData.h"
#include "data/webservices/ProfileData.h"
#include "data/webservices/UserData.h"
#include "effects/GamePhysics.h"
#include "effects/JetTrailTemplates.h"
#include "effects/JetpackDeath.h"
#include "effects/JetpackEffect.h"
#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/MonoBehaviour.h"
#include "engine/RenderFrame.h"
#include "engine/Resources.h"
#include "engine/SpriteRenderer.h"
#include "engine/headless/HeadlessBackend.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/text/TextLayout.h"
#include "foundation/di/Container.h"
#include "foundation/logging/GlobalLogger.h"
#include "foundation/util/PlayerText.h"
#include "game/arena/PortalAnchor.h"
#include "game/core/SessionEntity.h"
#include "game/entities/PawnEntity.h"
#include "game/entities/PlayerEntity.h"
#include "game/entities/ProjectileEntity.h"
#include "game/entities/WeaponContextFactory.h"
#include "game/netstate/PlayerEntityNetState.h"
#include "input/InputDevice.h"
#include "presentation/pawns/NameTagView.h"
#include "presentation/pawns/PawnFacade.h"
#include "presentation/projectiles/ProjectilePool.h"
#include "presentation/projectiles/ProjectileViewTemplates.h"
#include "presentation/world/ClientMatch.h"
#include "support/FakeVisualData.h"
#include "support/online/FakeClientService.h"

namespace skyrend::presentation::test {
namespace {

using game::PawnEntityNetState;
using Trace = std::vector<std::string>;

// The enum value is the index, so the names must stand in the order of the PawnFlag values. A flag
// added to the enum needs its name at the same position, or later flags are printed under the
// wrong one.
const char* FlagName(PawnFlag flag) {
    static const char* const names[] = {"Still",
                                        "MoveLeft",
                                        "MoveRight",
                                        "Jetpacking",
                                        "Jump",
                                        "Grounded",
                                        "WeaponHoldingFire",
                                        "WeaponOverheating",
                                        "IsInvisible",
                                        "IsDoubleDamage",
                                        "OnFire",
                                        "IsStunned",
                                        "IsSuperSpeed",
                                        "IsSuperShield",
                                        "IsSelfHeal",
                                        "IsTriggerHappy",
                                        "IsCarryingBomb",
                                        "FireCancel",
                                        "IsDowned",
                                        "IsExoMelee",
                                        "IsExoReflector",
                                        "IsTeleporting",
                                        "IsZombie",
                                        "IsEnteringSurvivalBase"};
    return names[static_cast<int>(flag)];
}

// Packs booleans into a short code in argument order: ghosted, not owned, initial becomes "101",
// which the traces show as "spawn:101".
std::string Bits(std::initializer_list<bool> bits) {
    std::string out;
    for (bool b : bits) out += b ? '1' : '0';
    return out;
}

// Everything the facade fires or raises, in order.
struct Recorder {
    Trace Fired;
    void Flag(const PawnFlag& flag, const bool& on) {
        Fired.push_back(std::string(FlagName(flag)) + ":" + (on ? "1" : "0"));
    }
    void Spawned(const bool& ghosted, const bool& owned, const bool& initial) {
        Fired.push_back("spawn:" + Bits({ghosted, owned, initial}));
    }
    void Died(const ActorDeathInfo& d) {
        // The four digits are gibbed, jetpack death, teleported and initial load, so "died:0100"
        // is a jetpack death and "died:0001" a death that was already there when the view loaded.
        Fired.push_back("died:" + Bits({d.IsGibbed, d.IsJetpackDeath, d.IsTeleported, d.IsInitialLoad}));
    }
    void Ammo(const bool& primary, const float& fraction) {
        // The fraction is rounded to whole percent by adding a half before the cut: 0.376 becomes
        // 38 and a full clip 100.
        Fired.push_back(std::string("ammo:") + (primary ? "p:" : "s:") +
                        std::to_string(int(fraction * 100.0f + 0.5f)));
    }
    void Shot(online::IClientPawn* const&) { Fired.push_back("shot"); }
    void Perk(const std::int32_t& id, const std::int32_t& charge, const std::int32_t& tier) {
        Fired.push_back("perk:" + std::to_string(id) + ":" + std::to_string(charge) + ":" +
                        std::to_string(tier));
    }
    void LocalPawn(online::IClientPawn* const&) { Fired.push_back("local-pawn"); }
    void Loadout(const std::int32_t& id, const bool& primary) {
        Fired.push_back("loadout:" + std::to_string(id) + (primary ? ":p" : ":s"));
    }
    void Health(const std::int32_t& h, const std::int32_t& m) {
        Fired.push_back("health:" + std::to_string(h) + "/" + std::to_string(m));
    }
    void Zombie(const bool& on) { Fired.push_back(on ? "local-zombie:1" : "local-zombie:0"); }
    void Cells(const std::int32_t& cells) { Fired.push_back("cells:" + std::to_string(cells)); }
    void PortalEnter(const std::int32_t& id, const bool& local) {
        Fired.push_back("portal-enter:" + std::to_string(id) + (local ? ":local" : ""));
    }
    void PortalExit(const std::int32_t& id, const bool& local) {
        Fired.push_back("portal-exit:" + std::to_string(id) + (local ? ":local" : ""));
    }
    void Add(std::string line) { Fired.push_back(std::move(line)); }
    // Hands the lines over and leaves the list empty, so the next trace holds just what happens
    // after this call.
    Trace Take() { return std::exchange(Fired, {}); }
};

// Stands in for a pawn's view in three ways: some calls become "view:" lines in the shared
// Recorder, where their order against the signals shows; some values are stored for a test to
// read; the rest is ignored. The Recorder is held by reference and has to outlive the view.
class FakeView final : public IPawnView {
public:
    explicit FakeView(Recorder& recorder) : _recorder(recorder) {}
    std::string NameTag;
    std::string Chat;
    engine::Color ChatColour;
    engine::Event<> Primary, Secondary;
    // What a jetpack death hangs on the projectile.
    engine::RigidBody* Body = nullptr;
    engine::Renderer* Main = nullptr;
    engine::Transform* Bomb = nullptr;
    engine::Renderer* BombModel = nullptr;
    // The visual ids of the skins put on the primary weapon.
    std::vector<int> Skins;
    // The trail the view carries, and the trails it was given by id and as carried by an earlier view.
    std::optional<HeldJetTrail> Trail;
    std::vector<std::int32_t> AssignedTrails;
    std::vector<engine::GameObject*> AttachedTrails;

    void AttachTo(engine::Transform&) override {}
    void InitializeLocalPlayerUI() override { _recorder.Add("view:local-ui"); }
    void InitializePawnView(std::int32_t, const std::string& name, game::GameTeam, game::GameTeam,
                            const engine::Transform*, std::int32_t) override {
        NameTag = name;
    }
    void InitializePlayerData(std::int32_t, std::int32_t) override {}
    // The sides each recolouring asked for: (the pawn's team, the local team).
    std::vector<std::pair<game::GameTeam, game::GameTeam>> TeamColors;
    void SetTeamColor(game::GameTeam team, game::GameTeam localTeam) override {
        TeamColors.emplace_back(team, localTeam);
    }
    void HidePlayerUI() override {}
    void ShowPlayerUI() override {}
    void SetHealth(std::int32_t, std::int32_t) override {}
    void SetShields(std::int32_t, std::int32_t, std::int32_t, std::int32_t) override {}
    void UpdateFuel(float) override {}
    void PlayDodgeEffect(bool, game::Vector2D) override { _recorder.Add("view:dodge"); }
    void DisableSecondary() override {}
    void SetWeaponOffset(float) override {}
    void CancelChargeEffects() override {}
    void ShowMuzzleFlash(bool, bool) override { _recorder.Add("view:flash"); }
    engine::RigidBody* JetpackDeathBody() const override { return Body; }
    // The position is cut to whole numbers, so the tests place their bursts on whole coordinates.
    void EndJetpackDeath(game::Vector2D at) override {
        _recorder.Add("view:burst " + std::to_string(int(at.X)) + "," + std::to_string(int(at.Y)));
    }
    void SetChatMessage(const std::string& message, const engine::Color& colour) override {
        Chat = message;
        ChatColour = colour;
    }
    void ToggleTypingEffect(bool enabled) override {
        _recorder.Add(enabled ? "view:typing" : "view:typing-off");
    }
    void SetKilledInfo(const online::KillInfo&) override { _recorder.Add("view:killed-info"); }
    void PlayKillConfirmed() override { _recorder.Add("view:kill-confirmed"); }
    void PlayXPEffect(game::Vector2D) override { _recorder.Add("view:xp"); }
    void SetStuckAlert(bool stuck) override { _recorder.Add(stuck ? "view:stuck" : "view:unstuck"); }
    void AssignJetTrail(std::int32_t id) override { AssignedTrails.push_back(id); }
    // Gives the trail out once: the exchange leaves the view without one, and a second detach
    // returns nothing unless a test has set Trail again.
    std::optional<HeldJetTrail> DetachJetTrail() override { return std::exchange(Trail, std::nullopt); }
    void AttachJetTrail(const HeldJetTrail& trail) override { AttachedTrails.push_back(trail.Object); }
    void SetWeaponOwner(game::PawnEntity*) override {}
    void ChangeWeaponSkin(const WeaponVisualRecord& visual) override { Skins.push_back(visual->ID()); }
    void UpdateTrajectory(const WeaponRecord&, game::Vector2D, bool, bool, float, float, float,
                          float) override {}
    // Together with the distance of 0 below, this makes the pawn stand on level ground.
    game::Vector2D GroundInclineCollisionNormal() const override { return {0.0f, 1.0f}; }
    float DistanceFromGround() const override { return 0.0f; }
    engine::Renderer* MainRenderer() const override { return Main; }
    engine::Transform* BombTransform() const override { return Bomb; }
    engine::Renderer* BombRenderer() const override { return BombModel; }
    engine::Event<>& PrimaryWeaponLoaded() override { return Primary; }
    engine::Event<>& SecondaryWeaponLoaded() override { return Secondary; }

private:
    Recorder& _recorder;
};

// Hands out its one view at once, or when the test completes the load.
class FakeVisuals final : public IPawnVisuals {
public:
    explicit FakeVisuals(Recorder& recorder) : View(recorder) {}
    // The same view object serves every load. A reload therefore shows in the counts, in the
    // avatar lists and in the facade having no view in between, not in a different pointer.
    FakeView View;
    // When false, a load stays in Pending until the test calls Complete, which opens the gap in
    // which pawns die, skins change or the facade goes away.
    bool Immediate = true;
    std::deque<ViewLoaded> Pending;
    int Released = 0;
    std::vector<std::int32_t> ReleasedAvatars;
    std::vector<std::int32_t> Avatars;
    bool LoadInGameAvatar(std::int32_t avatarID, ViewLoaded loaded) override {
        Avatars.push_back(avatarID);
        if (Immediate)
            loaded(&View, true);
        else
            Pending.push_back(std::move(loaded));
        return true;
    }
    // Completes the oldest load under way.
    void Complete() {
        // Needs a pending load. The callback is moved out and its entry removed before it runs, so
        // a load started from inside the callback finds the queue in order.
        ViewLoaded loaded = std::move(Pending.front());
        Pending.pop_front();
        loaded(&View, true);
    }
    void ReleaseInGameAvatar(std::int32_t avatarID, IPawnView&) override {
        ++Released;
        ReleasedAvatars.push_back(avatarID);
    }
    WeaponVisualRecord GetWeaponVisualData(std::int32_t id) const override {
        const auto it = WeaponVisuals.find(id);
        // An unknown id answers null; the weapon skin test relies on this for a row without a
        // visual.
        return it != WeaponVisuals.end() ? it->second : nullptr;
    }
    std::map<std::int32_t, WeaponVisualRecord> WeaponVisuals;
};

// The two times move separately, so a test can show which of them a behaviour follows: the dodge
// limit runs on Scaled, the glide between frames on Unscaled.
class ManualClock final : public IPresentationClock {
public:
    double Scaled = 100.0;
    double Unscaled = 100.0;
    double ScaledTime() const override { return Scaled; }
    double UnscaledTime() const override { return Unscaled; }
};

// The rig's player is registered under this id and the states carry it as their owner, which is
// how the pawn finds its player.
constexpr std::uint16_t OwnerID = 3;

// The defaults describe another pilot's pawn, alive and standing on the ground, so a test names
// just what differs. The names are given as designated initialisers, which must follow the order
// of these fields; moving a field can stop the tests from compiling.
struct PawnSpec {
    std::uint16_t Health = 100;
    bool Ghosted = false;
    bool Owner = false;
    bool Grounded = true;
    bool Jetpacking = false;
    bool MoveRight = false;
    bool JetpackDeath = false;
    bool Gibbed = false;
    bool Dodging = false;
    std::uint8_t Shot = 0;
    std::uint8_t Shield = 0;
    bool PerkActive = false;
    bool Zombie = false;
    std::uint8_t Cells = 0;
    bool Teleporting = false;
};

// Turns a spec into a full network state. What a spec cannot express is fixed here: visual id 5, a
// maximum health of 100 and the place (4, 2), numbers that come back in later expectations.
PawnEntityNetState State(const PawnSpec& spec) {
    PawnEntityNetState s;
    s.OwnerID = OwnerID;
    s.IsOwner = spec.Owner;
    s.VisualID = 5;
    s.Health = spec.Health;
    s.MaxHealth = 100;
    s.Radius = 0.5f;
    s.IsGhosted = spec.Ghosted;
    s.WasGrounded = spec.Grounded;
    s.Jetpacking = spec.Jetpacking;
    s.MoveRight = spec.MoveRight;
    s.IsJetpackDeath = spec.JetpackDeath;
    s.IsGibbed = spec.Gibbed;
    s.IsDodging = spec.Dodging;
    s.ShotSequence = spec.Shot;
    s.Shield = spec.Shield;
    s.IsPerkActive = spec.PerkActive;
    s.IsZombie = spec.Zombie;
    s.NumCarriedFuelCells = spec.Cells;
    s.SetPosX(4.0f);
    s.SetPosY(2.0f);
    // The correction position equals the position, so no offset between the two can move the pawn.
    s.SetCorrectionPosition({4.0f, 2.0f});
    // The times since an event are 0 while it is going on and 10 seconds otherwise, long enough
    // ago to count as over.
    s.TimeSinceLastDodge = spec.Dodging ? 0.0 : 10.0;
    s.TimeSinceLastPortal = spec.Teleporting ? 0.0 : 10.0;
    s.IsTeleporting = spec.Teleporting;
    s.TimeSinceLastStun = 10.0;
    return s;
}

// A client match with one remote pilot and its facade on a scene object of a headless engine.
struct PawnRig {
    // A pointer, so that the destructor can end the engine and its scene objects while the match,
    // the recorder and the fakes below still exist.
    std::unique_ptr<engine::Engine> engine;
    ClientMatch match;
    Recorder recorder;
    // Built from the recorder, which must therefore be declared above it; members are constructed
    // in the order of their declaration.
    std::shared_ptr<FakeVisuals> visuals = std::make_shared<FakeVisuals>(recorder);
    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();
    std::shared_ptr<online::test::FakeClientService> fakeMatch =
        std::make_shared<online::test::FakeClientService>();
    game::PlayerEntity* owner = nullptr;
    game::PawnEntity* pawn = nullptr;
    PawnFacade* facade = nullptr;
    // Empty until the first snapshot, which has nothing to be compared with.
    std::optional<PawnEntityNetState> previous;

    PawnRig() {
        engine::EngineConfig config;
        config.backend =
            std::make_unique<engine::HeadlessBackend>(engine::HeadlessBackend::Options{64, 64, true});
        // The engine has to run before the facade's game object can be created below.
        engine = std::make_unique<engine::Engine>(std::move(config));
        owner = &match.Add<game::PlayerEntity>();
        owner->PlayerID = OwnerID;
        owner->PlayerName = "pilot";
        owner->Team = game::GameTeam::Team1;
        match.Core->RegisterPlayer(*owner);
        pawn = &match.Add<game::PawnEntity>();
        fakeMatch->Core = match.Core.get();

        facade = &engine::GameObject::Create("pawn").AddComponent<PawnFacade>();
        facade->ClientService = fakeMatch;
        facade->Clock = clock;
        // Signals made by Listened write into the recorder. The plain ones are there for the tests
        // to fire, so a test that wants to hear one of them adds its own listener.
        PawnFacadeSignals& s = facade->Signals;
        s.PawnFlagChanged = Listened<PawnFlagChangedSignal>(&Recorder::Flag);
        s.ActorSpawned = Listened<ActorSpawnedSignal>(&Recorder::Spawned);
        s.ActorDied = Listened<ActorDiedSignal>(&Recorder::Died);
        s.PawnAmmoChanged = Listened<PawnAmmoChangedSignal>(&Recorder::Ammo);
        s.PawnShotFired = Listened<PlayerShotFiredSignal>(&Recorder::Shot);
        s.PawnPerkChargeChanged = Listened<PawnPerkChargeChangedSignal>(&Recorder::Perk);
        s.LocalPawnCreated = Listened<LocalPawnCreatedSignal>(&Recorder::LocalPawn);
        s.LoadoutConfirmed = Listened<LoadoutConfirmedSignal>(&Recorder::Loadout);
        s.PlayerHealthChanged = Listened<PlayerHealthChangedSignal>(&Recorder::Health);
        s.PostGameTick = std::make_shared<PostGameTickSignal>();
        s.ChatMessageReceived = std::make_shared<ChatMessageReceivedSignal>();
        s.ChatWindowToggled = std::make_shared<ChatWindowToggledSignal>();
        s.PawnStuckChanged = std::make_shared<vireo::PawnStuckChangedSignal>();
        s.PawnKilled = std::make_shared<PawnKilledSignal>();
        s.ActorAngleChanged = std::make_shared<ActorAngleChangedSignal>();
        s.ActorInclineChanged = std::make_shared<ActorInclineChangedSignal>();
        s.PawnKillStreakChanged = std::make_shared<PawnKillStreakChangedSignal>();
        s.LocalZombieChanged = Listened<LocalZombieChangedSignal>(&Recorder::Zombie);
        s.PawnFuelCellsChanged = Listened<PawnFuelCellsChangedSignal>(&Recorder::Cells);
        s.PortalEnter = Listened<PortalEnterSignal>(&Recorder::PortalEnter);
        s.PortalExit = Listened<PortalExitSignal>(&Recorder::PortalExit);
        // Adds the pawn's events to the same trace as the signals. Kinds not named here are
        // dropped, so an expected trace says nothing about them.
        facade->PawnEvents.Add([this](const online::PawnEvent& e) {
            using K = online::PawnEventKind;
            switch (e.Kind) {
                case K::GhostChanged:
                    recorder.Add(e.On ? "ghost:1" : "ghost:0");
                    break;
                case K::Respawned:
                    recorder.Add("respawned");
                    break;
                case K::Died:
                    recorder.Add("died-event");
                    break;
                case K::CarryingBombChanged:
                    recorder.Add(e.On ? "carrying:1" : "carrying:0");
                    break;
                case K::Dodged:
                    recorder.Add("dodged");
                    break;
                case K::TeleportChanged:
                    recorder.Add(e.On ? "teleport-state:1" : "teleport-state:0");
                    break;
                default:
                    break;
            }
        });
        // Comes after the fields are filled, because the facade starts listening here: a signal
        // that it listens to and that is assigned later is not heard until Dispose and Initialize
        // have run again.
        facade->Initialize();
        facade->SetEntity(*pawn);
    }
    ~PawnRig() {
        // A test that destroys the facade's scene object sets the pointer to null, and then there
        // is nothing left to dispose. Otherwise the facade stops listening before the engine takes
        // its object away.
        if (facade != nullptr) facade->Dispose();
        engine.reset();
    }
    // The event handler holds this rig's address and the signals point at its recorder, so a copy
    // would report into the original.
    PawnRig(const PawnRig&) = delete;
    PawnRig& operator=(const PawnRig&) = delete;

    template <class S, class F>
    std::shared_ptr<S> Listened(F handler) {
        // Makes a signal and ties it to a member function of the rig's recorder; the handler's
        // parameters have to match what the signal fires.
        auto signal = std::make_shared<S>();
        signal->Register({&recorder, handler});
        return signal;
    }

    // One processed snapshot of the pawn; the trace it caused.
    Trace Snapshot(const PawnSpec& spec) {
        const PawnEntityNetState next = State(spec);
        // The last argument marks the first delivery. The returned trace holds everything recorded
        // since the last Take, so a test that ticks or fires in between empties the recorder first
        // if it wants the snapshot's lines alone.
        Deliver(*facade, *pawn, previous, next, !previous.has_value());
        previous = next;
        return recorder.Take();
    }
    // Called before the first snapshot where a test wants a view from the start. Without it the
    // facade has no source of views, and no "view:" lines appear.
    void WithView() { facade->Visuals = visuals; }
};

class PawnFacadeTest : public ::testing::Test, protected PawnRig {};

TEST(PawnFacadeSnapshots, SequencesSignalInTheFixedOrder) {
    struct Case {
        const char* Name;
        std::vector<PawnSpec> Snapshots;
        Trace Expected;  // of the last snapshot
    };
    // Most cases begin with two equal snapshots. The first just places the pawn, the second is the
    // first comparison and brings the initial spawn, so the trace of the third holds the change
    // alone.
    const PawnSpec alive{}, ghosted{.Ghosted = true}, dead{.Health = 0};
    const std::vector<Case> cases = {
        {"the first snapshot places the pawn and spawns nothing", {alive}, {"Grounded:1"}},
        {"the first live comparison spawns, ghosted",
         {ghosted, ghosted},
         {"spawn:101", "ghost:1", "respawned", "ammo:s:100", "Still:1", "IsCarryingBomb:0", "carrying:0",
          "shot"}},
        {"leaving the ghost state spawns again, not initial",
         {ghosted, ghosted, alive},
         {"spawn:000", "ghost:0", "respawned", "ammo:s:100", "perk:3:0:3", "Still:1"}},
        {"a death is shown during the comparison",
         {alive, alive, PawnSpec{.Health = 0, .Gibbed = true}},
         {"died:1000", "died-event", "Still:1"}},
        {"a jetpack death only once the states are applied",
         {alive, alive, PawnSpec{.Health = 0, .JetpackDeath = true}},
         {"Still:1", "died:0100", "died-event"}},
        {"alive again after a missed ghost phase",
         {alive, alive, dead, alive},
         {"spawn:000", "ghost:0", "respawned", "ammo:s:100", "perk:3:0:3", "Still:1", "IsCarryingBomb:0",
          "carrying:0", "shot"}},
        {"jetpacking on the ground jumps on every snapshot",
         {alive, PawnSpec{.Jetpacking = true}, PawnSpec{.Jetpacking = true}},
         {"Still:1", "Jump:1"}},
        {"another pilot's movement and shots come from the states",
         {alive, alive, PawnSpec{.MoveRight = true, .Shot = 1}},
         {"MoveRight:1", "shot"}},
    };
    // A fresh rig for each case, since the facade remembers what it has shown. Snapshot empties
    // the recorder, so the variable ends up with the lines of the last snapshot.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        PawnRig rig;
        Trace last;
        for (const PawnSpec& spec : c.Snapshots) last = rig.Snapshot(spec);
        EXPECT_EQ(last, c.Expected);
    }
}

TEST(PawnFacadeSnapshots, AZombieTurnIsTheLocalPlayersNewsOnlyAndFuelCellsAreCountedOnChange) {
    struct Case {
        const char* Name;
        PawnSpec Before, After;
        // These look for single lines rather than a full trace, so other lines of the same
        // snapshot do not matter. A remote pawn that turns must raise IsZombie without the local
        // player's own signal.
        Trace Present, Absent;
    };
    const std::vector<Case> cases = {
        {"the local pawn turns",
         {.Owner = true},
         {.Owner = true, .Zombie = true},
         {"local-zombie:1", "IsZombie:1"},
         {}},
        {"the local pawn is cured",
         {.Owner = true, .Zombie = true},
         {.Owner = true},
         {"local-zombie:0", "IsZombie:0"},
         {}},
        {"another pawn turns", {}, {.Zombie = true}, {"IsZombie:1"}, {"local-zombie:1"}},
        {"cells picked up", {}, {.Cells = 2}, {"cells:2"}, {}},
        {"cells unchanged", {.Cells = 2}, {.Cells = 2}, {}, {"cells:2"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        PawnRig rig;
        // Delivered twice, so that the initial spawn is over and the third snapshot differs from
        // the second in just the zombie flag or the cell count.
        rig.Snapshot(c.Before);
        rig.Snapshot(c.Before);
        const Trace fired = rig.Snapshot(c.After);
        for (const std::string& line : c.Present)
            EXPECT_NE(std::find(fired.begin(), fired.end(), line), fired.end()) << line;
        for (const std::string& line : c.Absent)
            EXPECT_EQ(std::find(fired.begin(), fired.end(), line), fired.end()) << line;
    }
}

// The state says merely that a perk is active; which flag that means follows from the perk the
// owner has equipped. Ids 5 and 16 lead to no flag at all.
TEST(PawnFacadeSnapshots, APerkEdgeRaisesTheFlagOfTheOwnersPerkOnly) {
    struct Case {
        std::int32_t PerkID;
        Trace Expected;
    };
    const std::vector<Case> cases = {
        {1, {"IsSuperSpeed:1"}},
        {2, {"IsSuperShield:1"}},
        {3, {"IsTriggerHappy:1"}},
        {4, {"IsSelfHeal:1"}},
        {14, {"IsExoMelee:1"}},
        {15, {"IsExoReflector:1"}},
        {5, {}},
        {16, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.PerkID);
        PawnRig rig;
        auto perk = std::make_shared<data::Perk>();
        perk->ID = c.PerkID;
        rig.owner->EquippedPerk = perk;
        rig.Snapshot(PawnSpec{});
        rig.Snapshot(PawnSpec{});
        Trace fired = rig.Snapshot(PawnSpec{.PerkActive = true});
        // Taken out because a remote pawn that does not move reports it with each comparison,
        // which has nothing to do with the perk.
        std::erase(fired, "Still:1");
        EXPECT_EQ(fired, c.Expected);
    }
}

TEST_F(PawnFacadeTest, TheLocalPawnIsRecognisedWhenItsStateTurnsOwned) {
    Snapshot(PawnSpec{});
    // The first snapshot showed the pawn as another pilot's, so ownership arrives as a change. The
    // facade must announce itself as the local pawn before it signals anything else, and the
    // client service must already know it.
    const Trace fired = Snapshot(PawnSpec{.Owner = true});
    EXPECT_EQ(fakeMatch->LocalPawn, facade);
    ASSERT_GE(fired.size(), 2u);
    EXPECT_EQ(fired[0], "local-pawn");
    EXPECT_EQ(fired[1], "ghost:0");
    EXPECT_TRUE(facade->IsOwner());
    // From now on its movement flags come from its own input, not from the states.
    for (const std::string& line : Snapshot(PawnSpec{.Owner = true, .MoveRight = true}))
        EXPECT_NE(line, "MoveRight:1");
}

TEST_F(PawnFacadeTest, TheLocalPawnSaysStillEveryTickAndItsMovesOnChange) {
    Snapshot(PawnSpec{.Owner = true});
    Snapshot(PawnSpec{.Owner = true});
    recorder.Take();
    for (int i = 0; i < 3; ++i) facade->Tick();
    // Still is repeated on each of the three ticks, while Grounded is reported once, on the first.
    EXPECT_EQ(recorder.Take(), (Trace{"Still:1", "Grounded:1", "Still:1", "Still:1"}));
    game::PlayerInputState right;
    right.MoveRight = true;
    // Puts the input straight into the pawn. Two ticks with the same input then give one
    // MoveRight, and no Still while it is moving.
    pawn->BeginReplay(right);
    facade->Tick();
    facade->Tick();
    EXPECT_EQ(recorder.Take(), Trace{"MoveRight:1"});
}

// The name tags' controller reaches the listed pawn as any actor coloured by team: its view takes the
// owner's team against the local one.
TEST_F(PawnFacadeTest, TheNameTagsControllerRecoloursTheListedPawnsView) {
    WithView();
    Snapshot(PawnSpec{});
    ASSERT_EQ(facade->View(), &visuals->View);
    // Drops the colours given when the view was set up, so the list below holds just the
    // controller's call.
    visuals->View.TeamColors.clear();
    fakeMatch->PawnFacadeList = {{pawn, facade}};
    AliasView names;
    names.SkyrendClientService = fakeMatch;
    names.UpdateTeamColors(game::GameTeam::Team2);
    using Sides = std::vector<std::pair<game::GameTeam, game::GameTeam>>;
    // The first side is the owner's team, from the rig, and the second the local team passed in
    // the call.
    EXPECT_EQ(visuals->View.TeamColors, (Sides{{game::GameTeam::Team1, game::GameTeam::Team2}}));
    // The list holds plain pointers to the pawn and the facade, so it is emptied before they go.
    fakeMatch->PawnFacadeList.clear();
}

TEST_F(PawnFacadeTest, HoldingDodgeShowsTheLocalDodgeAtMostOncePerSecond) {
    WithView();
    // No later snapshot clears the dodge, so the pawn keeps dodging through all the steps below.
    Snapshot(PawnSpec{.Owner = true, .Dodging = true});
    ASSERT_TRUE(pawn->IsDodging());
    recorder.Take();
    const auto dodges = [this] {
        int n = 0;
        for (const std::string& line : recorder.Take()) n += line == "dodged" ? 1 : 0;
        return n;
    };
    struct Step {
        double Advance;
        int Dodges;
    };
    // The time since the last dodge shown runs 0.5, 0.99, then 1.01, where the next one is
    // allowed. The step of 1.5 after that gives one dodge, not two.
    for (const Step& step : {Step{0.0, 1}, Step{0.5, 0}, Step{0.49, 0}, Step{0.02, 1}, Step{1.5, 1}}) {
        clock->Scaled += step.Advance;
        facade->Tick();
        EXPECT_EQ(dodges(), step.Dodges) << "at " << clock->Scaled;
    }
}

TEST_F(PawnFacadeTest, TheLocalPawnsTeleportEdgesRaiseTheStateChangeAndItsPortalsSignalsOnce) {
    Snapshot(PawnSpec{.Owner = true});
    Snapshot(PawnSpec{.Owner = true});
    // Gets the first tick's own reports out of the way before the teleport begins.
    facade->Tick();
    recorder.Take();
    // Keeps the teleport and portal lines in their order and drops the others, such as the Still
    // that comes with each tick.
    const auto teleportLines = [this] {
        Trace lines;
        for (const std::string& line : recorder.Take())
            if (line.starts_with("IsTeleporting") || line.starts_with("teleport") ||
                line.starts_with("portal"))
                lines.push_back(line);
        return lines;
    };

    match.Core->SetLocalPlayer(OwnerID);  // the entity then keeps its own teleport timing
    game::PortalAnchor portal;
    portal.PortalID = 4;
    portal.DestinationPortalID = 7;
    // The snapshot sets the state, but for the local pawn the signals are expected from the tick.
    // The recorder is emptied in between, so the lines must come from there.
    Snapshot(PawnSpec{.Owner = true, .Teleporting = true});
    ASSERT_TRUE(pawn->IsTeleporting());
    pawn->TouchedPortal = &portal;
    recorder.Take();
    facade->Tick();
    // The portal entered is the touched one, 4, and the exit is its destination, 7; both are
    // marked as the local player's.
    EXPECT_EQ(teleportLines(),
              (Trace{"IsTeleporting:1", "teleport-state:1", "portal-enter:4:local", "portal-exit:7:local"}));
    EXPECT_EQ(pawn->TouchedPortal, nullptr);  // taken, so the next edge announces no portal again
    facade->Tick();
    EXPECT_EQ(teleportLines(), Trace{});

    Snapshot(PawnSpec{.Owner = true});
    recorder.Take();
    facade->Tick();
    // The falling edge reports the state alone. No portal is touched any more, so no portal line
    // may follow.
    EXPECT_EQ(teleportLines(), (Trace{"IsTeleporting:0", "teleport-state:0"}));
}

TEST_F(PawnFacadeTest, AnotherPilotsDodgePlaysOnEveryRisingEdgeWithoutTheLimit) {
    WithView();
    Snapshot(PawnSpec{});
    recorder.Take();
    int dodges = 0;
    // The sequence rises at its first, third and sixth entries, which makes three dodges. The
    // clock stands still meanwhile, so the once-per-second limit of the local pawn would have let
    // through just one.
    for (bool dodging : {true, false, true, true, false, true}) {
        for (const std::string& line : Snapshot(PawnSpec{.Dodging = dodging}))
            dodges += line == "dodged" ? 1 : 0;
    }
    EXPECT_EQ(dodges, 3);
}

TEST_F(PawnFacadeTest, PlayerTextReachesTheViewEscapedAndCapped) {
    // The markup is 24 characters long. With 40 letters after it the name has 64, and the letters
    // that survive show where it was cut.
    const std::string markup = "<color=#FF0000><size=90>";
    owner->PlayerName = markup + std::string(40, 'x');
    WithView();
    Snapshot(PawnSpec{});
    ASSERT_EQ(facade->View(), &visuals->View);
    facade->Signals.ChatMessageReceived->Fire(owner, owner->PlayerName, "<b>" + std::string(300, 'y'), 0);

    // The three places player text comes out: the name tag, the facade's own name and the chat
    // bubble. They are parsed as rich text, so markup that was not escaped would show up as a run
    // with a colour, a size or bold.
    for (const std::string& shown : {visuals->View.NameTag, facade->OwnerName(), visuals->View.Chat}) {
        SCOPED_TRACE(shown);
        ASSERT_FALSE(shown.empty());
        for (const engine::TextRun& run : engine::RichText::Parse(shown, true)) {
            EXPECT_FALSE(run.color.has_value());
            EXPECT_FALSE(run.size.has_value());
            EXPECT_FALSE(run.bold);
        }
    }
    // Cut to the caps on receipt: the name's markup counts towards its cap.
    EXPECT_EQ(std::count(visuals->View.NameTag.begin(), visuals->View.NameTag.end(), 'x'),
              static_cast<std::ptrdiff_t>(zarvo::PlayerText::NameMaxChars - markup.size()));
    // The 3 is the length of "<b>", which counts towards the chat cap just as the name's markup
    // counts towards its own.
    EXPECT_EQ(std::count(visuals->View.Chat.begin(), visuals->View.Chat.end(), 'y'),
              static_cast<std::ptrdiff_t>(zarvo::PlayerText::ChatMaxChars - 3));
}

// The local player's colour goes to the bubble of his own pawn only: a roster bot that carries his user id
// speaks in white.
TEST_F(PawnFacadeTest, TheChatBubbleTakesTheLocalPlayersColourOnlyOnHisOwnPawn) {
    constexpr std::int32_t LocalUser = 42;
    auto cache = std::make_shared<data::PlayerCache>();
    cache->UserData = std::make_shared<data::UserData>();
    cache->UserData->Profile = std::make_shared<data::ProfileData>();
    // Makes user 42 the local player in the facade's cache; a chat message carries the sender's
    // user id as its last argument.
    cache->UserData->Profile->UserID = LocalUser;
    facade->PlayerCache = cache;
    constexpr engine::Color Yellow{1.0f, 0.92f, 0.016f, 1.0f};  // without a palette
    const struct {
        const char* What;
        bool OwnPawn;
        std::int32_t UserID;
        engine::Color Colour;
    } cases[] = {
        {"the local player's pawn", true, LocalUser, Yellow},
        {"a bot with the local player's id", false, LocalUser, engine::Color::White()},
        {"another player", false, 7, engine::Color::White()},
    };
    WithView();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        // The same pawn is turned into the local one and back through its state. The second case
        // then has the local user's id on a pawn that is not his, which must not be enough for the
        // colour.
        Snapshot(PawnSpec{.Owner = c.OwnPawn});
        facade->Signals.ChatMessageReceived->Fire(owner, owner->PlayerName, "hello", c.UserID);
        EXPECT_EQ(visuals->View.Chat, "hello");
        EXPECT_EQ(visuals->View.ChatColour, c.Colour);
    }
}

TEST_F(PawnFacadeTest, OnlyTheOwnersChatWindowTogglesTheTypingIndicator) {
    WithView();
    Snapshot(PawnSpec{});
    game::PlayerEntity& other = match.Add<game::PlayerEntity>();
    recorder.Take();
    // Another player's chat window leaves this pawn's bubble alone; the signal reaches the facade,
    // which compares the player with its owner.
    facade->Signals.ChatWindowToggled->Fire(&other, true);
    EXPECT_EQ(recorder.Take(), Trace{});
    facade->Signals.ChatWindowToggled->Fire(owner, true);
    facade->Signals.ChatWindowToggled->Fire(owner, false);
    EXPECT_EQ(recorder.Take(), (Trace{"view:typing", "view:typing-off"}));
}

TEST_F(PawnFacadeTest, AShotStuckToThePawnOfTheOwnersPlayerShowsAndEndsTheViewsStuckAlert) {
    WithView();
    Snapshot(PawnSpec{});
    recorder.Take();
    // The signal carries the player's id rather than a pawn, so the facade has to match it against
    // its owner's id. The first argument is not needed here and stays null.
    vireo::PawnStuckChangedSignal& stuck = *facade->Signals.PawnStuckChanged;
    stuck.Fire(nullptr, OwnerID + 1, true);
    EXPECT_EQ(recorder.Take(), Trace{}) << "another player's pawn";
    // Also for a pawn of another player than the local one: the local player's shot stuck to it.
    stuck.Fire(nullptr, OwnerID, true);
    stuck.Fire(nullptr, OwnerID, false);
    EXPECT_EQ(recorder.Take(), (Trace{"view:stuck", "view:unstuck"}));
}

TEST_F(PawnFacadeTest, KillsOfTheOwnerAreConfirmedAndOnlyTheLocalKillerSeesExperienceFly) {
    WithView();
    Snapshot(PawnSpec{});
    game::PlayerEntity& local = match.Add<game::PlayerEntity>();
    // Marks this player as the local one through a network state. Being owned is what tells the
    // local killer from the other players below.
    game::PlayerEntityNetState localState;
    localState.IsOwner = true;
    static_cast<vireo::INetworkedEntity&>(local).SetState(localState, 0.0);
    game::PlayerEntity& other = match.Add<game::PlayerEntity>();
    PawnKilledSignal& killed = *facade->Signals.PawnKilled;
    recorder.Take();

    // The first player is the victim, the second the killer. A kill of this pawn's owner shows the
    // killer's details, and the confirmation is added just when the local player made the kill.
    killed.Fire(owner, &local, online::KillInfo{});
    EXPECT_EQ(recorder.Take(), (Trace{"view:killed-info", "view:kill-confirmed"}));
    killed.Fire(owner, &other, online::KillInfo{});
    EXPECT_EQ(recorder.Take(), Trace{"view:killed-info"});
    killed.Fire(&other, owner, online::KillInfo{});  // not the local pawn: no experience
    EXPECT_EQ(recorder.Take(), Trace{});

    // From here on the pawn is the local player's own, so kills by its owner can bring experience.
    Snapshot(PawnSpec{.Owner = true});
    recorder.Take();
    killed.Fire(&other, owner, online::KillInfo{});  // the victim controls no pawn
    EXPECT_EQ(recorder.Take(), Trace{});
    // The effect needs a pawn of the victim's. The same kill that showed nothing above now gives
    // one "view:xp".
    other.Control(&match.Add<game::PawnEntity>());
    killed.Fire(&other, owner, online::KillInfo{});
    EXPECT_EQ(recorder.Take(), Trace{"view:xp"});
    killed.Fire(owner, owner, online::KillInfo{});  // killed himself: no experience
    EXPECT_EQ(recorder.Take(), Trace{"view:killed-info"});
}

TEST_F(PawnFacadeTest, AShieldWithoutAKnownMaximumIsReportedAsNoShieldNotAsInfinity) {
    std::vector<float> fractions;
    auto shield = std::make_shared<PawnShieldChangedSignal>();
    struct Sink {
        std::vector<float>* Into;
        void On(const float& f) { Into->push_back(f); }
    } sink{&fractions};
    shield->Register({&sink, &Sink::On});
    // Can be put in after Initialize because the facade fires this signal itself and does not
    // listen to it.
    facade->Signals.PawnShieldChanged = shield;
    Snapshot(PawnSpec{});
    Snapshot(PawnSpec{.Shield = 20});
    // The state carries a shield of 20 and no maximum. Dividing by zero would give infinity, so a
    // plain 0 is expected, and just once for the two snapshots.
    EXPECT_EQ(fractions, std::vector<float>{0.0f});
}

TEST_F(PawnFacadeTest, TheFirstSnapshotPlacesThePawnWithoutBlendingFromTheOrigin) {
    WithView();
    Snapshot(PawnSpec{});
    // Reads the facade's reported position and the place of its scene object together, as the two
    // could differ while frames are blended.
    const auto at = [this] {
        const engine::Vector3 p = facade->Position();
        const engine::Vector3 t = facade->Transform().GetPosition();
        return std::vector<float>{p.x, p.y, t.x, t.y};
    };
    EXPECT_EQ(at(), (std::vector<float>{4.0f, 2.0f, 4.0f, 2.0f}));
    clock->Unscaled += 0.01;
    // Drawn shortly after the first snapshot, with one frame known and then a second at the same
    // place. Blending from an unset frame would pull the pawn away from (4, 2).
    facade->LateTick();
    EXPECT_EQ(at(), (std::vector<float>{4.0f, 2.0f, 4.0f, 2.0f}));
    facade->Signals.PostGameTick->Fire(1.0f / 30.0f);
    clock->Unscaled += 0.01;
    facade->LateTick();
    EXPECT_EQ(at(), (std::vector<float>{4.0f, 2.0f, 4.0f, 2.0f}));
}

TEST_F(PawnFacadeTest, ThePawnGlidesOneStepBehindOnItsOwnClockAndAGhostStandsWhereItIs) {
    WithView();
    clock->Unscaled = 1.0;  // frames are stamped in single precision
    Snapshot(PawnSpec{});   // at (4, 2)
    const auto x = [this] { return facade->Transform().GetPosition().x; };
    const double step = 1.0 / 30.0;
    // Moves the simulated pawn from x 4 to 7. The tick signal below stores that as a new frame,
    // and the drawn position then covers the way in the course of one step.
    pawn->SetPosition({7.0f, 2.0f});
    clock->Unscaled += step;
    facade->Signals.PostGameTick->Fire(static_cast<float>(step));
    facade->LateTick();
    EXPECT_NEAR(x(), 4.0f, 1e-4f) << "at the append the previous frame shows";
    clock->Unscaled += step / 2.0;
    // Half a step after the new frame the blend factor is 0.5: 4 + 0.5 * (7 - 4) = 5.5.
    facade->LateTick();
    EXPECT_NEAR(x(), 5.5f, 1e-4f) << "half a step later: halfway";
    clock->Scaled += 10.0;  // game time does not drive the glide
    clock->Unscaled += step / 2.0;
    facade->LateTick();
    EXPECT_NEAR(x(), 7.0f, 1e-4f) << "a step after the append: the newest frame";

    pawn->SetPosition({9.0f, 2.0f});
    facade->Signals.PostGameTick->Fire(static_cast<float>(step));
    facade->LateTick();
    EXPECT_NEAR(x(), 7.0f, 1e-4f);
    // A full second without a new frame is far more than a step. The position stops at the newest
    // frame, 9, and does not run on past it.
    clock->Unscaled += 1.0;
    facade->LateTick();
    EXPECT_FLOAT_EQ(x(), 9.0f) << "a stalled feed holds the newest frame";
    pawn->SetPosition({12.0f, 2.0f});
    // No tick signal follows the move to 12, so no frame holds that position. A ghost must skip
    // the blending to be drawn there at once.
    pawn->IsGhosted = true;
    facade->LateTick();
    EXPECT_FLOAT_EQ(x(), 12.0f) << "a ghost is drawn at its simulated position";
}

TEST(PawnFrameBlend, PositionsBlendLinearlyAndAnglesAlongTheShorterArc) {
    struct Case {
        float from, to, t, angle;
    };
    // Going from 350 to 10 is a turn of +20 degrees through 0, so at 0.75 the angle is 350 + 15 =
    // 365, which is 5. The last row starts two full turns away and must still end at 10.
    const Case cases[] = {
        {350.0f, 10.0f, 0.5f, 0.0f},  {350.0f, 10.0f, 0.75f, 5.0f}, {10.0f, 350.0f, 0.25f, 5.0f},
        {90.0f, 100.0f, 0.5f, 95.0f}, {0.0f, 270.0f, 0.5f, 315.0f}, {45.0f, 45.0f, 1.0f, 45.0f},
        {720.0f, 10.0f, 1.0f, 10.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << " -> " << c.to << " at " << c.t);
        const PawnFrameData blend = PawnFrameData::Lerp({{0.0f, 2.0f}, c.from}, {{4.0f, -2.0f}, c.to}, c.t);
        // Brings the angle into 0 to 360. The inner remainder can be negative, hence the added
        // turn and the second remainder.
        const float wrapped = std::fmod(std::fmod(blend.Angle, 360.0f) + 360.0f, 360.0f);
        // Measures the distance on the circle, so that 359.9999 counts as next to 0 and not as a
        // full turn off.
        EXPECT_NEAR(std::min(std::abs(wrapped - c.angle), 360.0f - std::abs(wrapped - c.angle)), 0.0f, 1e-3f);
        EXPECT_FLOAT_EQ(blend.Pos.X, 4.0f * c.t);
        EXPECT_FLOAT_EQ(blend.Pos.Y, 2.0f - 4.0f * c.t);
    }
}

TEST_F(PawnFacadeTest, APawnDeadWhenItsViewArrivesIsShownDeadAtOnce) {
    // The load stays open while the pawn spawns and dies, so both happen without a view to show
    // them.
    visuals->Immediate = false;
    WithView();
    Snapshot(PawnSpec{});
    Snapshot(PawnSpec{});
    Snapshot(PawnSpec{.Health = 0});
    recorder.Take();
    visuals->Complete();
    const Trace fired = recorder.Take();
    ASSERT_GE(fired.size(), 2u);
    // The spawn it missed is replayed first, then the death, marked as seen at the view's load.
    EXPECT_NE(std::find(fired.begin(), fired.end(), "spawn:001"), fired.end());
    // The death must be the last thing shown. With the spawn replayed after it, a dead pilot would
    // stand there alive.
    EXPECT_EQ(fired[fired.size() - 2], "died:0001");
    EXPECT_EQ(fired.back(), "died-event");
}

TEST_F(PawnFacadeTest, ADespawnedPawnDiesGivesItsViewBackAndRemovesItsSceneObject) {
    WithView();
    Snapshot(PawnSpec{});
    recorder.Take();
    facade->OnEntityDespawned();
    // The pawn was alive, so its despawn is shown as an ordinary death with none of the four marks
    // set.
    EXPECT_EQ(recorder.Take(), (Trace{"died:0000", "died-event"}));
    EXPECT_EQ(visuals->Released, 1);
    EXPECT_EQ(facade->Entity(), nullptr);
    // The scene object goes with the engine's next step. The pointer is cleared afterwards, which
    // also keeps the rig's destructor from disposing a facade that is gone.
    engine->Step(0.02f);
    facade = nullptr;  // destroyed with its scene object
    EXPECT_EQ(engine::GameObject::Find("pawn"), nullptr);
    // Destroying the facade must not give the view back a second time.
    EXPECT_EQ(visuals->Released, 1);
}

TEST_F(PawnFacadeTest, TheLocalPawnShowsOneMuzzleFlashPerFrameForItsPredictedShots) {
    auto predicted = std::make_shared<PredictedProjectileSpawnedSignal>();
    facade->Signals.PredictedProjectileSpawned = predicted;
    // The facade listens to this signal, and the rig had already initialised it without one.
    // Stopping and starting again makes it pick the signal up, and the pawn is then set once more.
    facade->Dispose();
    facade->Initialize();
    facade->SetEntity(*pawn);
    WithView();
    Snapshot(PawnSpec{.Owner = true});
    Snapshot(PawnSpec{.Owner = true});
    // Makes a projectile fired by a character, optionally as a fragment. It goes through a network
    // state because the facade reads both marks from the entity.
    const auto projectile = [this](bool fragment) -> game::ProjectileEntity* {
        game::ProjectileEntity& made = match.Add<game::ProjectileEntity>();
        game::ProjectileEntityNetState state;
        state.WasFiredByCharacter = true;
        state.IsFragment = fragment;
        static_cast<vireo::INetworkedEntity&>(made).SetState(state, 0.0);
        return &made;
    };
    game::ProjectileEntity* first = projectile(false);
    game::ProjectileEntity* second = projectile(false);
    game::ProjectileEntity* fragment = projectile(true);
    recorder.Take();
    // A spread weapon: two projectiles in one frame, one flash.
    predicted->Fire(first);
    predicted->Fire(second);
    EXPECT_EQ(recorder.Take(), (Trace{"view:flash", "shot"}));
    // Ends the frame and so allows the next flash. The fragment that follows still gives none,
    // whereas the first projectile, fired again, does.
    facade->LateTick();
    predicted->Fire(fragment);
    EXPECT_EQ(recorder.Take(), Trace{});
    predicted->Fire(first);
    EXPECT_EQ(recorder.Take(), (Trace{"view:flash", "shot"}));
}

TEST_F(PawnFacadeTest, TheClientPawnReadsTheFacadeAndOnlyTheLocalPawnAimsWithTheInputsAim) {
    Snapshot(PawnSpec{});
    auto weapon = std::make_shared<data::Weapon>();
    weapon->ID = 12;
    weapon->ShootCharge = 0.5f;
    weapon->Force = 30.0f;
    pawn->SetPrimaryWeapon(weapon);
    const online::IClientPawn& model = *facade;

    // Compares the address, not the contents: the weapon must be handed out as it is and not as a
    // copy.
    EXPECT_EQ(model.WeaponIn(online::PawnWeapon::Primary), weapon.get()) << "the record itself";
    EXPECT_EQ(model.WeaponIn(online::PawnWeapon::Current), weapon.get());
    EXPECT_EQ(model.WeaponIn(online::PawnWeapon::Secondary), nullptr);
    EXPECT_TRUE(model.CurrentWeaponIsPrimary());
    // Without a weapon context the multiplier is 1, so a caller can multiply by it without a
    // check.
    EXPECT_EQ(model.WeaponRegenMultiplier(false), 1.0f) << "no weapon context";
    EXPECT_EQ(model.PlayerID(), OwnerID);

    // The aim is set while the pawn still belongs to another pilot. The answers change with the
    // ownership alone, as the aim object stays the same.
    auto aim = std::make_shared<input::AimState>(input::AimState{true, 120.0f, 33.0f});
    facade->Aim = aim;
    EXPECT_FALSE(model.IsAiming()) << "another pilot's pawn never takes the local aim";
    EXPECT_EQ(model.InputJoystickAngle(), 0.0f);
    Snapshot(PawnSpec{.Owner = true});
    EXPECT_TRUE(model.IsAiming());
    EXPECT_EQ(model.InputJoystickAngle(), 120.0f);

    // The pawn's changes come as one event list.
    std::vector<online::PawnEventKind> heard;
    facade->Events().Add([&](const online::PawnEvent& event) { heard.push_back(event.Kind); });
    // A death and then a new life, both as the local pawn; the events are gathered apart from the
    // rig's own handler.
    Snapshot(PawnSpec{.Health = 0, .Owner = true});
    Snapshot(PawnSpec{.Owner = true});
    EXPECT_NE(std::find(heard.begin(), heard.end(), online::PawnEventKind::Died), heard.end());
    EXPECT_NE(std::find(heard.begin(), heard.end(), online::PawnEventKind::Respawned), heard.end());
}

TEST_F(PawnFacadeTest, TheLocalAimDrawnInAFrameIsThatFramesInputNotTheInterpolatedAngle) {
    // The input's state and aim come from the facade's context, as the scene binds them.
    zarvo::Container context;
    auto state = std::make_shared<input::InputStateContainer>();
    auto aim = std::make_shared<input::AimState>();
    context.Bind<input::InputStateContainer>().AsSingle(state);
    context.Bind<input::AimState>().AsSingle(aim);
    // PullInject fills the facade's fields from a container that holds just the input and the aim,
    // so the rig's signals, service and clock are kept here and put back afterwards.
    const PawnFacadeSignals rigSignals = facade->Signals;
    facade->PullInject(context);
    // The facade must point into the bound container itself, so that it sees later input without
    // being told.
    ASSERT_EQ(facade->LocalInput.get(), &state->State);
    ASSERT_EQ(facade->Aim, aim);
    facade->ClientService = fakeMatch;  // the rest of the rig again
    facade->Clock = clock;
    facade->Signals = rigSignals;

    struct Angles {
        std::vector<float> Drawn;
        void On(const float& angle) { Drawn.push_back(angle); }
    } angles;
    facade->Signals.ActorAngleChanged->AddListener({&angles, &Angles::On});
    struct Inclines {
        int Heard = 0;
        void On(const float&) { ++Heard; }
    } inclines;
    facade->Signals.ActorInclineChanged->AddListener({&inclines, &Inclines::On});
    Snapshot(PawnSpec{.Owner = true});
    // Set to an angle that is not among the frames below, so drawing the simulated angle by
    // mistake would be noticed.
    pawn->SetAngle(180.0f);  // the simulation's (and so the interpolated) angle points elsewhere
    for (const float frame : {30.0f, 75.0f, 300.0f}) {
        aim->LookAngle = frame;  // the input writes its frame's angle, before or after the pawn ticks
        facade->Tick();
        facade->LateTick();
        // The angle last sent after a tick and a late tick must be the one written in the same
        // frame; an interpolated angle would lag behind it.
        ASSERT_FALSE(angles.Drawn.empty());
        EXPECT_FLOAT_EQ(angles.Drawn.back(), frame);
        EXPECT_FLOAT_EQ(facade->LookAngle(), frame);
    }

    angles.Drawn.clear();
    Snapshot(PawnSpec{});  // no longer the local pawn: drawn at its own angle
    facade->Tick();
    ASSERT_FALSE(angles.Drawn.empty());
    EXPECT_NE(angles.Drawn.back(), 300.0f);
}

TEST_F(PawnFacadeTest, TheClientPawnComparesTeamsAndAnswersTheTeamThroughTheOwners) {
    // Builds a further pilot in the same match: a registered player, a pawn and a facade, tied
    // together by a first snapshot that carries the given owner id. The player is registered first
    // so that the owner can be found when the state arrives.
    const auto other = [this](std::uint16_t id, game::GameTeam team) -> PawnFacade& {
        game::PlayerEntity& player = match.Add<game::PlayerEntity>();
        player.PlayerID = id;
        player.Team = team;
        match.Core->RegisterPlayer(player);
        game::PawnEntity& otherPawn = match.Add<game::PawnEntity>();
        PawnFacade& made = engine::GameObject::Create("other").AddComponent<PawnFacade>();
        made.SetEntity(otherPawn);
        PawnEntityNetState state = State(PawnSpec{});
        state.OwnerID = id;
        Deliver(made, otherPawn, std::optional<PawnEntityNetState>{}, state, true);
        return made;
    };
    Snapshot(PawnSpec{});
    const online::IClientPawn& self = *facade;
    EXPECT_TRUE(self.SameTeam(other(4, game::GameTeam::Team1)));
    EXPECT_FALSE(self.SameTeam(other(5, game::GameTeam::Team2)));
    const online::IClientPawn& owned = other(6, game::GameTeam::Team2);
    EXPECT_EQ(owned.OwnerTeam(), game::GameTeam::Team2);
    // This facade has no entity and so no owner; the team query must answer None.
    const online::IClientPawn& bare = engine::GameObject::Create("bare").AddComponent<PawnFacade>();
    EXPECT_EQ(bare.OwnerTeam(), game::GameTeam::None) << "without owner";
}

TEST_F(PawnFacadeTest, TheWeaponQueriesAnswerTheLivePawnsContextsAndEquippedSlot) {
    EXPECT_EQ(facade->CurrentWeaponContext(), nullptr) << "this match makes no weapon contexts";
    EXPECT_FALSE(facade->HasOneShotWeapon());

    // A core that gives its pawns their weapon contexts.
    vireo::EntityTable table;
    // A second core beside the match's own, made with the combat factories, because the rig's
    // match gives its pawns no weapon contexts.
    game::SkyrendGameCore core(match.Data, match.Arenas, &match.Client, nullptr, *match.Log, nullptr, table,
                               game::CombatEntityFactories());
    vireo::Pooled<game::PawnEntity> made = vireo::ObjectPool<game::PawnEntity>::Get();
    made->SetNetworkID(vireo::NetworkEntityID{900});
    // Taken before the pooled pawn is moved into the core, which then owns it. The reference stays
    // usable as long as the core keeps the pawn.
    game::PawnEntity& armed = *made;
    core.Register(vireo::PooledCast<vireo::INetworkedEntity>(std::move(made)));
    PawnFacade& view = engine::GameObject::Create("armed").AddComponent<PawnFacade>();
    view.SetEntity(armed);
    ASSERT_NE(view.PrimaryWeaponContext(), nullptr);
    ASSERT_NE(view.SecondaryWeaponContext(), nullptr);
    EXPECT_NE(view.PrimaryWeaponContext(), view.SecondaryWeaponContext());

    const auto weapon = [](std::int32_t id, std::int32_t ammo) {
        auto row = std::make_shared<data::Weapon>();
        row->ID = id;
        row->Ammo = ammo;
        return row;
    };
    struct Case {
        std::int32_t PrimaryAmmo, SecondaryAmmo;
        bool OneShot;
    };
    // One-shot means an ammo count of exactly 1 in the equipped weapon. A count of 0 does not
    // qualify, and a secondary weapon with 1 does not matter while the primary is in hand.
    for (const Case& c : {Case{1, 6, true}, Case{6, 1, false}, Case{0, 1, false}}) {
        SCOPED_TRACE(c.PrimaryAmmo);
        armed.SetPrimaryWeapon(weapon(1, c.PrimaryAmmo));
        armed.SetSecondaryWeapon(weapon(2, c.SecondaryAmmo));
        // The primary slot is equipped until the input selects the secondary one.
        EXPECT_EQ(view.CurrentWeaponContext(), view.PrimaryWeaponContext());
        EXPECT_EQ(view.CurrentWeaponContext()->WeaponInfo()->ID, 1);
        EXPECT_EQ(view.HasOneShotWeapon(), c.OneShot);
    }
    // Before its entity goes with the core.
    engine::Object::DestroyImmediate(view.GetGameObject());
}

TEST_F(PawnFacadeTest, TheOwnerPerkDodgeBombAndMultiplierQueriesReadThePawnOrAnswerNeutralValues) {
    // A core that gives its pawns their weapon contexts, with a session that sets the dodge interval.
    vireo::Pooled<game::SessionEntity> session = vireo::ObjectPool<game::SessionEntity>::Get();
    session->DodgeInterval = 2.5f;
    vireo::EntityTable table;
    game::SkyrendGameCore core(match.Data, match.Arenas, &match.Client, nullptr, *match.Log, nullptr, table,
                               game::CombatEntityFactories());
    // The session must be known to the core, since the dodge interval of 2.5 is read through it.
    core.RegisterSession(*session);
    vireo::Pooled<game::PlayerEntity> player = vireo::ObjectPool<game::PlayerEntity>::Get();
    player->SetNetworkID(vireo::NetworkEntityID{901});
    player->PlayerID = 9;
    player->PerkCharge = 7;
    auto perk = std::make_shared<data::Perk>();
    perk->ID = 14;
    player->EquippedPerk = perk;
    game::PlayerEntity& pilot = *player;
    core.Register(vireo::PooledCast<vireo::INetworkedEntity>(std::move(player)));
    core.RegisterPlayer(pilot);
    vireo::Pooled<game::PawnEntity> made = vireo::ObjectPool<game::PawnEntity>::Get();
    made->SetNetworkID(vireo::NetworkEntityID{900});
    game::PawnEntity& armed = *made;
    core.Register(vireo::PooledCast<vireo::INetworkedEntity>(std::move(made)));
    // Links pawn and player directly, as no network state is delivered here to name the owner.
    armed.SetOwner(&pilot);
    auto bomb = std::make_shared<data::Weapon>();
    bomb->ID = game::PawnEntity::BombWeaponID;
    armed.BombWeapon = bomb;
    PawnFacade& live = engine::GameObject::Create("armed").AddComponent<PawnFacade>();
    live.SetEntity(armed);
    // Stops the test here if the core made no contexts, because the lines below write through
    // them.
    ASSERT_NE(live.PrimaryWeaponContext(), nullptr);
    live.PrimaryWeaponContext()->SetMultiplier(0.6f);
    live.PrimaryWeaponContext()->SetRegenMultiplier(1.5f);
    live.SecondaryWeaponContext()->SetMultiplier(0.8f);
    live.SecondaryWeaponContext()->SetRegenMultiplier(2.0f);
    // A facade without any entity, the third kind of answer that the table checks.
    PawnFacade& empty = engine::GameObject::Create("empty").AddComponent<PawnFacade>();

    // One query per row, read from three facades. Multipliers fall back to 1 so that they change
    // nothing; counts and times fall back to 0. Where a query returns a record, the reader turns a
    // missing one into -1 to fit the float column.
    struct Case {
        const char* Name;
        float (*Read)(const PawnFacade&);
        float Live;  // the armed, owned pawn of a session
        float Bare;  // a pawn without owner, contexts or session
        float None;  // no entity
    };
    const std::vector<Case> cases = {
        {"perk", [](const PawnFacade& f) { return f.Perk() ? float(f.Perk()->ID) : -1.0f; }, 14, -1, -1},
        {"perk charge", [](const PawnFacade& f) { return float(f.PerkCharge()); }, 7, 0, 0},
        {"dodge recharge", [](const PawnFacade& f) { return f.DodgeRechargeTime(); }, 2.5f, 0, 0},
        {"bomb weapon",
         [](const PawnFacade& f) { return f.BombWeapon() ? float(f.BombWeapon()->ID) : -1.0f; }, 1012, -1,
         -1},
        {"primary multiplier", [](const PawnFacade& f) { return f.PrimaryWeaponMultiplier(); }, 0.6f, 1, 1},
        {"secondary multiplier", [](const PawnFacade& f) { return f.SecondaryWeaponMultiplier(); }, 0.8f, 1,
         1},
        {"primary regeneration", [](const PawnFacade& f) { return f.PrimaryWeaponRegenMultiplier(); }, 1.5f,
         1, 1},
        {"secondary regeneration", [](const PawnFacade& f) { return f.SecondaryWeaponRegenMultiplier(); },
         2.0f, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_FLOAT_EQ(c.Read(live), c.Live);
        // The rig's own pawn has received no snapshot in this test, so it has an entity but no
        // owner, and its core gives it no contexts.
        EXPECT_FLOAT_EQ(c.Read(*facade), c.Bare);
        EXPECT_FLOAT_EQ(c.Read(empty), c.None);
    }
    // Before its entities go with the core.
    engine::Object::DestroyImmediate(live.GetGameObject());
    engine::Object::DestroyImmediate(empty.GetGameObject());
}

TEST_F(PawnFacadeTest, TheViewsPartsAreReadFromTheLoadedViewAndTheEmojiBubbleEndsWithTheDeath) {
    EXPECT_EQ(facade->PlayerRenderer(), nullptr) << "no view yet";
    EXPECT_EQ(facade->BombTransform(), nullptr);
    EXPECT_EQ(facade->BombRenderer(), nullptr);

    engine::GameObject& parts = engine::GameObject::Create("parts");
    engine::SpriteRenderer& body = parts.AddComponent<engine::SpriteRenderer>();
    engine::GameObject& bomb = engine::GameObject::Create("bomb");
    engine::SpriteRenderer& bombModel = bomb.AddComponent<engine::SpriteRenderer>();
    // Assigned before the view is loaded; the facade must pass these very objects on.
    visuals->View.Main = &body;
    visuals->View.Bomb = &bomb.GetTransform();
    visuals->View.BombModel = &bombModel;
    WithView();
    Snapshot(PawnSpec{});
    ASSERT_EQ(facade->View(), &visuals->View);
    EXPECT_EQ(facade->PlayerRenderer(), &body);
    EXPECT_EQ(facade->BombTransform(), &bomb.GetTransform());
    EXPECT_EQ(facade->BombRenderer(), &bombModel);

    // The HUD's bubble rides on the facade's object under its name; another child of that object is no
    // bubble.
    struct Bubble final : engine::MonoBehaviour, IEmojiChatBubble {
        std::vector<std::optional<std::int32_t>> Shown;
        void SetEmoji(std::optional<std::int32_t> emoji) override { Shown.push_back(emoji); }
    };
    // A bubble component under another name. It shows that the facade goes by the child's name and
    // does not address whatever bubble it finds.
    Bubble& other = engine::GameObject::Create("Other").AddComponent<Bubble>();
    other.GetTransform().SetParent(&facade->GetTransform(), false);
    Bubble& bubble = engine::GameObject::Create(std::string(EmojiBubbleName)).AddComponent<Bubble>();
    bubble.GetTransform().SetParent(&facade->GetTransform(), false);
    Snapshot(PawnSpec{});
    EXPECT_TRUE(bubble.Shown.empty());
    // The death clears the bubble with an empty emoji, once. The live snapshot before it must have
    // left the bubble alone.
    Snapshot(PawnSpec{.Health = 0});
    EXPECT_EQ(bubble.Shown, (std::vector<std::optional<std::int32_t>>{std::nullopt}));
    EXPECT_TRUE(other.Shown.empty());
}

TEST_F(PawnFacadeTest, ASkinReloadHandsTheOldViewsJetTrailToTheNewViewInsteadOfLoadingItAgain) {
    // Set before the first snapshot, because the view is given the owner's trail when it is set
    // up.
    owner->JetpackID = 6;
    WithView();
    Snapshot(PawnSpec{});
    ASSERT_EQ(facade->View(), &visuals->View);
    EXPECT_EQ(visuals->View.AssignedTrails, (std::vector<std::int32_t>{6}));

    engine::GameObject& trail = engine::GameObject::Create("trail");
    // Gives the old view a trail to hand over. Detaching it empties this field, which is why the
    // second reload below finds none and has to load trail 6 again.
    visuals->View.Trail = HeldJetTrail{&trail, nullptr, 6};
    // Keeps the new view waiting, so the state between the two views can be looked at: no view,
    // and the trail parked under the facade's own object.
    visuals->Immediate = false;
    facade->LoadSkin(8);
    EXPECT_EQ(visuals->Released, 1) << "the old view is given back";
    EXPECT_EQ(facade->View(), nullptr);
    EXPECT_EQ(visuals->Avatars.back(), 8);
    EXPECT_EQ(trail.GetTransform().GetParent(), &facade->GetTransform()) << "kept off the old view's bones";

    visuals->Complete();
    EXPECT_EQ(facade->View(), &visuals->View);
    EXPECT_EQ(visuals->View.AttachedTrails, (std::vector<engine::GameObject*>{&trail}));
    EXPECT_EQ(visuals->View.AssignedTrails.size(), 1u) << "the kept trail, not a new load";

    // A view without a trail: the next view loads the owner's trail again.
    visuals->Immediate = true;
    facade->LoadSkin(9);
    EXPECT_EQ(visuals->Released, 2);
    EXPECT_EQ(visuals->View.AssignedTrails, (std::vector<std::int32_t>{6, 6}));
    EXPECT_EQ(visuals->View.AttachedTrails.size(), 1u);
}

TEST_F(PawnFacadeTest, AViewArrivingForASkinLoadThatALaterOneReplacedIsGivenBack) {
    WithView();
    Snapshot(PawnSpec{});
    visuals->Immediate = false;
    facade->LoadSkin(8);
    facade->LoadSkin(9);
    // Both loads are still open; starting the second does not take the first out of the queue.
    ASSERT_EQ(visuals->Pending.size(), 2u);
    // The release of the first view is already listed, so the list is emptied to hold just what
    // the late arrivals cause.
    visuals->ReleasedAvatars.clear();

    // Completes the load for avatar 8, the older one. By then the facade wants avatar 9, so it
    // must return the view under the id it was loaded for.
    visuals->Complete();
    EXPECT_EQ(facade->View(), nullptr) << "the replaced load's view is not taken";
    EXPECT_EQ(visuals->ReleasedAvatars, (std::vector<std::int32_t>{8})) << "given back under its own avatar";
    visuals->Complete();
    EXPECT_EQ(facade->View(), &visuals->View);
    EXPECT_EQ(visuals->ReleasedAvatars.size(), 1u);
}

TEST_F(PawnFacadeTest, AViewArrivingAfterItsPawnWentIsGivenBack) {
    WithView();
    visuals->Immediate = false;
    Snapshot(PawnSpec{});
    ASSERT_EQ(visuals->Pending.size(), 1u);
    // Removes the facade at once while its load is open. The callback still runs afterwards and
    // has to manage without the facade.
    engine::Object::DestroyImmediate(facade->GetGameObject());
    facade = nullptr;
    visuals->Complete();
    // The 5 is the visual id from the state, under which the load was started.
    EXPECT_EQ(visuals->ReleasedAvatars, std::vector<std::int32_t>{5}) << "not left standing uninjected";
}

// A room that makes many bots and their pawns in one tick can get a pawn to the client before its owner's
// player: the pawn's view waits for the owner, then is set up as the owner's (name, team, jet trail), and
// nothing is logged for the wait.
TEST_F(PawnFacadeTest, APawnArrivingBeforeItsOwnerSetsUpItsViewOnceTheOwnerIsThere) {
    // Puts the previous logger back when the test ends, also when a failed assertion leaves it
    // early.
    struct LogGuard {
        zarvo::IZarvoLog* previous = zarvo::GlobalLogger::Get();
        ~LogGuard() { zarvo::GlobalLogger::Set(previous); }
    } guard;
    zarvo::GlobalLogger::Set(match.Log.get());
    owner->JetpackID = 6;
    // The states still name owner 3, but the match no longer knows such a player, just as if the
    // player had not arrived yet.
    match.Core->UnregisterPlayer(*owner);
    WithView();
    Snapshot(PawnSpec{});
    // Three frames with both ticks and snapshots, so neither path may set up the view or log while
    // the owner is missing.
    for (int frame = 0; frame < 3; ++frame) {
        clock->Scaled += 1.0 / 60.0;
        clock->Unscaled += 1.0 / 60.0;
        engine->Step(1.0f / 60.0f);
        facade->Tick();
        Snapshot(PawnSpec{});
    }
    EXPECT_TRUE(visuals->Avatars.empty()) << "no view is set up without the owner";
    EXPECT_EQ(facade->View(), nullptr);

    match.Core->RegisterPlayer(*owner);
    engine->Step(1.0f / 60.0f);
    // The view must come from the tick: no snapshot has arrived since the player was registered.
    facade->Tick();
    ASSERT_EQ(facade->View(), &visuals->View) << "the owner's arrival brings the view";
    EXPECT_EQ(visuals->Avatars, std::vector<std::int32_t>{5});
    EXPECT_EQ(visuals->View.NameTag, "pilot");
    ASSERT_FALSE(visuals->View.TeamColors.empty());
    EXPECT_EQ(visuals->View.TeamColors.back().first, game::GameTeam::Team1);
    EXPECT_EQ(visuals->View.AssignedTrails, std::vector<std::int32_t>{6});
    Snapshot(PawnSpec{});
    facade->Tick();
    // Another snapshot and another tick must not start a second load.
    EXPECT_EQ(visuals->Avatars.size(), 1u) << "loaded once";
    EXPECT_FALSE(match.Log->Contains("Owner was null")) << ::testing::PrintToString(match.Log->Lines());
    EXPECT_FALSE(match.Log->Contains("owner is null"));
}

// A trail the facade kept over a skin reload goes back once, and only when no view took it.
TEST(PawnFacadeKeptJetTrail, AKeptTrailIsGivenBackWhenTheFacadeGoesBeforeAViewTookIt) {
    struct Case {
        const char* name;
        bool viewTookIt;
    };
    for (const Case c : {Case{"no view took it", false}, Case{"the next view took it", true}}) {
        SCOPED_TRACE(c.name);
        PawnRig rig;
        // The catalogue records what the facade gives back of a kept jet trail.
        auto trails = std::make_shared<skyrend::test::FakeVisualData>();
        // The catalogue needs trail 6 so that the facade can give a copy back under that record.
        trails->Add(trails->JetTrails, 6);
        rig.facade->JetTrails = trails;
        rig.owner->JetpackID = 6;
        rig.WithView();
        rig.Snapshot(PawnSpec{});
        engine::GameObject& trail = engine::GameObject::Create("trail");
        rig.visuals->View.Trail = HeldJetTrail{&trail, nullptr, 6};
        rig.visuals->Immediate = false;
        rig.facade->LoadSkin(8);
        // While the load is open the trail belongs to the facade, which may not release it yet,
        // since the next view is to carry it.
        EXPECT_TRUE(trails->ReleasedCopies.empty()) << "kept while the next view loads";
        if (c.viewTookIt) rig.visuals->Complete();

        // The object goes in the following step. A trail that is still kept must be given back
        // then, while one the view has taken is no longer the facade's to release.
        engine::Object::Destroy(rig.facade->GetGameObject());
        rig.engine->Step(0.016f);
        rig.facade = nullptr;
        if (c.viewTookIt) {
            EXPECT_TRUE(trails->ReleasedCopies.empty()) << "the view's to give back";
        } else {
            EXPECT_EQ(trails->ReleasedCopies, (std::vector<std::pair<std::string, engine::GameObject*>>{
                                                  {"AvatarJetTrailInGame 6", &trail}}));
        }
    }
}

// Draw items of the last recorded frame made by `trail` or an object under it.
std::size_t DrawnBy(engine::Engine& running, const engine::GameObject& trail) {
    const engine::RenderFrame* frame =
        static_cast<engine::HeadlessBackend&>(running.Backend()).Recorder().LastFrame();
    if (frame == nullptr) return 0;
    return static_cast<std::size_t>(
        std::count_if(frame->items.begin(), frame->items.end(), [&trail](const engine::DrawItem& item) {
            for (const engine::Transform* t = item.object != nullptr ? &item.object->GetTransform() : nullptr;
                 t != nullptr; t = t->GetParent()) {
                if (&t->GetGameObject() == &trail) return true;
            }
            return false;
        }));
}

TEST_F(PawnFacadeTest, AKeptJetTrailIsNotDrawnUntilTheNextViewCarriesIt) {
    effects::RegisterJetTrailTemplates();
    // The test counts draw items, so the scene needs a camera that takes in the place where the
    // trail is. An orthographic size of 40 leaves ample room around the pawn.
    engine::GameObject& camera = engine::GameObject::Create("Main Camera");
    camera.GetTransform().SetPosition({0.0f, 0.0f, -10.0f});
    camera.AddComponent<engine::Camera>().orthographicSize = 40.0f;
    owner->JetpackID = 6;
    WithView();
    Snapshot(PawnSpec{});
    engine::GameObject& trail = engine::Object::Instantiate(
        *engine::Resources::LoadPrefab(std::string(effects::JetTrailTemplateNames()[0])));
    auto* effect = trail.GetComponent<effects::JetpackEffect>();
    ASSERT_NE(effect, nullptr);
    // Several steps rather than one, so the effect has time to start or die away before the last
    // frame is counted.
    const auto frames = [this] {
        for (int i = 0; i < 3; ++i) engine->Step(0.05f);
    };
    effect->Display(true, false, true);
    frames();
    ASSERT_GT(DrawnBy(*engine, trail), 0u) << "jetting on the old view";

    // Unlike the other reload tests this one passes the effect along with the object, which lets
    // the facade stop the jet and not just move it.
    visuals->View.Trail = HeldJetTrail{&trail, effect, 6};
    visuals->Immediate = false;
    facade->LoadSkin(8);
    frames();
    EXPECT_EQ(DrawnBy(*engine, trail), 0u) << "kept under the facade";
    EXPECT_FALSE(effect->Showing()) << "its jet stopped";

    visuals->Complete();
    ASSERT_EQ(visuals->View.AttachedTrails, (std::vector<engine::GameObject*>{&trail}));
    // Being attached does not start the jet by itself here; it is shown again by hand, as a flying
    // pilot's view would do.
    effect->Display(true, false, true);  // the new view's pilot flies
    frames();
    EXPECT_GT(DrawnBy(*engine, trail), 0u) << "carried again";
}

TEST_F(PawnFacadeTest, AWeaponSkinChangePicksAmongTheRowsOfTheEquippedWeaponsType) {
    auto rows = std::make_shared<data::StaticData>();
    rows->Weapons.emplace();
    // Type 4 has three rows, scattered among another type's.
    for (const auto& [id, type] :
         {std::pair{4, 4}, std::pair{3041, 4}, std::pair{7, 7}, std::pair{3071, 7}, std::pair{3044, 4}}) {
        auto weapon = std::make_shared<data::Weapon>();
        weapon->ID = id;
        weapon->WeaponTypeID = type;
        rows->Weapons->push_back(weapon);
        auto visual = std::make_shared<app::WeaponVisualData>();
        visual->SetID(id);
        visuals->WeaponVisuals[id] = visual;
    }
    match.Data->Configure(rows);
    facade->DataService = match.Data;
    WithView();
    Snapshot(PawnSpec{});
    // Row 3041 has type 4, so the choice is among rows 4, 3041 and 3044. The skin already worn
    // counts as a candidate too.
    auto equipped = std::make_shared<data::Weapon>();
    equipped->ID = 3041;
    equipped->WeaponTypeID = 4;
    pawn->SetPrimaryWeapon(equipped);

    std::size_t candidates = 0;
    for (const std::size_t pick : {0u, 1u, 2u}) {
        // Replaces the choice with a fixed index and notes how many rows were offered. The picks
        // 0, 1 and 2 give the skins in table order, with the rows of type 7 left out.
        facade->ViewLoader.PickSkin = [&candidates, pick](std::size_t count) {
            candidates = count;
            return pick;
        };
        facade->ChangeWeaponSkin();
    }
    EXPECT_EQ(candidates, 3u);
    EXPECT_EQ(visuals->View.Skins, (std::vector<int>{4, 3041, 3044}));

    // A row without a visual record shows nothing.
    visuals->WeaponVisuals.erase(3044);
    facade->ChangeWeaponSkin();
    EXPECT_EQ(visuals->View.Skins.size(), 3u);
}

// A match whose jetpack-death projectile views are pooled, each with its anchor in a physics world of the
// test's; the pilot's body (no gravity, as in a jetpack death) stands at the pawn's place.
struct JetpackDeathRig : PawnRig {
    static constexpr float Step = 1.0f / 30.0f;
    std::unique_ptr<engine::PhysicsWorld> world = std::make_unique<engine::PhysicsWorld>();
    zarvo::IZarvoLog* previousLog = zarvo::GlobalLogger::Get();
    engine::Prefab view = ProjectileViewRecipe("ProjectileView_JetpackDeath", true);
    std::shared_ptr<ProjectileDepot> depot = std::make_shared<ProjectileDepot>();
    engine::RigidBody* body = nullptr;

    JetpackDeathRig() {
        zarvo::GlobalLogger::Set(match.Log.get());
        effects::SetGamePhysics(world.get());
        engine::RigidBodyDesc desc;
        // The same place as in the states, so the pilot's body starts where the pawn is.
        desc.position = {4.0f, 2.0f, 0.0f};
        desc.mass = 0.8f;
        body = &world->CreateBody(desc);
        body->SetUseGravity(false);
        // Set before the view is handed out, as the death asks the view for this body.
        visuals->View.Body = body;
        WithView();
        facade->ProjectilePool =
            std::make_shared<ProjectilePool>(nullptr, depot, nullptr, nullptr, nullptr, nullptr);
    }
    ~JetpackDeathRig() {
        // The views and their anchors go before the world they are in.
        facade->Dispose();
        facade->ProjectilePool.reset();
        depot.reset();
        engine.reset();
        // The facade's object went with the engine. The base destructor runs next and would
        // otherwise dispose the facade again.
        facade = nullptr;
        effects::SetGamePhysics(nullptr);
        zarvo::GlobalLogger::Set(previousLog);
    }
    // Kept out of the constructor, because one case needs a pool whose depot has no views for this
    // weapon yet.
    void Pool() { depot->AddFactory(game::PawnEntity::JetpackDeathWeaponId, &view, 2); }
    // The jetpack-death projectile `shooter` fired, flying from (4, 3).
    ProjectileFacade* Fire(game::PlayerEntity& shooter) {
        game::ProjectileEntity& shot = match.Add<game::ProjectileEntity>();
        shot.VisualID = game::PawnEntity::JetpackDeathWeaponId;
        shot.SetOwner(&shooter);
        // One unit above the pilot at (4, 2). The hanging pilot keeps that distance, which is the
        // 1.0 taken off in the follow test.
        shot.SetPosition({4.0f, 3.0f});
        shot.SetVelocity({6.0f, 3.0f});
        ProjectileFacade* carrier = depot->Spawn(game::PawnEntity::JetpackDeathWeaponId);
        // The view needs its entity before it is told of the spawn, because its setup reads from
        // that entity.
        carrier->SetEntity(shot);
        carrier->OnEntitySpawned();
        return carrier;
    }
    Trace Die() {
        // Two live snapshots bring the first spawn out of the way, so the returned trace belongs
        // to the death.
        Snapshot({});
        Snapshot({});
        return Snapshot({.Health = 0, .JetpackDeath = true});
    }
    static engine::FixedJoint* JointOf(const ProjectileFacade& carrier) {
        const auto* link = carrier.GetGameObject().GetComponent<effects::JetpackDeath>();
        // Null when the view has no such link or the link has no joint, as happens without a
        // physics world.
        return link != nullptr ? link->Joint() : nullptr;
    }
    int Logged(const std::string& text) const {
        int count = 0;
        // Counts the lines that contain the text, so a test can ask for exactly one.
        for (const std::string& line : match.Log->Lines()) count += line.find(text) != std::string::npos;
        return count;
    }
    JetpackDeathRig(const JetpackDeathRig&) = delete;
    JetpackDeathRig& operator=(const JetpackDeathRig&) = delete;
};

class PawnJetpackDeathTest : public ::testing::Test, protected JetpackDeathRig {};

TEST_F(PawnJetpackDeathTest, ThePilotHangsOnItsOwnersProjectileFollowsItAndBurstsWhereItExplodes) {
    Pool();
    game::PlayerEntity& other = match.AddPlayer(9, game::GameTeam::Team2);
    // Another pilot's projectile is put in the air first; taking simply the first one in flight
    // would hang the pilot on the wrong carrier.
    Fire(other);
    ProjectileFacade* carrier = Fire(*owner);
    EXPECT_EQ(Die(), (Trace{"Still:1", "died:0100", "died-event"}));
    EXPECT_TRUE(facade->JetpackDeathPlaying());
    engine::FixedJoint* joint = JointOf(*carrier);
    ASSERT_NE(joint, nullptr);
    EXPECT_TRUE(joint->Connected());
    EXPECT_EQ(joint->ConnectedBody(), body);

    // Frame by frame: the physics step, then the view drawn further on and the late tick pulling the anchor.
    engine::Transform& drawn = carrier->GetTransform();
    // Thirty steps of 1/30 s carry the view 6 to the right and 3 up. The body is moved by the
    // joint alone, so being within 0.05 of the view, one unit below it, shows that it is pulled
    // along.
    for (int i = 0; i < 30; ++i) {
        world->Step(Step);
        drawn.SetPosition(drawn.GetPosition() + engine::Vector3{6.0f, 3.0f, 0.0f} * Step);
        facade->LateTick();
    }
    EXPECT_NEAR(body->Position().x, drawn.GetPosition().x, 0.05f);
    EXPECT_NEAR(body->Position().y, drawn.GetPosition().y - 1.0f, 0.05f);

    // Moved away from where the view was drawn, so the burst at 9,7 shows that the entity's
    // position counts.
    carrier->ProjectileEntity()->SetPosition({9.0f, 7.0f});
    carrier->ProjectileEntity()->Events().OnClientProjectileExploded.Fire(
        game::ProjectileExplodeCause::Expired, game::Vector2D{0.0f, 1.0f});
    EXPECT_EQ(recorder.Take(), Trace{"view:burst 9,7"});
    EXPECT_FALSE(facade->JetpackDeathPlaying());
    // The joint stays with the pooled view, but it must let go of the pilot, or the view's next
    // flight would drag the old body along.
    EXPECT_FALSE(joint->Connected());
    EXPECT_EQ(joint->ConnectedBody(), nullptr);
    // No longer heard: the pooled view's next explosion is another pilot's business.
    carrier->ProjectileFacadeExplodedEvent.Fire(carrier);
    EXPECT_TRUE(recorder.Take().empty());
}

TEST(PawnJetpackDeath, WithoutItsProjectileTheDeathEndsAtOnceWhereThePilotDied) {
    struct Case {
        const char* Name;
        bool Pool, Pooled, OwnShot;
        const char* Logged;
    };
    const Case cases[] = {
        {"no projectile pool", false, false, false, "jetpackDeathPool was null"},
        {"no views of the weapon yet", true, false, false, "Factory for Jetpack Death Not Yet Created."},
        {"only another pilot's projectile flies", true, true, false, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        JetpackDeathRig rig;
        if (!c.Pool) rig.facade->ProjectilePool.reset();
        if (c.Pooled) rig.Pool();
        if (c.Pooled) rig.Fire(rig.match.AddPlayer(9, game::GameTeam::Team2));
        // Nothing carries the pilot, so the burst comes in the same snapshot as the death, at the
        // pawn's own place (4, 2).
        EXPECT_EQ(rig.Die(), (Trace{"Still:1", "died:0100", "died-event", "view:burst 4,2"}));
        EXPECT_FALSE(rig.facade->JetpackDeathPlaying());
        // The third row expects no message: a match in which merely another pilot's projectile
        // flies is an ordinary one.
        if (c.Logged != nullptr) {
            EXPECT_EQ(rig.Logged(c.Logged), 1);
        }
    }
}

TEST_F(PawnJetpackDeathTest, WithoutPhysicsThePilotHangsOnNothingButStillBurstsWithTheProjectile) {
    // Cleared before the projectile is fired, because the anchor and its joint are made with the
    // view.
    effects::SetGamePhysics(nullptr);
    Pool();
    ProjectileFacade* carrier = Fire(*owner);
    EXPECT_EQ(JointOf(*carrier), nullptr);
    Die();
    EXPECT_EQ(Logged("_jetpackDeath or joint or visual asset was null"), 1);
    carrier->ProjectileEntity()->Events().OnClientProjectileExploded.Fire(
        game::ProjectileExplodeCause::Expired, game::Vector2D{0.0f, 1.0f});
    // The facade still listens for the explosion without a joint, and the burst is at the
    // projectile's place, which has not moved from (4, 3).
    EXPECT_EQ(recorder.Take(), Trace{"view:burst 4,3"});
}

// A projectile view put away without its explosion must not keep the next life's body tied to it.
TEST_F(PawnJetpackDeathTest, TheNextSpawnLetsGoOfAProjectileThatVanishedWithoutExploding) {
    Pool();
    ProjectileFacade* carrier = Fire(*owner);
    Die();
    engine::FixedJoint* joint = JointOf(*carrier);
    ASSERT_NE(joint, nullptr);
    ASSERT_TRUE(joint->Connected());
    // Puts the view away with no explosion, so the event that usually ends the jetpack death does
    // not come.
    carrier->Release();
    // Alive again after the death: this spawn is what has to end the old death and free the body.
    Snapshot({});
    EXPECT_FALSE(facade->JetpackDeathPlaying());
    EXPECT_FALSE(joint->Connected());
    EXPECT_EQ(joint->ConnectedBody(), nullptr);
    // The body is free to go: the projectile's joint no longer names it.
    const std::size_t joints = world->JointCount();
    world->DestroyBody(*body);
    visuals->View.Body = nullptr;
    // The joint belongs to the projectile's view, not to the body, so destroying a body that has
    // been let go leaves the number of joints as it was.
    EXPECT_EQ(world->JointCount(), joints);
}

}  // namespace
}  // namespace skyrend::presentation::test
