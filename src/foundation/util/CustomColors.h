/*
 * Declares the palette around two macro lists, so that each plain colour is written down once. The
 * lists are expanded into the private members here and into the JSON reads of FromJson, and the
 * named one also into the public accessors. Cards, button states, aliases and colour vectors are
 * declared by hand and need a matching read in FromJson. Most accessors return references into the
 * object, so the palette must outlive whoever holds them. There are no setters: a palette is
 * filled by FromJson and afterwards changes only by assigning a whole new one.
 */
#pragma once
// The shared palette every view takes its colours from: about a hundred named colours, weapon-card
// palettes by rarity, button states, name-plate palettes and the game-mode colours. Loaded from
// the data document "Data/CustomColors", whose keys are the field names listed below (their
// spelling, typos included, is the data format). Read-only once loaded.

#include <optional>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/Color.h"
#include "foundation/util/GameEnums.h"

namespace zarvo {

// Colours of one rarity's weapon card.
struct WeaponCardPalette {
    // ReadCard fills this struct by position, so the member order is part of the contract.
    // Inserting or moving a member without changing the reader would shift colours silently, as
    // all eight have the same type.
    engine::Color WeaponName;
    engine::Color NameBar;
    engine::Color Stroke;
    engine::Color TriHexBackground;
    engine::Color TriHexStroke;
    engine::Color TriHexGlow;
    engine::Color CounterTriHexBackground;
    // Last in the positional list; a member added after it without a matching read would keep its
    // default colour, with no error.
    engine::Color ModName;
};

// Colours of a button in one state.
class ButtonState {
public:
    // Needed because FromJson default-constructs the whole palette first and assigns the button
    // states afterwards.
    ButtonState() = default;
    // Four parameters of one type: the compiler cannot catch swapped arguments, so callers must
    // keep the order background, glow, stroke, text.
    ButtonState(engine::Color background, engine::Color glow, engine::Color stroke, engine::Color text)
        : _background(background), _glow(glow), _stroke(stroke), _text(text) {}

