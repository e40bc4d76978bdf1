#pragma once
// The strip above the in-game scoreboard: the game mode's name and icon, the map, the mutator and a timer
// that shows the round's remaining time while it is in progress, a word for the phase before it and the
// results word at the end. The controller paints the current match at Initialize (a player joining
// mid-match sees it at once) and follows the match's signals; at game over it closes the in-game menu
// when the header is on screen. Main thread only.

#include <cstdint>
#include <memory>
#include <string>

#include "app/content/Atlases.h"
#include "data/staticdata/IDataService.h"
#include "engine/Sprite.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "foundation/di/IDisposable.h"
#include "foundation/di/Lifecycle.h"
#include "foundation/di/ZarvoBehaviour.h"
#include "hud/ingamemenu/InGameMenu.h"
#include "hud/scoreboard/GameEnd.h"
#include "hud/state/HudServices.h"
#include "online/client/GameSignals.h"

namespace skyrend::hud {

class ScoreboardHeaderView final : public zarvo::ZarvoBehaviour {
public:
    static constexpr const char* ResultsTerm = "scoreboard.results";

    // Designer references; each may be missing.
    engine::ui::Text* TimerText = nullptr;
    engine::ui::Image* GameModeIcon = nullptr;
    engine::ui::Text* GameModeText = nullptr;
    engine::ui::Text* MapText = nullptr;
    engine::ui::Text* MutatorText = nullptr;

    void SetGameMode(const std::string& mode, std::shared_ptr<engine::Sprite> icon, const std::string& map,
                     const std::string& mutator);
    void SetTimer(const std::string& text);
    // The remaining time as "m:ss", rounded up to a whole second; the label changes at most once a second.
    void SetTimer(double seconds);
    void ShowRoundOver();

private:
    int _previousTimer = -1;
};

class ScoreboardHeaderController final : public zarvo::IInitialize, public zarvo::IDisposable {
public:
    explicit ScoreboardHeaderController(ScoreboardHeaderView* view) : _view(view) {}

    // Injected; any may be missing.
    std::shared_ptr<online::GameModeChangedSignal> GameModeChangedSignal;
    std::shared_ptr<online::GameStateChangedSignal> GameStateChangedSignal;
    std::shared_ptr<online::GameTimerChangedSignal> GameTimerChangedSignal;
    std::shared_ptr<hud::GameEndCompletedSignal> GameEndCompletedSignal;
    std::shared_ptr<hud::NavigationBarSignal> NavigationBarSignal;
    std::shared_ptr<online::ISkyrendClientService> Match;
    std::shared_ptr<const app::GameModeSpriteAtlas> GameModeSpriteAtlas;
    std::shared_ptr<const data::IDataService> DataService;

    void Initialize() override;
    void Dispose() override;

    void ChangeGameMode(const std::string& mapName, const std::string& modeName,
                        const std::string& modeAsset);
    void OnGameModeChanged(std::int32_t modeID);
    void OnGameStateChanged(game::GameState state);
    void OnTimerChanged(double seconds);
    void OnGameCompleted();

private:
    // Paints the mode of `modeID` on the match's map; false when a record is missing.
    bool PaintMode(std::int32_t modeID, std::int32_t mapID);

    ScoreboardHeaderView* _view;
    bool _registered = false;
};

}  // namespace skyrend::hud
