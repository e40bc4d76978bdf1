// The half-range order of wrapping 16-bit sequence numbers.

#include <gtest/gtest.h>

#include <cstdint>

#include "netcode/io/SequenceNumber.h"

namespace vireo {
namespace {

TEST(SequenceNumber, HalfRangeOrder) {
    struct Case {
        std::uint16_t newer, older;
    };
    // Distances are taken modulo 65536: 5 is 11 steps after 65530, and 0 is 32767 steps after
    // 32769. At exactly half the range, as with 32768 and 0 or 65535 and 32767, the larger number
    // counts as newer.
    const Case cases[] = {{100, 99}, {5, 65530}, {0, 65535}, {32768, 0}, {0, 32769}, {65535, 32767}};
    for (const Case& c : cases) {
        const SequenceNumber a(c.newer), b(c.older);
        EXPECT_TRUE(a > b) << c.newer << " > " << c.older;
        EXPECT_TRUE(b < a) << c.older << " < " << c.newer;
        EXPECT_FALSE(a < b);
        EXPECT_FALSE(b > a);
        EXPECT_TRUE(a >= b);
        EXPECT_TRUE(b <= a);
    }
}

TEST(SequenceNumber, AntisymmetricForEveryDistanceFromOneValue) {
    const SequenceNumber base(40000);
    for (std::uint32_t v = 0; v < 65536; ++v) {
        const SequenceNumber other(static_cast<std::uint16_t>(v));
        // Equal numbers are neither newer nor older, so the check below does not apply to them.
        if (other == base) continue;
        // Exactly one direction holds, even for 7232, which lies exactly 32768 away from 40000.
        EXPECT_NE(other > base, other < base) << v;
    }
}

TEST(SequenceNumber, ReflexiveComparisonsAndWrapping) {
    SequenceNumber s(65535);
    EXPECT_TRUE(s <= s);
    EXPECT_TRUE(s >= s);
    EXPECT_FALSE(s < s);
    EXPECT_FALSE(s > s);
    SequenceNumber next = s;
    next.Increment();
    // 65535 + 1 wraps to 0, which still counts as newer.
    EXPECT_EQ(next.Value, 0);
    EXPECT_TRUE(next > s);
    next.Decrement();
    EXPECT_EQ(next, s);
    EXPECT_EQ(SequenceNumber().Value, 0);
    EXPECT_EQ(SequenceNumber(1234).ToString(), "1234");
}

}  // namespace
}  // namespace vireo
