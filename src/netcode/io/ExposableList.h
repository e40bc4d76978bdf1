/*
 * Wraps a std::vector and adds searching and removal by value. Callers that only read take the
 * span, while the owner can work on the vector directly. Both refer to the same storage, so a span
 * must be taken anew after any change that resizes or reallocates the list.
 */
#pragma once
// A growable list that hands out a read-only view to callers that must not modify it and the list itself to
// its owner's fast paths.

#include <algorithm>
#include <cstddef>
#include <span>
#include <utility>
#include <vector>

namespace vireo {

template <class T>
class ExposableList {
public:
    ExposableList() = default;
    explicit ExposableList(std::size_t capacity) { _list.reserve(capacity); }

    std::span<const T> ReadOnlyList() const noexcept { return _list; }
    std::vector<T>& InternalList() noexcept { return _list; }
    const std::vector<T>& InternalList() const noexcept { return _list; }
    static constexpr bool IsReadOnly() noexcept { return false; }

    std::size_t Count() const noexcept { return _list.size(); }
    // Checked access: an index at or past Count throws std::out_of_range.
    T& operator[](std::size_t index) { return _list.at(index); }
    const T& operator[](std::size_t index) const { return _list.at(index); }

    // Gives the first match by ==, or -1 when there is none.
    std::ptrdiff_t IndexOf(const T& item) const {
        auto it = std::find(_list.begin(), _list.end(), item);
        return it == _list.end() ? -1 : it - _list.begin();
    }
    // Unchecked, unlike operator[]: index may run from 0 to Count, where Count appends.
    void Insert(std::size_t index, T item) {
        _list.insert(_list.begin() + std::ptrdiff_t(index), std::move(item));
    }
    // The index must be below Count; later items move down by one.
    void RemoveAt(std::size_t index) { _list.erase(_list.begin() + std::ptrdiff_t(index)); }
    void Add(T item) { _list.push_back(std::move(item)); }
    void AddRange(const std::vector<T>& other) {
        // Grows geometrically: a list refilled to a slowly rising count reallocates rarely, not each time.
        const std::size_t needed = _list.size() + other.size();
        // With capacity 100 and 101 items needed, this reserves 200.
        if (_list.capacity() < needed) _list.reserve(std::max(needed, 2 * _list.capacity()));
        _list.insert(_list.end(), other.begin(), other.end());
    }
    void AddRange(const ExposableList& other) { AddRange(other._list); }
    void Clear() noexcept { _list.clear(); }
    bool Contains(const T& item) const { return std::find(_list.begin(), _list.end(), item) != _list.end(); }
    // Drops only the first match, so duplicates stay, and keeps the order of the rest.
    bool Remove(const T& item) {
        auto it = std::find(_list.begin(), _list.end(), item);
        if (it == _list.end()) return false;
        _list.erase(it);
        return true;
    }

    auto begin() noexcept { return _list.begin(); }
    auto end() noexcept { return _list.end(); }
    auto begin() const noexcept { return _list.begin(); }
    auto end() const noexcept { return _list.end(); }

private:
    std::vector<T> _list;
};

}  // namespace vireo
