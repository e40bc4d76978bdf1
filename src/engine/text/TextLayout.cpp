/*
 * Turns a text into positioned quads in stages that share one reusable Scratch: parsed runs become
 * glyphs, glyphs are cut into lines, and the lines are measured, then placed from the top down. A
 * stage reads what the one before it left in Scratch, so the runs must be parsed before Prepare,
 * and Prepare must finish before the lines are read. Auto-size repeats the glyph and line stages
 * on the same runs without bitmaps, then runs them once more for drawing. Preferred stops after
 * measuring. A process-wide sprite lookup with a version counter serves settings that bring none
 * of their own.
 */
#include "engine/text/TextLayout.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/Sprite.h"
#include "engine/Texture.h"
#include "engine/text/Utf8Decode.h"

namespace engine {

namespace {

// Tolerance in layout units for float sums of advances and heights. BreakLines and the auto-size
// test share it, so a line that was allowed to run 0.01 over the width is not then rejected as too
// wide.
constexpr float kFitSlack = 0.01f;

struct DefaultSpriteGlyphs {
    SpriteGlyphLookup lookup;
    std::uint64_t version = 0;
};

// A function-local static is built on first use, so a lookup can be registered during static
// initialisation in another translation unit.
DefaultSpriteGlyphs& DefaultGlyphState() {
    static DefaultSpriteGlyphs state;
    return state;
}

const SpriteGlyphLookup& DefaultGlyphs() {
    return DefaultGlyphState().lookup;
}

// Maps one code point to one code point by fixed offsets, so byte offsets and glyph counts do not
// depend on the case style. It covers Latin-1, Greek and Cyrillic besides ASCII; a letter outside
// these ranges is returned as it came.
char32_t ApplyCase(char32_t c, TextCase style) {
    if (style == TextCase::Upper) {
        // The excluded values sit inside the ranges but have no partner 0x20 away: 0xF7 is the
        // division sign and would become the multiplication sign 0xD7, and 0x3C2 is the final
        // sigma, whose slot at 0x3A2 is empty.
        if ((c >= U'a' && c <= U'z') || (c >= 0xE0 && c <= 0xFE && c != 0xF7) ||
            (c >= 0x3B1 && c <= 0x3C9 && c != 0x3C2) || (c >= 0x430 && c <= 0x44F)) {
            return c - 0x20;
        }
        // The second Cyrillic block lies 0x50 from its capitals: 0x451 becomes 0x401.
        if (c >= 0x450 && c <= 0x45F) {
            return c - 0x50;
        }
    } else if (style == TextCase::Lower) {
        if ((c >= U'A' && c <= U'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7) ||
            (c >= 0x391 && c <= 0x3A9 && c != 0x3A2) || (c >= 0x410 && c <= 0x42F)) {
            return c + 0x20;
        }
        if (c >= 0x400 && c <= 0x40F) {
            return c + 0x50;
        }
    }
    return c;
}

// Code points whose drawing depends on their neighbours: combining marks and the scripts that
// reorder, stack or join within a cluster. Runs holding one go through the shaper; the rest
// take the faster path of one glyph per code point.
bool NeedsShaping(char32_t c) {
    struct Range {
        char32_t first;
        char32_t last;
    };
    static constexpr Range kRanges[] = {
        {0x0300, 0x036F}, {0x0483, 0x0489}, {0x0591, 0x05C7}, {0x0610, 0x061A},
        {0x064B, 0x065F}, {0x0670, 0x0670}, {0x06D6, 0x06ED}, {0x0900, 0x0DFF},
        {0x0E00, 0x0EFF}, {0x0F00, 0x0FFF}, {0x1000, 0x109F}, {0x1780, 0x17FF},
        {0x1AB0, 0x1AFF}, {0x1DC0, 0x1DFF}, {0x20D0, 0x20FF}, {0xFE20, 0xFE2F},
    };
    // Latin text leaves here without walking the table, which starts at 0x0300.
    if (c < 0x0300) {
        return false;
    }
    for (const Range& r : kRanges) {
        if (c >= r.first && c <= r.last) {
            return true;
        }
    }
    return false;
}

bool RunNeedsShaping(std::string_view text) {
    std::size_t at = 0;
    while (at < text.size()) {
        // DecodeUtf8 moves `at` past the code point it reads, which is what ends this loop.
        if (NeedsShaping(detail::DecodeUtf8(text, at))) {
            return true;
        }
    }
    return false;
}

// Characters that take no room and draw nothing: control characters, the zero-width space that
// escaping inserts, joiners and the byte-order mark.
bool IsInvisible(char32_t c) {
    return c < 0x20 || c == 0x7F || c == 0x200B || c == 0x200C || c == 0x200D || c == 0x2060 || c == 0xFEFF;
}

// A run's alpha is scaled by the label's once. With a label alpha of 0.5, a run colour of alpha
// 0.8 gives 0.4, and an explicit run alpha of 0.5 gives 0.25 whatever the colour's was. Without
// either, the base colour is returned as it is, since multiplying again would square the label's
// alpha.
Color RunColor(const TextRun& run, Color base) {
    Color color = run.color.value_or(base);
    if (run.color) {
        // The label's alpha (fades, canvas groups) still applies to coloured runs.
        color.a *= base.a;
    }
    if (run.alpha) {
        color.a = *run.alpha * base.a;
    }
    return color;
}

}  // namespace

// Working buffers of one engine. They are cleared rather than freed between passes, so their
// capacity carries over, and their contents describe just the latest Prepare.
struct TextLayoutEngine::Scratch {
    struct Glyph {
        std::size_t byteOffset = 0;
        // Points into the atlas and is read when Layout emits quads, after the whole text has been
        // built, so glyph references must stay valid while further glyphs are added. Null when
        // measuring, for invisible characters, sprites and line breaks.
        const AtlasGlyph* atlasGlyph = nullptr;
        const Sprite* sprite = nullptr;
        // Keeps the looked-up sprite alive while `sprite` points at it; Layout shares this
        // ownership with the result.
        std::shared_ptr<Sprite> spriteOwner;
        // The atlas the bitmap comes from, at screen pixel size, not the one the advance was
        // measured with.
        GlyphAtlas* atlas = nullptr;
        float advance = 0.0f;  // with kerning and spacing
        float ascent = 0.0f;
        float descent = 0.0f;
        float lineHeight = 0.0f;
        float spriteHeight = 0.0f;
        Vector2 shapedOffset;  // from the shaper, added to the glyph's own offset
        Color color;
        bool space = false;
        bool lineBreak = false;
    };
    struct Line {
        // Half-open range. Each line begins where the previous one ended, so together they cover
        // the glyphs without gaps.
        std::size_t begin = 0;  // glyph range, the break glyph included
        std::size_t end = 0;
        float width = 0.0f;
        float ascent = 0.0f;
        float descent = 0.0f;
        float lineHeight = 0.0f;
        // Set when the line was ended by a break glyph rather than by wrapping; paragraph spacing
        // depends on it.
        bool paragraphEnd = false;
    };

