#pragma once
// The menu tutorials as data: each names the scripted flow that runs it, the screen it plays on and the
// conditions under which it may start. The list ships as content (Data/MenuTutorials.json), in priority
// order; ParseMenuTutorialList reads it (the game and the content tool alike) and refuses a bad record
// with a message naming it.
//
// {"Tutorials": [{"Name": "OpenStoreTutorial", "Script": "OpenStore",
//                 "RequiredToPlayUntilCompleted": "...",                       (optional)
//                 "Precondition": {"PlayOnScreen": "Home", "MinGamesPlayed": 1, ...}}, ...]}

#include <cstdint>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace skyrend::ui {

enum class MenuTutorialScript : std::int32_t {
    None = 0,
    CollectShards = 1,
    OpenStore = 2,
    CollectDailyItem = 3,
    BuyParagonPack = 4,
    DailyItemPopup = 5,
    OpenValorRoad = 6,
    CollectValorRoadReward = 7,
    EnterNameTutorial = 8,
    PressPlay = 9,
    AutoMatchmake = 10,
    HideFirstPlayAgain = 11,
    OutOfPlayShards = 12,
    OpenClan = 13,
    OpenRecommendedClan = 14,
    CreateClan = 15,
};

// "CollectShards", ...; "Unknown" for a value outside the enum.
const char* MenuTutorialScriptName(MenuTutorialScript script);
std::optional<MenuTutorialScript> MenuTutorialScriptFromName(std::string_view name);

struct MenuTutorialPreCondition {
    std::int32_t PlayOnScreen = 0;
    std::int32_t ValorRequired = 0;  // carried, not evaluated
    std::int32_t ParagonRequired = 0;
    std::int32_t MinGamesPlayed = 0;
    std::int32_t MaxGamesPlayed = std::numeric_limits<std::int32_t>::max();
    std::int32_t MinLevel = 0;
    std::int32_t MaxLevel = std::numeric_limits<std::int32_t>::max();
    bool NeedsAlias = false;
    bool HasShardPack = false;
    bool HasDailyItemAvailable = false;
    bool HasFirstValorRoadItemAvailable = false;
    bool IsOutOfPlayShards = false;
    bool CannotBeInClan = false;
};

// A tutorial; its identity is its name (the backend's tutorial list names it).
struct MenuTutorial {
    std::string Name;
    MenuTutorialScript Script = MenuTutorialScript::None;
    // The name of the tutorial this one requires to replay until it is completed; empty for none.
    std::string RequiredToPlayUntilCompleted;
    MenuTutorialPreCondition Precondition;
};

class MenuTutorialListError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The tutorials of the document, in its order. Throws MenuTutorialListError for a field that is unknown
// or of the wrong kind, a missing or repeated name, a script or screen that does not exist, the script
// None, or a replay link to a tutorial outside the list, to itself or around a cycle.
std::vector<MenuTutorial> ParseMenuTutorialList(const nlohmann::json& document);

}  // namespace skyrend::ui
