#pragma once
// The running match on the client, as the rest of the application reads and steers it: the client match
// core and its players and pawns, the live view objects in spawn order, the local player and pawn, the room
// data, one MatchInfo value and the arena's queries, and recording and replay playback. Implemented by
// SkyrendClientService; main thread only.

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/Math.h"
#include "game/core/AABB2D.h"
#include "netcode/entities/GameEntity.h"
#include "netcode/service/IClientMatchState.h"
#include "netcode/service/IEntityFacade.h"
#include "online/client/GameSignals.h"
#include "online/client/IArenaQueries.h"
#include "online/client/IClientPawn.h"
#include "online/client/MatchInfo.h"

namespace vireo {
class ISnapshotBuffer;
}
namespace skyrend::game {
class IInputController;
class IPlayableEntity;
class PawnEntity;
class SkyrendGameCore;
}  // namespace skyrend::game

namespace skyrend::online {

// A live view object and the entity it shows.
struct FacadeEntry {
    vireo::GameEntity* Entity = nullptr;
    vireo::IEntityFacade* Facade = nullptr;
    bool operator==(const FacadeEntry&) const = default;
};

// A listed pawn: its entity and the client's pawn model its view object presents.
struct PawnEntry {
    game::PawnEntity* Entity = nullptr;
    IClientPawn* Pawn = nullptr;
    bool operator==(const PawnEntry&) const = default;
};

class ISkyrendClientService : public vireo::IClientMatchState {
public:
    // The core's players and pawns; empty outside a room.
    virtual std::span<PlayerEntity* const> Players() const = 0;
    virtual std::span<game::IPlayableEntity* const> Pawns() const = 0;
    // The live view objects, each added after its post-spawn step; a pawn as the pawn its view object
    // presents.
    virtual std::span<const PawnEntry> PawnFacades() const = 0;
    virtual std::span<const FacadeEntry> PlayerFacades() const = 0;
    virtual std::span<const FacadeEntry> BombFacades() const = 0;
    virtual std::span<const FacadeEntry> BombSpawnerFacades() const = 0;
    virtual std::span<const FacadeEntry> CapturePointFacades() const = 0;
    // The local pawn; the pawn facade sets it when it finds itself owned.
    virtual IClientPawn* LocalPawnFacade() const = 0;
    virtual void SetLocalPawnFacade(IClientPawn* pawn) = 0;
    virtual PlayerEntity* LocalPlayer() const = 0;
    // The current arena's bounds (empty outside a room).
    virtual game::AABB2D MapBounds() const = 0;
    // None, with an error logged, outside a room or without an arena.
    virtual std::optional<Vector2D> CameraSpawnPosition() const = 0;
    // The client match core; none outside a room.
    virtual game::SkyrendGameCore* GameInstance() const = 0;
    virtual bool Connected() const = 0;
    // The core's fixed step in seconds; 0 outside a room.
    virtual float Timestep() const = 0;
    virtual bool PauseReplay() const = 0;
    // Changes only the flag (the scene loader holds a replay while scenes load).
    virtual void SetPauseReplay(bool pause) = 0;
    virtual bool ReplayMode() const = 0;
    virtual std::span<const FacadeEntry> RobotFacades() const = 0;
    virtual std::span<const FacadeEntry> PickupFacades() const = 0;
    virtual const std::vector<std::string>& SpectatorNames() const = 0;
    virtual const std::string& ServerCode() const = 0;
    virtual bool IsRejoining() const = 0;
    virtual GameTeam RejoinTeam() const = 0;
    virtual bool LocalPlayerHasJoined() const = 0;
    // The in-process (loopback) server runs: the match is not on a real server.
    virtual bool OnLoopbackServer() const = 0;
    virtual const std::string& ServerID() const = 0;
    virtual bool IsBombCountingDown() const = 0;
    virtual const OptInVoteMap& OptInVotes() const = 0;
    // The first player, and the first listed pawn, with that player id; none without one.
    virtual PlayerEntity* GetPlayer(std::int32_t playerID) const = 0;
    virtual IClientPawn* GetPlayerFacade(std::int32_t playerID) const = 0;
    // Region name to ping in milliseconds, sent in the map's order (the rematch opt-in).
    virtual void SendPingsForMatching(const std::map<std::string, std::int32_t>& regionPings) = 0;

    // ---- recording and replay playback (each refusal is logged and changes nothing) ----
    virtual void BeginRecording(const std::string& filename) = 0;
    virtual void EndRecording() = 0;
    virtual void PlayRecording(const std::string& filename) = 0;
    virtual void PlayLastRecording() = 0;
    // The client's own recent snapshot history.
    virtual void BeginReplay() = 0;
    virtual void BeginReplay(std::unique_ptr<vireo::ISnapshotBuffer> buffer) = 0;
    // Leaves replay mode; nothing outside it.
    virtual void EndReplay() = 0;
    virtual void FastForwardReplay(float seconds) = 0;
    virtual void RewindReplay(float seconds) = 0;
    // Pauses or resumes a replay with the engine's clock; nothing outside replay mode.
    virtual void SetReplayPause(bool pause) = 0;

    // The input device the match core reads, from now on and in every core made later.
    virtual void UseInputController(game::IInputController* controller) = 0;
    // Takes the device away, when it is still `controller`.
    virtual void ReleaseInputController(const game::IInputController* controller) = 0;

    // ---- the match as one value, and its arena ----
    virtual MatchInfo Match() const = 0;
    virtual const IArenaQueries& Arena() const = 0;

    // ---- the battle-ball objects as drawn, and the local player's view object ----
    // A battle-ball object: where its view object is drawn and whether it holds the ball.
    struct BallSite {
        engine::Vector3 Position;
        bool HasBomb = false;
        bool operator==(const BallSite&) const = default;
    };
    enum class BallSiteKind : std::uint8_t { Bomb, CapturePoint, BombSpawner };
    // The listed view objects of a kind, in their list's order. A spawner holds the ball while a loose
    // ball (one of no team) is listed. The span holds until the kind is asked for again; its storage is
    // reused, so a frame allocates nothing once it has grown to the match's size.
    virtual std::span<const BallSite> BallSites(BallSiteKind kind) const = 0;
    // Whether a view object is the locally owned player's.
    virtual bool IsLocalPlayerFacade(const vireo::IEntityFacade* facade) const = 0;
};

}  // namespace skyrend::online
