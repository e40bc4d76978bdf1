#pragma once
// The end-of-match banner. At GameOver a player sees the outcome (victory, defeat or draw from their side,
// or the survival result) with the two headline scores and a results line, its sounds and voice line, and
// the gameplay sound effects are muted; after AnimationTime of unscaled frame time (it runs while the
// match's time scale is 0) the banner hides and, outside player-versus-environment games,
// GameEndCompletedSignal fires; then the round-over voice line plays. A spectator gets no banner: the
// completion fires at once and again after the wait.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/audio/AudioService.h"
#include "engine/GameObject.h"
#include "engine/animation/Animator.h"
#include "engine/ui/Text.h"
#include "foundation/di/Lifecycle.h"
#include "foundation/di/ZarvoBehaviour.h"
#include "foundation/signals/Signal.h"
#include "foundation/util/ILocalization.h"
#include "hud/scoreboard/ScoreboardSource.h"
#include "online/client/GameSignals.h"

namespace skyrend::hud {

// The end-of-round banner has finished.
class GameEndCompletedSignal : public zarvo::Signal<> {};

class GameEnd final : public zarvo::ZarvoBehaviour, public zarvo::IInitialize {
public:
    static constexpr const char* FreeForAllVictoryTerm = "game.freeforallvictory";
    static const int VictoryTrigger;
    static const int DefeatTrigger;
    static const int DrawTrigger;
    static const int SurvivalTrigger;

    enum class Result { Victory, Defeat, Draw, Survival };
    // What the banner shows for a player; a text left empty leaves its label as it was.
    struct Outcome {
        Result Kind = Result::Draw;
        std::string FriendlyScore;
        std::string EnemyScore;
        std::string Results;
        std::string Survival;
    };
    // `lastTimer` is the last game timer in seconds; `localization` names the time units (none: the
    // results line of a survival run is left).
    static Outcome Decide(const ScoreboardSnapshot& match, double lastTimer,
                          const zarvo::ILocalization* localization);

    // Designer values and references.
    float AnimationTime = 4.5f;
    engine::GameObject* Banner = nullptr;
    engine::Animator* Animator = nullptr;
    engine::ui::Text* FriendlyScoreText = nullptr;
    engine::ui::Text* EnemyScoreText = nullptr;
    engine::ui::Text* ResultsText = nullptr;
    std::vector<engine::ui::Text*> SurvivalTexts;
    // Where the banner has no clips of its own: the outcome's word ("outro.victory", ...).
    engine::ui::Text* OutcomeText = nullptr;
    std::shared_ptr<const app::AudioEvent> _victorySfx, _victoryVO, _defeatSfx, _defeatVO, _drawSfx, _drawVO,
        _survivalSfx, _survivalVO, _roundOverVO;

    // Injected; without the match, the banner, the animator or a score label the state change is ignored.
    std::shared_ptr<online::GameStateChangedSignal> GameStateChangedSignal;
    std::shared_ptr<online::GameTimerChangedSignal> GameTimerChangedSignal;
    std::shared_ptr<hud::GameEndCompletedSignal> GameEndCompletedSignal;
    std::shared_ptr<online::ISkyrendClientService> Source;
    std::shared_ptr<const zarvo::ILocalization> Localization;
    app::AudioService* AudioService = nullptr;

    void Initialize() override;
    void OnGameStateChanged(const game::GameState& state);
    void OnGameTimerChanged(const double& time) { _lastTimer = time; }
    // Hides the banner and, outside player-versus-environment games, announces the end.
    void Complete();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    engine::Routine CompleteAfterAnimation();
    void Play(const std::shared_ptr<const app::AudioEvent>& sound);

    double _lastTimer = 0.0;
    bool _isPvE = false;
    bool _hasLocalPlayer = false;
    bool _initialized = false;
    std::optional<zarvo::ZarvoCoroutine> _routine;
};

}  // namespace skyrend::hud
