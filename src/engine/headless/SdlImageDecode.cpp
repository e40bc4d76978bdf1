#include <SDL.h>
#include <SDL_image.h>

#include <cstring>

#include "engine/headless/HeadlessBackend.h"

namespace engine {

bool DecodeImageWithSdl(std::span<const std::uint8_t> bytes, int& width, int& height,
                        std::vector<std::uint8_t>& rgba) {
    if (bytes.empty() || bytes.size() > static_cast<std::size_t>(INT32_MAX)) {
        return false;
    }
    // Decoding needs no video subsystem: only SDL's surfaces and the image loaders.
    SDL_RWops* stream = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (stream == nullptr) {
        return false;
    }
    SDL_Surface* decoded = IMG_Load_RW(stream, 1);
    if (decoded == nullptr) {
        return false;
    }
    SDL_Surface* converted = SDL_ConvertSurfaceFormat(decoded, SDL_PIXELFORMAT_ABGR8888, 0);
    SDL_FreeSurface(decoded);
    if (converted == nullptr) {
        return false;
    }
    width = converted->w;
    height = converted->h;
    const std::size_t row = static_cast<std::size_t>(width) * 4;
    rgba.resize(row * static_cast<std::size_t>(height));
    SDL_LockSurface(converted);
    for (int y = 0; y < height; ++y) {
        std::memcpy(rgba.data() + row * static_cast<std::size_t>(y),
                    static_cast<const std::uint8_t*>(converted->pixels) +
                        static_cast<std::ptrdiff_t>(y) * converted->pitch,
                    row);
    }
    SDL_UnlockSurface(converted);
    SDL_FreeSurface(converted);
    return true;
}

}  // namespace engine
