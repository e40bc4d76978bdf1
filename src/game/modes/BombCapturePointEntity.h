#pragma once
// A battle-ball goal: the defending team's capture point. On the server an enemy pawn carrying the bomb
// within 2 units, or the loose bomb last held by an enemy within about 1.41 units (squared distance 2), puts
// the bomb in; the point holds it for one second, then scores: it tells the mode, fires the bomb blast
// (weapon 1013) for the scorer and announces the explosion and the reset (messages 40 and 39). Clients mirror
// the team and the held flag from the state.

#include <cstdint>

#include "game/core/GameTeam.h"
#include "game/entities/PropEntity.h"
#include "game/netstate/BombCapturePointNetState.h"

namespace skyrend::game {

class PlayerEntity;

class BombCapturePointEntity final : public PropEntity<BombCapturePointEntity, BombCapturePointNetState> {
public:
    static constexpr float CapturePointRadius = 2.0f;
    static constexpr double CaptureDelay = 1.0;
    static constexpr std::int32_t ExplosionWeaponID = 1013;
    static constexpr const char* ExplosionProjectileName = "Projectile";
    // The team of a point no mode has assigned yet: it shares a bit with every team, so nobody scores on it.
    static constexpr GameTeam Unassigned = GameTeam::All;

    // The defending team.
    GameTeam Team() const noexcept { return _team; }
    void SetTeam(GameTeam team) noexcept { _team = team; }
    bool HasBomb() const noexcept { return _hasBomb; }
    bool CompareTeam(GameTeam team) const noexcept {
        return (static_cast<std::uint32_t>(team) & static_cast<std::uint32_t>(_team)) != 0;
    }
    double HoldTime() const noexcept { return _holdTime; }
    std::uint16_t ScoringPlayerID() const noexcept { return _scoringPlayerID; }
    bool BombDunked() const noexcept { return _bombDunked; }

    // Starts the one-second hold for `player` (none is logged; the hold still starts).
    void PutBombIn(PlayerEntity* player, bool dunked);
    // Ends the hold: reports the goal to the mode, fires the blast and announces it.
    void Score();

    void Reset() override;
    void DrawDebugOverlay() override;

protected:
    vireo::Pooled<BombCapturePointNetState> GetEntityState(const vireo::IServerClient* client,
                                                           bool isInitialState) override;
    void SetEntityState(const BombCapturePointNetState& state, double timestamp) override;
    void OnServerUpdate(float dt) override;

private:
    GameTeam _team = Unassigned;
    bool _hasBomb = false;
    double _holdTime = 0.0;
    std::uint16_t _scoringPlayerID = 0;
    GameTeam _scoringTeam = GameTeam::None;
    bool _bombDunked = false;
};

}  // namespace skyrend::game
