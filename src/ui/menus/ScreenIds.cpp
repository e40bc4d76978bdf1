/*
 * Maps screen ids to names and back through one constant table, so name lookups and the layout
 * choice list share one spelling. Each lookup walks the table from the front and stops at the
 * first match, and the choice list keeps the table's order. The transitions have their own switch.
 */
#include "ui/menus/ScreenIds.h"

#include <array>
#include <string>
#include <utility>

namespace skyrend::ui {

namespace {

// A layout names a screen by these texts, so changing a spelling here makes ScreenIdFromName miss
// the layouts that still carry the old one.
constexpr std::array<std::pair<ScreenId, std::string_view>, 41> Names{{
    {ScreenId::Back, "Back"},
    {ScreenId::Home, "Home"},
    {ScreenId::Armory, "Armory"},
    {ScreenId::Store, "Store"},
    {ScreenId::Clan, "Clan"},
    {ScreenId::Profile, "Profile"},
    {ScreenId::EndRoundRewards, "EndRoundRewards"},
    {ScreenId::BountyBoxOpen, "BountyBoxOpen"},
    {ScreenId::CustomGames, "CustomGames"},
    {ScreenId::BlueprintComplete, "BlueprintComplete"},
    {ScreenId::Leaderboard, "Leaderboard"},
    {ScreenId::SeasonStart, "SeasonStart"},
    {ScreenId::SeasonResults, "SeasonResults"},
    {ScreenId::Settings, "Settings"},
    {ScreenId::Medals, "Medals"},
    {ScreenId::Badges, "Badges"},
    {ScreenId::SocialSearch, "SocialSearch"},
    {ScreenId::ClanEdit, "ClanEdit"},
    {ScreenId::ClanTagEdit, "ClanTagEdit"},
    {ScreenId::NameChange, "NameChange"},
    {ScreenId::ClanRoster, "ClanRoster"},
    {ScreenId::ArmoryWeaponList, "ArmoryWeaponList"},
    {ScreenId::ArmoryPilot, "ArmoryPilot"},
    {ScreenId::MapVoting, "MapVoting"},
    {ScreenId::PartyTest, "PartyTest"},
    {ScreenId::MatchmakingSearching, "MatchmakingSearching"},
    {ScreenId::ArmoryGridSelection, "ArmoryGridSelection"},
    {ScreenId::ArmoryPilotList, "ArmoryPilotList"},
    {ScreenId::Social, "Social"},
    {ScreenId::ItemRewards, "ItemRewards"},
    {ScreenId::PurchaseConfirmation, "PurchaseConfirmation"},
    {ScreenId::ValorRoad, "ValorRoad"},
    {ScreenId::CustomizeHUD, "CustomizeHUD"},
    {ScreenId::Loopback, "Loopback"},
    {ScreenId::_UNUSED_, "_UNUSED_"},
    {ScreenId::EndOfRoundShowcase, "EndOfRoundShowcase"},
    {ScreenId::PlayMode, "PlayMode"},
    {ScreenId::Survival, "Survival"},
    {ScreenId::SeasonRoad, "SeasonRoad"},
    {ScreenId::VersusMode, "VersusMode"},
}};

}  // namespace

// The view points at a string literal, so it stays valid for the whole run and needs no copy.
std::string_view ScreenIdName(ScreenId id) {
    for (const auto& [value, name] : Names)
        if (value == id) return name;
    return {};
}

// The text must match exactly: "Home" gives ScreenId::Home, while "home" matches no entry and
// gives nullopt.
std::optional<ScreenId> ScreenIdFromName(std::string_view name) {
    for (const auto& [value, text] : Names)
        if (text == name) return value;
    return std::nullopt;
}

std::string_view TransitionName(ScreenTransitionType transition) {
    switch (transition) {
        case ScreenTransitionType::Push:
            return "Push";
        case ScreenTransitionType::Pop:
            return "Pop";
        case ScreenTransitionType::PopToRoot:
            return "PopToRoot";
    }
    // Reached only by a value outside the enum. With no default label above, a compiler that
    // checks switches can point out an enumerator without a case.
    return {};
}

std::string ScreenIdChoices() {
    std::string choices;
    for (const auto& [value, name] : Names) {
        if (value == ScreenId::Back) continue;
        // The separator goes in front of a name once the list holds something, so it starts
        // "Home|Armory|Store" and not with a '|'.
        if (!choices.empty()) choices += '|';
        choices += name;
    }
    return choices;
}

}  // namespace skyrend::ui
