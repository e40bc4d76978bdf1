/*
 * Turns the tutorial list's JSON into MenuTutorial records, or throws at the first thing it does
 * not accept. Records are read in order: names and scripts through small checked helpers, the
 * precondition through two tables that pair a key with the member it fills. Once the list is
 * complete a second pass follows the replay links, because a link may name a later record. The
 * script name table serves both directions, from enum to text and back.
 */
#include "ui/tutorial/MenuTutorialList.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <utility>

#include <nlohmann/json.hpp>

#include "ui/menus/ScreenIds.h"

namespace skyrend::ui {

namespace {

using nlohmann::json;

// The position is the enum's value: entry 2, "OpenStore", is MenuTutorialScript::OpenStore = 2.
// Both lookups below cast between index and enum, so a new script needs its name at the matching
// position and a larger array size.
constexpr std::array<const char*, 16> ScriptNames{"None",
                                                  "CollectShards",
                                                  "OpenStore",
                                                  "CollectDailyItem",
                                                  "BuyParagonPack",
                                                  "DailyItemPopup",
                                                  "OpenValorRoad",
                                                  "CollectValorRoadReward",
                                                  "EnterNameTutorial",
                                                  "PressPlay",
                                                  "AutoMatchmake",
                                                  "HideFirstPlayAgain",
                                                  "OutOfPlayShards",
                                                  "OpenClan",
                                                  "OpenRecommendedClan",
                                                  "CreateClan"};

using Condition = MenuTutorialPreCondition;
// ReadCondition finds the key here and writes through the member pointer, so a new numeric
// condition needs an entry and a larger array size. Apart from PlayOnScreen, a key in neither
// table is refused.
constexpr std::array<std::pair<const char*, std::int32_t Condition::*>, 6> NumberFields{{
    {"ValorRequired", &Condition::ValorRequired},
    {"ParagonRequired", &Condition::ParagonRequired},
    {"MinGamesPlayed", &Condition::MinGamesPlayed},
    {"MaxGamesPlayed", &Condition::MaxGamesPlayed},
    {"MinLevel", &Condition::MinLevel},
    {"MaxLevel", &Condition::MaxLevel},
}};
constexpr std::array<std::pair<const char*, bool Condition::*>, 6> FlagFields{{
    {"NeedsAlias", &Condition::NeedsAlias},
    {"HasShardPack", &Condition::HasShardPack},
    {"HasDailyItemAvailable", &Condition::HasDailyItemAvailable},
    {"HasFirstValorRoadItemAvailable", &Condition::HasFirstValorRoadItemAvailable},
    {"IsOutOfPlayShards", &Condition::IsOutOfPlayShards},
    {"CannotBeInClan", &Condition::CannotBeInClan},
}};

[[noreturn]] void Refuse(const std::string& where, const std::string& what) {
    throw MenuTutorialListError(where + ": " + what);
}

// The result is not empty: a missing key, another type and "" are each refused. The replay link
// depends on this, since an empty link in a MenuTutorial means none; a record without a link
// leaves the key out.
std::string Text(const json& record, const char* key, const std::string& where) {
    const auto found = record.find(key);
    if (found == record.end()) Refuse(where, std::string("no \"") + key + "\"");
    if (!found->is_string() || found->get<std::string>().empty())
        Refuse(where, std::string("\"") + key + "\" is not a name");
    return found->get<std::string>();
}

MenuTutorialPreCondition ReadCondition(const json& fields, const std::string& where) {
    if (!fields.is_object()) Refuse(where, "\"Precondition\" is not an object");
    // Starts from the struct's defaults, so a key that is left out does not restrict: an absent
    // minimum is 0 and an absent maximum the largest int32.
    MenuTutorialPreCondition condition;
    bool hasScreen = false;
    for (const auto& item : fields.items()) {
        const std::string& key = item.key();
        const json& value = item.value();
        const std::string field = "\"" + key + "\"";
        if (key == "PlayOnScreen") {
            const auto screen = value.is_string() ? ScreenIdFromName(value.get<std::string>()) : std::nullopt;
            if (!screen || *screen == ScreenId::Back)
                Refuse(where, field + " is not a screen: " + value.dump());
            condition.PlayOnScreen = static_cast<std::int32_t>(*screen);
            hasScreen = true;
            continue;
        }
        const auto number = std::find_if(NumberFields.begin(), NumberFields.end(),
                                         [&key](const auto& entry) { return key == entry.first; });
        if (number != NumberFields.end()) {
            // The range is tested in 64 bits before the value is narrowed: 2147483648 is refused
            // here, as it would not fit the int32 member. A value such as 3.0 fails the integer
            // test.
            if (!value.is_number_integer() || value.get<std::int64_t>() < 0 ||
                value.get<std::int64_t>() > std::numeric_limits<std::int32_t>::max())
                Refuse(where, field + " is not a whole number from 0: " + value.dump());
            condition.*(number->second) = value.get<std::int32_t>();
            continue;
        }
        const auto flag = std::find_if(FlagFields.begin(), FlagFields.end(),
                                       [&key](const auto& entry) { return key == entry.first; });
        if (flag == FlagFields.end()) Refuse(where, "unknown condition " + field);
        if (!value.is_boolean()) Refuse(where, field + " is not true or false");
        condition.*(flag->second) = value.get<bool>();
    }
    if (!hasScreen) Refuse(where, "no \"PlayOnScreen\"");
    // Compared once all keys are read, so their order does not matter. MinLevel 5 alone passes
    // against the default maximum, MinLevel 5 with MaxLevel 3 is refused, and equal bounds are
    // allowed.
    if (condition.MinGamesPlayed > condition.MaxGamesPlayed || condition.MinLevel > condition.MaxLevel)
        Refuse(where, "a minimum above its maximum");
    return condition;
}

// The pointer leads into the vector's storage and can go stale when the list grows. The parser
// only tests it for null while adding, and follows it only once the list is complete.
const MenuTutorial* Named(const std::vector<MenuTutorial>& list, const std::string& name) {
    const auto found =
        std::find_if(list.begin(), list.end(), [&name](const MenuTutorial& t) { return t.Name == name; });
    return found != list.end() ? &*found : nullptr;
}

}  // namespace

const char* MenuTutorialScriptName(MenuTutorialScript script) {
    const auto index = static_cast<std::int32_t>(script);
    if (index < 0 || index >= static_cast<std::int32_t>(ScriptNames.size())) return "Unknown";
    return ScriptNames[static_cast<std::size_t>(index)];
}

// The match is exact, case included. "None" is found like the others and gives
// MenuTutorialScript::None, not an empty result, so the parser refuses it separately.
std::optional<MenuTutorialScript> MenuTutorialScriptFromName(std::string_view name) {
    const auto found = std::find(ScriptNames.begin(), ScriptNames.end(), name);
    if (found == ScriptNames.end()) return std::nullopt;
    return static_cast<MenuTutorialScript>(std::distance(ScriptNames.begin(), found));
}

std::vector<MenuTutorial> ParseMenuTutorialList(const json& document) {
    if (!document.is_object() || !document.contains("Tutorials") || !document.at("Tutorials").is_array())
        throw MenuTutorialListError("no \"Tutorials\" list");
    std::vector<MenuTutorial> list;
    for (const json& record : document.at("Tutorials")) {
        // Errors give the record's position until its name is read: with two records accepted, the
        // next one is "tutorial 3".
        std::string where = "tutorial " + std::to_string(list.size() + 1);
        if (!record.is_object()) Refuse(where, "not an object");
        MenuTutorial tutorial;
        tutorial.Name = Text(record, "Name", where);
        where = tutorial.Name;
        if (Named(list, tutorial.Name) != nullptr) Refuse(where, "named twice");
        for (const auto& [key, value] : record.items())
            if (key != "Name" && key != "Script" && key != "RequiredToPlayUntilCompleted" &&
                key != "Precondition")
                Refuse(where, "unknown field \"" + key + "\"");
        const std::string script = Text(record, "Script", where);
        const auto parsed = MenuTutorialScriptFromName(script);
        if (!parsed) Refuse(where, "no script " + script);
        if (*parsed == MenuTutorialScript::None) Refuse(where, "the script None runs nothing");
        tutorial.Script = *parsed;
        if (record.contains("RequiredToPlayUntilCompleted"))
            tutorial.RequiredToPlayUntilCompleted = Text(record, "RequiredToPlayUntilCompleted", where);
        if (!record.contains("Precondition")) Refuse(where, "no \"Precondition\"");
        tutorial.Precondition = ReadCondition(record.at("Precondition"), where);
        list.push_back(std::move(tutorial));
    }
    // Every replay link names another tutorial of the list, and following the links ends.
    for (const MenuTutorial& tutorial : list) {
        const MenuTutorial* at = &tutorial;
        // Without a cycle, a list of n tutorials has chains of at most n - 1 links. For A to B to
        // A, n is 2: steps 0 and 1 move to B and back to A, and step 2 reaches the limit and
        // refuses the list. A tutorial that links to itself is caught at once by next == at.
        for (std::size_t steps = 0; !at->RequiredToPlayUntilCompleted.empty(); ++steps) {
            const MenuTutorial* next = Named(list, at->RequiredToPlayUntilCompleted);
            if (next == nullptr)
                Refuse(at->Name, "\"RequiredToPlayUntilCompleted\" names no tutorial of the list: " +
                                     at->RequiredToPlayUntilCompleted);
            if (next == at || steps >= list.size())
                Refuse(tutorial.Name, "its \"RequiredToPlayUntilCompleted\" links go round in a cycle");
            at = next;
        }
    }
    return list;
}

}  // namespace skyrend::ui
