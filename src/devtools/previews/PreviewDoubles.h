#pragma once
// Stand-ins for the menus' contexts and view models that answer from values held in the preview instead of
// the backend, the player cache or a running match. Every answer is built afresh from those values, so an
// edit shows on the screen's next read. The menu preview binds them where the screens look for the real
// ones; each is filled with the preview's sample data at construction.
//
// Main thread only; every answer is delivered synchronously inside the call that asks for it.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "data/webservices/GameModeLeaderboardData.h"
#include "data/webservices/LeaderboardData.h"
#include "data/webservices/PackItemData.h"
#include "data/webservices/StoreResponses.h"
#include "foundation/util/GameEnums.h"
#include "game/server/RematchOptIn.h"
#include "online/client/RoundEndStats.h"
#include "ui/endround/EndRoundRewards.h"
#include "ui/leaderboard/LeaderboardContext.h"
#include "ui/profile/ProfileViewModel.h"
#include "ui/rewards/BlueprintComplete.h"
#include "ui/rewards/BountyBox.h"
#include "ui/rewards/PackOpening.h"

namespace skyrend::data {
class IDataService;
}
namespace skyrend::app {
class RequestActiveMenuSignal;
}

namespace skyrend::devtools {

struct TestSeasonData {
    std::int32_t ID = 0;
    std::vector<data::UserProfile> PreviousWinners;
};

struct TestLeaderboardData {
    TestSeasonData SeasonData;
    std::vector<data::UserProfile> Users;
    std::vector<data::ClanProfile> Clans;
};

class TestLeaderboardContext final : public ui::ILeaderboardContext {
public:
    std::int32_t _localUserID = 0;
    TestLeaderboardData _leaderboardData;

    TestLeaderboardContext();

    // Call after editing the values above: the screens take the next conversion as new data.
    void MarkEdited() { ++_revision; }

    std::int32_t LocalUserID() const override { return _localUserID; }
    ui::LeaderboardContextData& CachedLeaderboardData() override;
    bool IsNewSeason() const override { return _isNewSeason; }
    void SetIsNewSeason(bool isNewSeason) override { _isNewSeason = isNewSeason; }
    // Keeps this one handler, replacing any kept before.
    int RegisterForLeaderboardUpdates(ui::LeaderboardReceivedHandler handler) override;
    // Forgets the kept handler, whichever token is passed.
    void UnRegisterForLeaderboardUpdates(int token) override;
    void UpdateLeaderboard() override;
    bool LastRequestFailed() const override { return false; }

private:
    void Convert();

    ui::LeaderboardReceivedHandler _handler;
    ui::LeaderboardContextData _converted;
    // Stamped on each conversion: the screens skip a record whose stamp they have already shown, so the
    // stamp moves only with an edit.
    std::int64_t _revision = 1;
    bool _isNewSeason = false;
};

struct TestPendingRewardPayload {
    std::string Type;
    std::int32_t SeasonID = 0;
    std::string SeasonName;
    std::int32_t Valor = 0;
    std::string Ranking;
    std::vector<data::Reward> Rewards;
};

class TestSeasonContext final : public ui::ISeasonContext {
public:
    TestPendingRewardPayload _seasonData;

    TestSeasonContext();

    std::shared_ptr<data::PendingRewardPayload> LastSeasonData() const override;
    // Ignored: the notice is the preview's.
    void SetLastSeasonData(std::shared_ptr<data::PendingRewardPayload>) override {}
};

class TestProfileViewModel final : public ui::IProfileViewModel {
public:
    // The server of the presence answered while the player is in a game.
    static constexpr const char* InGameServerID = "26353945-886b-4135-9c72-534d8792e1de";

    std::shared_ptr<data::IDataService> DataService;  // injected

