#pragma once
// The pieces that place and fit the menus: the canvas scaling by aspect ratio, the safe-area fit, the
// navigation margin that hides on screens without navigation, and the gamepad's cursor.

#include <memory>
#include <optional>

#include "app/scenes/SceneSignals.h"
#include "engine/Color.h"
#include "engine/Geometry.h"
#include "engine/ObjectRef.h"
#include "foundation/di/ZarvoBehaviour.h"

namespace engine {
class Scene;
}
namespace engine::ui {
class CanvasScaler;
class GamepadPointerInputModule;
class Image;
class RectTransform;
}  // namespace engine::ui

namespace skyrend::ui {

// Up to 16:9 a canvas matches the screen's width, on wider screens its height.
class CanvasAspectRatio final : public zarvo::ZarvoBehaviour {
public:
    static constexpr float TargetAspectRatio = 16.0f / 9.0f;
    engine::ui::CanvasScaler* _canvasScaler = nullptr;

    // 1 (height) when width / height > 16:9, else 0 (width).
    static float MatchWidthOrHeight(int width, int height);
    void CheckAspectRatio();

protected:
    void Awake() override;
};

// Keeps a UI area inside the platform's safe area, as anchors (read once, when created).
class CanvasSafeArea final : public zarvo::ZarvoBehaviour {
public:
    engine::ui::RectTransform* _uiArea = nullptr;

    struct Anchors {
        engine::Vector2 Min;
        engine::Vector2 Max;
    };
    // The safe area clamped to the screen's size, as anchors; none when any anchor is not a number.
    static std::optional<Anchors> SafeAnchors(engine::Rect& safeArea, int width, int height);
    // Applies SafeAnchors of (safeArea, width, height) unless the area is the one applied last.
    void CheckSafeArea(engine::Rect safeArea, int width, int height);
    void CheckSafeArea();
    const engine::Rect& CurrentSafeArea() const { return _currentSafeArea; }

protected:
    void Awake() override;

private:
    engine::Rect _currentSafeArea{};
};

// The navigation margin: shown exactly while the screen shown does not hide the navigation.
class UIMargin final : public zarvo::ZarvoBehaviour {
public:
    std::shared_ptr<app::MenuChangedSignal> MenuChangedSignal;  // injected

    void Initialize();
    void Dispose();

protected:
    void Awake() override { Initialize(); }
    void OnDestroy() override;

private:
    void OnMenuChanged(const app::MenuChangeData& data);
    bool _listening = false;
};

// The virtual pointer the gamepad moves: drawn while the scene's gamepad pointer module is enabled, at its
// position, in the hover colour over an interactable element. Kept across scene loads; it follows the
// module of the active scene (looked for once per active scene).
class GamepadCursor final : public zarvo::ZarvoBehaviour {
public:
    engine::Color _standardColor{1.0f, 1.0f, 1.0f, 0.85f};
    engine::Color _hoverColor{1.0f, 0.8f, 0.2f, 1.0f};
    engine::ui::Image* _cursorImage = nullptr;
    // The module it follows; found in the open scene when none (or a destroyed one) is set.
    engine::ObjectRef<engine::ui::GamepadPointerInputModule> GamepadPointerInputModule;

    void Tick();

protected:
    void Update() override { Tick(); }

private:
    const engine::Scene* _searchedIn = nullptr;
};

}  // namespace skyrend::ui