    std::vector<TextRun> runs;
    std::vector<Glyph> glyphs;
    std::vector<ShapeInput> shapeInputs;
    std::vector<ShapedGlyph> shaped;
    std::vector<Line> lines;
    float maxLineWidth = 0.0f;
    float totalHeight = 0.0f;
    // Screen pixels per layout unit and its inverse.
    float scale = 1.0f;
    float inverse = 1.0f;

    // Zero, negative, infinite or NaN scales fall back to 1, which keeps `inverse` finite for the
    // division back into units.
    void SetScale(float pixelScale) {
        scale = std::isfinite(pixelScale) && pixelScale > 0.0f ? pixelScale : 1.0f;
        inverse = 1.0f / scale;
    }

    // The atlas whose bitmaps draw a size given in layout units (the measuring atlas at scale 1).
    GlyphAtlas& RasterAtlas(Font& font, int size, bool bold) const {
        // Size 14 at scale 1.5 draws from the 21-pixel atlas, while its advances still come from
        // the 14-pixel one.
        const int pixels = static_cast<int>(std::lround(static_cast<float>(size) * scale));
        return font.Atlas(std::clamp(pixels, 1, 512), bold);
    }

    static Glyph Measured(const FontMetrics& metrics) {
        Glyph g;
        g.ascent = metrics.ascent;
        g.descent = metrics.descent;
        g.lineHeight = metrics.lineHeight;
        return g;
    }

