/*
 * Rasterises glyphs on demand into texture pages and hands out their metrics and uv rectangles. A
 * font picks the face file and keeps one atlas for each pixel size and weight asked for; the atlas
 * reaches a glyph either by code point through SDL_ttf, or by glyph index through FreeType once
 * HarfBuzz has shaped a run. Both routes end in the same packing code and share the pages, but
 * cache under separate keys. Loading probes the files first, so a face that can't be opened gives
 * a null font, while one that vanishes later makes the atlas request throw. Nothing is evicted, so
 * glyph and atlas references last as long as the font.
 */
#include <SDL2/SDL_ttf.h>
#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SYNTHESIS_H
#include <hb-ft.h>
#include <hb.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <unordered_map>

#include "engine/Application.h"
#include "engine/Console.h"
#include "engine/Material.h"
#include "engine/Sprite.h"
#include "engine/Texture.h"
#include "engine/text/TextLayout.h"

namespace engine {

namespace {

constexpr int kPageSize = 512;
// Added to the right and top of each glyph's slot, so neighbours sit a texel apart and sampling at
// an edge does not pick up the next glyph.
constexpr int kPadding = 1;

// SDL_ttf counts its initialisations, so every open font keeps the library up for its lifetime.
struct TtfLibrary {
    // When this throws, the destructor does not run, so a failed TTF_Init is not matched by a
    // TTF_Quit.
    TtfLibrary() {
        if (TTF_Init() != 0) {
            throw std::runtime_error(std::string("SDL_ttf init failed: ") + TTF_GetError());
        }
    }
    ~TtfLibrary() { TTF_Quit(); }
    // A copy would call TTF_Quit without a matching TTF_Init and could shut the library down under
    // fonts still open.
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

// One face at one pixel size and weight. SDL_ttf serves measuring and code-point glyphs; a second
// FreeType face, opened by OpenShaper, serves shaping and indexed glyphs.
class SdlGlyphAtlas final : public GlyphAtlas {
public:
    // `path` is the face's file; `embolden` draws a bold atlas from a regular face.
    SdlGlyphAtlas(TtfFontPtr font, int pixelSize, bool bold, bool embolden, FT_Library freetype,
                  const std::string& path)
        : _font(std::move(font)),
          _pixelSize(pixelSize),
          _bold(bold),
          _embolden(embolden),
          _freetype(freetype),
          _path(path) {
        // The style is set before any glyph is measured or rendered, because the results are
        // cached and would not follow a later change.
        TTF_SetFontStyle(_font.get(), embolden ? TTF_STYLE_BOLD : TTF_STYLE_NORMAL);
        TTF_SetFontKerning(_font.get(), 1);
        _metrics.ascent = static_cast<float>(TTF_FontAscent(_font.get()));
        // SDL_ttf gives the descent relative to the baseline, normally as a negative number.
        _metrics.descent = static_cast<float>(TTF_FontDescent(_font.get()));
        _metrics.lineHeight = static_cast<float>(TTF_FontLineSkip(_font.get()));
    }

    int PixelSize() const override { return _pixelSize; }
    bool Bold() const override { return _bold; }
    FontMetrics Metrics() const override { return _metrics; }
    const std::vector<std::shared_ptr<Texture2D>>& Pages() const override { return _pages; }

    // Returns the cached glyph, rendering it on first request. ASCII goes through a direct table
    // and skips the hash lookup. A glyph that could not be rendered is cached too, so it is not
    // tried again for each string.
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

    // Measures without rendering, so laying out text does not fill the pages with glyphs that may
    // not be drawn. An already rendered glyph answers first; otherwise the advance goes into its
    // own cache. When SDL_ttf has no metrics the advance stays 0.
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

