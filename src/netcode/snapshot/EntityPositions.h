#pragma once
// Positions of a short list's entries by network id, for a caller that looks up many entries of it: answers
// as the linear search of the list does (the first entry of an id). Built in one pass into an open-addressed
// table, without sorting, because a snapshot's states follow the room's send order rather than id order. A
// table is the scratch of one caller: it keeps its storage, and it is valid until its list changes. Index
// builds it only for a list whose ids differ from those of the list it holds (a snapshot's lists mostly
// repeat the last one's), which it tells by reading the ids alone.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "netcode/entities/NetworkEntityID.h"

namespace vireo {

class EntityPositions {
public:
    static constexpr std::size_t NotFound = static_cast<std::size_t>(-1);

    // `Entry` has an `_entityID`.
    template <class Entry>
    void Build(std::span<const Entry> list) {
        _shift = ShiftFor(list.size());
        const std::size_t capacity = std::size_t{1} << (32 - _shift);
        if (_slots.size() < capacity) _slots.resize(capacity);
        // A new stamp empties every slot at once; at its wrap the slots are emptied for real.
        if (++_stamp == 0) {
            for (Slot& slot : _slots) slot.Stamp = 0;
            _stamp = 1;
        }
        const std::size_t mask = capacity - 1;
        _ids.resize(list.size());
        for (std::size_t i = 0; i < list.size(); ++i) {
            const std::uint32_t id = list[i]._entityID.Value;
            _ids[i] = id;
            for (std::size_t at = Home(id);; at = (at + 1) & mask) {
                Slot& slot = _slots[at];
                if (slot.Stamp != _stamp) {
                    slot = {id, static_cast<std::uint32_t>(i), _stamp};
                    break;
                }
                if (slot.ID == id) break;  // a later entry of an id already placed
            }
        }
    }

    // Build, unless the table holds a list with these ids in this order already.
    template <class Entry>
    void Index(std::span<const Entry> list) {
        if (_stamp == 0 || !HoldsIDsOf(list)) Build(list);
    }

    // Room for lists of up to `entries` entries, so building one of them allocates nothing.
    void Reserve(std::size_t entries) {
        const std::size_t capacity = std::size_t{1} << (32 - ShiftFor(entries));
        if (_slots.size() < capacity) _slots.resize(capacity);
        _ids.reserve(entries);
    }
    std::size_t SlotCount() const noexcept { return _slots.size(); }

    // Position of the first entry of `id`, or NotFound.
    std::size_t Find(NetworkEntityID id) const {
        if (_stamp == 0) return NotFound;
        const std::size_t mask = (std::size_t{1} << (32 - _shift)) - 1;
        for (std::size_t at = Home(id.Value);; at = (at + 1) & mask) {
            const Slot& slot = _slots[at];
            if (slot.Stamp != _stamp) return NotFound;
            if (slot.ID == id.Value) return slot.Position;
        }
    }

private:
    struct Slot {
        std::uint32_t ID = 0;
        std::uint32_t Position = 0;
        std::uint32_t Stamp = 0;
    };

    template <class Entry>
    bool HoldsIDsOf(std::span<const Entry> list) const {
        if (list.size() != _ids.size()) return false;
        for (std::size_t i = 0; i < list.size(); ++i) {
            if (list[i]._entityID.Value != _ids[i]) return false;
        }
        return true;
    }

    // The shift of the smallest table with at least twice `entries` slots (16 at least).
    static int ShiftFor(std::size_t entries) {
        int shift = 32 - 4;
        while (shift > 1 && (std::size_t{1} << (32 - shift)) < 2 * entries) --shift;
        return shift;
    }

    // Ids are mostly consecutive: a multiplicative hash spreads them over the table's top bits.
    std::size_t Home(std::uint32_t id) const { return std::size_t((id * 2654435769u) >> _shift); }

    std::vector<Slot> _slots;
    std::vector<std::uint32_t> _ids;  // of the list built, in its order
    std::uint32_t _stamp = 0;
    int _shift = 32 - 4;  // the table holds 2^(32 - _shift) slots, at least twice the entries
};

}  // namespace vireo
