// The server's encryption mappings and token history.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "netcode/connection/ConnectTokenHistory.h"
#include "netcode/connection/EncryptionManager.h"
#include "support/ConnectionTestSupport.h"

namespace vireo::connection {
namespace {

// Three distinct addresses on one port. The results of Parse are dereferenced unchecked, which
// holds only because the literals are well formed.
const Endpoint A = *Endpoint::Parse("10.0.0.1", 1000);
const Endpoint B = *Endpoint::Parse("10.0.0.2", 1000);
const Endpoint C = *Endpoint::Parse("10.0.0.3", 1000);

// One byte value stands for a whole token, so two tokens are equal exactly when their fills are.
PrivateTokenBytes Token(std::uint8_t fill) {
    PrivateTokenBytes token{};
    token.fill(fill);
    return token;
}

class EncryptionManagerTest : public ::testing::Test {
protected:
    // Adds an entry with test defaults. A negative `timeout` also makes the expire time -1, giving
    // an entry that never ends; otherwise the expire time is `now + 30`, so an idle entry ends
    // first through its 10-second time-out. `keyFill` marks the keys so that a test can tell whose
    // keys an entry holds.
    bool Add(const Endpoint& address, std::uint8_t token, double now, int timeout = 10,
             std::uint32_t id = PendingApprovalClientID, std::uint8_t keyFill = 1) {
        NetcodeKey key{};
        key.fill(keyFill);
        return manager.AddEncryptionMapping(address, key, key, Token(token), now, timeout < 0 ? -1 : now + 30,
                                            timeout, id, 0);
    }

