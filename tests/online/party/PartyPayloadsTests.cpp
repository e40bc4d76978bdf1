// The squad channel's member record on the wire: every member written, and the region pings an object by
// region name, which carries no order: whatever order the pinger listed them in, each region comes back with
// its own milliseconds, and none and empty stay apart (not ready, ready).

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include <nlohmann/json.hpp>

#include "online/party/PartyPayloads.h"

namespace skyrend::online {
namespace {

RegionPings Sorted(RegionPings pings) {
    std::sort(pings.begin(), pings.end());
    return pings;
}

TEST(PartyPayloads, RegionPingsGoOutByNameAndComeBackWithTheirOwnTimesInAnyOrder) {
    const RegionPings listed = {{"us-west", 80}, {"eu-central", 25}, {"ap-south", 190}};
    PartyUserStatePayload member;
    member.UserID = 7;
    member.GameServerPings = listed;
    const nlohmann::json written = member;
    ASSERT_TRUE(written.at("serverPings").is_object());
    for (const auto& [region, ms] : listed) EXPECT_EQ(written["serverPings"][region], ms) << region;

    const auto read = written.get<PartyUserStatePayload>();
    ASSERT_TRUE(read.GameServerPings.has_value());
    EXPECT_EQ(Sorted(*read.GameServerPings), Sorted(listed)) << "each region with its own milliseconds";
    EXPECT_TRUE(read.IsReady());

    // A peer's text in another order reads the same regions.
    const auto peer = nlohmann::json::parse(R"({"userUid": 7, "serverPings": {"ap-south": 190, "us-west": 80,
                                                "eu-central": 25}})")
                          .get<PartyUserStatePayload>();
    EXPECT_EQ(Sorted(*peer.GameServerPings), Sorted(listed));

    member.GameServerPings = RegionPings{};
    EXPECT_TRUE(nlohmann::json(member).get<PartyUserStatePayload>().IsReady()) << "empty is ready";
    member.GameServerPings.reset();
    const nlohmann::json none = member;
    EXPECT_TRUE(none.at("serverPings").is_null()) << "written as null, never left out";
    EXPECT_FALSE(none.get<PartyUserStatePayload>().IsReady());
}

}  // namespace
}  // namespace skyrend::online
