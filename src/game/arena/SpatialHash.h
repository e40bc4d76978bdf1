#pragma once
// A uniform grid over a fixed world box that finds the items whose boxes may touch a query box. Items are
// inserted once and queried often; the hash holds references, the caller owns the items.
//
// Positions outside the box land in the border cells. A query reports items row by row from the bottom row,
// left to right, in insertion order within a cell; with skipDuplicates an item is reported at its first cell
// only. The collision tests that choose among equal hits depend on that order. Queries only read, so several
// threads may query one hash at once.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <vector>

#include "game/arena/ISpatialHashItem.h"
#include "game/core/AABB2D.h"
#include "game/core/CoreErrors.h"
#include "game/core/MathUtils.h"
#include "game/core/Vector2D.h"

namespace skyrend::game {

struct GridPos {
    std::int32_t X = 0;
    std::int32_t Y = 0;
};

template <class T>
class SpatialHash {
    static_assert(std::is_base_of_v<ISpatialHashItem, T>, "spatial hash items implement ISpatialHashItem");

public:
    // Larger grids are a programming error, not a tuning choice.
    static constexpr std::int32_t MaxCellsPerAxis = 1024;

    SpatialHash(const AABB2D& box, std::int32_t cellsX, std::int32_t cellsY)
        : _extents(box), _cellsX(cellsX), _cellsY(cellsY) {
        if (cellsX < 1 || cellsX > MaxCellsPerAxis) throw ArgumentOutOfRangeError("cellsX");
        if (cellsY < 1 || cellsY > MaxCellsPerAxis) throw ArgumentOutOfRangeError("cellsY");
        const Vector2D size = box.Extents * 2.0f;
        _worldToGrid = Vector2D(static_cast<float>(cellsX) / size.X, static_cast<float>(cellsY) / size.Y);
        _buckets.resize(static_cast<std::size_t>(cellsX) * static_cast<std::size_t>(cellsY));
    }

    const AABB2D& Extents() const noexcept { return _extents; }
    std::int32_t CellsX() const noexcept { return _cellsX; }
    std::int32_t CellsY() const noexcept { return _cellsY; }

    // Clamp, then truncate. A box of zero width or height gives an infinite scale, and 0 * infinity is NaN:
    // NaN components go to cell 0 instead of becoming an undefined index.
    GridPos WorldToGridPos(const Vector2D& pos) const noexcept {
        const Vector2D g = (pos - _extents.Min()) * _worldToGrid;
        return {ToCell(g.X, _cellsX), ToCell(g.Y, _cellsY)};
    }
    std::int32_t HashGridPos(std::int32_t x, std::int32_t y) const noexcept { return x + y * _cellsX; }
    std::int32_t HashGridPos(const GridPos& pos) const noexcept { return HashGridPos(pos.X, pos.Y); }

    // Does not check whether the item is already present.
    void InsertItem(T& item) {
        const AABB2D box = item.Bounds();
        const GridPos lo = WorldToGridPos(box.Min());
        const GridPos hi = WorldToGridPos(box.Max());
        std::vector<std::int32_t>& cells = item.HashList();
        if (!cells.empty()) _insertedTwice = true;
        ++_items;
        for (std::int32_t x = lo.X; x <= hi.X; ++x) {
            for (std::int32_t y = lo.Y; y <= hi.Y; ++y) {
                const std::int32_t cell = HashGridPos(x, y);
                _buckets[static_cast<std::size_t>(cell)].push_back({&item, lo});
                cells.push_back(cell);
            }
        }
    }

    void RemoveItem(T& item) {
        std::vector<std::int32_t>& cells = item.HashList();
        bool erased = false;
        for (const std::int32_t cell : cells) {
            std::vector<Entry>& bucket = _buckets[static_cast<std::size_t>(cell)];
            for (auto it = bucket.begin(); it != bucket.end(); ++it) {
                if (it->Item == &item) {
                    bucket.erase(it);
                    erased = true;
                    break;
                }
            }
        }
        if (erased) --_items;
        cells.clear();
    }

    // Appends to `target` (not cleared first); with skipDuplicates an item appended by this call is not
    // appended again (items `target` held before are not looked at).
    void Query(const AABB2D& box, std::vector<T*>& target, bool skipDuplicates) const {
        const Vector2D min = box.Min();
        const Vector2D max = box.Max();
        if (_items == 0 || Vector2D::IsNaN(min) || Vector2D::IsNaN(max)) return;
        const GridPos lo = WorldToGridPos(min);
        const GridPos hi = WorldToGridPos(max);
        if (skipDuplicates && _insertedTwice) {
            QuerySearchingDuplicates(lo, hi, target);
            return;
        }
        for (std::int32_t y = lo.Y; y <= hi.Y; ++y) {
            for (std::int32_t x = lo.X; x <= hi.X; ++x) {
                for (const Entry& entry : Bucket(x, y)) {
                    // An item fills the cells of its box, so the query meets it first in the lowest row and
                    // leftmost column the two share: any other cell of it repeats it.
                    if (skipDuplicates &&
                        (x != std::max(entry.Lowest.X, lo.X) || y != std::max(entry.Lowest.Y, lo.Y)))
                        continue;
                    target.push_back(entry.Item);
                }
            }
        }
    }

private:
    // An item in a cell, with the lowest cell of its box.
    struct Entry {
        T* Item;
        GridPos Lowest;
    };

    const std::vector<Entry>& Bucket(std::int32_t x, std::int32_t y) const {
        return _buckets[static_cast<std::size_t>(HashGridPos(x, y))];
    }

    // The same answer for a hash that holds an item twice: each item is searched for among those appended.
    void QuerySearchingDuplicates(const GridPos& lo, const GridPos& hi, std::vector<T*>& target) const {
        const auto first = static_cast<std::ptrdiff_t>(target.size());
        for (std::int32_t y = lo.Y; y <= hi.Y; ++y) {
            for (std::int32_t x = lo.X; x <= hi.X; ++x) {
                for (const Entry& entry : Bucket(x, y)) {
                    if (std::find(target.begin() + first, target.end(), entry.Item) == target.end())
                        target.push_back(entry.Item);
                }
            }
        }
    }

    static std::int32_t ToCell(float g, std::int32_t cells) noexcept {
        const float clamped = MathUtils::Clamp(g, 0.0f, static_cast<float>(cells - 1));
        if (clamped != clamped) return 0;
        return MathUtils::TruncateToInt32(clamped);
    }

    AABB2D _extents;
    Vector2D _worldToGrid;
    std::int32_t _cellsX;
    std::int32_t _cellsY;
    std::vector<std::vector<Entry>> _buckets;
    // An item inserted again without a removal stands twice in its cells: duplicates are then searched for.
    bool _insertedTwice = false;
    std::size_t _items = 0;  // insertions not removed: a hash without items answers at once
};

}  // namespace skyrend::game