    // Without `render` only advances are read, so sizes tried by auto-size fill no atlas pages.
    void BuildGlyphs(const TextSettings& settings, std::string_view text, int fontSize, bool render) {
        glyphs.clear();
        Font& font = *settings.font;
        const FontMetrics baseMetrics = font.Atlas(fontSize).Metrics();
        char32_t previous = 0;
        GlyphAtlas* previousAtlas = nullptr;
        for (const TextRun& run : runs) {
            // A run with its own size keeps it whatever `fontSize` is, so auto-size does not
            // shrink or grow such runs.
            const int size = run.size.value_or(fontSize);
            // Metrics and advances come from the size in layout units, so the layout is the same at
            // every scale; only the bitmaps come from the screen's pixel size.
            GlyphAtlas& atlas = font.Atlas(size, run.bold);
            GlyphAtlas& raster = render ? RasterAtlas(font, size, run.bold) : atlas;
            const FontMetrics metrics = atlas.Metrics();
            const Color color = RunColor(run, settings.color);
            const std::size_t runOffset =
                run.text.empty() ? 0 : static_cast<std::size_t>(run.text.data() - text.data());
            if (run.kind == TextRun::Kind::LineBreak) {
                // A break glyph takes the label's own metrics, not those of the run's style, and
                // no advance.
                Glyph g = Measured(baseMetrics);
                g.byteOffset = runOffset;
                g.lineBreak = true;
                glyphs.push_back(std::move(g));
                previous = 0;
                continue;
            }
            if (run.kind == TextRun::Kind::Sprite) {
                Glyph g = Measured(metrics);
                // The offset stored is that of the name inside the tag.
                g.byteOffset = static_cast<std::size_t>(run.spriteName.data() - text.data());
                const SpriteGlyphLookup& lookup =
                    settings.spriteLookup ? settings.spriteLookup : DefaultGlyphs();
                if (lookup) {
                    g.spriteOwner = lookup(run.spriteName);
                }
                g.sprite = g.spriteOwner.get();
                // An unknown sprite keeps its glyph with zero advance, so it takes no room but
                // still counts as a character.
                if (g.sprite != nullptr) {
                    const Rect r = g.sprite->GetRect();
                    const float height = static_cast<float>(size);
                    g.spriteHeight = height;
                    // The sprite is as tall as the font size and keeps its aspect ratio: a 64x32
                    // sprite at size 20 is 40 wide. One with no height is treated as square.
                    g.advance =
                        (r.height > 0.0f ? r.width / r.height * height : height) + settings.characterSpacing;
                    // An untinted sprite stays white but takes the run's alpha, so it fades with
                    // the text around it.
                    g.color = run.tint ? color : Color{1.0f, 1.0f, 1.0f, color.a};
                }
                glyphs.push_back(std::move(g));
                previous = 0;
                continue;
            }
            if (RunNeedsShaping(run.text)) {
                AddShaped(settings, run.text, runOffset, atlas, raster, metrics, color, render);
                previous = 0;
                continue;
            }
            std::size_t at = 0;
            while (at < run.text.size()) {
                const std::size_t start = at;
                const char32_t c = ApplyCase(detail::DecodeUtf8(run.text, at), settings.caseStyle);
                Glyph g = Measured(metrics);
                g.byteOffset = runOffset + start;
                g.color = color;
                if (IsInvisible(c)) {
                    // Zero means there is no left neighbour to kern against. It is reset after
                    // everything that interrupts plain text, which also guarantees that
                    // glyphs.back() is the left half of the pair when kerning is applied.
                    previous = 0;
                } else {
                    g.atlas = &raster;
                    g.atlasGlyph = render ? &raster.Glyph(c) : nullptr;
                    g.advance = atlas.Advance(c) + settings.characterSpacing;
                    g.space = c == U' ' || c == 0x3000 || c == 0xA0;
                    if (g.space) {
                        g.advance += settings.wordSpacing;
                    }
                    // Comparing atlases stops kerning between different sizes or weights, while a
                    // mere colour change between runs still kerns.
                    if (previous != 0 && previousAtlas == &atlas && !glyphs.empty()) {
                        // Kerning pulls the previous glyph's advance, so line widths include it.
                        glyphs.back().advance += atlas.Kerning(previous, c);
                    }
                    previous = c;
                    previousAtlas = &atlas;
                }
                glyphs.push_back(std::move(g));
            }
        }
    }

