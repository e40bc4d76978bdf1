/*
 * Shows a cell count on a small world-space canvas. Build assembles the object tree and hands the
 * canvas and label to the component before it wakes; the panel stays hidden until SetNumCells
 * brings a count above zero. The count and the invisible flag together decide visibility, which
 * goes through the animators when they are present and through the panel's active state otherwise.
 */
#include "hud/overlay/CellCounter.h"

#include <string>

#include "engine/text/TextLayout.h"
#include "engine/ui/RectTransform.h"

namespace skyrend::hud {

namespace {
const int VisibleParam = engine::Animator::StringToHash("Visible");
const int AddParam = engine::Animator::StringToHash("Add");
const int CountParam = engine::Animator::StringToHash("Count");
const int ChangeParam = engine::Animator::StringToHash("Change");

constexpr float CanvasUnitsPerWorldUnit = 100.0f;
}  // namespace

CellCounter& CellCounter::Build(engine::Transform& parent) {
    engine::GameObject& root = engine::GameObject::Create("CellCounter");
    root.GetTransform().SetParent(&parent, false);
    root.GetTransform().SetLocalPosition({0.0f, Height, 0.0f});
    engine::GameObject& panel = engine::GameObject::Create("Panel");
    panel.GetTransform().SetParent(&root.GetTransform(), false);
    // Layout is in canvas units, shrunk here to world size: at a scale of 0.01 the 120 by 48 panel
    // covers 1.2 by 0.48 units under an unscaled parent.
    const float scale = 1.0f / CanvasUnitsPerWorldUnit;
    panel.GetTransform().SetLocalScale({scale, scale, 1.0f});
    engine::ui::EnsureRectTransform(panel).SetSizeDelta({120.0f, 48.0f});
    auto& canvas = panel.AddComponent<engine::ui::Canvas>();
    canvas.renderMode = engine::ui::RenderMode::WorldSpace;
    engine::GameObject& label = engine::GameObject::Create("Count");
    label.GetTransform().SetParent(&panel.GetTransform(), false);
    engine::ui::EnsureRectTransform(label).SetSizeDelta({120.0f, 48.0f});
    auto& text = label.AddComponent<engine::ui::Text>();
    text.settings.font = engine::Font::FindSystem("sans-serif");
    text.settings.fontSize = 36;
    text.settings.alignment = engine::TextAnchor::MiddleCenter;
    text.color = {1.0f, 0.8f, 0.2f, 1.0f};

    // The root is inactive while the component is added, so Awake runs only at SetActive(true)
    // below, with _canvas already set. On an active root, Awake would find no canvas and leave the
    // panel showing.
    root.SetActive(false);
    auto& counter = root.AddComponent<CellCounter>();
    counter._canvas = &canvas;
    counter._counterText = &text;
    root.SetActive(true);
    return counter;
}

void CellCounter::Awake() {
    ZarvoBehaviour::Awake();
    if (_canvas != nullptr) _canvas->GetGameObject().SetActive(false);
}

bool CellCounter::PanelShown() const {
    return _canvas != nullptr && _canvas->GetGameObject().ActiveSelf();
}

// Zero cells hide the panel in either mode. With the animators, an invisible owner's panel stays
// active, and the Visible parameter does the hiding.
void CellCounter::ShowPanel() {
    if (_canvas == nullptr) return;
    // Without the controllers the panel itself carries the invisibility.
    const bool shown = _cellCount > 0 && (Animated() || !_invisible);
    _canvas->GetGameObject().SetActive(shown);
}

void CellCounter::SetNumCells(std::int32_t count) {
    _cellCount = count;
    // Uses the count just stored, so the assignment must stay first.
    ShowPanel();
    if (_counterText != nullptr) _counterText->SetText(std::to_string(count));
    if (_fuelCountAnimator != nullptr) {
        // Visible is brought up to date before the Add trigger is set.
        RefreshVisibility();
        if (count > 0) _fuelCountAnimator->SetTrigger(AddParam);
    }
    if (_effectsAnimator != nullptr) {
        // Count is set before the Change trigger, so the transition it starts sees the new number.
        _effectsAnimator->SetInteger(CountParam, count);
        _effectsAnimator->SetTrigger(ChangeParam);
    }
}

void CellCounter::SetInvisible(bool invisible) {
    _invisible = invisible;
    RefreshVisibility();
    ShowPanel();
}

void CellCounter::RefreshVisibility() {
    // Does nothing unless Animated() holds, as both animators are used below without a check.
    if (!Animated()) return;
    const bool visible = _cellCount >= 1 && !_invisible;
    _fuelCountAnimator->SetBool(VisibleParam, visible);
    _effectsAnimator->SetBool(VisibleParam, visible);
}

void CellCounter::SetTeamColor(bool, bool ownedByLocalPlayer) {
    if (_canvas == nullptr) return;
    // The local player's counter is drawn above those of others where they overlap.
    _canvas->sortingOrder = ownedByLocalPlayer ? 1 : 0;
    // Placed from its first place, so the offset applies once however often the view applies team
    // colours (on every team change).
    engine::Transform& panel = _canvas->GetTransform();
    if (!_basePosition) _basePosition = panel.GetLocalPosition();
    // With a base height of 2 and an offset of 0.5, repeated calls for the local player give 2.5
    // each time, and a call for another owner returns the panel to 2.
    const float raise = ownedByLocalPlayer ? _ownPlayerVerticalOffset : 0.0f;
    panel.SetLocalPosition({_basePosition->x, _basePosition->y + raise, _basePosition->z});
}

}  // namespace skyrend::hud
