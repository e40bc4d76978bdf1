/*
 * Checks a clock that is given a server timestamp in seconds and moves it forward by the real time
 * that has passed since. The fixture's float supplies that real time, so a test sets it before
 * SetServerTimestamp to choose the anchor and again before each read.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "data/caches/ServerTime.h"

namespace skyrend::data {
namespace {

class ServerTimeTest : public testing::Test {
protected:
    float realtime = 0;
    ServerTime clock{[this] { return realtime; }};

    std::int64_t Milliseconds() const {
        std::int64_t ms = -1;
        EXPECT_TRUE(clock.TryGetServerTimeMS(ms));
        return ms;
    }
};

TEST_F(ServerTimeTest, UnknownBeforeTheFirstAuthentication) {
    std::int64_t ms = -1;
    std::int64_t seconds = -1;
    EXPECT_FALSE(clock.TryGetServerTimeMS(ms));
    EXPECT_FALSE(clock.TryGetServerTime(seconds));
    // A failed read still writes its output: the -1 is replaced by 0.
    EXPECT_EQ(ms, 0);
    EXPECT_EQ(seconds, 0);
}

TEST_F(ServerTimeTest, AdvancesWithRealTimeAndTruncatesTheElapsedPart) {
    constexpr std::int64_t Stamp = 1'700'000'000;
    realtime = 5.0f;
    clock.SetServerTimestamp(Stamp);
    struct Case {
        float readAt;
        std::int64_t expectedMS;
    };
    for (const Case& c :
         {Case{5.0f, Stamp * 1000}, Case{5.75f, Stamp * 1000 + 750}, Case{5.9995f, Stamp * 1000 + 999}}) {
        SCOPED_TRACE(c.readAt);
        // Read at 5.9995 after an anchor at 5.0, the fraction must come out as 999 ms, not be
        // rounded up into the next second.
        realtime = c.readAt;
        EXPECT_EQ(Milliseconds(), c.expectedMS);
        std::int64_t seconds = 0;
        ASSERT_TRUE(clock.TryGetServerTime(seconds));
        EXPECT_EQ(seconds, Stamp);
    }
}

TEST_F(ServerTimeTest, EveryAuthenticationReanchors) {
    realtime = 2.0f;
    clock.SetServerTimestamp(1000);
    realtime = 10.0f;
    clock.SetServerTimestamp(2000);
    realtime = 10.5f;
    // Only the second anchor counts: 2000 * 1000 plus 500 ms since 10.0. The first one would give
    // 1'008'500.
    EXPECT_EQ(Milliseconds(), 2'000'500);
    EXPECT_EQ(clock.ServerTimestamp(), 2000);
}

}  // namespace
}  // namespace skyrend::data