    // Turns a run of code points into positioned glyph indices for GlyphByIndex. The output is
    // cleared first, so an empty run or a shaper that can't open leaves it empty, and the caller
    // can take that as nothing shaped.
    void Shape(std::span<const ShapeInput> codePoints, std::vector<ShapedGlyph>& out) override {
        out.clear();
        if (codePoints.empty() || !OpenShaper()) {
            return;
        }
        hb_buffer_t* buffer = _buffer.get();
        // Clearing keeps the allocation, so one buffer serves every call; it also resets the
        // segment properties, which are set again below.
        hb_buffer_clear_contents(buffer);
        for (const ShapeInput& input : codePoints) {
            // The cluster travels through shaping unchanged in meaning, so each resulting glyph
            // can be traced back to its input even when several code points merge into one.
            hb_buffer_add(buffer, input.codePoint, input.cluster);
        }
        // Code points added one at a time leave the content type unset, and guessing the
        // properties requires it to be Unicode.
        hb_buffer_set_content_type(buffer, HB_BUFFER_CONTENT_TYPE_UNICODE);
        // Guessing fills in script, language and direction from the text. The direction is
        // overridden straight after, so these two calls must keep their order.
        hb_buffer_guess_segment_properties(buffer);
        // Display order already: never let the shaper reverse a right-to-left run again.
        hb_buffer_set_direction(buffer, HB_DIRECTION_LTR);
        hb_shape(_shaper.get(), buffer, nullptr, 0);
        unsigned int count = 0;
        const hb_glyph_info_t* infos = hb_buffer_get_glyph_infos(buffer, &count);
        const hb_glyph_position_t* positions = hb_buffer_get_glyph_positions(buffer, &count);
        out.reserve(count);
        for (unsigned int i = 0; i < count; ++i) {
            // After hb_shape the codepoint field holds a glyph index of the face, not a character.
            // Positions are in 26.6 fixed point: an x_advance of 640 is 10 pixels.
            out.push_back({infos[i].codepoint, infos[i].cluster,
                           static_cast<float>(positions[i].x_advance) / 64.0f,
                           Vector2{static_cast<float>(positions[i].x_offset) / 64.0f,
                                   static_cast<float>(positions[i].y_offset) / 64.0f}});
        }
    }

    // Cached by glyph index, apart from the code-point glyphs, because the same number means
    // different things in each. A letter used both ways therefore takes two slots in the pages.
    const AtlasGlyph& GlyphByIndex(std::uint32_t glyphIndex) override {
        auto found = _indexed.find(glyphIndex);
        if (found == _indexed.end()) {
            found = _indexed.emplace(glyphIndex, RenderIndex(glyphIndex)).first;
        }
        return found->second;
    }

    // The pair is ordered: swapping left and right asks about a different pair.
    float Kerning(char32_t left, char32_t right) override {
        return static_cast<float>(TTF_GetFontKerningSizeGlyphs32(_font.get(), left, right));
    }

private:
    // Renders through SDL_ttf, trims the surface to its inked box and stores that. Each early
    // return after the metrics call keeps the advance, so a glyph without ink, such as a space,
    // still moves the pen.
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
        // In ARGB8888 alpha is the top byte of each 32-bit pixel, which is what the shift in
        // alphaAt reads whatever format SDL_ttf returned.
        std::unique_ptr<SDL_Surface, SurfaceFree> surface(
            SDL_ConvertSurfaceFormat(rendered.get(), SDL_PIXELFORMAT_ARGB8888, 0));
        if (!surface || SDL_LockSurface(surface.get()) != 0) {
            return glyph;
        }
        const auto alphaAt = [&](int x, int y) {
            // Rows are stepped by pitch rather than width times 4, since SDL may pad them.
            const auto* row = static_cast<const std::uint8_t*>(surface->pixels) + y * surface->pitch;
            std::uint32_t pixel = 0;
            std::memcpy(&pixel, row + x * 4, 4);
            return static_cast<std::uint8_t>(pixel >> 24);
        };
        // The box starts inverted, so the first inked pixel sets all four edges, and right stays
        // -1 when there is no ink.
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
            // The surface is locked from here back to the conversion, so this return has to unlock
            // it as the normal path does.
            SDL_UnlockSurface(surface.get());
            return glyph;
        }
        // The edges are inclusive, hence the +1: ink in columns 3 to 9 is 7 pixels wide.
        const int width = right - left + 1;
        const int height = bottom - top + 1;
        // The rendered surface starts at the pen (or at the ink when it reaches left of the pen)
        // and its top row is the font's ascent above the baseline.
        glyph.offset = {static_cast<float>(std::min(minX, 0) + left),
                        _metrics.ascent - static_cast<float>(bottom + 1)};
        glyph.size = {static_cast<float>(width), static_cast<float>(height)};
        // Must run while the surface is still locked, because the callback reads its pixels.
        Store(glyph, width, height,
              [&](int col, int rowFromTop) { return alphaAt(left + col, top + rowFromTop); });
        SDL_UnlockSurface(surface.get());
        return glyph;
    }

