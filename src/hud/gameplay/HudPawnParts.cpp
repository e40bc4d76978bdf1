/*
 * Builds the HUD widgets that hang on a pawn and decides, part by part, whether a pilot view gets
 * the HUD's widget or the pilot's own. The installer makes one PawnControlsLink and gives it to
 * both the container and the parts factory. A PawnControlsScope fills that link with the scene's
 * touch controls, gamepad and settings, and empties it on disposal. Ring builders read the link at
 * the moment a ring is made, so controls must be in it before the pawn's view asks for its rings.
 * Gamepad rings also register themselves in the link, which lets the scope toggle and detach them
 * later.
 */
#include "hud/gameplay/HudPawnParts.h"

#include <vector>

#include "app/boot/BootUi.h"
#include "engine/GameObject.h"
#include "engine/MonoBehaviour.h"
#include "engine/Sprite.h"
#include "engine/SpriteRenderer.h"
#include "engine/Texture.h"
#include "engine/animation/Animator.h"
#include "engine/text/TextLayout.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "foundation/di/BindHelpers.h"
#include "hud/controls/AimRingTemplate.h"
#include "hud/controls/TouchHUDPackage.h"
#include "hud/overlay/CellCounter.h"
#include "hud/overlays/HealthBarMeter.h"
#include "hud/overlays/PlayerAttachments.h"
#include "presentation/pawns/PilotViewParts.h"

