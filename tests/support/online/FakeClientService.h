/*
 * The getters hand back public fields that the test fills, while the steering calls split into two
 * kinds. Those for the local pawn, the replay's pause flag and the input controller change a field
 * that can be read back. Recording and replay commands only append a line to one log, and pings go
 * to a list of their own, so no replay state follows from them. No list is derived from another: a
 * player has to be entered separately as an entity, as a facade and in the map of pawns by player.
 * The raw pointers are borrowed, so the test keeps their objects alive.
 */
#pragma once
// The client game service's one interface with every answer set by the test: the lists, the local player
// and pawn, the room data, the MatchInfo value and the arena's queries. Calls that steer it are counted or
// kept, so a test can see what a consumer asked for.

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <utility>
#include <vector>

#include "online/client/ISkyrendClientService.h"
#include "support/online/FakeClientPawn.h"

namespace skyrend::online::test {

class FakeArenaQueries final : public IArenaQueries {
public:
    // The answer of every ray; the hit is left as it is.
    bool RayHits = false;
    // When set, answers each ray (and fills its hit) in place of RayHits.
    std::function<bool(game::Vector2D start, game::Vector2D end, game::RayHit2D& hit)> RayAnswer;
    std::vector<std::pair<game::Vector2D, game::Vector2D>> Edges;
    std::optional<game::AABB2D> ArenaBounds;
    // How often each query was asked.
    mutable int Raycasts = 0, LineOfSightQueries = 0, EdgeQueries = 0;

    bool Raycast(game::Vector2D start, game::Vector2D end, std::int32_t, game::RayHit2D& hit) const override {
        // Counted before the answer is chosen, so misses count too. The counters are mutable
        // because the queries are const.
        ++Raycasts;
        // A set RayAnswer decides alone: if it returns false, the ray misses even with RayHits
        // true. The integer argument reaches neither answer.
        return RayAnswer ? RayAnswer(start, end, hit) : RayHits;
    }
    bool HasLineOfSightOnScreen(game::Vector2D, game::Vector2D to,
                                const IViewportProjection& view) const override {
        ++LineOfSightQueries;
        // Without bounds there is no arena to see, and RayHits stands for something in the way.
        // RayAnswer is not asked here, so a test that blocks sight must set RayHits.
        if (!ArenaBounds || RayHits) return false;
        const std::optional<game::Vector2D> point = view.ViewportPoint(to);
        // The borders are excluded: a viewport point of (0.5, 0.99) is seen and (0.5, 1.0) is not.
        // A point the view cannot project counts as unseen.
        return point && point->X > 0.0f && point->X < 1.0f && point->Y > 0.0f && point->Y < 1.0f;
    }
    void StaticEdges(std::vector<std::pair<game::Vector2D, game::Vector2D>>& edges) const override {
        ++EdgeQueries;
        // Assignment replaces whatever the caller's vector held, so a reused vector does not
        // gather edges from earlier calls.
        edges = Edges;
    }
    std::optional<game::AABB2D> Bounds() const override { return ArenaBounds; }
    // Without bounds the result is a default vector, which looks like a real position; Bounds is
    // what tells the two cases apart.
    game::Vector2D Center() const override { return ArenaBounds ? ArenaBounds->Center : game::Vector2D{}; }
};

// A view object that takes no entity and does nothing: a stand-in for a facade where only its presence (or
// its other sides) count.
class InertFacade : public vireo::IEntityFacade {
public:
    bool SupportsEntityType(std::type_index) const override { return true; }
    void SetEntity(vireo::INetworkedEntity&) override {}
    void OnEntitySpawned() override {}
    void OnSnapshotReceived() override {}
    void OnPreSnapshotReceived(const vireo::ISerializable*, const vireo::ISerializable&) override {}
    void OnEntityDespawned() override {}
};

// The shared fake pawn that is its own view object, for a client service that lists it among its pawn
// facades or as its local pawn.
class FacadePawn : public FakeClientPawn, public InertFacade {};

class FakeClientService final : public ISkyrendClientService {
public:
    std::optional<std::int32_t> ModeState;
    std::vector<PlayerEntity*> PlayerList;
    std::vector<game::IPlayableEntity*> PawnList;
    std::vector<PawnEntry> PawnFacadeList;
    std::vector<FacadeEntry> PlayerFacadeList, BombFacadeList, BombSpawnerFacadeList, CapturePointFacadeList,
        RobotFacadeList, PickupFacadeList;
    IClientPawn* LocalPawn = nullptr;
    PlayerEntity* Local = nullptr;
    game::AABB2D Bounds;
    std::optional<Vector2D> CameraSpawn;
    game::SkyrendGameCore* Core = nullptr;
    bool IsConnected = false;
    float Step = 1.0f / 30.0f;  // the rooms' fixed step
    bool ReplayPaused = false;
    bool InReplay = false;
    std::vector<std::string> Spectators;
    std::string Code;
    bool Rejoining = false;
    GameTeam TeamToRejoin = GameTeam::None;
    bool HasJoined = false;
    bool OnLoopback = false;
    std::string Server;
    bool BombCountingDown = false;
    OptInVoteMap Votes;
    // The pawn of each player that has one.
    std::map<std::int32_t, IClientPawn*> PawnFacadeOfPlayer;
    // Match returns a copy, so a consumer that keeps the value does not see later edits here until
    // it asks again.
    MatchInfo Info;
    // Arena returns this object by reference, so a test can change its answers during a run and
    // read its counters afterwards.
    FakeArenaQueries ArenaAnswers;
    game::IInputController* Input = nullptr;
    // What consumers asked for.
    std::vector<std::map<std::string, std::int32_t>> PingsSent;
    // In call order, with the file name after a space where there is one: BeginRecording("a") adds
    // "BeginRecording a".
    std::vector<std::string> Calls;

