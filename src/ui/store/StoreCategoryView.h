#pragma once
// One category of the store: a header with the category's name (and, for the dynamic categories, the time
// left until the personal offers change) above up to three tile lists side by side: small tiles in a
// two-row grid, large tiles and special-offer tiles. PopulateLayout counts the tiles the category needs,
// sizes the view from the fixed column widths and keeps exactly that many pooled tiles; the fill then
// fills them one per step (the store screen waits its stagger time between steps). The shard-doubler
// category shows its one dedicated tile instead.
//
// The views and the tiles come from pools over their layout templates (StoreViewPool); a view released
// to its pool returns its tiles to theirs.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "data/staticdata/StoreBundleData.h"
#include "engine/ObjectRef.h"
#include "foundation/di/Factories.h"
#include "ui/store/StoreEntry.h"
#include "ui/store/StoreLayout.h"

namespace engine {
class Animator;
class GameObject;
class Transform;
}  // namespace engine
namespace engine::ui {
class GridLayoutGroup;
class LayoutElement;
class RectTransform;
class Text;
}  // namespace engine::ui

namespace skyrend::ui {

class StoreContext;
class UiLayouts;

// A pool of copies of one layout whose root carries a T (a MonoPoolable): Spawn gives the first released
// copy, or builds a new one under `parent`; Despawn releases it.
template <class T>
class StoreViewPool {
public:
    StoreViewPool(std::shared_ptr<UiLayouts> layouts, std::string layout)
        : _layouts(std::move(layouts)), _layout(std::move(layout)) {}

    const std::string& Layout() const { return _layout; }
    T* Spawn(engine::Transform& parent);
    void Despawn(T* spawned) {
        if (engine::IsAlive(spawned)) spawned->Release();
    }
    int Count() const { return static_cast<int>(_objects.size()); }

private:
    std::shared_ptr<UiLayouts> _layouts;
    std::string _layout;
    std::vector<engine::ObjectRef<T>> _objects;
};

class StoreEntryFactory : public StoreViewPool<StoreEntry> {
public:
    using StoreViewPool::StoreViewPool;
};

class StoreCategoryView;

class StoreCategoryViewFactory : public StoreViewPool<StoreCategoryView> {
public:
    using StoreViewPool::StoreViewPool;
};

class StoreCategoryView : public zarvo::MonoPoolable {
public:
    using ShardDoublerMaker = std::function<ShardDoublerStoreEntry*(engine::Transform& parent)>;
    using ClickHandler = std::function<void(StoreEntry::Bundle, bool)>;

    // Designer data; each may be unset.
    engine::ui::Text* _nameText = nullptr;
    engine::ui::LayoutElement* _minWidth = nullptr;
    engine::GameObject* _smallList = nullptr;
    engine::ui::GridLayoutGroup* _smallEntryGrid = nullptr;
    engine::ui::LayoutElement* _smallListMinWidth = nullptr;
    engine::GameObject* _largeList = nullptr;
    engine::ui::LayoutElement* _largeListMinWidth = nullptr;
    engine::GameObject* _bundleList = nullptr;
    engine::ui::LayoutElement* _bundleListMinWidth = nullptr;
    engine::GameObject* _dynamicStoreRefreshTimerParent = nullptr;
    engine::ui::Text* _dynamicStoreRefreshTimerText = nullptr;
    engine::Animator* _headerAnimator = nullptr;
    engine::GameObject* _headerContainer = nullptr;

    // Counts, sizes and prepares the view for the category at `categoryIndex` of the static data.
    void PopulateLayout(int categoryIndex,
                        std::shared_ptr<const data::StoreBundleCategoryData> bundleCategory,
                        float storeEntryStaggerTime, std::shared_ptr<StoreContext> storeContext,
                        ClickHandler entryClickedHandler);
    // Prepares the fill; the doubler tile (made once with `makeDoubler`) raises `doublerClicked`.
    void BeginPopulateEntries(const ShardDoublerMaker& makeDoubler, ClickHandler doublerClicked);
    // Fills the next tile; false once every tile is filled.
    bool PopulateNext();
    bool Populating() const { return _next < _fills.size(); }

    void UpdateTimer(std::int64_t secondsLeft);
    void RefreshDynamicBundleDisplay();
    void RefreshOwnedShardsCount();
    void Open();
    void CleanUpAssets();
    // The tile showing the bundle's id (the doubler tile last); none when no tile shows it.
    engine::ui::RectTransform* GetEntryTransform(const data::StoreBundleData& bundle) const;

    void Create() override;
    void Release() override;

    float Width() const { return _width; }
    engine::GameObject* HeaderContainer() const { return _headerContainer; }
    std::int32_t CategoryID() const { return _categoryID; }
    const std::shared_ptr<const data::StoreBundleCategoryData>& Category() const { return _bundleCategory; }
    const StoreLayout::Counts& Counts() const { return _counts; }
    float StaggerTime() const { return _staggerTime; }
    const std::vector<StoreEntry*>& Entries(StoreEntry::EntryType kind) const;
    ShardDoublerStoreEntry* ShardDoublerEntry() const { return _shardDoublerEntry.Get(); }

private:
    void EnsureEntryCount(int target, StoreEntryFactory* factory, StoreEntry::EntryType kind);
    std::vector<StoreEntry*>& List(StoreEntry::EntryType kind);
    engine::GameObject* Container(StoreEntry::EntryType kind) const;
    StoreEntryFactory* Factory(StoreEntry::EntryType kind) const;
    void QueueDynamicFills();
    void QueueStaticFills();
    const std::vector<std::shared_ptr<data::DynamicStoreSlotData>>* Slots() const;

    std::vector<StoreEntry*> _small, _large, _single, _double, _triple;
    engine::ObjectRef<ShardDoublerStoreEntry> _shardDoublerEntry;
    float _staggerTime = 0.0f;
    bool _isShardDoublerCategory = false;
    StoreLayout::Counts _counts;
    std::shared_ptr<const data::StoreBundleCategoryData> _bundleCategory;
    std::int32_t _categoryID = 0;
    std::shared_ptr<StoreContext> _storeContext;
    ClickHandler _storeEntryClickedEvent;
    float _width = 0.0f;
    // The fill's steps, one tile each.
    std::vector<std::function<void()>> _fills;
    std::size_t _next = 0;
};

}  // namespace skyrend::ui
