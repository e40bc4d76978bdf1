/*
 * Lays out one store category and fills its tiles in small steps. PopulateLayout counts the tiles
 * per kind, sets widths and visibility and brings each tile list to size through the pooled
 * factories; BeginPopulateEntries then queues one closure per tile, and each PopulateNext call
 * runs one. That order matters, as the queue is built from the counts and category the layout
 * stored. Tiles are matched to slots or bundles by position within their kind, so code that walks
 * the data must filter and count alike. The doubler tile stands outside the lists and is made
 * once, then reused.
 */
#include "ui/store/StoreCategoryView.h"

#include <algorithm>
#include <cctype>

#include "data/caches/PlayerCache.h"
#include "data/staticdata/IDataService.h"
#include "data/staticdata/StoreBundleExtensions.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/animation/Animator.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "foundation/logging/IZarvoLog.h"
#include "foundation/util/ILocalization.h"
#include "foundation/util/UIUtilities.h"
#include "ui/layout/UiLayouts.h"
#include "ui/store/StoreContext.h"

namespace skyrend::ui {

namespace {

using Kind = StoreEntry::EntryType;
using data::StoreBundleItemType;

// Tolerates an unset or destroyed object, so optional designer fields can be passed in directly.
void Show(engine::GameObject* object, bool show) {
    if (engine::IsAlive(object)) object->SetActive(show);
}

// Writes the minimum width if the element is live; sections without a layout element are left
// alone.
void SetMinWidth(engine::ui::LayoutElement* element, float width) {
    if (engine::IsAlive(element)) element->minWidth = width;
}

// Tile lists in the order they are filled and searched.
constexpr Kind Kinds[] = {Kind::Small, Kind::Large, Kind::SingleItemBundle, Kind::DoubleItemBundle,
                          Kind::TripleItemBundle};

}  // namespace

// Hands out an idle copy before making a new one. A new copy is created under the given parent,
// but a reused one stays where it was, so the caller must set the parent itself, as
// EnsureEntryCount does.
template <class T>
T* StoreViewPool<T>::Spawn(engine::Transform& parent) {
    for (const auto& object : _objects) {
        if (T* copy = object.Get(); copy != nullptr && !copy->Active()) {
            copy->Create();
            return copy;
        }
    }
    engine::GameObject* root = _layouts ? _layouts->Instantiate(_layout, parent) : nullptr;
    T* copy = root != nullptr ? root->GetComponent<T>() : nullptr;
    // Either the layout could not be made or its root lacks the component. In the second case the
    // root is destroyed, so that no unusable object is left under the parent.
    if (copy == nullptr) {
        if (root != nullptr) engine::Object::Destroy(*root);
        return nullptr;
    }
    copy->Create();
    // Remembered by object reference, so a copy destroyed elsewhere reads as null in the search
    // above and is passed over.
    _objects.emplace_back(copy);
    return copy;
}

// The template's body lives in this source file, so other files can link just the types
// instantiated here. A pool for another type needs its own line.
template class StoreViewPool<StoreEntry>;
template class StoreViewPool<StoreCategoryView>;

void StoreCategoryView::Create() {
    // The view shows itself when it is laid out.
    SetActive(true);
}

// Returns the tiles to their factories and drops queued fills, so a view taken from the pool again
// starts with empty lists. The doubler tile is in none of the lists and stays with the view.
void StoreCategoryView::Release() {
    MonoPoolable::Release();
    for (Kind kind : Kinds) {
        StoreEntryFactory* factory = Factory(kind);
        for (StoreEntry* entry : List(kind)) {
            if (!engine::IsAlive(entry)) continue;
            // The handler captures this view, so it is removed before the tile goes back to the
            // pool, where another view may take it.
            entry->StoreEntryClickedEventHandler.Clear();
            // Without a store context there is no factory, so the tile is released directly
            // instead.
            if (factory != nullptr)
                factory->Despawn(entry);
            else
                entry->Release();
        }
        List(kind).clear();
    }
    _fills.clear();
    _next = 0;
}

// Gives the live list, so changes made through it are changes to the view. A kind without a case
// falls back to the small list.
std::vector<StoreEntry*>& StoreCategoryView::List(Kind kind) {
    switch (kind) {
        case Kind::Large:
            return _large;
        case Kind::SingleItemBundle:
            return _single;
        case Kind::DoubleItemBundle:
            return _double;
        case Kind::TripleItemBundle:
            return _triple;
        default:
            return _small;
    }
}

const std::vector<StoreEntry*>& StoreCategoryView::Entries(Kind kind) const {
    // The cast only lets the lookup in List be reused; the list goes out const and nothing is
    // modified.
    return const_cast<StoreCategoryView*>(this)->List(kind);
}

// The three bundle kinds share one container, so their order on screen depends on the order in
// which tiles are appended to it.
engine::GameObject* StoreCategoryView::Container(Kind kind) const {
    switch (kind) {
        case Kind::Small:
            return _smallList;
        case Kind::Large:
            return _largeList;
        default:
            return _bundleList;
    }
}

// Null before a layout has stored a context, which callers must handle; the pointer is borrowed
// from the context.
StoreEntryFactory* StoreCategoryView::Factory(Kind kind) const {
    if (!_storeContext) return nullptr;
    switch (kind) {
        case Kind::Small:
            return _storeContext->SmallStoreEntryFactory.get();
        case Kind::Large:
            return _storeContext->LargeStoreEntryFactory.get();
        case Kind::SingleItemBundle:
            return _storeContext->SingleItemBundleStoreEntryFactory.get();
        case Kind::DoubleItemBundle:
            return _storeContext->DoubleItemBundleStoreEntryFactory.get();
        case Kind::TripleItemBundle:
            return _storeContext->TripleItemBundleStoreEntryFactory.get();
    }
    return nullptr;
}

// Points into the player cache's user data and is null if any link on the way is absent. Callers
// ask again each time instead of storing it, since the data belongs to the cache.
const std::vector<std::shared_ptr<data::DynamicStoreSlotData>>* StoreCategoryView::Slots() const {
    if (!_storeContext || !_storeContext->PlayerCache || !_storeContext->PlayerCache->UserData)
        return nullptr;
    const auto& slots = _storeContext->PlayerCache->UserData->DynamicStoreSlots;
    return slots ? &*slots : nullptr;
}

// Sizes and arranges the view without filling any tile. With no category, no category data or an
// index past the end, it hides the view and returns before touching the tile lists.
void StoreCategoryView::PopulateLayout(int categoryIndex,
                                       std::shared_ptr<const data::StoreBundleCategoryData> bundleCategory,
                                       float storeEntryStaggerTime,
                                       std::shared_ptr<StoreContext> storeContext,
                                       ClickHandler entryClickedHandler) {
    _bundleCategory = std::move(bundleCategory);
    _storeContext = std::move(storeContext);
    _storeEntryClickedEvent = std::move(entryClickedHandler);
    _staggerTime = storeEntryStaggerTime;
    // Steps queued for the previous layout refer to its positions and category, so they are
    // dropped before the counts change.
    _fills.clear();
    _next = 0;
    const data::IDataService* data = _storeContext ? _storeContext->DataService.get() : nullptr;
    const auto categories = data != nullptr ? data->StoreBundleCategories() : nullptr;
    if (!_bundleCategory || !categories || categoryIndex >= static_cast<int>(categories->size())) {
        GetGameObject().SetActive(false);
        return;
    }
    _categoryID = _bundleCategory->ID;
    Show(_dynamicStoreRefreshTimerParent, StoreLayout::IsDynamicCategory(_categoryID));
    const auto bundles = data->StoreBundles();
    _isShardDoublerCategory = _categoryID == StoreLayout::ShardDoublerCategory;
    _counts = {};
    // The doubler category keeps all counts at zero, since its tile is in none of the lists; the
    // flag passed to GetWidths and the check on _largeList below account for it instead.
    if (_isShardDoublerCategory) {
    } else if (StoreLayout::IsDynamicCategory(_categoryID)) {
        if (const auto* slots = Slots())
            _counts = StoreLayout::GetDynamicVisibleEntryCount(_categoryID, *slots, *data,
                                                               _storeContext->Logger.get());
    } else if (bundles) {
        _counts = StoreLayout::GetVisibleEntryCount(_categoryID, *bundles);
    }

    const StoreLayout::Widths widths = StoreLayout::GetWidths(_counts, _isShardDoublerCategory);
    if (engine::IsAlive(_smallEntryGrid)) {
        // The column count is written just for two or more small tiles. A single one is centred
        // and the grid keeps its former constraint.
        if (_counts.Small > 1) {
            _smallEntryGrid->childAlignment = engine::TextAnchor::UpperLeft;
            _smallEntryGrid->constraintCount = widths.SmallColumns;
        } else {
            _smallEntryGrid->childAlignment = engine::TextAnchor::UpperCenter;
        }
    }
    Show(_smallList, _counts.Small > 0);
    Show(_largeList, _counts.Large > 0 || _isShardDoublerCategory);
    Show(_bundleList, _counts.Bundles() > 0);
    _width = widths.View;
    SetMinWidth(_minWidth, _width);
    SetMinWidth(_smallListMinWidth, widths.Small);
    SetMinWidth(_bundleListMinWidth, widths.Bundle);
    SetMinWidth(_largeListMinWidth, widths.Large);

    // The computed width decides visibility: a category with nothing to show ends up with no width
    // and is switched off. The context is known to exist here, as the category data came from it.
    if (_width > 0.0f) {
        GetGameObject().SetActive(true);
        if (engine::IsAlive(_nameText))
            _nameText->SetText(data::StoreBundleDataExtensions::ToUpperInvariant(
                _storeContext->Localization ? _storeContext->Localization->Translate(_bundleCategory->Name)
                                            : _bundleCategory->Name));
        if (engine::IsAlive(_headerAnimator))
            _headerAnimator->SetTrigger(_categoryID == 1 ? "Paragon" : _categoryID == 2 ? "Gold" : "Generic");
    } else {
        GetGameObject().SetActive(false);
    }
    // Runs for a hidden view too, so zero counts send surplus tiles back. The bundle kinds go in
    // the order single, double, triple, which is the order new tiles join their shared container.
    EnsureEntryCount(_counts.Small, Factory(Kind::Small), Kind::Small);
    EnsureEntryCount(_counts.Large, Factory(Kind::Large), Kind::Large);
    EnsureEntryCount(_counts.Single, Factory(Kind::SingleItemBundle), Kind::SingleItemBundle);
    EnsureEntryCount(_counts.Double, Factory(Kind::DoubleItemBundle), Kind::DoubleItemBundle);
    EnsureEntryCount(_counts.Triple, Factory(Kind::TripleItemBundle), Kind::TripleItemBundle);
}

// Grows or shrinks a list to the target, keeping tiles that are already there. Growth stops early
// without a factory, a live container or a spawned tile, so the list can end up shorter than
// asked; the fill steps check for that.
void StoreCategoryView::EnsureEntryCount(int target, StoreEntryFactory* factory, Kind kind) {
    std::vector<StoreEntry*>& list = List(kind);
    engine::GameObject* container = Container(kind);
    while (static_cast<int>(list.size()) < target && factory != nullptr && engine::IsAlive(container)) {
        StoreEntry* entry = factory->Spawn(container->GetTransform());
        if (entry == nullptr) break;
        // Cleared before adding, so a recycled tile cannot call an old handler as well as this
        // one.
        entry->StoreEntryClickedEventHandler.Clear();
        // Reads the handler from the member at click time, so tiles kept from an earlier layout
        // use the handler given to the latest one without being wired again.
        entry->StoreEntryClickedEventHandler.Add([this](StoreEntry::Bundle bundle, bool video) {
            if (_storeEntryClickedEvent) _storeEntryClickedEvent(std::move(bundle), video);
        });
        // Hidden until its fill step runs, so an empty or recycled tile does not show old
        // contents.
        entry->GetGameObject().SetActive(false);
        entry->GetTransform().SetParent(&container->GetTransform(), false);
        entry->GetTransform().SetAsLastSibling();
        list.push_back(entry);
    }
    // Surplus is taken from the back: going from 5 to 3 returns the last two, and positions 0 to 2
    // keep their tiles.
    while (static_cast<int>(list.size()) > target) {
        StoreEntry* entry = list.back();
        list.pop_back();
        if (!engine::IsAlive(entry)) continue;
        entry->StoreEntryClickedEventHandler.Clear();
        if (factory != nullptr)
            factory->Despawn(entry);
        else
            entry->Release();
    }
}

// Builds the queue for PopulateNext from what PopulateLayout stored, replacing any unfinished one.
// No list tile is filled here.
void StoreCategoryView::BeginPopulateEntries(const ShardDoublerMaker& makeDoubler,
                                             ClickHandler doublerClicked) {
    _fills.clear();
    _next = 0;
    if (_isShardDoublerCategory) {
        // Made once per view and wired at that moment, so later calls reuse the tile together with
        // the click handler from the call that made it.
        if (!_shardDoublerEntry.Get() && makeDoubler && engine::IsAlive(_bundleList)) {
            if (ShardDoublerStoreEntry* made = makeDoubler(_bundleList->GetTransform())) {
                made->ShardDoublerClickedEventHandler.Add(
                    [doublerClicked](StoreEntry::Bundle bundle, bool video) {
                        if (doublerClicked) doublerClicked(std::move(bundle), video);
                    });
                _shardDoublerEntry = made;
            }
        }
        // The tile is created under the bundle list, which PopulateLayout hides for this category,
        // so it has to move to the large list, which is kept visible.
        if (ShardDoublerStoreEntry* doubler = _shardDoublerEntry.Get();
            doubler != nullptr && engine::IsAlive(_largeList))
            doubler->GetTransform().SetParent(&_largeList->GetTransform(), false);
        QueueStaticFills();
        return;
    }
    if (_counts.Empty()) return;
    if (StoreLayout::IsDynamicCategory(_categoryID))
        QueueDynamicFills();
    else
        QueueStaticFills();
}

// Runs one step and tells whether more remain, so the caller can spread the work over time. Three
// queued fills return true, true, false; an empty queue returns false at once.
bool StoreCategoryView::PopulateNext() {
    if (_next >= _fills.size()) return false;
    const std::size_t step = _next++;
    _fills[step]();
    return _next < _fills.size();
}

void StoreCategoryView::QueueDynamicFills() {
    const auto* slots = Slots();
    const data::IDataService* data = _storeContext ? _storeContext->DataService.get() : nullptr;
    if (slots == nullptr || data == nullptr) return;
    // One group per kind, in the order of Kinds, so that group k is filled into the list for
    // Kinds[k].
    std::vector<int> indices[5];
    for (std::size_t i = 0; i < slots->size(); ++i) {
        const auto& slot = (*slots)[i];
        if (!slot) continue;
        const auto bundle = data->GetStoreBundleData(slot->BundleID);
        if (!bundle || bundle->CategoryID != _categoryID) continue;
        if (StoreLayout::IsSpecialOfferCategory(bundle->CategoryID)) {
            if (slot->IsPurchased) continue;
            // One item gives group 2, the single bundles, and three items give group 4, the triple
            // bundles. The item count must stay within 1 to 3 for this index to land on a bundle
            // kind.
            indices[1 + StoreLayout::GetItemsInDynamicSlot(*slot)].push_back(static_cast<int>(i));
        } else {
            indices[data::StoreBundleItemTypeExtensions::IsLargeEntryDisplayable(slot->ItemType) ? 1 : 0]
                .push_back(static_cast<int>(i));
        }
    }
    for (int k = 0; k < 5; ++k) {
        for (std::size_t j = 0; j < indices[k].size(); ++j) {
            // j is the place in the tile list and slot the place in the store's slots. With slots
            // 0 and 2 small and 1 large, small tiles 0 and 1 get slots 0 and 2, and large tile 0
            // gets slot 1.
            _fills.emplace_back([this, kind = Kinds[k], j, slot = indices[k][j]] {
                const std::vector<StoreEntry*>& list = List(kind);
                // Checked when the step runs, not when it is queued, as the list may be short or a
                // tile may have been destroyed by then.
                if (j >= list.size() || !engine::IsAlive(list[j])) return;
                list[j]->PopulateDynamic(slot, _storeContext);
                list[j]->GetGameObject().SetActive(true);
            });
        }
    }
}

void StoreCategoryView::QueueStaticFills() {
    const auto bundles =
        _storeContext && _storeContext->DataService ? _storeContext->DataService->StoreBundles() : nullptr;
    if (!bundles) return;
    std::size_t small = 0;
    std::size_t large = 0;
    for (const auto& bundle : *bundles) {
        if (!bundle) continue;
        // Handled ahead of the category and validity tests and without raising either counter, so
        // the doubler does not shift the positions of ordinary tiles.
        if (bundle->CategoryID == StoreLayout::ShardDoublerCategory) {
            if (!_shardDoublerEntry.Get()) continue;
            _fills.emplace_back([this, bundle] {
                if (ShardDoublerStoreEntry* doubler = _shardDoublerEntry.Get()) {
                    doubler->Populate(*bundle, _storeContext);
                    doubler->GetGameObject().SetActive(true);
                }
            });
            continue;
        }
        if (bundle->CategoryID != _categoryID || !data::StoreBundleDataExtensions::IsValid(bundle.get()))
            continue;
        // The first item decides the tile size, and a bundle without items counts as small.
        const bool isLarge =
            !bundle->Items.empty() &&
            data::StoreBundleItemTypeExtensions::IsLargeEntryDisplayable(bundle->Items.front().ItemType());
        const Kind kind = isLarge ? Kind::Large : Kind::Small;
        const std::size_t index = isLarge ? large++ : small++;
        // The closure holds its own copy of the bundle pointer, so the bundle stays available
        // until the step runs.
        _fills.emplace_back([this, kind, index, bundle] {
            const std::vector<StoreEntry*>& list = List(kind);
            if (index >= list.size() || !engine::IsAlive(list[index])) return;
            list[index]->PopulateStatic(bundle, _storeContext);
            list[index]->GetGameObject().SetActive(true);
        });
    }
}

// Below one second the text announces new items instead of a time. Without localization no time
// can be formatted, so just the leading tag is written.
void StoreCategoryView::UpdateTimer(std::int64_t secondsLeft) {
    if (!engine::IsAlive(_dynamicStoreRefreshTimerText) || !_storeContext) return;
    std::string text = "<alpha=#80>";
    if (secondsLeft < 1)
        text += _storeContext->Localization ? _storeContext->Localization->Translate("store.newitems")
                                            : std::string("store.newitems");
    else if (_storeContext->Localization)
        text += zarvo::UIUtilities::ToDisplayTime(static_cast<std::int32_t>(secondsLeft),
                                                  *_storeContext->Localization);
    _dynamicStoreRefreshTimerText->SetText(std::move(text));
}

// Finds the tile for each slot by repeating the filters and counting of QueueDynamicFills. The two
// must stay in step, or a tile would be refreshed from another tile's slot. Special offers return
// early, as they sit in the bundle lists.
void StoreCategoryView::RefreshDynamicBundleDisplay() {
    if (StoreLayout::IsSpecialOfferCategory(_categoryID)) return;
    const auto* slots = Slots();
    const data::IDataService* data = _storeContext ? _storeContext->DataService.get() : nullptr;
    if (slots == nullptr || data == nullptr) return;
    std::size_t small = 0;
    std::size_t large = 0;
    for (std::size_t d = 0; d < slots->size(); ++d) {
        const auto& slot = (*slots)[d];
        if (!slot) continue;
        const auto bundle = data->GetStoreBundleData(slot->BundleID);
        if (!bundle || bundle->CategoryID != _categoryID) continue;
        const bool isLarge = data::StoreBundleItemTypeExtensions::IsLargeEntryDisplayable(slot->ItemType);
        const std::vector<StoreEntry*>& list = isLarge ? _large : _small;
        const std::size_t index = isLarge ? large++ : small++;
        if (index < list.size() && engine::IsAlive(list[index]))
            list[index]->RefreshDynamicBundleDisplay(static_cast<int>(d));
    }
}

// Does nothing for a view that has not made a doubler tile, or whose tile has been destroyed.
void StoreCategoryView::RefreshOwnedShardsCount() {
    if (ShardDoublerStoreEntry* doubler = _shardDoublerEntry.Get()) doubler->UpdateShardsOwned();
}

// Passed on to the small tiles alone; the other kinds are not told that the menu opened.
void StoreCategoryView::Open() {
    for (StoreEntry* entry : _small)
        if (engine::IsAlive(entry)) entry->OnMenuOpen();
}

// Tiles drop their pictures but keep their places in the lists, and the queue is not touched. The
// doubler is not included.
void StoreCategoryView::CleanUpAssets() {
    for (Kind kind : Kinds)
        for (StoreEntry* entry : List(kind))
            if (engine::IsAlive(entry)) entry->CleanUpAsset();
}

// Searches the lists in the order of Kinds and returns the first tile with the bundle's id, then
// tries the doubler. Null means no tile here shows the bundle, which includes one whose fill step
// has not run yet.
engine::ui::RectTransform* StoreCategoryView::GetEntryTransform(const data::StoreBundleData& bundle) const {
    for (Kind kind : Kinds)
        for (StoreEntry* entry : Entries(kind))
            if (engine::IsAlive(entry) && entry->BundleID() == bundle.ID)
                return entry->GetGameObject().GetComponent<engine::ui::RectTransform>();
    if (ShardDoublerStoreEntry* doubler = _shardDoublerEntry.Get();
        doubler != nullptr && doubler->BundleID() == bundle.ID)
        return doubler->GetGameObject().GetComponent<engine::ui::RectTransform>();
    return nullptr;
}

}  // namespace skyrend::ui
