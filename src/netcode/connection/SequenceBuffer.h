#pragma once
// A ring of entries keyed by wrapping 16-bit sequence. It remembers the newest sequence inserted; a
// sequence more than Size() behind it is stale and cannot be inserted, and inserting a newer sequence clears
// the slots it skips, so a slot never answers for a sequence a whole ring ago. An entry type with a `Renew()`
// member is emptied by it when its slot is cleared or reused (so it may keep its storage); any other is
// assigned anew.

#include <bit>
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <vector>

#include "netcode/io/SequenceNumber.h"

namespace vireo {

template <class T>
class SequenceBuffer {
public:
    // A power of two keeps the slot of a sequence the same across the 16-bit wrap; sizes above half the
    // sequence range would make "newer" ambiguous.
    explicit SequenceBuffer(std::size_t size) : _entrySequence(size, Empty), _entries(size) {
        if (!std::has_single_bit(size) || size > 32768) {
            throw std::invalid_argument("SequenceBuffer size must be a power of two up to 32768");
        }
    }

    void Reset() {
        _sequence = 0;
        for (std::size_t i = 0; i < _entries.size(); ++i) Clear(i);
    }

    // One past the newest sequence inserted (0 before any).
    std::uint16_t Sequence() const { return _sequence; }
    std::size_t Size() const { return _entries.size(); }

    bool IsStale(std::uint16_t sequence) const {
        return SequenceNumber::IsNewer(std::uint16_t(_sequence - Size()), sequence);
    }

    // A fresh entry for the sequence, or null when it is stale.
    T* Insert(std::uint16_t sequence) {
        if (IsStale(sequence)) return nullptr;
        const auto next = std::uint16_t(sequence + 1);
        if (SequenceNumber::IsNewer(next, _sequence)) {
            RemoveEntries(_sequence, sequence);
            _sequence = next;
        }
        const std::size_t index = sequence % Size();
        _entrySequence[index] = sequence;
        Renew(_entries[index]);
        return &_entries[index];
    }

    void Remove(std::uint16_t sequence) {
        const std::size_t index = sequence % Size();
        if (_entrySequence[index] == sequence) Clear(index);
    }

    // Every slot's entry, in use or not (to prepare their storage).
    template <class F>
    void ForEachEntry(F&& f) {
        for (T& entry : _entries) f(entry);
    }

    bool Exists(std::uint16_t sequence) const { return _entrySequence[sequence % Size()] == sequence; }

    T* Find(std::uint16_t sequence) {
        const std::size_t index = sequence % Size();
        return _entrySequence[index] == sequence ? &_entries[index] : nullptr;
    }
    const T* Find(std::uint16_t sequence) const {
        const std::size_t index = sequence % Size();
        return _entrySequence[index] == sequence ? &_entries[index] : nullptr;
    }

private:
    static constexpr std::uint32_t Empty = 0xFFFFFFFFu;

    static void Renew(T& entry) {
        if constexpr (requires(T & kept) { kept.Renew(); })
            entry.Renew();
        else
            entry = T{};
    }

    void Clear(std::size_t index) {
        _entrySequence[index] = Empty;
        Renew(_entries[index]);
    }

    // Clears the slots of start..finish inclusive, walking forward across the wrap.
    void RemoveEntries(std::uint16_t start, std::uint16_t finish) {
        const std::uint32_t count = std::uint16_t(finish - start) + 1u;
        if (count >= Size()) {
            for (std::size_t i = 0; i < Size(); ++i) Clear(i);
            return;
        }
        for (std::uint32_t i = 0; i < count; ++i) Clear(std::uint16_t(start + i) % Size());
    }

    std::uint16_t _sequence = 0;
    std::vector<std::uint32_t> _entrySequence;
    std::vector<T> _entries;
};

}  // namespace vireo
