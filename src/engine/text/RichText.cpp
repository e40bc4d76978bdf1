/*
 * Splits a string into a flat list of styled runs, and prepares player-typed text for display. The
 * parser scans once, holding back plain text until a line break, a known tag or the end, then
 * emits it with the style in force. Open colours and sizes live on small fixed stacks, bold in a
 * counter and alpha in a single value. A tag it does not know or can't read stays in the output as
 * literal text.
 */
#include <array>
#include <cctype>
#include <charconv>
#include <cmath>

#include "engine/text/TextLayout.h"
#include "engine/text/Utf8Decode.h"

namespace engine {

namespace {

// Nesting deeper than this keeps counting but reuses the innermost entry, so a hostile text
// cannot grow the parser's state.
constexpr std::size_t kMaxDepth = 16;

// Depth counts every open tag while only kMaxDepth values are stored. The seventeenth push writes
// items[15] again and makes depth 17, so its closing tag still pairs up with it.
template <typename T>
struct StyleStack {
    std::array<T, kMaxDepth> items{};
    std::size_t depth = 0;
    void Push(T value) {
        items[std::min(depth, kMaxDepth - 1)] = value;
        ++depth;
    }
    void Pop() {
        // A closing tag with nothing open is swallowed without effect.
        if (depth > 0) {
            --depth;
        }
    }
    std::optional<T> Top() const {
        if (depth == 0) {
            return std::nullopt;
        }
        return items[std::min(depth, kMaxDepth) - 1];
    }
};

char Lower(char c) {
    // tolower is undefined for negative values, which bytes above 0x7F become where char is
    // signed.
    return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
}

bool EqualsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (Lower(a[i]) != Lower(b[i])) {
            return false;
        }
    }
    return true;
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() && EqualsNoCase(text.substr(0, prefix.size()), prefix);
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) {
        s.remove_prefix(1);
    }
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) {
        s.remove_suffix(1);
    }
    return s;
}

std::string_view Unquote(std::string_view s) {
    s = Trim(s);
    // The size test keeps a lone quote character from counting as both ends. One matching pair is
    // removed; spaces inside it stay.
    if (s.size() >= 2 && (s.front() == '"' || s.front() == '\'') && s.back() == s.front()) {
        s = s.substr(1, s.size() - 2);
    }
    return s;
}

std::optional<int> HexByte(std::string_view two) {
    int value = 0;
    const auto [end, error] = std::from_chars(two.data(), two.data() + two.size(), value, 16);
    // The whole input must be consumed: "4g" parses as 4 but stops early, so it is refused.
    if (error != std::errc{} || end != two.data() + two.size()) {
        return std::nullopt;
    }
    return value;
}

// Accepts #rrggbb, #rrggbbaa or one of the names below, quoted or not. Empty means the tag will be
// shown as text.
std::optional<Color> ParseColor(std::string_view value) {
    value = Unquote(value);
    if (!value.empty() && value.front() == '#') {
        value.remove_prefix(1);
        if (value.size() != 6 && value.size() != 8) {
            return std::nullopt;
        }
        // Alpha starts at 1, so six digits give an opaque colour: #ff8000 becomes 1, 0.502, 0, 1.
        std::array<float, 4> channels{0, 0, 0, 1};
        for (std::size_t i = 0; i < value.size() / 2; ++i) {
            const auto byte = HexByte(value.substr(i * 2, 2));
            if (!byte) {
                return std::nullopt;
            }
            channels[i] = static_cast<float>(*byte) / 255.0f;
        }
        return Color{channels[0], channels[1], channels[2], channels[3]};
    }
    struct Named {
        std::string_view name;
        Color color;
    };
    static constexpr std::array<Named, 10> kNamed{{
        {"black", {0, 0, 0, 1}},
        {"blue", {0, 0, 1, 1}},
        {"cyan", {0, 1, 1, 1}},
        {"green", {0, 1, 0, 1}},
        {"grey", {0.5f, 0.5f, 0.5f, 1}},
        {"gray", {0.5f, 0.5f, 0.5f, 1}},
        {"magenta", {1, 0, 1, 1}},
        {"red", {1, 0, 0, 1}},
        {"white", {1, 1, 1, 1}},
        {"yellow", {1, 0.92f, 0.016f, 1}},
    }};
    for (const Named& named : kNamed) {
        if (EqualsNoCase(value, named.name)) {
            return named.color;
        }
    }
    return std::nullopt;
}

std::optional<int> ParseSize(std::string_view value) {
    value = Unquote(value);
    float size = 0.0f;
    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), size);
    // Written as a negated comparison so that NaN, which from_chars can parse, is refused along
    // with zero and negatives. A value of 12.6 passes and rounds to 13.
    if (error != std::errc{} || end != value.data() + value.size() || !(size > 0.0f) || size > 512.0f) {
        return std::nullopt;
    }
    return static_cast<int>(std::lround(size));
}