    std::optional<std::int32_t> GameModeState() const override { return ModeState; }
    std::vector<std::reference_wrapper<const vireo::INetworkedEntity>> NetworkedPlayers() const override {
        std::vector<std::reference_wrapper<const vireo::INetworkedEntity>> players;
        // Every entry is dereferenced, so PlayerList must not hold null. The references name the
        // entities themselves and stay valid if the list later grows.
        for (PlayerEntity* player : PlayerList) players.emplace_back(*player);
        return players;
    }
    // This span and the ones below view the fields' own storage. Adding to a list can reallocate
    // it and leave an earlier span dangling, so fetch the span again after a change.
    std::span<PlayerEntity* const> Players() const override { return PlayerList; }
    std::span<game::IPlayableEntity* const> Pawns() const override { return PawnList; }
    std::span<const PawnEntry> PawnFacades() const override { return PawnFacadeList; }
    std::span<const FacadeEntry> PlayerFacades() const override { return PlayerFacadeList; }
    std::span<const FacadeEntry> BombFacades() const override { return BombFacadeList; }
    std::span<const FacadeEntry> BombSpawnerFacades() const override { return BombSpawnerFacadeList; }
    std::span<const FacadeEntry> CapturePointFacades() const override { return CapturePointFacadeList; }
    IClientPawn* LocalPawnFacade() const override { return LocalPawn; }
    void SetLocalPawnFacade(IClientPawn* pawn) override { LocalPawn = pawn; }
    PlayerEntity* LocalPlayer() const override { return Local; }
    game::AABB2D MapBounds() const override { return Bounds; }
    std::optional<Vector2D> CameraSpawnPosition() const override { return CameraSpawn; }
    game::SkyrendGameCore* GameInstance() const override { return Core; }
    bool Connected() const override { return IsConnected; }
    float Timestep() const override { return Step; }
    bool PauseReplay() const override { return ReplayPaused; }
    // Changes the flag that PauseReplay reads, whereas SetReplayPause only logs "Pause" or
    // "Resume" and leaves the flag alone.
    void SetPauseReplay(bool pause) override { ReplayPaused = pause; }
    bool ReplayMode() const override { return InReplay; }
    std::span<const FacadeEntry> RobotFacades() const override { return RobotFacadeList; }
    std::span<const FacadeEntry> PickupFacades() const override { return PickupFacadeList; }
    const std::vector<std::string>& SpectatorNames() const override { return Spectators; }
    const std::string& ServerCode() const override { return Code; }
    bool IsRejoining() const override { return Rejoining; }
    GameTeam RejoinTeam() const override { return TeamToRejoin; }
    bool LocalPlayerHasJoined() const override { return HasJoined; }
    bool OnLoopbackServer() const override { return OnLoopback; }
    const std::string& ServerID() const override { return Server; }
    bool IsBombCountingDown() const override { return BombCountingDown; }
    const OptInVoteMap& OptInVotes() const override { return Votes; }
    PlayerEntity* GetPlayer(std::int32_t playerID) const override {
        // Searches in list order, so with duplicate IDs the first entry wins; an unknown ID gives
        // null.
        for (PlayerEntity* player : PlayerList)
            if (player->PlayerID == playerID) return player;
        return nullptr;
    }
    IClientPawn* GetPlayerFacade(std::int32_t playerID) const override {
        // Looked up with find, so asking about an unknown player adds no entry. A player in
        // PlayerList without an entry here has no pawn.
        const auto found = PawnFacadeOfPlayer.find(playerID);
        return found != PawnFacadeOfPlayer.end() ? found->second : nullptr;
    }
    void SendPingsForMatching(const std::map<std::string, std::int32_t>& regionPings) override {
        PingsSent.push_back(regionPings);
    }
    void BeginRecording(const std::string& filename) override {
        Calls.push_back("BeginRecording " + filename);
    }
    void EndRecording() override { Calls.push_back("EndRecording"); }
    void PlayRecording(const std::string& filename) override { Calls.push_back("PlayRecording " + filename); }
    void PlayLastRecording() override { Calls.push_back("PlayLastRecording"); }
    void BeginReplay() override { Calls.push_back("BeginReplay"); }
    void BeginReplay(std::unique_ptr<vireo::ISnapshotBuffer>) override {
        // The label tells this overload from the one without a buffer. The buffer is taken by
        // value and not kept, so it is destroyed with the call.
        Calls.push_back("BeginReplay buffer");
    }
    void EndReplay() override { Calls.push_back("EndReplay"); }
    // The amount is not logged, so a test can check that the call was made and in what order, but
    // not how far it went.
    void FastForwardReplay(float) override { Calls.push_back("FastForwardReplay"); }
    void RewindReplay(float) override { Calls.push_back("RewindReplay"); }
    void SetReplayPause(bool pause) override { Calls.push_back(pause ? "Pause" : "Resume"); }
    void UseInputController(game::IInputController* controller) override { Input = controller; }
    void ReleaseInputController(const game::IInputController* controller) override {
        // Only the controller in use can be released. If A is set, then B, a late release of A
        // leaves B in place.
        if (Input == controller) Input = nullptr;
    }
    MatchInfo Match() const override { return Info; }
    const IArenaQueries& Arena() const override { return ArenaAnswers; }

    // ---- the battle-ball objects as drawn, and the local player's view object ----
    std::vector<BallSite> BombSites, CapturePointSites, BombSpawnerSites;
    const vireo::IEntityFacade* LocalPlayerView = nullptr;
    std::span<const BallSite> BallSites(BallSiteKind kind) const override {
        // The sites are filled apart from the facade lists, so a bomb in BombFacadeList has no
        // site until a test adds one. A kind outside the three cases gives an empty span.
        switch (kind) {
            case BallSiteKind::Bomb:
                return BombSites;
            case BallSiteKind::CapturePoint:
                return CapturePointSites;
            case BallSiteKind::BombSpawner:
                return BombSpawnerSites;
        }
        return {};
    }
    bool IsLocalPlayerFacade(const vireo::IEntityFacade* facade) const override {
        // The null test matters while LocalPlayerView is unset: without it, a null facade would
        // equal the null field and pass as the local player's.
        return facade != nullptr && facade == LocalPlayerView;
    }
};

}  // namespace skyrend::online::test
