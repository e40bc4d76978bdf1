#pragma once
// The text engine: rich-text parsing, escaping of player-supplied strings, fonts with glyph atlases
// and the layout of a text into glyph quads inside a label's rectangle. Layout is pure: the label
// component turns the quads into draws. Texts are laid out in the order given; right-to-left texts
// arrive already reordered. Main thread only.
//
// Coordinates of a layout: the label's local space with the origin at the bottom-left corner of
// its rectangle, x to the right and y up, in layout units: pixels, unless a pixel scale says how
// many screen pixels a unit covers (a scaled canvas's factor).

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Color.h"
#include "engine/Geometry.h"
#include "engine/Math.h"

namespace engine {

class Material;
class Sprite;
class SpriteAtlas;
class Texture2D;

// ---------------------------------------------------------------------------------------------
// Rich text

// A piece of a parsed text with the style in force where it stands. Views point into the parsed
// text, so they live as long as it does.
struct TextRun {
    enum class Kind { Text, Sprite, LineBreak };
    Kind kind = Kind::Text;
    std::string_view text;        // Text: UTF-8 with the tags removed
    std::optional<Color> color;   // <color=...>; none: the label's colour
    std::optional<float> alpha;   // <alpha=#80> as 0..1; replaces the colour's alpha
    std::optional<int> size;      // <size=N> in pixels; none: the label's size
    bool bold = false;            // <b>
    std::string_view spriteName;  // Sprite: <sprite name="X">
    bool tint = false;            // Sprite: tint=1 multiplies the sprite by the run's colour
    bool operator==(const TextRun&) const = default;
};

struct RichText {
    // Splits `text` into runs. Tags are case-insensitive: <color=#RRGGBB>, <color=#RRGGBBAA>,
    // <color=name>, </color>, <size=N>, </size>, <alpha=#AA>, </alpha>, <b>, </b>,
    // <sprite name="X"> (optionally " tint=1", optionally closed with "/"). Unclosed tags last
    // to the end, stray closing tags are dropped, anything else in angle brackets is literal text.
    // A '\n' is a line break. Without `richText` every character but '\n' is literal.
    static std::vector<TextRun> Parse(std::string_view text, bool richText);
    // The same into a reused buffer (cleared first).
    static void Parse(std::string_view text, bool richText, std::vector<TextRun>& out);
};

// Makes a player-supplied string (name, clan tag, chat line) inert as markup: shown as typed
// wherever it is pasted into a rich text, and equal to the input on labels without rich text.
std::string EscapeMarkup(std::string_view playerText);
// A player-supplied string cut to at most `maxChars` code points on receipt; never splits a code
// point, and invalid UTF-8 bytes become U+FFFD, so the result is always valid UTF-8.
std::string CapPlayerText(std::string_view playerText, std::size_t maxChars);

// ---------------------------------------------------------------------------------------------
// Fonts and glyph atlases

struct FontMetrics {
    float ascent = 0.0f;      // above the baseline, positive
    float descent = 0.0f;     // below the baseline, negative
    float lineHeight = 0.0f;  // baseline to baseline
};

// One glyph in an atlas. `offset` is the bottom-left corner of its bitmap from the pen position
// on the baseline; a glyph without ink (a space) has an empty size.
struct AtlasGlyph {
    float advance = 0.0f;
    Vector2 offset;
    Vector2 size;
    Rect uv;
    int page = 0;
};

// Shaping input: a code point and its cluster (the byte offset it came from).
struct ShapeInput {
    char32_t codePoint = 0;
    std::uint32_t cluster = 0;
};

// A glyph chosen by shaping: an index into the font, the cluster it belongs to, its advance and
// its offset from the pen (marks over their base, for example).
struct ShapedGlyph {
    std::uint32_t glyphIndex = 0;
    std::uint32_t cluster = 0;
    float advance = 0.0f;
    Vector2 offset;
};

// The glyphs of one font at one pixel size and style, rendered on demand into RGBA pages (white
// with coverage in alpha, so a vertex colour tints them). Pages never move or resize: a new page
// opens when one is full, so quads laid out earlier stay valid.
class GlyphAtlas {
public:
    virtual ~GlyphAtlas() = default;
    virtual int PixelSize() const = 0;
    virtual bool Bold() const = 0;
    virtual FontMetrics Metrics() const = 0;
    // The glyph for a code point, rendered into a page on first use; the font's missing-glyph box
    // for one it lacks.
    virtual const AtlasGlyph& Glyph(char32_t codePoint) = 0;
    // The glyph's advance without rendering it (for measuring at sizes that are not drawn).
    virtual float Advance(char32_t codePoint) = 0;
    // Extra advance between two code points (kerning), usually negative or zero.
    virtual float Kerning(char32_t left, char32_t right) = 0;
    // Shapes a run with HarfBuzz, left to right whatever the script (texts arrive in display
    // order): substitutions, ligatures, mark positioning and kerning of the font. `out` is cleared.
    virtual void Shape(std::span<const ShapeInput> codePoints, std::vector<ShapedGlyph>& out) = 0;
    // A glyph by its index in the font (from Shape), rendered into a page on first use.
    virtual const AtlasGlyph& GlyphByIndex(std::uint32_t glyphIndex) = 0;
    virtual const std::vector<std::shared_ptr<Texture2D>>& Pages() const = 0;
};

class Font {
public:
    // Where the game ships its faces, under the content root.
    static constexpr std::string_view DefaultRegularFile = "Fonts/Regular.ttf";
    static constexpr std::string_view DefaultBoldFile = "Fonts/Bold.ttf";

