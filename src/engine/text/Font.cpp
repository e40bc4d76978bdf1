#include <SDL2/SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <stdexcept>
#include <unordered_map>

#include "engine/Material.h"
#include "engine/Sprite.h"
#include "engine/Texture.h"
#include "engine/text/TextLayout.h"

namespace engine {

namespace {

constexpr int kPageSize = 512;
constexpr int kPadding = 1;

// SDL_ttf counts its initialisations, so every open font keeps the library up for its lifetime.
struct TtfLibrary {
    TtfLibrary() {
        if (TTF_Init() != 0) {
            throw std::runtime_error(std::string("SDL_ttf init failed: ") + TTF_GetError());
        }
    }
    ~TtfLibrary() { TTF_Quit(); }
    TtfLibrary(const TtfLibrary&) = delete;
    TtfLibrary& operator=(const TtfLibrary&) = delete;
};

struct TtfFontCloser {
    void operator()(TTF_Font* font) const { TTF_CloseFont(font); }
};
using TtfFontPtr = std::unique_ptr<TTF_Font, TtfFontCloser>;

struct SurfaceFree {
    void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};

class SdlGlyphAtlas final : public GlyphAtlas {
public:
    SdlGlyphAtlas(TtfFontPtr font, int pixelSize, bool bold)
        : _font(std::move(font)), _pixelSize(pixelSize), _bold(bold) {
        TTF_SetFontStyle(_font.get(), bold ? TTF_STYLE_BOLD : TTF_STYLE_NORMAL);
        TTF_SetFontKerning(_font.get(), 1);
        _metrics.ascent = static_cast<float>(TTF_FontAscent(_font.get()));
        _metrics.descent = static_cast<float>(TTF_FontDescent(_font.get()));
        _metrics.lineHeight = static_cast<float>(TTF_FontLineSkip(_font.get()));
    }

    int PixelSize() const override { return _pixelSize; }
    bool Bold() const override { return _bold; }
    FontMetrics Metrics() const override { return _metrics; }
    const std::vector<std::shared_ptr<Texture2D>>& Pages() const override { return _pages; }

    const AtlasGlyph& Glyph(char32_t codePoint) override {
        if (codePoint < 0x80 && _ascii[codePoint] != nullptr) {
            return *_ascii[codePoint];
        }
        auto found = _glyphs.find(codePoint);
        if (found == _glyphs.end()) {
            // Node-based map: references handed out stay valid as the atlas grows.
            found = _glyphs.emplace(codePoint, Render(codePoint)).first;
            if (codePoint < 0x80) {
                _ascii[codePoint] = &found->second;
            }
        }
        return found->second;
    }

    float Advance(char32_t codePoint) override {
        if (codePoint < 0x80 && _ascii[codePoint] != nullptr) {
            return _ascii[codePoint]->advance;
        }
        if (const auto rendered = _glyphs.find(codePoint); rendered != _glyphs.end()) {
            return rendered->second.advance;
        }
        auto found = _advances.find(codePoint);
        if (found == _advances.end()) {
            int minX = 0;
            int maxX = 0;
            int minY = 0;
            int maxY = 0;
            int advance = 0;
            TTF_GlyphMetrics32(_font.get(), codePoint, &minX, &maxX, &minY, &maxY, &advance);
            found = _advances.emplace(codePoint, static_cast<float>(advance)).first;
        }
        return found->second;
    }

    float Kerning(char32_t left, char32_t right) override {
        return static_cast<float>(TTF_GetFontKerningSizeGlyphs32(_font.get(), left, right));
    }

private:
    AtlasGlyph Render(char32_t codePoint) {
        AtlasGlyph glyph;
        int minX = 0;
        int maxX = 0;
        int minY = 0;
        int maxY = 0;
        int advance = 0;
        if (TTF_GlyphMetrics32(_font.get(), codePoint, &minX, &maxX, &minY, &maxY, &advance) != 0) {
            return glyph;
        }
        glyph.advance = static_cast<float>(advance);
        std::unique_ptr<SDL_Surface, SurfaceFree> rendered(
            TTF_RenderGlyph32_Blended(_font.get(), codePoint, SDL_Color{255, 255, 255, 255}));
        if (!rendered) {
            return glyph;
        }
        std::unique_ptr<SDL_Surface, SurfaceFree> surface(
            SDL_ConvertSurfaceFormat(rendered.get(), SDL_PIXELFORMAT_ARGB8888, 0));
        if (!surface || SDL_LockSurface(surface.get()) != 0) {
            return glyph;
        }
        const auto alphaAt = [&](int x, int y) {
            const auto* row = static_cast<const std::uint8_t*>(surface->pixels) + y * surface->pitch;
            std::uint32_t pixel = 0;
            std::memcpy(&pixel, row + x * 4, 4);
            return static_cast<std::uint8_t>(pixel >> 24);
        };
        int left = surface->w;
        int right = -1;
        int top = surface->h;
        int bottom = -1;
        for (int y = 0; y < surface->h; ++y) {
            for (int x = 0; x < surface->w; ++x) {
                if (alphaAt(x, y) != 0) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                }
            }
        }
        if (right < 0) {
            SDL_UnlockSurface(surface.get());
            return glyph;
        }
        const int width = right - left + 1;
        const int height = bottom - top + 1;
        // The rendered surface starts at the pen (or at the ink when it reaches left of the pen)
        // and its top row is the font's ascent above the baseline.
        glyph.offset = {static_cast<float>(std::min(minX, 0) + left),
                        _metrics.ascent - static_cast<float>(bottom + 1)};
        glyph.size = {static_cast<float>(width), static_cast<float>(height)};
        const auto [page, x, y] = Place(width, height);
        Texture2D& texture = *_pages[static_cast<std::size_t>(page)];
        for (int row = 0; row < height; ++row) {
            for (int col = 0; col < width; ++col) {
                const float alpha = static_cast<float>(alphaAt(left + col, bottom - row)) / 255.0f;
                texture.SetPixel(x + col, y + row, Color{1.0f, 1.0f, 1.0f, alpha});
            }
        }
        SDL_UnlockSurface(surface.get());
        texture.Apply();
        const float pageWidth = static_cast<float>(texture.Width());
        const float pageHeight = static_cast<float>(texture.Height());
        glyph.uv = {static_cast<float>(x) / pageWidth, static_cast<float>(y) / pageHeight,
                    static_cast<float>(width) / pageWidth, static_cast<float>(height) / pageHeight};
        glyph.page = page;
        return glyph;
    }

