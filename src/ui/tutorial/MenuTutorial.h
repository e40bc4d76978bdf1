#pragma once
// The menus' guided tutorials: each names the scripted flow that runs it, the screen it plays on and the
// conditions under which it may start. MenuTutorialService keeps the tutorials the backend enables for this
// player (in the designer list's priority order), picks the first one that may play on a screen, hands it
// to the scripter and records completions in the player's local user-settings record. A completed
// tutorial replays while a tutorial that requires it (RequiredToPlayUntilCompleted) can itself play; a
// cycle of such links answers false instead of recursing forever.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "foundation/di/IDisposable.h"
#include "foundation/di/Lifecycle.h"
#include "foundation/signals/Signal.h"
#include "ui/tutorial/MenuTutorialList.h"

namespace zarvo {
class IZarvoLog;
}
namespace skyrend::data {
class PlayerCache;
class IDataService;
}  // namespace skyrend::data

namespace skyrend::ui {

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