    // Shapes a whole run at once and appends the result. The shaper may return more or fewer
    // glyphs than code points, so the cluster is what ties each glyph back to its source bytes.
    void AddShaped(const TextSettings& settings, std::string_view runText, std::size_t runOffset,
                   GlyphAtlas& atlas, GlyphAtlas& raster, const FontMetrics& metrics, Color color,
                   bool render) {
        shapeInputs.clear();
        std::size_t at = 0;
        while (at < runText.size()) {
            // Taken before decoding moves `at`. It is an offset into the whole text, so shaped and
            // plain glyphs carry comparable offsets.
            const auto cluster = static_cast<std::uint32_t>(runOffset + at);
            shapeInputs.push_back({ApplyCase(detail::DecodeUtf8(runText, at), settings.caseStyle), cluster});
        }
        atlas.Shape(shapeInputs, shaped);
        for (std::size_t i = 0; i < shaped.size(); ++i) {
            const ShapedGlyph& s = shaped[i];
            Glyph g = Measured(metrics);
            g.byteOffset = s.cluster;
            g.color = color;
            g.atlas = &raster;
            g.atlasGlyph = render ? &raster.GlyphByIndex(s.glyphIndex) : nullptr;
            g.shapedOffset = s.offset * scale;  // in the raster's pixels, as the glyph's own offset
            g.advance = s.advance;
            // Back to an offset within the run, to decode the character that started the cluster
            // and tell whether it is a space.
            std::size_t source = s.cluster - runOffset;
            const char32_t c = detail::DecodeUtf8(runText, source);
            g.space = c == U' ' || c == 0x3000 || c == 0xA0;
            if (g.space) {
                g.advance += settings.wordSpacing;
            }
            // Spacing goes between clusters, never between a base and its marks.
            if (i + 1 == shaped.size() || shaped[i + 1].cluster != s.cluster) {
                g.advance += settings.characterSpacing;
            }
            glyphs.push_back(std::move(g));
        }
    }

    // Breaks the glyphs into lines no wider than `maxWidth` (at spaces, inside a word that is too
    // long on its own) and measures them.
    void BreakLines(float maxWidth, const TextSettings& settings, int fontSize) {
        lines.clear();
        const FontMetrics base = settings.font->Atlas(fontSize).Metrics();
        Line line;
        float x = 0.0f;
        std::size_t lastBreak = 0;  // glyph after the last space on this line; 0: none
        // Closes the current line at `end`, measures it and starts the next one there. It also
        // resets `x` and `lastBreak`, so callers must copy what they still need first.
        const auto finish = [&](std::size_t end, bool paragraphEnd) {
            line.end = end;
            line.paragraphEnd = paragraphEnd;
            line.ascent = base.ascent;
            line.descent = base.descent;
            line.lineHeight = base.lineHeight;
            bool any = false;
            float width = 0.0f;
            float trimmed = 0.0f;
            for (std::size_t i = line.begin; i < end; ++i) {
                const Glyph& g = glyphs[i];
                if (g.lineBreak) {
                    continue;
                }
                // The first glyph replaces the label's metrics instead of being merged with them,
                // so a line wholly in a smaller size gets a smaller height. The label's metrics
                // remain for a line with nothing but a break.
                if (!any) {
                    line.ascent = g.ascent;
                    line.descent = g.descent;
                    line.lineHeight = g.lineHeight;
                    any = true;
                }
                line.ascent = std::max(line.ascent, g.ascent);
                // Descent is negative, so the deepest one is the minimum.
                line.descent = std::min(line.descent, g.descent);
                line.lineHeight = std::max(line.lineHeight, g.lineHeight);
                width += g.advance;
                if (!g.space) {
                    trimmed = width;
                }
            }
            // Trailing spaces hang past the edge and do not count.
            line.width = trimmed;
            lines.push_back(line);
            line = Line{};
            line.begin = end;
            x = 0.0f;
            lastBreak = 0;
        };
        for (std::size_t i = 0; i < glyphs.size(); ++i) {
            const Glyph& g = glyphs[i];
            if (g.lineBreak) {
                finish(i + 1, true);
                continue;
            }
            // A shaped cluster (a base and its marks) never splits across lines.
            const bool sameCluster = i > 0 && glyphs[i - 1].byteOffset == g.byteOffset;
            // Spaces may run past the edge and never start a wrap. Requiring a glyph already on
            // the line means one wider than the limit is still placed, so a width of 0 makes
            // progress instead of producing empty lines.
            if (!g.space && !sameCluster && x + g.advance > maxWidth + kFitSlack && i > line.begin) {
                if (lastBreak > line.begin) {
                    // Copied because finish() clears `lastBreak`.
                    const std::size_t end = lastBreak;
                    finish(end, false);
                    // The part of the word already passed moves to the new line, so its advances
                    // count there.
                    for (std::size_t j = end; j < i; ++j) {
                        x += glyphs[j].advance;
                    }
                    for (std::size_t j = end; j < i; ++j) {
                        if (glyphs[j].space) {
                            lastBreak = j + 1;
                        }
                    }
                } else {
                    finish(i, false);
                }
            }
            x += g.advance;
            if (g.space) {
                lastBreak = i + 1;
            }
        }
        // A text ending in a line break gets one more, empty line, so "A\n" has two. A text
        // without glyphs has none.
        if (line.begin < glyphs.size() || lines.empty() || lines.back().paragraphEnd) {
            if (!glyphs.empty()) {
                finish(glyphs.size(), false);
            }
        }
        Measure(settings, 0);
    }

