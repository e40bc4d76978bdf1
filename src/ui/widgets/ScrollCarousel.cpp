/*
 * Moves a content rectangle so that it comes to rest on pages. Drags, clicks and wheel notches all
 * end in ScrollTo, which records a target that Update eases towards, while SnapTo jumps there at
 * once; both report through SetIndex. The page list and page width come from RefreshContent or
 * RefreshWithElements, one of which must run before any scrolling. ImageCarousel fills such a
 * carousel with images and passes its events on, and ScrollSnap places a plain list's content
 * without any animation.
 */
#include "ui/widgets/ScrollCarousel.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/animation/Animator.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UiSystem.h"
#include "ui/widgets/UiPlacement.h"

namespace skyrend::ui {

bool ScrollCarousel::InRange(int index) const {
    if (index >= 0 && index < static_cast<int>(_elements.size())) return true;
    // An empty carousel also ends here, since no index is valid: the end of a drag then logs this
    // and starts no scroll.
    LogError("The index is out of range: " + std::to_string(index));
    return false;
}

engine::Vector3 ScrollCarousel::PagePosition(int index) const {
    const engine::ui::RectTransform* page = _elements[static_cast<std::size_t>(index)];
    // A page at x = 800 needs the content at x = -800. A null page yields the origin.
    return page != nullptr ? -page->GetGameObject().GetTransform().GetLocalPosition() : engine::Vector3{};
}

engine::Vector3 ScrollCarousel::ContentPosition() const {
    return Content != nullptr ? Content->GetGameObject().GetTransform().GetLocalPosition()
                              : engine::Vector3{};
}

void ScrollCarousel::MoveContent(engine::Vector3 local) {
    if (Content != nullptr) SetUiLocalPosition(*Content, local);
}

int ScrollCarousel::FindClosestIndex(engine::Vector3 localPosition) const {
    int best = 0;
    float bestDistance = std::numeric_limits<float>::infinity();
    for (std::size_t i = 0; i < _elements.size(); ++i) {
        if (_elements[i] == nullptr) continue;
        // With the content at x = -500 and pages at 0, 400 and 800, the distances are 500, 100 and
        // 300, so page 1 wins. Null pages are skipped, a tie goes to the lower index, and no pages
        // at all gives 0.
        const float distance = engine::Vector3::Distance(
            -localPosition, _elements[i]->GetGameObject().GetTransform().GetLocalPosition());
        if (distance < bestDistance) {
            bestDistance = distance;
            best = static_cast<int>(i);
        }
    }
    return best;
}

int ScrollCarousel::GetClosestContentIndex() const {
    return FindClosestIndex(ContentPosition());
}

engine::Vector3 ScrollCarousel::GetDisplacement(engine::Vector2 velocity, float decelerationRate) {
    // Estimates the glide of a fling without simulating it: a velocity of 1000 with a rate of
    // 0.135 is scaled by exp(-1.135), about 0.321, and so lands some 321 units further on.
    const float factor = std::exp(-(decelerationRate + 1.0f));
    return {velocity.x * factor, velocity.y * factor, 0.0f};
}

void ScrollCarousel::SnapTo(int index) {
    if (!InRange(index)) return;
    // Leftover inertia in the scroll view would otherwise carry the content off the page again.
    if (ScrollView != nullptr) ScrollView->StopMovement();
    MoveContent(PagePosition(index));
    SetIndex(index);
}

void ScrollCarousel::ScrollTo(int index) {
    if (!InRange(index)) return;
    if (ScrollView != nullptr) ScrollView->StopMovement();
    // The position is taken once, so a layout change during the scroll needs a new call. Calling
    // again midway simply redirects the scroll, and a page not yet reported is then never
    // reported.
    _lerpTarget = PagePosition(index);
    _lerpTargetIndex = index;
    _hasSetLerpIndex = false;
    _isLerping = true;
}

void ScrollCarousel::SetIndex(int index) {
    // Neither checks the range nor moves the content, and raises the event even when the index is
    // unchanged.
    CurrentIndex = index;
    IndexChanged.Invoke(index);
}

void ScrollCarousel::Update() {
    if (Content == nullptr || !_isLerping) return;
    // Unscaled time keeps the scroll running while the game's time scale is zero. Each frame
    // covers a share of the remaining distance, 7.5 x 0.016 = 0.12 at the default rate, and the
    // clamp stops a long frame from overshooting.
    const float t = std::clamp(ScrollRate * engine::Time::UnscaledDeltaTime(), 0.0f, 1.0f);
    const engine::Vector3 position = engine::Vector3::Lerp(ContentPosition(), _lerpTarget, t);
    MoveContent(position);
    const float remaining = engine::Vector3::Distance(ContentPosition(), _lerpTarget);
    if (remaining < 0.05f) _isLerping = false;
    // The page is reported once it is less than half a page width away, before the motion ends.
    // While _elementWidth is still 0 this cannot hold, so the pages must have been measured.
    if (!_hasSetLerpIndex && remaining < _elementWidth * 0.5f) {
        // Set before the event, so a listener that calls ScrollTo can clear the flag again for its
        // own target.
        _hasSetLerpIndex = true;
        SetIndex(_lerpTargetIndex);
    }
}

void ScrollCarousel::TakeFocus() {
    if (engine::ui::EventSystem* events = engine::ui::EventSystem::Current())
        events->SetSelectedGameObject(&GetGameObject());
    Focused.Invoke();
}

void ScrollCarousel::OnBeginDrag(engine::ui::PointerEventData&) {
    TakeFocus();
    _isDragging = true;
    // Otherwise Update would keep pulling the content towards the old target against the drag.
    _isLerping = false;
}

void ScrollCarousel::OnEndDrag(engine::ui::PointerEventData&) {
    _isDragging = false;
    if (ScrollView == nullptr || Content == nullptr) return;
    const bool horizontal = ScrollView->axis == engine::ui::ScrollRect::Axis::Horizontal;
    // Must be read before ScrollTo, which stops the scroll view's movement.
    const float speed = ScrollView->GetVelocity();
    const engine::Vector2 velocity = horizontal ? engine::Vector2{speed, 0.0f} : engine::Vector2{0.0f, speed};
    const engine::Vector3 landing =
        ContentPosition() + GetDisplacement(velocity, ScrollView->decelerationRate);
    int target = FindClosestIndex(landing);
    if (LimitFastScroll) {
        const int nearest = GetClosestContentIndex();
        const int last = static_cast<int>(_elements.size()) - 1;
        if (target > nearest) target = std::min(last, CurrentIndex + 1);
        if (target < nearest) target = std::max(0, CurrentIndex - 1);
    }
    ScrollTo(target);
    // Raised after ScrollTo, so listeners already find the closing scroll under way.
    DragEnded.Invoke();
}

void ScrollCarousel::OnPointerClick(engine::ui::PointerEventData& e) {
    engine::GameObject* pressed = e.rawPointerPress != nullptr ? e.rawPointerPress : e.pointerPress;
    if (_isDragging || pressed == nullptr) return;
    TakeFocus();
    for (std::size_t i = 0; i < _elements.size(); ++i) {
        // Only a press on the page's own object scrolls to it; a press on one of its children just
        // takes the focus.
        if (_elements[i] != nullptr && &_elements[i]->GetGameObject() == pressed) {
            ScrollTo(static_cast<int>(i));
            return;
        }
    }
}

void ScrollCarousel::OnScroll(engine::ui::PointerEventData& e) {
    if (_isDragging || _elements.empty() || ScrollView == nullptr) return;
    const bool horizontal = ScrollView->axis == engine::ui::ScrollRect::Axis::Horizontal;
    // As the scroll view reads the wheel: up (or left) shows the content before, on either axis.
    const float wheel = horizontal && e.scrollDelta.x != 0.0f ? e.scrollDelta.x : e.scrollDelta.y;
    if (wheel == 0.0f) return;
    // Quick notches add up: at page 1 and on the way to 2, another notch heads for 3 instead of 2
    // again.
    const int from = _isLerping ? _lerpTargetIndex : CurrentIndex;
    const int last = static_cast<int>(_elements.size()) - 1;
    // At either end this targets the same page again, which brings back content that the scroll
    // view's own wheel step has moved.
    ScrollTo(std::clamp(wheel > 0.0f ? from - 1 : from + 1, 0, last));
}

void ScrollCarousel::RefreshContent() {
    if (Content == nullptr) return;
    _elements.clear();
    engine::Transform& content = Content->GetGameObject().GetTransform();
    for (std::size_t i = 0; i < content.ChildCount(); ++i) {
        // Children without a RectTransform are skipped, so a page index can be lower than the
        // child index. CurrentIndex is left as it was and no event is raised.
        if (auto* page = content.GetChild(i).GetGameObject().GetComponent<engine::ui::RectTransform>())
            _elements.push_back(page);
    }
    // Page positions and widths depend on the layout, so it is rebuilt before the width is read.
    engine::ui::LayoutRebuilder::ForceRebuildLayoutImmediate(*Content);
    if (!_elements.empty() && _elements.front() != nullptr)
        _elementWidth = _elements.front()->GetRect().width;
}

void ScrollCarousel::RefreshWithElements(const std::vector<engine::ui::RectTransform*>& pages) {
    // Pages keep the caller's order and may include nulls. The pointers are not owned, so refresh
    // again before using the carousel once a page is destroyed.
    _elements = pages;
    if (Content != nullptr) engine::ui::LayoutRebuilder::ForceRebuildLayoutImmediate(*Content);
    if (!_elements.empty() && _elements.front() != nullptr)
        _elementWidth = _elements.front()->GetRect().width;
    SetIndex(0);
}

void ImageCarousel::Awake() {
    ZarvoBehaviour::Awake();
    if (Carousel == nullptr) return;
    // The callbacks are looked up when the event fires, so Init can replace them without
    // subscribing again. The lambdas capture this, which is why OnDestroy has to remove both.
    _indexToken = Carousel->IndexChanged.Add([this](int index) {
        if (_changedCallback) _changedCallback(index);
    });
    _focusToken = Carousel->Focused.Add([this] {
        if (_focusedCallback) _focusedCallback();
    });
}

void ImageCarousel::OnDestroy() {
    // The carousel may be destroyed first, and its events with it.
    if (Carousel != nullptr && engine::IsAlive(Carousel)) {
        Carousel->IndexChanged.Remove(_indexToken);
        Carousel->Focused.Remove(_focusToken);
    }
    ZarvoBehaviour::OnDestroy();
}

engine::ui::Image* ImageCarousel::NewImage() {
    // Content is dereferenced unchecked here; Ready has to succeed first, as both Init overloads
    // ensure.
    if (MakeImage) return MakeImage(*Content);
    engine::GameObject& object = engine::GameObject::Create("Image");
    engine::ui::RectTransform& rect = engine::ui::EnsureRectTransform(object);
    if (auto* parent = Content->GetGameObject().GetComponent<engine::ui::RectTransform>())
        rect.SetParent(parent, false);
    else
        object.GetTransform().SetParent(Content, false);
    rect.SetSizeDelta(ImageSize);
    return &object.AddComponent<engine::ui::Image>();
}

bool ImageCarousel::Ready(ChangedCallback& changed, FocusedCallback& focused) {
    if (Carousel == nullptr || Content == nullptr) return false;
    // The arguments are moved from only once both references are present; on failure the earlier
    // callbacks stay in force.
    _changedCallback = std::move(changed);
    _focusedCallback = std::move(focused);
    return true;
}

void ImageCarousel::Init(const std::vector<std::shared_ptr<engine::Sprite>>& sprites, ChangedCallback changed,
                         FocusedCallback focused) {
    if (!Ready(changed, focused)) return;
    for (const auto& sprite : sprites) {
        // A maker that returns null adds no page for this sprite, so the pages after it move down
        // one index.
        if (engine::ui::Image* image = NewImage()) image->sprite = sprite;
    }
    // The carousel rereads its own Content, so that must be the container the images were added
    // to.
    Carousel->RefreshContent();
}

void ImageCarousel::Init(const std::vector<engine::Color>& colors, ChangedCallback changed,
                         FocusedCallback focused) {
    if (!Ready(changed, focused)) return;
    for (const engine::Color& color : colors) {
        if (engine::ui::Image* image = NewImage()) image->color = color;
    }
    Carousel->RefreshContent();
}

void ImageCarousel::SetIndex(int index) {
    // SnapTo raises IndexChanged, so the changed callback runs for this call too.
    if (Carousel != nullptr) Carousel->SnapTo(index);
}

void ImageCarousel::SetHighlighted(bool focused) {
    if (AnimatorRef != nullptr) AnimatorRef->SetBool("Active", focused);
}

void ScrollSnap::SnapTo(engine::Transform* entry) {
    if (ListContent == nullptr || ListScroll == nullptr || entry == nullptr) return;
    if (engine::ui::RectTransform* root = ListScroll)
        engine::ui::LayoutRebuilder::ForceRebuildLayoutImmediate(*root);
    const engine::Transform& view = ListScroll->GetGameObject().GetTransform();
    // Both points are taken in the view's local space, and only their difference counts, so the
    // current scroll offset cancels out.
    const engine::Vector3 c =
        view.InverseTransformPoint(ListContent->GetGameObject().GetTransform().GetPosition());
    const engine::Vector3 e = view.InverseTransformPoint(entry->GetPosition());
    const engine::Rect rect = ListScroll->GetRect();
    // In a view 300 high, an entry 400 below the content's origin gives y = 400 - 150 = 250: the
    // content rises by 250 and the entry ends 150 below the top, halfway down.
    ListContent->SetAnchoredPosition({c.x - e.x + rect.width * 0.5f, c.y - e.y - rect.height * 0.5f});
}

void ScrollSnap::Reset() {
    if (ListContent != nullptr) ListContent->SetAnchoredPosition({0.0f, 0.0f});
}

}  // namespace skyrend::ui
