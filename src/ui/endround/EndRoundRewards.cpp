/*
 * Works out the shards and XP a finished round paid and serves them to the end-of-round screen.
 * The functions in end_round are pure arithmetic over values and lookup callbacks, while the view
 * model below gathers their arguments from its injected services on each call. Most rewards come
 * from comparing the record taken at the round's start with the player cache as it stands now, so
 * they follow the cache when it refreshes. Initialize subscribes to the signals and the squad
 * service, whose events are passed on to listeners stored by key, and Dispose undoes it.
 */
#include "ui/endround/EndRoundRewards.h"

#include <algorithm>
#include <cmath>

#include "app/audio/MusicSignals.h"
#include "data/caches/PlayerCache.h"
#include "data/staticdata/IDataService.h"
#include "data/staticdata/Level.h"
#include "data/staticdata/RoomConfig.h"
#include "data/staticdata/WeaponType.h"
#include "data/webservices/SquadPayloads.h"
#include "data/webservices/UserData.h"
#include "foundation/logging/IZarvoLog.h"
#include "game/core/SessionEntity.h"
#include "game/core/SkyrendGameCore.h"
#include "game/entities/PlayerEntity.h"
#include "netcode/service/IVireoService.h"
#include "online/client/ISkyrendClientService.h"
#include "online/matchmaking/MatcherService.h"
#include "online/party/PartyEventType.h"
#include "online/party/PartyService.h"

