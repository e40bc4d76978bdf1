/*
 * Turns JSON palette documents into engine colours and reports bad input by asset and key.
 * LoadDocument fetches the document, RequireObject and Member check its shape, and ReadColor and
 * ReadColors pass the texts to ParseColor. ParseColor knows neither asset nor key, so its callers
 * catch its exception and throw it again through Fail with both added. The references returned by
 * RequireObject and Member point into the caller's document and must not outlive it.
 */
#include "foundation/util/PaletteJson.h"

#include <stdexcept>
#include <string>

#include "engine/Resources.h"

namespace zarvo {

namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Being noreturn lets ReadColor end in a catch block without a return value, so this must throw on
// every path.
[[noreturn]] void Fail(std::string_view asset, std::string_view key, std::string_view problem) {
    throw std::invalid_argument(std::string(asset) + ": \"" + std::string(key) + "\" " +
                                std::string(problem));
}

}  // namespace

engine::Color PaletteJson::ParseColor(std::string_view text) {
    // The size is tested before front(), which is undefined on an empty text.
    if ((text.size() != 7 && text.size() != 9) || text.front() != '#') {
        throw std::invalid_argument("not a colour \"#RRGGBBAA\": \"" + std::string(text) + "\"");
    }
    // Alpha starts at 1 because the seven-character form fills just three channels: "#FF8000"
    // gives 1, 128 / 255 = 0.502, 0 and alpha 1. With nine characters the loop runs a fourth time
    // and replaces it.
    float channels[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    for (std::size_t i = 0; i * 2 + 1 < text.size(); ++i) {
        const int high = HexDigit(text[1 + i * 2]);
        const int low = HexDigit(text[2 + i * 2]);
        if (high < 0 || low < 0) {
            throw std::invalid_argument("not a colour \"#RRGGBBAA\": \"" + std::string(text) + "\"");
        }
        channels[i] = static_cast<float>(high * 16 + low) / 255.0f;
    }
    return engine::Color{channels[0], channels[1], channels[2], channels[3]};
}

const nlohmann::json& PaletteJson::RequireObject(const nlohmann::json& value, std::string_view asset) {
    if (!value.is_object()) {
        throw std::invalid_argument(std::string(asset) + ": the document is not a JSON object");
    }
    return value;
}

const nlohmann::json& PaletteJson::Member(const nlohmann::json& object, std::string_view asset,
                                          std::string_view key) {
    // On a JSON value that is not an object, find returns end(), so this too is reported as a
    // missing key.
    const auto found = object.find(key);
    if (found == object.end()) {
        Fail(asset, key, "is missing");
    }
    return *found;
}

engine::Color PaletteJson::ReadColor(const nlohmann::json& object, std::string_view asset,
                                     std::string_view key) {
    const nlohmann::json& value = Member(object, asset, key);
    // Tested before get_ref, which throws the JSON library's own type error on a non-string; the
    // catch below would not take that.
    if (!value.is_string()) {
        Fail(asset, key, "is not a colour text \"#RRGGBBAA\"");
    }
    try {
        return ParseColor(value.get_ref<const std::string&>());
    } catch (const std::invalid_argument& e) {
        Fail(asset, key, e.what());
    }
}

std::vector<engine::Color> PaletteJson::ReadColors(const nlohmann::json& object, std::string_view asset,
                                                   std::string_view key) {
    const nlohmann::json& value = Member(object, asset, key);
    if (!value.is_array()) {
        Fail(asset, key, "is not an array of colours");
    }
    std::vector<engine::Color> colors;
    colors.reserve(value.size());
    for (std::size_t i = 0; i < value.size(); ++i) {
        // Names the element in the message, such as stops[2] for the third entry of "stops". One
        // bad element fails the whole read, while an empty array gives an empty list.
        const std::string elementKey = std::string(key) + "[" + std::to_string(i) + "]";
        if (!value[i].is_string()) {
            Fail(asset, elementKey, "is not a colour text \"#RRGGBBAA\"");
        }
        try {
            colors.push_back(ParseColor(value[i].get_ref<const std::string&>()));
        } catch (const std::invalid_argument& e) {
            Fail(asset, elementKey, e.what());
        }
    }
    return colors;
}

nlohmann::json PaletteJson::LoadDocument(std::string_view resourcePath, std::string_view asset) {
    std::optional<nlohmann::json> document = engine::Resources::LoadJson(std::string(resourcePath));
    if (!document) {
        throw std::runtime_error(std::string(asset) + ": the resource \"" + std::string(resourcePath) +
                                 "\" is missing or not valid JSON");
    }
    // Moves the tree out of the optional; returning *document itself would copy it.
    return std::move(*document);
}

}  // namespace zarvo
