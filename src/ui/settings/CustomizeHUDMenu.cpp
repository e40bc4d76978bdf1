/*
 * Lets the player rearrange a mock-up of the touch controls by keeping a layout model and the
 * pieces on screen in step. Awake collects the pieces, and the first opening measures them to
 * build the model. Touches, the slider and the buttons change the model first, then ApplyLayout
 * writes it to the pieces and FollowSelection brings the size slider in line. The model and
 * _elements are matched by index, so their order must stay the same.
 */
#include "ui/settings/CustomizeHUDMenu.h"

#include <utility>

#include "data/caches/PlayerCache.h"
#include "data/caches/UserSettingsData.h"
#include "engine/GameObject.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "localization/catalogue/Loc.h"
#include "netcode/service/IBlockingMessage.h"
#include "ui/overlays/MenuToast.h"
#include "ui/widgets/Sliders.h"

namespace skyrend::ui {

namespace {

engine::ui::RectTransform* RectOf(engine::GameObject* object) {
    return object != nullptr ? object->GetComponent<engine::ui::RectTransform>() : nullptr;
}

// Every piece below `object`, shown or not, depth first.
void CollectPieces(engine::GameObject& object, std::vector<hud::CustomizeHUDElement*>& found) {
    for (hud::CustomizeHUDElement* element : object.GetComponents<hud::CustomizeHUDElement>())
        found.push_back(element);
    engine::Transform& transform = object.GetTransform();
    for (std::size_t i = 0; i < transform.ChildCount(); ++i)
        CollectPieces(transform.GetChild(i).GetGameObject(), found);
}

// Capture divides by this size, so a missing rect or a side of zero gives 1 instead.
engine::Vector2 AreaSize(engine::GameObject* area) {
    const engine::ui::RectTransform* rect = RectOf(area);
    if (rect == nullptr) return {1, 1};
    const engine::Rect r = rect->GetRect();
    return {r.width > 0 ? r.width : 1.0f, r.height > 0 ? r.height : 1.0f};
}

}  // namespace

void CustomizeHUDMenu::Awake() {
    // The order found here becomes the order of the model's elements in Capture.
    CollectPieces(Area != nullptr ? *Area : GetGameObject(), _elements);
    MenuView::Awake();
    if (SizeGroup != nullptr) SizeGroup->SetActive(false);
    const auto listen = [this](engine::ui::Button* button, void (CustomizeHUDMenu::*pressed)()) {
        if (button != nullptr)
            _buttonTokens.emplace_back(button, button->onClick.Add([this, pressed] { (this->*pressed)(); }));
    };
    listen(FlipButton, &CustomizeHUDMenu::OnFlipPressed);
    listen(SaveButton, &CustomizeHUDMenu::OnSavePressed);
    listen(ResetButton, &CustomizeHUDMenu::OnResetPressed);
    // The slider can move before the screen was first opened, when there is no model yet.
    // FollowSelection is not called, since the slider is itself the source of the new value.
    if (SizeSlider != nullptr)
        _sliderToken = SizeSlider->ValueChanged.Add([this](float value) {
            if (!_layout) return;
            _layout->OnSizeSliderChanged(value);
            ApplyLayout();
        });
}

// The designed layout, read once from the pieces' rects in the area.
void CustomizeHUDMenu::Capture() {
    const engine::Vector2 area = AreaSize(Area);
    std::vector<hud::CustomizeHUDLayout::Element> designed;
    for (hud::CustomizeHUDElement* element : _elements) {
        hud::CustomizeHUDLayout::Element e;
        e.Type = element->Type;
        if (const engine::ui::RectTransform* rect =
                element->GetGameObject().GetComponent<engine::ui::RectTransform>()) {
            const engine::Vector2 anchor = rect->GetAnchorMin();
            const engine::Vector2 offset = rect->GetAnchoredPosition();
            // Anchor and pixel offset become one share of the area. In an area of 1000 by 500, an
            // anchor of (0.5, 0) with an offset of (-100, 50) gives (0.4, 0.1), and a size of 200
            // by 100 gives (0.2, 0.2). Only the lower anchor is read, so this holds for pieces
            // anchored to a single point.
            e.Position = {anchor.x + offset.x / area.x, anchor.y + offset.y / area.y};
            e.Size = {rect->GetSizeDelta().x / area.x, rect->GetSizeDelta().y / area.y};
            e.Pivot = rect->GetPivot();
        }
        // One number stands for the whole scale; ApplyLayout writes it back to both x and y.
        e.Scale = element->GetGameObject().GetTransform().GetLocalScale().x;
        // A piece without a rect is added too, or the indexes after it would no longer match
        // _elements.
        designed.push_back(e);
    }
    _layout = std::make_unique<hud::CustomizeHUDLayout>(std::move(designed));
}

// Points into the account's entry, so writing to the list changes the cached settings directly.
// The pointer does not keep the entry alive, which is why callers fetch it anew and do not store
// it.
std::vector<nlohmann::json>* CustomizeHUDMenu::SavedList() {
    if (!PlayerCache) return nullptr;
    const std::shared_ptr<data::IndividualUserSettingsData> entry = PlayerCache->GetOrCreateUserSettings();
    return entry ? &entry->CustomizeHUDElements : nullptr;
}

void CustomizeHUDMenu::OnMenuTransitionIn(const void*) {
    // Measured at the first opening only: ApplyLayout overwrites anchors and scales, so a later
    // capture would take the edited layout for the designed one.
    if (!_layout) Capture();
    static const std::vector<nlohmann::json> none;
    const std::vector<nlohmann::json>* saved = SavedList();
    _layout->Open(saved != nullptr ? *saved : none,
                  UserSettings && UserSettings->ControllerSetttings.TouchDedicatedJetpack);
    ApplyLayout();
    FollowSelection();
}

void CustomizeHUDMenu::ApplyLayout() {
    if (!_layout) return;
    const auto& model = _layout->Elements();
    for (std::size_t i = 0; i < model.size() && i < _elements.size(); ++i) {
        engine::GameObject& object = _elements[i]->GetGameObject();
        if (engine::ui::RectTransform* rect = object.GetComponent<engine::ui::RectTransform>()) {
            // Position already contains the offset that Capture measured, so the offset is set to
            // zero; keeping it would count it twice.
            rect->SetAnchors(model[i].Position, model[i].Position);
            rect->SetAnchoredPosition({0, 0});
        }
        object.GetTransform().SetLocalScale({model[i].Scale, model[i].Scale, 1});
        if (object.ActiveSelf() != model[i].Visible) object.SetActive(model[i].Visible);
    }
}

void CustomizeHUDMenu::FollowSelection() {
    if (!_layout) return;
    if (SizeGroup != nullptr) SizeGroup->SetActive(_layout->SliderShown());
    if (SizeSlider != nullptr && SizeSlider->Value() != _layout->SliderValue())
        SizeSlider->SetValue(_layout->SliderValue());
}

// Corners 0 and 2 are opposite, and they must be in the same pixels as the point. With corners
// (200, 100) and (1000, 500), the point (600, 200) becomes (0.5, 0.25). Points outside the area
// are not clamped and fall below 0 or above 1. Without a rect the point comes back unchanged.
engine::Vector2 CustomizeHUDMenu::ToViewport(engine::Vector2 screenPoint) const {
    const engine::ui::RectTransform* rect = RectOf(Area != nullptr ? Area : &GetGameObject());
    if (rect == nullptr) return screenPoint;
    const auto corners = rect->GetWorldCorners();
    const float width = corners[2].x - corners[0].x;
    const float height = corners[2].y - corners[0].y;
    return {width != 0 ? (screenPoint.x - corners[0].x) / width : 0.0f,
            height != 0 ? (screenPoint.y - corners[0].y) / height : 0.0f};
}

void CustomizeHUDMenu::ProcessTouches(std::span<const hud::CustomizeHUDLayout::Touch> touches) {
    if (!_layout) return;
    const std::optional<std::size_t> selected = _layout->Selected();
    _layout->ProcessTouches(touches);
    ApplyLayout();
    // The slider is brought in line only when another piece, or none, became selected, not on
    // every frame of a drag.
    if (_layout->Selected() != selected) FollowSelection();
}

void CustomizeHUDMenu::Update() {
    if (!Visible() || !_layout || Input == nullptr) return;
    using Phase = hud::CustomizeHUDLayout::Phase;
    _touches.clear();
    if (Input->TouchCount() > 0) {
        for (int i = 0; i < Input->TouchCount(); ++i) {
            const engine::Touch& touch = Input->GetTouch(i);
            // The cast needs the engine's touch phases and the layout's to be numbered alike.
            _touches.push_back({touch.fingerId, ToViewport(touch.position), static_cast<Phase>(touch.phase)});
        }
    } else {
        // The mouse as finger 0 (a desktop run of a touch screen).
        const engine::Vector2 at = ToViewport(Input->MousePosition());
        // Press and release are asked before the held state, so a frame that counts as both press
        // and hold reaches the layout as Began.
        if (Input->GetMouseButtonDown(0))
            _touches.push_back({0, at, Phase::Began});
        else if (Input->GetMouseButtonUp(0))
            _touches.push_back({0, at, Phase::Ended});
        else if (Input->GetMouseButton(0))
            _touches.push_back({0, at, Phase::Moved});
    }
    if (!_touches.empty()) ProcessTouches(_touches);
}

// Changes the model and the screen only; the saved list stays as it is until Save is pressed.
void CustomizeHUDMenu::OnFlipPressed() {
    if (!_layout) return;
    _layout->Flip();
    ApplyLayout();
}

void CustomizeHUDMenu::OnSavePressed() {
    std::vector<nlohmann::json>* saved = SavedList();
    if (!_layout || saved == nullptr) return;
    // The list in the cache is filled first, then the cache is told to save. Without an account
    // entry the method has already returned, so no toast claims a save.
    _layout->Save(*saved);
    if (PlayerCache) PlayerCache->SaveUserSettings();
    if (Toast) Toast->Display(Loc::TranslateOrKey("customhud.saved"), ToastDuration);
}

void CustomizeHUDMenu::OnResetPressed() {
    if (!_layout) return;
    static std::vector<nlohmann::json> scratch;
    std::vector<nlohmann::json>* saved = SavedList();
    // Without an account the layout gets a scratch list, so the screen can still be reset. The
    // list is static and is therefore emptied after use. With an account the reset is saved at
    // once, without a press on Save.
    _layout->Reset(saved != nullptr ? *saved : scratch);
    scratch.clear();
    if (saved != nullptr && PlayerCache) PlayerCache->SaveUserSettings();
    ApplyLayout();
    FollowSelection();
    if (Toast) Toast->Display(Loc::TranslateOrKey("customhud.reset"), ToastDuration);
}

void CustomizeHUDMenu::OnDestroy() {
    for (auto& [button, token] : _buttonTokens)
        if (engine::IsAlive(button)) button->onClick.Remove(token);
    if (SizeSlider != nullptr && engine::IsAlive(SizeSlider)) SizeSlider->ValueChanged.Remove(_sliderToken);
    MenuView::OnDestroy();
}

}  // namespace skyrend::ui
