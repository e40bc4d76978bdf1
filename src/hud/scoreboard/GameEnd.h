#pragma once
// The end-of-round banner. At GameOver it shows the result (victory, defeat or draw for a team game, the
// winning team for a spectator, the winner's name for a free-for-all, the waves survived for a survival
// run), mutes the gameplay sound effects and, after AnimationTime of real time (it runs while the match's
// time scale is 0), hides itself and, outside player-versus-environment games, fires
// GameEndCompletedSignal; then the round-over voice line plays for a player (not a spectator).

#include <memory>
#include <optional>
#include <string>

#include "app/audio/AudioService.h"
#include "engine/GameObject.h"
#include "engine/ui/Text.h"
#include "foundation/di/ZarvoBehaviour.h"
#include "foundation/signals/Signal.h"
#include "hud/scoreboard/ScoreboardSource.h"
#include "hud/state/HudServices.h"
#include "online/client/GameSignals.h"

namespace skyrend::hud {

// The end-of-round banner has finished.
class GameEndCompletedSignal : public zarvo::Signal<> {};

class GameEnd final : public zarvo::ZarvoBehaviour {
public:
    static constexpr const char* FreeForAllVictoryTerm = "game.freeforallvictory";

    // Designer values and references, all optional.
    float AnimationTime = 4.5f;
    engine::GameObject* Banner = nullptr;
    engine::ui::Text* TitleText = nullptr;
    std::shared_ptr<const app::AudioEvent> _roundOverVO;

    // Injected; any may be missing.
    std::shared_ptr<online::GameStateChangedSignal> GameStateChangedSignal;
    std::shared_ptr<hud::GameEndCompletedSignal> GameEndCompletedSignal;
    std::shared_ptr<IHudMatch> Match;
    std::shared_ptr<IScoreboardSource> Source;
    app::AudioService* AudioService = nullptr;

    void OnGameStateChanged(game::GameState state);
    // Hides the banner and, outside player-versus-environment games, announces the end.
    void Complete();

    // The result text for `snapshot` and `info` (player names escaped).
    static std::string ResultText(const ScoreboardSnapshot& snapshot, const HudMatchInfo& info);

protected:
    void Start() override;
    void OnDestroy() override;

private:
    engine::Routine CompleteAfterAnimation();

    bool _isPvE = false;
    bool _hasLocalPlayer = false;
    std::optional<zarvo::ZarvoCoroutine> _routine;
};

}  // namespace skyrend::hud
