#pragma once
// Reading palette documents: a colour is the text "#RRGGBBAA" (or "#RRGGBB", opaque). Every
// failure throws std::invalid_argument naming the asset and the key.

#include <stdexcept>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/Color.h"

namespace zarvo {

class PaletteJson {
public:
    static engine::Color ParseColor(std::string_view text);
    static engine::Color ReadColor(const nlohmann::json& object, std::string_view asset,
                                   std::string_view key);
    static std::vector<engine::Color> ReadColors(const nlohmann::json& object, std::string_view asset,
                                                 std::string_view key);
    static const nlohmann::json& Member(const nlohmann::json& object, std::string_view asset,
                                        std::string_view key);
    static const nlohmann::json& RequireObject(const nlohmann::json& value, std::string_view asset);

    // The shipped document at a resource path; throws std::runtime_error when missing or not JSON.
    static nlohmann::json LoadDocument(std::string_view resourcePath, std::string_view asset);

    // T::FromJson of the shipped document; every failure as std::runtime_error.
    template <class T>
    static T LoadAsset(std::string_view resourcePath, std::string_view asset) {
        const nlohmann::json document = LoadDocument(resourcePath, asset);
        try {
            return T::FromJson(document);
        } catch (const std::invalid_argument& e) {
            throw std::runtime_error(e.what());
        }
    }
};

}  // namespace zarvo
