#pragma once
// Lookups by network id into a snapshot's entity or state list, sorted once: building and encoding a snapshot
// asks for every entity's entry in another list, which linear searches make quadratic in the entity count.
// Answers exactly as the linear search of the list does (the first entry of an id). An index is the scratch
// of one thread: it keeps its storage, and it is valid until its list changes.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

#include "netcode/entities/NetworkEntityID.h"

namespace vireo {

class EntityIndex {
public:
    static constexpr std::size_t NotFound = static_cast<std::size_t>(-1);

    // `Entry` has an `_entityID`.
    template <class Entry>
    void Build(std::span<const Entry> list) {
        _sorted.clear();
        _sorted.reserve(list.size());
        for (std::size_t i = 0; i < list.size(); ++i)
            _sorted.emplace_back(list[i]._entityID.Value, static_cast<std::uint32_t>(i));
        // A room lists its entities in spawn order, so ids mostly come sorted already.
        if (!std::is_sorted(_sorted.begin(), _sorted.end())) std::sort(_sorted.begin(), _sorted.end());
    }

    // Position of the first entry of `id`, or NotFound.
    std::size_t Find(NetworkEntityID id) const {
        const auto it = std::lower_bound(_sorted.begin(), _sorted.end(),
                                         std::pair<std::uint32_t, std::uint32_t>(id.Value, 0));
        return it != _sorted.end() && it->first == id.Value ? it->second : NotFound;
    }

    // Whether some entry of `id` satisfies `match(position)`.
    template <class Match>
    bool Any(NetworkEntityID id, Match&& match) const {
        auto it = std::lower_bound(_sorted.begin(), _sorted.end(),
                                   std::pair<std::uint32_t, std::uint32_t>(id.Value, 0));
        for (; it != _sorted.end() && it->first == id.Value; ++it) {
            if (match(std::size_t(it->second))) return true;
        }
        return false;
    }

private:
    std::vector<std::pair<std::uint32_t, std::uint32_t>> _sorted;  // (network id, position)
};

}  // namespace vireo
