#include <gtest/gtest.h>

#include <string>

#include "data/webservices/Gzip.h"
#include "data/webservices/WebTestSupport.h"

namespace skyrend::data {
namespace {

TEST(GzipTest, DecompressesOneStream) {
    EXPECT_EQ(Gzip::Decompress(test::GzipFriendReply(), 1024), R"({"success":true,"data":{"friend_id":42}})");
}

TEST(GzipTest, RefusesBadOrOversizedInput) {
    const std::string good = test::GzipFriendReply();
    std::string corrupt = good;
    corrupt[12] = static_cast<char>(corrupt[12] ^ 0x5a);
    const std::string cases[] = {good.substr(0, good.size() / 2), corrupt, "plain text", ""};
    for (const std::string& input : cases) {
        EXPECT_THROW(Gzip::Decompress(input, 1024), GzipError) << input.size();
    }
    EXPECT_THROW(Gzip::Decompress(good, 10), GzipError);  // more than the caller allows
}

}  // namespace
}  // namespace skyrend::data