// The value of `key=` among space-separated attributes; quoted values may hold spaces.
std::optional<std::string_view> Attribute(std::string_view attributes, std::string_view key) {
    std::size_t at = 0;
    while (at < attributes.size()) {
        while (at < attributes.size() && attributes[at] == ' ') {
            ++at;
        }
        const std::size_t nameStart = at;
        while (at < attributes.size() && attributes[at] != '=' && attributes[at] != ' ') {
            ++at;
        }
        const std::string_view name = attributes.substr(nameStart, at - nameStart);
        if (at >= attributes.size() || attributes[at] != '=') {
            // A bare word has no value and is skipped. Spaces around the equals sign are therefore
            // not supported: in "name = coin" the name is passed over as a bare word.
            continue;
        }
        ++at;
        std::size_t valueStart = at;
        std::size_t valueEnd = at;
        if (at < attributes.size() && (attributes[at] == '"' || attributes[at] == '\'')) {
            const char quote = attributes[at];
            valueStart = ++at;
            // A missing closing quote lets the value run to the end of the attributes.
            while (at < attributes.size() && attributes[at] != quote) {
                ++at;
            }
            valueEnd = at;
            if (at < attributes.size()) {
                ++at;
            }
        } else {
            while (at < attributes.size() && attributes[at] != ' ') {
                ++at;
            }
            valueEnd = at;
        }
        // Compared after the value has been consumed, so text inside another attribute's quotes is
        // not mistaken for a key. The first match wins.
        if (EqualsNoCase(name, key)) {
            return attributes.substr(valueStart, valueEnd - valueStart);
        }
    }
    return std::nullopt;
}

// Single use: the style state is not reset by Run, so each text needs a fresh Parser.
class Parser {
public:
    Parser(std::string_view text, bool richText, std::vector<TextRun>& out)
        : _text(text), _richText(richText), _out(out) {}

    // _start marks the text not yet emitted and i the scan position. For "a<b>c" the tag flushes
    // "a", both jump to 4, and the final flush emits "c" in bold. Scanning bytes is sound for
    // UTF-8, where '<' and '\n' do not occur inside longer sequences.
    void Run() {
        _out.clear();
        std::size_t i = 0;
        while (i < _text.size()) {
            const char c = _text[i];
            // Breaks become runs of their own with rich text on or off. Styles are kept, so an
            // open tag carries on to the next line.
            if (c == '\n') {
                Flush(i);
                TextRun br = Styled();
                br.kind = TextRun::Kind::LineBreak;
                br.text = _text.substr(i, 1);
                _out.push_back(br);
                _start = ++i;
                continue;
            }
            if (_richText && c == '<') {
                const std::size_t close = TagEnd(i);
                if (close != std::string_view::npos) {
                    const std::size_t before = i;
                    if (ApplyTag(_text.substr(i + 1, close - i - 1), before)) {
                        // Moving _start past the '>' is what drops the tag's own characters from
                        // the output.
                        i = _start = close + 1;
                        continue;
                    }
                }
            }
            // Also reached by a '<' that opened no tag, which then stays part of the pending text.
            ++i;
        }
        Flush(_text.size());
    }

private:
    // The '>' ending a tag opened at `open`; npos when a '<' or line break comes first.
    std::size_t TagEnd(std::size_t open) const {
        for (std::size_t j = open + 1; j < _text.size(); ++j) {
            if (_text[j] == '>') {
                return j;
            }
            // In "1 < 2 <b>x" the first bracket gives up at the second, so the real tag is still
            // found. It also keeps the repeated scans from growing with the length of the text.
            if (_text[j] == '<' || _text[j] == '\n') {
                break;
            }
        }
        return std::string_view::npos;
    }

    // Colour and size stay empty when no such tag is open, which leaves the choice to whoever lays
    // the run out. Alpha is passed separately and is not mixed into the colour here.
    TextRun Styled() const {
        TextRun run;
        run.color = _colors.Top();
        run.size = _sizes.Top();
        run.alpha = _alpha;
        run.bold = _bold > 0;
        return run;
    }

    // Emits the pending text with the current style, so it must be called before a tag changes
    // that style. Empty stretches produce no run.
    void Flush(std::size_t end) {
        if (end > _start) {
            TextRun run = Styled();
            run.text = _text.substr(_start, end - _start);
            _out.push_back(run);
        }
        _start = end;
    }