    std::int32_t _badgeID = 0, _topWeaponID = 0, _topMedalID = 0;
    float _armoryCompletionRatio = 0.0f;
    std::int64_t _totalTime = 0;
    std::int32_t _bestMedals = 0, _bestKillStreak = 0, _bestKills = 0, _bestScore = 0;
    std::int32_t _totalKills = 0, _totalAssists = 0, _totalDeaths = 0;
    float _averageAccuracy = 0.0f;
    float _killDeathRounds[5] = {};
    float _averageKdRatio = 0.0f;
    std::string _winLossHistory;
    std::int32_t _totalTies = 0, _totalGames = 0, _totalLosses = 0, _totalWins = 0;
    std::string _valorRanked;
    std::int32_t _valor = 0;
    std::string _alias;
    std::int32_t _level = 0, _xp = 0;
    bool _isSelf = false, _isFriend = false, _isRequestingToBeFriend = false, _isInGame = false;
    std::string _gameModeName;
    bool _hasSentFriendRequest = false, _hasInvitedToClan = false;
    bool _shouldApiCallsSucceed = true;
    // -1: the player has reached the maximum level.
    std::int32_t _xpRequired = 0;

    TestProfileViewModel();

    std::int64_t TotalTime() const override { return _totalTime; }
    std::int32_t BestMedals() const override { return _bestMedals; }
    std::int32_t BestKillStreak() const override { return _bestKillStreak; }
    std::int32_t BestKills() const override { return _bestKills; }
    std::int32_t BestScore() const override { return _bestScore; }
    float ArmoryCompletionRatio() const override { return _armoryCompletionRatio; }
    std::int32_t TotalKills() const override { return _totalKills; }
    std::int32_t TotalAssists() const override { return _totalAssists; }
    std::int32_t TotalDeaths() const override { return _totalDeaths; }
    float AverageAccuracy() const override { return _averageAccuracy; }
    float KillDeathRound(int round) const override;
    float AverageKDRatio() const override { return _averageKdRatio; }
    std::string WinLossHistory() const override { return _winLossHistory; }
    std::int32_t TotalTies() const override { return _totalTies; }
    std::int32_t TotalGames() const override { return _totalGames; }
    std::int32_t TotalLosses() const override { return _totalLosses; }
    std::int32_t TotalWins() const override { return _totalWins; }
    std::string ValorRanked() const override { return _valorRanked; }
    std::int32_t Valor() const override { return _valor; }
    std::string Alias() const override { return _alias; }
    std::int32_t Level() const override { return _level; }
    std::int32_t XP() const override { return _xp; }
    bool IsSelf() const override { return _isSelf; }
    bool IsFriend() const override { return _isFriend; }
    bool IsRequestingToBeFriend() const override { return _isRequestingToBeFriend; }
    bool HasSentFriendRequest() const override { return _hasSentFriendRequest; }
    bool HasInvitedToClan() const override { return _hasInvitedToClan; }
    std::int32_t UserID() const override { return 0; }
    std::int32_t XPRequired() const override { return _xpRequired; }

    std::shared_ptr<const data::Weapon> GetTopWeapon() const override;
    std::shared_ptr<const data::Badge> GetBadge() const override;
    std::shared_ptr<const data::Medal> GetTopMedal() const override;
    // A record named by the preview, whatever the id.
    std::shared_ptr<const data::GameMode> GetGameMode(std::int32_t gameModeID) const override;
    std::shared_ptr<data::ClanData> GetClan() const override { return nullptr; }
    std::shared_ptr<data::ClanData> GetLocalClan() const override { return nullptr; }
    std::shared_ptr<data::ProfileData> GetProfile() const override { return nullptr; }
    std::shared_ptr<data::ProfileData> GetLocalProfile() const override { return nullptr; }
    void SetBasicProfile(std::int32_t) override {}
    void RequestFullUser(data::RemoteCache::RequestFullHandler onFullUserReceived) override;
    void RequestFullClan(data::RemoteCache::RequestFullClanHandler onFullClanReceived) override;
    // Each answers at once: status 200 when the preview says calls succeed, else 400.
    void AddFriend(data::ResponseHandler<data::RequestFriendResponse> onResponse) override;
    void RemoveFriend(data::ResponseHandler<data::RequestFriendResponse> onResponse) override;
    void AcceptFriend(data::ResponseHandler<data::RequestFriendResponse> onResponse) override;
    void RejectFriend(data::ResponseHandler<data::RequestFriendResponse> onResponse) override;
    void InviteToClan(data::APIResponseHandler<data::NoData> onResponse) override;

private:
    void AnswerFriendCall(const data::ResponseHandler<data::RequestFriendResponse>& onResponse) const;
    int Status() const { return _shouldApiCallsSucceed ? 200 : 400; }
};

struct TestPackItemData {
    data::StoreBundleItemType Type = data::StoreBundleItemType::Invalid;
    std::int32_t ID = 0;
    std::int32_t Amount = 0;
    zarvo::ItemRarity Rarity = zarvo::ItemRarity::Common;
};

class TestPackOpenContext final : public ui::IPackOpenContext {
public:
    std::int32_t _totalGames = 0;
    std::vector<TestPackItemData> _items;