    // Copies a bitmap (coverage by column and row from the top) into a page and sets the uv.
    template <typename Coverage>
    void Store(AtlasGlyph& glyph, int width, int height, Coverage coverage) {
        // Place may add a page, so the texture is looked up only after it returns.
        const auto [page, x, y] = Place(width, height);
        Texture2D& texture = *_pages[static_cast<std::size_t>(page)];
        for (int row = 0; row < height; ++row) {
            for (int col = 0; col < width; ++col) {
                // Pages are stored bottom row first.
                const float alpha = static_cast<float>(coverage(col, height - 1 - row)) / 255.0f;
                // Colour is plain white and the coverage sits in alpha alone.
                texture.SetPixel(x + col, y + row, Color{1.0f, 1.0f, 1.0f, alpha});
            }
        }
        texture.Apply();
        // Taken from the texture and not from kPageSize, because an oversized glyph gets a larger
        // page. On a 512 page, a glyph 64 wide at x 128 has u 0.25 and a u width of 0.125.
        const float pageWidth = static_cast<float>(texture.Width());
        const float pageHeight = static_cast<float>(texture.Height());
        glyph.uv = {static_cast<float>(x) / pageWidth, static_cast<float>(y) / pageHeight,
                    static_cast<float>(width) / pageWidth, static_cast<float>(height) / pageHeight};
        glyph.page = page;
    }

