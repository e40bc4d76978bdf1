// The HUD's side of the presentation's pawn: the state service and the HUD view following a real pawn
// facade through the client pawn model, and the pawn view's HUD parts made in code.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "foundation/di/Container.h"
#include "foundation/logging/GlobalLogger.h"
#include "game/netstate/SurvivalBaseEntityNetState.h"
#include "hud/controls/AimRing.h"
#include "hud/controls/MoveRing.h"
#include "hud/controls/TouchHUDPackage.h"
#include "hud/gameplay/HudLayouts.h"
#include "hud/gameplay/HudPawnParts.h"
#include "hud/overlay/CellCounter.h"
#include "hud/overlays/HealthBarMeter.h"
#include "hud/overlays/PlayerAttachments.h"
#include "hud/state/GameplayUIStateService.h"
#include "hud/state/HudStateTestSupport.h"
#include "presentation/pawns/PawnFacade.h"
#include "presentation/pawns/PawnView.h"
#include "presentation/pawns/PilotViewParts.h"
#include "presentation/world/SurvivalBaseFacade.h"
#include "support/RecordingLog.h"

namespace skyrend::hud {
namespace {

// Checks the HUD's side of a pawn against real presentation objects: first the state service and
// HUD view that follow a pawn facade, then the parts the HUD makes for a pawn's view. HudPawnParts
// builds the HUD's own bar, gauge, bubble and counter, and HudPilotViewParts joins them with the
// pilot's parts, so a view asks one object for everything. The rings take a further path: a
// scene's PawnControlsScope fills the project's PawnControlsLink, and the joined parts make rings
// from it while the scope lives. Parts come back as owning handles, so tests hold a handle for as
// long as they read the part.
struct Phases {
    std::vector<GameplayUIState> Fired;
    void On(GameplayUIState state) { Fired.push_back(state); }
};

// Fill starts at -1, which no ratio gives, so any value from 0 to 1 shows that the view has set
// it.
struct Gauge final : IChargeGauge {
    float Fill = -1.0f;
    void SetFillAmount(float ratio) override { Fill = ratio; }
    void SetEnabled(bool) override {}
};

TEST(HudPawnFollowingTest, TheStateServiceAndHudViewFollowARealPawnFacadeUntilItGoes) {
    auto engine = test::MakeHeadlessEngine();
    auto created = std::make_shared<online::LocalPawnCreatedSignal>();
    auto phase = std::make_shared<GameplayUIStateChangeSignal>();
    auto match = std::make_shared<online::test::FakeClientService>();
    match->Info.IsPractice = true;  // no mode intro
    Phases phases;
    phase->Register(&phases, &Phases::On);
    GameplayUIStateService service;
    service.LocalPawnCreatedSignal = created;
    service.StateChangedSignal = phase;
    service.Match = match;
    service.Initialize();
    Gauge dodge;
    HUDView& view = engine::GameObject::Create("HUD").AddComponent<HUDView>();
    // The view writes to a gauge local to this test, declared before the view is made. Like the
    // service it gets the created signal before Initialize, so one Fire below introduces the pawn
    // to both.
    view.DodgeCharge = &dodge;
    view.LocalPawnCreatedSignal = created;
    view.Initialize();

    engine::GameObject& pawnObject = engine::GameObject::Create("pawn");
    auto& facade = pawnObject.AddComponent<presentation::PawnFacade>();
    // The pawn is announced before it is alive, so the service opens the loadout choice and does
    // not yet report a spawn.
    created->Fire(&facade);
    EXPECT_EQ(phases.Fired, std::vector<GameplayUIState>{GameplayUIState::SelectLoadout});  // not alive yet
    using K = online::PawnEventKind;
    // The pawn stops being a ghost, which the service takes as its spawn. The event is raised on
    // the facade itself, so the state changes without a step.
    facade.PawnEvents.Invoke({K::GhostChanged, false});
    EXPECT_EQ(service.State(), GameplayUIState::Spawned);
    facade.PawnEvents.Invoke({K::Dodged});
    EXPECT_EQ(dodge.Fill,
              1.0f);  // relayed: without an entity there is no recharge time, so it is full at once
    facade.PawnEvents.Invoke({K::Died});
    EXPECT_EQ(service.State(), GameplayUIState::Dead);
    // One handler from the service and one from the view. A third would mean somebody registered
    // twice and would handle each event twice.
    EXPECT_EQ(facade.PawnEvents.Count(), 2u) << "the two follow the facade itself, nothing is added to it";

    engine::Object::Destroy(pawnObject);
    // The step lets the destruction go through before the service is asked. It then answers
    // Pending although the last event was a death, so it must notice that the facade is gone and
    // not read from it.
    engine->Step(0.1f);
    EXPECT_EQ(service.GetPlayerState(), GameplayUIState::Pending);
    service.Dispose();
}

class HudPawnPartsTest : public ::testing::Test {
protected:
    // Built before the pawn, which needs an engine to be created in, and destroyed after the
    // parts.
    std::unique_ptr<engine::Engine> engine = test::MakeHeadlessEngine();
    engine::GameObject& pawn = engine::GameObject::Create("pawn");
    HudPawnParts parts;
};

TEST_F(HudPawnPartsTest, TheHealthBarStacksItsFillsUnderThePawnsTransform) {
    presentation::PawnPart<presentation::IHealthBarMeter> part = parts.CreateHealthBar(pawn.GetTransform());
    ASSERT_TRUE(part);
    // The cast to a reference throws if the part is of another type, so the lines below can rely
    // on the concrete meter.
    auto& meter = dynamic_cast<HealthBarMeter&>(*part);
    EXPECT_EQ(meter.GetTransform().GetParent(), &pawn.GetTransform());
    part->SetHealth(60, 100);
    // Both sliders share one scale, the two maxima together: 100 + 50 = 150. Health fills 60 of
    // it. The shield's slider runs from the same start and so carries health plus shield, 60 + 20
    // = 80, showing beyond the health fill.
    part->SetShields(20, 50, 0, 0);
    ASSERT_NE(meter._healthSlider, nullptr);
    EXPECT_FLOAT_EQ(meter._healthSlider->value(), 60.0f / 150.0f);
    EXPECT_FLOAT_EQ(meter._shieldSlider->value(), 80.0f / 150.0f);

    // Taken before the handle is let go, as meter must not be used afterwards. Resetting the
    // handle destroys the bar's object, which the step then completes.
    engine::GameObject* object = &meter.GetGameObject();
    part.reset();
    engine->Step(0.1f);
    EXPECT_FALSE(engine::IsAlive(object));
}

TEST_F(HudPawnPartsTest, TheSurvivalBaseBarFollowsDamageAndHealsAndRefusesAZeroMaximum) {
    auto& base = pawn.AddComponent<presentation::SurvivalBaseFacade>();
    engine::GameObject& holder = engine::GameObject::Create("BarHolder");
    holder.GetTransform().SetParent(&pawn.GetTransform(), false);
    // The base names its own place for the bar, so the bar has to hang under the holder and not
    // directly under the pawn. It is set before Initialize, which makes the bar.
    base._healthBarContainer = &holder.GetTransform();
    // No pilot parts are given: the health bar comes from the HUD's side, so the base needs
    // nothing else here.
    base.Parts = std::make_shared<HudPilotViewParts>(nullptr, parts);
    base.Initialize();
    auto* meter = dynamic_cast<HealthBarMeter*>(base.HealthBar());
    ASSERT_NE(meter, nullptr);
    EXPECT_EQ(meter->GetTransform().GetParent(), &holder.GetTransform());
    EXPECT_TRUE(meter->IsActive());

    game::SurvivalBaseEntityNetState before;
    game::SurvivalBaseEntityNetState after;
    // Plays one server update: the new state is handed over with the one before it, then becomes
    // the previous one for the next call. The first call passes null, as there is nothing yet to
    // compare with.
    auto snapshot = [&](std::uint16_t health, std::uint16_t max, bool first = false) {
        after.Health = health;
        after.MaxHealth = max;
        base.OnPreSnapshotReceived(first ? nullptr : &before, after);
        before = after;
    };
    snapshot(100, 100, true);
    EXPECT_FLOAT_EQ(meter->_healthSlider->value(), 1.0f);
    // Damage and then healing: 80 of 100 and 95 of 100, so the bar has to move both ways.
    snapshot(80, 100);
    EXPECT_FLOAT_EQ(meter->_healthSlider->value(), 0.8f);
    snapshot(95, 100);
    EXPECT_FLOAT_EQ(meter->_healthSlider->value(), 0.95f);

    skyrend::test::RecordingLog log;
    // The log is a local, so it is the global logger only around the one call that should write to
    // it and is taken out again before it goes out of scope.
    zarvo::GlobalLogger::Set(&log);
    // A maximum of 0 would make the ratio a division by zero. The update is refused as a whole:
    // the health of 50 that came with it leaves no mark on the bar either.
    snapshot(50, 0);
    zarvo::GlobalLogger::ClearIfCurrent(&log);
    EXPECT_EQ(log.Texts(), std::vector<std::string>{"Cannot set max health to zero!"});
    EXPECT_FLOAT_EQ(meter->_healthSlider->value(), 0.95f) << "the refused maximum leaves the bar as it was";
}

TEST_F(HudPawnPartsTest, TheFuelGaugeShowsAPartTankAndTheChatBubbleAMessage) {
    FuelGauge& fuel = parts.BuildFuelGauge(pawn.GetTransform());
    // Set first, so that what follows depends on the tank alone: a quarter tank shows the gauge at
    // a quarter of its height, and a full one hides it.
    fuel.SetJetpacking(false);
    fuel.SetFuel(0.25f);
    EXPECT_TRUE(fuel.IsActive());
    EXPECT_FLOAT_EQ(fuel._fuelOffset->GetTransform().GetLocalScale().y, 0.25f);
    fuel.SetFuel(1.0f);
    EXPECT_FALSE(fuel.IsActive());

    PlayerChatUI& chat = parts.BuildChat(pawn.GetTransform());
    chat.SetText("hello", engine::Color::White());
    ASSERT_NE(chat._text.Get(), nullptr);
    EXPECT_EQ(chat._text->GetText(), "hello");
    EXPECT_TRUE(chat._text->IsEnabled());
}

// The pilot's own parts, recording which were asked for; it makes none.
struct RecordingPilotParts final : presentation::IPawnViewParts {
    std::vector<std::string> Asked;
    // The type parameter only shapes the empty handle that is returned. The name is what the tests
    // compare, in the order of the calls.
    template <class T>
    presentation::PawnPart<T> Ask(const char* part) {
        Asked.emplace_back(part);
        return nullptr;
    }
    // This and the overrides below ignore the transform and just note the request, so a missing
    // name means the joined parts answered it themselves.
    presentation::PawnPart<presentation::INameTag> CreateNameTag(engine::Transform&) override {
        return Ask<presentation::INameTag>("NameTag");
    }
    presentation::PawnPart<presentation::IPlayerChatUI> CreateChat(engine::Transform&) override {
        return Ask<presentation::IPlayerChatUI>("Chat");
    }
    presentation::PawnPart<presentation::IFuelGauge> CreateFuelGauge(engine::Transform&) override {
        return Ask<presentation::IFuelGauge>("FuelGauge");
    }
    presentation::PawnPart<presentation::IPawnWidget> CreateMoveRing(engine::Transform&) override {
        return Ask<presentation::IPawnWidget>("MoveRing");
    }
    presentation::PawnPart<presentation::IAimRing> CreateAimRing(engine::Transform&) override {
        return Ask<presentation::IAimRing>("AimRing");
    }
    presentation::PawnPart<presentation::IHealthBarMeter> CreateHealthBar(engine::Transform&) override {
        return Ask<presentation::IHealthBarMeter>("HealthBar");
    }
    presentation::PawnPart<presentation::ICellCounter> CreateCellCounter(engine::Transform&) override {
        return Ask<presentation::ICellCounter>("CellCounter");
    }
    presentation::PawnPart<presentation::IShadowProjector> CreateShadow(engine::Transform&) override {
        return Ask<presentation::IShadowProjector>("Shadow");
    }
    presentation::PawnPart<presentation::IPlayerEffectsContainer> CreateEffectsContainer(
        engine::Transform&) override {
        return Ask<presentation::IPlayerEffectsContainer>("EffectsContainer");
    }
    presentation::PawnPart<presentation::IBloodDecalProjector> CreateBloodDecal() override {
        return Ask<presentation::IBloodDecalProjector>("BloodDecal");
    }
};

TEST_F(HudPawnPartsTest, JoinedPartsGivePilotsTheHudsBarGaugeAndBubbleAndTheirOwnOtherParts) {
    auto pilot = std::make_shared<RecordingPilotParts>();
    HudPilotViewParts joined{pilot, parts};
    engine::Transform& at = pawn.GetTransform();
    // The handle is a temporary that lives to the end of the statement, long enough for the cast.
    // The bar is let go right after, and only its type matters here.
    EXPECT_NE(dynamic_cast<HealthBarMeter*>(joined.CreateHealthBar(at).get()), nullptr);
    EXPECT_NE(dynamic_cast<FuelGauge*>(joined.CreateFuelGauge(at).get()), nullptr);
    EXPECT_NE(dynamic_cast<PlayerChatUI*>(joined.CreateChat(at).get()), nullptr);
    // The double returns an empty handle, which the joined parts must pass on without using it.
    joined.CreateNameTag(at);
    joined.CreateMoveRing(at);
    joined.CreateAimRing(at);
    EXPECT_NE(dynamic_cast<CellCounter*>(joined.CreateCellCounter(at).get()), nullptr);
    joined.CreateShadow(at);
    joined.CreateEffectsContainer(at);
    joined.CreateBloodDecal();
    // Ten parts were asked for and six names arrive: the bar, the gauge, the bubble and the cell
    // counter never reach the pilot's parts. A new kind of part has to be placed on one side or
    // the other, and this list shows which.
    EXPECT_EQ(pilot->Asked, (std::vector<std::string>{"NameTag", "MoveRing", "AimRing", "Shadow",
                                                      "EffectsContainer", "BloodDecal"}));

    // Without pilot parts their share comes back empty, while the HUD's own parts are still made.
    HudPilotViewParts alone{nullptr, parts};
    EXPECT_EQ(alone.CreateNameTag(at), nullptr);
    EXPECT_NE(alone.CreateHealthBar(at), nullptr);
}

TEST_F(HudPawnPartsTest, TheProjectsPilotPartsAreJoinedWithTheHuds) {
    zarvo::Container project;
    engine::GameObject::Create("installers")
        .AddComponent<HudPawnPresentationInstaller>()
        .InstallBindings(project);
    const auto bound = project.Get<presentation::IPawnViewParts>();
    ASSERT_NE(dynamic_cast<HudPilotViewParts*>(bound.get()), nullptr);
    engine::Transform& at = pawn.GetTransform();
    EXPECT_NE(dynamic_cast<HealthBarMeter*>(bound->CreateHealthBar(at).get()), nullptr);
    EXPECT_NE(bound->CreateShadow(at), nullptr) << "the pilot's own shadow";
    // The same joined parts for every pilot view.
    zarvo::Container scene{&project};
    // The child container has no binding of its own and gets the project's instance, compared here
    // by pointer, so a scene does not build a second set.
    EXPECT_EQ(scene.Get<presentation::IPawnViewParts>(), bound);
}

// The local pilot's rings follow the scene's controls while the scene fills the project's link: the
// touch sticks, or the gamepad's aim stick for the aim ring; without controls the pilot's own parts answer.
TEST_F(HudPawnPartsTest, TheLocalPilotsRingsFollowTheScenesControlsWhileTheSceneLives) {
    zarvo::Container project;
    engine::GameObject::Create("installers")
        .AddComponent<HudPawnPresentationInstaller>()
        .InstallBindings(project);
    const auto parts = project.Get<presentation::IPawnViewParts>();
    // The link belongs to the project and outlives the scenes. The joined parts look into it when
    // a ring is asked for, which is why the same parts object gives different rings further down.
    const auto link = project.Get<PawnControlsLink>();
    ASSERT_TRUE(link);
    engine::Transform& at = pawn.GetTransform();
    // The cast is what counts: the pilot's own part may well answer, but it must not be the HUD's
    // ring while no scene has filled the link.
    EXPECT_EQ(dynamic_cast<MoveRing*>(parts->CreateMoveRing(at).get()), nullptr);
    EXPECT_EQ(dynamic_cast<AimRing*>(parts->CreateAimRing(at).get()), nullptr);

    engine::GameObject& canvas = engine::GameObject::Create("Canvas");
    // The canvas gets a definite size before the touch HUD is laid out on it.
    engine::ui::EnsureRectTransform(canvas).SetSizeDelta({1920.0f, 1080.0f});
    canvas.AddComponent<engine::ui::Canvas>();
    TouchHUDPackage* built = BuildTouchHud(canvas, *HudLayouts::Own(), [] { return 0.0f; });
    ASSERT_NE(built, nullptr);
    TouchHUDPackage& touch = *built;
    {
        // Fills the link for the length of this block and empties it on leaving. The ring handles
        // are declared after it and so go first.
        PawnControlsScope scope(link, &touch, nullptr, input::InputDeviceSettings{});
        auto moveRing = parts->CreateMoveRing(at);
        auto aimRing = parts->CreateAimRing(at);
        auto* move = dynamic_cast<MoveRing*>(moveRing.get());
        auto* aim = dynamic_cast<AimRing*>(aimRing.get());
        ASSERT_NE(move, nullptr);
        ASSERT_NE(aim, nullptr);
        move->SetActive(true);
        aim->SetActive(true);
        // Each stick feeds its own ring, the move stick one and the primary stick the other. A
        // press at the origin and a drag of 500 to the right should push both arrows to positive
        // x.
        for (input::Joystick* stick : {touch.MoveStick(), touch.PrimaryStick()}) {
            stick->ProcessTouchDown(0, {0.0f, 0.0f}, {0.0f, 0.0f});
            stick->ProcessTouchDrag(0, {500.0f, 0.0f});  // past the rim, to the right
        }
        EXPECT_TRUE(move->InUse());
        EXPECT_TRUE(move->Arrow->IsEnabled());
        EXPECT_GT(move->Arrow->GetTransform().GetLocalPosition().x, 0.0f);
        EXPECT_TRUE(aim->InUse());
        EXPECT_GT(aim->Arrow->GetTransform().GetLocalPosition().x, 0.0f);
        // Only the move stick is released. No step follows before the checks, so the arrow has to
        // return to the centre with the release itself.
        touch.MoveStick()->ProcessTouchUp(0);
        EXPECT_FALSE(move->InUse());
        EXPECT_EQ(move->Arrow->GetTransform().GetLocalPosition().x, 0.0f) << "recentred at once";
        // The HUD may go before the pawn's view: the rings keep the sticks they read until they go.
        engine::Object::Destroy(canvas);
        // Runs a frame with the canvas destroyed and both rings alive. A ring that only pointed
        // into the touch HUD would read a stick that no longer exists.
        engine->Step(0.1f);
    }
    EXPECT_EQ(link->Touch, nullptr) << "the scene has gone";
    EXPECT_EQ(dynamic_cast<MoveRing*>(parts->CreateMoveRing(at).get()), nullptr);

    engine::InputSystem input;
    auto gamepad = std::make_shared<input::GamepadInput>(input, nullptr, input::InputDeviceSettings{});
    // With a gamepad and no touch HUD only the aim ring comes from the scene; the move ring falls
    // back to the pilot's side.
    PawnControlsScope scope(link, nullptr, gamepad, input::InputDeviceSettings{});
    EXPECT_EQ(dynamic_cast<MoveRing*>(parts->CreateMoveRing(at).get()), nullptr)
        << "no move ring on a gamepad";
    auto aimRing = parts->CreateAimRing(at);
    ASSERT_NE(dynamic_cast<AimRing*>(aimRing.get()), nullptr);
    // Ended by hand so that the link can be checked while the ring still lives. The destructor
    // runs as well at the end of the test, so letting go twice must do no harm.
    scope.Dispose();
    EXPECT_FALSE(link->Gamepad) << "the scene's gamepad reader is let go";
    // Only the test's own pointer is left, though the aim ring still exists: neither link, scope
    // nor ring may keep the gamepad reader alive.
    EXPECT_EQ(gamepad.use_count(), 1);
}

// On the desktop the pilot's gamepad aim ring is there only while a pad is connected, however often one
// comes and goes; once the scene has gone the pad's comings no longer reach it.
TEST_F(HudPawnPartsTest, TheGamepadAimRingIsThereOnlyWhileAPadIsConnected) {
    zarvo::Container project;
    engine::GameObject::Create("installers")
        .AddComponent<HudPawnPresentationInstaller>()
        .InstallBindings(project);
    const auto parts = project.Get<presentation::IPawnViewParts>();
    engine::InputSystem devices;
    auto gamepad = std::make_shared<input::GamepadInput>(devices, nullptr, input::InputDeviceSettings{});
    double now = 0.0;
    // Plays a pad coming or going. BeginFrame takes in the queued device event and Tick lets the
    // reader notice it, so the order matters: a Tick before BeginFrame would still see the old
    // state.
    const auto pad = [&](bool connected) {
        if (connected)
            devices.QueueGamepadConnected(1, "pad", engine::GamepadFamily::Xbox, 0);
        else
            devices.QueueGamepadDisconnected(1);
        devices.BeginFrame(now += 0.1);
        gamepad->Tick();
    };
    PawnControlsScope scope(project.Get<PawnControlsLink>(), nullptr, gamepad, input::InputDeviceSettings{});
    engine::Transform& at = pawn.GetTransform();

    // A ring is made even without a pad, but switched off. Were none made, there would be nothing
    // to switch on when a pad arrives during the pawn's life.
    auto before = parts->CreateAimRing(at);
    auto* early = dynamic_cast<AimRing*>(before.get());
    ASSERT_NE(early, nullptr);
    EXPECT_FALSE(early->GetGameObject().ActiveSelf()) << "no pad: the desktop reticle aims alone";
    pad(true);
    EXPECT_TRUE(early->GetGameObject().ActiveSelf());
    // Made after the connection was announced, so it has to take the present state by itself and
    // not wait for the next change. From here two rings follow the same pad.
    auto after = parts->CreateAimRing(at);
    auto* late = dynamic_cast<AimRing*>(after.get());
    ASSERT_NE(late, nullptr);
    EXPECT_TRUE(late->GetGameObject().ActiveSelf()) << "made while a pad is connected";
    pad(false);
    EXPECT_FALSE(early->GetGameObject().ActiveSelf());
    EXPECT_FALSE(late->GetGameObject().ActiveSelf());

    // A ring gone with its pawn's view is passed over.
    before.reset();
    // The first ring's object is gone after this step, and early must not be used any more. The
    // next connection then has to skip it and still reach the second ring.
    engine->Step(0.1f);
    pad(true);
    EXPECT_TRUE(late->GetGameObject().ActiveSelf());

    // Let go while the pad is connected, so the ring stays as it was last set. The disconnection
    // below would switch it off if the scope had left its listener behind.
    scope.Dispose();
    pad(false);
    EXPECT_TRUE(late->GetGameObject().ActiveSelf()) << "the scene has gone: the pad no longer reaches it";
}

// Brightness by the Rec. 709 weights, applied to the channels as they are and without alpha. The
// weights add up to 1, so black gives 0, white 1 and pure green 0.7152.
float Luminance(engine::Color c) {
    return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b;
}

// A pilot's view as the game composes it: the pilot's parts joined with the HUD's, the shipped palette.
TEST_F(HudPawnPartsTest, EveryPilotsHealthFillStandsOutFromItsBarOnTheComposedView) {
    const auto colors = std::make_shared<const zarvo::CustomColors>(zarvo::CustomColors::Load());
    // Set before the joined parts are made from it, so the bars they build use the same palette as
    // the pilot's parts and the view.
    parts.Colors = colors;
    const auto joined =
        std::make_shared<HudPilotViewParts>(std::make_shared<presentation::PilotViewParts>(colors), parts);
    struct Case {
        const char* name;
        bool local;
        game::GameTeam team;
    };
    // The three relations a pilot can have to the player, who is on Team1 throughout. Each may be
    // coloured differently, so each has to pass by itself.
    for (const Case& c : {Case{"the local pilot", true, game::GameTeam::Team1},
                          Case{"a team mate", false, game::GameTeam::Team1},
                          Case{"an enemy", false, game::GameTeam::Team2}}) {
        SCOPED_TRACE(c.name);
        engine::GameObject& facade = engine::GameObject::Create("Facade");
        engine::GameObject& object = engine::GameObject::Create("View");
        // The view hangs under a facade object, so destroying the facade at the end of the pass
        // takes the view with it.
        object.GetTransform().SetParent(&facade.GetTransform(), false);
        auto& view = object.AddComponent<presentation::PawnView>();
        view.Parts = joined;
        view.CustomColors = colors;
        view.UserSettings = std::make_shared<presentation::PawnDisplaySettings>();
        const auto spawned = std::make_shared<presentation::ActorSpawnedSignal>();
        view.ActorSpawned = spawned;
        view.Initialize();
        // The local pilot and the others are set up by different calls, and the bar has to come
        // out readable either way. The others pass their own team and then the player's, which is
        // what makes them mate or enemy.
        if (c.local)
            view.InitializeLocalPlayerUI();
        else
            view.InitializePawnView(0, "Rook", c.team, game::GameTeam::Team1, nullptr, 4);
        view.InitializePlayerData(5, c.local ? 3 : 4);
        view.SetHealth(100, 100);
        view.SetTeamColor(c.team, game::GameTeam::Team1);
        // Sent after the health and team colour are set, and followed by a step, so the bar is
        // read in the state a frame would show.
        spawned->Fire(false, c.local, false);
        engine->Step(0.1f);

        auto* bar = dynamic_cast<HealthBarMeter*>(view.Widgets.HealthBar());
        ASSERT_NE(bar, nullptr);
        EXPECT_TRUE(bar->IsActive());
        ASSERT_NE(bar->_healthFillImage, nullptr);
        const auto* backing = bar->_barTransform->GetGameObject().GetComponent<engine::ui::Image>();
        ASSERT_NE(backing, nullptr);
        // Either may be the brighter one, hence the absolute difference. On the scale from 0 to 1,
        // a fill of 0.7 on a backing of 0.2 passes with 0.5, while 0.5 on 0.2 fails with 0.3.
        EXPECT_GT(std::abs(Luminance(bar->_healthFillImage->color) - Luminance(backing->color)), 0.4f)
            << "the health fill must show on the bar's backing";
        // Disposed before its objects are destroyed, and in each pass, so the next case starts
        // with a view, signal and settings of its own.
        view.Dispose();
        engine::Object::Destroy(facade);
    }
}

}  // namespace
}  // namespace skyrend::hud
