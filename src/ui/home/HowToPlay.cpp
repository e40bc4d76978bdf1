/*
 * Runs a paged guide and the two pop-ups around it. The carousel's index and drag events feed the
 * page dots, the arrows and one shared deadline for the next automatic advance, which Update
 * checks against the clock each frame. Arrow presses and the automatic advance only ask the
 * carousel to scroll; the arrows and the deadline follow when its index event comes back. Handlers
 * capture `this`, so each is stored with its token and removed on destroy or on closing.
 */
#include "ui/home/HowToPlay.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "ui/home/NewsFeed.h"
#include "ui/widgets/ScrollCarousel.h"

namespace skyrend::ui {

void HowToPlayTutorial::Awake() {
    ZarvoBehaviour::Awake();
    // Hides the dots that have no page: with 3 pages and 5 dots, dots 3 and 4 go dark here, and
    // Light never touches them again.
    for (std::size_t i = 0; i < _indexDots.size(); ++i)
        if (static_cast<int>(i) >= PageCount() && engine::IsAlive(_indexDots[i]))
            _indexDots[i]->SetActive(false);
    if (engine::IsAlive(_carousel)) {
        _indexChanged = _carousel->IndexChanged.Add([this](int index) { OnPageChanged(index); });
        _dragEnded = _carousel->DragEnded.Add([this] { OnDragEnded(); });
    }
    if (engine::IsAlive(_leftArrowButton))
        _clicks.emplace_back(_leftArrowButton, _leftArrowButton->onClick.Add([this] { PressLeft(); }));
    if (engine::IsAlive(_rightArrowButton))
        _clicks.emplace_back(_rightArrowButton, _rightArrowButton->onClick.Add([this] { PressRight(); }));
    ShowControlTexts();
}

HowToPlayTutorial::Controls HowToPlayTutorial::CurrentControls() const {
    // Touch wins without asking the event system. With no event system the cast is never tried and
    // the answer is Desktop.
    if (TouchScreen) return Controls::Touch;
    const engine::ui::EventSystem* events = engine::ui::EventSystem::Current();
    const bool gamepad = events != nullptr && dynamic_cast<const engine::ui::GamepadPointerInputModule*>(
                                                  events->CurrentInputModule()) != nullptr;
    return gamepad ? Controls::Gamepad : Controls::Desktop;
}

void HowToPlayTutorial::ShowControlTexts() {
    const Controls current = CurrentControls();
    // Remembered so that Update toggles the texts only when the kind of control differs from what
    // is on show.
    _shownControls = current;
    const auto show = [](const std::vector<engine::GameObject*>& texts, bool shown) {
        for (engine::GameObject* text : texts)
            if (engine::IsAlive(text)) text->SetActive(shown);
    };
    show(_touchTexts, current == Controls::Touch);
    show(_desktopTexts, current == Controls::Desktop);
    show(_gamepadTexts, current == Controls::Gamepad);
}

void HowToPlayTutorial::OnDestroy() {
    if (engine::IsAlive(_carousel)) {
        _carousel->IndexChanged.Remove(_indexChanged);
        _carousel->DragEnded.Remove(_dragEnded);
    }
    for (auto& [button, token] : _clicks)
        if (engine::IsAlive(button)) button->onClick.Remove(token);
    _clicks.clear();
    ZarvoBehaviour::OnDestroy();
}

double HowToPlayTutorial::Clock() const {
    return Now ? Now() : static_cast<double>(engine::Time::ScaledTime());
}

int HowToPlayTutorial::CurrentIndex() const {
    return engine::IsAlive(_carousel) ? _carousel->CurrentIndex : 0;
}

void HowToPlayTutorial::RefreshContents() {
    ShowControlTexts();
    _nextAutoScrollTime = Clock() + ScrollDelay;
    if (engine::IsAlive(_carousel)) _carousel->RefreshWithElements(_contents);
    _litIndex = 0;
    // Called directly so that the dots and arrows match page 0 even if the carousel reports no
    // index change.
    OnPageChanged(0);
}

void HowToPlayTutorial::Light(int index) {
    for (std::size_t j = 0; j < _indexDots.size() && static_cast<int>(j) < PageCount(); ++j)
        if (engine::IsAlive(_indexDots[j])) {
            // The dot's lit mark is its first child.
            engine::Transform& dot = _indexDots[j]->GetTransform();
            if (dot.ChildCount() > 0) dot.GetChild(0).GetGameObject().SetActive(static_cast<int>(j) == index);
        }
}

void HowToPlayTutorial::OnPageChanged(int index) {
    Light(index);
    _litIndex = index;
    // Taking the later time keeps a drag's longer wait. A drag ending at 100 sets 115; a page
    // change at 101 would ask for 106, and 115 stays.
    if (_autoScrolls) _nextAutoScrollTime = std::max(_nextAutoScrollTime, Clock() + ScrollDelay);
    if (engine::IsAlive(_leftArrowButton)) _leftArrowButton->SetEnabled(index != 0);
    if (engine::IsAlive(_rightArrowButton)) _rightArrowButton->SetEnabled(index != PageCount() - 1);
}

void HowToPlayTutorial::OnDragEnded() {
    if (_autoScrolls) _nextAutoScrollTime = Clock() + PostDragScrollDelay;
}

void HowToPlayTutorial::PressLeft() {
    // At the first page nothing scrolls, but the press still sounds.
    if (CurrentIndex() > 0 && engine::IsAlive(_carousel)) _carousel->ScrollTo(CurrentIndex() - 1);
    if (_generalButtonPressed) _generalButtonPressed();
}

void HowToPlayTutorial::PressRight() {
    // Without pages the bound is -1, so index 0 never scrolls.
    if (CurrentIndex() < PageCount() - 1 && engine::IsAlive(_carousel))
        _carousel->ScrollTo(CurrentIndex() + 1);
    if (_generalButtonPressed) _generalButtonPressed();
}

void HowToPlayTutorial::Update() {
    if (CurrentControls() != _shownControls) ShowControlTexts();
    if (engine::IsAlive(_carousel)) {
        // While dragging or gliding the dot follows the nearest page.
        const int closest = _carousel->GetClosestContentIndex();
        // A negative index means no page to light. Only the dot moves here; arrows and deadline
        // wait for OnPageChanged.
        if (closest != _litIndex && closest >= 0) {
            _litIndex = closest;
            Light(closest);
        }
    }
    // The deadline is not pushed on here, as OnPageChanged does that. The page count check keeps
    // an empty guide from scrolling to page 0.
    if (!_autoScrolls || Clock() < _nextAutoScrollTime || PageCount() == 0) return;
    // With 4 pages, index 1 goes to 2 and index 3 wraps to 0.
    const int next = CurrentIndex() >= PageCount() - 1 ? 0 : CurrentIndex() + 1;
    if (engine::IsAlive(_carousel)) _carousel->ScrollTo(next);
}

void HowToPlayTutorialPopup::OnMenuOpened() {
    // Added on each opening and removed on each closing, so the two must stay paired or one click
    // would run several handlers.
    if (engine::IsAlive(_closeButton)) _closeClick = _closeButton->onClick.Add([this] { CloseWithSound(); });
    if (engine::IsAlive(_tutorial)) _tutorial->RefreshContents();
}

void HowToPlayTutorialPopup::OnMenuClosed() {
    if (engine::IsAlive(_closeButton)) _closeButton->onClick.Remove(_closeClick);
}

void HowToPlayTutorialPopup::OnPointerClick(engine::ui::PointerEventData&) {
    if (IsActiveAndEnabled()) CloseWithSound();
}

void HowToPlayTutorialPopup::CloseWithSound() {
    if (_closeButtonAudioEvent) _closeButtonAudioEvent();
    Close();
}

void SkillzInfoPopup::OnMenuOpened() {
    // Skips a missing button, so `_clicks` holds just the pairs that OnMenuClosed has to undo.
    const auto bind = [this](engine::ui::Button* button, std::function<void()> handler) {
        if (engine::IsAlive(button)) _clicks.emplace_back(button, button->onClick.Add(std::move(handler)));
    };
    bind(_visitButton, [this] { Visit(); });
    bind(_exitButton, [this] { Close(); });
}

void SkillzInfoPopup::OnMenuClosed() {
    for (auto& [button, token] : _clicks)
        if (engine::IsAlive(button)) button->onClick.Remove(token);
    _clicks.clear();
}

void SkillzInfoPopup::Visit() {
    // A refused address or a missing opener makes the press do nothing; the pop-up stays open
    // either way.
    if (IsOpenableLink(VisitURL) && OpenAddress) OpenAddress(VisitURL);
}

}  // namespace skyrend::ui
