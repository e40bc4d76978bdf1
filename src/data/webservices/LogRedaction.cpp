/*
 * Walks a text once from left to right, tests for a sensitive key at the scan position, and copies
 * the text out with each delimited value replaced by the mask. The level of the quote before a key
 * steers the rest: the key's closing quote and the quotes of a string value must have that same
 * level, so quotes of deeper JSON do not end the value. The helpers only compare text and return
 * positions; Redact alone holds the output and the two cursors. Exception messages take a simpler
 * path that cuts the text at a marker.
 */
#include "data/webservices/LogRedaction.h"

#include <cctype>
#include <cstddef>
#include <optional>

namespace skyrend::data {

namespace {

// Only the text is lowered, so `word` must already be lower case, as the entries of SensitiveKeys
// are. The length check comes first because the loop indexes the text without one.
bool EqualsIgnoreCase(std::string_view text, std::size_t at, std::string_view word) {
    if (at + word.size() > text.size()) return false;
    for (std::size_t i = 0; i < word.size(); ++i) {
        // The cast matters: std::tolower is undefined for a negative char, which bytes above 127
        // are where char is signed.
        if (std::tolower(static_cast<unsigned char>(text[at + i])) != word[i]) return false;
    }
    return true;
}

std::size_t SkipBlanks(std::string_view text, std::size_t pos) {
    while (pos < text.size() && std::isspace(static_cast<unsigned char>(text[pos]))) ++pos;
    return pos;
}

// Counts backwards from `pos`; the test `pos > count` stops at the start of the text, before the
// unsigned index could wrap.
std::size_t BackslashesBefore(std::string_view text, std::size_t pos) {
    std::size_t count = 0;
    while (pos > count && text[pos - count - 1] == '\\') ++count;
    return count;
}

// A quote at nesting level L (JSON quoted L times inside string values) is preceded by 2^L - 1
// backslashes, counted modulo 2^(L+1); levels above 2 are not looked into.
std::optional<int> QuoteLevel(std::size_t backslashes) {
    // Two backslashes give level 0 (an escaped backslash, then a plain quote), 1 or 5 give level
    // 1, 3 gives level 2, and 7 matches no level.
    for (int level = 0; level <= 2; ++level) {
        const std::size_t modulus = std::size_t{2} << level;
        if (backslashes % modulus == (std::size_t{1} << level) - 1) return level;
    }
    return std::nullopt;
}

bool IsQuoteOfLevel(std::string_view text, std::size_t pos, int level) {
    if (pos >= text.size() || text[pos] != '"') return false;
    const auto found = QuoteLevel(BackslashesBefore(text, pos));
    return found && *found == level;
}

// The position just after a value's text starting at `pos` (a string of the given quote level, a nested
// object or array, or a bare scalar), or npos when the value is null or cannot be delimited.
std::size_t ValueEnd(std::string_view text, std::size_t pos, int level, bool& isString) {
    isString = false;
    const std::size_t prefix = (std::size_t{1} << level) - 1;
    if (pos + prefix < text.size() && text[pos + prefix] == '"' &&
        IsQuoteOfLevel(text, pos + prefix, level)) {
        isString = true;
        // With \"abc\" at level 1 and `pos` 0, the prefix is 1, the scan starts at 2, finds the
        // closing quote at 6 and returns 5, just after the c.
        for (std::size_t i = pos + prefix + 1; i < text.size(); ++i) {
            if (IsQuoteOfLevel(text, i, level)) return i - prefix;  // start of the closing quote's escape
        }
        return text.size();  // a cut-off text: everything after the opening quote may be secret
    }
    if (text[pos] == '{' || text[pos] == '[') {
        int depth = 0;
        for (std::size_t i = pos; i < text.size(); ++i) {
            if (text[i] == '{' || text[i] == '[') ++depth;
            if (text[i] == '}' || text[i] == ']') {
                if (--depth == 0) return i + 1;
            }
        }
        return std::string_view::npos;
    }
    if (text.substr(pos, 4) == "null") return std::string_view::npos;
    std::size_t end = pos;
    // A bare scalar such as 42} ends before the brace. A backslash ends it too, since in nested
    // JSON it begins an escape of the surrounding text.
    while (end < text.size() && text[end] != ',' && text[end] != '}' && text[end] != ']' &&
           text[end] != '\\' && text[end] != '\r' && text[end] != '\n' &&
           !std::isspace(static_cast<unsigned char>(text[end]))) {
        ++end;
    }
    return end == pos ? std::string_view::npos : end;
}

}  // namespace

std::string LogRedaction::Redact(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    // Text before `copied` has been written out or masked; `pos` is the scan position and never
    // falls behind it. Each pass moves `pos` forward, which ends the loop.
    std::size_t copied = 0;
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::optional<std::string_view> key;
        for (std::string_view candidate : SensitiveKeys) {
            if (EqualsIgnoreCase(text, pos, candidate)) {
                key = candidate;
                break;
            }
        }
        if (!key) {
            ++pos;
            continue;
        }
        const std::size_t keyEnd = pos + key->size();
        std::size_t valueStart = std::string_view::npos;
        int level = 0;
        bool quotedKey = false;
        if (pos > 0 && text[pos - 1] == '"') {
            if (const auto found = QuoteLevel(BackslashesBefore(text, pos - 1))) {
                level = *found;
                const std::size_t prefix = (std::size_t{1} << level) - 1;
                // In \"jwt\":\"abc\" the level is 1 and the key ends at 5, so its closing quote is
                // expected at 5 + 1 = 6 and the value starts at 8. A longer name such as jwt_id
                // fails here, as no quote follows the key.
                const std::size_t close = keyEnd + prefix;
                quotedKey = close < text.size() && IsQuoteOfLevel(text, close, level);
                if (quotedKey) {
                    const std::size_t colon = SkipBlanks(text, close + 1);
                    if (colon < text.size() && text[colon] == ':') valueStart = SkipBlanks(text, colon + 1);
                }
            }
        } else if (*key == "authorization" &&
                   (pos == 0 || !std::isalnum(static_cast<unsigned char>(text[pos - 1])))) {
            // A header line: "Authorization: jwt ..." up to the end of the line.
            const std::size_t colon = SkipBlanks(text, keyEnd);
            // A hyphen before the word is accepted, so "Proxy-Authorization:" is handled here as
            // well.
            if (colon < text.size() && text[colon] == ':') {
                const std::size_t start = SkipBlanks(text, colon + 1);
                std::size_t end = start;
                while (end < text.size() && text[end] != '\r' && text[end] != '\n') ++end;
                if (end > start) {
                    out.append(text.substr(copied, start - copied));
                    out.append(Mask);
                    copied = pos = end;
                    continue;
                }
            }
        }
        // A key that is only a word in the text, or that has nothing after its colon, is stepped
        // over. The size test is also a precondition of ValueEnd, which reads text[pos].
        if (valueStart == std::string_view::npos || valueStart >= text.size()) {
            pos = keyEnd;
            continue;
        }
        bool isString = false;
        const std::size_t valueEnd = ValueEnd(text, valueStart, level, isString);
        if (valueEnd == std::string_view::npos) {
            pos = keyEnd;
            continue;
        }
        // Strings keep their quotes so the line still reads as JSON.
        const std::size_t prefix = (std::size_t{1} << level) - 1;
        // In the example above the mask starts at 8 + 1 + 1 = 10. An empty string gets the mask
        // too; objects, arrays and scalars are replaced whole, without quotes.
        const std::size_t maskFrom = isString ? valueStart + prefix + 1 : valueStart;
        out.append(text.substr(copied, maskFrom - copied));
        out.append(Mask);
        copied = pos = valueEnd;
    }
    // With no match `copied` is still 0 and the text comes out unchanged.
    out.append(text.substr(copied));
    return out;
}

std::string LogRedaction::ExceptionText(const std::exception& exception) {
    std::string text = exception.what();
    // Everything from the first marker on is dropped, including whatever the parser says after the
    // quote; a message without the marker is returned whole.
    const auto lastRead = text.find("; last read:");
    if (lastRead != std::string::npos) text.erase(lastRead);
    return text;
}

}  // namespace skyrend::data
