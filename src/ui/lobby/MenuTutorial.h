#pragma once
// The menus' guided tutorials: each names the scripted flow that runs it, the screen it plays on and the
// conditions under which it may start. MenuTutorialService keeps the tutorials the backend enables for this
// player (in the designer list's priority order), picks the first one that may play on a screen, hands it
// to the scripter and records completions in the player's local user-settings record. A completed
// tutorial replays while a tutorial that requires it (RequiredToPlayUntilCompleted) can itself play; a
// cycle of such links answers false instead of recursing forever.

#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "foundation/di/IDisposable.h"
#include "foundation/di/Lifecycle.h"
#include "foundation/signals/Signal.h"

namespace zarvo {
class IZarvoLog;
}
namespace skyrend::data {
class PlayerCache;
class IDataService;
}  // namespace skyrend::data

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

const char* MenuTutorialScriptName(MenuTutorialScript script);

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

// The designer's tutorials of the first run, in priority order.
std::vector<MenuTutorial> FirstRunTutorials();

class MenuTutorialCompletedSignal : public zarvo::Signal<MenuTutorial> {};

// What the service hands a tutorial to and hears completions from.
class IMenuTutorialScripter {
public:
    virtual ~IMenuTutorialScripter() = default;
    virtual bool IsActive() const = 0;
    virtual void PlayTutorial(const MenuTutorial& tutorial) = 0;
    // The single completion handler (the service's); empty clears it.
    virtual void SetCompletedHandler(std::function<void(const MenuTutorial&)> handler) = 0;
};

class MenuTutorialService final : public zarvo::IInitialize, public zarvo::IDisposable {
public:
    static constexpr std::int32_t FreeItemBundleID = 12;

    explicit MenuTutorialService(std::vector<MenuTutorial> allTutorials);
    ~MenuTutorialService() override;
    MenuTutorialService(const MenuTutorialService&) = delete;
    MenuTutorialService& operator=(const MenuTutorialService&) = delete;

    // Injected.
    std::shared_ptr<data::PlayerCache> PlayerCache;
    std::shared_ptr<data::IDataService> DataService;
    std::shared_ptr<zarvo::IZarvoLog> Logger;
    std::shared_ptr<IMenuTutorialScripter> Scripter;
    std::shared_ptr<MenuTutorialCompletedSignal> CompletedSignal;

    // Builds the enabled list from the backend's tutorial names and hears the scripter's completions.
    void Initialize() override;
    void Dispose() override;

    bool IsActive() const { return Scripter && Scripter->IsActive(); }
    const MenuTutorial* GetTutorialToPlay(std::int32_t currentScreen) const;
    void PlayTutorial(const MenuTutorial& tutorial);
    bool HasCompletedTutorial(const MenuTutorial* tutorial) const;
    void MarkTutorialCompleted(const MenuTutorial* tutorial);
    void DebugEnableAllTutorials() { _tutorials = _allTutorials; }
    void DebugIgnorePreConditions() { _debugIgnorePreConditions = true; }

    const std::vector<MenuTutorial>& Tutorials() const { return _tutorials; }
    bool MeetsPreConditions(const MenuTutorial& tutorial, std::int32_t screen) const;

private:
    bool MeetsPreConditions(const MenuTutorial& tutorial, std::int32_t screen,
                            std::vector<const MenuTutorial*>& visiting) const;
    bool MeetsProfileConditions(const MenuTutorialPreCondition& condition) const;
    void OnTutorialCompleted(const MenuTutorial& tutorial);
    void Error(const std::string& text) const;

    std::vector<MenuTutorial> _allTutorials;
    std::vector<MenuTutorial> _tutorials;
    bool _debugIgnorePreConditions = false;
};

}  // namespace skyrend::ui