    struct Slot {
        int page;
        int x;
        int y;
    };

    // Shelf packing from the bottom of the newest page; a glyph that fits nowhere opens a page.
    Slot Place(int width, int height) {
        const int w = width + kPadding;
        const int h = height + kPadding;
        if (!_pages.empty()) {
            const Texture2D& page = *_pages.back();
            if (_shelfX + w > page.Width()) {
                _shelfY += _shelfHeight;
                _shelfX = 0;
                _shelfHeight = 0;
            }
            if (_shelfX + w <= page.Width() && _shelfY + h <= page.Height()) {
                const Slot slot{static_cast<int>(_pages.size()) - 1, _shelfX, _shelfY};
                _shelfX += w;
                _shelfHeight = std::max(_shelfHeight, h);
                return slot;
            }
        }
        const int side = std::max({kPageSize, w, h});
        auto page = std::make_shared<Texture2D>(side, side);
        page->name = "GlyphAtlas";
        _pages.push_back(std::move(page));
        _shelfX = w;
        _shelfY = 0;
        _shelfHeight = h;
        return {static_cast<int>(_pages.size()) - 1, 0, 0};
    }

    TtfFontPtr _font;
    int _pixelSize;
    bool _bold;
    FontMetrics _metrics;
    std::unordered_map<char32_t, AtlasGlyph> _glyphs;
    std::unordered_map<char32_t, float> _advances;
    std::array<const AtlasGlyph*, 0x80> _ascii{};
    std::vector<std::shared_ptr<Texture2D>> _pages;
    int _shelfX = 0;
    int _shelfY = 0;
    int _shelfHeight = 0;
};

class SdlFont final : public Font {
public:
    explicit SdlFont(std::string path) : _path(std::move(path)) {}

    const std::string& Path() const override { return _path; }

    GlyphAtlas& Atlas(int pixelSize, bool bold) override {
        pixelSize = std::clamp(pixelSize, 1, 512);
        for (const auto& atlas : _atlases) {
            if (atlas->PixelSize() == pixelSize && atlas->Bold() == bold) {
                return *atlas;
            }
        }
        TtfFontPtr font(TTF_OpenFont(_path.c_str(), pixelSize));
        if (!font) {
            // The file opened when the font loaded; failing now means it went away.
            throw std::runtime_error("font file became unreadable: " + _path);
        }
        _atlases.push_back(std::make_unique<SdlGlyphAtlas>(std::move(font), pixelSize, bold));
        return *_atlases.back();
    }

    const std::shared_ptr<Material>& GetMaterial() override {
        if (!_material) {
            _material = std::make_shared<Material>("UI/Default");
            _material->name = "Font Material";
        }
        return _material;
    }

private:
    // Declared first so it is torn down after the atlases' fonts.
    TtfLibrary _library;
    std::string _path;
    std::vector<std::unique_ptr<SdlGlyphAtlas>> _atlases;
    std::shared_ptr<Material> _material;
};

}  // namespace

std::shared_ptr<Font> Font::Load(const std::string& path) {
    TtfLibrary probeLibrary;
    TtfFontPtr probe(TTF_OpenFont(path.c_str(), 16));
    if (!probe) {
        return nullptr;
    }
    return std::make_shared<SdlFont>(path);
}

std::optional<std::string> Font::FindSystemPath(std::string_view family) {
    FcConfig* config = FcInitLoadConfigAndFonts();
    if (config == nullptr) {
        return std::nullopt;
    }
    std::optional<std::string> path;
    const std::string name(family);
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(name.c_str()));
    if (pattern != nullptr) {
        FcConfigSubstitute(config, pattern, FcMatchPattern);
        FcDefaultSubstitute(pattern);
        FcResult result = FcResultNoMatch;
        FcPattern* match = FcFontMatch(config, pattern, &result);
        if (match != nullptr) {
            FcChar8* file = nullptr;
            if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file != nullptr) {
                path = reinterpret_cast<const char*>(file);
            }
            FcPatternDestroy(match);
        }
        FcPatternDestroy(pattern);
    }
    FcConfigDestroy(config);
    return path;
}

std::shared_ptr<Font> Font::FindSystem(std::string_view family) {
    const auto path = FindSystemPath(family);
    return path ? Load(*path) : nullptr;
}

SpriteGlyphLookup SpriteGlyphsFrom(const SpriteAtlas& atlas) {
    return [&atlas](std::string_view name) { return atlas.GetSprite(name); };
}

}  // namespace engine
