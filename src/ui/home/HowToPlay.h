#pragma once
// The how-to-play guide: pages in a snapping carousel with page dots, left and right arrows and an
// automatic advance every ScrollDelay seconds (wrapping from the last page to the first), paused for
// PostDragScrollDelay after the player drags. Pages that speak of the controls carry one text per kind of
// control (touch, keyboard and mouse, gamepad); only the current kind's shows, and it follows a switch
// between mouse and gamepad. HowToPlayTutorialPopup holds it in a pop-up opened from the
// matchmaking search screen and the home screen. SkillzInfoPopup is the home screen's about pop-up: a
// button to the maker's page (a content setting, opened only when it is an http or https address) and a
// close button. Main thread only.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/Screen.h"
#include "foundation/di/ZarvoBehaviour.h"
#include "ui/home/LobbyScreens.h"
#include "ui/overlays/OtherMenuSystem.h"

namespace engine {
class GameObject;
}
namespace engine::ui {
class Button;
class RectTransform;
}  // namespace engine::ui

namespace skyrend::ui {

class ScrollCarousel;

class HowToPlayTutorial : public zarvo::ZarvoBehaviour {
public:
    static constexpr float ScrollDelay = 5.0f;
    static constexpr float PostDragScrollDelay = 15.0f;

    // Designer references.
    std::vector<engine::ui::RectTransform*> _contents;
    ScrollCarousel* _carousel = nullptr;
    // One per page; their "Active" look is the node being shown. There may be more dots than pages.
    std::vector<engine::GameObject*> _indexDots;
    engine::ui::Button* _leftArrowButton = nullptr;
    engine::ui::Button* _rightArrowButton = nullptr;
    bool _autoScrolls = true;
    MenuSound _generalButtonPressed;
    // The texts of each kind of control; the others' are hidden.
    std::vector<engine::GameObject*> _touchTexts;
    std::vector<engine::GameObject*> _desktopTexts;
    std::vector<engine::GameObject*> _gamepadTexts;
    // The engine's clock by default.
    std::function<double()> Now;
    // Whether the controls are the touch screen's; the platform's by default.
    bool TouchScreen = engine::Platform::IsMobile();

    enum class Controls { Touch, Desktop, Gamepad };
    // The gamepad's while the current event system's input module is the gamepad's (the scenes' input
    // selection switches it; the pop-up layer outlives them), else the keyboard and mouse's.
    Controls CurrentControls() const;
    // Shows the texts of the current kind of control (again each frame it changes).
    void ShowControlTexts();

    // Back to the first page with a full wait before the next advance.
    void RefreshContents();
    int LitIndex() const { return _litIndex; }
    double NextAutoScrollTime() const { return _nextAutoScrollTime; }

    void OnPageChanged(int index);
    void OnDragEnded();
    void PressLeft();
    void PressRight();

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    double Clock() const;
    int PageCount() const { return static_cast<int>(_contents.size()); }
    int CurrentIndex() const;
    void Light(int index);

    double _nextAutoScrollTime = 0.0;
    int _litIndex = 0;
    std::vector<std::pair<engine::ui::Button*, std::uint64_t>> _clicks;
    std::uint64_t _indexChanged = 0;
    std::uint64_t _dragEnded = 0;
    Controls _shownControls = Controls::Touch;
};

class HowToPlayTutorialPopup : public OtherMenu {
public:
    HowToPlayTutorial* _tutorial = nullptr;
    engine::ui::Button* _closeButton = nullptr;
    MenuSound _closeButtonAudioEvent;

    void OnMenuOpened() override;
    void OnMenuClosed() override;
    void OnPointerClick(engine::ui::PointerEventData& eventData) override;

private:
    void CloseWithSound();

    std::uint64_t _closeClick = 0;
};

class SkillzInfoPopup : public OtherMenu {
public:
    engine::ui::Button* _visitButton = nullptr;
    engine::ui::Button* _exitButton = nullptr;
    std::string VisitURL;
    // Opens an address in the system browser.
    std::function<void(const std::string&)> OpenAddress;

    void OnMenuOpened() override;
    void OnMenuClosed() override;
    void Visit();

private:
    std::vector<std::pair<engine::ui::Button*, std::uint64_t>> _clicks;
};

}  // namespace skyrend::ui