namespace skyrend::ui {

namespace end_round {

const char* RoundResultName(online::RoundResult result) {
    switch (result) {
        case online::RoundResult::Invalid:
            return "Invalid";
        case online::RoundResult::Won:
            return "Won";
        case online::RoundResult::Lost:
            return "Lost";
        case online::RoundResult::Tied:
            return "Tied";
        case online::RoundResult::WaveComplete:
            return "WaveComplete";
    }
    return "Invalid";
}

std::int32_t RoundShards(const online::RoundEndStats& stats, const RoomShards& room, zarvo::IZarvoLog* log) {
    std::int32_t value = 0;
    switch (stats.RoundResult) {
        case online::RoundResult::Won:
            // Only a win adds the event bonus; a loss or a tie pays the plain room value.
            value = room.Win + stats.EventBonus;
            break;
        case online::RoundResult::Lost:
            value = room.Loss;
            break;
        case online::RoundResult::Tied:
            value = room.Tie;
            break;
        case online::RoundResult::WaveComplete:
            // Each wave after the first is worth two shards: wave 1 gives 0 and wave 5 gives 8.
            value = stats.LastWave * 2 - 2;
            break;
        // Reached by Invalid and by any value outside the enum; the value stays 0.
        default:
            if (log != nullptr)
                log->LogError("Unknown round result: {0}", RoundResultName(stats.RoundResult));
            break;
    }
    // The cap applies to every result: a win of 20 plus a bonus of 5 with 12 play shards held pays
    // 12.
    return std::min(value, stats.PreviousPlayShards);
}

std::int32_t PlayerLevelUpShards(
    std::int32_t previousLevel, std::int32_t currentLevel,
    const std::function<std::shared_ptr<const data::Level>(std::int32_t)>& level) {
    std::int32_t sum = 0;
    // Each level's reward is paid on leaving it, so going from 3 to 5 adds the rows of 3 and 4 but
    // not 5. An unchanged level runs no pass, and a level without a row adds nothing.
    for (std::int32_t id = previousLevel; id < currentLevel; ++id)
        if (const auto row = level ? level(id) : nullptr) sum += row->RewardShards;
    return sum;
}

std::int32_t WeaponLevelUpShards(
    const PreviousWeaponTypes& previous, const CurrentWeaponTypes& current,
    const std::function<std::shared_ptr<const data::WeaponType>(std::int32_t)>& weaponType) {
    std::int32_t sum = 0;
    // Working from the used types means a weapon whose XP did not change pays nothing, and an id
    // listed twice pays once.
    for (const std::int32_t id : GetUsedWeaponTypes(previous, current)) {
        const data::PlayerWeaponTypeData* before = GetWeaponType(previous, id);
        const data::PlayerWeaponTypeData* now = GetWeaponType(current, id);
        const auto type = weaponType ? weaponType(id) : nullptr;
        if (now == nullptr || !type) continue;
        // A weapon first picked up this round counts from level 1, so one that is now level 3
        // collects goals 1 and 2.
        for (std::int32_t level = before != nullptr ? before->LevelID : 1; level < now->LevelID; ++level) {
            // Goals may have gaps or null entries; those levels pay nothing and the walk goes on.
            const auto goal = type->WeaponGoals.find(level);
            if (goal != type->WeaponGoals.end() && goal->second) sum += goal->second->RewardShards;
        }
    }
    return sum;
}

// Each doubler shard matches one earned shard, so neither the balance nor the earnings can be
// exceeded.
std::int32_t DoublerAmountToUse(std::int32_t balance, std::int32_t amount) {
    return std::min(balance, amount);
}

ShardTotals Shards(std::int32_t round, std::int32_t playerLevelUp, std::int32_t weaponLevelUp,
                   std::int32_t bounty, std::int32_t doublerBalance) {
    ShardTotals totals;
    // With 20 + 10 + 5 + 0 the subtotal is 35. A doubler balance of 30 is used up, giving a total
    // of 65 and 0 left; a balance of 100 gives up 35, for a total of 70 and 65 left.
    totals.Subtotal = round + playerLevelUp + weaponLevelUp + bounty;
    totals.DoublerUsed = DoublerAmountToUse(doublerBalance, totals.Subtotal);
    totals.Total = totals.Subtotal + totals.DoublerUsed;
    totals.DoublerAfter = doublerBalance - totals.DoublerUsed;
    return totals;
}

// Undoes the bonus multiplier to recover the unboosted XP, then shares the rest between the two
// bonuses. A gain of 150 with 20 first-win XP and two bonuses of 0.25 gives a divisor of 1.5, 100
// unboosted and 50 bonus, which becomes 80 base, 20 first win, 25 squad and 25 play again.
XPSplit SplitXP(std::int32_t previousXP, std::int32_t newXP, std::int32_t firstWinXP, float squadBonus,
                float playAgainBonus) {
    XPSplit split;
    split.FirstWinXP = firstWinXP;
    split.SquadPercent = static_cast<std::int32_t>(squadBonus * 100.0f);
    split.PlayAgainPercent = static_cast<std::int32_t>(playAgainBonus * 100.0f);
    const float divisor = (squadBonus + 1.0f) + playAgainBonus;
    const auto unboosted =
        static_cast<std::int32_t>(std::floor(static_cast<float>(newXP - previousXP) / divisor));
    const std::int32_t percents = split.SquadPercent + split.PlayAgainPercent;
    // Guards the divisions below against a zero sum. Without bonuses the divisor is 1, the whole
    // gain is unboosted and both bonus parts stay 0.
    if (percents >= 1) {
        const std::int32_t bonus = newXP - previousXP - unboosted;
        // Multiplying before dividing matters in integers: 25 / 50 on its own would be 0. Each
        // share is truncated, so 5 bonus XP at equal percentages shows as 2 and 2.
        split.SquadXP = bonus * split.SquadPercent / percents;
        split.PlayAgainXP = bonus * split.PlayAgainPercent / percents;
    }
    // The first-win XP is already inside the unboosted amount, so it is taken out here to keep it
    // from being counted twice.
    split.BaseXP = unboosted - firstWinXP;
    return split;
}

// The pointer leads into the caller's map and is good only while that entry exists.
const data::PlayerWeaponTypeData* GetWeaponType(const PreviousWeaponTypes& previous, std::int32_t id) {
    const auto found = previous.find(id);
    return found != previous.end() ? &found->second : nullptr;
}

// A linear search that steps over null entries. The result is borrowed from the shared pointer in
// the array, so the caller must keep the array or the entry alive.
const data::PlayerWeaponTypeData* GetWeaponType(const CurrentWeaponTypes& current, std::int32_t id) {
    for (const auto& entry : current)
        if (entry && entry->ID == id) return entry.get();
    return nullptr;
}

bool HasKillsWithWeaponType(const PreviousWeaponTypes& previous, const CurrentWeaponTypes& current,
                            std::int32_t id) {
    const data::PlayerWeaponTypeData* now = GetWeaponType(current, id);
    if (now == nullptr) return false;
    const data::PlayerWeaponTypeData* before = GetWeaponType(previous, id);
    // The test is for a difference, not for growth, so a lower XP also counts as use.
    return before == nullptr || before->XP != now->XP;
}

std::vector<std::int32_t> GetUsedWeaponTypes(const PreviousWeaponTypes& previous,
                                             const CurrentWeaponTypes& current) {
    std::vector<std::int32_t> used;
    for (const auto& entry : current) {
        // Duplicates are checked against the output alone. A repeated id that was not used is
        // simply tested again with the same answer, since the lookup always takes the first entry
        // with that id.
        if (!entry || std::find(used.begin(), used.end(), entry->ID) != used.end()) continue;
        if (HasKillsWithWeaponType(previous, current, entry->ID)) used.push_back(entry->ID);
    }
    return used;
}

std::int32_t XPToCompleteLevel(const data::IDataService* data, std::int32_t level) {
    if (data == nullptr) return 0;
    // The threshold for leaving a level sits on the next level's row: level 7 reads row 8. The
    // highest level has no next row and falls back to its own.
    if (const auto next = data->GetLevel(level + 1)) return next->XPRequired;
    if (const auto own = data->GetLevel(level)) return own->XPRequired;
    return 0;
}

std::int32_t WeaponXPToCompleteLevel(const data::WeaponType* type, std::int32_t level) {
    if (type == nullptr) return 0;
    // The order of this list is the rule: the next level's goal is preferred, and the level's own
    // goal serves only when that one is missing or null.
    for (const std::int32_t id : {level + 1, level}) {
        const auto goal = type->WeaponGoals.find(id);
        if (goal != type->WeaponGoals.end() && goal->second) return goal->second->XPRequired;
    }
    return 0;
}

}  // namespace end_round

// ---- the model ----

EndRoundRewardsViewModel::~EndRoundRewardsViewModel() {
    // The signals and the squad service were given this object as receiver, so it has to
    // unregister before it goes away. Calling Dispose earlier by hand is fine, as the second call
    // returns at once.
    Dispose();
}

void EndRoundRewardsViewModel::Initialize() {
    // A second call would register each handler twice. The services must be injected before the
    // first call: one that is still null here is passed over, and the flag then blocks a later
    // attempt.
    if (_registered) return;
    _registered = true;
    if (OptInVotesUpdatedSignal)
        OptInVotesUpdatedSignal->Register(this, &EndRoundRewardsViewModel::OnOptInVotes);
    if (DisconnectedSignal) DisconnectedSignal->Register(this, &EndRoundRewardsViewModel::OnDisconnected);
    if (PartyService) {
        PartyService->PartyInviteReceived.Add(this, &EndRoundRewardsViewModel::OnPartyInvite);
        PartyService->AskToJoinReceived.Add(this, &EndRoundRewardsViewModel::OnAskToJoin);
        PartyService->EventReceived().Add(this, &EndRoundRewardsViewModel::OnPartyEvent);
    }
}

void EndRoundRewardsViewModel::Dispose() {
    // Unregistering goes through the same pointers that Initialize used, so they must not be
    // swapped in between.
    if (!_registered) return;
    _registered = false;
    if (OptInVotesUpdatedSignal)
        OptInVotesUpdatedSignal->UnRegister(this, &EndRoundRewardsViewModel::OnOptInVotes);
    if (DisconnectedSignal) DisconnectedSignal->UnRegister(this, &EndRoundRewardsViewModel::OnDisconnected);
    if (PartyService) {
        PartyService->PartyInviteReceived.Remove(this, &EndRoundRewardsViewModel::OnPartyInvite);
        PartyService->AskToJoinReceived.Remove(this, &EndRoundRewardsViewModel::OnAskToJoin);
        PartyService->EventReceived().Remove(this, &EndRoundRewardsViewModel::OnPartyEvent);
    }
}

void EndRoundRewardsViewModel::AddOptInVotesUpdated(const void* key, VotesHandler handler) {
    // Adding the same key again keeps both handlers; the key is a label for removal, not a unique
    // id.
    _optInVotesUpdated.emplace_back(key, std::move(handler));
}
void EndRoundRewardsViewModel::AddDisconnected(const void* key, DisconnectedHandler handler) {
    _disconnected.emplace_back(key, std::move(handler));
}
void EndRoundRewardsViewModel::AddPartyInviteReceived(const void* key, VotesHandler handler) {
    _partyInviteReceived.emplace_back(key, std::move(handler));
}
void EndRoundRewardsViewModel::AddPartyStateChanged(const void* key, VotesHandler handler) {
    _partyStateChanged.emplace_back(key, std::move(handler));
}

void EndRoundRewardsViewModel::RemoveListeners(const void* key) {
    // One key may own entries in several lists, so the same removal runs over all four.
    const auto drop = [key](auto& list) {
        std::erase_if(list, [key](const auto& entry) { return entry.first == key; });
    };
    drop(_optInVotesUpdated);
    drop(_disconnected);
    drop(_partyInviteReceived);
    drop(_partyStateChanged);
}

namespace {

// Calls every listener of a copy, so that one may remove itself.
template <class List, class... Args>
void Raise(const List& list, const Args&... args) {
    // The copy also means that a listener removed by an earlier one still gets this call, and one
    // added during the pass waits for the next.
    const List copy = list;
    for (const auto& [key, handler] : copy)
        if (handler) handler(args...);
}

}  // namespace

void EndRoundRewardsViewModel::OnOptInVotes(const online::OptInVoteMap&) {
    // The votes themselves are not passed on; listeners read them back through OptInVotes.
    Raise(_optInVotesUpdated);
}
void EndRoundRewardsViewModel::OnDisconnected(const ::vireo::ConnectionStatus& status,
                                              const std::string& reason) {
    Raise(_disconnected, status, reason);
}
void EndRoundRewardsViewModel::OnPartyInvite(const data::PartyInviteData&) {
    Raise(_partyInviteReceived);
}
void EndRoundRewardsViewModel::OnAskToJoin(const data::AskToJoinReceivedData&) {
    // A request to join shares the invite listeners, since HasPartyResponsePopup answers for both
    // kinds.
    Raise(_partyInviteReceived);
}
void EndRoundRewardsViewModel::OnPartyEvent(online::PartyEventType type, std::optional<std::string>) {
    // Other squad events are dropped here and reach no listener.
    if (type == online::PartyEventType::State) Raise(_partyStateChanged);
}

namespace {

// Borrowed from the cache, and null when the cache, its user data or the profile is missing. The
// getters below turn that into 0, so a 0 may also mean that nothing is loaded yet.
const data::ProfileData* Profile(const data::PlayerCache* cache) {
    return cache != nullptr && cache->UserData ? cache->UserData->Profile.get() : nullptr;
}

}  // namespace

std::int32_t EndRoundRewardsViewModel::LevelID() const {
    const auto* profile = Profile(PlayerCache.get());
    return profile != nullptr ? profile->LevelID : 0;
}
std::int32_t EndRoundRewardsViewModel::XP() const {
    const auto* profile = Profile(PlayerCache.get());
    return profile != nullptr ? profile->XP : 0;
}
std::int32_t EndRoundRewardsViewModel::Valor() const {
    const auto* profile = Profile(PlayerCache.get());
    return profile != nullptr ? profile->Valor : 0;
}
std::int32_t EndRoundRewardsViewModel::LocalPlayerAvatarID() const {
    const auto* profile = Profile(PlayerCache.get());
    return profile != nullptr ? profile->AvatarID : 0;
}

CurrentWeaponTypes EndRoundRewardsViewModel::WeaponTypes() const {
    if (!PlayerCache || !PlayerCache->UserData || !PlayerCache->UserData->WeaponTypes) return {};
    // Copies the array but not its entries: the shared pointers still lead to the cache's own
    // weapon data.
    return *PlayerCache->UserData->WeaponTypes;
}

std::uint16_t EndRoundRewardsViewModel::LocalPlayerPlayerID() const {
    const game::PlayerEntity* local = SkyrendClientService ? SkyrendClientService->LocalPlayer() : nullptr;
    return local != nullptr ? local->PlayerID : 0;
}

std::int32_t EndRoundRewardsViewModel::LocalPlayerWeaponID() const {
    // A match player settles the answer even with a weapon id of 0; the loadouts are tried only
    // when there is no such player.
    if (const game::PlayerEntity* local =
            SkyrendClientService ? SkyrendClientService->LocalPlayer() : nullptr)
        return local->WeaponID;
    if (PlayerCache && PlayerCache->UserData && PlayerCache->UserData->Loadouts &&
        !PlayerCache->UserData->Loadouts->empty() && PlayerCache->UserData->Loadouts->front())
        return PlayerCache->UserData->Loadouts->front()->PrimaryID;
    return 0;
}

end_round::RoomShards EndRoundRewardsViewModel::Room() const {
    const auto config = DataService ? DataService->GetDefaultRoomConfig() : nullptr;
    if (!config) return {};
    // Filled by position, so the order must stay that of the RoomShards fields: win, tie, loss,
    // bounty.
    return {config->ShardsWin, config->ShardsTie, config->ShardsLoss, config->ShardsBounty};
}

std::int32_t EndRoundRewardsViewModel::RoundShards() const {
    return RoundStats ? end_round::RoundShards(*RoundStats, Room(), Logger.get()) : 0;
}

std::int32_t EndRoundRewardsViewModel::PlayerLevelUpShards() const {
    if (!RoundStats) return 0;
    const auto data = DataService;
    // The start level is fixed in the round record and the end level is read live, so this stays 0
    // until the cache holds the new level.
    return end_round::PlayerLevelUpShards(RoundStats->PreviousLevelID, LevelID(), [data](std::int32_t id) {
        return data ? data->GetLevel(id) : nullptr;
    });
}

std::int32_t EndRoundRewardsViewModel::WeaponLevelUpShards() const {
    if (!RoundStats) return 0;
    const auto data = DataService;
    return end_round::WeaponLevelUpShards(
        RoundStats->PreviousWeaponTypes, WeaponTypes(),
        [data](std::int32_t id) { return data ? data->GetWeaponType(id) : nullptr; });
}

std::int32_t EndRoundRewardsViewModel::BountyShards() const {
    return RoundStats && RoundStats->KilledBounty ? Room().Bounty : 0;
}

std::int32_t EndRoundRewardsViewModel::DoublerBalance() const {
    // The balance from before the round, as end_round::Shards subtracts the used part itself.
    return RoundStats ? RoundStats->PreviousDoublerShards : 0;
}

// No value means that no rematch is timed, which a 0 could not tell apart from a real time.
std::optional<float> EndRoundRewardsViewModel::OptInRematchingCompleteTime() const {
    if (!MatcherService || !MatcherService->OptInRematchingCompleteTime) return std::nullopt;
    return static_cast<float>(*MatcherService->OptInRematchingCompleteTime);
}

OptInPlayerData EndRoundRewardsViewModel::Row(const game::PlayerEntity& player) const {
    OptInPlayerData row;
    row.PlayerID = player.PlayerID;
    row.UserID = player.UserID;
    row.BadgeID = player.BadgeID;
    row.IsPassHolder = player.IsPassHolder;
    row.Name = player.PlayerName;
    row.IsHuman = player.IsHuman();
    row.Team = player.Team;
    // The invite code comes from the round record rather than the player entity, so a row without
    // a record or a matching user id has none.
    if (RoundStats) {
        const auto code = RoundStats->PartyInviteCodes.find(player.UserID);
        if (code != RoundStats->PartyInviteCodes.end()) row.PartyInviteCode = code->second;
    }
    return row;
}

// No value means there is no client to ask, while an empty list means a match without players; the
// screen reports only the first as an error.
std::optional<std::vector<OptInPlayerData>> EndRoundRewardsViewModel::OptInPlayers() const {
    if (!SkyrendClientService) return std::nullopt;
    std::vector<OptInPlayerData> rows;
    for (const game::PlayerEntity* player : SkyrendClientService->Players())
        if (player != nullptr) rows.push_back(Row(*player));
    return rows;
}

std::optional<OptInPlayerData> EndRoundRewardsViewModel::OptInLocalPlayer() const {
    const game::PlayerEntity* local = SkyrendClientService ? SkyrendClientService->LocalPlayer() : nullptr;
    if (local == nullptr) return std::nullopt;
    return Row(*local);
}

online::OptInVoteMap EndRoundRewardsViewModel::OptInVotes() const {
    return SkyrendClientService ? SkyrendClientService->OptInVotes() : online::OptInVoteMap{};
}

bool EndRoundRewardsViewModel::IsCustom() const {
    const game::SkyrendGameCore* core = SkyrendClientService ? SkyrendClientService->GameInstance() : nullptr;
    return core != nullptr && core->Session != nullptr && core->Session->IsCustom;
}

bool EndRoundRewardsViewModel::IsConnected() const {
    return SkyrendClientService && SkyrendClientService->Connected();
}

// Squad members whose user id is not among the match's players, without the local user. This is a
// live comparison, so the same member comes back on each call and the caller must remember whom it
// has announced.
std::vector<std::string> EndRoundRewardsViewModel::NewlyJoinedPartyMembers() const {
    std::vector<std::string> joined;
    if (!SkyrendClientService || !PartyService) return joined;
    const auto players = SkyrendClientService->Players();
    const std::int32_t self = PlayerCache ? PlayerCache->UserID() : 0;
    for (const auto& user : PartyService->Users()) {
        if (user.UserID == self) continue;
        const bool played =
            std::any_of(players.begin(), players.end(), [&](const game::PlayerEntity* player) {
                return player != nullptr && player->UserID == user.UserID;
            });
        if (!played) joined.push_back(user.Alias);
    }
    return joined;
}

void EndRoundRewardsViewModel::PlayAgain() {
    if (VireoService && PlayerCache) VireoService->ConnectViaMatchmaking(PlayerCache->GetPlaylistSelection());
}

// Both steps stand on their own: without the menu signal the connection is still dropped, and the
// other way round.
void EndRoundRewardsViewModel::ExitEndOfRound() {
    if (RequestActiveMenuSignal)
        RequestActiveMenuSignal->Fire(app::ScreenTransitionType::Pop, ::vireo::ScreenId::Back, nullptr);
    if (VireoService) VireoService->Disconnect();
}

// True while anything waits for an answer, which lets the screen call it again after each pop-up
// until nothing is left.
bool EndRoundRewardsViewModel::HasPartyResponsePopup() const {
    return PartyService &&
           (!PartyService->IncomingAskToJoins().empty() || PartyService->IncomingPartyInvite());
}

}  // namespace skyrend::ui
