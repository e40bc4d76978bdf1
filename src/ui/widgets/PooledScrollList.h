#pragma once
// A virtualised list of equally sized rows over a scroll view: only as many pooled rows live as the
// viewport holds plus one, and as the view scrolls the row leaving one end moves to the other end and is
// rebound to the index coming into view. The owner gives a row maker, a populate handler that binds a row
// to a data index and an optional depopulate handler, and says how many items exist.
//
// Rows are placed by centre on a spacer (a child of the content, sized to the whole virtual list): row i
// sits i x (entry + spacing) from the first row, whose centre is (total - entry) / 2 from the spacer's.

#include <functional>
#include <list>
#include <vector>

#include "engine/Geometry.h"
#include "foundation/di/ZarvoBehaviour.h"

namespace engine {
class Transform;
}
namespace engine::ui {
class HorizontalOrVerticalLayoutGroup;
class RectTransform;
class ScrollRect;
}  // namespace engine::ui
namespace zarvo {
class MonoPoolable;
}

namespace skyrend::ui {

// The list's arithmetic, along the scroll axis.
struct PooledListMath {
    // Length of n rows with their gaps.
    static float Length(float entrySize, float spacing, int count);
    // Rows kept alive for a viewport: ceil(viewport / entry) + 1.
    static int RowsWanted(float viewportLength, float entrySize);
    // The data index of the first live row at scroll position p (0 = start, 1 = end).
    static int FirstVisibleIndex(int dataCount, float viewportLength, float entrySize, float position);
    // Local position of row `index` on the spacer (x for a horizontal list, y for a vertical one).
    static engine::Vector2 RowPosition(int index, float entrySize, float spacing, float totalSize,
                                       bool vertical);
};

class PooledScrollList : public zarvo::ZarvoBehaviour {
public:
    using PopulateEntryHandler = std::function<void(zarvo::MonoPoolable& row, int index)>;
    using ProcessEntryHandler = std::function<void(zarvo::MonoPoolable& row)>;
    // Makes one row under `parent` (a layout's instance, a test's object).
    using RowMaker = std::function<zarvo::MonoPoolable*(engine::Transform& parent)>;

    // Designer data: the scroll view and its content (which carries a horizontal or vertical layout group).
    engine::ui::ScrollRect* ScrollView = nullptr;
    engine::ui::RectTransform* ContentRoot = nullptr;

    // Measures a first row for the entry size, empties the list and keeps the maker and handlers.
    void Init(RowMaker maker, PopulateEntryHandler populate, ProcessEntryHandler depopulate = nullptr);
    void UpdateEntrySize(float entrySize);
    void RefreshList(int dataCount);
    void ForEachVisibleEntry(const ProcessEntryHandler& function) const;

    int Count() const { return _dataCount; }
    float EntrySize() const { return _entrySize; }
    float TotalSize() const { return _totalSize; }
    int FirstIndex() const { return _previousVisibleIndex; }
    const std::list<zarvo::MonoPoolable*>& VisibleEntries() const { return _visibleEntries; }
    engine::ui::RectTransform* Spacer() const { return _spacer; }
    // Every row made so far, live or pooled.
    std::size_t PooledCount() const { return _pool.size(); }

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    float ViewportLength() const;
    void ShiftTo(int first);
    void Place(zarvo::MonoPoolable& row, int index);
    void Bind(zarvo::MonoPoolable& row, int index);
    void AddRow();
    void RemoveRow();

    bool _isVertical = true;
    engine::ui::HorizontalOrVerticalLayoutGroup* _contentLayoutGroup = nullptr;
    engine::ui::RectTransform* _spacer = nullptr;
    float _entrySize = 0.0f;
    float _spacingSize = 0.0f;
    float _totalSize = 0.0f;
    std::list<zarvo::MonoPoolable*> _visibleEntries;
    std::vector<zarvo::MonoPoolable*> _pool;
    RowMaker _maker;
    PopulateEntryHandler _populateHandler;
    ProcessEntryHandler _depopulateEntryHandler;
    int _previousVisibleIndex = 0;
    int _dataCount = 0;
};

}  // namespace skyrend::ui
