#pragma once
// The end-of-round rewards screen's data source: IEndRoundRewardsViewModel with its implementation over the
// round-end record, the player cache, the static data, the running match, matchmaking and the squad, and the
// reward arithmetic every reveal uses (round, level-up, weapon and bounty shards, the shard doubler, the XP
// split, the weapon types that gained XP). The model keeps no round state: every value is read live.
// Main thread only.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "data/webservices/PlayerWeaponData.h"
#include "game/core/GameTeam.h"
#include "netcode/service/VireoSignals.h"
#include "online/client/GameSignals.h"
#include "online/client/RoundEndStats.h"

namespace zarvo {
class IZarvoLog;
}
namespace skyrend::data {
class IDataService;
class PlayerCache;
struct Level;
struct WeaponType;
struct PartyInviteData;
struct AskToJoinReceivedData;
}  // namespace skyrend::data
namespace skyrend::app {
class RequestActiveMenuSignal;
}
namespace skyrend::game {
class PlayerEntity;
}
namespace vireo {
class IVireoService;
}
namespace skyrend::online {
class MatcherService;
class PartyService;
class ISkyrendClientService;
enum class PartyEventType : std::int32_t;
enum class RoundResult : std::int32_t;
}  // namespace skyrend::online

namespace skyrend::ui {

// One row of the play-again opt-in.
struct OptInPlayerData {
    std::int32_t PlayerID = 0;
    std::int32_t UserID = 0;
    std::int32_t BadgeID = 0;
    std::string Name;
    bool IsPassHolder = false;
    game::GameTeam Team = game::GameTeam::None;
    bool IsHuman = true;
    std::optional<std::string> PartyInviteCode;
};

using PreviousWeaponTypes = std::map<std::int32_t, data::PlayerWeaponTypeData>;
using CurrentWeaponTypes = std::vector<std::shared_ptr<data::PlayerWeaponTypeData>>;

// The reward arithmetic, free of any service.
namespace end_round {

// The default room config's shard values.
struct RoomShards {
    std::int32_t Win = 0, Tie = 0, Loss = 0, Bounty = 0;
};

// The result's name, for the logs.
const char* RoundResultName(online::RoundResult result);

// Shards for the round's result, never more than the play shards held; an unknown result pays 0 and logs.
std::int32_t RoundShards(const online::RoundEndStats& stats, const RoomShards& room, zarvo::IZarvoLog* log);
// The sum of RewardShards of the levels previous, previous + 1, ..., current − 1.
std::int32_t PlayerLevelUpShards(
    std::int32_t previousLevel, std::int32_t currentLevel,
    const std::function<std::shared_ptr<const data::Level>(std::int32_t)>& level);
// For each used weapon type, the goals' RewardShards from its start level (1 when new) up to its level now.
std::int32_t WeaponLevelUpShards(
    const PreviousWeaponTypes& previous, const CurrentWeaponTypes& current,
    const std::function<std::shared_ptr<const data::WeaponType>(std::int32_t)>& weaponType);

// The shard total with the doubler applied.
struct ShardTotals {
    std::int32_t Subtotal = 0;
    std::int32_t DoublerUsed = 0;
    std::int32_t Total = 0;
    std::int32_t DoublerAfter = 0;
};
std::int32_t DoublerAmountToUse(std::int32_t balance, std::int32_t amount);
ShardTotals Shards(std::int32_t round, std::int32_t playerLevelUp, std::int32_t weaponLevelUp,
                   std::int32_t bounty, std::int32_t doublerBalance);

// The round's XP in its four parts (in single precision, truncated as the backend splits it).
struct XPSplit {
    std::int32_t BaseXP = 0;
    std::int32_t FirstWinXP = 0;
    std::int32_t SquadXP = 0;
    std::int32_t PlayAgainXP = 0;
    std::int32_t SquadPercent = 0;
    std::int32_t PlayAgainPercent = 0;
};
XPSplit SplitXP(std::int32_t previousXP, std::int32_t newXP, std::int32_t firstWinXP, float squadBonus,
                float playAgainBonus);

// The previous entry of a weapon type (none when absent) and the current one (the first with the id).
const data::PlayerWeaponTypeData* GetWeaponType(const PreviousWeaponTypes& previous, std::int32_t id);
const data::PlayerWeaponTypeData* GetWeaponType(const CurrentWeaponTypes& current, std::int32_t id);
// The type is held now and is new or changed its XP.
bool HasKillsWithWeaponType(const PreviousWeaponTypes& previous, const CurrentWeaponTypes& current,
                            std::int32_t id);
// The ids of the current array, in its order and each once, that gained XP.
std::vector<std::int32_t> GetUsedWeaponTypes(const PreviousWeaponTypes& previous,
                                             const CurrentWeaponTypes& current);

// The total XP at which `level` is complete: XPRequired of level + 1, else of the level itself, else 0.
std::int32_t XPToCompleteLevel(const data::IDataService* data, std::int32_t level);
// The same over a weapon type's goals; 0 without a type.
std::int32_t WeaponXPToCompleteLevel(const data::WeaponType* type, std::int32_t level);

}  // namespace end_round

class IEndRoundRewardsViewModel {
public:
    virtual ~IEndRoundRewardsViewModel() = default;

    using VotesHandler = std::function<void()>;
    using DisconnectedHandler = std::function<void(::vireo::ConnectionStatus, const std::string&)>;