    // The lower left texel of a glyph and the index of its page in _pages.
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
            // The row is full, so a new shelf starts above the tallest glyph of this one. With
            // _shelfX at 500 and w at 21, 521 passes 512 and the glyph goes to x 0, _shelfHeight
            // higher.
            if (_shelfX + w > page.Width()) {
                _shelfY += _shelfHeight;
                _shelfX = 0;
                _shelfHeight = 0;
            }
            // Tested again after the move, since a glyph can be wider than the whole page or too
            // tall for what is left above the shelf.
            if (_shelfX + w <= page.Width() && _shelfY + h <= page.Height()) {
                const Slot slot{static_cast<int>(_pages.size()) - 1, _shelfX, _shelfY};
                _shelfX += w;
                // A tall glyph may raise the current shelf freely, because nothing has been placed
                // above it yet.
                _shelfHeight = std::max(_shelfHeight, h);
                return slot;
            }
        }
        // A glyph larger than the usual page gets a square page of its own size: 600 by 40 needs
        // 601 by 41 with padding, so the side is 601.
        const int side = std::max({kPageSize, w, h});
        auto page = std::make_shared<Texture2D>(side, side);
        page->name = "GlyphAtlas";
        _pages.push_back(std::move(page));
        // The shelf fields describe the newest page only. Space left on earlier pages is not used
        // again.
        _shelfX = w;
        _shelfY = 0;
        _shelfHeight = h;
        return {static_cast<int>(_pages.size()) - 1, 0, 0};
    }

    // The shaper works on its own FreeType face at the same size, opened on first use: most
    // texts never need it.
    bool OpenShaper() {
        if (_shaper) {
            return true;
        }
        // A failure is remembered, so the file is not opened again for each run of text.
        if (_shaperFailed) {
            return false;
        }
        FT_Face face = nullptr;
        // The size has to be set before the HarfBuzz font is created, which takes its scale from
        // the face. A height with width 0 means equal width and height.
        if (FT_New_Face(_freetype, _path.c_str(), 0, &face) != 0 ||
            FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(_pixelSize)) != 0) {
            // FT_New_Face may have succeeded and only the sizing failed; the face is not owned by
            // _face yet, so it is released here.
            if (face != nullptr) {
                FT_Done_Face(face);
            }
            _shaperFailed = true;
            return false;
        }
        _face.reset(face);
        // The shaper holds its own reference to the face.
        _shaper.reset(hb_ft_font_create_referenced(face));
        // Hinted advances, as the code-point path measures them.
        hb_ft_font_set_load_flags(_shaper.get(), FT_LOAD_DEFAULT);
        _buffer.reset(hb_buffer_create());
        return true;
    }

    // The indexed counterpart of Render. FreeType gives a bitmap already cut to the outline, so
    // there is no search for ink.
    AtlasGlyph RenderIndex(std::uint32_t glyphIndex) {
        AtlasGlyph glyph;
        if (!OpenShaper() || FT_Load_Glyph(_face.get(), glyphIndex, FT_LOAD_DEFAULT) != 0) {
            return glyph;
        }
        FT_GlyphSlot slot = _face->glyph;
        // The synthetic bold is applied to the outline, before the advance is read and the bitmap
        // rendered, so both include it.
        if (_embolden) {
            FT_GlyphSlot_Embolden(slot);
        }
        glyph.advance = static_cast<float>(slot->advance.x) / 64.0f;
        // The reader below expects one coverage byte per pixel, so any other pixel mode yields a
        // glyph with just its advance.
        if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0 ||
            slot->bitmap.pixel_mode != FT_PIXEL_MODE_GRAY) {
            return glyph;
        }
        const FT_Bitmap& bitmap = slot->bitmap;
        const int width = static_cast<int>(bitmap.width);
        const int height = static_cast<int>(bitmap.rows);
        if (width == 0 || height == 0) {
            return glyph;
        }
        // bitmap_top is the distance from the baseline up to the top row, while offset is the
        // lower edge: a top of 12 and a height of 15 give -3, a descender.
        glyph.offset = {static_cast<float>(slot->bitmap_left), static_cast<float>(slot->bitmap_top - height)};
        glyph.size = {static_cast<float>(width), static_cast<float>(height)};
        // The bitmap belongs to the face's glyph slot and is overwritten by the next load, so it
        // is copied into the page at once.
        Store(glyph, width, height, [&](int col, int rowFromTop) {
            return bitmap.buffer[static_cast<std::ptrdiff_t>(rowFromTop) * bitmap.pitch + col];
        });
        return glyph;
    }

    struct FaceDone {
        void operator()(FT_Face face) const { FT_Done_Face(face); }
    };
    struct FontDestroy {
        void operator()(hb_font_t* font) const { hb_font_destroy(font); }
    };
    struct BufferDestroy {
        void operator()(hb_buffer_t* buffer) const { hb_buffer_destroy(buffer); }
    };

    TtfFontPtr _font;
    int _pixelSize;
    bool _bold;
    bool _embolden;
    // Borrowed from the SdlFont that owns this atlas, which releases it after its atlases.
    FT_Library _freetype;
    std::string _path;
    std::unique_ptr<FT_FaceRec_, FaceDone> _face;
    std::unique_ptr<hb_font_t, FontDestroy> _shaper;
    std::unique_ptr<hb_buffer_t, BufferDestroy> _buffer;
    bool _shaperFailed = false;
    std::unordered_map<std::uint32_t, AtlasGlyph> _indexed;
    FontMetrics _metrics;
    std::unordered_map<char32_t, AtlasGlyph> _glyphs;
    std::unordered_map<char32_t, float> _advances;
    // Points at values inside _glyphs. Erasing from that map would leave these dangling.
    std::array<const AtlasGlyph*, 0x80> _ascii{};
    std::vector<std::shared_ptr<Texture2D>> _pages;
    int _shelfX = 0;
    int _shelfY = 0;
    int _shelfHeight = 0;
};

// Owns the libraries, the atlases and the shared material of one regular face and an optional bold
// one. An empty _boldPath means bold is made by emboldening the regular face.
class SdlFont final : public Font {
public:
    SdlFont(std::string path, std::string boldPath) : _path(std::move(path)), _boldPath(std::move(boldPath)) {
        FT_Library library = nullptr;
        if (FT_Init_FreeType(&library) != 0) {
            throw std::runtime_error("FreeType init failed");
        }
        _freetype.reset(library);
    }

    const std::string& Path() const override { return _path; }
    const std::string& BoldPath() const override { return _boldPath; }