    // These getters return references into this object, which must not be kept beyond its
    // lifetime; calling one on a temporary and storing the reference would leave it dangling.
    const engine::Color& Background() const { return _background; }
    const engine::Color& Glow() const { return _glow; }
    const engine::Color& Stroke() const { return _stroke; }
    const engine::Color& Text() const { return _text; }

private:
    // White is what a default-constructed state shows. After FromJson succeeds, all four colours
    // come from the document, since a missing key throws instead of leaving the default.
    engine::Color _background = engine::Color::White();
    engine::Color _glow = engine::Color::White();
    engine::Color _stroke = engine::Color::White();
    engine::Color _text = engine::Color::White();
};

// Colours of a player-name plate.
struct AliasPalette {
    // ReadAlias initialises by position, text first and background second; swapping the two
    // members would exchange the colours without a compile error.
    engine::Color Text;
    engine::Color Background;
};

// X(data key, accessor) for every plain colour that has an accessor, in declaration order.
// clang-format off
#define ZARVO_CUSTOM_COLORS_NAMED(X)                                                           \
    X(_invalid, Invalid)                                                                       \
    X(_disabled, Disabled)                                                                     \
    X(_black, Black)                                                                           \
    X(_white, White)                                                                           \
    X(_yellow, Yellow)                                                                         \
    X(_lightGrey, LightGrey)                                                                   \
    X(_grey, Grey)                                                                             \
    X(_darkGray, DarkGrey)                                                                     \
    X(_red, Red)                                                                               \
    X(_blue, Blue)                                                                             \
    X(_green, Green)                                                                           \
    X(_gold, Gold)                                                                             \
    X(_purple, Purple)                                                                         \
    X(_yellowName, YellowName)                                                                 \
    X(_redNames, RedNames)                                                                     \
    X(_blueNames, BlueNames)                                                                   \
    X(_ownOutline, OwnOutline)                                                                 \
    X(_enemyOutline, EnemyOutline)                                                             \
    X(_teamOutline, TeamOutline)                                                               \
    X(_targetedOutline, TargetedOutline)                                                       \
    X(_damageReceived, DamageReceived)                                                         \
    X(_damageDealt, DamageDealt)                                                               \
    X(_categoryBar, CategoryBar)                                                               \
    X(_categoryTrim, CategoryTrim)                                                             \
    X(_playerInvisibleColor, InvisibilityTint)                                                 \
    X(_modScreenWhite, ModScreenWhite)                                                         \
    X(_muzzle, Muzzle)                                                                         \
    X(_killed, Killed)                                                                         \
    X(_died, Died)                                                                             \
    X(_activatePerk, ActivatePerk)                                                             \
    X(_pickedUpShield, PickedUpShield)                                                         \
    X(_pickupUpDoubleDamage, PickedUpDoubleDamage)                                             \
    X(_pickedUpInvisibility, PickedUpInvisibility)                                             \
    X(_pickedUpHealth, PickedUpHealth)                                                         \
    X(_shieldText, ShieldText)                                                                 \
    X(_doubleDamageText, DoubleDamageText)                                                     \
    X(_invisibilityText, InvisibilityText)                                                     \
    X(_healthText, HealthText)                                                                 \
    X(_perkCooldown, PerkCooldown)                                                             \
    X(_scoreboardTeam1, ScoreboardTeam1)                                                       \
    X(_scoreboardTeam2, ScoreboardTeam2)                                                       \
    X(_leagueTierI, LeagueTierI)                                                               \
    X(_leagueTierII, LeagueTierII)                                                             \
    X(_leagueTierIII, LeagueTierIII)                                                           \
    X(_leagueTierIV, LeagueTierIV)                                                             \
    X(_leagueTierV, LeagueTierV)                                                               \
    X(_leagueTierVI, LeagueTierVI)                                                             \
    X(_leagueTierVII, LeagueTierVII)                                                           \
    X(_leagueTierVIII, LeagueTierVIII)                                                         \
    X(_lockedLeagueIcon, LockedLeagueIcon)                                                     \
    X(_redModStat, RedModStat)                                                                 \
    X(_greenModStat, GreenModStat)                                                             \
    X(_upgradeBackingStat, UpgradeBackingStat)                                                 \
    X(_profilePositiveColor, ProfilePositiveColor)                                             \
    X(_profileNegativeColor, ProfileNegativeColor)                                             \
    X(_leaderboardHighlightColor, LeaderboardHighlightColor)                                   \
    X(_leaderboardUnexpandedColor, LeaderboardUnexpandedColor)                                 \
    X(_leaderbaordExpandedColor, LeaderbaordExpandedColor)                                     \
    X(_leaderboardGoldColor, LeaderboardGoldColor)                                             \
    X(_leaderboardSilverColor, LeaderboardSilverColor)                                         \
    X(_leaderboardBronzeColor, LeaderboardBronzeColor)                                         \
    X(_leaderboardDefaultEntryBackgroundColor, LeaderboardDefaultEntryBackgroundColor)         \
    X(_leaderboardLocalPlayerEntryBackgroundColor, LeaderboardLocalPlayerEntryBackgroundColor) \
    X(_defaultPlayerEntryNameColor, DefaultPlayerEntryNameColor)                               \
    X(_localPlayerEntryNameColor, LocalPlayerEntryNameColor)                                   \
    X(_friendOnlineColor, FriendOnlineColor)                                                   \
    X(_friendInGameColor, FriendInGameColor)                                                   \
    X(_friendOfflineColor, FriendOfflineColor)                                                 \
    X(_badgeLockedTintColor, BadgeLockedTintColor)                                             \
    X(_medalLockedTintColor, MedalLockedTintColor)                                             \
    X(_storeEntryFreeBacking, StoreEntryFreeBacking)                                           \
    X(_storeEntryCommon, StoreEntryCommon)                                                     \
    X(_storeEntryRare, StoreEntryRare)                                                         \
    X(_storeEntryEpic, StoreEntryEpic)                                                         \
    X(_storeEntryLegendary, StoreEntryLegendary)                                               \
    X(_storeEntryBlueprint, StoreEntryBlueprint)                                               \
    X(_storeEntryGold, StoreEntryGold)                                                         \
    X(_storeEntryParagon, StoreEntryParagon)                                                   \
    X(_storeEntryShardDoublers, StoreEntryShardDoublers)
// clang-format on

// Plain colours read only inside the palette.
// clang-format off
#define ZARVO_CUSTOM_COLORS_UNNAMED(X) \
    X(_teal)                           \
    X(_deathmatchModeColor)            \
    X(_fuelFrenzyModeColor)            \
    X(_battleBallColor)                \
    X(_freeForAllColor)                \
    X(_survivalColor)                  \
    X(_duelColor)                      \
    X(_infectedColor)
// clang-format on

class CustomColors {
public:
    // The path handed to the loader. Error texts use the shorter name "CustomColors" instead, so
    // the two strings are not interchangeable.
    static constexpr std::string_view ResourcePath = "Data/CustomColors";

