#include <gtest/gtest.h>

#include <string>

#include "devtools/console/ConsoleLog.h"

namespace skyrend::devtools {
namespace {

using engine::LogType;

TEST(ConsoleLog, KeepsTheLast5000MessagesAndShowsTheLast16382Characters) {
    ConsoleLog log;
    for (int i = 0; i <= 5000; ++i) log.Add(LogType::Log, "message " + std::to_string(i));
    ASSERT_EQ(log.Messages().size(), ConsoleLog::MaxEntries);
    EXPECT_EQ(log.Messages().front().LogString, "message 1") << "the 5001st drops the first";
    const std::string_view text = log.PanelText();
    EXPECT_EQ(text.size(), ConsoleLog::MaxTextLength);
    EXPECT_TRUE(text.ends_with("<color=#ffffff>message 5000\n"));
}

// The panel shows a stack trace for errors, warnings and exceptions only; the copy holds every trace.
TEST(ConsoleLog, ThePanelColoursByTypeAndTheCopyKeepsEveryStackTrace) {
    ConsoleLog log;
    log.Add(LogType::Error, "broke", "at Error()\n");
    log.Add(LogType::Warning, "careful", "at Warning()\n");
    log.Add(LogType::Log, "fine", "at Log()");
    log.Add(LogType::Assert, "asserted", "at Assert()");
    log.Add(LogType::Exception, "thrown", "at Throw()\n");
    log.Add(LogType::Log, "untraced");
    EXPECT_EQ(log.PanelText(),
              "<color=#d63d0a>broke\nat Error()\n"
              "<color=#f4f442>careful\nat Warning()\n"
              "<color=#ffffff>fine\n"
              "<color=#ffffff>asserted\n"
              "<color=#d63d0a>thrown\nat Throw()\n"
              "<color=#ffffff>untraced\n");
    EXPECT_EQ(log.CopyText(),
              "broke\nat Error()\n\ncareful\nat Warning()\n\nfine\nat Log()\nasserted\nat Assert()\n"
              "thrown\nat Throw()\n\nuntraced\n");
}

// What the console shows and copies passes the transports' redaction: a verbose socket or HTTP line never
// puts a token or a login code on the clipboard.
TEST(ConsoleLog, CredentialsNeverReachThePanelOrTheClipboard) {
    ConsoleLog log;
    log.Add(LogType::Log, R"(emit connect {"auth":{"jwt":"eyJhbGciOi.secret.sig"}})");
    log.Add(LogType::Warning, R"(POST /api/account/login {"kestro_code":"123456","kestro_token":"tok-999"})",
            R"(reply {"jwt":"eyJ.trace.sig"})");
    const std::string shown(log.PanelText());
    const std::string copied = log.CopyText();
    for (const std::string& text : {shown, copied}) {
        for (const char* secret : {"eyJhbGciOi", "123456", "tok-999", "eyJ.trace"})
            EXPECT_EQ(text.find(secret), std::string::npos) << secret << " in " << text;
        EXPECT_NE(text.find("/api/account/login"), std::string::npos) << "the line itself stays";
    }
}

}  // namespace
}  // namespace skyrend::devtools