    GlyphAtlas& Atlas(int pixelSize, bool bold) override {
        // Clamped before the search, so sizes 600 and 512 find the same atlas instead of opening
        // it twice.
        pixelSize = std::clamp(pixelSize, 1, 512);
        // Matched on the bold that was asked for, not on the face used, so regular and emboldened
        // atlases from one file stay apart.
        for (const auto& atlas : _atlases) {
            if (atlas->PixelSize() == pixelSize && atlas->Bold() == bold) {
                return *atlas;
            }
        }
        const bool boldFace = bold && !_boldPath.empty();
        const std::string& face = boldFace ? _boldPath : _path;
        TtfFontPtr font(TTF_OpenFont(face.c_str(), pixelSize));
        if (!font) {
            // The file opened when the font loaded; failing now means it went away.
            throw std::runtime_error("font file became unreadable: " + face);
        }
        // Held by pointer, so references returned earlier survive the vector growing.
        _atlases.push_back(std::make_unique<SdlGlyphAtlas>(std::move(font), pixelSize, bold,
                                                           bold && !boldFace, _freetype.get(), face));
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
    struct FreeTypeDone {
        void operator()(FT_Library library) const { FT_Done_FreeType(library); }
    };

    // Declared first so they are torn down after the atlases' fonts and faces.
    TtfLibrary _library;
    std::unique_ptr<FT_LibraryRec_, FreeTypeDone> _freetype;
    std::string _path;
    std::string _boldPath;
    std::vector<std::unique_ptr<SdlGlyphAtlas>> _atlases;
    std::shared_ptr<Material> _material;
};

}  // namespace

namespace {

// Opens the file at an arbitrary size just to see whether SDL_ttf accepts it. The temporary font
// closes before probeLibrary is destroyed, as SDL_ttf requires.
bool Readable(const std::string& path) {
    TtfLibrary probeLibrary;
    return TtfFontPtr(TTF_OpenFont(path.c_str(), 16)) != nullptr;
}

}  // namespace

std::shared_ptr<Font> Font::Load(const std::string& path) {
    return Readable(path) ? std::make_shared<SdlFont>(path, std::string()) : nullptr;
}

// Both faces must open. There is no fallback to the regular face here; Default does that itself
// with a second Load.
std::shared_ptr<Font> Font::Load(const std::string& path, const std::string& boldPath) {
    return Readable(path) && Readable(boldPath) ? std::make_shared<SdlFont>(path, boldPath) : nullptr;
}

std::shared_ptr<Font> Font::Default() {
    // Main thread only, as every font; a new content root (tests switch it) opens its own faces.
    static std::optional<std::filesystem::path> openedRoot;
    static std::shared_ptr<Font> opened;
    const std::filesystem::path root = Application::ContentPath();
    if (openedRoot == root) {
        return opened;
    }
    const std::string regular = (root / DefaultRegularFile).string();
    const std::string bold = (root / DefaultBoldFile).string();
    opened = Load(regular, bold);
    if (!opened) {
        opened = Load(regular);
        if (opened) {
            Console::LogWarning("The game's bold face is missing (" + bold + "); bold text is emboldened");
        } else {
            Console::LogWarning("The game's typeface is missing (" + regular +
                                "); using the system's sans-serif");
            opened = FindSystem("sans-serif");
        }
    }
    // Recorded even when no font was found, so the null result is kept for this root and the
    // search and its warnings are not repeated on each call.
    openedRoot = root;
    return opened;
}

// Asks fontconfig for the closest match, so an unknown family normally yields some other installed
// font rather than nothing.
std::optional<std::string> Font::FindSystemPath(std::string_view family) {
    FcConfig* config = FcInitLoadConfigAndFonts();
    if (config == nullptr) {
        return std::nullopt;
    }
    std::optional<std::string> path;
    // fontconfig needs a terminated string, which a string_view does not promise.
    const std::string name(family);
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(name.c_str()));
    if (pattern != nullptr) {
        // Both substitutions come before matching: the first applies the configured aliases, such
        // as the one behind "sans-serif", the second fills in properties left unset.
        FcConfigSubstitute(config, pattern, FcMatchPattern);
        FcDefaultSubstitute(pattern);
        FcResult result = FcResultNoMatch;
        FcPattern* match = FcFontMatch(config, pattern, &result);
        if (match != nullptr) {
            FcChar8* file = nullptr;
            if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file != nullptr) {
                // The file name belongs to the match pattern, so it is copied before that is
                // destroyed.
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

// The lookup keeps a reference to the atlas, so the atlas must outlive it.
SpriteGlyphLookup SpriteGlyphsFrom(const SpriteAtlas& atlas) {
    return [&atlas](std::string_view name) { return atlas.GetSprite(name); };
}

}  // namespace engine
