#pragma once
// The menus' pilot stage: the player's pilot (the match's own rig, through the stage's MenuAvatarShowcase)
// standing on a floor the UI draws. The pilot is a world object the menu camera draws under the UI; every
// frame it is placed on the top edge of the stage's floor rect and scaled to stand `StandHeight` of the
// stage's height tall. The stage shows on Home and on every screen that shows the player's pilot, snapping
// to that screen's pose, and hides elsewhere. On the first arrival home it loads the profile's pilot with
// the primary weapon of its first loadout and lands it: the pilot warps in high above the floor, drops onto
// it and, as the drop ends, the landing completes (weapon warped in, the landing signal fired). Drags on the
// stage and the gamepad's right stick (times 3, negated, as a spin speed) turn it: the pointer that began a
// drag owns it until it ends (other pointers' drags are ignored meanwhile), and the stick is read only while
// no drag runs.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "engine/Math.h"
#include "engine/ObjectRef.h"
#include "engine/ui/EventSystem.h"
#include "foundation/di/ZarvoBehaviour.h"

namespace engine {
class Camera;
class Transform;
}  // namespace engine
namespace engine::ui {
class InvisibleRaycastTarget;
class RectTransform;
}  // namespace engine::ui
namespace skyrend::app {
class MenuChangedSignal;
struct MenuChangeData;
}  // namespace skyrend::app
namespace skyrend::ui {

class MenuAvatar;
class MenuAvatarShowcase;

// The pilot the stage shows: the profile's avatar and a weapon (−1: none).
struct StagePilot {
    std::int32_t AvatarID = 0;
    std::int32_t WeaponID = -1;
};

// Where a pilot whose drawing spans [minY, minY + height] in its own units (scale one, its root at 0)
// stands so that its feet touch `floorTop` and it is `standHeight` tall (world units). None for a pilot
// with nothing drawn.
struct StagePlacement {
    engine::Vector3 Position;
    float Scale = 0.0f;
};
std::optional<StagePlacement> PlaceOnFloor(engine::Vector3 floorTop, float standHeight, float minY,
                                           float height);

class MenuPilotStage final : public zarvo::ZarvoBehaviour,
                             public engine::ui::IBeginDragHandler,
                             public engine::ui::IDragHandler,
                             public engine::ui::IEndDragHandler {
public:
    static constexpr float LandingDuration = 0.6f;  // s, from warp-in to touchdown
    static constexpr float LandingDrop = 1.5f;      // pilot heights above the floor at warp-in
    static constexpr float StickSpinGain = 3.0f;
    static constexpr float StickDeadZone = 0.15f;

    // Designer references and data.
    MenuAvatarShowcase* Showcase = nullptr;
    engine::ui::InvisibleRaycastTarget* DragArea = nullptr;  // the stage's whole rect takes the drags
    engine::ui::RectTransform* Floor = nullptr;
    float StandHeight = 0.8f;  // share of the stage rect's height
    // Injected.
    std::shared_ptr<app::MenuChangedSignal> MenuChangedSignal;
    // The pilot to show home; none: nothing is loaded.
    std::function<std::optional<StagePilot>()> ProfilePilot;
    // The camera that draws the pilot; the main camera when none.
    engine::Camera* Camera = nullptr;

    // The world object the pilot stands under (made on waking).
    engine::Transform* PilotRoot() const;
    bool Landing() const { return _landingTime.has_value(); }
    // The shown pilot takes off (matchmaking found a server), and lands again on the next return.
    void TakeOff();
    void Land();
    // The gamepad's right stick this frame (x), read by Update; tests set it.
    std::function<float()> RightStick;

    void OnBeginDrag(engine::ui::PointerEventData& e) override;
    void OnDrag(engine::ui::PointerEventData& e) override;
    void OnEndDrag(engine::ui::PointerEventData& e) override;

protected:
    void Awake() override;
    void OnDestroy() override;
    void Update() override;
    void LateUpdate() override;

private:
    void OnMenuChanged(const app::MenuChangeData& data);
    void OnPilotLoaded(MenuAvatar& avatar);
    void Place(float drop, float widthShare);

    engine::ObjectRef<engine::GameObject> _root;
    bool _listening = false;
    bool _loadedHome = false;
    // The pilot's drawing in its own units: lowest point and height.
    float _minY = 0.0f;
    float _height = 0.0f;
    std::optional<float> _landingTime;  // unscaled time the landing began
    std::optional<int> _dragPointer;    // the pointer whose drag turns the pilot
};

}  // namespace skyrend::ui
