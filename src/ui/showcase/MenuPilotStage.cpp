/*
 * Makes a world object look as if it stands on a rectangle of the overlay UI. A menu change shows
 * or hides the showcase and may start a pilot load, whose answer ends in Land: that clears the
 * measured height and starts a clock. LateUpdate turns the clock into a height above the floor and
 * a share of the width, and Place turns those into the root's position and scale. Drags and the
 * stick only pass rotation to the showcase, and _dragPointer keeps them apart.
 */
#include "ui/showcase/MenuPilotStage.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "app/scenes/SceneSignals.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/Renderer.h"
#include "engine/Time.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "ui/menus/ScreenIds.h"
#include "ui/showcase/MenuAvatar.h"
#include "ui/showcase/MenuAvatarView.h"

namespace skyrend::ui {

namespace {

// The warp-in stretches the pilot in from nothing over the first part of the drop.
constexpr float WarpInShare = 0.35f;

// Slow at first, then faster, like a fall: halfway through the time (0.5) a quarter of the drop
// (0.25) is covered.
float EaseIn(float t) {
    return t * t;
}

// Widens [low, high] by the drawn renderers at and below `object`.
void DrawnExtent(const engine::GameObject& object, float& low, float& high) {
    // An inactive object ends the walk, so its children are left out whatever their own flags say.
    if (!object.ActiveSelf()) return;
    object.ForEachComponent<engine::Renderer>([&](engine::Renderer& renderer) {
        if (!renderer.IsActiveAndEnabled()) return;
        const engine::Bounds b = renderer.GetBounds();
        if (!(b.extents.y > 0.0f)) return;
        low = std::min(low, b.center.y - b.extents.y);
        high = std::max(high, b.center.y + b.extents.y);
    });
    const engine::Transform& t = object.GetTransform();
    for (std::size_t i = 0; i < t.ChildCount(); ++i) DrawnExtent(t.GetChild(i).GetGameObject(), low, high);
}

}  // namespace

// Scales the drawing to the wanted height, then offsets the root by the scaled distance to the
// feet. With height 4, minY -1 and standHeight 2 the scale is 0.5 and the root goes 0.5 above
// floorTop.
std::optional<StagePlacement> PlaceOnFloor(engine::Vector3 floorTop, float standHeight, float minY,
                                           float height) {
    // The negated tests refuse NaN along with zero and negative sizes.
    if (!(height > 0.0f) || !(standHeight > 0.0f) || !std::isfinite(minY)) return std::nullopt;
    const float scale = standHeight / height;
    return StagePlacement{{floorTop.x, floorTop.y - minY * scale, floorTop.z}, scale};
}

engine::Transform* MenuPilotStage::PilotRoot() const {
    engine::GameObject* root = _root.Get();
    return root != nullptr ? &root->GetTransform() : nullptr;
}

void MenuPilotStage::Awake() {
    ZarvoBehaviour::Awake();
    // The pilot is drawn by the camera, not the canvas: its root is a world object of the stage's scene.
    engine::GameObject& root = engine::GameObject::Create("PilotStageRoot", GetGameObject().GetScene());
    _root = engine::ObjectRef<engine::GameObject>(&root);
    if (Showcase != nullptr) Showcase->RootTransform = &root.GetTransform();
    root.SetActive(false);
    // This is the one place that registers, so a signal set after waking goes unheard; _listening
    // lets OnDestroy undo only what was done.
    if (MenuChangedSignal && !_listening) {
        MenuChangedSignal->Register(this, &MenuPilotStage::OnMenuChanged);
        _listening = true;
    }
}

void MenuPilotStage::OnDestroy() {
    if (_listening) MenuChangedSignal->UnRegister(this, &MenuPilotStage::OnMenuChanged);
    _listening = false;
    // Runs before the root is destroyed, since the showcase was given that root's transform.
    if (Showcase != nullptr) Showcase->CleanUp();
    if (engine::GameObject* root = _root.Get()) engine::Object::Destroy(*root);
    ZarvoBehaviour::OnDestroy();
}

void MenuPilotStage::OnMenuChanged(const app::MenuChangeData& data) {
    if (Showcase == nullptr) return;
    const bool home = data.NewScreen == ScreenId::Home;
    const bool shown = home || data.ShowPlayerAvatar;
    // The floor and the drag area go with the pilot.
    if (Floor != nullptr) Floor->GetGameObject().SetActive(shown);
    if (auto* area = GetGameObject().GetComponent<engine::ui::InvisibleRaycastTarget>())
        area->SetEnabled(shown);
    if (!shown) {
        Showcase->Hide();
        return;
    }
    Showcase->SnapToScreenPose(ScreenIdName(data.NewScreen), false);
    // _loadedHome is set only once a pilot is known, so an arrival before the profile is there
    // leaves the next one free to ask again.
    if (!home || _loadedHome || !ProfilePilot) return;
    const std::optional<StagePilot> pilot = ProfilePilot();
    if (!pilot) return;
    _loadedHome = true;
    Log("Pilot stage: pilot {0} with weapon {1}", pilot->AvatarID, pilot->WeaponID);
    // The answer may come after the stage is gone; the reference then gives null and no landing
    // starts.
    engine::ObjectRef<MenuPilotStage> self(this);
    Showcase->SetAvatarAndWeapon(
        pilot->AvatarID, pilot->WeaponID,
        [self](MenuAvatar& avatar) {
            if (MenuPilotStage* stage = self.Get()) stage->OnPilotLoaded(avatar);
        },
        nullptr, false);
}

void MenuPilotStage::OnPilotLoaded(MenuAvatar&) {
    Land();
}

void MenuPilotStage::TakeOff() {
    if (MenuAvatar* avatar = Showcase != nullptr ? Showcase->Avatar() : nullptr) avatar->Takeoff();
}

void MenuPilotStage::Land() {
    if (Showcase == nullptr || Showcase->Avatar() == nullptr) return;
    _height = 0.0f;  // measured once the pilot draws
    Showcase->Land();
    // Unscaled like the reading in LateUpdate, so the time scale does not stretch the drop.
    _landingTime = engine::Time::UnscaledTime();
}

void MenuPilotStage::OnBeginDrag(engine::ui::PointerEventData& e) {
    if (_dragPointer) return;
    _dragPointer = e.pointerId;
    if (Showcase != nullptr) Showcase->BeginVisualRotation({e.position.x, e.position.y, 0.0f});
}

void MenuPilotStage::OnDrag(engine::ui::PointerEventData& e) {
    // An empty optional differs from any id, so moves without an accepted begin are dropped as
    // well.
    if (_dragPointer != e.pointerId) return;
    if (Showcase != nullptr) Showcase->DragVisualRotation({e.position.x, e.position.y, 0.0f});
}

void MenuPilotStage::OnEndDrag(engine::ui::PointerEventData& e) {
    if (_dragPointer != e.pointerId) return;
    _dragPointer.reset();
    if (Showcase != nullptr) Showcase->EndVisalRotation();
}

void MenuPilotStage::Update() {
    if (Showcase == nullptr || Showcase->Avatar() == nullptr || _dragPointer) return;
    float stick = 0.0f;
    if (RightStick) {
        stick = RightStick();
    } else if (const engine::ui::UiSystem* ui = engine::ui::UiSystem::Current();
               ui != nullptr && ui->Input() != nullptr) {
        if (const engine::Gamepad* pad = ui->Input()->CurrentGamepad()) stick = pad->RightStick().x;
    }
    // Inside the dead zone nothing is sent, not even 0, so a resting stick does not stop the spin
    // a drag has left. A stick at 0.5 sends -1.5.
    if (std::fabs(stick) > StickDeadZone) Showcase->DirectRotate(-stick * StickSpinGain);
}

void MenuPilotStage::LateUpdate() {
    // The drop's progress: warp-in over its first part, touchdown at its end.
    float drop = 0.0f;
    float widthShare = 1.0f;
    if (_landingTime) {
        const float t =
            std::clamp((engine::Time::UnscaledTime() - *_landingTime) / LandingDuration, 0.0f, 1.0f);
        drop = LandingDrop * (1.0f - EaseIn(t));
        // Full width comes at t = 0.35, which is 0.21 s into the 0.6 s; at t = 0.175 the pilot is
        // half as wide.
        widthShare = std::min(1.0f, t / WarpInShare);
        if (t >= 1.0f) {
            // Cleared before the call below, so Landing() is already false for whatever the
            // completion runs.
            _landingTime.reset();
            if (MenuAvatar* avatar = Showcase != nullptr ? Showcase->Avatar() : nullptr)
                avatar->OnLandingAnimationComplete();
        }
    }
    Place(drop, widthShare);
}

void MenuPilotStage::Place(float drop, float widthShare) {
    engine::GameObject* root = _root.Get();
    MenuAvatar* avatar = Showcase != nullptr ? Showcase->Avatar() : nullptr;
    const auto* rect = GetGameObject().GetComponent<engine::ui::RectTransform>();
    if (root == nullptr || !root->ActiveSelf() || avatar == nullptr || Floor == nullptr || rect == nullptr)
        return;
    engine::Camera* camera = Camera != nullptr ? Camera : engine::Camera::Main();
    if (camera == nullptr) return;

    engine::Transform& t = root->GetTransform();
    // Dividing by the present y scale undoes the current placement: a root at y 2 with scale 0.5
    // and a drawing from 1.5 to 3.5 gives _minY -1 and _height 4.
    if (!(_height > 0.0f)) {
        // The drawing's extent in the pilot's own units, measured at the root's current placement.
        float low = std::numeric_limits<float>::max();
        float high = std::numeric_limits<float>::lowest();
        DrawnExtent(avatar->GetGameObject(), low, high);
        const float scale = t.GetLocalScale().y;
        // When no renderer counted, low is still above high; _height stays 0 and the next frame
        // measures again.
        if (high <= low || !(scale > 0.0f)) return;
        _minY = (low - t.GetPosition().y) / scale;
        _height = (high - low) / scale;
    }

    const auto corners = Floor->GetWorldCorners();  // screen pixels: the menus' canvas is an overlay
    const engine::Vector2 top{(corners[1].x + corners[2].x) * 0.5f, corners[1].y};
    const engine::Vector3 floorTop = camera->ScreenToWorldPointOnPlane(top);
    const float pixels = static_cast<float>(camera->PixelHeight());
    // An orthographic view is twice orthographicSize high: size 5 over 1000 pixels is 0.01 units
    // per pixel, so a 600 pixel stage at 0.8 gives a pilot of 4.8 units.
    const float unitsPerPixel = pixels > 0.0f ? 2.0f * camera->orthographicSize / pixels : 0.0f;
    const auto stage = rect->GetWorldCorners();
    const float standHeight = (stage[1].y - stage[0].y) * StandHeight * unitsPerPixel;
    const std::optional<StagePlacement> placement = PlaceOnFloor(floorTop, standHeight, _minY, _height);
    if (!placement) return;
    t.SetPosition({placement->Position.x, placement->Position.y + standHeight * drop, placement->Position.z});
    // Only x is narrowed; y keeps its full scale, which the measurement above divides by.
    t.SetLocalScale({placement->Scale * widthShare, placement->Scale, placement->Scale});
}

}  // namespace skyrend::ui
