#pragma once
// The server's table of per-address connection keys ("encryption mappings"), one entry per slot.
//
// An entry is live while (its time-out is negative or LastAccessTime + time-out >= now) and (ExpireTime is
// negative or >= now). Finding an entry refreshes LastAccessTime. An entry also holds an endpoint that a
// reassign packet proposed for its connection: packets from it are looked up like the entry's own address,
// and the move is completed by the server once one of them authenticates.
//
// Lookups by address go through an index of the used entries by address and by proposed address, so a
// payload's lookup does not scan the table; they return exactly what a scan in index order would.

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "netcode/connection/Defines.h"
#include "netcode/connection/Endpoint.h"

namespace vireo::connection {

class EncryptionManager {
public:
    struct Entry {
        double ExpireTime = 0;
        double LastAccessTime = 0;
        int TimeoutSeconds = 0;
        std::uint32_t ClientID = 0;  // slot index once connected, else PendingApprovalClientID
        std::optional<Endpoint> Address;
        NetcodeKey SendKey{};
        NetcodeKey ReceiveKey{};
        PrivateTokenBytes PrivateToken{};
        // First challenge sequence issued since the entry became pending; older responses are stale.
        std::uint64_t ChallengeSequenceMin = 0;
        std::optional<Endpoint> ProposedAddress;
        std::uint64_t ProposedSequence = 0;
    };
    using ConsoleSink = std::function<void(const std::string&)>;

    explicit EncryptionManager(int maxEntries, ConsoleSink console = {});

    void Reset();
    // Index of the first live used entry whose address (then proposed address) matches; -1 when none.
    int FindEncryptionMapping(const Endpoint& address, double now);
    // Index of the first live used entry holding exactly these 1024 private-token bytes; with
    // connectedOnly, entries still pending approval are skipped. -1 when none.
    int FindEncryptionMappingByToken(std::span<const std::uint8_t> privateToken, double now,
                                     bool connectedOnly);
    // Like FindEncryptionMapping by address, without refreshing the entry.
    bool HasEncryptionMapping(const Endpoint& address, double now) const;

    // Overwrites a live pending entry of the same address (or else the same token), else takes the first
    // entry that is not live. An entry of a connected client is never overwritten. False when full.
    bool AddEncryptionMapping(const Endpoint& address, const NetcodeKey& sendKey,
                              const NetcodeKey& receiveKey, std::span<const std::uint8_t> privateToken,
                              double now, double expireTime, int timeoutSeconds, std::uint32_t clientID,
                              std::uint64_t challengeSequenceMin);
    // Clears the first used entry with that address, live or not.
    bool RemoveEncryptionMapping(const Endpoint& address, double now);
    void RemoveAt(int index, double now);

    void Touch(int index, const Endpoint& address, double now);
    void SetExpireTime(int index, double expireTime);
    void SetClientID(int index, std::uint32_t clientID);
    // Sets the address and forgets any proposed one.
    void UpdateEndpoint(int index, const Endpoint& address);
    void ProposeEndpoint(int index, const Endpoint& address, std::uint64_t sequence);

    const Entry& GetEntry(int index) const { return _entries.at(static_cast<std::size_t>(index)); }
    bool IsLive(int index, double now) const;
    int UsedCount() const { return _used; }
    int Capacity() const { return static_cast<int>(_entries.size()); }

private:
    struct EndpointHash {
        std::size_t operator()(const Endpoint& endpoint) const;
    };
    // Entry indexes per endpoint, ascending. An entry is listed while the endpoint is set in it, also
    // past the used count (lookups skip those), so the lists change only where an address is set.
    using EndpointIndex = std::unordered_map<Endpoint, std::vector<int>, EndpointHash>;

    bool ValidIndex(int index, const char* what) const;
    void Clear(int index);
    void Shrink(double now);
    // The first index below the used count listed for `address` that satisfies `accept`; -1 when none.
    template <class Accept>
    int FirstIndexed(const EndpointIndex& index, const Endpoint& address, Accept accept) const;
    // First live entry by address, then by proposed address.
    int FindLive(const Endpoint& address, double now) const;
    // Sets an entry's address or proposed address and keeps that one's index in step.
    void SetIndexed(EndpointIndex& index, std::optional<Endpoint> Entry::*field, int entry,
                    std::optional<Endpoint> address);
    void SetAddress(int index, std::optional<Endpoint> address);
    void SetProposedAddress(int index, std::optional<Endpoint> address);
    static void Unlist(EndpointIndex& index, const Endpoint& address, int entry);
    static void List(EndpointIndex& index, const Endpoint& address, int entry);

    std::vector<Entry> _entries;
    EndpointIndex _byAddress;
    EndpointIndex _byProposedAddress;
    int _used = 0;
    ConsoleSink _console;
};

}  // namespace vireo::connection
