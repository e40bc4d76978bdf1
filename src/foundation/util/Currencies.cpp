/*
 * Builds the currency palette from a JSON document and answers lookups by currency type. FromJson
 * checks that the root is an object, then reads the four keys into a fresh instance, so a throw
 * leaves no half-filled palette with the caller. The lookups only read those fields.
 */
#include "foundation/util/Currencies.h"

#include <stdexcept>

#include "engine/Console.h"
#include "foundation/util/PaletteJson.h"

namespace zarvo {

namespace {

// Names the document in error texts; the path used for loading is ResourcePath.
constexpr std::string_view Asset = "Currencies";

std::string ReadSprite(const nlohmann::json& document, std::string_view key) {
    const nlohmann::json& value = PaletteJson::Member(document, Asset, key);
    // Checked by hand so that a wrong type is reported with the asset and key instead of as a JSON
    // library exception.
    if (!value.is_string()) {
        throw std::invalid_argument(std::string(Asset) + ": \"" + std::string(key) +
                                    "\" is not a sprite name");
    }
    return value.get<std::string>();
}

void LogUnknown(CurrencyType type) {
    engine::Console::LogError("Unknown currency type: " + ToString(type));
}

}  // namespace

Currencies Currencies::FromJson(const nlohmann::json& document) {
    PaletteJson::RequireObject(document, Asset);
    Currencies currencies;
    // The reading order decides which key is named when several are bad.
    currencies._goldSprite = ReadSprite(document, "_goldSprite");
    currencies._goldColor = PaletteJson::ReadColor(document, Asset, "_goldColor");
    currencies._paragonSprite = ReadSprite(document, "_paragonSprite");
    currencies._paragonColor = PaletteJson::ReadColor(document, Asset, "_paragonColor");
    return currencies;
}

Currencies Currencies::Load() {
    return PaletteJson::LoadAsset<Currencies>(ResourcePath, Asset);
}

std::optional<std::string> Currencies::ToSprite(CurrencyType type) const {
    switch (type) {
        case CurrencyType::paragon:
            return _paragonSprite;
        case CurrencyType::gold:
            return _goldSprite;
        default:
            break;
    }
    // Reached only through default, since both known currencies return inside the switch.
    LogUnknown(type);
    return std::nullopt;
}

engine::Color Currencies::ToColor(CurrencyType type) const {
    switch (type) {
        case CurrencyType::paragon:
            return _paragonColor;
        case CurrencyType::gold:
            return _goldColor;
        default:
            break;
    }
    LogUnknown(type);
    return engine::Color::Clear();
}

}  // namespace zarvo
