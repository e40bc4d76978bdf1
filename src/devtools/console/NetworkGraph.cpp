/*
 * Keeps the picture as one flat pixel array and advances it a column at a time, with BarHeight
 * turning a byte count into rows.
 */
#include "devtools/console/NetworkGraph.h"

#include <algorithm>

namespace skyrend::devtools {

NetworkGraph::NetworkGraph() : _pixels(static_cast<std::size_t>(Width * Height), Background) {}

int NetworkGraph::BarHeight(std::int64_t bytes) {
    if (bytes <= 0) return 0;
    // Integer division drops the remainder: 500 bytes give 30 rows, 17 give 1 and 16 give none.
    return static_cast<int>(std::min<std::int64_t>(bytes * Height / BytesForFullHeight, Height));
}

void NetworkGraph::Step(std::int64_t bytes) {
    for (int y = 0; y < Height; ++y) {
        const auto row = _pixels.begin() + y * Width;
        std::copy(row + 1, row + Width, row);
    }
    const int height = BarHeight(bytes);
    GraphPixel bar = height >= Height ? Red : Yellow;
    GraphPixel translucent = bar;
    translucent.A = 128;
    for (int y = 0; y < Height; ++y) {
        GraphPixel& pixel = _pixels[static_cast<std::size_t>(y * Width + Width - 1)];
        if (y % 6 == 0) {
            pixel = Grid;
        } else if (y < height) {
            pixel = translucent;
        } else {
            pixel = Background;
        }
    }
    // Drawn last so that the bar's top shows even on a grid row: a height of 31 ends on row 30.
    if (height >= 1) _pixels[static_cast<std::size_t>((height - 1) * Width + Width - 1)] = bar;
}

}  // namespace skyrend::devtools