    std::vector<std::string> console;
    // The table holds four entries. `console` is declared first because the log callback writes to
    // it.
    EncryptionManager manager{4, [this](const std::string& line) { console.push_back(line); }};
};

TEST_F(EncryptionManagerTest, FindsLiveEntriesByAddressOrToken) {
    ASSERT_TRUE(Add(A, 1, 100));
    ASSERT_TRUE(Add(B, 2, 100));
    // This lookup moves B's last access from 100 to 105, so it lasts to about 115 and the lookup
    // at 116 misses.
    EXPECT_EQ(manager.FindEncryptionMapping(B, 105), 1);
    // A token lookup counts as an access too. Without it A would have timed out at 110, and the
    // lookup at 112 would find nothing.
    EXPECT_EQ(manager.FindEncryptionMappingByToken(Token(1), 105, false), 0);
    EXPECT_EQ(manager.FindEncryptionMappingByToken(Token(1), 105, true), -1);  // still pending
    EXPECT_EQ(manager.FindEncryptionMapping(C, 105), -1);
    // Finding refreshes the access time, so A stays live past its first time-out; B does not.
    EXPECT_EQ(manager.FindEncryptionMapping(A, 112), 0);
    EXPECT_EQ(manager.FindEncryptionMapping(B, 116), -1);
}

TEST_F(EncryptionManagerTest, RequestsNeverReplaceAConnectedClientsKeys) {
    // Client ID 0 marks this entry as connected rather than pending, and key fill 1 identifies its
    // keys in the checks below.
    ASSERT_TRUE(Add(A, 1, 100, 10, /*slot*/ 0, /*key*/ 1));
    // Even with the address and token both matching, the pending request takes entry 1 instead of
    // overwriting entry 0.
    ASSERT_TRUE(Add(A, 1, 101, 10, PendingApprovalClientID, 2));  // same address and token
    EXPECT_EQ(manager.UsedCount(), 2);
    ASSERT_TRUE(
        Add(B, 1, 101, 10, PendingApprovalClientID, 3));  // same token elsewhere: moves the pending one
    // Entry 0 keeps its client, key and address through both later requests; only the pending
    // entry 1 has moved to B.
    EXPECT_EQ(manager.GetEntry(0).ClientID, 0u);
    EXPECT_EQ(manager.GetEntry(0).SendKey[0], 1);
    EXPECT_EQ(*manager.GetEntry(0).Address, A);
    EXPECT_EQ(*manager.GetEntry(1).Address, B);
    EXPECT_EQ(manager.UsedCount(), 2);

    // A pending entry of the same address is reused.
    ASSERT_TRUE(Add(B, 4, 102, 10, PendingApprovalClientID, 5));
    EXPECT_EQ(manager.UsedCount(), 2);
    // The address and the new token must lead to one entry, so the reuse replaced the token in
    // place.
    EXPECT_EQ(manager.FindEncryptionMapping(B, 102),
              manager.FindEncryptionMappingByToken(Token(4), 102, false));
}

TEST_F(EncryptionManagerTest, NeverExpiringTokensReuseTheirEntryInsteadOfFillingTheTable) {
    // Such entries are never freed by time, so ten attempts that each took a new one would exhaust
    // the four places on the fifth.
    for (int attempt = 0; attempt < 10; ++attempt) {
        ASSERT_TRUE(Add(A, 1, 100 + attempt, -1));
    }
    EXPECT_EQ(manager.UsedCount(), 1);
    // The remaining places are still open to other addresses.
    ASSERT_TRUE(Add(B, 2, 200, -1));
    ASSERT_TRUE(Add(C, 3, 200, -1));
    EXPECT_EQ(manager.FindEncryptionMapping(A, 1e9), 0);  // never expires
}

TEST_F(EncryptionManagerTest, FullTableRefusesAndRemovalShrinksToTheLastLiveEntry) {
    const Endpoint D = *Endpoint::Parse("10.0.0.4", 1000);
    const Endpoint E = *Endpoint::Parse("10.0.0.5", 1000);
    ASSERT_TRUE(Add(A, 1, 100));
    ASSERT_TRUE(Add(B, 2, 100));
    ASSERT_TRUE(Add(C, 3, 100));
    ASSERT_TRUE(Add(D, 4, 100));
    // All four entries are live at time 100, so the fifth is refused rather than replacing one of
    // them.
    EXPECT_FALSE(Add(E, 5, 100));
    // C sits at index 2 below the live D at index 3, so its removal leaves a hole and the used
    // count stays at 4.
    EXPECT_TRUE(manager.RemoveEncryptionMapping(C, 100));
    EXPECT_EQ(manager.UsedCount(), 4);
    // With D gone, the trailing dead entries 3 and 2 are both dropped from the used range, which
    // falls from 4 to 2.
    EXPECT_TRUE(manager.RemoveEncryptionMapping(D, 100));
    EXPECT_EQ(manager.UsedCount(), 2);  // one past B, the last live entry
    EXPECT_FALSE(manager.RemoveEncryptionMapping(D, 100));
    // The new entry takes index 2, the first free place, and the used range grows again.
    ASSERT_TRUE(Add(E, 5, 100));
    EXPECT_EQ(manager.FindEncryptionMapping(E, 100), 2);
}

TEST_F(EncryptionManagerTest, TouchAndProposedAddresses) {
    // Untouched, this entry times out at 110. The touch for B must not refresh it, so the lookup
    // at 150 misses.
    ASSERT_TRUE(Add(A, 1, 100, 10, 0));
    manager.Touch(0, B, 150);  // other address: unchanged
    EXPECT_EQ(manager.FindEncryptionMapping(A, 150), -1);
    ASSERT_TRUE(Add(A, 1, 200, 10, 0));
    // A touch from the entry's own address sets the expire time to now plus the time-out, 205 + 10
    // = 215, in place of the 230 given when it was added.
    manager.Touch(0, A, 205);
    EXPECT_DOUBLE_EQ(manager.GetEntry(0).ExpireTime, 215);

    // While C is only proposed, the entry answers to both its own address and C.
    manager.ProposeEndpoint(0, C, 9, 205);
    EXPECT_EQ(manager.FindEncryptionMapping(C, 206), 0);
    EXPECT_EQ(manager.FindEncryptionMapping(A, 206), 0);
    // Moving the entry makes C its own address: A stops matching at once, and the proposal is used
    // up rather than kept beside it.
    manager.UpdateEndpoint(0, C);
    EXPECT_EQ(manager.FindEncryptionMapping(A, 206), -1);
    EXPECT_FALSE(manager.IsProposed(0, C, 206));
}

// Anyone who saw the clear-text request can propose: a flood of proposals from other endpoints must not
// push out a recent one, and each lasts only its few seconds from its first arrival.
TEST_F(EncryptionManagerTest, RecentProposalsOutlastAFloodAndThenExpire) {
    using Result = EncryptionManager::ProposeResult;
    ASSERT_TRUE(Add(A, 1, 100, 10, 0));
    const Endpoint genuine = B;
    // The forged endpoints share C's address and differ only in port, so a proposal must be told
    // apart by the full endpoint.
    const auto forged = [](int n) { return C.WithPort(static_cast<std::uint16_t>(2000 + n)); };
    EXPECT_EQ(manager.ProposeEndpoint(0, genuine, 1, 100), Result::Added);
    // The genuine proposal has taken one place, so counting from 1 fills exactly the remaining
    // MaxProposals - 1.
    for (int n = 1; n < static_cast<int>(EncryptionManager::MaxProposals); ++n) {
        EXPECT_EQ(manager.ProposeEndpoint(0, forged(n), 1ull << 62, 100.1), Result::Added) << n;
    }
    // With every place held by an unexpired proposal the newcomer is refused, and a lookup for it
    // finds nothing.
    EXPECT_EQ(manager.ProposeEndpoint(0, forged(99), 1ull << 62, 100.2), Result::Refused);
    EXPECT_EQ(manager.FindEncryptionMapping(forged(99), 100.2), -1);
    EXPECT_EQ(manager.FindEncryptionMapping(genuine, 100.2), 0);
    // Proposing a held endpoint again takes no new place. The same number, 1, is reported as a
    // copy, while the later number 2 is reported as a repeat.
    EXPECT_EQ(manager.ProposeEndpoint(0, genuine, 1, 100.3), Result::Copy);
    EXPECT_EQ(manager.ProposeEndpoint(0, genuine, 2, 100.3), Result::Repeated);

    // A later reassign does not extend a proposal: the flood cannot hold its places for ever.
    const double expiry = 100 + EncryptionManager::ProposalSeconds;
    // The lifetime counts from the first proposal at 100, not from the repeats at 100.3, and the
    // end is exclusive: at `expiry` itself the proposal is gone.
    EXPECT_TRUE(manager.IsProposed(0, genuine, expiry - 0.01));
    EXPECT_FALSE(manager.IsProposed(0, genuine, expiry));
    EXPECT_EQ(manager.FindEncryptionMapping(genuine, expiry), -1);
    // Only the genuine proposal, made at 100, has lapsed by now; the others date from 100.1. The
    // single free place goes to the first asker, so the next call is refused.
    EXPECT_EQ(manager.ProposeEndpoint(0, forged(99), 1ull << 62, expiry), Result::Added);
    EXPECT_EQ(manager.ProposeEndpoint(0, genuine, 3, expiry), Result::Refused);
    // Half a second later the proposals from 100.1 have lapsed too, which makes room again.
    EXPECT_EQ(manager.ProposeEndpoint(0, genuine, 3, expiry + 0.5), Result::Added);
    EXPECT_EQ(manager.FindEncryptionMapping(genuine, expiry + 0.5), 0);
}

TEST_F(EncryptionManagerTest, InvalidIndexesAreLoggedAndChangeNothing) {
    ASSERT_TRUE(Add(A, 1, 100));
    // Only entry 0 is in use. Indexes 3 and 1 lie within the capacity of 4 and are still invalid,
    // so fitting the table is not enough. Each call logs one line and leaves entry 0 as it was.
    manager.SetExpireTime(3, 0);
    manager.SetClientID(-1, 0);
    manager.UpdateEndpoint(1, B);
    manager.Touch(7, A, 0);
    EXPECT_EQ(console, (std::vector<std::string>{"Failed to set expire time, invalid idx: 3",
                                                 "Failed to set client ID, invalid idx: -1",
                                                 "Failed to update endpoint, invalid idx: 1",
                                                 "Failed to touch encryption mapping, invalid idx: 7"}));
    EXPECT_EQ(manager.FindEncryptionMapping(A, 100), 0);
}

// Several entries can hold one address (a pending request beside a connected client, a proposed move):
// lookups must answer as a scan in index order would.
TEST_F(EncryptionManagerTest, SharedAddressesAnswerWithTheFirstMatchingEntry) {
    // `expected` is the index of the entry that must answer, or -1 for none.
    struct Probe {
        Endpoint address;
        double now;
        int expected;
    };
    struct Case {
        const char* name;
        std::function<void()> setup;
        std::vector<Probe> probes;
    };
    // A connected entry 0 and a pending entry 1, both of address A.
    const auto twoOfA = [&] {
        ASSERT_TRUE(Add(A, 1, 100, 10, /*slot*/ 0));
        ASSERT_TRUE(Add(A, 1, 100));
        ASSERT_EQ(manager.UsedCount(), 2);
    };
    const std::vector<Case> cases = {
        {"the first-added wins", twoOfA, {{A, 100, 0}}},
        {"a dead first entry passes to the next",
         [&] {
             // Entry 0 ends at 105, so at 106 the scan passes over it to entry 1, which lives
             // until 110.
             twoOfA();
             manager.SetExpireTime(0, 105);
         },
         {{A, 106, 1}}},
        {"removal takes the first, live or not",
         [&] {
             twoOfA();
             manager.SetExpireTime(0, 105);
             // Removal picks entry 0 although it is already dead at 106, which leaves entry 1 to
             // answer.
             ASSERT_TRUE(manager.RemoveEncryptionMapping(A, 106));
         },
         {{A, 106, 1}}},
        {"removing both leaves none",
         [&] {
             twoOfA();
             ASSERT_TRUE(manager.RemoveEncryptionMapping(A, 100));
             ASSERT_TRUE(manager.RemoveEncryptionMapping(A, 100));
             // Two entries held A, so a third removal has nothing left to take.
             ASSERT_FALSE(manager.RemoveEncryptionMapping(A, 100));
         },
         {{A, 100, -1}}},
        {"an own address beats a lower entry's proposed one",
         [&] {
             ASSERT_TRUE(Add(A, 1, 100, 10, 0));
             ASSERT_TRUE(Add(B, 2, 100, 10, 1));
             // B is now proposed for entry 0 and is entry 1's own address. Own addresses are
             // searched first over all entries, so the higher index wins.
             manager.ProposeEndpoint(0, B, 1, 100);
         },
         {{B, 100, 1}, {A, 100, 0}}},
        {"the first of two proposals wins",
         [&] {
             ASSERT_TRUE(Add(A, 1, 100, 10, 0));
             ASSERT_TRUE(Add(B, 2, 100, 10, 1));
             // Entry 1 proposes C before entry 0 does, yet entry 0 answers: the index decides, not
             // the order of proposing.
             manager.ProposeEndpoint(1, C, 1, 100);
             manager.ProposeEndpoint(0, C, 1, 100);
         },
         {{C, 100, 0}}},
        {"a moved entry leaves its old address and its proposal",
         [&] {
             ASSERT_TRUE(Add(A, 1, 100, 10, 0));
             ASSERT_TRUE(Add(B, 2, 100, 10, 1));
             manager.ProposeEndpoint(0, C, 1, 100);
             // The move gives entry 0 the address entry 1 already has, so B now answers with 0.
             // The unused proposal for C is dropped by the move as well.
             manager.UpdateEndpoint(0, B);
         },
         {{A, 100, -1}, {C, 100, -1}, {B, 100, 0}}},
        {"a refilled entry answers for its new address only",
         [&] {
             ASSERT_TRUE(Add(A, 1, 100, 10, 0));
             ASSERT_TRUE(Add(B, 2, 100, 10, 1));
             // Entry 0 holds A both as its own address and as a proposal. Neither may survive the
             // removal and the refill with C, or A would still be found.
             manager.ProposeEndpoint(0, A, 1, 100);
             ASSERT_TRUE(manager.RemoveEncryptionMapping(A, 100));
             ASSERT_TRUE(Add(C, 3, 100));
         },
         {{A, 100, -1}, {C, 100, 0}, {B, 100, 1}}},
        {"entries past the used ones are never found",
         [&] {
             ASSERT_TRUE(Add(A, 1, 100, -1, 0));  // never expires
             ASSERT_TRUE(Add(B, 2, 100, 10, 1));
             ASSERT_TRUE(Add(C, 3, 100, 10, 2));
             // At 120 B's time-out at 110 has passed, so removing entry 2 shrinks the used range
             // past B as well. The probe at 105 would find B live by its times alone, but it now
             // lies outside that range.
             manager.RemoveAt(2, 120);  // B is dead by now: only A stays used
             ASSERT_EQ(manager.UsedCount(), 1);
         },
         {{B, 105, -1}, {A, 105, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // All cases share the fixture's table, so each starts from an empty one.
        manager.Reset();
        c.setup();
        for (const Probe& probe : c.probes) {
            EXPECT_EQ(manager.HasEncryptionMapping(probe.address, probe.now), probe.expected >= 0)
                << probe.address;
            EXPECT_EQ(manager.FindEncryptionMapping(probe.address, probe.now), probe.expected)
                << probe.address;
        }
    }
}

// Random changes of every kind over `addresses`, each followed by lookups checked against a scan of the
// entries in index order over the used ones: the contract of the lookups.
void CheckLookupsThroughRandomChanges(EncryptionManager& manager, const std::vector<Endpoint>& addresses,
                                      int steps, unsigned seed) {
    // The reference answer: a first pass over the entries' own addresses and a second over
    // proposals, each in index order, skipping entries that are not live.
    const auto scan = [&](const Endpoint& address, double now) {
        for (const bool proposed : {false, true}) {
            for (int i = 0; i < manager.UsedCount(); ++i) {
                const bool holds =
                    proposed ? manager.IsProposed(i, address, now) : manager.GetEntry(i).Address == address;
                if (holds && manager.IsLive(i, now)) {
                    return i;
                }
            }
        }
        return -1;
    };
    std::mt19937 random(seed);
    // Gives a value from 0 to `count - 1`; `count` must be positive because it is the divisor.
    const auto pick = [&random](int count) {
        return static_cast<int>(random() % static_cast<unsigned>(count));
    };
    const auto count = static_cast<int>(addresses.size());
    NetcodeKey key{};
    key.fill(1);
    double now = 100;
    for (int step = 0; step < steps; ++step) {
        const Endpoint& address = addresses[static_cast<std::size_t>(pick(count))];
        const int used = manager.UsedCount();
        // An empty table has no index to pick, so -1 makes the cases that need an entry do
        // nothing.
        const int index = used > 0 ? pick(used) : -1;
        // Two of the eight values add an entry, so the table tends to fill despite the removals;
        // the last value moves the clock.
        switch (pick(8)) {
            case 0:
            case 1: {
                // With only three tokens, adds often meet a token already held under another
                // address, which exercises the moving and reuse of entries.
                const auto token = static_cast<std::uint8_t>(pick(3));
                const int timeout = pick(4) == 0 ? -1 : 10;
                const std::uint32_t id = pick(2) == 0 ? PendingApprovalClientID : 0u;
                // The result is ignored because refusal by a full table is a valid outcome; the
                // lookups below must agree either way.
                manager.AddEncryptionMapping(address, key, key, Token(token), now,
                                             timeout < 0 ? -1 : now + 30, timeout, id, 0);
                break;
            }
            case 2:
                manager.RemoveEncryptionMapping(address, now);
                break;
            case 3:
                if (index >= 0) manager.RemoveAt(index, now);
                break;
            case 4:
                if (index >= 0) manager.UpdateEndpoint(index, address);
                break;
            case 5:
                if (index >= 0) manager.ProposeEndpoint(index, address, 1, now);
                break;
            case 6:
                // The new time lies from 3 seconds ago to 6 seconds ahead, so some entries die at
                // once. It cannot turn negative, since `now` starts at 100.
                if (index >= 0) manager.SetExpireTime(index, now + pick(10) - 3);
                break;
            default:
                // Steps of 0 to 6 seconds let the 10-second time-outs run out between changes.
                now += pick(7);
                break;
        }
        // Every address while they are few; else the changed one and a handful of others.
        for (int probe = 0; probe < std::min(count, 8); ++probe) {
            const Endpoint& other = addresses[static_cast<std::size_t>(count <= 8 ? probe : pick(count))];
            ASSERT_EQ(manager.HasEncryptionMapping(other, now), scan(other, now) >= 0)
                << "step " << step << " " << other;
        }
        // The scan runs before the lookup because finding an entry refreshes its access time and
        // so changes the table.
        const int expected = scan(address, now);
        ASSERT_EQ(manager.FindEncryptionMapping(address, now), expected) << "step " << step << " " << address;
    }
}

TEST_F(EncryptionManagerTest, LookupsMatchAScanThroughRandomChanges) {
    // Four addresses compete for four entries, so shared addresses, reuse and a full table come up
    // often.
    CheckLookupsThroughRandomChanges(manager, {A, B, C, *Endpoint::Parse("::1", 1000)}, 3000, 27);
    // Every index came from the used range, so no invalid-index message may have been logged.
    EXPECT_TRUE(console.empty());
}

// A large table over many addresses of both families: the lookup index grows, its addresses collide and
// leave it in every order, and its answers still match the scan.
TEST(EncryptionManagerIndexTest, LookupsMatchAScanOverManyAddresses) {
    std::vector<Endpoint> addresses;
    for (int i = 0; i < 160; ++i) {
        const auto port = static_cast<std::uint16_t>(1000 + i % 7);
        addresses.push_back(
            i % 3 == 0 ? *Endpoint::Parse("fd00::" + std::to_string(i), port)
                       : *Endpoint::Parse("10.0." + std::to_string(i % 5) + "." + std::to_string(i), port));
    }
    std::vector<std::string> console;
    // With 48 entries for 160 addresses, many lookups are for addresses the table doesn't hold.
    EncryptionManager manager(48, [&console](const std::string& line) { console.push_back(line); });
    CheckLookupsThroughRandomChanges(manager, addresses, 30000, 5);
    EXPECT_TRUE(console.empty());
}

TEST(ConnectTokenHistoryTest, OneIPv4AndOneIPv6EndpointPerToken) {
    ConnectTokenHistory history(4);
    const std::array<std::uint8_t, 16> mac{1, 2, 3};
    const Endpoint v6 = *Endpoint::Parse("2001:db8::1", 7);
    const Endpoint v6b = *Endpoint::Parse("2001:db8::2", 7);
    const Endpoint mappedB = *Endpoint::Parse("::ffff:10.0.0.2", 1000);
    // The first use binds the token's code to A for IPv4; the last argument is a time that rises
    // with each call.
    EXPECT_TRUE(history.FindOrAddConnectToken(mac, A, 1));
    EXPECT_TRUE(history.FindOrAddConnectToken(mac, A, 2));         // same endpoint again
    EXPECT_FALSE(history.FindOrAddConnectToken(mac, B, 3));        // second IPv4 endpoint
    EXPECT_FALSE(history.FindOrAddConnectToken(mac, mappedB, 3));  // mapped IPv4 counts as IPv4
    // The IPv6 place is separate from the IPv4 one, so v6 is accepted beside A, and only a second
    // IPv6 endpoint is refused.
    EXPECT_TRUE(history.FindOrAddConnectToken(mac, v6, 4));
    EXPECT_FALSE(history.FindOrAddConnectToken(mac, v6b, 5));
    // The port is part of the endpoint: A's address on port 1001 counts as another IPv4 endpoint.
    EXPECT_FALSE(history.FindOrAddConnectToken(mac, A.WithPort(1001), 6));
}

TEST(ConnectTokenHistoryTest, AnEndpointThatNoLongerHoldsItsTokenGivesWay) {
    ConnectTokenHistory history(4);
    const std::array<std::uint8_t, 16> mac{4, 5, 6};
    // The predicate is asked about an endpoint that already has the token: true keeps it in place,
    // and false lets the new one take over.
    const auto held = [](const Endpoint&) { return true; };
    const auto gone = [](const Endpoint&) { return false; };
    EXPECT_TRUE(history.FindOrAddConnectToken(mac, A, 1, held));
    EXPECT_FALSE(history.FindOrAddConnectToken(mac, B, 2, held));
    EXPECT_TRUE(history.FindOrAddConnectToken(mac, B, 3, gone));
    // Called without a predicate, the history keeps the current holder, so A can't take the token
    // back from B.
    EXPECT_FALSE(history.FindOrAddConnectToken(mac, A, 4)) << "B holds it now";
    EXPECT_TRUE(history.FindOrAddConnectToken(mac, B, 5, held));
}

TEST(ConnectTokenHistoryTest, OldestEntryMakesRoom) {
    ConnectTokenHistory history(2);
    const std::array<std::uint8_t, 16> first{1};
    const std::array<std::uint8_t, 16> second{2};
    const std::array<std::uint8_t, 16> third{3};
    EXPECT_TRUE(history.FindOrAddConnectToken(first, A, 1));
    EXPECT_TRUE(history.FindOrAddConnectToken(second, A, 2));
    EXPECT_TRUE(history.FindOrAddConnectToken(third, A, 3));  // evicts first
    // Accepting B shows that the earlier pairing with A was forgotten. The add needs room again,
    // and `second`, from time 2, is now the oldest entry.
    EXPECT_TRUE(history.FindOrAddConnectToken(first, B, 4));  // forgotten, so new again
    // `third` is still paired with A, so B is refused until Clear drops every pairing.
    EXPECT_FALSE(history.FindOrAddConnectToken(third, B, 5));
    history.Clear();
    EXPECT_TRUE(history.FindOrAddConnectToken(third, B, 6));
}

}  // namespace
}  // namespace vireo::connection
