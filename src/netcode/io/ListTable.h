#pragma once
// Lists of values by key (message and command listeners): values keep their order of addition and may repeat.

#include <algorithm>
#include <unordered_map>
#include <vector>

#include "netcode/io/NetcodeError.h"

namespace vireo {

template <class K, class V>
class ListTable {
public:
    // The key's list, created empty on first use; never absent.
    std::vector<V>& GetList(const K& key) { return _listTable[key]; }

    void AddValue(const K& key, V value) { GetList(key).push_back(std::move(value)); }

    void RemoveValue(const K& key, const V& value) {
        std::vector<V>& list = GetList(key);
        auto it = std::find(list.begin(), list.end(), value);
        if (it == list.end())
            ThrowError(ErrorKind::InvalidOperation, "Cannot remove value from list it was not added to");
        list.erase(it);
    }

private:
    std::unordered_map<K, std::vector<V>> _listTable;
};

}  // namespace vireo
