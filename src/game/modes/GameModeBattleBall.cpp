/*
 * Runs the battle-ball round on the server as a cycle: a bomb spawns, is carried, dropped or
 * thrown, is captured, and after a delay spawns again. The bomb is tracked either as a loose
 * entity or through its carrier, and GameTick starts the next spawn only when both are empty and
 * no capture point holds it. Grab, drop and capture messages move it between these states. They
 * also keep the last two holders and drop times, from which passes, goals and assists are judged.
 * Clients only collect the spawn anchors and mirror the respawn time.
 */
#include "game/modes/GameModeBattleBall.h"

#include <algorithm>
#include <cmath>

#include "game/arena/Arena.h"
#include "game/arena/BombCaptureAnchor.h"
#include "game/arena/PlayerSpawnAnchor.h"
#include "game/arena/SceneAnchor.h"
#include "game/core/IMatchRoom.h"
#include "game/core/KillScoring.h"
#include "game/core/SkyrendGameCore.h"
#include "game/core/SkyrendNetworkMessages.h"
#include "game/entities/BombMessages.h"
#include "game/modes/BombSpawnerEntity.h"

namespace skyrend::game {
namespace {

constexpr float DropHeightOffset = 0.5f;
// Squared limits spare a square root: 20 units becomes 400 here, and 5 units becomes 25 below.
constexpr float LongPassMinDistanceSqr =
    GameModeBattleBall::LongPassMinDistance * GameModeBattleBall::LongPassMinDistance;
constexpr float GoalSaveMaxDistanceSqr =
    GameModeBattleBall::GoalSaveMaxDistance * GameModeBattleBall::GoalSaveMaxDistance;

// Sends one message to the room; `body` writes the payload between BeginMessage and EndMessage.
// Without a room nothing is sent and `body` never runs.
template <class Body>
void BroadcastReliable(SkyrendGameCore& core, SkyrendNetworkMessages type, Body&& body) {
    IMatchRoom* room = core.Room();
    if (room == nullptr) return;
    vireo::Pooled<vireo::DataWriter> writer = room->BeginMessage(MessageId(type));
    body(*writer);
    room->EndMessage(std::move(writer), vireo::QoSChannel::Reliable);
}

// Null when the core's arena is of another type; OnStart then finds no anchors.
const Arena* ArenaOf(const SkyrendGameCore& core) {
    return dynamic_cast<const Arena*>(&core.GameArena());
}

}  // namespace

void GameModeBattleBall::SendExplodedMessage(SkyrendGameCore& core, float x, float y) {
    SendBombExplodedMessage(core, Vector2D(x, y));
}

void GameModeBattleBall::SendResetMessage(SkyrendGameCore& core) {
    SendBombResetMessage(core);
}

void GameModeBattleBall::Reset() {
    GameModeTeamBase::Reset();
    _bombSpawns.clear();
    _bombCaptureAnchors.clear();
    _bombCapturePoints.clear();
    _bombInstance = {};
    _bombCarrier = {};
    _teamCapturePointLookup.clear();
    _hasCapturePointLookup = false;
    _lastBombHolder = {};
    _secondLastBombHolder = {};
    _lastDropPosition = Vector2D::Zero;
    _lastDropTime = _secondLastDropTime = 0.0;
    _wasLastDropThrown = false;
    BombRespawnTime = 0.0;
    LastBounceTime = 0.0;
}

void GameModeBattleBall::OnStart() {
    GameModeTeamBase::OnStart();
    SkyrendGameCore* core = ModeCore();
    if (core == nullptr) return;
    const Arena* arena = ArenaOf(*core);
    _bombSpawns.clear();
    // Done before the server check because clients read these anchors through BombSpawners().
    if (arena != nullptr) arena->FindAnchorsWithTag(BombSpawnName, _bombSpawns);
    if (!core->IsServer()) return;

    _teamCapturePointLookup.clear();
    // Set even when the arena has no capture anchors, so FilterSpawnPoint can tell a missing table
    // from a team without a point.
    _hasCapturePointLookup = true;
    _bombCaptureAnchors.clear();
    if (arena != nullptr) arena->FindAnchorsOfType(_bombCaptureAnchors);
    // Whole-unit X decides the order, so points a fraction apart keep their authored order.
    std::stable_sort(_bombCaptureAnchors.begin(), _bombCaptureAnchors.end(),
                     [](const BombCaptureAnchor* a, const BombCaptureAnchor* b) {
                         // Truncation goes toward zero: -12.9 and -12.3 both become -12 and tie,
                         // and so do -0.6 and 0.4. The stable sort then leaves tied anchors in the
                         // order found.
                         return std::trunc(a->Position.X) < std::trunc(b->Position.X);
                     });
    const auto* pointTemplate =
        core->Engine().EntityTable().FindByName<BombCapturePointEntity>(BombCapturePointName);
    if (pointTemplate == nullptr && !_bombCaptureAnchors.empty())
        core->Logger().LogError("Missing entity template {0}", BombCapturePointName);
    for (std::size_t i = 0; pointTemplate != nullptr && i < _bombCaptureAnchors.size(); ++i) {
        BombCapturePointEntity& point = core->Instantiate<BombCapturePointEntity>(pointTemplate);
        point.SetPosition(_bombCaptureAnchors[i]->Position);
        // GameTeam holds eight team bits; further points defend no team.
        const auto team = i < 8 ? static_cast<GameTeam>(1u << i) : GameTeam::None;
        // The sorted index picks the team bit: index 0 gives 1, index 1 gives 2, index 2 gives 4.
        // The team is set before Spawn, so the point never enters play unassigned.
        point.SetTeam(team);
        // Points past the eighth share the None key, so the lookup keeps the last of them while
        // _bombCapturePoints holds them all.
        _teamCapturePointLookup[team] = &point;
        _bombCapturePoints.push_back(&point);
        core->Spawn(point);
    }
    const auto* spawnerTemplate = core->Engine().EntityTable().FindByName<BombSpawnerEntity>(BombSpawnerName);
    if (spawnerTemplate == nullptr && !_bombSpawns.empty())
        core->Logger().LogError("Missing entity template {0}", BombSpawnerName);
    for (const SceneAnchor* anchor : _bombSpawns) {
        if (spawnerTemplate == nullptr) break;
        BombSpawnerEntity& spawner = core->Instantiate<BombSpawnerEntity>(spawnerTemplate);
        spawner.SetPosition(anchor->Position);
        core->Spawn(spawner);
    }
}

void GameModeBattleBall::OnDestroy() {
    SkyrendGameCore* core = ModeCore();
    // Only the server created the points, so only it despawns them. This must come before the
    // lists are cleared, as they are the mode's only record of them.
    if (core != nullptr && core->IsServer()) {
        for (BombCapturePointEntity* point : _bombCapturePoints) {
            if (!vireo::GameEntity::IsValid(point)) continue;
            core->Despawn(*point);
            point->Destroy();
        }
    }
    _bombCapturePoints.clear();
    _teamCapturePointLookup.clear();
    GameModeTeamBase::OnDestroy();
}

BombCapturePointEntity* GameModeBattleBall::CapturePointOf(GameTeam team) const {
    const auto found = _teamCapturePointLookup.find(team);
    return found != _teamCapturePointLookup.end() ? found->second : nullptr;
}

// Means something only while a bomb is scheduled; with BombRespawnTime at 0 the result is just the
// negated clock.
double GameModeBattleBall::BombRespawnTimeLeft() const {
    return BombRespawnTime - GameModeLogic::Now();
}

void GameModeBattleBall::OnStateChanged(GameState newState) {
    GameModeTeamBase::OnStateChanged(newState);
    if (newState == GameState::Progress) {
        // A time one second in the past sends the next GameTick to its spawn branch, so a round
        // opens without the ten-second wait.
        BombRespawnTime = GameModeLogic::Now() - 1.0;
    } else if (!GameStateExtensions::IsInProgress(newState)) {
        DestroyBomb();
    }
}

void GameModeBattleBall::DestroyBomb() {
    SkyrendGameCore* core = ModeCore();
    // The reference is emptied before the entity is despawned, so the mode no longer points at a
    // bomb that is going away. Does nothing when no loose bomb exists.
    BombEntity* bomb = _bombInstance.Get();
    _bombInstance = {};
    if (bomb == nullptr || core == nullptr) return;
    core->Despawn(*bomb);
    bomb->Destroy();
}

void GameModeBattleBall::GameTick(float dt) {
    GameModeTeamBase::GameTick(dt);
    // During a point's one-second hold the bomb is neither loose nor carried, so without this
    // check the respawn countdown would start before the goal is scored.
    if (std::any_of(_bombCapturePoints.begin(), _bombCapturePoints.end(),
                    [](const BombCapturePointEntity* point) { return point->HasBomb(); }))
        return;
    if (_bombInstance.Get() != nullptr || _bombCarrier.Get() != nullptr) return;
    const double now = GameModeLogic::Now();
    // Near zero means nothing is scheduled yet. If the bomb is lost at 50, this stores 60 and
    // stops the game timer; ticks up to 60 do nothing, and the first one after it restarts the
    // timer and spawns. SpawnBomb sets the time back to 0, ready for the next loss.
    if (BombRespawnTime < static_cast<double>(MathUtils::EPSILON)) {
        BombRespawnTime = now + BombResetDuration;
        SetTimerStopped(true);
    } else if (BombRespawnTime < now) {
        SetTimerStopped(false);
        SpawnBomb();
    }
}

void GameModeBattleBall::SpawnBomb() {
    SkyrendGameCore* core = ModeCore();
    // Leaving early keeps BombRespawnTime in the past, so GameTick tries again on its next pass.
    // The empty check also keeps the count given to the random pick above zero.
    if (core == nullptr || _bombSpawns.empty()) return;
    const auto* bombTemplate = core->Engine().EntityTable().FindByName<BombEntity>(BombName);
    if (bombTemplate == nullptr) {
        core->Logger().LogError("Missing entity template {0}", BombName);
        return;
    }
    const SceneAnchor* anchor = _bombSpawns[static_cast<std::size_t>(
        core->RNG().Next(static_cast<std::int32_t>(_bombSpawns.size())))];
    BombEntity& bomb = core->Instantiate<BombEntity>(bombTemplate);
    bomb.SetPosition(anchor->Position);
    core->Spawn(bomb);
    _bombInstance = vireo::GameEntityReference<BombEntity>(&bomb);
    BombRespawnTime = 0.0;
    // A new bomb carries no history: its first pick-up finds no passer, and a goal cannot credit
    // an assist from the previous bomb.
    _lastBombHolder = {};
    _secondLastBombHolder = {};
    LastBounceTime = _lastDropTime = _secondLastDropTime = 0.0;
    _wasLastDropThrown = false;
    _lastDropPosition = Vector2D::Zero;
}

void GameModeBattleBall::ReceiveMessage(const PlayerGrabbedBombMessage& message) {
    SkyrendGameCore* core = ModeCore();
    if (core == nullptr) return;
    // The shift must come before _lastBombHolder is overwritten. If A throws and B catches, the
    // pair becomes A then B. If B then drops it and picks it up again, both are B, and A can no
    // longer earn the assist.
    _secondLastBombHolder = _lastBombHolder;
    _bombCarrier = PlayerEntity::PlayerRef(message.Player);
    _lastBombHolder = PlayerEntity::PlayerRef(message.Player);
    // Clients receive 0 when the message names no player.
    const std::uint16_t id = message.Player != nullptr ? message.Player->PlayerID : 0;
    BroadcastReliable(*core, SkyrendNetworkMessages::MsgBombPickedUp,
                      [id](vireo::IDataWriter& writer) { writer.WriteUInt16(id); });
    AwardPassAwards(_secondLastBombHolder.Get(), message.Player, message.Position);
}

void GameModeBattleBall::ReceiveMessage(const DropBombMessage& message) {
    SkyrendGameCore* core = ModeCore();
    if (core == nullptr) return;
    const auto* bombTemplate = core->Engine().EntityTable().FindByName<BombEntity>(BombName);
    BombEntity* bomb = nullptr;
    if (bombTemplate != nullptr) {
        bomb = &core->Instantiate<BombEntity>(bombTemplate);
        bomb->SetPosition(message.Position + Vector2D(0.0f, DropHeightOffset));
        bomb->SetSleeping(false);
        bomb->SetVelocity(message.Velocity);
        bomb->SetResetTime(BombDestroyDuration);
        // The holder is set before Spawn because a capture point accepts a loose bomb by the team
        // that last held it.
        if (message.Player != nullptr) bomb->SetHolder(*message.Player);
        core->Spawn(*bomb);
    } else {
        core->Logger().LogError("Missing entity template {0}", BombName);
    }
    // Stores the drop point without the half-unit lift given to the entity; pass length and goal
    // distance are measured from it.
    _lastDropPosition = message.Position;
    // Shift first, then stamp the new time: the capture handler needs both of the last two drops.
    _secondLastDropTime = _lastDropTime;
    _lastDropTime = GameModeLogic::Now();
    _bombCarrier = {};
    _wasLastDropThrown = message.IsThrow;
    // The carrier was cleared just above, so this reference now tells GameTick that a bomb is in
    // play. If the template was missing it is empty, and the next tick schedules a new bomb.
    _bombInstance = vireo::GameEntityReference<BombEntity>(bomb);
    if (message.Player != nullptr) {
        const std::uint16_t id = message.Player->PlayerID;
        const auto team = static_cast<std::uint16_t>(message.Player->Team);
        BroadcastReliable(*core, SkyrendNetworkMessages::MsgBombDropped,
                          [id, team](vireo::IDataWriter& writer) {
                              writer.WriteUInt16(id);
                              writer.WriteUInt16(team);
                          });
    }
}

// Judges a change of holder. A caught throw between teammates pays the passer, and a bomb taken
// from the other team pays the receiver. Picking up one's own bomb pays nobody, nor does a bomb
// without an earlier holder.
void GameModeBattleBall::AwardPassAwards(PlayerEntity* passer, PlayerEntity* receiver,
                                         const Vector2D& position) {
    SkyrendGameCore* core = ModeCore();
    if (core == nullptr || passer == nullptr || receiver == nullptr || passer->PlayerID == receiver->PlayerID)
        return;
    const double now = GameModeLogic::Now();
    const bool sameTeam = passer->CompareTeam(receiver);
    if (_wasLastDropThrown && sameTeam && now < _lastDropTime + PassCooldownDuration &&
        now > passer->LastTimePassAward + PassCooldownDuration) {
        // The limit itself counts as long. A throw from (0, 0) caught at (12, 15) gives 369, a
        // short pass worth 0.25; caught at (12, 16) it gives exactly 400, a long pass worth 0.5.
        const bool shortPass = (_lastDropPosition - position).SquareMagnitude() < LongPassMinDistanceSqr;
        KillScoring::GiveAward(*core, *passer, receiver,
                               shortPass ? AwardActionType::ShortPass : AwardActionType::LongPass,
                               KillScoring::GetXP(*core, shortPass ? 0.25f : 0.5f), 0);
        // Starts this passer's own cooldown; other players' passes are not held back by it.
        passer->LastTimePassAward = now;
        return;
    }
    // Teammates whose catch earned no pass award stop here, so only a bomb won from the other team
    // goes on. The cooldown belongs to the receiver.
    if (sameTeam || now <= receiver->LastTimePickupAward + PickupCooldownDuration) return;
    const GameTeam defended = receiver->Team == GameTeam::Team1 ? GameTeam::Team2 : GameTeam::Team1;
    const BombCapturePointEntity* point = CapturePointOf(defended);
    const bool save =
        point != nullptr && (point->Position() - position).SquareMagnitude() < GoalSaveMaxDistanceSqr;
    KillScoring::GiveAward(*core, *receiver, passer,
                           save ? AwardActionType::NiceSave : AwardActionType::BombPickup,
                           KillScoring::GetXP(*core, save ? 1.0f : 0.5f), 0);
    receiver->LastTimePickupAward = now;
}

void GameModeBattleBall::ReceiveMessage(const PlayerCapturedBombMessage& message) {
    SkyrendGameCore* core = ModeCore();
    if (core == nullptr) return;
    _bombCarrier = {};
    // Both times are copied before AddScore, so nothing the new score sets off can change the
    // bounce comparison below.
    const double lastBounceTime = LastBounceTime;
    const double lastDropTime = _lastDropTime;
    AddScore(message.Team);
    const std::uint32_t pointID =
        message.CapturePoint != nullptr ? message.CapturePoint->NetworkID().Value : 0;
    BroadcastReliable(*core, SkyrendNetworkMessages::MsgBombScored, [&](vireo::IDataWriter& writer) {
        writer.WriteUInt16(message.PlayerID);
        writer.WriteUInt32(pointID);
    });
    // The team's score and the message above stand even if the scorer can no longer be found; only
    // the personal rewards are skipped.
    PlayerEntity* scorer = core->FindPlayerByID(message.PlayerID);
    if (scorer != nullptr) {
        scorer->AddCapture();
        KillScoring::GiveAward(*core, *scorer, nullptr, AwardActionType::Goal,
                               KillScoring::GetXP(*core, 3.0f), 0);
        const Vector2D pointPosition =
            message.CapturePoint != nullptr ? message.CapturePoint->Position() : Vector2D::Zero;
        // The distance is passed squared, from the last drop to the point. The last argument is
        // true when the bomb bounced hard after that drop.
        core->Rules().ProcessGoalScored(*core, *scorer, (_lastDropPosition - pointPosition).SquareMagnitude(),
                                        lastBounceTime > lastDropTime);
    }
    PlayerEntity* assistant = _secondLastBombHolder.Get();
    // The window must start at the assistant's own drop. Say A drops at 100 and B picks up. If B
    // dunks, A's drop is still the latest, so the window ends at 110. If B throws at 104, that
    // throw is the latest drop and A's is the second latest, so the window again ends at 110.
    const double windowStart = message.WasBombDunked ? _lastDropTime : _secondLastDropTime;
    // Looking the ID up again confirms that the remembered player is still the one in the match,
    // and the team check rules out an opponent who lost the bomb to the scorer.
    if (assistant != nullptr && assistant->PlayerID != message.PlayerID &&
        core->FindPlayerByID(assistant->PlayerID) == assistant && assistant->CompareTeam(message.Team) &&
        GameModeLogic::Now() < windowStart + AssistMaxDuration) {
        KillScoring::GiveAward(*core, *assistant, scorer, AwardActionType::GoalAssist,
                               KillScoring::GetXP(*core, 1.0f), 0);
        core->Rules().ProcessGoalAssist(*core, *assistant);
    }
}

bool GameModeBattleBall::FilterSpawnPoint(SkyrendGameCore& core, PlayerEntity& player,
                                          const PlayerSpawnAnchor& anchor, double) {
    // Only the server's OnStart builds the table; until then, and after Reset, each anchor is
    // refused.
    if (!_hasCapturePointLookup) {
        core.Logger().LogError("Capture point lookup table not set up.");
        return false;
    }
    const BombCapturePointEntity* point = CapturePointOf(player.Team);
    // A team without a capture point has no acceptable anchor. Exactly 18 units is already too
    // far.
    return point != nullptr && (point->Position() - anchor.Position).Magnitude() < MaxRadiusToCapturePoint;
}

vireo::Pooled<GameModeBattleBallNetState> GameModeBattleBall::GetEntityState(
    const vireo::IServerClient* client, bool isInitialState) {
    vireo::Pooled<GameModeBattleBallNetState> state =
        GameModeTeamBase::GetEntityState(client, isInitialState);
    // Sent as an absolute network time, so clients work out the countdown themselves in
    // BombRespawnTimeLeft.
    state->BombRespawnTime = BombRespawnTime;
    return state;
}

void GameModeBattleBall::SetEntityState(const GameModeBattleBallNetState& state, double timestamp) {
    GameModeTeamBase::SetEntityState(state, timestamp);
    BombRespawnTime = state.BombRespawnTime;
}

}  // namespace skyrend::game
