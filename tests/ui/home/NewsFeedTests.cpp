/*
 * Checks the steps between a news entry and the screen: which addresses may be opened or loaded,
 * how body text and age are prepared, and how a picture is fetched and decoded. The address and
 * text tests are plain tables over free functions. The picture test runs a local HTTPS server,
 * lets NewsPictureDownload fetch from it and passes the bytes to DecodeNewsPicture, so that
 * download and decoding can fail separately.
 */
#include "ui/home/NewsFeed.h"

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>

#include "data/webservices/HttpTransport.h"
#include "engine/Texture.h"
#include "engine/input/InputSystem.h"
#include "support/HeadlessUiEngine.h"
#include "support/TestCertificate.h"
#include "support/TestHttpServer.h"
#include "support/WaitUntil.h"

namespace skyrend::ui {
namespace {

using data::test::CannedReply;
using data::test::TestHttpServer;

// The scheme is compared without regard to case, "//" and a host must follow it, and whitespace or
// a line break anywhere, even in front, rejects the address. Pictures keep to the same rules but
// drop plain http.
TEST(NewsAddresses, LinksOpenOnlyHttpOrHttpsAndPicturesOnlyHttps) {
    const struct {
        const char* url;
        bool link;
        bool picture;
    } cases[] = {
        {"https://news.example.org/patch", true, true},
        {"HTTPS://news.example.org", true, true},
        {"http://news.example.org/patch", true, false},
        {"file:///etc/passwd", false, false},
        {"intent://scan/#Intent;scheme=zxing;end", false, false},
        {"javascript:alert(1)", false, false},
        {"skyrend://join/ABCDE", false, false},
        {"market://details?id=x", false, false},
        {"data:image/png;base64,AAAA", false, false},
        {"https:news.example.org", false, false},
        {"https://", false, false},
        {"https:///etc/passwd", false, false},
        {"https://news.example.org/a b", false, false},
        {"https://news.example.org/\n", false, false},
        {" https://news.example.org", false, false},
        {"", false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IsOpenableLink(c.url), c.link) << c.url;
        EXPECT_EQ(IsPictureAddress(c.url), c.picture) << c.url;
    }
}

// An address is cut from its scheme up to the next whitespace and the ends are trimmed afterwards.
// The spaces on both sides of a removed address stay, which is why "See  now" has two. The word
// "http" without "://" is ordinary text.
TEST(NewsAddresses, InlineAddressesLeaveTheBodyAndTheAgeRoundsToTenSecondsThenCutsToMinutes) {
    const struct {
        const char* body;
        const char* shown;
    } bodies[] = {{"Patch notes are out https://news.example.org/patch", "Patch notes are out"},
                  {"See http://a.b now", "See  now"},
                  {"  http alone stays  ", "http alone stays"},
                  {"httpx://odd", ""}};
    for (const auto& b : bodies) EXPECT_EQ(StripInlineAddresses(b.body), b.shown) << b.body;
    // Rounding comes before cutting: 55 seconds round up to 60 and count as a minute, while 65
    // round to 70 and are cut back to 60. 7 minutes 14 seconds become 430 and then 420.
    const struct {
        std::int64_t ago, shown;
    } ages[] = {{7 * 60 + 14, 7 * 60}, {25, 0}, {55, 60}, {65, 60}, {175, 180}, {115, 120}, {0, 0}};
    // The current time is the first argument and the publishing time the second.
    for (const auto& a : ages) EXPECT_EQ(NewsAgeSeconds(1000000 + a.ago, 1000000), a.shown) << a.ago;
}

// A 2x2 PNG.
constexpr std::array<std::uint8_t, 75> TwoByTwo{
    0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44,
    0x52, 0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00, 0x02, 0x08, 0x06, 0x00, 0x00, 0x00, 0x72,
    0xb6, 0x0d, 0x24, 0x00, 0x00, 0x00, 0x12, 0x49, 0x44, 0x41, 0x54, 0x78, 0x9c, 0x63, 0xf8,
    0xcf, 0xc0, 0xf0, 0x1f, 0x84, 0x19, 0xa0, 0x74, 0x03, 0x00, 0x43, 0x4f, 0x07, 0x7a, 0x9a,
    0x31, 0xce, 0x98, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82};

TEST(NewsPictures, AnHttpsPngWithinTheCapDecodesAndEveryOtherPictureIsRefused) {
    engine::InputSystem input;
    const std::unique_ptr<engine::Engine> engine = engine::test::MakeUiEngine(input, {});
    // The certificate names the loopback address the server is reached by, and the transport below
    // takes it as its CA file, so the TLS check passes without being turned off.
    data::test::TestCertificate certificate("IP:127.0.0.1,DNS:localhost");
    TestHttpServer server(data::test::TlsFiles{certificate.CertificatePath(), certificate.PrivateKeyPath()});
    const std::string png(TwoByTwo.begin(), TwoByTwo.end());
    server.Route("GET", "/ok.png", CannedReply{200, png, "image/png"});
    // A valid picture followed by padding, which puts it over the cap by the length of the PNG
    // itself. Its start would decode, so the size alone is the reason for the refusal.
    server.Route("GET", "/big.png",
                 CannedReply{200, png + std::string(NewsPictureDownload::MaxPictureBytes, 'x'), "image/png"});
    // Declared as image/png but starting like a GIF: the download succeeds and the decoder refuses
    // it, so the decision rests on the bytes and not on the declared type.
    server.Route("GET", "/fake.png", CannedReply{200, "GIF89a\x01\x00\x01\x00", "image/png"});
    data::HttpTransportOptions options;
    options.CAInfoPath = certificate.CertificatePath();
    data::HttpTransport transport(options);

    const struct {
        const char* what;
        std::string url;
        bool downloads;
        bool decodes;
    } cases[] = {
        {"a PNG over https", server.BaseUrl() + "/ok.png", true, true},
        {"over the size cap", server.BaseUrl() + "/big.png", false, false},
        {"not a PNG", server.BaseUrl() + "/fake.png", true, false},
        {"missing", server.BaseUrl() + "/missing.png", false, false},
        {"plain http", "http://127.0.0.1:1/ok.png", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        NewsPictureDownload download(&transport, c.url);
        // The download finishes in the background, so its result is taken only once Done reports
        // true. On a timeout the assertion ends the test instead of reading an unfinished result.
        ASSERT_TRUE(skyrend::test::WaitUntil([&] { return download.Done(); }, std::chrono::seconds(10)));
        const NewsPictureDownload::Result result = download.Take();
        EXPECT_EQ(result.Ok, c.downloads) << result.Error;
        // Decoding is tried after failed downloads too, and must then give null rather than a
        // texture.
        const std::shared_ptr<engine::Texture2D> texture = DecodeNewsPicture(result.Bytes);
        EXPECT_EQ(texture != nullptr, c.decodes);
        if (texture) {
            EXPECT_EQ(texture->Width(), 2);
            EXPECT_EQ(texture->Height(), 2);
        }
    }
    // The plain-http address was never asked for: four requests reached the server.
    EXPECT_EQ(server.Requests().size(), 4u);
}

}  // namespace
}  // namespace skyrend::ui
