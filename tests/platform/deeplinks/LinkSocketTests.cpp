// The link socket between two starts over a real local socket: a line sent by a second start arrives
// whole, several senders each deliver theirs, an overlong line is dropped, nobody listening makes the
// sender start the game itself, and a second listener at the same path is refused.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/deeplinks/LinkSocket.h"
#include "support/EngineTestSupport.h"

namespace skyrend::platform {
namespace {

std::vector<std::string> PollFor(LinkSocket& socket, std::size_t count) {
    std::vector<std::string> links;
    for (int i = 0; i < 200 && links.size() < count; ++i)
        socket.Poll([&](const std::string& link) { links.push_back(link); });
    return links;
}

TEST(LinkSocket, ASecondStartHandsItsLinkToTheRunningGame) {
    engine::test::TempDir folder;
    const auto path = LinkSocket::PathIn(folder.Path());
    EXPECT_FALSE(LinkSocket::Send(path, "skyrend://store")) << "nobody listens yet";

    LinkSocket socket;
    std::string error;
    ASSERT_TRUE(socket.Listen(path, error)) << error;
    ASSERT_TRUE(LinkSocket::Send(path, "skyrend://squad/AB12"));
    ASSERT_TRUE(LinkSocket::Send(path, "skyrend://store"));
    EXPECT_EQ(PollFor(socket, 2), (std::vector<std::string>{"skyrend://squad/AB12", "skyrend://store"}));

    EXPECT_FALSE(LinkSocket::Send(path, std::string(LinkSocket::MaxLinkLength + 1, 'a')));
    EXPECT_FALSE(LinkSocket::Send(path, "two\nlines"));

    LinkSocket second;
    EXPECT_FALSE(second.Listen(path, error)) << "one game listens at a path";
    socket.Close();
    EXPECT_FALSE(LinkSocket::Send(path, "skyrend://store"));
    EXPECT_TRUE(second.Listen(path, error)) << "the path is free again: " << error;
}

}  // namespace
}  // namespace skyrend::platform
