#pragma once
// The how-to-play guide: pages in a snapping carousel with page dots, left and right arrows and an
// automatic advance every ScrollDelay seconds (wrapping from the last page to the first), paused for
// PostDragScrollDelay after the player drags. HowToPlayTutorialPopup holds it in a pop-up opened from the
// matchmaking search screen and the home screen. SkillzInfoPopup is the home screen's about pop-up: a
// button to the maker's page (a content setting, opened only when it is an http or https address) and a
// close button. Main thread only.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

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
    // The engine's clock by default.
    std::function<double()> Now;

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
