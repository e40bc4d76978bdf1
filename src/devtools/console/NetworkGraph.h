#pragma once
// One traffic monitor's scrolling graph: 128 x 60 RGBA pixels, row 0 at the bottom. Each step scrolls the
// picture one pixel to the left and draws the step's bytes as the new right-hand column: the full height
// stands for 1000 bytes (yellow bar, half transparent, its top pixel opaque); 1000 bytes or more clip to the
// full height in red. Every sixth row is a grid line (one every 100 bytes); the rest is the translucent
// background.

#include <array>
#include <cstdint>
#include <vector>

namespace skyrend::devtools {

struct GraphPixel {
    std::uint8_t R = 0, G = 0, B = 0, A = 0;
    bool operator==(const GraphPixel&) const = default;
};

class NetworkGraph {
public:
    static constexpr int Width = 128;
    static constexpr int Height = 60;
    static constexpr int BytesForFullHeight = 1000;
    static constexpr GraphPixel Background{0, 0, 0, 100};
    static constexpr GraphPixel Grid{128, 0, 0, 255};
    static constexpr GraphPixel Yellow{255, 255, 0, 255};
    static constexpr GraphPixel Red{255, 0, 0, 255};

    NetworkGraph();

    // One step with `bytes` sent or received since the previous one.
    void Step(std::int64_t bytes);
    // The bar height a step of `bytes` draws, clipped to Height.
    static int BarHeight(std::int64_t bytes);

    const GraphPixel& At(int x, int y) const { return _pixels[static_cast<std::size_t>(y * Width + x)]; }
    const std::vector<GraphPixel>& Pixels() const { return _pixels; }

private:
    std::vector<GraphPixel> _pixels;
};

}  // namespace skyrend::devtools