    // Throws std::invalid_argument naming the first missing or malformed key.
    static CustomColors FromJson(const nlohmann::json& document);
    // From the shipped data; throws std::runtime_error when the document is missing or malformed.
    static CustomColors Load();

// Turns a list entry into a getter: X(_darkGray, DarkGrey) becomes DarkGrey() returning _darkGray.
// The accessor name may therefore differ from the data key and can be changed without touching the
// document.
#define ZARVO_ACCESSOR(field, Property)     \
    const engine::Color& Property() const { \
        return field;                       \
    }
    // Only the named list is expanded. Colours in the other list get no getter; the game-mode ones
    // are reached through GetGameModeColor. The member names used here are declared further down,
    // which is allowed because member function bodies are compiled as if after the class.
    ZARVO_CUSTOM_COLORS_NAMED(ZARVO_ACCESSOR)
#undef ZARVO_ACCESSOR

    const WeaponCardPalette& Common() const {
        // The same object that RarityToColorPalette returns for rarities 0 and 1.
        return _common;
    }
    const WeaponCardPalette& Rare() const {
        return _rare;
    }
    const WeaponCardPalette& Epic() const {
        return _epic;
    }
    // Matches rarity 4, the highest one with a card; rarity 5 gives null from the lookup, not this
    // palette.
    const WeaponCardPalette& Legendary() const {
        return _legendary;
    }
    // The accessor has a double p, while the field and its JSON key have one.
    const ButtonState& EquippButtonState() const {
        return _equipButtonState;
    }
    const ButtonState& RecycleButtonState() const {
        return _recycleButtonState;
    }
    const ButtonState& CraftButtonState() const {
        return _craftButtonState;
    }
    // A full set of four button colours, read from "_disabledState"; Disabled() is a different,
    // single colour read from "_disabled".
    const ButtonState& DisabledState() const {
        return _disabledState;
    }
    // The class sets no fixed length for this list, so check its size before indexing.
    const std::vector<engine::Color>& ClanColors() const {
        return _clanColors;
    }
    const AliasPalette& FriendlyAlias() const {
        return _friendlyAlias;
    }
    // The field repeats the key's spelling, but here the key is a separate literal in FromJson.
    // Renaming the field is harmless as long as that literal stays as it is.
    const AliasPalette& EnemyAlias() const {
        return _enemtyAlias;
    }
    const AliasPalette& LocalPlayerAlias() const {
        return _localPlayerAlias;
    }
    // Like the clan colours, a list of no fixed length; an index stored elsewhere has to be
    // checked against its size.
    const std::vector<engine::Color>& CrosshairColors() const {
        return _crosshairColors;
    }

    // 0 or 1: common, 2: rare, 3: epic, 4: legendary; anything else: none.
    const WeaponCardPalette* RarityToColorPalette(int rarity) const;
    // Casts to int and uses the overload above, so it too returns null for a value outside 0 to 4.
    const WeaponCardPalette* RarityToColorPalette(ItemRarity rarity) const;
    // An unknown set logs an error through the global logger and gives the common store colour.
    const engine::Color& GetBundleColor(StoreBundleColorSet colorSet) const;
    // A mode without a colour (Invalid, FTUE, Practice, unknown) logs an error and gives opaque black.
    engine::Color GetGameModeColor(GameModeType mode) const;

private:
// Declares one member per entry and ignores the accessor name, which lets one macro serve both
// lists. An entry listed twice fails to compile as a redeclared member.
#define ZARVO_FIELD(field, ...) engine::Color field;
    // Adding an entry to either list creates the member and also makes its key mandatory in
    // FromJson. The data document must gain the key at the same time, or loading throws.
    ZARVO_CUSTOM_COLORS_NAMED(ZARVO_FIELD)
    ZARVO_CUSTOM_COLORS_UNNAMED(ZARVO_FIELD)
#undef ZARVO_FIELD
    WeaponCardPalette _common, _rare, _epic, _legendary;
    // Declared by hand, so nothing ties them to the document except their lines in FromJson. A
    // state added here without such a line would stay white.
    ButtonState _equipButtonState, _recycleButtonState, _craftButtonState, _disabledState;
    // Empty until FromJson assigns it.
    std::vector<engine::Color> _clanColors;
    // Each is read from its own nested object holding a text and a background colour.
    AliasPalette _friendlyAlias, _enemtyAlias, _localPlayerAlias;
    // Read last in FromJson, so a fault in any other key is reported before one in this list.
    std::vector<engine::Color> _crosshairColors;
};

}  // namespace zarvo
