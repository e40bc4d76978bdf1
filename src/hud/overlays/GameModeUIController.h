#pragma once
// The mode's HUD set-up, once per match: fills the mode intro card with the mode's name, its description
// with the goal and the mutator's name; in the fuel frenzy mode it also makes the round state bar from its
// template under the HUD's content root once the arena has loaded (at once when it already has).

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/GameObject.h"
#include "foundation/di/IDisposable.h"
#include "foundation/di/Lifecycle.h"
#include "hud/state/HudServices.h"
#include "netcode/service/ISceneLoader.h"
#include "online/client/GameSignals.h"
#include "online/client/LoopbackSignals.h"

namespace skyrend::hud {

class FFRoundStateBar;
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
    // Makes the round state bar under `parent`; the bar is set up (injected and initialised) by its maker.
    using RoundBarTemplate = std::function<FFRoundStateBar*(engine::GameObject& parent)>;

    // Scene objects and designer data; any may be missing.
    ModeIntroView* ModeIntro = nullptr;
    engine::GameObject* ContentRoot = nullptr;
    RoundBarTemplate RoundStateBar;

    // Injected; any may be missing.
    std::shared_ptr<IHudMatch> Match;
    std::shared_ptr<online::ArenaLoadedSignal> ArenaLoadedSignal;
    std::shared_ptr<vireo::ISceneLoader> SceneLoader;

    void Initialize() override;
    void Dispose() override;

    void OnArenaLoaded();
    FFRoundStateBar* RoundBar() const { return _roundBar; }

private:
    void SetUpMode();
    void MakeRoundBar();

    bool _modeSetUp = false;
    bool _listening = false;
    FFRoundStateBar* _roundBar = nullptr;
};

}  // namespace skyrend::hud
