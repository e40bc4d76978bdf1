/*
 * Gives the tests the two content roots fixed at build time and loaders that turn files into plain
 * values in memory. The image and sound loaders release their library handle before returning, so
 * callers own nothing but vectors and sizes. A file that cannot be opened does not throw: Read
 * records a test failure and returns null JSON, while LoadPng and LoadWav quietly return an empty
 * result the caller has to check for.
 */
#pragma once
// Reading the generator's outputs in tests: JSON, PNG pages (through cairo) and WAV clips.

#include <cairo.h>
#include <gtest/gtest.h>
#include <sndfile.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "BuildPaths.h"

namespace skyrend::content::test {

inline std::filesystem::path Generated() {
    return SKYREND_GENERATED_CONTENT_DIR;
}
inline std::filesystem::path Sources() {
    return SKYREND_SOURCE_CONTENT_DIR;
}

// The arena sources of content/Arena: one shipped arena each.
inline int ShippedArenaCount() {
    int count = 0;
    for (const auto& entry : std::filesystem::directory_iterator(Sources() / "Arena"))
        count += entry.path().extension() == ".json" ? 1 : 0;
    return count;
}

inline nlohmann::json Read(const std::filesystem::path& path) {
    std::ifstream in(path);
    EXPECT_TRUE(in.good()) << path;
    return in.good() ? nlohmann::json::parse(in) : nlohmann::json();
}

// Straight (not premultiplied) RGBA, rows from the top.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;

    // There is no range check, so x and y must lie inside the image. With width 8, the pixel (3,
    // 2) has its alpha at (2 * 8 + 3) * 4 + 3 = 79.
    std::uint8_t Alpha(int x, int y) const {
        return rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                     static_cast<std::size_t>(x)) *
                        4 +
                    3];
    }
};

inline Image LoadPng(const std::filesystem::path& path) {
    cairo_surface_t* surface = cairo_image_surface_create_from_png(path.c_str());
    Image image;
    // Cairo reports failure through the status of the surface it returns, not through null, so the
    // destroy below is right on both paths.
    if (cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS) {
        image.width = cairo_image_surface_get_width(surface);
        image.height = cairo_image_surface_get_height(surface);
        const int stride = cairo_image_surface_get_stride(surface);
        const unsigned char* data = cairo_image_surface_get_data(surface);
        image.rgba.resize(static_cast<std::size_t>(image.width * image.height) * 4);
        for (int y = 0; y < image.height; ++y) {
            for (int x = 0; x < image.width; ++x) {
                std::uint32_t argb;
                // Rows are stepped by the stride, which may exceed width * 4. Cairo stores a pixel
                // as one 32-bit word in native byte order, so the shifts work on either
                // endianness.
                std::memcpy(&argb, data + y * stride + x * 4, 4);
                const std::uint32_t a = argb >> 24;
                // Undoes the premultiplied alpha: a stored 64 at alpha 128 becomes 64 * 255 / 128
                // = 127. Alpha 0 would divide by zero and gives 0.
                auto channel = [&](int shift) {
                    const std::uint32_t c = (argb >> shift) & 0xffu;
                    return static_cast<std::uint8_t>(a == 0 ? 0 : std::min<std::uint32_t>(255, c * 255 / a));
                };
                std::uint8_t* p =
                    &image.rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(image.width) +
                                 static_cast<std::size_t>(x)) *
                                4];
                p[0] = channel(16);
                p[1] = channel(8);
                p[2] = channel(0);
                p[3] = static_cast<std::uint8_t>(a);
            }
        }
    }
    cairo_surface_destroy(surface);
    return image;
}

// Samples are interleaved: channel c of frame f is at f * channels + c.
struct Clip {
    int sampleRate = 0;
    int channels = 0;
    std::vector<float> samples;
};

inline Clip LoadWav(const std::filesystem::path& path) {
    SF_INFO info{};
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
    Clip clip;
    if (file == nullptr) {
        return clip;
    }
    clip.sampleRate = info.samplerate;
    clip.channels = info.channels;
    clip.samples.resize(static_cast<std::size_t>(info.frames * info.channels));
    const sf_count_t read =
        sf_read_float(file, clip.samples.data(), static_cast<sf_count_t>(clip.samples.size()));
    // Cuts the buffer to what was really read, so a short read leaves no false silence at the end.
    clip.samples.resize(static_cast<std::size_t>(read));
    sf_close(file);
    return clip;
}

}  // namespace skyrend::content::test
