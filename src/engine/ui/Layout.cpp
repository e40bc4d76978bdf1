/*
 * Sizes and places UI rects in two passes per axis, the whole tree in x before y. The first pass
 * climbs from the leaves, where elements compute their min, preferred and flexible sizes and
 * groups sum up those of their children. The second descends from the root, where fitters size
 * their own rect and groups divide theirs among the children. Groups keep their totals per axis
 * between the passes, so CalculateLayoutInput must run before SetLayout for the same axis.
 * ForceRebuildLayoutImmediate drives this order and at the end applies the resulting rects down
 * the tree.
 */
#include "engine/ui/Layout.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

namespace {

// Throughout the layout code, axis 0 is x and width, and axis 1 is y and height.
float Axis(Vector2 v, int axis) {
    return axis == 0 ? v.x : v.y;
}

void SetAxis(Vector2& v, int axis, float value) {
    (axis == 0 ? v.x : v.y) = value;
}

float RectSize(const RectTransform& rect, int axis) {
    const Rect r = rect.GetRect();
    return axis == 0 ? r.width : r.height;
}

enum class Which { Min, Preferred, Flexible };

// Asks the object's layout elements for one size. The highest priority wins, and at equal priority
// the largest value: 80 and 120 at priority 0 give 120, but 50 at priority 1 beats both. The
// result is 0 if no element gives a value.
float Query(const RectTransform& rect, int axis, Which which) {
    float best = -1.0f;
    int bestPriority = -2147483647;
    rect.GetGameObject().ForEachComponent<ILayoutElement>([&](ILayoutElement& element) {
        // Elements that are behaviours count only while enabled; one that is not a Behaviour has
        // no such switch and is always asked.
        if (auto* behaviour = dynamic_cast<Behaviour*>(&element);
            behaviour != nullptr && !behaviour->IsEnabled()) {
            return;
        }
        const float value = which == Which::Min         ? element.MinSize(axis)
                            : which == Which::Preferred ? element.PreferredSize(axis)
                                                        : element.FlexibleSize(axis);
        // A negative size means the element has no say, so even one of high priority leaves the
        // choice to the others.
        if (value < 0.0f) {
            return;
        }
        const int priority = element.LayoutPriority();
        if (priority > bestPriority) {
            best = value;
            bestPriority = priority;
        } else if (priority == bestPriority && value > best) {
            best = value;
        }
    });
    return std::max(best, 0.0f);
}

// Children come before their parent because a group's own input is built from the sizes its
// children report. Inactive subtrees are skipped.
void CalculateBottomUp(Transform& node, int axis) {
    for (std::size_t i = 0; i < node.ChildCount(); ++i) {
        Transform& child = node.GetChild(i);
        if (child.GetGameObject().ActiveInHierarchy()) {
            CalculateBottomUp(child, axis);
        }
    }
    node.GetGameObject().ForEachComponent<ILayoutElement>([&](ILayoutElement& element) {
        if (auto* behaviour = dynamic_cast<Behaviour*>(&element);
            behaviour == nullptr || behaviour->IsEnabled()) {
            element.CalculateLayoutInput(axis);
        }
    });
}

// The node is handled before its children: a nested group can divide its rect only after the
// parent's group has given it a size.
void SetTopDown(Transform& node, int axis) {
    // Fitters size the element itself before groups place its children in it.
    node.GetGameObject().ForEachComponent<ContentSizeFitter>([&](ContentSizeFitter& fitter) {
        if (fitter.IsEnabled()) {
            fitter.SetLayout(axis);
        }
    });
    node.GetGameObject().ForEachComponent<LayoutGroup>([&](LayoutGroup& group) {
        if (group.IsEnabled()) {
            group.SetLayout(axis);
        }
    });
    for (std::size_t i = 0; i < node.ChildCount(); ++i) {
        Transform& child = node.GetChild(i);
        if (child.GetGameObject().ActiveInHierarchy()) {
            SetTopDown(child, axis);
        }
    }
}

// Places every rect of the tree, inactive ones too, in its parent's rect; each node hands its own rect to
// its children, so no node asks up the tree. `parentRect` is null where the parent is no rect.
void ApplyTopDown(Transform& node, const Rect* parentRect) {
    // Lives on this stack frame while the children hold a pointer to it, which is valid because
    // the recursion ends before the function returns. A node without a RectTransform passes null
    // on instead.
    Rect own;
    const Rect* childrenParent = nullptr;
    if (RectTransform* rect = node.GetGameObject().GetComponent<RectTransform>()) {
        if (parentRect != nullptr) {
            rect->ApplyWithin(*parentRect);
        }
        own = rect->RectWithin(parentRect != nullptr ? *parentRect : Rect{});
        childrenParent = &own;
    }
    for (std::size_t i = 0; i < node.ChildCount(); ++i) {
        ApplyTopDown(node.GetChild(i), childrenParent);
    }
}

}  // namespace

