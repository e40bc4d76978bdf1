/*
 * Runs a goal that takes in the bomb, holds it for CaptureDelay and then scores. The server update
 * first looks for a carrier in range, then for a loose bomb; either way PutBombIn records the
 * scorer and starts the hold. When it ends, Score informs the game mode, creates the explosion and
 * sends the reset. Clients receive just the team and whether the bomb is inside.
 */
#include "game/modes/BombCapturePointEntity.h"

#include <string>

#include "game/core/SkyrendGameCore.h"
#include "game/entities/BombEntity.h"
#include "game/entities/PawnEntity.h"
#include "game/entities/PlayerEntity.h"
#include "game/entities/ProjectileEntity.h"
#include "game/modes/GameModeBattleBall.h"
#include "netcode/commands/IDebugDrawer.h"

namespace skyrend::game {
namespace {

// Squared, to match the squared distances in OnServerUpdate and spare a square root.
constexpr float CarriedScoreDistanceSqr =
    BombCapturePointEntity::CapturePointRadius * BombCapturePointEntity::CapturePointRadius;
// A loose bomb has to come closer than a carried one.
constexpr float ThrownScoreDistanceSqr = 2.0f;

// SetEntityState casts a raw number to GameTeam, so a value without a case here is possible and
// shows as a question mark.
const char* TeamName(GameTeam team) {
    switch (team) {
        case GameTeam::None:
            return "None";
        case GameTeam::Team1:
            return "Team1";
        case GameTeam::Team2:
            return "Team2";
        case GameTeam::Team3:
            return "Team3";
        case GameTeam::Team4:
            return "Team4";
        case GameTeam::All:
            return "All";
    }
    return "?";
}

}  // namespace

void BombCapturePointEntity::Reset() {
    PropEntity::Reset();
    _team = Unassigned;
    _hasBomb = false;
    _holdTime = 0.0;
    _scoringPlayerID = 0;
    _scoringTeam = GameTeam::None;
    _bombDunked = false;
}

// Starts the hold period that OnServerUpdate checks. Both callers make sure the player is not
// null, and the ID and team are copied here, so Score needs no player pointer later.
void BombCapturePointEntity::PutBombIn(PlayerEntity* player, bool dunked) {
    _bombDunked = dunked;
    _hasBomb = true;
    _holdTime = Now();
    if (player == nullptr) {
        if (zarvo::IZarvoLog* logger = Logger()) logger->LogError("player is null");
        return;
    }
    _scoringPlayerID = player->PlayerID;
    _scoringTeam = player->Team;
}

void BombCapturePointEntity::OnServerUpdate(float dt) {
    PropEntity::OnServerUpdate(dt);
    SkyrendGameCore* core = GameInstance();
    if (core == nullptr) return;
    // While the bomb is inside, no further capture is looked for, so the recorded scorer cannot be
    // replaced during the hold.
    if (_hasBomb) {
        if (Now() > _holdTime + CaptureDelay) Score();
        return;
    }
    const Vector2D position = Position();
    for (IPlayableEntity* playable : core->Pawns()) {
        auto* pawn = dynamic_cast<PawnEntity*>(playable);
        if (pawn == nullptr || !pawn->IsCarryingBomb()) continue;
        PlayerEntity* owner = pawn->Owner();
        if (owner == nullptr || CompareTeam(owner->Team)) continue;
        if ((pawn->Position() - position).SquareMagnitude() >= CarriedScoreDistanceSqr) continue;
        // The pawn gives up the bomb before the hold starts, so it no longer passes the carrier
        // test above.
        pawn->SetIsCarryingBomb(false);
        PutBombIn(owner, true);
        // One bomb is in play, so one scorer is enough.
        return;
    }
    // In any other game mode the cast gives null and the loose-bomb check ends here.
    auto* mode = dynamic_cast<GameModeBattleBall*>(core->GameMode());
    BombEntity* bomb = mode != nullptr ? mode->Bomb() : nullptr;
    if (bomb == nullptr) return;
    PlayerEntity* holder = bomb->LastHolder();
    if (holder == nullptr || CompareTeam(holder->Team)) return;
    // The limit is a squared distance, about 1.41 units. An offset of (1, 1) gives exactly 2 and
    // is still outside; (1, 0.9) gives 1.81 and scores.
    if ((bomb->Position() - position).SquareMagnitude() >= ThrownScoreDistanceSqr) return;
    // The last holder gets the credit, recorded before the bomb entity is removed.
    PutBombIn(holder, false);
    core->Despawn(*bomb);
    bomb->Destroy();
}

void BombCapturePointEntity::Score() {
    SkyrendGameCore* core = GameInstance();
    if (!_hasBomb) {
        if (zarvo::IZarvoLog* logger = Logger())
            logger->LogError("The bomb must be inside the capture point to score!");
        return;
    }
    // Cleared before anything is sent, so a second call for the same capture stops at the check
    // above.
    _hasBomb = false;
    _holdTime = 0.0;
    if (core == nullptr) return;
    // The mode learns of the capture before the explosion and reset messages go out.
    if (auto* mode = dynamic_cast<ILogicalEntity*>(core->GameMode())) {
        mode->SendMessage(PlayerCapturedBombMessage{_scoringPlayerID, _scoringTeam, this, _bombDunked});
    }
    const auto* projectileTemplate = dynamic_cast<const ProjectileEntity*>(
        core->Engine().EntityTable().FindByName(ExplosionProjectileName));
    BombEntity::CreateExplosionProjectile(*core, _scoringPlayerID, projectileTemplate,
                                          core->GameData().GetWeapon(ExplosionWeaponID), Position(), Angle());
    GameModeBattleBall::SendExplodedMessage(*core, Position().X, Position().Y);
    GameModeBattleBall::SendResetMessage(*core);
}

void BombCapturePointEntity::DrawDebugOverlay() {
    PropEntity::DrawDebugOverlay();
    SkyrendGameCore* core = GameInstance();
    vireo::IDebugDrawer* drawer = DebugDrawer();
    // Draws on clients alone, where the label shows the team last received from the server.
    if (core == nullptr || core->IsServer() || drawer == nullptr) return;
    drawer->DrawLabel(Position().X, Position().Y, TeamName(_team));
}

vireo::Pooled<BombCapturePointNetState> BombCapturePointEntity::GetEntityState(
    const vireo::IServerClient* client, bool isInitialState) {
    // The base fills its part first. Hold time and scorer stay out of the state because just the
    // server's scoring uses them.
    vireo::Pooled<BombCapturePointNetState> state = PropEntity::GetEntityState(client, isInitialState);
    state->Team = static_cast<std::uint32_t>(_team);
    state->HasBomb = _hasBomb;
    return state;
}

void BombCapturePointEntity::SetEntityState(const BombCapturePointNetState& state, double timestamp) {
    PropEntity::SetEntityState(state, timestamp);
    _team = static_cast<GameTeam>(state.Team);
    _hasBomb = state.HasBomb;
}

}  // namespace skyrend::game
