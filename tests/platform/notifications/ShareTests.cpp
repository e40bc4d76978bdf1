// Sharing on a desktop: the invitation's text (the app-link prefix, "squad/" and the code) reaches the
// clipboard, not its title, and the copied toast follows.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "netcode/service/IBlockingMessage.h"
#include "platform/share/NativeShare.h"

namespace skyrend::platform {
namespace {

struct Toasts final : vireo::IBlockingMessage {
    std::vector<std::pair<std::string, float>> Shown;
    void Display(const std::string& text, float seconds) override { Shown.emplace_back(text, seconds); }
};

TEST(DesktopNativeShareService, TheTextGoesToTheClipboardAndTheToastSaysSo) {
    auto toasts = std::make_shared<Toasts>();
    std::vector<std::string> clipboard;
    DesktopNativeShareService share(toasts, [&](const std::string& text) {
        clipboard.push_back(text);
        return true;
    });
    const std::string prefix = "https://links.skyrend.example/";
    share.Share("party.sharesquadcode", prefix + "squad/" + "AB12CD");
    EXPECT_EQ(clipboard, std::vector<std::string>{"https://links.skyrend.example/squad/AB12CD"});
    ASSERT_EQ(toasts->Shown.size(), 1u);
    EXPECT_EQ(toasts->Shown[0].first, "social.copytoclipboard");
    EXPECT_FLOAT_EQ(toasts->Shown[0].second, 1.5f);
}

}  // namespace
}  // namespace skyrend::platform