float LayoutUtility::GetMinSize(const RectTransform& rect, int axis) {
    return Query(rect, axis, Which::Min);
}

// Never less than the minimum, even if an element reports a smaller preferred size. The group code
// relies on this order when it clamps and interpolates between the two.
float LayoutUtility::GetPreferredSize(const RectTransform& rect, int axis) {
    return std::max(Query(rect, axis, Which::Min), Query(rect, axis, Which::Preferred));
}

float LayoutUtility::GetFlexibleSize(const RectTransform& rect, int axis) {
    return Query(rect, axis, Which::Flexible);
}

// A disabled LayoutElement does not take its object out of the layout, whatever its ignoreLayout
// flag says.
bool LayoutUtility::IgnoresLayout(const RectTransform& rect) {
    const LayoutElement* element = rect.GetGameObject().GetComponent<LayoutElement>();
    return element != nullptr && element->IsEnabled() && element->ignoreLayout;
}

// ---- groups ------------------------------------------------------------------------------------

void LayoutGroup::CollectChildren() {
    // The list is rebuilt in both passes, so it follows children that were added, removed or
    // switched off since. Child order is kept and decides the placement order.
    _children.clear();
    const Transform& t = GetTransform();
    for (std::size_t i = 0; i < t.ChildCount(); ++i) {
        GameObject& child = t.GetChild(i).GetGameObject();
        if (!child.ActiveInHierarchy()) {
            continue;
        }
        RectTransform* rect = child.GetComponent<RectTransform>();
        if (rect != nullptr && !LayoutUtility::IgnoresLayout(*rect)) {
            _children.push_back(rect);
        }
    }
}

// Reads the alignment value as a cell in a 3 by 3 table, row by row, and returns 0, 0.5 or 1.
// Value 5 gives 5 % 3 = 2, so 1.0 across, and 5 / 3 = 1, so 0.5 down.
float LayoutGroup::AlignmentOnAxis(int axis) const {
    const int a = static_cast<int>(childAlignment);
    return axis == 0 ? static_cast<float>(a % 3) * 0.5f : static_cast<float>(a / 3) * 0.5f;
}

// Distance from the left or top edge to the start of the content. With a width of 200, padding of
// 10 on both sides and 100 of content, 80 is left over, and centring starts at 10 + 40 = 50. The
// group's object must have a RectTransform.
float LayoutGroup::StartOffset(int axis, float requiredSpaceWithoutPadding) const {
    const float required = requiredSpaceWithoutPadding +
                           static_cast<float>(axis == 0 ? padding.Horizontal() : padding.Vertical());
    const float available = RectSize(*GetGameObject().GetComponent<RectTransform>(), axis);
    const float surplus = available - required;
    return static_cast<float>(axis == 0 ? padding.left : padding.top) + surplus * AlignmentOnAxis(axis);
}

void LayoutGroup::SetChildAlongAxis(RectTransform& child, int axis, float pos, float size) {
    // Children of groups hang from the group's upper-left corner; y runs down from the top.
    child.SetAnchors({0.0f, 1.0f}, {0.0f, 1.0f});
    // Only the given axis changes; the other keeps its size. With both anchors on one point, the
    // size delta is the size itself, and the overload called last reads it back to work out the
    // position.
    Vector2 sizeDelta = child.GetSizeDelta();
    SetAxis(sizeDelta, axis, size);
    child.SetSizeDelta(sizeDelta);
    SetChildAlongAxis(child, axis, pos);
}

