#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <string>

#include "engine/Console.h"
#include "engine/headless/HeadlessBackend.h"

namespace engine {

namespace {

constexpr std::array<std::uint8_t, 8> PngSignature{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

bool IsPng(std::span<const std::uint8_t> bytes) {
    return bytes.size() >= PngSignature.size() &&
           std::equal(PngSignature.begin(), PngSignature.end(), bytes.begin());
}

}  // namespace

bool DecodeImageWithSdl(std::span<const std::uint8_t> bytes, int& width, int& height,
                        std::vector<std::uint8_t>& rgba) {
    if (bytes.empty() || bytes.size() > static_cast<std::size_t>(INT32_MAX)) {
        return false;
    }
    // Images arrive in downloaded content: only the one format it uses reaches a decoder, so the loaders
    // of every other format the image library knows (SVG, XCF, TGA...) never see outside bytes.
    if (!IsPng(bytes)) {
        Console::LogWarning("Image refused: not a PNG image (only PNG images are decoded)");
        return false;
    }
    // Decoding needs no video subsystem: only SDL's surfaces and the image loaders.
    SDL_RWops* stream = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (stream == nullptr) {
        return false;
    }
    SDL_Surface* decoded = IMG_LoadPNG_RW(stream);
    SDL_RWclose(stream);
    if (decoded == nullptr) {
        Console::LogWarning(std::string("Image refused: the PNG image does not decode: ") + IMG_GetError());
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
