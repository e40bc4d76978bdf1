#pragma once
// Message or command listeners by key, each list in order of addition (duplicates kept). Unlike ListTable,
// a lookup never inserts, so several threads may dispatch through a table that is no longer changed and a
// peer cannot grow it by sending unknown keys.

#include <algorithm>
#include <cstddef>
#include <unordered_map>
#include <vector>

#include "netcode/io/NetcodeError.h"

namespace vireo {

template <class K, class V>
class ListenerTable {
public:
    void Add(const K& key, const V& value) { _table[key].push_back(value); }

    // Removes the first occurrence; raises the invalid-operation error when there is none.
    void Remove(const K& key, const V& value) {
        auto list = _table.find(key);
        if (list != _table.end()) {
            auto found = std::find(list->second.begin(), list->second.end(), value);
            if (found != list->second.end()) {
                list->second.erase(found);
                return;
            }
        }
        ThrowError(ErrorKind::InvalidOperation, "Cannot remove value from list it was not added to");
    }

    // Calls fn for every listener of the key in order. The list is looked up again for each listener, so a
    // listener may add or remove listeners meanwhile without invalidating the walk.
    template <class Fn>
    void ForEach(const K& key, Fn&& fn) const {
        for (std::size_t i = 0;; ++i) {
            const std::vector<V>* list = Find(key);
            if (list == nullptr || i >= list->size()) return;
            const V value = (*list)[i];
            fn(value);
        }
    }

    // The key's listeners, or none.
    const std::vector<V>* Find(const K& key) const {
        auto list = _table.find(key);
        return list == _table.end() || list->second.empty() ? nullptr : &list->second;
    }

private:
    std::unordered_map<K, std::vector<V>> _table;
};

}  // namespace vireo