void LayoutGroup::SetChildAlongAxis(RectTransform& child, int axis, float pos) {
    child.SetAnchors({0.0f, 1.0f}, {0.0f, 1.0f});
    const float size = Axis(child.GetSizeDelta(), axis);
    Vector2 anchored = child.GetAnchoredPosition();
    if (axis == 0) {
        // The anchored position refers to the pivot, so the pivot's share of the size is added to
        // the edge. With pos 10, size 30 and a pivot of 0.5, x becomes 25.
        anchored.x = pos + size * child.GetPivot().x;
    } else {
        // The pivot is measured from the bottom while pos is measured from the top, hence 1 -
        // pivot, and the sign turns because y points up: pos 10, size 30 and a pivot of 0.5 give
        // -25.
        anchored.y = -pos - size * (1.0f - child.GetPivot().y);
    }
    child.SetAnchoredPosition(anchored);
}

void HorizontalOrVerticalLayoutGroup::ChildSizes(RectTransform& child, int axis, float& min, float& preferred,
                                                 float& flexible) const {
    const bool control = axis == 0 ? childControlWidth : childControlHeight;
    const bool expand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
    // A child whose size the group does not control counts with its present size as both min and
    // preferred, so it neither shrinks nor grows.
    if (control) {
        min = LayoutUtility::GetMinSize(child, axis);
        preferred = LayoutUtility::GetPreferredSize(child, axis);
        flexible = LayoutUtility::GetFlexibleSize(child, axis);
    } else {
        min = Axis(child.GetSizeDelta(), axis);
        preferred = min;
        flexible = 0.0f;
    }
    if (expand) {
        // Forced expansion gives a child at least one flexible unit. For an uncontrolled child
        // this widens only its slot, not the child.
        flexible = std::max(flexible, 1.0f);
    }
}

void HorizontalOrVerticalLayoutGroup::CalculateLayoutInput(int axis) {
    CollectChildren();
    const float pad = static_cast<float>(axis == 0 ? padding.Horizontal() : padding.Vertical());
    // True on the axis across the stacking direction: x for a vertical group, y for a horizontal
    // one. There the largest child counts; along the stack the sizes add up.
    const bool alongOther = _vertical != (axis == 1);
    float totalMin = pad;
    float totalPreferred = pad;
    float totalFlexible = 0.0f;
    for (RectTransform* child : _children) {
        float min = 0.0f;
        float preferred = 0.0f;
        float flexible = 0.0f;
        ChildSizes(*child, axis, min, preferred, flexible);
        if (alongOther) {
            // With padding of 20 in total and children of 50 and 30, the result across is 70.
            // Along the stack with spacing 5 it is 20 + 55 + 35 - 5 = 105.
            totalMin = std::max(min + pad, totalMin);
            totalPreferred = std::max(preferred + pad, totalPreferred);
            totalFlexible = std::max(flexible, totalFlexible);
        } else {
            totalMin += min + spacing;
            totalPreferred += preferred + spacing;
            totalFlexible += flexible;
        }
    }
    if (!alongOther && !_children.empty()) {
        // The loop added a gap after each child, so the one after the last child comes off again.
        totalMin -= spacing;
        totalPreferred -= spacing;
    }
    _min[axis] = totalMin;
    _preferred[axis] = std::max(totalMin, totalPreferred);
    _flexible[axis] = totalFlexible;
}

