#pragma once
// The mode's HUD set-up, once per match once the arena has loaded (at once when it already has): makes the
// mode's round bar from its template under the HUD's content root (the team deathmatch bar for free for
// all and the modes that share its set-up, the capture-the-nuke bar for battle ball, the fuel frenzy and the
// survival bars for theirs; none in practice), fills the mode intro card with the mode's name, its goal line
// and the mutator's name, and tells the scoreboard which column set the mode uses.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "app/audio/AudioEvent.h"
#include "engine/GameObject.h"
#include "foundation/di/IDisposable.h"
#include "foundation/di/Lifecycle.h"
#include "foundation/di/ZarvoBehaviour.h"
#include "foundation/logging/IZarvoLog.h"
#include "foundation/util/CustomColors.h"
#include "hud/scoreboard/ScoreboardSource.h"
#include "hud/state/HudServices.h"
#include "netcode/service/ISceneLoader.h"
#include "online/client/GameSignals.h"
#include "online/client/LoopbackSignals.h"

namespace skyrend::data {
class IDataService;
}
namespace skyrend::app {
class GameModeSpriteAtlas;
}

namespace skyrend::hud {

class ModeIntroView;

// The intro card's texts for a mode: name, description with the goal, the mutator's name (empty for none).
struct ModeIntroTexts {
    std::string Title;
    std::string Description;
    std::string Mutator;
};
ModeIntroTexts ModeIntroTextsFor(zarvo::GameModeType mode, std::int32_t goalLimit, std::int32_t mutatorType);

class GameModeUIController final : public zarvo::IInitialize, public zarvo::IDisposable {
public:
    // Makes a round bar under `parent`; the bar is set up (injected and initialised) by its maker, and
    // disposed by the controller when the bar is an IDisposable.
    using BarTemplate = std::function<zarvo::ZarvoBehaviour*(engine::GameObject& parent)>;
    // The mode family's intro sound and voice line.
    struct IntroAudio {
        std::shared_ptr<const app::AudioEvent> Sfx, Vo;
    };

    // Scene objects and designer data; any may be missing.
    ModeIntroView* ModeIntro = nullptr;
    engine::GameObject* ContentRoot = nullptr;
    BarTemplate TeamDeathmatchBar;
    BarTemplate FuelFrenzyBar;
    BarTemplate CaptureTheNukeBar;
    BarTemplate SurvivalBar;
    IntroAudio FreeForAllIntro, TeamDeathmatchIntro, CaptureTheNukeIntro, FuelFrenzyIntro, SurvivalIntro;
    // Selects the scoreboard's column set; the scoreboard's own hook.
    std::function<void(ScoreboardConfigFamily)> ApplyScoreboardConfig;

    // Injected; any may be missing.
    std::shared_ptr<online::ISkyrendClientService> Match;
    std::shared_ptr<online::ArenaLoadedSignal> ArenaLoadedSignal;
    std::shared_ptr<vireo::ISceneLoader> SceneLoader;
    std::shared_ptr<const zarvo::CustomColors> CustomColors;
    std::shared_ptr<zarvo::IZarvoLog> Logger;
    // The session's mode record gives the intro's icon (by its asset name).
    std::shared_ptr<const data::IDataService> DataService;
    std::shared_ptr<const app::GameModeSpriteAtlas> GameModeIcons;

    void Initialize() override;
    void Dispose() override;

    void OnArenaLoaded();
    zarvo::ZarvoBehaviour* RoundBar() const { return _roundBar; }

private:
    void SetUpIntro(const IntroAudio& audio);
    void MakeRoundBar(const BarTemplate& bar);

    bool _modeSetUp = false;
    bool _listening = false;
    zarvo::ZarvoBehaviour* _roundBar = nullptr;
};

}  // namespace skyrend::hud
