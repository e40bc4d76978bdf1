/*
 * Behaviours that fit menu pieces to the screen and do not call one another. The aspect and
 * safe-area ones measure the screen on Awake, or when their check is called again; the margin
 * reacts to menu changes, and the cursor polls its module on each update.
 */
#include "ui/menus/CanvasFitting.h"

#include <cmath>

#include "engine/GameObject.h"
#include "engine/SceneManager.h"
#include "engine/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace skyrend::ui {

float CanvasAspectRatio::MatchWidthOrHeight(int width, int height) {
    if (height <= 0) return 0.0f;
    // The comparison is strict: 2560 by 1080 is about 2.37 and gives 1, while 1920 by 1080 equals
    // the target and gives 0.
    return static_cast<float>(width) / static_cast<float>(height) > TargetAspectRatio ? 1.0f : 0.0f;
}

void CanvasAspectRatio::Awake() {
    ZarvoBehaviour::Awake();
    CheckAspectRatio();
}

void CanvasAspectRatio::CheckAspectRatio() {
    if (!engine::IsAlive(_canvasScaler)) return;
    _canvasScaler->matchWidthOrHeight = MatchWidthOrHeight(engine::Screen::Width(), engine::Screen::Height());
}

std::optional<CanvasSafeArea::Anchors> CanvasSafeArea::SafeAnchors(engine::Rect& r, int width, int height) {
    if (width <= 0 || height <= 0) return std::nullopt;
    const float w = static_cast<float>(width);
    const float h = static_cast<float>(height);
    // The clamped size is written back to the caller's rect, which CheckSafeArea then compares and
    // stores. The position is not clamped.
    if (w < r.width) r.width = w;
    if (h < r.height) r.height = h;
    // On a 2000 by 1000 screen, an area at x 100 that is 1800 wide and full height gives anchors
    // from (0.05, 0) to (0.95, 1).
    const Anchors anchors{{r.x / w, r.y / h}, {(r.x + r.width) / w, (r.y + r.height) / h}};
    // A safe area that is not a number gives none: nothing is applied.
    for (const float value : {anchors.Min.x, anchors.Min.y, anchors.Max.x, anchors.Max.y})
        if (!std::isfinite(value)) return std::nullopt;
    return anchors;
}

void CanvasSafeArea::Awake() {
    ZarvoBehaviour::Awake();
    CheckSafeArea();
}

void CanvasSafeArea::CheckSafeArea() {
    CheckSafeArea(engine::Screen::SafeArea(), engine::Screen::Width(), engine::Screen::Height());
}

void CanvasSafeArea::CheckSafeArea(engine::Rect safeArea, int width, int height) {
    const std::optional<Anchors> anchors = SafeAnchors(safeArea, width, height);
    if (safeArea == _currentSafeArea || !engine::IsAlive(_uiArea) || !anchors) return;
    _uiArea->SetAnchors(anchors->Min, anchors->Max);
    // Remembered only once applied, so an attempt without a live UI area can be repeated with the
    // same rect.
    _currentSafeArea = safeArea;
}

void UIMargin::Initialize() {
    // Without the signal nothing is marked as listening, so a later call can still register.
    if (_listening || !MenuChangedSignal) return;
    MenuChangedSignal->Register(this, &UIMargin::OnMenuChanged);
    _listening = true;
}

void UIMargin::Dispose() {
    if (!_listening) return;
    MenuChangedSignal->UnRegister(this, &UIMargin::OnMenuChanged);
    _listening = false;
}

void UIMargin::OnDestroy() {
    Dispose();
    ZarvoBehaviour::OnDestroy();
}

void UIMargin::OnMenuChanged(const app::MenuChangeData& data) {
    // The registration outlives deactivation, which is how a hidden margin hears the change that
    // shows it again.
    GetGameObject().SetActive(!data.HideNavigation);
}

void GamepadCursor::Tick() {
    if (!engine::IsAlive(_cursorImage)) return;
    engine::ui::GamepadPointerInputModule* module = GamepadPointerInputModule.Get();
    // Looked for once per active scene (a search walks every object).
    if (module == nullptr && &engine::SceneManager::GetActiveScene() != _searchedIn) {
        // Noted before the search, so a scene without a module is not searched again every frame.
        // Only the address is compared.
        _searchedIn = &engine::SceneManager::GetActiveScene();
        module = engine::FindObjectOfType<engine::ui::GamepadPointerInputModule>();
        if (module != nullptr) GamepadPointerInputModule = engine::ObjectRef(module);
    }
    const bool shown = module != nullptr && module->IsEnabled();
    engine::GameObject& image = _cursorImage->GetGameObject();
    if (image.ActiveSelf() != shown) image.SetActive(shown);
    if (!shown) return;
    // The module's position is in screen pixels; the layout pass places the image from its anchored
    // position, so the point is taken into the parent's rect (through its canvas's scale).
    const engine::Vector2 at = module->Position();
    auto* rect = image.GetComponent<engine::ui::RectTransform>();
    engine::ui::RectTransform* parent = rect != nullptr ? rect->Parent() : nullptr;
    engine::Vector2 local;
    if (parent != nullptr && engine::ui::ScreenPointToLocalPointInRectangle(*parent, at, local)) {
        const engine::Rect area = parent->GetRect();
        const engine::Vector2 anchor = rect->GetAnchorMin();
        // The position is counted from the image's anchor point: in an area starting at -960 and
        // 1920 wide, an anchor of 0 turns local x 40 into 1000.
        rect->SetAnchoredPosition(
            {local.x - (area.x + area.width * anchor.x), local.y - (area.y + area.height * anchor.y)});
    } else {
        image.GetTransform().SetPosition({at.x, at.y, 0.0f});
    }
    _cursorImage->color = module->IsOverInteractable() ? _hoverColor : _standardColor;
}

}  // namespace skyrend::ui