    // Nullptr when the file cannot be read as a font. Bold atlases embolden the regular face.
    static std::shared_ptr<Font> Load(const std::string& path);
    // A font with a bold face of its own, which its bold atlases draw; nullptr when either file
    // cannot be read as a font.
    static std::shared_ptr<Font> Load(const std::string& path, const std::string& boldPath);
    // The game's typeface: the content root's DefaultRegularFile with DefaultBoldFile as its bold
    // face, opened once per content root and shared. Without the shipped regular face (a warning
    // is logged) the system's "sans-serif"; without the bold one, the regular face emboldened.
    // Nullptr only when neither is there.
    static std::shared_ptr<Font> Default();
    // The file of the best match for a family name ("DejaVu Sans", "sans-serif") through
    // fontconfig; none when fontconfig finds no font file.
    static std::optional<std::string> FindSystemPath(std::string_view family);
    // Load(FindSystemPath(family)); nullptr when none.
    static std::shared_ptr<Font> FindSystem(std::string_view family);

    virtual ~Font() = default;
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    virtual const std::string& Path() const = 0;
    // The bold face's file; empty when bold is the regular face emboldened.
    virtual const std::string& BoldPath() const = 0;
    // The atlas for a pixel size (clamped to 1..512) and style, made on first use.
    virtual GlyphAtlas& Atlas(int pixelSize, bool bold = false) = 0;
    FontMetrics Metrics(int pixelSize) { return Atlas(pixelSize).Metrics(); }
    // The font's shared material ("UI/Default"); a label that needs a stencil or world-space
    // settings copies it (Material's copy constructor) and changes the copy.
    virtual const std::shared_ptr<Material>& GetMaterial() = 0;

protected:
    Font() = default;
};

// ---------------------------------------------------------------------------------------------
// Layout

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};
// Wrap: lines break at spaces (inside a word too long for a line) to fit the width.
enum class HorizontalWrapMode { Wrap, Overflow };
// Truncate: lines that do not fit the height entirely are dropped.
enum class VerticalWrapMode { Truncate, Overflow };
enum class TextCase { None, Upper, Lower };

// Returns the sprite drawn for <sprite name="X">, nullptr for an unknown name (drawn as nothing).
using SpriteGlyphLookup = std::function<std::shared_ptr<Sprite>(std::string_view name)>;
// A lookup by name in an atlas (the atlas must outlive the lookup).
SpriteGlyphLookup SpriteGlyphsFrom(const SpriteAtlas& atlas);
// The lookup of texts whose settings have none (the project's emoji); none until set. Every call, and
// every MarkDefaultSpriteGlyphsChanged (its sprites arrived), counts up DefaultSpriteGlyphsVersion, so
// labels lay out again what they laid out before.
void SetDefaultSpriteGlyphs(SpriteGlyphLookup lookup);
void MarkDefaultSpriteGlyphsChanged();
std::uint64_t DefaultSpriteGlyphsVersion();

