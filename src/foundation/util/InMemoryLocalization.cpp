#include "foundation/util/InMemoryLocalization.h"

#include <charconv>

namespace zarvo {

void InMemoryLocalization::SetTerm(std::string key, std::string text) {
    _terms[std::move(key)] = std::move(text);
}

std::string InMemoryLocalization::Translate(std::string_view key,
                                            const std::vector<std::string>& parameters) const {
    const auto found = _terms.find(key);
    return found == _terms.end() ? std::string(key) : FillPlaceholders(found->second, parameters);
}

std::string InMemoryLocalization::FillPlaceholders(std::string_view text,
                                                   const std::vector<std::string>& parameters) {
    std::string result;
    result.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        if (text[i] == '{') {
            const std::size_t close = text.find('}', i + 1);
            if (close != std::string_view::npos && close > i + 1) {
                std::size_t index = 0;
                const char* first = text.data() + i + 1;
                const char* last = text.data() + close;
                const auto [end, error] = std::from_chars(first, last, index);
                if (error == std::errc{} && end == last && index < parameters.size()) {
                    result += parameters[index];
                    i = close + 1;
                    continue;
                }
            }
        }
        result += text[i++];
    }
    return result;
}

}  // namespace zarvo
