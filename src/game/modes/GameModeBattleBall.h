#pragma once
// Battle ball: two teams, one bomb in play at a time. The bomb spawns at a random "BombSpawn" anchor 10 s
// after the previous one is gone (the game timer stands still meanwhile); pawns pick it up, carry it, throw
// it or drop it when they die, and a team scores by bringing it into the capture point the other team
// defends (the leftmost point is Team1's, the next Team2's). Pick-ups, passes, interceptions, saves, goals
// and assists pay awards; messages 37 to 41 tell clients about the bomb. A tie at the time limit goes to a 60
// s sudden death. Server room thread; clients mirror the state.

#include <cstdint>
#include <map>
#include <vector>

#include "game/core/Vector2D.h"
#include "game/entities/BombEntity.h"
#include "game/entities/EntityMessages.h"
#include "game/modes/BombCapturePointEntity.h"
#include "game/modes/GameModeTeamBase.h"
#include "game/netstate/GameModeBattleBallNetState.h"
#include "netcode/entities/GameEntityReference.h"

namespace skyrend::game {

class BombCaptureAnchor;
class SceneAnchor;

class GameModeBattleBall final : public GameModeTeamBase<GameModeBattleBall, GameModeBattleBallNetState>,
                                 public IBombMode,
                                 public IMessageHandler<PlayerGrabbedBombMessage>,
                                 public IMessageHandler<DropBombMessage>,
                                 public IMessageHandler<PlayerCapturedBombMessage> {
public:
    static constexpr double BombResetDuration = 10.0;
    static constexpr float MaxRadiusToCapturePoint = 18.0f;
    static constexpr double BombDestroyDuration = 5.0;
    static constexpr const char* BombName = "Bomb";
    static constexpr const char* BombSpawnName = "BombSpawn";
    static constexpr const char* BombCapturePointName = "BombCapturePoint";
    static constexpr const char* BombSpawnerName = "BombSpawner";
    static constexpr float GoalSaveMaxDistance = 5.0f;
    static constexpr double AssistMaxDuration = 10.0;
    static constexpr double PassMaxDuration = 3.0;
    static constexpr double PassCooldownDuration = 10.0;
    static constexpr double PickupCooldownDuration = 10.0;
    static constexpr double BombCarrierKillCooldownDuration = 10.0;
    static constexpr float LongPassMinDistance = 20.0f;
    static constexpr double SuddenDeathDuration = 60.0;

    bool OvertimeIsSuddenDeath() const override { return true; }
    bool SuddenDeathPlaysOvertimeSound() const override { return true; }
    double OvertimeDuration() const override { return SuddenDeathDuration; }

    // Accepts only anchors within 18 units of the capture point of the player's own team.
    bool FilterSpawnPoint(SkyrendGameCore& core, PlayerEntity& player, const PlayerSpawnAnchor& anchor,
                          double timeInProgress) override;

    void ReceiveMessage(const PlayerGrabbedBombMessage& message) override;
    void ReceiveMessage(const DropBombMessage& message) override;
    void ReceiveMessage(const PlayerCapturedBombMessage& message) override;
    void SetLastBounceTime(double networkTime) override { LastBounceTime = networkTime; }

    // Messages 40 and 39, also sent by the capture points.
    static void SendExplodedMessage(SkyrendGameCore& core, float x, float y);
    static void SendResetMessage(SkyrendGameCore& core);

    // ---- queries ----
    const std::vector<SceneAnchor*>& BombSpawners() const noexcept { return _bombSpawns; }
    const std::vector<BombCapturePointEntity*>& CapturePoints() const noexcept { return _bombCapturePoints; }
    // The capture point a team defends (server only; none for other teams and on clients).
    BombCapturePointEntity* CapturePointOf(GameTeam team) const;
    // The bomb in play while nobody carries it; none otherwise.
    BombEntity* Bomb() const { return _bombInstance.Get(); }
    PlayerEntity* BombCarrier() const { return _bombCarrier.Get(); }
    PlayerEntity* LastBombHolder() const { return _lastBombHolder.Get(); }
    PlayerEntity* SecondLastBombHolder() const { return _secondLastBombHolder.Get(); }
    double BombRespawnTimeLeft() const;

    // Network time of the next bomb; 0 while none is scheduled.
    double BombRespawnTime = 0.0;
    // Network time of the bomb's last hard bounce.
    double LastBounceTime = 0.0;

    void Reset() override;

protected:
    void OnStart() override;
    void OnDestroy() override;
    void OnStateChanged(GameState newState) override;
    void GameTick(float dt) override;
    vireo::Pooled<GameModeBattleBallNetState> GetEntityState(const vireo::IServerClient* client,
                                                             bool isInitialState) override;
    void SetEntityState(const GameModeBattleBallNetState& state, double timestamp) override;

private:
    void SpawnBomb();
    void DestroyBomb();
    void AwardPassAwards(PlayerEntity* passer, PlayerEntity* receiver, const Vector2D& position);

    std::vector<SceneAnchor*> _bombSpawns;
    std::vector<BombCaptureAnchor*> _bombCaptureAnchors;
    std::vector<BombCapturePointEntity*> _bombCapturePoints;
    vireo::GameEntityReference<BombEntity> _bombInstance;
    PlayerEntity::PlayerRef _bombCarrier;
    std::map<GameTeam, BombCapturePointEntity*> _teamCapturePointLookup;
    bool _hasCapturePointLookup = false;
    PlayerEntity::PlayerRef _lastBombHolder;
    PlayerEntity::PlayerRef _secondLastBombHolder;
    Vector2D _lastDropPosition;
    double _lastDropTime = 0.0;
    double _secondLastDropTime = 0.0;
    bool _wasLastDropThrown = false;
};

}  // namespace skyrend::game