void HorizontalOrVerticalLayoutGroup::SetLayout(int axis) {
    CollectChildren();
    const float size = RectSize(*GetGameObject().GetComponent<RectTransform>(), axis);
    const bool control = axis == 0 ? childControlWidth : childControlHeight;
    const bool alongOther = _vertical != (axis == 1);
    const float pad = static_cast<float>(axis == 0 ? padding.Horizontal() : padding.Vertical());
    const float alignment = AlignmentOnAxis(axis);
    if (alongOther) {
        const float inner = size - pad;
        for (RectTransform* child : _children) {
            float min = 0.0f;
            float preferred = 0.0f;
            float flexible = 0.0f;
            ChildSizes(*child, axis, min, preferred, flexible);
            // A child without flexible size stops at its preferred size; a flexible one fills the
            // space inside the padding. With a size of 200 and padding of 20, a child that prefers
            // 100 gets 100 or 180. The upper bound is never below min, as std::clamp requires.
            const float required = std::clamp(inner, min, flexible > 0.0f ? std::max(size, min) : preferred);
            const float start = StartOffset(axis, required);
            if (control) {
                SetChildAlongAxis(*child, axis, start, required);
            } else {
                // An uncontrolled child keeps its size and is aligned within the slot it was
                // given.
                const float offset = (required - Axis(child->GetSizeDelta(), axis)) * alignment;
                SetChildAlongAxis(*child, axis, start + offset);
            }
        }
        return;
    }
    float pos = static_cast<float>(axis == 0 ? padding.left : padding.top);
    float flexibleMultiplier = 0.0f;
    // Space beyond the preferred total goes to flexible children if there are any; otherwise the
    // whole row or column is moved by the alignment. StartOffset adds the padding itself, so it is
    // taken off the total first.
    const float surplus = size - _preferred[axis];
    if (surplus > 0.0f) {
        if (_flexible[axis] == 0.0f) {
            pos = StartOffset(axis, _preferred[axis] - pad);
        } else {
            // Pixels per flexible unit: a surplus of 100 with a flexible total of 2 gives 50 for
            // each unit.
            flexibleMultiplier = surplus / _flexible[axis];
        }
    }
    float minMaxLerp = 0.0f;
    // Below the preferred total, the children shrink together towards their minimum. For totals of
    // 100 and 200 and a size of 150 the factor is 0.5, so each child gets the midpoint of its own
    // range. The check avoids dividing by zero when the two totals are equal.
    if (_min[axis] != _preferred[axis]) {
        minMaxLerp = std::clamp((size - _min[axis]) / (_preferred[axis] - _min[axis]), 0.0f, 1.0f);
    }
    for (RectTransform* child : _children) {
        float min = 0.0f;
        float preferred = 0.0f;
        float flexible = 0.0f;
        ChildSizes(*child, axis, min, preferred, flexible);
        const float childSize = min + (preferred - min) * minMaxLerp + flexible * flexibleMultiplier;
        if (control) {
            SetChildAlongAxis(*child, axis, pos, childSize);
        } else {
            const float offset = (childSize - Axis(child->GetSizeDelta(), axis)) * alignment;
            SetChildAlongAxis(*child, axis, pos + offset);
        }
        // Advances by the slot size, not the child's own size, so an uncontrolled child still
        // takes up its whole share.
        pos += childSize + spacing;
    }
}

// ---- grid ----------------------------------------------------------------------------------------

void GridLayoutGroup::CalculateLayoutInput(int axis) {
    CollectChildren();
    const int count = static_cast<int>(_children.size());
    // At least 1, since it is used as a divisor below.
    const int n = std::max(constraintCount, 1);
    int minCells = 1;
    int preferredCells = 1;
    if (axis == 0) {
        if (constraint == Constraint::FixedColumnCount) {
            minCells = preferredCells = n;
        } else if (constraint == Constraint::FixedRowCount) {
            // Integer division rounded up: 7 children in 3 rows need (7 + 2) / 3 = 3 columns.
            minCells = preferredCells = (count + n - 1) / n;
        } else {
            // Without a constraint the grid prefers to be about square, so 7 children ask for 3
            // columns, while the minimum stays at one.
            preferredCells = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(count))));
        }
        const float pad = static_cast<float>(padding.Horizontal());
        _min[0] = pad + (cellSize.x + spacing.x) * static_cast<float>(minCells) - spacing.x;
        _preferred[0] = pad + (cellSize.x + spacing.x) * static_cast<float>(preferredCells) - spacing.x;
        _flexible[0] = 0.0f;
        return;
    }
    int rows = 1;
    if (constraint == Constraint::FixedColumnCount) {
        rows = (count + n - 1) / n;
    } else if (constraint == Constraint::FixedRowCount) {
        rows = n;
    } else {
        // The row count depends on the width the rect has now, so the x axis must be fully laid
        // out before this is calculated for y.
        const float width = RectSize(*GetGameObject().GetComponent<RectTransform>(), 0);
        // Each column takes a cell and a gap, and one gap is added to the width because the last
        // column needs none. With a width of 170, cells of 50, gaps of 10 and no padding, 180 / 60
        // gives 3 columns. The 0.001 keeps a rounding error from losing a column that fits
        // exactly.
        const int columns = std::max(
            1, static_cast<int>(
                   std::floor((width - static_cast<float>(padding.Horizontal()) + spacing.x + 0.001f) /
                              (cellSize.x + spacing.x))));
        rows = (count + columns - 1) / columns;
    }
    const float height = static_cast<float>(padding.Vertical()) +
                         (cellSize.y + spacing.y) * static_cast<float>(rows) - spacing.y;
    _min[1] = _preferred[1] = height;
    _flexible[1] = 0.0f;
}

