#pragma once
// The game signals through which the running match reaches the HUD, the view objects, the camera and the
// menus, and the records they carry. Each signal is a class of its own that adds nothing to its Signal form;
// the installer binds each as one instance. Signals of the netcode service (joined and left room, spawns,
// disconnects, join requests, reconnects) are declared with that service and reused here.
//
// View objects travel as vireo::IEntityFacade pointers: the presentation classes live above this library. A
// pawn's view object travels as the client's pawn model it presents (IClientPawn).

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "data/staticdata/Weapon.h"
#include "data/webservices/PackItemData.h"
#include "data/webservices/UserResponses.h"
#include "foundation/signals/Signal.h"
#include "game/core/GameState.h"
#include "game/core/GameTeam.h"
#include "game/core/IMatchRules.h"
#include "game/core/KillScoring.h"
#include "game/core/Vector2D.h"
#include "game/entities/PlayerEntity.h"
#include "game/entities/SpawnItemType.h"
#include "game/modes/ModePauseState.h"
#include "game/modes/SurvivalWaves.h"
#include "game/server/AwardMedalType.h"
#include "game/server/JoinGameStatus.h"
#include "game/server/RematchOptIn.h"
#include "netcode/entities/GameEntity.h"
#include "netcode/service/IEntityFacade.h"
#include "online/client/RoundEndStats.h"

namespace skyrend::game {
class IDamageable;
class ProjectileEntity;
}  // namespace skyrend::game

namespace skyrend::online {

class IClientPawn;

using game::GameTeam;
using game::PlayerEntity;
using game::Vector2D;
using Facade = vireo::IEntityFacade;

struct KillInfo {
    std::shared_ptr<const data::Weapon> Weapon;
    std::optional<std::uint32_t> ProjectileID;
    // The killing projectile's position minus the victim's; zero without a projectile.
    Vector2D Offset;
    std::int32_t InstigatorsKillStreak = 0;
    bool IsIgnited = false;
    bool IsBurningDeath() const { return Weapon ? Weapon->IsIncendiary : IsIgnited; }
};

struct DamageInfo {
    vireo::GameEntity* HitEntity = nullptr;
    std::int32_t Damage = 0;
    std::shared_ptr<const data::Weapon> Weapon;
    Vector2D HitOffset;
};

struct PickupDespawnInfo {
    PickupDespawnInfo(PlayerEntity* player, game::SpawnItemType type, bool isLocalPlayer, Vector2D position,
                      std::int16_t duration)
        : Player(player),
          SpawnItemType(type),
          IsLocalPlayer(isLocalPlayer),
          Position(position),
          Duration(duration) {}
    PlayerEntity* Player;
    game::SpawnItemType SpawnItemType;
    bool IsLocalPlayer;
    Vector2D Position;
    std::int16_t Duration;
};

struct EmojiMessageReceivedInfo {
    PlayerEntity* Player = nullptr;
    std::uint16_t PlayerID = 0;
    std::uint16_t EmojiID = 0;
    std::string Alias;
    std::int32_t UserID = 0;
};

struct LocalPlayerKilledInfo {
    PlayerEntity* Victim = nullptr;
    PlayerEntity* Instigator = nullptr;
    std::shared_ptr<const data::Weapon> Weapon;
};

using MapVoteCandidate = game::IMapVote::Choice;
using OptInVoteMap = std::map<std::uint16_t, game::OptInVoteData>;

// The last map vote, kept from the vote screen to the view shown while the chosen match is entered.
struct MapVotingResults {
    std::vector<MapVoteCandidate> Candidates;
    std::vector<std::int32_t> Votes;
    // The local player's candidate index, -1 when the player did not vote.
    std::int32_t LocalPlayerVote = 0;