    float LineBox(const Line& line, const TextSettings& settings) const {
        return line.lineHeight * settings.lineSpacing;
    }

    // Width of the widest line and height of the first `count` lines (all when count is 0).
    void Measure(const TextSettings& settings, std::size_t count) {
        maxLineWidth = 0.0f;
        totalHeight = 0.0f;
        const std::size_t n = count == 0 ? lines.size() : std::min(count, lines.size());
        for (std::size_t i = 0; i < n; ++i) {
            maxLineWidth = std::max(maxLineWidth, lines[i].width);
            totalHeight += LineBox(lines[i], settings);
            if (lines[i].paragraphEnd && i + 1 < n) {
                totalHeight += settings.paragraphSpacing;
            }
        }
    }

    void Prepare(const TextSettings& settings, std::string_view text, int fontSize, float maxWidth,
                 bool render) {
        BuildGlyphs(settings, text, fontSize, render);
        BreakLines(maxWidth, settings, fontSize);
    }
};

TextLayoutEngine::TextLayoutEngine() : _scratch(std::make_unique<Scratch>()) {}
// Defined here because destroying the unique_ptr needs the complete Scratch type, which the header
// just declares.
TextLayoutEngine::~TextLayoutEngine() = default;
// Moving leaves the source with a null `_scratch`, so it needs another engine assigned to it
// before it lays out text again.
TextLayoutEngine::TextLayoutEngine(TextLayoutEngine&&) noexcept = default;
TextLayoutEngine& TextLayoutEngine::operator=(TextLayoutEngine&&) noexcept = default;

const TextLayoutResult& TextLayoutEngine::Layout(const TextSettings& settings, std::string_view text,
                                                 Vector2 rectSize, float pixelScale) {
    TextLayoutResult& r = _result;
    // Clearing keeps the capacity for the next layout, and makes the early return below an empty
    // result rather than the previous one.
    r.quads.clear();
    r.textures.clear();
    r.sprites.clear();
    r.characters.clear();
    r.lines.clear();
    r.preferredWidth = r.preferredHeight = 0.0f;
    r.fontSize = 0;
    r.lineCount = 0;
    if (!settings.font) {
        return r;
    }
    Scratch& s = *_scratch;
    s.SetScale(pixelScale);
    RichText::Parse(text, settings.richText, s.runs);
    const bool wrap = settings.horizontalOverflow == HorizontalWrapMode::Wrap;
    const float maxWidth = wrap ? std::max(rectSize.x, 0.0f) : std::numeric_limits<float>::infinity();

    int fontSize = std::clamp(settings.fontSize, 1, 512);
    if (settings.autoSize) {
        // Swapped limits are put in order, so a minimum above the maximum still gives a valid
        // range.
        int low = std::clamp(std::min(settings.minSize, settings.maxSize), 1, 512);
        int high = std::clamp(std::max(settings.minSize, settings.maxSize), 1, 512);
        // Overwrites the scratch glyphs and lines with those of the tried size, which is why a
        // full Prepare follows the search.
        const auto fits = [&](int size) {
            s.Prepare(settings, text, size, maxWidth, false);
            return s.maxLineWidth <= rectSize.x + kFitSlack && s.totalHeight <= rectSize.y + kFitSlack;
        };
        // Binary search that relies on smaller sizes fitting whenever a larger one does.
        // `fontSize` holds the largest size found to fit, or the minimum when none has. For 10 to
        // 40 it tries 25 first, then 33 or 17, and needs at most five passes.
        fontSize = low;
        while (low <= high) {
            const int mid = low + (high - low) / 2;
            if (fits(mid)) {
                fontSize = mid;
                low = mid + 1;
            } else {
                high = mid - 1;
            }
        }
    }
    s.Prepare(settings, text, fontSize, maxWidth, true);
    r.fontSize = fontSize;
    // Read before the Measure call below narrows these totals to the lines shown.
    r.preferredWidth = s.maxLineWidth;
    r.preferredHeight = s.totalHeight;

    // Lines that fit the height whole (or all of them when overflowing).
    std::size_t shown = s.lines.size();
    if (settings.verticalOverflow == VerticalWrapMode::Truncate) {
        float height = 0.0f;
        shown = 0;
        for (std::size_t i = 0; i < s.lines.size(); ++i) {
            height += s.LineBox(s.lines[i], settings);
            // Stops at the first line that does not fit, even if a shorter one follows. A height
            // of 50 shows two lines of 20; a first line that is too tall leaves nothing shown.
            if (height > rectSize.y + kFitSlack) {
                break;
            }
            shown = i + 1;
            if (s.lines[i].paragraphEnd) {
                height += settings.paragraphSpacing;
            }
        }
    }
    s.Measure(settings, shown == 0 ? std::size_t{0} : shown);
    // Measure takes a count of 0 as all lines, so an empty block needs its own zero height.
    const float blockHeight = shown == 0 ? 0.0f : s.totalHeight;
    r.lineCount = static_cast<int>(shown);

    // Relies on the order of TextAnchor, three columns per row: LowerCenter is 7, giving column 1
    // and row 2.
    const int anchor = static_cast<int>(settings.alignment);
    const int column = anchor % 3;
    const int row = anchor / 3;
    // `top` is the upper edge of the block, with y up. In a rectangle 100 high, a block of 40
    // starts at 100, 70 or 40 for the upper, middle and lower rows.
    float top = rectSize.y;
    if (row == 1) {
        top = (rectSize.y + blockHeight) * 0.5f;
    } else if (row == 2) {
        top = blockHeight;
    }

    // Maps an atlas page to its index in the result, adding the texture once and sharing its
    // ownership. The search is linear over the textures used so far.
    const auto textureIndex = [&](GlyphAtlas& atlas, int page) {
        const std::shared_ptr<Texture2D>& texture = atlas.Pages()[static_cast<std::size_t>(page)];
        for (std::size_t i = 0; i < r.textures.size(); ++i) {
            if (r.textures[i] == texture) {
                return static_cast<int>(i);
            }
        }
        r.textures.push_back(texture);
        return static_cast<int>(r.textures.size()) - 1;
    };

    for (std::size_t li = 0; li < shown; ++li) {
        const Scratch::Line& line = s.lines[li];
        const float box = s.LineBox(line, settings);
        // With top 100, ascent 15 and a box of 20, the baseline is at 85 and the bottom at 80.
        // Line spacing changes the box but not the distance from top to baseline.
        const float baseline = top - line.ascent;
        const float bottom = top - box;
        float x = 0.0f;
        if (column == 1) {
            // Negative when the line is wider than the rectangle, so it sticks out equally on both
            // sides.
            x = (rectSize.x - line.width) * 0.5f;
        } else if (column == 2) {
            x = rectSize.x - line.width;
        }
        TextLine out;
        out.top = top;
        out.bottom = bottom;
        out.baseline = baseline;
        out.width = line.width;
        out.firstCharacter = static_cast<int>(r.characters.size());
        for (std::size_t gi = line.begin; gi < line.end; ++gi) {
            Scratch::Glyph& g = s.glyphs[gi];
            if (g.lineBreak) {
                continue;
            }
            r.characters.push_back({g.byteOffset, Rect{x, bottom, g.advance, box}, static_cast<int>(li)});
            if (g.sprite != nullptr) {
                // Centred on the font's ascent-to-descent box.
                const float height = g.spriteHeight;
                // Takes the spacing back out of the advance, so the sprite is not stretched by it.
                const float width = g.advance - settings.characterSpacing;
                GlyphQuad quad;
                // With ascent 15, descent -5 and height 14, the sprite spans -2 to 12 around the
                // baseline, centred at 5 like the font's box.
                quad.rect = {x, baseline + (g.ascent + g.descent - height) * 0.5f, width, height};
                quad.uv = g.sprite->UvRect();
                quad.color = g.color;
                quad.sprite = g.sprite;
                r.quads.push_back(quad);
                if (std::find(r.sprites.begin(), r.sprites.end(), g.spriteOwner) == r.sprites.end()) {
                    r.sprites.push_back(g.spriteOwner);
                }
            } else if (g.atlasGlyph != nullptr && g.atlasGlyph->size.x > 0.0f) {
                // Placed in the raster's pixels from the pen rounded to the grid, then back in units.
                const AtlasGlyph& ag = *g.atlasGlyph;
                // At scale 2 a pen at 10.3 becomes 20.6 and rounds to 21; a bitmap offset of 1
                // makes 22, which is 11 units.
                const float left = std::round(x * s.scale + g.shapedOffset.x) + ag.offset.x;
                const float bottom = std::round(baseline * s.scale + g.shapedOffset.y) + ag.offset.y;
                GlyphQuad quad;
                quad.rect = {left * s.inverse, bottom * s.inverse, ag.size.x * s.inverse,
                             ag.size.y * s.inverse};
                quad.uv = ag.uv;
                quad.color = g.color;
                quad.texture = textureIndex(*g.atlas, ag.page);
                r.quads.push_back(quad);
            }
            // The pen itself stays unrounded, so rounding errors do not add up along the line.
            x += g.advance;
        }
        out.characterCount = static_cast<int>(r.characters.size()) - out.firstCharacter;
        r.lines.push_back(out);
        top = bottom - (line.paragraphEnd ? settings.paragraphSpacing : 0.0f);
    }
    return r;
}

Vector2 TextLayoutEngine::Preferred(const TextSettings& settings, std::string_view text, float maxWidth) {
    if (!settings.font) {
        return {};
    }
    // Shares the scratch buffers with Layout but does not set the scale, since measuring does not
    // depend on it.
    Scratch& s = *_scratch;
    RichText::Parse(text, settings.richText, s.runs);
    const bool wrap = settings.horizontalOverflow == HorizontalWrapMode::Wrap && maxWidth > 0.0f;
    s.Prepare(settings, text, std::clamp(settings.fontSize, 1, 512),
              wrap ? maxWidth : std::numeric_limits<float>::infinity(), false);
    return {s.maxLineWidth, s.totalHeight};
}

TextLayoutResult LayoutText(const TextSettings& settings, std::string_view text, Vector2 rectSize,
                            float pixelScale) {
    TextLayoutEngine engine;
    // The engine is local, so its result is copied into the return value before the engine is
    // destroyed.
    return engine.Layout(settings, text, rectSize, pixelScale);
}

Vector2 PreferredSize(const TextSettings& settings, std::string_view text, float maxWidth) {
    TextLayoutEngine engine;
    return engine.Preferred(settings, text, maxWidth);
}

void SetDefaultSpriteGlyphs(SpriteGlyphLookup lookup) {
    // Stored before the version moves, so code that sees the new version also finds the new
    // lookup.
    DefaultGlyphState().lookup = std::move(lookup);
    MarkDefaultSpriteGlyphsChanged();
}

void MarkDefaultSpriteGlyphsChanged() {
    ++DefaultGlyphState().version;
}

std::uint64_t DefaultSpriteGlyphsVersion() {
    return DefaultGlyphState().version;
}

// Floats are compared exactly. Two settings without a lookup match even if the default lookup was
// replaced in between, so a caller that caches layouts must also compare
// DefaultSpriteGlyphsVersion.
bool SameLayoutSettings(const TextSettings& a, const TextSettings& b) {
    return a.font == b.font && a.fontSize == b.fontSize && a.alignment == b.alignment &&
           a.autoSize == b.autoSize && a.minSize == b.minSize && a.maxSize == b.maxSize &&
           a.horizontalOverflow == b.horizontalOverflow && a.verticalOverflow == b.verticalOverflow &&
           a.characterSpacing == b.characterSpacing && a.wordSpacing == b.wordSpacing &&
           a.lineSpacing == b.lineSpacing && a.paragraphSpacing == b.paragraphSpacing &&
           a.caseStyle == b.caseStyle && a.richText == b.richText &&
           static_cast<bool>(a.spriteLookup) == static_cast<bool>(b.spriteLookup) &&
           a.spriteLookup.target_type() == b.spriteLookup.target_type();
}

}  // namespace engine
