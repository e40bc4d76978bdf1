#pragma once
// The presentation of the running game mode: one object for the whole run, attached by the netcode
// service to every game-mode entity that spawns, match after match. It turns the round values that a
// snapshot changed into the match signals and republishes the mode's timers after every client simulation
// step. It keeps reporting the last mode after that entity went away, until the next one is attached.
// Main thread only.

#include <cstdint>
#include <memory>
#include <optional>
#include <typeindex>

#include "foundation/di/IContainer.h"
#include "foundation/di/IDisposable.h"
#include "foundation/di/Lifecycle.h"
#include "foundation/logging/IZarvoLog.h"
#include "game/modes/IGameMode.h"
#include "game/modes/SurvivalWaves.h"
#include "game/netstate/GameModeNetState.h"
#include "game/netstate/GameModeSurvivalNetState.h"
#include "netcode/entities/GameEntityReference.h"
#include "netcode/service/IEntityFacade.h"
#include "presentation/world/MatchSignals.h"

namespace skyrend::presentation {

class GameModeFacade final : public vireo::IGameModeFacade,
                             public zarvo::IInitialize,
                             public zarvo::IPullInject,
                             public zarvo::IDisposable {
public:
    // Pulled from the container; any may be absent, and is then skipped.
    std::shared_ptr<zarvo::IZarvoLog> Logger;
    std::shared_ptr<GameStateChangedSignal> GameStateChanged;
    std::shared_ptr<PauseStateChangedSignal> PauseStateChanged;
    std::shared_ptr<RoundChangedSignal> RoundChanged;
    std::shared_ptr<TeamScoreChangedSignal> TeamScoreChanged;
    std::shared_ptr<WaveChangedSignal> WaveChanged;
    std::shared_ptr<WaveEnemiesLeftSignal> WaveEnemiesLeft;
    std::shared_ptr<WaveVariantsChangedSignal> WaveVariantsChanged;
    std::shared_ptr<GameTimerChangedSignal> GameTimerChanged;
    std::shared_ptr<TimerStoppedChangedSignal> TimerStoppedChanged;
    std::shared_ptr<PauseTimerChangedSignal> PauseTimerChanged;
    std::shared_ptr<PostGameTickSignal> PostGameTick;

    void PullInject(zarvo::IContainer& container) override;
    void Initialize() override;
    void Dispose() override;

    // The attached mode while its entity lives; none otherwise.
    game::IGameMode* Mode() const;
    // The attached mode's values, or those it had when its entity went away; Idle, false and 0 before
    // any mode was attached.
    game::GameState CurrentState() const;
    bool IsTeamBased() const;
    std::int32_t TeamOneScore() const;
    std::int32_t TeamTwoScore() const;
    std::int32_t Wave() const;

    bool SupportsEntityType(std::type_index entityType) const override;
    // std::invalid_argument for an entity that is not a game mode (a programming error).
    void SetEntity(vireo::INetworkedEntity& entity) override;
    void OnEntitySpawned() override;
    void OnSnapshotReceived() override;
    void OnPreSnapshotReceived(const vireo::ISerializable* previous,
                               const vireo::ISerializable& next) override;
    void OnEntityDespawned() override;

private:
    // The values read from the mode, kept so that a mode whose entity is gone still answers.
    struct ModeValues {
        game::GameState State = game::GameState::Idle;
        game::ModePauseState PauseState = game::ModePauseState::Running;
        bool IsTeamBased = false;
        std::int32_t Team1Score = 0;
        std::int32_t Team2Score = 0;
        std::int32_t Wave = 0;
        double GameTimer = 0.0;
        double PauseTimer = 0.0;
    };

    void OnPostGameTick(const float& stepSeconds);
    void Remember(const game::IGameMode& mode);
    const ModeValues* Values() const;

    vireo::GameEntityReference<vireo::GameEntity> _entity;
    game::IGameMode* _mode = nullptr;
    // Copies of the previous snapshot's state: the record itself goes back to its pool.
    std::optional<game::GameModeNetState> _previousNetState;
    std::optional<game::GameModeSurvivalNetState> _previousSurvivalNetState;
    std::optional<ModeValues> _last;
    bool _subscribed = false;
};

}  // namespace skyrend::presentation