    TestPackOpenContext();

    const std::vector<data::PackItemData>& Items() const override;
    // Ignored: the items are the preview's.
    void SetItems(std::vector<data::PackItemData>) override {}
    std::int32_t TotalGames() const override { return _totalGames; }
    // The amount of the first perk blueprint item, whatever the id; 0 without one.
    std::int32_t GetPerkBlueprintCount(std::int32_t perkID) const override;
    // The amount of the first weapon type item, whatever the id; 0 without one.
    std::int32_t GetWeaponTypeBlueprintCount(std::int32_t weaponTypeID) const override;

private:
    std::int32_t FirstAmount(data::StoreBundleItemType type) const;

    mutable std::vector<data::PackItemData> _answer;
};

class TestBountyOpenContext final : public ui::IBountyOpenContext {
public:
    zarvo::ItemRarity _boxRarity = zarvo::ItemRarity::Common;
    zarvo::ItemRarity _itemRarity = zarvo::ItemRarity::Common;
    ui::BountyRewardType _rewardType = ui::BountyRewardType::Badge;
    std::int32_t _rewardID = 0;
    std::int32_t _blueprintsCollected = 0;

    TestBountyOpenContext();

    zarvo::ItemRarity BoxRarity() const override { return _boxRarity; }
    void SetBoxRarity(zarvo::ItemRarity rarity) override { _boxRarity = rarity; }
    zarvo::ItemRarity ItemRarity() const override { return _itemRarity; }
    void SetItemRarity(zarvo::ItemRarity rarity) override { _itemRarity = rarity; }
    ui::BountyRewardType RewardType() const override { return _rewardType; }
    void SetRewardType(ui::BountyRewardType type) override { _rewardType = type; }
    std::int32_t RewardID() const override { return _rewardID; }
    void SetRewardID(std::int32_t id) override { _rewardID = id; }
    std::int32_t BlueprintsCollected() const override { return _blueprintsCollected; }
    // Keeps the preview's bounty.
    bool SetBountyFromInventoryUpdate(std::span<const data::InventoryUpdate>, zarvo::ItemRarity) override {
        return true;
    }
};

class TestBlueprintCompleteContext final : public ui::IBlueprintCompleteContext {
public:
    ui::BountyRewardType _rewardType = ui::BountyRewardType::WeaponBlueprint;
    std::int32_t _weaponID = 0;

    TestBlueprintCompleteContext();

    ui::BountyRewardType RewardType() const override { return _rewardType; }
    void SetRewardType(ui::BountyRewardType type) override { _rewardType = type; }
    std::int32_t RewardID() const override { return _weaponID; }
    void SetRewardID(std::int32_t id) override { _weaponID = id; }
};

struct TestWeapon {
    std::int32_t WeaponID = 0;
    std::int32_t OldLevel = 1, NewLevel = 1, OldXP = 0, NewXP = 0, OldBlueprints = 0, NewBlueprints = 0;
};

struct TestLoadout {
    TestWeapon Primary;
    TestWeapon Secondary;
};

// A row of the play-again opt-in with its vote.
struct TestOptInPlayerData : ui::OptInPlayerData {
    game::OptInVote OptInVote = game::OptInVote::Waiting;
};

class TestEndRoundRewardsViewModel final : public ui::IEndRoundRewardsViewModel {
public:
    // A Yes opens a rematch window of this many seconds; its end reads as a disconnect.
    static constexpr double RematchWindowSeconds = 10.0;

