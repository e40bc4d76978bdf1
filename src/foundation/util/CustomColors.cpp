/*
 * Fills the palette from its JSON document and maps rarities, bundle colour sets and game modes to
 * the stored colours. FromJson reads the plain colours by expanding the header's field lists, then
 * the nested cards, buttons and aliases through small readers, and the two colour lists. The
 * selectors only choose among those fields. For a value they do not know, the rarity lookup
 * returns null, while the bundle and game-mode lookups log and fall back to a colour.
 */
#include "foundation/util/CustomColors.h"

#include <stdexcept>
#include <string>

#include "foundation/logging/GlobalLogger.h"
#include "foundation/util/PaletteJson.h"

namespace zarvo {

namespace {

constexpr std::string_view Asset = "CustomColors";

WeaponCardPalette ReadCard(const nlohmann::json& document, std::string_view key) {
    const nlohmann::json& card = PaletteJson::Member(document, Asset, key);
    // The dotted name puts the parent key into error texts: for "_rare" it is
    // "CustomColors._rare".
    const std::string asset = std::string(Asset) + "." + std::string(key);
    PaletteJson::RequireObject(card, asset);
    // Positional initialisation: the reads must stay in the member order of WeaponCardPalette. All
    // members have one type, so a swap would compile and mix up the colours.
    return WeaponCardPalette{
        PaletteJson::ReadColor(card, asset, "WeaponName"),
        PaletteJson::ReadColor(card, asset, "NameBar"),
        PaletteJson::ReadColor(card, asset, "Stroke"),
        PaletteJson::ReadColor(card, asset, "TriHexBackground"),
        PaletteJson::ReadColor(card, asset, "TriHexStroke"),
        PaletteJson::ReadColor(card, asset, "TriHexGlow"),
        PaletteJson::ReadColor(card, asset, "CounterTriHexBackground"),
        PaletteJson::ReadColor(card, asset, "ModName"),
    };
}

ButtonState ReadButton(const nlohmann::json& document, std::string_view key) {
    const nlohmann::json& button = PaletteJson::Member(document, Asset, key);
    const std::string asset = std::string(Asset) + "." + std::string(key);
    PaletteJson::RequireObject(button, asset);
    // Arguments follow the constructor's order: background, glow, stroke, text.
    return ButtonState(
        PaletteJson::ReadColor(button, asset, "_background"), PaletteJson::ReadColor(button, asset, "_glow"),
        PaletteJson::ReadColor(button, asset, "_stroke"), PaletteJson::ReadColor(button, asset, "_text"));
}

AliasPalette ReadAlias(const nlohmann::json& document, std::string_view key) {
    const nlohmann::json& alias = PaletteJson::Member(document, Asset, key);
    const std::string asset = std::string(Asset) + "." + std::string(key);
    PaletteJson::RequireObject(alias, asset);
    // The second key is spelled as the data spells it; correcting it here alone would make the
    // lookup miss.
    return AliasPalette{PaletteJson::ReadColor(alias, asset, "_text"),
                        PaletteJson::ReadColor(alias, asset, "_bakground")};
}

void LogInvalidSelector(std::string_view operation, std::string_view selector, const std::string& value) {
    // With no global logger installed the message is dropped, and the caller still returns its
    // fallback.
    if (IZarvoLog* logger = GlobalLogger::Get()) {
        // The placeholders take the method name, the enum type's name and the text of the rejected
        // value, in that order.
        logger->LogError("{0} called with invalid {1}: {2}!", operation, selector, value);
    }
}

}  // namespace

CustomColors CustomColors::FromJson(const nlohmann::json& document) {
    PaletteJson::RequireObject(document, Asset);
    CustomColors colors;
// #field turns the member name into the JSON key, so renaming a listed member also changes the key
// that is read. The variadic part swallows the accessor name that only the named list passes.
#define ZARVO_READ(field, ...) colors.field = PaletteJson::ReadColor(document, Asset, #field);
    // Both lists run through the same reader, so a colour without an accessor is just as mandatory
    // in the document as one with it.
    ZARVO_CUSTOM_COLORS_NAMED(ZARVO_READ)
    ZARVO_CUSTOM_COLORS_UNNAMED(ZARVO_READ)
#undef ZARVO_READ
    colors._common = ReadCard(document, "_common");
    // Unlike the plain colours, these keys are separate literals; a new card, button or alias
    // needs its own line here or it keeps its default.
    colors._rare = ReadCard(document, "_rare");
    colors._epic = ReadCard(document, "_epic");
    colors._legendary = ReadCard(document, "_legendary");
    colors._equipButtonState = ReadButton(document, "_equipButtonState");
    colors._recycleButtonState = ReadButton(document, "_recycleButtonState");
    colors._craftButtonState = ReadButton(document, "_craftButtonState");
    colors._disabledState = ReadButton(document, "_disabledState");
    colors._clanColors = PaletteJson::ReadColors(document, Asset, "_clanColors");
    colors._friendlyAlias = ReadAlias(document, "_friendlyAlias");
    colors._enemtyAlias = ReadAlias(document, "_enemtyAlias");
    colors._localPlayerAlias = ReadAlias(document, "_localPlayerAlias");
    colors._crosshairColors = PaletteJson::ReadColors(document, Asset, "_crosshairColors");
    return colors;
}

CustomColors CustomColors::Load() {
    return PaletteJson::LoadAsset<CustomColors>(ResourcePath, Asset);
}

// The pointer refers to a member of this palette and lives only as long as it does; callers must
// handle null.
const WeaponCardPalette* CustomColors::RarityToColorPalette(int rarity) const {
    switch (rarity) {
        case 0:
        case 1:
            return &_common;
        case 2:
            return &_rare;
        case 3:
            return &_epic;
        case 4:
            return &_legendary;
        default:
            return nullptr;
    }
}

const WeaponCardPalette* CustomColors::RarityToColorPalette(ItemRarity rarity) const {
    // Relies on the numeric values of ItemRarity matching the cases of the int overload.
    return RarityToColorPalette(static_cast<int>(rarity));
}

const engine::Color& CustomColors::GetBundleColor(StoreBundleColorSet colorSet) const {
    switch (colorSet) {
        case StoreBundleColorSet::Common:
            return _storeEntryCommon;
        case StoreBundleColorSet::Rare:
            return _storeEntryRare;
        case StoreBundleColorSet::Epic:
            return _storeEntryEpic;
        case StoreBundleColorSet::Legendary:
            return _storeEntryLegendary;
        case StoreBundleColorSet::Blueprint:
            return _storeEntryBlueprint;
        case StoreBundleColorSet::Gold:
            return _storeEntryGold;
        case StoreBundleColorSet::Paragon:
            return _storeEntryParagon;
    }
    // The switch has no default, so only a value outside the listed sets gets here, such as an
    // integer cast to the enum.
    LogInvalidSelector("GetBundleColor", "StoreBundleColorSet", ToString(colorSet));
    return _storeEntryCommon;
}

// Returns a copy, unlike GetBundleColor, because the fallback is not a member that a reference
// could point to.
engine::Color CustomColors::GetGameModeColor(GameModeType mode) const {
    switch (mode) {
        case GameModeType::FreeForAll:
            return _freeForAllColor;
        case GameModeType::TeamDeathmatch:
            return _deathmatchModeColor;
        case GameModeType::BattleBall:
            return _battleBallColor;
        case GameModeType::FuelFrenzy:
            return _fuelFrenzyModeColor;
        case GameModeType::Duel:
            return _duelColor;
        case GameModeType::Survival:
            return _survivalColor;
        case GameModeType::Infected:
            return _infectedColor;
        default:
            break;
    }
    LogInvalidSelector("GetGameModeColor", "GameModeType", ToString(mode));
    return engine::Color::Black();
}

}  // namespace zarvo
