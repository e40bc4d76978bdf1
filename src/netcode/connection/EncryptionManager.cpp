/*
 * Keeps a fixed table of entries and two endpoint indexes, one by address and one by proposed
 * address. Address changes go through SetIndexed, which updates the entry and its index together.
 * Lookups take candidate entry numbers from an index and then check liveness, because expired
 * entries and proposals stay listed until they are cleared or overwritten. _used bounds the
 * lookups: AddEncryptionMapping raises it and RemoveAt may lower it. No method locks, so callers
 * must not let calls overlap.
 */
#include "netcode/connection/EncryptionManager.h"

#include <sodium.h>

#include <algorithm>
#include <bit>

#include "netcode/connection/MiscUtils.h"

namespace vireo::connection {

namespace {

bool IsPending(std::uint32_t clientID) {
    return clientID == PendingApprovalClientID;
}

}  // namespace

// The table gets at least one entry, even for a maxEntries of 0 or less, and is not resized
// afterwards, so entry indexes stay stable.
EncryptionManager::EncryptionManager(int maxEntries, ConsoleSink console)
    : _entries(static_cast<std::size_t>(std::max(maxEntries, 1))), _console(std::move(console)) {}

void EncryptionManager::Reset() {
    for (int i = 0; i < Capacity(); ++i) {
        Clear(i);
    }
    _used = 0;
}

void EncryptionManager::Clear(int index) {
    // The address and proposals are unset through the index first. Resetting the entry alone would
    // leave its number listed under endpoints it no longer holds.
    SetAddress(index, std::nullopt);
    ClearProposals(index);
    Entry& entry = _entries[static_cast<std::size_t>(index)];
    sodium_memzero(entry.SendKey.data(), entry.SendKey.size());
    sodium_memzero(entry.ReceiveKey.data(), entry.ReceiveKey.size());
    entry = Entry{};
    entry.ExpireTime = -1;
    // With a time-out of 0 this makes the entry not live at any normal time, so it counts as free.
    // The ExpireTime of -1 alone would mean that it never expires.
    entry.LastAccessTime = -1000;
}

std::span<const int> EncryptionManager::EndpointIndex::Find(const Endpoint& endpoint) const {
    // Also covers the table before its first Grow, when there are no buckets and _shift is 64, too
    // large a shift for Home.
    if (_count == 0) {
        return {};
    }
    return _buckets[Position(endpoint)].Entries;  // a free bucket lists none
}

// Probes from the home bucket, wrapping at the end. The loop ends because List keeps at least half
// of the buckets free.
std::size_t EncryptionManager::EndpointIndex::Position(const Endpoint& endpoint) const {
    const std::size_t mask = _buckets.size() - 1;
    std::size_t i = Home(endpoint);
    while (!_buckets[i].Entries.empty() && !(_buckets[i].Key == endpoint)) {
        i = (i + 1) & mask;
    }
    return i;
}

void EncryptionManager::EndpointIndex::Grow() {
    std::vector<Bucket> old(std::max<std::size_t>(16, _buckets.size() * 2));
    old.swap(_buckets);
    // Home uses the top bits of the hash: 16 buckets give a shift of 60, leaving 4 bits. This must
    // be set before the old buckets are placed again, as Position depends on it.
    _shift = 64 - std::countr_zero(_buckets.size());
    for (Bucket& bucket : old) {
        if (!bucket.Entries.empty()) {
            _buckets[Position(bucket.Key)] = std::move(bucket);
        }
    }
}

void EncryptionManager::EndpointIndex::List(const Endpoint& endpoint, int entry) {
    // Grows before the table would pass half full: with 16 buckets, 8 endpoints fit and listing a
    // ninth gives 18 > 16, so the table doubles to 32.
    if ((_count + 1) * 2 > _buckets.size()) {
        Grow();
    }
    Bucket& bucket = _buckets[Position(endpoint)];
    if (bucket.Entries.empty()) {
        bucket.Key = endpoint;
        ++_count;
    }
    std::vector<int>& entries = bucket.Entries;
    // Keeps the numbers ascending. FirstIndexed relies on this both to return the lowest match and
    // to stop early at _used.
    entries.insert(std::lower_bound(entries.begin(), entries.end(), entry), entry);
}

void EncryptionManager::EndpointIndex::Unlist(const Endpoint& endpoint, int entry) {
    if (_count == 0) {
        return;
    }
    std::size_t hole = Position(endpoint);
    std::vector<int>& entries = _buckets[hole].Entries;
    if (entries.empty()) {
        return;  // not listed
    }
    entries.erase(std::remove(entries.begin(), entries.end(), entry), entries.end());
    if (!entries.empty()) {
        return;
    }
    --_count;
    // Closes the hole: a later bucket of the run moves back into it unless its home lies cyclically
    // after the hole (it would then be found no more).
    const std::size_t mask = _buckets.size() - 1;
    for (std::size_t next = (hole + 1) & mask; !_buckets[next].Entries.empty(); next = (next + 1) & mask) {
        const std::size_t home = Home(_buckets[next].Key);
        // Compares how far the bucket lies from its home and from the hole, modulo the table size.
        // With the hole at 3 and a bucket at 5, a home of 3 gives 2 >= 2 and it moves; a home of 4
        // gives 1 >= 2 and it stays.
        if (((next - home) & mask) >= ((next - hole) & mask)) {
            _buckets[hole] = std::move(_buckets[next]);
            // A moved-from vector has no guaranteed content, and an empty list is what marks a
            // bucket as free.
            _buckets[next].Entries.clear();
            hole = next;
        }
    }
}

void EncryptionManager::SetIndexed(EndpointIndex& index, std::optional<Endpoint>& current, int entry,
                                   std::optional<Endpoint> address) {
    // Setting the same address again must do nothing: List does not look for duplicates and would
    // add the entry number twice.
    if (current == address) {
        return;
    }
    if (current) {
        index.Unlist(*current, entry);
    }
    current = address;
    if (address) {
        index.List(*address, entry);
    }
}

void EncryptionManager::SetAddress(int index, std::optional<Endpoint> address) {
    SetIndexed(_byAddress, _entries[static_cast<std::size_t>(index)].Address, index, address);
}

void EncryptionManager::SetProposedAddress(int index, std::size_t proposal, std::optional<Endpoint> address) {
    SetIndexed(_byProposedAddress, _entries[static_cast<std::size_t>(index)].Proposals[proposal].Address,
               index, address);
}

void EncryptionManager::ClearProposals(int index) {
    for (std::size_t i = 0; i < MaxProposals; ++i) {
        SetProposedAddress(index, i, std::nullopt);
        _entries[static_cast<std::size_t>(index)].Proposals[i] = Proposal{};
    }
}

template <class Accept>
int EncryptionManager::FirstIndexed(const EndpointIndex& index, const Endpoint& address,
                                    Accept accept) const {
    for (const int i : index.Find(address)) {
        if (i >= _used) {
            break;  // ascending: the rest lie past the used entries as well
        }
        if (accept(i)) {
            return i;
        }
    }
    return -1;
}

bool EncryptionManager::IsLive(int index, double now) const {
    // Both limits are inclusive: last accessed at 100 with a time-out of 10, an entry is live up
    // to and including 110. An ExpireTime of 0 is a real time, not "never". An index outside the
    // table throws std::out_of_range.
    const Entry& e = _entries.at(static_cast<std::size_t>(index));
    return (e.TimeoutSeconds < 0 || e.LastAccessTime + e.TimeoutSeconds >= now) &&
           (e.ExpireTime < 0 || e.ExpireTime >= now);
}

// An entry's own address wins over any proposal, even one in a lower-numbered entry. The second
// pass also checks IsProposed, since the index still lists expired proposals.
int EncryptionManager::FindLive(const Endpoint& address, double now) const {
    const auto live = [this, now](int i) { return IsLive(i, now); };
    const int byAddress = FirstIndexed(_byAddress, address, live);
    return byAddress >= 0 ? byAddress : FirstIndexed(_byProposedAddress, address, [&](int i) {
        return IsLive(i, now) && IsProposed(i, address, now);
    });
}

int EncryptionManager::FindEncryptionMapping(const Endpoint& address, double now) {
    const int index = FindLive(address, now);
    if (index >= 0) {
        _entries[static_cast<std::size_t>(index)].LastAccessTime = now;
    }
    return index;
}

int EncryptionManager::FindEncryptionMappingByToken(std::span<const std::uint8_t> privateToken, double now,
                                                    bool connectedOnly) {
    // Tokens have no index, so this scans the used entries, with the cheap liveness test ahead of
    // the 1024-byte comparison.
    for (int i = 0; i < _used; ++i) {
        Entry& e = _entries[static_cast<std::size_t>(i)];
        if (connectedOnly && IsPending(e.ClientID)) {
            continue;
        }
        if (IsLive(i, now) && MiscUtils::CompareByteArraysConstantTime(e.PrivateToken, privateToken)) {
            e.LastAccessTime = now;
            return i;
        }
    }
    return -1;
}

bool EncryptionManager::HasEncryptionMapping(const Endpoint& address, double now) const {
    return FindLive(address, now) >= 0;
}

bool EncryptionManager::AddEncryptionMapping(const Endpoint& address, const NetcodeKey& sendKey,
                                             const NetcodeKey& receiveKey,
                                             std::span<const std::uint8_t> privateToken, double now,
                                             double expireTime, int timeoutSeconds, std::uint32_t clientID,
                                             std::uint64_t challengeSequenceMin) {
    // Takes sequenceMin by value because the caller may pass the entry's own ChallengeSequenceMin,
    // which Clear resets before it is written back.
    const auto fill = [&](int i, std::uint64_t sequenceMin) {
        Clear(i);
        SetAddress(i, address);
        Entry& e = _entries[static_cast<std::size_t>(i)];
        e.ExpireTime = expireTime;
        e.LastAccessTime = now;
        e.TimeoutSeconds = timeoutSeconds;
        e.ClientID = clientID;
        e.SendKey = sendKey;
        e.ReceiveKey = receiveKey;
        std::copy_n(privateToken.begin(), std::min(privateToken.size(), e.PrivateToken.size()),
                    e.PrivateToken.begin());
        e.ChallengeSequenceMin = sequenceMin;
    };
    // A negative time-out would make "LastAccessTime + time-out >= now" fail for every entry, so that each
    // retried request of a never-expiring token took a new entry; such tokens reuse any live entry instead.
    const auto reusable = [&](int i) {
        const Entry& e = _entries[static_cast<std::size_t>(i)];
        if (!IsPending(e.ClientID)) {
            return false;  // a connected client's keys are never replaced by a request
        }
        // Measures against the time-out of the new request, not the one stored in the entry.
        // ExpireTime counts only in the negative time-out case, through IsLive.
        return timeoutSeconds >= 0 ? e.LastAccessTime + timeoutSeconds >= now : IsLive(i, now);
    };
    const auto sameToken = [&](int i) {
        return MiscUtils::CompareByteArraysConstantTime(_entries[static_cast<std::size_t>(i)].PrivateToken,
                                                        privateToken);
    };
    if (const int sameAddress = FirstIndexed(_byAddress, address, reusable); sameAddress >= 0) {
        // A repeated request of the handshake under way (a retry sent before the challenge came back, a
        // restart on the same socket): answers to the challenges it was already sent still count.
        const bool sameHandshake = IsLive(sameAddress, now) && sameToken(sameAddress);
        // A pending entry can be reusable although its ExpireTime has passed. It then does not
        // count as the same handshake and takes the new minimum.
        fill(sameAddress, sameHandshake ? _entries[static_cast<std::size_t>(sameAddress)].ChallengeSequenceMin
                                        : challengeSequenceMin);
        return true;
    }
    // The same token from another address takes over its pending entry instead of using a second
    // one. The new minimum applies, so responses to earlier challenges become stale.
    for (int i = 0; i < _used; ++i) {
        if (reusable(i) && sameToken(i)) {
            fill(i, challengeSequenceMin);
            return true;
        }
    }
    // Runs over the whole capacity, not just the used entries, so gaps are filled first. If
    // entries 0 to 2 are live and _used is 3, entry 3 is taken and _used becomes 4.
    for (int i = 0; i < Capacity(); ++i) {
        if (!IsLive(i, now)) {
            fill(i, challengeSequenceMin);
            _used = std::max(_used, i + 1);
            return true;
        }
    }
    return false;
}

bool EncryptionManager::RemoveEncryptionMapping(const Endpoint& address, double now) {
    const int index = FirstIndexed(_byAddress, address, [](int) { return true; });
    if (index < 0) {
        return false;
    }
    RemoveAt(index, now);
    return true;
}

void EncryptionManager::RemoveAt(int index, double now) {
    if (index < 0 || index >= _used) {
        return;
    }
    Clear(index);
    // Removing an entry in the middle leaves a gap, because moving later entries down would change
    // indexes that callers hold.
    if (index + 1 == _used) {
        Shrink(now);
    }
}

// Cuts _used to just past the last live entry: with 5 used and only 0 and 2 live it becomes 3.
// Expired entries beyond that stay listed in the index, where FirstIndexed skips them.
void EncryptionManager::Shrink(double now) {
    int last = -1;
    for (int i = 0; i < _used; ++i) {
        if (IsLive(i, now)) {
            last = i;
        }
    }
    _used = last + 1;
}

bool EncryptionManager::ValidIndex(int index, const char* what) const {
    if (index < 0 || index >= _used) {
        if (_console) {
            _console(std::string(what) + ", invalid idx: " + std::to_string(index));
        }
        return false;
    }
    return true;
}

void EncryptionManager::Touch(int index, const Endpoint& address, double now) {
    if (!ValidIndex(index, "Failed to touch encryption mapping")) {
        return;
    }
    Entry& e = _entries[static_cast<std::size_t>(index)];
    // Only the entry's current address counts; a packet from a proposed address does not extend
    // its life.
    if (e.Address && *e.Address == address) {
        e.LastAccessTime = now;
        // Replaces the previous expiry with one that slides on each call: at 50, a time-out of 5
        // gives 55, while 0 or a negative one gives 60.
        e.ExpireTime = now + (e.TimeoutSeconds < 1 ? NETCODE_TIMEOUT_SECONDS : e.TimeoutSeconds);
    }
}

void EncryptionManager::SetExpireTime(int index, double expireTime) {
    if (ValidIndex(index, "Failed to set expire time")) {
        _entries[static_cast<std::size_t>(index)].ExpireTime = expireTime;
    }
}

void EncryptionManager::SetClientID(int index, std::uint32_t clientID) {
    if (ValidIndex(index, "Failed to set client ID")) {
        _entries[static_cast<std::size_t>(index)].ClientID = clientID;
    }
}

void EncryptionManager::UpdateEndpoint(int index, const Endpoint& address) {
    if (ValidIndex(index, "Failed to update endpoint")) {
        SetAddress(index, address);
        ClearProposals(index);
    }
}

EncryptionManager::ProposeResult EncryptionManager::ProposeEndpoint(int index, const Endpoint& address,
                                                                    std::uint64_t sequence, double now) {
    if (!ValidIndex(index, "Failed to update endpoint")) {
        return ProposeResult::Refused;
    }
    auto& proposals = _entries[static_cast<std::size_t>(index)].Proposals;
    const auto same = std::find_if(proposals.begin(), proposals.end(),
                                   [&](const Proposal& p) { return p.Address == address; });
    // Since is left alone, so repeating does not prolong a proposal: one made at 10 and repeated
    // at 12.5 still ends at 13.
    if (same != proposals.end() && same->LiveAt(now)) {
        const bool copy = same->Sequence == sequence;
        same->Sequence = sequence;
        return copy ? ProposeResult::Copy : ProposeResult::Repeated;
    }
    // The endpoint's own expired place first, so that no endpoint is held twice.
    const auto place = same != proposals.end()
                           ? same
                           : std::find_if(proposals.begin(), proposals.end(),
                                          [now](const Proposal& p) { return !p.LiveAt(now); });
    // An unset place is not live either, so this is reached only when all eight places hold live
    // proposals. The refusal time is kept per entry for UnderFlood and for the whole table for
    // AnyUnderFlood.
    if (place == proposals.end()) {
        _entries[static_cast<std::size_t>(index)].LastRefusal = now;
        _lastRefusal = now;
        return ProposeResult::Refused;
    }
    // Unlists the expired endpoint that held this place, if it was another one. For the same
    // endpoint the index stays as it is and only the sequence and start time are renewed.
    SetProposedAddress(index, static_cast<std::size_t>(place - proposals.begin()), address);
    place->Sequence = sequence;
    place->Since = now;
    return ProposeResult::Added;
}

bool EncryptionManager::UnderFlood(int index, double now) const {
    const Entry& entry = _entries.at(static_cast<std::size_t>(index));
    // The sign test is needed because -1 stands for "never refused" and would look recent when now
    // is below 2.
    return entry.LastRefusal >= 0 && now - entry.LastRefusal < ProposalSeconds;
}

bool EncryptionManager::IsProposed(int index, const Endpoint& address, double now) const {
    const auto& proposals = _entries.at(static_cast<std::size_t>(index)).Proposals;
    return std::any_of(proposals.begin(), proposals.end(),
                       [&](const Proposal& p) { return p.Address == address && p.LiveAt(now); });
}

}  // namespace vireo::connection