namespace skyrend::hud {

namespace {

using app::bootui::Child;

// World-space canvases are laid out in these units per world unit.
constexpr float CanvasUnitsPerWorldUnit = 100.0f;
// In canvas units: at 100 to the world unit the bar is 1.4 wide and 0.16 high in the world.
constexpr engine::Vector2 BarSize{140.0f, 16.0f};

// Makes a canvas whose size is given in canvas units but whose position is in the parent's
// world-scale units, since the 1/100 scale applies to the object's contents and not to its own
// position. A 320 by 48 canvas thus covers 3.2 by 0.48 units under an unscaled parent.
engine::GameObject& WorldCanvas(engine::Transform& parent, const char* name, engine::Vector3 position,
                                engine::Vector2 size) {
    engine::GameObject& object = engine::GameObject::Create(name);
    object.GetTransform().SetParent(&parent, false);
    object.GetTransform().SetLocalPosition(position);
    const float scale = 1.0f / CanvasUnitsPerWorldUnit;
    object.GetTransform().SetLocalScale({scale, scale, 1.0f});
    engine::ui::RectTransform& rect = engine::ui::EnsureRectTransform(object);
    rect.SetSizeDelta(size);
    object.AddComponent<engine::ui::Canvas>().renderMode = engine::ui::RenderMode::WorldSpace;
    return object;
}

engine::GameObject& Stretched(engine::GameObject& parent, const char* name) {
    engine::GameObject& child = Child(parent, name, {0.5f, 0.5f}, {}, {});
    auto& rect = *child.GetComponent<engine::ui::RectTransform>();
    // Anchors on opposite corners with a zero size delta make the child's rect equal the parent's
    // and keep it so when the parent is resized.
    rect.SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
    rect.SetSizeDelta({0.0f, 0.0f});
    return child;
}

// Pointers to components that belong to the built objects; the struct owns nothing and is used
// just to wire the meter.
struct FilledSlider {
    engine::ui::Slider* Slider = nullptr;
    engine::ui::Image* Fill = nullptr;
};

// Builds a display-only slider over the whole bar. It takes no input and starts at zero without
// raising a change notification, so the fill is empty until the meter sets a value.
FilledSlider MakeSlider(engine::GameObject& bar, const char* name, engine::Color colour) {
    engine::GameObject& object = Stretched(bar, name);
    engine::GameObject& fill = Child(object, "Fill", {0.0f, 0.5f}, {}, {});
    auto& image = fill.AddComponent<engine::ui::Image>();
    image.color = colour;
    auto& slider = object.AddComponent<engine::ui::Slider>();
    slider.fillRect = fill.GetComponent<engine::ui::RectTransform>();
    slider.SetInteractable(false);
    slider.SetValueWithoutNotify(0.0f);
    return {&slider, &image};
}

// A one-pixel white sprite: the gauge's shape is its transform, its colour the renderer's. One per gauge,
// made with it.
std::shared_ptr<engine::Sprite> WhitePixel() {
    // One pixel at one pixel per unit is a sprite one world unit square, so a renderer's local
    // scale reads directly as its size. The pivot at the bottom centre makes it grow upwards.
    auto texture = std::make_shared<engine::Texture2D>(1, 1);
    texture->SetPixel(0, 0, engine::Color::White());
    texture->Apply();
    return engine::Sprite::Create(texture, {0.0f, 0.0f, 1.0f, 1.0f}, {0.5f, 0.0f}, 1.0f);
}

// Keeps the touch sticks a ring reads until the ring has gone, whichever of the HUD and the pawn view
// goes first: added before the ring, so destroyed after it.
class HeldSticks final : public engine::MonoBehaviour {
public:
    std::vector<std::shared_ptr<input::Joystick>> Sticks;
};

// Prepares the object but leaves the ring component to the caller, which keeps HeldSticks ahead of
// the ring in the component order. Entries in the list may be null where a touch stick is absent.
engine::GameObject& RingObject(engine::Transform& parent, const char* name,
                               std::vector<std::shared_ptr<input::Joystick>> sticks) {
    engine::GameObject& object = engine::GameObject::Create(name);
    object.GetTransform().SetParent(&parent, false);
    object.AddComponent<HeldSticks>().Sticks = std::move(sticks);
    return object;
}

std::shared_ptr<input::Joystick> SharedStick(const TouchStick* view) {
    return view != nullptr ? view->SharedStick() : nullptr;
}

}  // namespace

PawnControlsScope::PawnControlsScope(std::shared_ptr<PawnControlsLink> link, TouchHUDPackage* touch,
                                     std::shared_ptr<input::GamepadInput> gamepad,
                                     const input::InputDeviceSettings& settings)
    : _link(std::move(link)) {
    // A scope given no link does nothing, and its Dispose returns at once.
    if (!_link) return;
    _link->Touch = touch;
    _link->Gamepad = std::move(gamepad);
    _link->Settings = settings;
    // The handler captures this, so the token is kept for Dispose to unsubscribe before the
    // scope's memory goes.
    if (_link->Gamepad)
        _connectedToken =
            _link->Gamepad->GamepadConnected.Add([this](bool connected) { OnGamepadConnected(connected); });
}

void PawnControlsScope::OnGamepadConnected(bool connected) {
    std::vector<engine::ObjectRef<AimRing>>& rings = _link->GamepadRings;
    // Rings die with their pawns without telling the link. Dropping the dead references first
    // keeps the list from growing across respawns and lets the loop below dereference without a
    // check.
    std::erase_if(rings, [](const engine::ObjectRef<AimRing>& ring) { return ring.Get() == nullptr; });
    for (const engine::ObjectRef<AimRing>& ring : rings) ring->GetGameObject().SetActive(connected);
}

// Runs from the destructor as well as from an explicit call; letting go of _link at the end turns
// the second run into a no-op.
void PawnControlsScope::Dispose() {
    if (!_link) return;
    // Must come before the link's Gamepad is reset below, as the event is reached through it.
    if (_connectedToken && _link->Gamepad) _link->Gamepad->GamepadConnected.Remove(*_connectedToken);
    _connectedToken.reset();
    // A ring may outlive the scene and holds the gamepad as a raw pointer, so each living one is
    // detached before the shared reader is released.
    for (const engine::ObjectRef<AimRing>& ring : _link->GamepadRings)
        if (AimRing* alive = ring.Get()) alive->SetGamepad(nullptr, 0.0f, 0.0f);
    _link->GamepadRings.clear();
    // Settings keep their last values; with Touch and Gamepad both null, neither ring builder gets
    // as far as using them.
    _link->Touch = nullptr;
    _link->Gamepad.reset();
    _link.reset();
}

// The four sliders are stretched over the same bar and so share one rect. The root's position is
// relative to the parent, which puts the bar HealthBarHeight above it.
HealthBarMeter& HudPawnParts::BuildHealthBar(engine::Transform& parent) {
    engine::GameObject& root = WorldCanvas(parent, "HealthBar", {0.0f, HealthBarHeight, 0.0f}, BarSize);
    engine::GameObject& bar = Child(root, "Bar", {0.5f, 0.5f}, BarSize, {});
    bar.AddComponent<engine::ui::Image>().color = {0.05f, 0.05f, 0.08f, 0.85f};
    const FilledSlider tween = MakeSlider(bar, "Tween", engine::Color::White());
    const FilledSlider superShield = MakeSlider(bar, "SuperShield", {0.75f, 0.45f, 1.0f, 1.0f});
    const FilledSlider shield = MakeSlider(bar, "Shield", {0.35f, 0.75f, 1.0f, 1.0f});
    const FilledSlider health = MakeSlider(bar, "Health", {0.35f, 0.9f, 0.4f, 1.0f});

    // Added last: Awake reads the bar's width.
    root.SetActive(false);
    // The object is inactive here, so Awake waits for the activation below and finds the bar and
    // sliders already assigned. Activating earlier would run it against null pointers.
    auto& meter = root.AddComponent<HealthBarMeter>();
    meter._canvas = root.GetComponent<engine::ui::Canvas>();
    meter._barTransform = bar.GetComponent<engine::ui::RectTransform>();
    meter._tweenSlider = tween.Slider;
    meter._tweenFillImage = tween.Fill;
    meter._superShieldSlider = superShield.Slider;
    meter._superShieldFillImage = superShield.Fill;
    meter._shieldSlider = shield.Slider;
    meter._normalShieldFillImage = shield.Fill;
    meter._healthSlider = health.Slider;
    meter._healthFillImage = health.Fill;
    meter._customColors = Colors;
    meter.Clock = Clock;
    // Every field the meter needs must be assigned above this line.
    root.SetActive(true);
    return meter;
}

// Built from plain sprites, with no canvas, so sizes are world units. The gauge stands 0.9 to the
// left of the parent's origin and reaches from 0.2 to 1.2 above it. The backing is 0.16 wide and
// the fill 0.1, which leaves a 0.03 border on each side.
FuelGauge& HudPawnParts::BuildFuelGauge(engine::Transform& parent) {
    engine::GameObject& root = engine::GameObject::Create("FuelGauge");
    root.GetTransform().SetParent(&parent, false);
    root.GetTransform().SetLocalPosition({FuelGaugeOffset, 0.2f, 0.0f});
    engine::GameObject& backing = engine::GameObject::Create("Backing");
    backing.GetTransform().SetParent(&root.GetTransform(), false);
    backing.GetTransform().SetLocalScale({0.16f, 1.0f, 1.0f});
    const std::shared_ptr<engine::Sprite> pixel = WhitePixel();
    auto& back = backing.AddComponent<engine::SpriteRenderer>();
    back.SetSprite(pixel);
    back.color = {0.05f, 0.05f, 0.08f, 0.85f};
    // The fill scales from the gauge's foot (the sprite's pivot).
    engine::GameObject& offset = engine::GameObject::Create("FuelOffset");
    // An unscaled holder at the gauge's foot, and the object the gauge is given to move the level.
    // Scaling it to 0.4 in height leaves the fill 0.1 wide and makes it 0.4 high, still resting on
    // the foot.
    offset.GetTransform().SetParent(&root.GetTransform(), false);
    engine::GameObject& fill = engine::GameObject::Create("Fill");
    fill.GetTransform().SetParent(&offset.GetTransform(), false);
    fill.GetTransform().SetLocalScale({0.1f, 1.0f, 1.0f});
    auto& renderer = fill.AddComponent<engine::SpriteRenderer>();
    renderer.SetSprite(pixel);
    // Both sprites lie at the same depth, so the order one above the backing's is what puts the
    // fill in front.
    renderer.SetSortingOrder(back.GetSortingOrder() + 1);

    root.SetActive(false);
    auto& gauge = root.AddComponent<FuelGauge>();
    gauge._fuelOffset = &offset;
    gauge._fillGauge = &renderer;
    gauge._animator = &root.AddComponent<engine::Animator>();
    // The default colour lives on the gauge component, so the renderer can be coloured only after
    // the gauge has been added.
    renderer.color = gauge._defaultColor;
    root.SetActive(true);
    return gauge;
}

// The bubble's canvas is 3.2 by 0.48 world units, and the size 28 font comes to about 0.28 of
// them.
PlayerChatUI& HudPawnParts::BuildChat(engine::Transform& parent) {
    engine::GameObject& root = WorldCanvas(parent, "ChatBubble", {0.0f, ChatHeight, 0.0f}, {320.0f, 48.0f});
    engine::GameObject& label = Stretched(root, "Text");
    auto& text = label.AddComponent<engine::ui::Text>();
    text.settings.font = engine::Font::FindSystem("sans-serif");
    text.settings.fontSize = 28;
    text.settings.alignment = engine::TextAnchor::MiddleCenter;
    // The text component starts disabled, so a new pawn shows no chat text until it is enabled.
    text.SetEnabled(false);
    auto& chat = root.AddComponent<PlayerChatUI>();
    chat._text = &text;
    return chat;
}

// Follows touch only: with a gamepad alone, or a touch package lacking its move stick, the result
// is null. The stick is passed twice, as a shared pointer that keeps it alive on the ring's object
// and as the raw pointer the ring reads.
MoveRing* HudPawnParts::BuildMoveRing(engine::Transform& parent) {
    std::shared_ptr<input::Joystick> stick =
        Controls && Controls->Touch ? SharedStick(Controls->Touch->MoveStickView) : nullptr;
    if (!stick) return nullptr;
    MoveRing& ring = hud::BuildMoveRing(RingObject(parent, "MoveRing", {stick}));
    ring.SetJoystick(stick.get(), Controls->Settings.JoystickMovementDeadzone,
                     Controls->Settings.JoystickJetpackDeadzone);
    return &ring;
}

AimRing* HudPawnParts::BuildAimRing(engine::Transform& parent) {
    if (!Controls) return nullptr;
    const input::InputDeviceSettings& settings = Controls->Settings;
    TouchHUDPackage* touch = Controls->Touch;
    // Returning before RingObject runs means that no empty object is left under the parent.
    if (touch == nullptr && Controls->Gamepad == nullptr) return nullptr;
    std::shared_ptr<input::Joystick> primary =
        touch != nullptr ? SharedStick(touch->PrimaryStickView) : nullptr;
    std::shared_ptr<input::Joystick> secondary =
        touch != nullptr ? SharedStick(touch->SecondaryStickView) : nullptr;
    AimRing& ring = hud::BuildAimRing(RingObject(parent, "AimRing", {primary, secondary}));
    ring.SetCrosshairVisibility(true);
    // Touch wins when the link holds both. A touch package still gets a ring if one or both fire
    // sticks are null, and such a ring is never listed in GamepadRings, so gamepad changes do not
    // hide it.
    if (touch != nullptr) {
        ring.SetTouchJoystick(primary.get(), secondary.get(), settings.JoystickPrimaryFireDeadzone,
                              settings.JoystickSecondaryFireDeadzone);
    } else {
        ring.SetGamepad(Controls->Gamepad.get(), settings.JoystickPrimaryFireDeadzone,
                        settings.JoystickSecondaryFireDeadzone);
        // Listed so that the scope can toggle it on later connection changes, which report changes
        // and not the present state; hence the explicit SetActive below.
        Controls->GamepadRings.emplace_back(&ring);
        // No pad, no ring: the desktop's own reticle aims until one connects.
        ring.GetGameObject().SetActive(Controls->Gamepad->IsConnected());
    }
    return &ring;
}

presentation::PawnPart<presentation::IPawnWidget> HudPawnParts::CreateMoveRing(engine::Transform& parent) {
    // A null ring becomes an empty part, which HudPilotViewParts tests to choose its fallback.
    return presentation::PawnPart<presentation::IPawnWidget>(BuildMoveRing(parent));
}

presentation::PawnPart<presentation::IAimRing> HudPawnParts::CreateAimRing(engine::Transform& parent) {
    return presentation::PawnPart<presentation::IAimRing>(BuildAimRing(parent));
}

presentation::PawnPart<presentation::IHealthBarMeter> HudPawnParts::CreateHealthBar(
    engine::Transform& parent) {
    // The bar, gauge and chat builders return references, so their parts are never empty and need
    // no fallback.
    return presentation::PawnPart<presentation::IHealthBarMeter>(&BuildHealthBar(parent));
}

presentation::PawnPart<presentation::IFuelGauge> HudPawnParts::CreateFuelGauge(engine::Transform& parent) {
    return presentation::PawnPart<presentation::IFuelGauge>(&BuildFuelGauge(parent));
}

presentation::PawnPart<presentation::IPlayerChatUI> HudPawnParts::CreateChat(engine::Transform& parent) {
    return presentation::PawnPart<presentation::IPlayerChatUI>(&BuildChat(parent));
}

HudPilotViewParts::HudPilotViewParts(std::shared_ptr<presentation::IPawnViewParts> pilot, HudPawnParts hud)
    : _pilot(std::move(pilot)), _hud(std::move(hud)) {}

presentation::PawnPart<presentation::INameTag> HudPilotViewParts::CreateNameTag(engine::Transform& parent) {
    // With no pilot parts the result is an empty part, so the view must cope with a missing one;
    // the other forwards to _pilot behave alike.
    return _pilot ? _pilot->CreateNameTag(parent) : nullptr;
}

presentation::PawnPart<presentation::IPlayerChatUI> HudPilotViewParts::CreateChat(engine::Transform& parent) {
    return _hud.CreateChat(parent);
}

presentation::PawnPart<presentation::IFuelGauge> HudPilotViewParts::CreateFuelGauge(
    engine::Transform& parent) {
    return _hud.CreateFuelGauge(parent);
}

presentation::PawnPart<presentation::IPawnWidget> HudPilotViewParts::CreateMoveRing(
    engine::Transform& parent) {
    // The HUD's ring is tried first. In a scene with only a gamepad, Touch is null, so the move
    // ring comes from the pilot's parts while the aim ring below still comes from the HUD.
    if (auto ring = _hud.CreateMoveRing(parent)) return ring;
    return _pilot ? _pilot->CreateMoveRing(parent) : nullptr;
}

presentation::PawnPart<presentation::IAimRing> HudPilotViewParts::CreateAimRing(engine::Transform& parent) {
    if (auto ring = _hud.CreateAimRing(parent)) return ring;
    return _pilot ? _pilot->CreateAimRing(parent) : nullptr;
}

presentation::PawnPart<presentation::IHealthBarMeter> HudPilotViewParts::CreateHealthBar(
    engine::Transform& parent) {
    return _hud.CreateHealthBar(parent);
}

presentation::PawnPart<presentation::ICellCounter> HudPilotViewParts::CreateCellCounter(
    engine::Transform& parent) {
    // Taken from neither _pilot nor _hud, so it does not depend on pilot parts having been given.
    return CellCounter::Create(parent);
}

presentation::PawnPart<presentation::IShadowProjector> HudPilotViewParts::CreateShadow(
    engine::Transform& parent) {
    return _pilot ? _pilot->CreateShadow(parent) : nullptr;
}

presentation::PawnPart<presentation::IPlayerEffectsContainer> HudPilotViewParts::CreateEffectsContainer(
    engine::Transform& parent) {
    return _pilot ? _pilot->CreateEffectsContainer(parent) : nullptr;
}

presentation::PawnPart<presentation::IBloodDecalProjector> HudPilotViewParts::CreateBloodDecal() {
    return _pilot ? _pilot->CreateBloodDecal() : nullptr;
}

void HudPawnPresentationInstaller::InstallBindings(zarvo::IContainer& container) {
    PawnPresentationInstaller::InstallBindings(container);
    // One link for the whole project: what a scope writes through the container's copy of the
    // pointer is what the factory's parts read, even if those parts were made before the scene.
    auto controls = std::make_shared<PawnControlsLink>();
    container.Bind<PawnControlsLink>().AsSingle(controls);
    zarvo::BindMade<presentation::IPawnViewParts, HudPilotViewParts>(
        container, [controls](zarvo::IContainer& c) {
            HudPawnParts hud;
            hud.Colors = c.Get<zarvo::CustomColors>();
            hud.Clock = c.Get<presentation::IPresentationClock>();
            hud.Controls = controls;
            // Asks for the concrete PilotViewParts: asking for IPawnViewParts here would lead back
            // into this same factory.
            return std::make_shared<HudPilotViewParts>(c.Get<presentation::PilotViewParts>(), std::move(hud));
        });
}

}  // namespace skyrend::hud