struct TextSettings {
    std::shared_ptr<Font> font;
    int fontSize = 14;
    TextAnchor alignment = TextAnchor::UpperLeft;
    // Auto-size: the largest size in [minSize, maxSize] at which the text fits the rectangle
    // (minSize when none does); fontSize is then unused.
    bool autoSize = false;
    int minSize = 10;
    int maxSize = 40;
    HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
    VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;
    float characterSpacing = 0.0f;  // pixels added after every character
    float wordSpacing = 0.0f;       // pixels added to every space
    float lineSpacing = 1.0f;       // multiplies the font's line height
    float paragraphSpacing = 0.0f;  // pixels added after every '\n'
    TextCase caseStyle = TextCase::None;
    bool richText = true;
    Color color = Color::White();
    SpriteGlyphLookup spriteLookup;
};
// Whether two settings lay a text out alike, colour aside. Sprite lookups compare by presence and
// callable type only (a lookup swapped for another of the same type is not seen).
bool SameLayoutSettings(const TextSettings& a, const TextSettings& b);

// A quad to draw. Font glyphs sample `textures[texture]`; sprite glyphs sample their sprite's
// texture (`sprite` set, `texture` -1).
struct GlyphQuad {
    Rect rect;
    Rect uv;
    Color color;
    int texture = -1;
    const Sprite* sprite = nullptr;
};

// A laid-out character (every code point but line breaks, sprites included) for carets and
// selections: its advance box and where it came from in the text.
struct TextCharacter {
    std::size_t byteOffset = 0;  // into the text given to LayoutText
    Rect rect;                   // pen advance by line top..bottom
    int line = 0;
};

struct TextLine {
    float top = 0.0f;
    float bottom = 0.0f;
    float baseline = 0.0f;
    float width = 0.0f;
    int firstCharacter = 0;  // into `characters`
    int characterCount = 0;
};

struct TextLayoutResult {
    std::vector<GlyphQuad> quads;
    // Pages of the atlases the quads use, owned here so they outlive a font that is dropped.
    std::vector<std::shared_ptr<Texture2D>> textures;
    std::vector<std::shared_ptr<Sprite>> sprites;
    std::vector<TextCharacter> characters;
    std::vector<TextLine> lines;
    // Size of the whole text at the used size, wrapped to the rectangle's width when wrapping.
    float preferredWidth = 0.0f;
    float preferredHeight = 0.0f;
    int fontSize = 0;   // the size used (after auto-size)
    int lineCount = 0;  // lines shown (after truncation)
};

// Lays out a text in a rectangle of `rectSize`. An empty result without a font. Sizes, spacings
// and the rectangle are in layout units, `pixelScale` screen pixels each. The layout (lines,
// characters, extents) is measured at the sizes in units, so it is the same at every scale; the
// glyph bitmaps come from the atlases of size x pixelScale (rounded), their quads divided back
// into units and started on the pixel grid (whole multiples of 1 / pixelScale from the origin),
// so the pixels drawn are the screen's own.
TextLayoutResult LayoutText(const TextSettings& settings, std::string_view text, Vector2 rectSize,
                            float pixelScale = 1.0f);
// The size the text takes at settings.fontSize (auto-size ignored), wrapped to `maxWidth` when
// wrapping and maxWidth > 0, unwrapped otherwise.
Vector2 PreferredSize(const TextSettings& settings, std::string_view text, float maxWidth = 0.0f);

// Reuses its buffers from one layout to the next: labels keep one so a relayout allocates nothing
// once the buffers have grown.
class TextLayoutEngine {
public:
    TextLayoutEngine();
    ~TextLayoutEngine();
    TextLayoutEngine(TextLayoutEngine&&) noexcept;
    TextLayoutEngine& operator=(TextLayoutEngine&&) noexcept;
    // Valid until the next Layout (Preferred leaves it alone).
    const TextLayoutResult& Layout(const TextSettings& settings, std::string_view text, Vector2 rectSize,
                                   float pixelScale = 1.0f);
    Vector2 Preferred(const TextSettings& settings, std::string_view text, float maxWidth = 0.0f);

private:
    struct Scratch;
    std::unique_ptr<Scratch> _scratch;
    TextLayoutResult _result;
};

}  // namespace engine
