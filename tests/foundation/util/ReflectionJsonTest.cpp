// Described fields read from JSON: numbers that leave their field's range are refused instead of
// wrapping or overflowing.

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "foundation/util/Reflection.h"

namespace zarvo {
namespace {

// The defaults of 7 mark a field that was not written, which a default of 0 could not tell from a
// value read as zero.
struct Numbers {
    int Int = 7;
    std::uint8_t Byte = 7;
    std::uint32_t Unsigned = 7;
    std::int64_t Long = 7;
    float Float = 7.0f;
    double Double = 7.0;
    std::optional<int> Maybe;
    std::vector<int> List;

    // Ties each JSON key to its member; ReadFields takes its fields and their types from here.
    static void Describe(TypeBuilder<Numbers>& t) {
        t.Name("Numbers")
            .Field("int", &Numbers::Int)
            .Field("byte", &Numbers::Byte)
            .Field("unsigned", &Numbers::Unsigned)
            .Field("long", &Numbers::Long)
            .Field("float", &Numbers::Float)
            .Field("double", &Numbers::Double)
            .Field("maybe", &Numbers::Maybe)
            .Field("list", &Numbers::List);
    }
};

TEST(ReflectionJsonTest, NumbersOutsideTheirFieldsRangeAreRefused) {
    // Several rows are one step past a limit, such as 256 for a byte or 4294967296 for 32 unsigned
    // bits. Others lie far outside, where a plain cast from floating point would be undefined.
    const char* refused[] = {
        R"({"int": 1e30})",        R"({"int": 2147483648})",
        R"({"int": -2147483649})", R"({"int": 99999999999})",
        R"({"byte": 256})",        R"({"byte": -1})",
        R"({"unsigned": -1})",     R"({"unsigned": 4294967296})",
        R"({"long": 1e19})",       R"({"long": 18446744073709551615})",
        R"({"float": 1e300})",     R"({"float": -1e39})",
        R"({"maybe": 1e10})",      R"({"list": [1, 2, 1e10]})",
    };
    for (const char* text : refused) {
        // A fresh object per row, so nothing read by an earlier row can hide a change.
        Numbers read;
        EXPECT_THROW(ReadFields(read, nlohmann::json::parse(text)), nlohmann::json::out_of_range) << text;
        EXPECT_EQ(read.Int, 7) << text;
        EXPECT_TRUE(read.List.empty()) << "a list is taken whole or not at all: " << text;
    }
}

TEST(ReflectionJsonTest, NumbersAtTheEdgesOfTheirRangeAreRead) {
    Numbers read;
    // Integer limits are taken exactly. 3.4e38 is just under the largest float, and 3.9 shows that
    // a fraction within range is cut to 3, not refused.
    ReadFields(read, nlohmann::json::parse(R"({"int": -2147483648, "byte": 255, "unsigned": 4294967295,
        "long": 9223372036854775807, "float": 3.4e38, "double": 1e300, "maybe": 2147483647,
        "list": [-1, 2147483647, 3.9]})"));
    EXPECT_EQ(read.Int, -2147483648);
    EXPECT_EQ(read.Byte, 255);
    EXPECT_EQ(read.Unsigned, 4294967295u);
    EXPECT_EQ(read.Long, INT64_MAX);
    EXPECT_FLOAT_EQ(read.Float, 3.4e38f);
    EXPECT_EQ(read.Double, 1e300);
    EXPECT_EQ(read.Maybe, 2147483647);
    EXPECT_EQ(read.List, (std::vector<int>{-1, 2147483647, 3}));
    // Anything but a number still meets the conversion's own type check.
    EXPECT_THROW(ReadFields(read, nlohmann::json::parse(R"({"list": "1"})")), nlohmann::json::type_error);
}

}  // namespace
}  // namespace zarvo