    // Listeners are added with a key and removed by it.
    virtual void AddOptInVotesUpdated(const void* key, VotesHandler handler) = 0;
    virtual void AddDisconnected(const void* key, DisconnectedHandler handler) = 0;
    virtual void AddPartyInviteReceived(const void* key, VotesHandler handler) = 0;
    virtual void AddPartyStateChanged(const void* key, VotesHandler handler) = 0;
    virtual void RemoveListeners(const void* key) = 0;

    virtual const online::RoundEndStats* RoundEndStats() const = 0;
    virtual std::int32_t LevelID() const = 0;
    virtual std::int32_t XP() const = 0;
    virtual std::int32_t Valor() const = 0;
    virtual CurrentWeaponTypes WeaponTypes() const = 0;
    virtual std::int32_t LocalPlayerAvatarID() const = 0;
    virtual std::uint16_t LocalPlayerPlayerID() const = 0;
    // The match player's weapon, else the profile's first loadout's primary; 0 when neither is known.
    virtual std::int32_t LocalPlayerWeaponID() const = 0;
    virtual std::int32_t RoundShards() const = 0;
    virtual std::int32_t PlayerLevelUpShards() const = 0;
    virtual std::int32_t WeaponLevelUpShards() const = 0;
    virtual std::int32_t BountyShards() const = 0;
    virtual std::int32_t DoublerBalance() const = 0;
    virtual std::optional<float> OptInRematchingCompleteTime() const = 0;
    virtual std::optional<std::vector<OptInPlayerData>> OptInPlayers() const = 0;
    virtual std::optional<OptInPlayerData> OptInLocalPlayer() const = 0;
    virtual online::OptInVoteMap OptInVotes() const = 0;
    virtual bool IsCustom() const = 0;
    virtual bool IsConnected() const = 0;
    virtual std::vector<std::string> NewlyJoinedPartyMembers() const = 0;
    virtual void PlayAgain() = 0;
    virtual void ExitEndOfRound() = 0;
    virtual bool HasPartyResponsePopup() const = 0;
};

// The model shared by a menus scene.
class EndRoundRewardsViewModel final : public IEndRoundRewardsViewModel {
public:
    // Injected; any may be missing.
    std::shared_ptr<online::ISkyrendClientService> SkyrendClientService;
    std::shared_ptr<data::PlayerCache> PlayerCache;
    std::shared_ptr<online::RoundEndStats> RoundStats;
    std::shared_ptr<zarvo::IZarvoLog> Logger;
    std::shared_ptr<::vireo::IVireoService> VireoService;
    std::shared_ptr<data::IDataService> DataService;
    std::shared_ptr<online::MatcherService> MatcherService;
    std::shared_ptr<online::OptInVotesUpdatedSignal> OptInVotesUpdatedSignal;
    std::shared_ptr<::vireo::DisconnectedSignal> DisconnectedSignal;
    std::shared_ptr<app::RequestActiveMenuSignal> RequestActiveMenuSignal;
    std::shared_ptr<online::PartyService> PartyService;

    ~EndRoundRewardsViewModel() override;
    void Initialize();
    void Dispose();

    void AddOptInVotesUpdated(const void* key, VotesHandler handler) override;
    void AddDisconnected(const void* key, DisconnectedHandler handler) override;
    void AddPartyInviteReceived(const void* key, VotesHandler handler) override;
    void AddPartyStateChanged(const void* key, VotesHandler handler) override;
    void RemoveListeners(const void* key) override;

    const online::RoundEndStats* RoundEndStats() const override { return RoundStats.get(); }
    std::int32_t LevelID() const override;
    std::int32_t XP() const override;
    std::int32_t Valor() const override;
    CurrentWeaponTypes WeaponTypes() const override;
    std::int32_t LocalPlayerAvatarID() const override;
    std::uint16_t LocalPlayerPlayerID() const override;
    std::int32_t LocalPlayerWeaponID() const override;
    std::int32_t RoundShards() const override;
    std::int32_t PlayerLevelUpShards() const override;
    std::int32_t WeaponLevelUpShards() const override;
    std::int32_t BountyShards() const override;
    std::int32_t DoublerBalance() const override;
    std::optional<float> OptInRematchingCompleteTime() const override;
    std::optional<std::vector<OptInPlayerData>> OptInPlayers() const override;
    std::optional<OptInPlayerData> OptInLocalPlayer() const override;
    online::OptInVoteMap OptInVotes() const override;
    bool IsCustom() const override;
    bool IsConnected() const override;
    std::vector<std::string> NewlyJoinedPartyMembers() const override;
    void PlayAgain() override;
    void ExitEndOfRound() override;
    bool HasPartyResponsePopup() const override;

    // The signal and squad-event handlers.
    void OnOptInVotes(const online::OptInVoteMap& votes);
    void OnDisconnected(const ::vireo::ConnectionStatus& status, const std::string& reason);
    void OnPartyInvite(const data::PartyInviteData& invite);
    void OnAskToJoin(const data::AskToJoinReceivedData& request);
    void OnPartyEvent(online::PartyEventType type, std::optional<std::string> payload);

private:
    template <class Handler>
    using Listeners = std::vector<std::pair<const void*, Handler>>;
    end_round::RoomShards Room() const;
    OptInPlayerData Row(const game::PlayerEntity& player) const;

    Listeners<VotesHandler> _optInVotesUpdated;
    Listeners<DisconnectedHandler> _disconnected;
    Listeners<VotesHandler> _partyInviteReceived;
    Listeners<VotesHandler> _partyStateChanged;
    bool _registered = false;
};

}  // namespace skyrend::ui