void GridLayoutGroup::SetLayout(int axis) {
    CollectChildren();
    const int count = static_cast<int>(_children.size());
    if (count == 0) {
        return;
    }
    const RectTransform& own = *GetGameObject().GetComponent<RectTransform>();
    const float width = RectSize(own, 0);
    const int n = std::max(constraintCount, 1);
    int columns = 1;
    if (constraint == Constraint::FixedColumnCount) {
        columns = n;
    } else if (constraint == Constraint::FixedRowCount) {
        columns = (count + n - 1) / n;
    } else {
        columns = std::max(1, static_cast<int>(std::floor(
                                  (width - static_cast<float>(padding.Horizontal()) + spacing.x + 0.001f) /
                                  (cellSize.x + spacing.x))));
    }
    // Columns that would stay empty are left out, so the alignment works on the cells in use: two
    // children in a grid of five columns are centred as a block of two.
    columns = std::min(columns, count);
    const int rows = (count + columns - 1) / columns;
    const float cell = axis == 0 ? cellSize.x : cellSize.y;
    const float gap = axis == 0 ? spacing.x : spacing.y;
    const int cells = axis == 0 ? columns : rows;
    const float start =
        StartOffset(axis, cell * static_cast<float>(cells) + gap * static_cast<float>(cells - 1));
    for (int i = 0; i < count; ++i) {
        // Fills row by row: with 3 columns, child 4 lands in column 1 and row 1, both counted from
        // zero. Each call places and sizes one axis, and both use the same column count.
        const int index = axis == 0 ? i % columns : i / columns;
        SetChildAlongAxis(*_children[static_cast<std::size_t>(i)], axis,
                          start + (cell + gap) * static_cast<float>(index), cell);
    }
}

// ---- fitter and rebuild --------------------------------------------------------------------------

void ContentSizeFitter::SetLayout(int axis) {
    const FitMode mode = axis == 0 ? horizontalFit : verticalFit;
    if (mode == FitMode::Unconstrained) {
        return;
    }
    RectTransform* rect = GetGameObject().GetComponent<RectTransform>();
    if (rect == nullptr) {
        return;
    }
    // Reads the sizes from elements on the same object, such as a group, so the bottom-up pass
    // must have run for this axis. A mode other than Unconstrained and MinSize takes the preferred
    // size.
    const float size = mode == FitMode::MinSize ? LayoutUtility::GetMinSize(*rect, axis)
                                                : LayoutUtility::GetPreferredSize(*rect, axis);
    rect->SetSizeWithCurrentAnchors(axis, size);
}

void LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform& root) {
    Transform& t = root.GetTransform();
    // Both passes finish for x before y starts, because heights can depend on the final widths, as
    // in a grid without a constraint.
    for (int axis = 0; axis < 2; ++axis) {
        CalculateBottomUp(t, axis);
        SetTopDown(t, axis);
    }
    // Stays empty when the root has no parent rect. ApplyTopDown then leaves the root's own
    // placement alone but still hands its rect to the children.
    std::optional<Rect> parent;
    if (root.Parent() != nullptr) {
        parent = root.ParentRect();
    }
    ApplyTopDown(t, parent ? &*parent : nullptr);
}

void LayoutRebuilder::MarkLayoutForRebuild(RectTransform& rect) {
    (void)rect;
}

}  // namespace engine::ui
