/*
 * Puts arbitrary bytes through the handling of player text and checks each stage. The input is
 * capped, the capped text is escaped and parsed as rich text, and the visible result is compared
 * with what was typed. The raw bytes are then parsed with rich text on and off, and at last laid
 * out in a font kept for the whole process. Check throws at the first broken rule, so later stages
 * do not run after a failure.
 */
#include "TextFuzzTargets.h"

#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

#include "engine/text/TextLayout.h"
#include "engine/text/Utf8Decode.h"

namespace engine::fuzz {

namespace {

// Counted in code points, not bytes: 64 of them may take up to 256 bytes of UTF-8.
constexpr std::size_t kCap = 64;
const char* const kTestFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

void Check(bool condition, const char* what) {
    if (!condition) {
        throw std::logic_error(what);
    }
}

// An empty part passes wherever it points, since no byte is read through it.
bool Inside(std::string_view part, std::string_view whole) {
    return part.empty() ||
           (part.data() >= whole.data() && part.data() + part.size() <= whole.data() + whole.size());
}

// DecodeUtf8 moves `at` past what it read. Once a malformed byte is met, `valid` stays false but
// the count goes on: an "a" followed by the byte 0xFF gives 2 and false.
std::size_t CountCodePoints(std::string_view text, bool& valid) {
    std::size_t count = 0;
    valid = true;
    for (std::size_t at = 0; at < text.size(); ++count) {
        const std::size_t before = at;
        const char32_t c = detail::DecodeUtf8(text, at);
        const bool replacement = c == detail::kReplacementCharacter;
        // A real U+FFFD is three bytes; a malformed byte reads as one.
        valid = valid && (!replacement || at - before == 3);
    }
    return count;
}

void CheckRuns(std::string_view text, bool richText) {
    for (const TextRun& run : RichText::Parse(text, richText)) {
        Check(Inside(run.text, text) && Inside(run.spriteName, text), "a run points outside its text");
        Check(richText || run.kind != TextRun::Kind::Sprite, "a sprite without rich text");
    }
}

void CheckLayout(const TextSettings& settings, std::string_view text) {
    const TextLayoutResult& r = LayoutText(settings, text, {200, 120});
    std::size_t last = 0;
    for (const TextCharacter& c : r.characters) {
        Check(c.byteOffset < text.size(), "a character beyond its text");
        // Equal offsets pass, so several characters may come from the same byte.
        Check(c.byteOffset >= last, "characters out of the given order");
        last = c.byteOffset;
    }
    Check(r.lineCount == static_cast<int>(r.lines.size()), "line count disagrees with the lines");
    for (const GlyphQuad& q : r.quads) {
        // Without a sprite, the texture must be an index into this layout's own textures; -1 is
        // refused before the cast to an unsigned type.
        Check(q.sprite != nullptr ||
                  (q.texture >= 0 && static_cast<std::size_t>(q.texture) < r.textures.size()),
              "a quad without its texture");
    }
}

}  // namespace

void FuzzRichText(std::span<const std::uint8_t> data) {
    const std::string_view raw(reinterpret_cast<const char*>(data.data()), data.size());

    const std::string capped = CapPlayerText(raw, kCap);
    bool valid = false;
    Check(CountCodePoints(capped, valid) <= kCap, "the cap let more characters through");
    Check(valid, "capped text is not valid UTF-8");

    const std::string escaped = EscapeMarkup(capped);
    std::string shown;
    // Parsed with rich text on, because only then would markup that slipped through the escaping
    // take effect.
    for (const TextRun& run : RichText::Parse(escaped, true)) {
        Check(run.kind != TextRun::Kind::Sprite, "escaped text drew a sprite");
        Check(!run.color && !run.size && !run.alpha && !run.bold, "escaped text changed the style");
        shown += run.kind == TextRun::Kind::LineBreak ? std::string_view("\n") : run.text;
    }
    // Zero-width spaces (U+200B, three bytes) do not show, so they are left out of the comparison.
    // `at` stays in place after an erase, which also finds the next one when two are adjacent.
    for (std::size_t at = shown.find("\xE2\x80\x8B"); at != std::string::npos;
         at = shown.find("\xE2\x80\x8B", at)) {
        shown.erase(at, 3);
    }
    // The typed text may hold zero-width spaces of its own; dropping them from `shown` alone would
    // make the two differ.
    std::string typed = capped;
    for (std::size_t at = typed.find("\xE2\x80\x8B"); at != std::string::npos;
         at = typed.find("\xE2\x80\x8B", at)) {
        typed.erase(at, 3);
    }
    Check(shown == typed, "escaped text does not show as typed");

    CheckRuns(raw, true);
    CheckRuns(raw, false);

    // Loaded once: loading it took most of each run. Its atlases fill as glyphs are drawn, so a later run
    // may find a glyph made by an earlier one; the layout it gets does not depend on that.
    static const std::shared_ptr<Font> font = Font::Load(kTestFont);
    Check(font != nullptr, "the test font did not load");
    {
        TextSettings settings;
        settings.font = font;
        settings.fontSize = 14;
        // Finds no sprite for any name, so sprite markup in the raw text is laid out as an unknown
        // sprite.
        settings.spriteLookup = [](std::string_view) { return std::shared_ptr<Sprite>(); };
        CheckLayout(settings, raw);
        // The second layout keeps the font and size but turns rich text off and auto size on.
        settings.richText = false;
        settings.autoSize = true;
        CheckLayout(settings, capped);
    }
}

}  // namespace engine::fuzz
