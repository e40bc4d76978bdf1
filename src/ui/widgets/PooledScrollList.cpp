/*
 * Shows a long list with few row objects by moving and rebinding them. Init measures one row and
 * stores the handlers, RefreshList sizes the spacer to the whole list and binds the live rows, and
 * Update turns the scroll position into a first index to which ShiftTo rotates the rows. Awake
 * must run before Init, because new rows are parented to the spacer it creates, and RefreshList
 * does nothing until the entry size is positive. The front of _visibleEntries belongs to
 * _previousVisibleIndex, and the rows after it follow in index order.
 */
#include "ui/widgets/PooledScrollList.h"

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "foundation/di/Factories.h"

namespace skyrend::ui {

float PooledListMath::Length(float entrySize, float spacing, int count) {
    // Gaps lie only between rows: three rows of 100 with spacing 10 give 300 + 20 = 320. With no
    // rows the gap term would go negative, and its clamp keeps the length at 0.
    return std::max(0.0f, entrySize * static_cast<float>(count)) +
           std::max(0.0f, spacing * static_cast<float>(count - 1));
}

int PooledListMath::RowsWanted(float viewportLength, float entrySize) {
    if (entrySize <= 0.0f) return 0;
    // A viewport of 250 with rows of 100 gives ceil(2.5) + 1 = 4. The extra row fills the strip
    // that opens while the first one is partly scrolled out; spacing is not counted.
    return static_cast<int>(std::ceil(std::max(0.0f, viewportLength) / entrySize)) + 1;
}

int PooledListMath::FirstVisibleIndex(int dataCount, float viewportLength, float entrySize, float position) {
    // A NaN position passes through std::clamp unchanged, and converting it to int is undefined,
    // so it is caught here.
    if (entrySize <= 0.0f || !std::isfinite(position)) return 0;
    const float p = std::clamp(position, 0.0f, 1.0f);
    // Ten rows of 100 in a viewport of 250 give 7.5: position 0.5 then yields 3.75, cut to index
    // 3, and position 1 yields index 7.
    const float last = std::max(0.0f, static_cast<float>(dataCount) - viewportLength / entrySize);
    return static_cast<int>(std::trunc(last * p));
}

engine::Vector2 PooledListMath::RowPosition(int index, float entrySize, float spacing, float totalSize,
                                            bool vertical) {
    const float a = static_cast<float>(index) * entrySize + static_cast<float>(index) * spacing;
    // With a total of 320, entries of 100 and spacing 10, b is 110: vertical row 0 sits at y = 110
    // and row 2 at 110 - 220 = -110. A horizontal list runs the other way, from x = -110 up.
    const float b = (totalSize - entrySize) * 0.5f;
    return vertical ? engine::Vector2{0.0f, b - a} : engine::Vector2{a - b, 0.0f};
}

void PooledScrollList::Awake() {
    ZarvoBehaviour::Awake();
    if (ContentRoot != nullptr) {
        _contentLayoutGroup =
            ContentRoot->GetGameObject().GetComponent<engine::ui::HorizontalOrVerticalLayoutGroup>();
        if (_contentLayoutGroup != nullptr) _spacingSize = _contentLayoutGroup->spacing;
    }
    if (ScrollView != nullptr) _isVertical = ScrollView->axis == engine::ui::ScrollRect::Axis::Vertical;
    engine::GameObject& spacer = engine::GameObject::Create("Spacer");
    _spacer = &engine::ui::EnsureRectTransform(spacer);
    if (ContentRoot != nullptr) _spacer->SetParent(ContentRoot, false);
}

float PooledScrollList::ViewportLength() const {
    if (ScrollView == nullptr) return 0.0f;
    const engine::Rect rect = engine::ui::EnsureRectTransform(ScrollView->GetGameObject()).GetRect();
    return _isVertical ? rect.height : rect.width;
}

void PooledScrollList::Init(RowMaker maker, PopulateEntryHandler populate, ProcessEntryHandler depopulate) {
    if (!maker) {
        LogError("A row template must be set for the pooled scroll list to function");
        return;
    }
    // Live rows leave through the old depopulate handler and out of _visibleEntries before their
    // objects are destroyed, so the old handlers must still be in place here.
    RefreshList(0);
    for (zarvo::MonoPoolable* row : _pool) {
        if (engine::IsAlive(row)) engine::Object::Destroy(row->GetGameObject());
    }
    _pool.clear();
    _maker = std::move(maker);
    // The first row measures the template and waits in the pool.
    AddRow();
    float size = 0.0f;
    if (!_visibleEntries.empty()) {
        zarvo::MonoPoolable& row = *_visibleEntries.back();
        engine::ui::RectTransform& rect = engine::ui::EnsureRectTransform(row.GetGameObject());
        // The row was made a moment ago, so its layout is built now; otherwise the size read below
        // could be stale.
        engine::ui::LayoutRebuilder::ForceRebuildLayoutImmediate(rect);
        size = _isVertical ? rect.GetRect().height : rect.GetRect().width;
        RemoveRow();
    }
    UpdateEntrySize(size);
    _populateHandler = std::move(populate);
    _depopulateEntryHandler = std::move(depopulate);
}

void PooledScrollList::UpdateEntrySize(float entrySize) {
    // A size of zero or less is stored too, and it turns later RefreshList calls into no-ops. Rows
    // already shown keep their old size and place until the next refresh.
    _entrySize = entrySize;
    if (entrySize <= 0.0f)
        LogError(
            "A pooled scroll list works only with rows of constant, non-zero size; a row whose size reads as "
            "0 "
            "must have its layout built before Init");
}

void PooledScrollList::RefreshList(int dataCount) {
    if (_entrySize <= 0.0f) return;
    _dataCount = std::max(0, dataCount);
    // Keeps the scroll place across a refresh but pulls it inside the new count: a first index of
    // 15 becomes 7 when the list shrinks to 8 items.
    _previousVisibleIndex = _dataCount == 0 ? 0 : std::clamp(_previousVisibleIndex, 0, _dataCount - 1);
    // Rows are placed from the spacer's centre, so a new total moves every row: with entries of
    // 100 and no spacing, row 0 goes from 150 to 200 when the count rises from 4 to 5. That is why
    // all live rows are bound again below.
    _totalSize = PooledListMath::Length(_entrySize, _spacingSize, _dataCount);
    if (ContentRoot != nullptr) {
        const engine::Rect content = ContentRoot->GetRect();
        const engine::ui::RectOffset padding =
            _contentLayoutGroup != nullptr ? _contentLayoutGroup->padding : engine::ui::RectOffset{};
        // The padding is subtracted on the leading side and added on the trailing one, as the rows expect.
        _spacer->SetSizeDelta(
            _isVertical ? engine::Vector2{content.width - static_cast<float>(padding.left) +
                                              static_cast<float>(padding.right),
                                          _totalSize}
                        : engine::Vector2{_totalSize, content.height - static_cast<float>(padding.top) +
                                                          static_cast<float>(padding.bottom)});
        engine::ui::LayoutRebuilder::MarkLayoutForRebuild(*ContentRoot);
    }
    const int wanted = std::min(_dataCount, PooledListMath::RowsWanted(ViewportLength(), _entrySize));
    // Runs before surplus rows are released, so the handler sees each row while it is still live.
    // It also receives rows that were left unpopulated past the end of the data.
    if (_depopulateEntryHandler) {
        for (zarvo::MonoPoolable* row : _visibleEntries) _depopulateEntryHandler(*row);
    }
    while (static_cast<int>(_visibleEntries.size()) > wanted) RemoveRow();
    while (static_cast<int>(_visibleEntries.size()) < wanted && _maker) AddRow();
    int index = _previousVisibleIndex;
    for (zarvo::MonoPoolable* row : _visibleEntries) {
        if (index < _dataCount) {
            Bind(*row, index);
            ++index;
        } else {
            // After a shrink the first index may leave fewer items than rows. Such a row stays
            // unpopulated until ShiftTo gives it a valid index.
            engine::ui::EnsureRectTransform(row->GetGameObject()).SetAnchoredPosition({});
        }
    }
}

void PooledScrollList::ForEachVisibleEntry(const ProcessEntryHandler& function) const {
    if (!function) return;
    // The function must not call RefreshList, which can erase the list node this loop stands on.
    for (zarvo::MonoPoolable* row : _visibleEntries) function(*row);
}

void PooledScrollList::Update() {
    if (_dataCount == 0 || ScrollView == nullptr) return;
    const float normalized = ScrollView->GetNormalizedPosition();
    // A vertical scroll view reports 1 at the top, so the value is flipped to make 0 the start on
    // both axes. The clamp absorbs overscroll.
    const float p = std::clamp(_isVertical ? 1.0f - normalized : normalized, 0.0f, 1.0f);
    ShiftTo(PooledListMath::FirstVisibleIndex(_dataCount, ViewportLength(), _entrySize, p));
}

void PooledScrollList::ShiftTo(int first) {
    const int from = _previousVisibleIndex;
    if (first == from || _visibleEntries.empty()) return;
    const int live = static_cast<int>(_visibleEntries.size());
    const int steps = std::abs(first - from);
    for (int k = 0; k < steps; ++k) {
        zarvo::MonoPoolable* row = nullptr;
        int index = 0;
        // Each step moves one row. Going from 2 to 4 with four live rows (2 to 5), the front row
        // goes to the back as 2 + 4 + 0 = 6 and the next as 7. Going from 4 back to 2, the back
        // row comes to the front as 3, then the next as 2.
        if (first > from) {
            _visibleEntries.splice(_visibleEntries.end(), _visibleEntries, _visibleEntries.begin());
            row = _visibleEntries.back();
            index = from + live + k;
        } else {
            _visibleEntries.splice(_visibleEntries.begin(), _visibleEntries,
                                   std::prev(_visibleEntries.end()));
            row = _visibleEntries.front();
            index = from - 1 - k;
        }
        // At the end of the list the extra row can fall past the data, for example index 10 of 10
        // items. It is still rotated to keep the order, but keeps its old place and binding until
        // an index in range reaches it.
        if (index >= 0 && index < _dataCount) {
            Place(*row, index);
            if (_depopulateEntryHandler) _depopulateEntryHandler(*row);
            if (_populateHandler) _populateHandler(*row, index);
        }
    }
    _previousVisibleIndex = first;
}

void PooledScrollList::Place(zarvo::MonoPoolable& row, int index) {
    engine::ui::RectTransform& rect = engine::ui::EnsureRectTransform(row.GetGameObject());
    // RowPosition measures from the spacer's centre, so both anchors must sit there.
    rect.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    rect.SetAnchoredPosition(
        PooledListMath::RowPosition(index, _entrySize, _spacingSize, _totalSize, _isVertical));
    const engine::Vector2 spacer = _spacer->GetSizeDelta();
    rect.SetSizeDelta(_isVertical ? engine::Vector2{spacer.x, _entrySize}
                                  : engine::Vector2{_entrySize, spacer.y});
}

void PooledScrollList::Bind(zarvo::MonoPoolable& row, int index) {
    Place(row, index);
    if (_populateHandler) _populateHandler(row, index);
}

void PooledScrollList::AddRow() {
    // Reuses the first idle row before making another. Rows stay in _pool while live, so Active()
    // is what tells them apart.
    for (zarvo::MonoPoolable* row : _pool) {
        if (engine::IsAlive(row) && !row->Active()) {
            row->Create();
            _visibleEntries.push_back(row);
            return;
        }
    }
    zarvo::MonoPoolable* row = _maker(_spacer->GetGameObject().GetTransform());
    if (row == nullptr) return;
    engine::ui::EnsureRectTransform(row->GetGameObject()).SetParent(_spacer, false);
    row->Create();
    _pool.push_back(row);
    _visibleEntries.push_back(row);
}

void PooledScrollList::RemoveRow() {
    if (_visibleEntries.empty()) {
        LogError("Cannot despawn when there are no entries");
        return;
    }
    zarvo::MonoPoolable* row = _visibleEntries.back();
    // The row leaves only the visible list; its entry in _pool stays, so AddRow can take it again.
    _visibleEntries.pop_back();
    if (engine::IsAlive(row)) row->Release();
}

void PooledScrollList::OnDestroy() {
    // All rows are depopulated before the first is released. Rows may already have been destroyed
    // along with their parents, hence the checks.
    if (_depopulateEntryHandler) {
        for (zarvo::MonoPoolable* row : _visibleEntries) {
            if (engine::IsAlive(row)) _depopulateEntryHandler(*row);
        }
    }
    for (zarvo::MonoPoolable* row : _visibleEntries) {
        if (engine::IsAlive(row)) row->Release();
    }
    _visibleEntries.clear();
    ZarvoBehaviour::OnDestroy();
}

}  // namespace skyrend::ui
