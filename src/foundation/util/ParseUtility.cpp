#include "foundation/util/ParseUtility.h"

#include <charconv>

namespace zarvo {

namespace {

bool IsWhiteSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

std::string_view Trim(std::string_view text) {
    while (!text.empty() && IsWhiteSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsWhiteSpace(text.back())) text.remove_suffix(1);
    return text;
}

}  // namespace

bool ParseUtility::TryParseInt(std::string_view text, int& value) {
    text = Trim(text);
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        if (!text.empty() && text.front() == '-') {
            return false;
        }
    }
    if (text.empty()) {
        return false;
    }
    int parsed = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), parsed);
    if (error != std::errc{} || end != text.data() + text.size()) {
        return false;
    }
    value = parsed;
    return true;
}

void ParseUtility::ParseCommaDelimitedIntString(IZarvoLog* logger, std::string_view text,
                                                std::vector<int>& array) {
    std::size_t pieces = 1;
    for (char c : text) {
        pieces += c == ',' ? 1 : 0;
    }
    if (array.size() != pieces) {
        array.assign(pieces, 0);
    }

    std::size_t index = 0;
    std::size_t start = 0;
    while (true) {
        const std::size_t comma = text.find(',', start);
        const std::string_view piece =
            text.substr(start, comma == std::string_view::npos ? text.npos : comma - start);
        int value = 0;
        if (!TryParseInt(piece, value)) {
            value = 0;
            if (logger != nullptr) {
                logger->LogError("{0}[{1}] : {2} could not be parsed!", "subString", index, piece);
            }
        }
        array[index++] = value;
        if (comma == std::string_view::npos) {
            break;
        }
        start = comma + 1;
    }
}

}  // namespace zarvo
