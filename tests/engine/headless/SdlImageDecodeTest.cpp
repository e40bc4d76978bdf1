// Downloaded images reach only the PNG decoder: every other format the image library knows is refused
// before any of its loaders sees the bytes.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/headless/HeadlessBackend.h"
#include "support/EngineTestSupport.h"

namespace engine {
namespace {

std::vector<std::uint8_t> Bytes(std::string_view text) {
    return {text.begin(), text.end()};
}

// A 1x1 24-bit BMP: a file the image library would decode as readily as a PNG.
std::vector<std::uint8_t> OnePixelBmp() {
    std::vector<std::uint8_t> bmp = {
        'B', 'M', 58, 0, 0, 0, 0, 0, 0,    0,    54, 0, 0,    0,            // file header
        40,  0,   0,  0, 1, 0, 0, 0, 1,    0,    0,  0, 1,    0,    24, 0,  // info header
        0,   0,   0,  0, 4, 0, 0, 0, 0x13, 0x0B, 0,  0, 0x13, 0x0B, 0,  0, 0, 0, 0, 0, 0, 0, 0, 0};
    bmp.insert(bmp.end(), {0x00, 0x00, 0xFF, 0x00});  // one red pixel, row padded to four bytes
    return bmp;
}

TEST(SdlImageDecodeTest, RefusesEveryFormatButPngWithAWarning) {
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
        const char* warning;
    };
    const Case cases[] = {
        {"an SVG document",
         Bytes(R"(<svg xmlns="http://www.w3.org/2000/svg" width="4" height="4">)"
               R"(<rect width="4" height="4" fill="red"/></svg>)"),
         "Image refused: not a PNG image"},
        {"a BMP image", OnePixelBmp(), "Image refused: not a PNG image"},
        {"a PNG signature before other bytes", Bytes("\x89PNG\r\n\x1a\n<svg width=\"4\" height=\"4\"/>"),
         "Image refused: the PNG image does not decode"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const test::LogCapture log;
        int width = -1;
        int height = -1;
        std::vector<std::uint8_t> rgba;
        EXPECT_FALSE(DecodeImageWithSdl(c.bytes, width, height, rgba));
        EXPECT_EQ(width, -1);
        EXPECT_TRUE(rgba.empty());
        EXPECT_TRUE(log.Contains(LogType::Warning, c.warning));
    }
}

}  // namespace
}  // namespace engine