    void Clear() {
        Candidates.clear();
        Votes.clear();
        LocalPlayerVote = 0;
    }
};

// ---- the match ----
class AirstrikeStartedSignal : public zarvo::Signal<PlayerEntity*> {};
class AvatarChangeConfirmedSignal : public zarvo::Signal<std::int32_t> {};
class BombDroppedSignal : public zarvo::Signal<std::uint16_t, GameTeam> {};
class BombExplodedSignal : public zarvo::Signal<Vector2D> {};
class BombPickedUpSignal : public zarvo::Signal<PlayerEntity*> {};
class BombResetSignal : public zarvo::Signal<> {};
class BombScoredSignal : public zarvo::Signal<PlayerEntity*> {};
// (target, rarity, expiry network time, duration in seconds)
class BountyAvailableSignal : public zarvo::Signal<Facade*, std::int32_t, double, std::int32_t> {};
class BountyCompletedSignal : public zarvo::Signal<Facade*> {};
class BountyLostSignal : public zarvo::Signal<game::BountyLostStatus> {};
// (sender or none, alias, text, user id)
class ChatMessageReceivedSignal
    : public zarvo::Signal<PlayerEntity*, std::string, std::string, std::int32_t> {};
class ChatWindowToggledSignal : public zarvo::Signal<PlayerEntity*, bool> {};
class CustomGameHostChangedSignal : public zarvo::Signal<std::int32_t> {};
class EntityHealedSignal : public zarvo::Signal<vireo::GameEntity*, std::int32_t> {};
// (action, points, affected player id)
class GameKillAwardSignal : public zarvo::Signal<game::AwardActionType, std::int32_t, std::int32_t> {};
class GameMedalSignal : public zarvo::Signal<game::AwardMedalType, std::int32_t> {};
class GameModeChangedSignal : public zarvo::Signal<std::int32_t> {};
class GameStateChangedSignal : public zarvo::Signal<game::GameState> {};
class GameTimerChangedSignal : public zarvo::Signal<double> {};
class JoinRequestDeniedSignal : public zarvo::Signal<game::JoinGameStatus> {};
class JoinRequestGrantedSignal : public zarvo::Signal<std::int32_t> {};
class JumperHitSignal : public zarvo::Signal<Facade*, std::int32_t> {};
class LoadoutChangedSignal : public zarvo::Signal<PlayerEntity*> {};
class LoadoutConfirmedSignal : public zarvo::Signal<std::int32_t, bool> {};
class LoadoutUsedSignal : public zarvo::Signal<PlayerEntity*, std::int32_t> {};
class LocalCarryingBombChangedSignal : public zarvo::Signal<bool> {};
class LocalPawnCreatedSignal : public zarvo::Signal<IClientPawn*> {};
class LocalPawnDestroyedSignal : public zarvo::Signal<> {};
class LocalPawnHitSignal : public zarvo::Signal<Vector2D, Vector2D, Vector2D> {};
class LocalPlayerKilledSignal : public zarvo::Signal<LocalPlayerKilledInfo> {};
class LocalZombieChangedSignal : public zarvo::Signal<bool> {};
class ManualPauseRequestedSignal : public zarvo::Signal<> {};
class ManualResumeRequestedSignal : public zarvo::Signal<> {};
class MapChangedSignal : public zarvo::Signal<std::int32_t> {};
class MutatorChangedSignal : public zarvo::Signal<std::int32_t> {};
class PauseStateChangedSignal : public zarvo::Signal<game::ModePauseState> {};
class PauseTimerChangedSignal : public zarvo::Signal<double> {};
class PawnAmmoChangedSignal : public zarvo::Signal<bool, float> {};
class PawnAssetsLoadedSignal : public zarvo::Signal<> {};
// (owner of what was hit, instigator or none, damage)
class PawnDamagedSignal : public zarvo::Signal<PlayerEntity*, PlayerEntity*, DamageInfo> {};
// (victim, killer or none, kill)
class PawnKilledSignal : public zarvo::Signal<PlayerEntity*, PlayerEntity*, KillInfo> {};
class PerkActivatedSignal : public zarvo::Signal<std::int32_t, std::int32_t> {};
class PickupDespawnedSignal : public zarvo::Signal<PickupDespawnInfo> {};
class PickupHoverSignal : public zarvo::Signal<bool, vireo::GameEntity*> {};
// (item, position, start network time, spawn network time)
class PickupSpawnScheduledSignal : public zarvo::Signal<game::SpawnItemType, Vector2D, double, double> {};
class PickupSpawnedSignal : public zarvo::Signal<game::SpawnItemType, Vector2D, bool> {};
class PickupSpawnsCancelledSignal : public zarvo::Signal<> {};
class PlayerCreatedSignal : public zarvo::Signal<Facade*> {};
class PlayerDestroyedSignal : public zarvo::Signal<Facade*> {};
class PlayerReadinessesChangedSignal : public zarvo::Signal<> {};
class PlayerShotFiredSignal : public zarvo::Signal<IClientPawn*> {};
class PortalEnterSignal : public zarvo::Signal<std::int32_t, bool> {};
class PortalExitSignal : public zarvo::Signal<std::int32_t, bool> {};
class PostGameTickSignal : public zarvo::Signal<float> {};
class PostJoinRoomSignal : public zarvo::Signal<> {};
class PowerUpHUDOccupiedSpaceChangedSignal : public zarvo::Signal<float> {};
class PredictedProjectileDamagedSignal : public zarvo::Signal<Vector2D, game::IDamageable*, PlayerEntity*> {};
class PredictedProjectileSpawnedSignal : public zarvo::Signal<game::ProjectileEntity*> {};
class ProjectileDestroyedSignal : public zarvo::Signal<Facade*> {};
class RequestSpectateSignal : public zarvo::Signal<> {};
class RequestTeamChangeSignal : public zarvo::Signal<GameTeam> {};
class RoundChangedSignal : public zarvo::Signal<std::int32_t> {};
class RoundStatsReceivedSignal : public zarvo::Signal<RoundEndStats*> {};
class SendChatWindowToggledSignal : public zarvo::Signal<bool> {};
class ShowLoadingScreenSignal : public zarvo::Signal<bool> {};
class SpectateListChangedSignal : public zarvo::Signal<std::vector<std::string>> {};
class SpectateRequestDeniedSignal : public zarvo::Signal<> {};
class SpectateRequestGrantedSignal : public zarvo::Signal<> {};
class SpreeEndedSignal : public zarvo::Signal<PlayerEntity*, PlayerEntity*> {};
class SpreeStartedSignal : public zarvo::Signal<PlayerEntity*, std::int32_t> {};
class TeamScoreChangedSignal : public zarvo::Signal<GameTeam, std::int32_t> {};
class TimerStoppedChangedSignal : public zarvo::Signal<bool> {};
class WaveChangedSignal : public zarvo::Signal<std::int32_t> {};
class WaveEnemiesLeftSignal : public zarvo::Signal<std::int32_t> {};
class WaveVariantsChangedSignal : public zarvo::Signal<game::WaveVariant> {};

// ---- neighbours: view objects, map voting, rematch, chat and challenges ----
class PawnFacadeCreatedSignal : public zarvo::Signal<Facade*> {};
class SendMapVoteCandidateRequestSignal : public zarvo::Signal<> {};
class SendMapVoteSignal : public zarvo::Signal<std::int32_t> {};
class MapVotesUpdatedSignal : public zarvo::Signal<std::vector<std::int32_t>> {};
class MapVoteCandidateResponseSignal : public zarvo::Signal<std::vector<MapVoteCandidate>> {};
class OptInVotesUpdatedSignal : public zarvo::Signal<OptInVoteMap> {};
class InGameAnimatedEmojiButtonPressedSignal : public zarvo::Signal<std::int32_t> {};
class EmojiMessageReceivedSignal : public zarvo::Signal<EmojiMessageReceivedInfo> {};
// (challenge id, progress)
class ChallengeProgressGameplaySignal : public zarvo::Signal<std::int32_t, std::int32_t> {};

// ---- menus and store: bound with the game signals, fired and heard by the screens ----
// A custom-game join request failed.
class JoinCustomGameFailedSignal : public zarvo::Signal<> {};
// (a sub-menu of the in-game menu is now open)
class InGameMenuToggledSignal : public zarvo::Signal<bool> {};
// (the purchase succeeded)
class PurchaseCompleteSignal : public zarvo::Signal<bool> {};
class SkipPurchaseConfirmationSignal : public zarvo::Signal<> {};
// (bundle id the store scrolls to)
class ScrollToStoreBundleSignal : public zarvo::Signal<std::int32_t> {};
// A programmatic store scroll has ended.
class StoreScrollCompletedSignal : public zarvo::Signal<> {};
// The reply of a valor-road milestone collection, failed ones included.
class MilestoneCollectedSignal : public zarvo::Signal<data::CollectMilestoneResponse> {};
class HideEndRoundPlayAgainSignal : public zarvo::Signal<> {};
// The search screen hides its exit button.
class MatchmakingExitDisableSignal : public zarvo::Signal<> {};
// (the items gained)
class ShowStoreCoinFountainSignal : public zarvo::Signal<std::vector<data::PackItemData>> {};

}  // namespace skyrend::online