    // Applies a known tag (flushing the text before it); false leaves it as literal text.
    bool ApplyTag(std::string_view tag, std::size_t tagStart) {
        // Each branch below checks its value first, then flushes, then changes the style. A
        // refused tag thus returns before flushing and does not split the surrounding text.
        const std::string_view body = Trim(tag);
        if (EqualsNoCase(body, "b")) {
            Flush(tagStart);
            ++_bold;
            return true;
        }
        if (EqualsNoCase(body, "/b")) {
            Flush(tagStart);
            // Held at 0, since a stray closing tag would otherwise cancel the next opening one.
            _bold = _bold > 0 ? _bold - 1 : 0;
            return true;
        }
        if (EqualsNoCase(body, "/color")) {
            Flush(tagStart);
            _colors.Pop();
            return true;
        }
        if (EqualsNoCase(body, "/size")) {
            Flush(tagStart);
            _sizes.Pop();
            return true;
        }
        if (EqualsNoCase(body, "/alpha")) {
            Flush(tagStart);
            // Alpha is not stacked: one closing tag clears it however many were opened.
            _alpha.reset();
            return true;
        }
        if (StartsWithNoCase(body, "color=")) {
            const auto color = ParseColor(body.substr(6));
            if (!color) {
                return false;
            }
            Flush(tagStart);
            _colors.Push(*color);
            return true;
        }
        if (StartsWithNoCase(body, "size=")) {
            const auto size = ParseSize(body.substr(5));
            if (!size) {
                return false;
            }
            Flush(tagStart);
            _sizes.Push(*size);
            return true;
        }
        if (StartsWithNoCase(body, "alpha=")) {
            const std::string_view value = Unquote(body.substr(6));
            // Exactly '#' and two hex digits, so #80 gives 128 / 255, about 0.502.
            if (value.size() != 3 || value[0] != '#') {
                return false;
            }
            const auto byte = HexByte(value.substr(1));
            if (!byte) {
                return false;
            }
            Flush(tagStart);
            _alpha = static_cast<float>(*byte) / 255.0f;
            return true;
        }
        // The space is part of the prefix. As the body is already trimmed, a bare "sprite" does
        // not match and stays literal.
        if (StartsWithNoCase(body, "sprite ")) {
            std::string_view attributes = body.substr(7);
            // The slash of a self-closing tag is cut off first, or it would end up in an unquoted
            // last value, as in name=coin/.
            if (!attributes.empty() && attributes.back() == '/') {
                attributes.remove_suffix(1);
            }
            const auto name = Attribute(attributes, "name");
            if (!name || name->empty()) {
                return false;
            }
            const auto tint = Attribute(attributes, "tint");
            Flush(tagStart);
            TextRun sprite = Styled();
            sprite.kind = TextRun::Kind::Sprite;
            sprite.spriteName = *name;
            // Only the value 1 turns tinting on; a missing attribute or any other value leaves it
            // off.
            sprite.tint = tint && Trim(*tint) == "1";
            _out.push_back(sprite);
            return true;
        }
        return false;
    }

    std::string_view _text;
    bool _richText;
    std::vector<TextRun>& _out;
    std::size_t _start = 0;
    StyleStack<Color> _colors;
    StyleStack<int> _sizes;
    std::optional<float> _alpha;
    int _bold = 0;
};

}  // namespace

std::vector<TextRun> RichText::Parse(std::string_view text, bool richText) {
    std::vector<TextRun> runs;
    Parse(text, richText, runs);
    return runs;
}

// Replaces the contents of `out` and keeps its capacity, so a caller that parses often can reuse
// one vector.
void RichText::Parse(std::string_view text, bool richText, std::vector<TextRun>& out) {
    Parser(text, richText, out).Run();
}

std::string EscapeMarkup(std::string_view playerText) {
    // A zero-width space after every '<' keeps the bracket from opening a tag, and lays out as
    // nothing, so the text shows exactly as typed with rich text on or off.
    std::string out;
    // An estimate: each '<' adds three bytes, so text full of brackets still grows the string.
    out.reserve(playerText.size() + playerText.size() / 4);
    for (const char c : playerText) {
        out += c;
        if (c == '<') {
            // "<b>" then has a body that starts with these bytes instead of b. Trim removes just
            // spaces and tabs, so the body matches no tag name.
            out += "\xE2\x80\x8B";
        }
    }
    return out;
}

// Keeps the first maxChars code points, not bytes, so a multi-byte character is not cut in half. A
// combining accent counts as one of its own. Cap before escaping, as each inserted zero-width
// space would use up one of the count.
std::string CapPlayerText(std::string_view playerText, std::size_t maxChars) {
    std::string out;
    // A code point takes at most four bytes in UTF-8.
    out.reserve(std::min(playerText.size(), maxChars * 4));
    std::size_t at = 0;
    for (std::size_t count = 0; count < maxChars && at < playerText.size(); ++count) {
        // The loop relies on the decoder moving `at` past what it read.
        detail::AppendUtf8(out, detail::DecodeUtf8(playerText, at));
    }
    return out;
}

}  // namespace engine
