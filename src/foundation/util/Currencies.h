#pragma once
// Icon and colour of the two spendable currencies, loaded from the data document
// "Data/Currencies" (keys "_goldSprite", "_goldColor", "_paragonSprite", "_paragonColor"; a sprite
// is named by its asset name).

#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/Color.h"
#include "foundation/util/GameEnums.h"

namespace zarvo {

class Currencies {
public:
    static constexpr std::string_view ResourcePath = "Data/Currencies";

    // Throws std::invalid_argument naming the first missing or malformed key.
    static Currencies FromJson(const nlohmann::json& document);
    // Throws std::runtime_error when the shipped document is missing or malformed.
    static Currencies Load();

    // Any type but paragon and gold logs "Unknown currency type: <name>" on the console and gives none.
    std::optional<std::string> ToSprite(CurrencyType type) const;
    // Likewise, giving (0, 0, 0, 0).
    engine::Color ToColor(CurrencyType type) const;

private:
    std::string _goldSprite;
    engine::Color _goldColor;
    std::string _paragonSprite;
    engine::Color _paragonColor;
};

}  // namespace zarvo
