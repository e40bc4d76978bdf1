#pragma once
// The server's table of per-address connection keys ("encryption mappings"), one entry per slot.
//
// An entry is live while (its time-out is negative or LastAccessTime + time-out >= now) and (ExpireTime is
// negative or >= now). Finding an entry refreshes LastAccessTime. An entry also holds the endpoints that
// reassign packets recently proposed for its connection: packets from them are looked up like the entry's
// own address, and the move is completed by the server once one of them authenticates. Anyone who has seen
// the clear-text request can propose, so several proposals are kept, each for ProposalSeconds from its
// first arrival: a newcomer takes only a free or expired place, so a flood can neither push out a recent
// proposal nor take more than MaxProposals places per ProposalSeconds. An entry that refused a proposal
// is under flood for ProposalSeconds: its client, whose own proposal may have been the one refused, can then
// prove a move by a packet with its keys from an address it could not propose (the server tries those
// entries' keys on a packet from an unknown address).
//
// Lookups by address go through an index of the used entries by address and by proposed address, so a
// payload's lookup does not scan the table; they return exactly what a scan in index order would.

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "netcode/connection/Defines.h"
#include "netcode/connection/Endpoint.h"

namespace vireo::connection {

class EncryptionManager {
public:
    static constexpr std::size_t MaxProposals = 8;
    static constexpr double ProposalSeconds = 3.0;

    struct Proposal {
        std::optional<Endpoint> Address;
        std::uint64_t Sequence = 0;  // of the last reassign from it, to tell copies apart
        double Since = 0;            // its first arrival; later reassigns from it do not extend it
        bool LiveAt(double now) const { return Address && now - Since < ProposalSeconds; }
    };
    enum class ProposeResult {
        Added,     // a new proposal
        Repeated,  // a live proposal of that endpoint, with another sequence
        Copy,      // a live proposal of that endpoint and sequence
        Refused,   // every place holds a live proposal of another endpoint
    };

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
        std::array<Proposal, MaxProposals> Proposals{};
        double LastRefusal = -1.0;  // when a proposal was last refused (all places held); negative: never
    };
    using ConsoleSink = std::function<void(const std::string&)>;

    explicit EncryptionManager(int maxEntries, ConsoleSink console = {});

    void Reset();
    // Index of the first live used entry whose address (then live proposed address) matches; -1 when none.
    int FindEncryptionMapping(const Endpoint& address, double now);
    // Index of the first live used entry holding exactly these 1024 private-token bytes; with
    // connectedOnly, entries still pending approval are skipped. -1 when none.
    int FindEncryptionMappingByToken(std::span<const std::uint8_t> privateToken, double now,
                                     bool connectedOnly);
    // Like FindEncryptionMapping by address, without refreshing the entry.
    bool HasEncryptionMapping(const Endpoint& address, double now) const;

    // Overwrites a live pending entry of the same address (or else the same token), else takes the first
    // entry that is not live. An entry of a connected client is never overwritten. A live pending entry
    // of the same address and token keeps its ChallengeSequenceMin (the same handshake asked again).
    // False when full.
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
    // Sets the address and forgets every proposed one.
    void UpdateEndpoint(int index, const Endpoint& address);
    ProposeResult ProposeEndpoint(int index, const Endpoint& address, std::uint64_t sequence, double now);
    bool IsProposed(int index, const Endpoint& address, double now) const;
    // The entry refused a proposal within the last ProposalSeconds.
    bool UnderFlood(int index, double now) const;
    // Some entry may be under flood (cheap: the last refusal of any entry).
    bool AnyUnderFlood(double now) const { return _lastRefusal >= 0 && now - _lastRefusal < ProposalSeconds; }

    const Entry& GetEntry(int index) const { return _entries.at(static_cast<std::size_t>(index)); }
    bool IsLive(int index, double now) const;
    int UsedCount() const { return _used; }
    int Capacity() const { return static_cast<int>(_entries.size()); }

private:
    // Entry indexes per endpoint, ascending. An entry is listed while the endpoint is set in it, also
    // past the used count or past a proposal's life (lookups skip those), so the lists change only where
    // an address is set. An entry holds an endpoint in at most one of its proposals.
    // An open-addressed table (linear probing, a power-of-two size at most half full, erasure by moving
    // the rest of a run back): a payload's lookup hashes its sender once and compares it in place, with
    // neither a division nor a node to follow.
    class EndpointIndex {
    public:
        // The entries listed for `endpoint`, ascending; empty when none.
        std::span<const int> Find(const Endpoint& endpoint) const;
        void List(const Endpoint& endpoint, int entry);
        void Unlist(const Endpoint& endpoint, int entry);

    private:
        struct Bucket {
            Endpoint Key;
            std::vector<int> Entries;  // none: the bucket is free
        };
        std::size_t Home(const Endpoint& endpoint) const { return endpoint.Hash() >> _shift; }
        // The bucket holding `endpoint`, or else the free bucket that ends its run.
        std::size_t Position(const Endpoint& endpoint) const;
        void Grow();

        std::vector<Bucket> _buckets;
        std::size_t _count = 0;  // buckets in use
        int _shift = 64;         // 64 less the table's size in bits
    };

    bool ValidIndex(int index, const char* what) const;
    void Clear(int index);
    void Shrink(double now);
    // The first index below the used count listed for `address` that satisfies `accept`; -1 when none.
    template <class Accept>
    int FirstIndexed(const EndpointIndex& index, const Endpoint& address, Accept accept) const;
    // First live entry by address, then by proposed address.
    int FindLive(const Endpoint& address, double now) const;
    // Sets an entry's address or one of its proposed addresses and keeps that one's index in step.
    static void SetIndexed(EndpointIndex& index, std::optional<Endpoint>& field, int entry,
                           std::optional<Endpoint> address);
    void SetAddress(int index, std::optional<Endpoint> address);
    void SetProposedAddress(int index, std::size_t proposal, std::optional<Endpoint> address);
    void ClearProposals(int index);

    std::vector<Entry> _entries;
    EndpointIndex _byAddress;
    EndpointIndex _byProposedAddress;
    int _used = 0;
    double _lastRefusal = -1.0;
    ConsoleSink _console;
};

}  // namespace vireo::connection
