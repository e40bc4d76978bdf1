#pragma once
// Paged scrolling over the engine's scroll view. ScrollCarousel turns a row (or column) of equally sized
// pages into a carousel: a fling ends on the nearest page, a wheel notch moves one page, a tap on a page
// scrolls to it, and IndexChanged reports the page it settles on, once per scroll. ScrollSnap moves a list's
// content at once so that an entry comes into view. The content sits at page i when its local position is the
// negated position of page i.

#include <functional>
#include <memory>
#include <vector>

#include "engine/Color.h"
#include "engine/Event.h"
#include "engine/Math.h"
#include "engine/ui/EventSystem.h"
#include "foundation/di/ZarvoBehaviour.h"

namespace engine {
class Animator;
class Sprite;
class Transform;
}  // namespace engine
namespace engine::ui {
class Image;
class RectTransform;
class ScrollRect;
}  // namespace engine::ui

namespace skyrend::ui {

class ScrollCarousel : public zarvo::ZarvoBehaviour,
                       public engine::ui::IBeginDragHandler,
                       public engine::ui::IEndDragHandler,
                       public engine::ui::IPointerClickHandler,
                       public engine::ui::IScrollHandler {
public:
    static constexpr float DefaultScrollRate = 7.5f;

    engine::Event<int> IndexChanged;
    engine::Event<> Focused;
    engine::Event<> DragEnded;

    // Designer data.
    engine::ui::ScrollRect* ScrollView = nullptr;
    engine::ui::RectTransform* Content = nullptr;
    float ScrollRate = DefaultScrollRate;
    bool LimitFastScroll = false;

    int CurrentIndex = 0;

    void SnapTo(int index);
    void ScrollTo(int index);
    void SetIndex(int index);
    void RefreshContent();
    void RefreshWithElements(const std::vector<engine::ui::RectTransform*>& pages);
    int GetClosestContentIndex() const;
    int FindClosestIndex(engine::Vector3 localPosition) const;
    static engine::Vector3 GetDisplacement(engine::Vector2 velocity, float decelerationRate);

    bool IsScrolling() const { return _isLerping; }
    const std::vector<engine::ui::RectTransform*>& Pages() const { return _elements; }

    void OnBeginDrag(engine::ui::PointerEventData& e) override;
    void OnEndDrag(engine::ui::PointerEventData& e) override;
    void OnPointerClick(engine::ui::PointerEventData& e) override;
    // After the scroll view's own wheel step: on to the neighbouring page the wheel points at, so the
    // content never rests between pages.
    void OnScroll(engine::ui::PointerEventData& e) override;

protected:
    void Update() override;

private:
    bool InRange(int index) const;
    engine::Vector3 PagePosition(int index) const;
    engine::Vector3 ContentPosition() const;
    void MoveContent(engine::Vector3 local);
    void TakeFocus();

    std::vector<engine::ui::RectTransform*> _elements;
    float _elementWidth = 0.0f;
    bool _isDragging = false;
    bool _isLerping = false;
    engine::Vector3 _lerpTarget{};
    int _lerpTargetIndex = 0;
    bool _hasSetLerpIndex = false;
};

// A carousel of pictures made from sprites or plain colours, one page each, forwarding the carousel's page
// and focus to two callbacks.
class ImageCarousel : public zarvo::ZarvoBehaviour {
public:
    using ChangedCallback = std::function<void(int index)>;
    using FocusedCallback = std::function<void()>;
    // Makes one page under `parent`; a plain image of ImageSize unless set.
    using ImageMaker = std::function<engine::ui::Image*(engine::Transform& parent)>;

    // Designer data.
    ScrollCarousel* Carousel = nullptr;
    engine::Transform* Content = nullptr;
    engine::Vector2 ImageSize{120.0f, 120.0f};
    engine::Animator* AnimatorRef = nullptr;
    ImageMaker MakeImage;

    // Adds a page per sprite (or colour) after the pages already there, then rereads the carousel.
    void Init(const std::vector<std::shared_ptr<engine::Sprite>>& sprites, ChangedCallback changed,
              FocusedCallback focused);
    void Init(const std::vector<engine::Color>& colors, ChangedCallback changed, FocusedCallback focused);
    void SetIndex(int index);
    void SetHighlighted(bool focused);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    engine::ui::Image* NewImage();
    bool Ready(ChangedCallback& changed, FocusedCallback& focused);

    ChangedCallback _changedCallback;
    FocusedCallback _focusedCallback;
    engine::EventToken _indexToken = 0;
    engine::EventToken _focusToken = 0;
};

class ScrollSnap : public zarvo::ZarvoBehaviour {
public:
    // Designer data: the list's view and content rectangles.
    engine::ui::RectTransform* ListScroll = nullptr;
    engine::ui::RectTransform* ListContent = nullptr;

    // For a content anchored at the view's top-left corner this puts the entry's pivot at the view's centre.
    void SnapTo(engine::Transform* entry);
    void Reset();
};

}  // namespace skyrend::ui