    std::int32_t _oldValor = 0, _newValor = 0, _oldLevel = 1, _newLevel = 1, _oldXP = 0, _newXP = 0;
    std::vector<TestLoadout> _loadouts;
    std::uint16_t _localPlayerPlayerID = 0;
    std::int32_t _localPlayerAvatarID = 0, _localPlayerWeaponID = 0;
    bool _hasBounty = false;
    online::RoundResult _roundResult = online::RoundResult::Won;
    bool _killedTarget = false;
    std::int32_t _roundShards = 0, _playerLevelUpShards = 0, _weaponLevelUpShards = 0, _bountyShards = 0,
                 _doublerBalance = 0;
    std::vector<TestOptInPlayerData> _optInPlayers;
    bool _isCustom = false;
    std::vector<std::string> _newlyJoinedPartyMembers;

    std::shared_ptr<app::RequestActiveMenuSignal> RequestActiveMenuSignal;  // injected
    // Seconds since the application started; the engine's when unset.
    std::function<double()> Now;

    // Every opt-in player's vote starts as Waiting.
    TestEndRoundRewardsViewModel();

    void AddOptInVotesUpdated(const void* key, VotesHandler handler) override;
    void AddDisconnected(const void* key, DisconnectedHandler handler) override;
    void AddPartyInviteReceived(const void*, VotesHandler) override {}
    void AddPartyStateChanged(const void*, VotesHandler) override {}
    void RemoveListeners(const void* key) override;

    const online::RoundEndStats* RoundEndStats() const override;
    std::int32_t LevelID() const override { return _newLevel; }
    std::int32_t XP() const override { return _newXP; }
    std::int32_t Valor() const override { return _newValor; }
    ui::CurrentWeaponTypes WeaponTypes() const override;
    std::int32_t LocalPlayerAvatarID() const override { return _localPlayerAvatarID; }
    std::uint16_t LocalPlayerPlayerID() const override { return _localPlayerPlayerID; }
    std::int32_t LocalPlayerWeaponID() const override { return _localPlayerWeaponID; }
    std::int32_t RoundShards() const override { return _roundShards; }
    std::int32_t PlayerLevelUpShards() const override { return _playerLevelUpShards; }
    std::int32_t WeaponLevelUpShards() const override { return _weaponLevelUpShards; }
    std::int32_t BountyShards() const override { return _bountyShards; }
    std::int32_t DoublerBalance() const override { return _doublerBalance; }
    std::optional<float> OptInRematchingCompleteTime() const override { return _rematchTime; }
    std::optional<std::vector<ui::OptInPlayerData>> OptInPlayers() const override;
    std::optional<ui::OptInPlayerData> OptInLocalPlayer() const override;
    online::OptInVoteMap OptInVotes() const override { return _lastSentOptInVotes; }
    bool IsCustom() const override { return _isCustom; }
    bool IsConnected() const override { return true; }
    std::vector<std::string> NewlyJoinedPartyMembers() const override { return _newlyJoinedPartyMembers; }
    // The first player votes Yes, and the votes are checked again; nothing without players.
    void PlayAgain() override;
    // Closes the rematch window, forgets the votes and pops the rewards screen.
    void ExitEndOfRound() override;
    bool HasPartyResponsePopup() const override { return false; }

    // Sends the votes when they changed since the last send, opening or closing the rematch window. Call
    // after editing the players' votes.
    void ValidateOptInVotes();
    // Per frame: the end of the rematch window raises Disconnected once.
    void Tick();

private:
    double Seconds() const;

    std::vector<std::pair<const void*, VotesHandler>> _votesUpdated;
    std::vector<std::pair<const void*, DisconnectedHandler>> _disconnected;
    online::OptInVoteMap _lastSentOptInVotes;
    std::optional<float> _rematchTime;
    mutable online::RoundEndStats _roundEndStats;
};

}  // namespace skyrend::devtools
