/*
 * Plays one menu tutorial at a time by lifting a control above the menus, pointing a text bubble
 * at it and waiting for a press or a signal. PlayTutorial stores the active tutorial and picks the
 * script; the lifted control's handler, the bubble's OK button or a menu or map signal later ends
 * it through Complete, while Abandon and an application reload drop it without completion.
 * Initialize must run for the signals to arrive, and Tick must run regularly to keep the lifted
 * control and the bubble in place. Hide undoes what Lift and Bubble did.
 */
#include "ui/lobby/MenuTutorialScripter.h"

#include <algorithm>
#include <array>

#include "app/scenes/SceneSignals.h"
#include "data/caches/ApplicationSignals.h"
#include "engine/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "foundation/logging/IZarvoLog.h"
#include "localization/catalogue/Loc.h"
#include "online/client/GameSignals.h"
#include "ui/layout/UiLayoutBuilder.h"
#include "ui/overlays/OverlayView.h"

namespace skyrend::ui {

namespace {

// Both are compared with the numeric value of NewScreen in OnMenuChanged, so they must stay in
// step with the values that field carries.
constexpr std::int32_t MapVotingScreen = 29;
constexpr std::int32_t MatchmakingSearchingScreen = 31;

// Places `rect` (anchored at one point of its parent) so that its pivot lands on `world`.
void PlaceAt(engine::ui::RectTransform& rect, engine::Vector3 world) {
    const engine::ui::RectTransform* parent = rect.Parent();
    if (parent == nullptr) return;
    const engine::Vector3 local = parent->GetTransform().InverseTransformPoint(world);
    const engine::Rect p = parent->GetRect();
    const engine::Vector2 anchor = rect.GetAnchorMin();
    // An anchored position counts from the anchor point, not from the parent's origin. With a
    // parent rect starting at x -400 and 800 wide, an anchor of 0 lies at -400, so local x 100
    // becomes 500; an anchor of 0.5 lies at 0 and leaves it 100.
    rect.SetAnchoredPosition({local.x - (p.x + p.width * anchor.x), local.y - (p.y + p.height * anchor.y)});
}

// Pins `rect` to the screen rectangle `corners` under its present parent: anchored at the parent's
// centre, sized and placed in the parent's space.
void PinTo(engine::ui::RectTransform& rect, const std::array<engine::Vector3, 4>& corners) {
    const engine::ui::RectTransform* parent = rect.Parent();
    if (parent == nullptr) return;
    const engine::Transform& space = parent->GetTransform();
    // Corners 0 and 2 are diagonal opposites, enough to give the size in the parent's space.
    const engine::Vector3 min = space.InverseTransformPoint(corners[0]);
    const engine::Vector3 max = space.InverseTransformPoint(corners[2]);
    const engine::Vector3 scale = rect.GetTransform().GetLocalScale();
    rect.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    // With both anchors on one point the size delta is the full size. The rect's own scale is
    // divided out because it is applied again on drawing: an area 300 wide at scale 1.5 gets 200.
    // A zero scale counts as 1 to avoid dividing by zero.
    rect.SetSizeDelta({(max.x - min.x) / (scale.x != 0.0f ? scale.x : 1.0f),
                       (max.y - min.y) / (scale.y != 0.0f ? scale.y : 1.0f)});
    const engine::Vector2 pivot = rect.GetPivot();
    // The pivot's world point lies between the two corners in proportion: with a pivot of 0.5 and
    // corners at x 100 and 300 it is 200.
    PlaceAt(rect, {corners[0].x + (corners[2].x - corners[0].x) * pivot.x,
                   corners[0].y + (corners[2].y - corners[0].y) * pivot.y, corners[0].z});
}

}  // namespace

// Gives null when a required node is missing, so the other methods use those nodes without testing
// them. Only the OK button may be absent, and it is tested wherever it is used.
std::unique_ptr<MenuTutorialPopupView> MenuTutorialPopupView::Bind(engine::GameObject& root) {
    auto view = std::make_unique<MenuTutorialPopupView>();
    view->_blocker = FindUiNode(root, "Blocker");
    view->_scrim = FindUiNode(root, "Scrim");
    view->_foreground = FindUiNode(root, "Foreground");
    view->_bubble = FindUiNode(root, "Bubble");
    engine::GameObject* text = FindUiNode(root, "Bubble/Text");
    engine::GameObject* ok = FindUiNode(root, "Bubble/OkButton");
    view->_text = text != nullptr ? text->GetComponent<engine::ui::Text>() : nullptr;
    view->_okButton = ok != nullptr ? ok->GetComponent<engine::ui::Button>() : nullptr;
    if (view->_blocker == nullptr || view->_scrim == nullptr || view->_foreground == nullptr ||
        view->_bubble == nullptr || view->_text == nullptr)
        return nullptr;
    return view;
}

void MenuTutorialPopupView::ShowTutorial(bool showScrim) {
    _scrim->SetActive(showScrim);
    // The blocker goes on whether or not the scrim is wanted.
    _blocker->SetActive(true);
}

void MenuTutorialPopupView::ShowPopup(const engine::ui::RectTransform& attachedTo, engine::Vector3 offset,
                                      const std::string& text, bool isOnLeft, bool hasOkButton,
                                      std::function<void()> okButtonCallback) {
    // Only the address is kept and Follow reads it again later, so the control must stay alive
    // until HidePopup clears it.
    _attachedTo = &attachedTo;
    _offset = offset;
    _isOnLeft = isOnLeft;
    // Placing the bubble before it is activated keeps it from appearing at its previous position.
    Follow();
    _bubble->SetActive(true);
    _text->SetText(text);
    if (_okButton == nullptr) return;
    _okButton->GetGameObject().SetActive(hasOkButton);
    // The previous listener has to go before the callback is replaced; otherwise one press would
    // run the new callback twice.
    UnregisterPopup();
    _okButtonCallback = std::move(okButtonCallback);
    if (_okButtonCallback) _okToken = _okButton->onClick.Add([this] { _okButtonCallback(); });
}

void MenuTutorialPopupView::Follow() {
    if (_attachedTo == nullptr) return;
    const std::array<engine::Vector3, 4> corners = _attachedTo->GetWorldCorners();
    // Taking the extremes of all four corners gives an upright box even when the control is
    // rotated or flipped.
    float minX = corners[0].x, maxX = corners[0].x, minY = corners[0].y, maxY = corners[0].y;
    for (const engine::Vector3& corner : corners) {
        minX = std::min(minX, corner.x);
        maxX = std::max(maxX, corner.x);
        minY = std::min(minY, corner.y);
        maxY = std::max(maxY, corner.y);
    }
    // The bubble's near edge meets the control: its right edge when it sits on the left.
    engine::ui::RectTransform& bubble = engine::ui::EnsureRectTransform(*_bubble);
    bubble.SetPivot({_isOnLeft ? 1.0f : 0.0f, 0.5f});
    // A positive x offset moves the bubble away from the control on either side, whereas y is
    // added the same way for both. With a control from x 500 to 600 and an offset of 10, the
    // bubble's near edge is at 490 on the left or 610 on the right.
    const float x = _isOnLeft ? minX - _offset.x : maxX + _offset.x;
    const float y = minY + (maxY - minY) * 0.5f + _offset.y;
    PlaceAt(bubble, {x, y, 0.0f});
    // Its pointer on the edge that faces the control.
    if (engine::GameObject* pointer = FindUiNode(*_bubble, "Pointer")) {
        const float edge = _isOnLeft ? 1.0f : 0.0f;
        engine::ui::EnsureRectTransform(*pointer).SetAnchors({edge, 0.5f}, {edge, 0.5f});
    }
}

// Drops the listener but leaves the stored callback alone, so the callback can call this while it
// is itself running. Zeroing the token makes a second call do nothing.
void MenuTutorialPopupView::UnregisterPopup() {
    if (_okButton != nullptr && _okToken != 0) _okButton->onClick.Remove(_okToken);
    _okToken = 0;
}

void MenuTutorialPopupView::HidePopup() {
    _scrim->SetActive(false);
    _bubble->SetActive(false);
    _blocker->SetActive(false);
    _attachedTo = nullptr;
    UnregisterPopup();
}

bool MenuTutorialPopupView::ScrimShown() const {
    return _scrim->ActiveSelf();
}
bool MenuTutorialPopupView::BlockerShown() const {
    return _blocker->ActiveSelf();
}
bool MenuTutorialPopupView::BubbleShown() const {
    return _bubble->ActiveSelf();
}

// The lookup is a replaceable function; by default it searches the engine's objects by name.
MenuTutorialScripter::MenuTutorialScripter()
    : FindObject([](std::string_view name) { return engine::GameObject::Find(name); }) {}

// The signals were registered with this object's address, so it must be taken off them before it
// goes away.
MenuTutorialScripter::~MenuTutorialScripter() {
    Dispose();
}

bool MenuTutorialScripter::UseOverlay(engine::GameObject& root) {
    _ownedView = MenuTutorialPopupView::Bind(root);
    if (!_ownedView) return false;
    View = _ownedView.get();
    // Lifted controls go to the view's foreground node, which is where the overlay component is
    // added.
    Overlay = &View->Foreground().AddComponent<OverlayView>();
    return true;
}

void MenuTutorialScripter::Initialize() {
    if (_listening) return;
    _listening = true;
    if (MenuChangedSignal) MenuChangedSignal->Register(this, &MenuTutorialScripter::OnMenuChanged);
    if (MapChangedSignal) MapChangedSignal->Register(this, &MenuTutorialScripter::OnMapChanged);
    if (ApplicationReloadSignal)
        ApplicationReloadSignal->Register(this, &MenuTutorialScripter::OnApplicationReload);
}

void MenuTutorialScripter::Tick() {
    for (const Placement& placement : _placements) {
        if (placement.Parent == nullptr) continue;
        const std::string slot = placement.Rect->GetGameObject().GetName() + "Placeholder";
        // The lifted control's former parent is searched for a node named after it, such as
        // StoreButtonPlaceholder. Pinning the control to that node lets it follow layout changes
        // beneath the overlay; without such a node it stays where it is.
        engine::GameObject* placeholder = FindUiNode(*placement.Parent, slot);
        if (const auto* rect =
                placeholder != nullptr ? placeholder->GetComponent<engine::ui::RectTransform>() : nullptr)
            PinTo(*placement.Rect, rect->GetWorldCorners());
    }
    // This comes after the pinning so that the bubble is placed from the control's updated
    // corners.
    if (View != nullptr && View->BubbleShown()) View->Follow();
}

void MenuTutorialScripter::Dispose() {
    if (!_listening) return;
    _listening = false;
    if (MenuChangedSignal) MenuChangedSignal->UnRegister(this, &MenuTutorialScripter::OnMenuChanged);
    if (MapChangedSignal) MapChangedSignal->UnRegister(this, &MenuTutorialScripter::OnMapChanged);
    if (ApplicationReloadSignal)
        ApplicationReloadSignal->UnRegister(this, &MenuTutorialScripter::OnApplicationReload);
}

void MenuTutorialScripter::PlayTutorial(const MenuTutorial& tutorial) {
    // Stored before the script starts, because a failed lookup below calls Abandon, which must
    // find it set to release it.
    _activeTutorial = tutorial;
    switch (tutorial.Script) {
        case MenuTutorialScript::OpenStore:
            // The store button sits at the top bar's right end: its bubble opens to the left.
            HighlightButton("StoreButton", "ftue.openstore", true, FTUEStep::OpenStore);
            return;
        case MenuTutorialScript::PressPlay:
            HighlightButton("PlayButton", "ftue.pressplay", true, FTUEStep::PressPlay);
            return;
        // Nothing is highlighted here: OnMenuChanged keeps asking for a match and OnMapChanged
        // completes the tutorial.
        case MenuTutorialScript::AutoMatchmake:
            Scrim(false);
            if (MatchmakingExitDisableSignal) MatchmakingExitDisableSignal->Fire();
            return;
        // Stays active after the signal has fired; the next menu change completes it.
        case MenuTutorialScript::HideFirstPlayAgain:
            Step(FTUEStep::FinishFirstGame);
            if (HideEndRoundPlayAgainSignal) HideEndRoundPlayAgainSignal->Fire();
            return;
        case MenuTutorialScript::OutOfPlayShards: {
            engine::ui::RectTransform* shards = Find("PlayShards");
            if (shards == nullptr) return;
            Scrim(true);
            // The control gets no press handler, so only the bubble's OK button completes this
            // tutorial.
            Lift(*shards, {});
            Bubble(*shards, {0.01f, 0.0f, 0.0f}, "ftue.outofplayshards", true, [this] {
                if (View != nullptr) View->UnregisterPopup();
                Hide();
                Complete();
            });
            return;
        }
        case MenuTutorialScript::None:
            // Nothing would ever advance it: the menus are released instead of staying locked.
            Abandon("Tutorial has no script: " + tutorial.Name);
            return;
        default:
            Abandon(std::string("Script is not handled by the tutorial service: ") +
                    MenuTutorialScriptName(tutorial.Script));
            return;
    }
}

void MenuTutorialScripter::HighlightButton(std::string_view name, std::string_view key, bool onLeft,
                                           FTUEStep step) {
    engine::ui::RectTransform* control = Find(name);
    if (control == nullptr) return;
    Scrim(true);
    Lift(*control, [this, step] {
        // Hiding comes before completing, so if the completion callback starts another tutorial,
        // its bubble is not taken down here.
        Hide();
        Complete();
        Step(step);
    });
    Bubble(*control, {}, key, onLeft);
}

// A failed lookup has already abandoned the tutorial when this returns null, so callers just
// return.
engine::ui::RectTransform* MenuTutorialScripter::Find(std::string_view name) {
    engine::GameObject* found = FindObject ? FindObject(name) : nullptr;
    auto* rect = found != nullptr ? found->GetComponent<engine::ui::RectTransform>() : nullptr;
    if (rect == nullptr) Abandon("Could not find " + std::string(name));
    return rect;
}

void MenuTutorialScripter::Scrim(bool on) {
    if (View != nullptr) View->ShowTutorial(on);
}

void MenuTutorialScripter::Lift(engine::ui::RectTransform& control, std::function<void()> handler) {
    if (Overlay != nullptr) {
        // The control keeps its place on screen while lifted, and its own anchoring once put back.
        const std::array<engine::Vector3, 4> corners = control.GetWorldCorners();
        engine::Transform* parent = control.GetTransform().GetParent();
        // Parent, anchors, position and size are recorded before the move to the foreground
        // changes the parent; Hide needs the original values to put the control back.
        _placements.push_back({&control, parent != nullptr ? &parent->GetGameObject() : nullptr,
                               control.GetAnchorMin(), control.GetAnchorMax(), control.GetAnchoredPosition(),
                               control.GetSizeDelta()});
        Overlay->MoveToForeground(control.GetGameObject().GetTransform());
        PinTo(control, corners);
    }
    if (!handler) return;
    auto* button = control.GetGameObject().GetComponentInChildren<engine::ui::Button>();
    if (button == nullptr) return;
    _pressed.push_back({button, button->onClick.Add(std::move(handler))});
}

void MenuTutorialScripter::Bubble(engine::ui::RectTransform& control, engine::Vector3 offset,
                                  std::string_view key, bool onLeft, std::function<void()> okHandler) {
    if (View == nullptr) return;
    // Must be read before the handler is moved into the call below, since a moved-from function no
    // longer tells whether it was set.
    const bool hasOk = static_cast<bool>(okHandler);
    View->ShowPopup(control, offset, Loc::TranslateOrKey(key), onLeft, hasOk, std::move(okHandler));
}

void MenuTutorialScripter::Hide() {
    for (const Pressed& pressed : _pressed) pressed.Button->onClick.Remove(pressed.Token);
    _pressed.clear();
    if (View != nullptr) View->HidePopup();
    // Controls go back to their own parents first, because the anchors and positions restored
    // below are relative to the parent.
    if (Overlay != nullptr) Overlay->ResetAll();
    for (const Placement& placement : _placements) {
        placement.Rect->SetAnchors(placement.AnchorMin, placement.AnchorMax);
        placement.Rect->SetSizeDelta(placement.SizeDelta);
        placement.Rect->SetAnchoredPosition(placement.AnchoredPosition);
    }
    _placements.clear();
}

void MenuTutorialScripter::Complete() {
    if (!_activeTutorial) {
        if (Logger) Logger->LogError("Trying to complete null tutorial!", {});
        return;
    }
    // The tutorial is taken out and the active slot emptied before the callback runs, so a
    // tutorial started from inside it is not wiped afterwards.
    const MenuTutorial tutorial = std::move(*_activeTutorial);
    _activeTutorial.reset();
    if (_completed) _completed(tutorial);
}

void MenuTutorialScripter::Abandon(const std::string& error) {
    // The message is passed as an argument, not as the format, so braces in a tutorial or control
    // name are not read as placeholders.
    if (Logger) Logger->LogError("{0}", {error});
    Hide();
    _activeTutorial.reset();
}

void MenuTutorialScripter::Step(FTUEStep step) {
    if (ReportStep) ReportStep(step);
}

void MenuTutorialScripter::OnMenuChanged(const app::MenuChangeData& data) {
    if (!_activeTutorial) return;
    switch (_activeTutorial->Script) {
        case MenuTutorialScript::HideFirstPlayAgain:
            Complete();
            Step(FTUEStep::LeaveFirstEoR);
            return;
        case MenuTutorialScript::AutoMatchmake: {
            const auto screen = static_cast<std::int32_t>(data.NewScreen);
            // Asking again while searching or voting would disturb a match already under way, so
            // screens 29 and 31 are left out; a change to screen 5, for example, asks for playlist
            // 0.
            if (screen != MapVotingScreen && screen != MatchmakingSearchingScreen && ConnectViaMatchmaking)
                ConnectViaMatchmaking(0);
            return;
        }
        default:
            return;
    }
}

void MenuTutorialScripter::OnMapChanged(const std::int32_t&) {
    if (!_activeTutorial || _activeTutorial->Script != MenuTutorialScript::AutoMatchmake) return;
    Complete();
    Step(FTUEStep::AutoMatchmakeFirstGame);
}

// Unlike Abandon this logs no error, and the completion callback is not called.
void MenuTutorialScripter::OnApplicationReload() {
    if (!_activeTutorial) return;
    Hide();
    _activeTutorial.reset();
}

}  // namespace skyrend::ui
