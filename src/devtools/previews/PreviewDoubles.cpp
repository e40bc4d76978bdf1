/*
 * Stands in for the data behind the leaderboard, season, profile, reward and end-of-round screens,
 * with sample values set in the constructors. Requests that take a handler answer it before they
 * return, so no network round trip is involved. Several getters rebuild a member from the sample
 * fields and hand out a reference or pointer to it, so an edited field shows at the next call and
 * the earlier result is overwritten. The end-of-round double also has a flow of its own: a vote
 * goes through ValidateOptInVotes, which keeps a rematch deadline and tells the listeners, and
 * Tick reports a disconnection once that deadline has passed.
 */
#include "devtools/previews/PreviewDoubles.h"

#include <algorithm>

#include "app/audio/MusicSignals.h"
#include "data/staticdata/GameMode.h"
#include "data/staticdata/IDataService.h"
#include "data/webservices/PendingRewardData.h"
#include "data/webservices/UserPresenceData.h"
#include "engine/Time.h"

namespace skyrend::devtools {

namespace {

// The four leading integers share one type, so a swapped pair still compiles: they are rank,
// valor, user id, clan id. The sample rows give a pilot without a clan the clan id 0 and an empty
// tag.
data::UserProfile Pilot(std::int32_t rank, std::int32_t valor, std::int32_t userID, std::int32_t clanID,
                        std::string alias, std::int32_t level, std::int32_t badge, std::string tag) {
    data::UserProfile pilot;
    pilot.rank = rank;
    pilot.Valor = valor;
    pilot.UserID = userID;
    pilot.ClanID = clanID;
    pilot.Alias = std::move(alias);
    pilot.LevelID = level;
    pilot.BadgeID = badge;
    pilot.AvatarID = 1;
    pilot.Tag = std::move(tag);
    pilot.TagSymbol = 1;
    pilot.TagColor1 = 2;
    pilot.TagColor2 = 3;
    return pilot;
}

data::ClanProfile Clan(std::int32_t rank, std::int32_t valor, std::int32_t clanID, std::string name,
                       std::string tag) {
    data::ClanProfile clan;
    clan.rank = rank;
    clan.Valor = valor;
    clan.ClanID = clanID;
    clan.Name = std::move(name);
    clan.MemberAmount = 12;
    clan.Tag = std::move(tag);
    clan.TagSymbol = 2;
    clan.TagColor1 = 4;
    clan.TagColor2 = 1;
    return clan;
}

}  // namespace

// ---- leaderboard ----

TestLeaderboardContext::TestLeaderboardContext() {
    // The same id as the second row of Users, so the local player appears in the list at rank 2.
    _localUserID = 4102;
    _leaderboardData.SeasonData.ID = 1;
    _leaderboardData.SeasonData.PreviousWinners = {Pilot(1, 9120, 3301, 0, "Quillfeather", 48, 3, "")};
    _leaderboardData.Users = {
        Pilot(1, 8640, 4001, 71, "Marrowind", 52, 5, "GALE"),
        Pilot(2, 7315, 4102, 0, "Tessaly Rook", 40, 2, ""),
        Pilot(3, 6990, 4203, 71, "Copperjay", 37, 4, "GALE"),
        Pilot(4, 5020, 4304, 88, "Nimbus Vane", 31, 1, "DUSK"),
        Pilot(5, 4410, 4405, 0, "Orrin Sable", 26, 3, ""),
    };
    // The clan ids 71 and 88 are the ones the pilots above refer to, and the tags match theirs;
    // change them together.
    _leaderboardData.Clans = {Clan(1, 40210, 71, "Gale Riders", "GALE"),
                              Clan(2, 28870, 88, "Duskfall", "DUSK")};
}

// Rebuilds the whole answer from the editable sample data. With the constructor's values it yields
// five users, two clans and five friends. Rank is not copied to users or clans, so their place in
// the list is what carries it.
void TestLeaderboardContext::Convert() {
    // Starting from an empty value matters because the loops below append; without it each call
    // would add the same rows again.
    _converted = {};
    _converted.ReceivedTimestamp = _revision;
    auto season = std::make_shared<data::SeasonData>();
    season->ID = _leaderboardData.SeasonData.ID;
    season->PreviousWinners.emplace();
    for (const data::UserProfile& winner : _leaderboardData.SeasonData.PreviousWinners)
        season->PreviousWinners->push_back(std::make_shared<data::UserProfile>(winner));
    _converted.SeasonData = std::move(season);
    const auto profile = [](const data::UserProfile& user, bool withClan) {
        auto made = std::make_shared<data::ProfileData>();
        made->Valor = user.Valor;
        made->UserID = user.UserID;
        made->Alias = user.Alias;
        made->LevelID = user.LevelID;
        made->BadgeID = user.BadgeID;
        made->AvatarID = user.AvatarID;
        // ClanID stays at its default unless asked for, so the same pilot has no clan id under
        // Users but has one under Friends.
        if (withClan) made->ClanID = user.ClanID;
        return made;
    };
    for (const data::UserProfile& user : _leaderboardData.Users)
        _converted.Users.push_back(profile(user, false));
    for (const data::ClanProfile& row : _leaderboardData.Clans) {
        auto clan = std::make_shared<data::ClanData>();
        clan->Valor = row.Valor;
        clan->ClanID = row.ClanID;
        clan->Name = row.Name;
        clan->tag = row.Tag;
        clan->TagSymbol = row.TagSymbol;
        clan->TagColor1 = row.TagColor1;
        clan->TagColor2 = row.TagColor2;
        _converted.Clans.push_back(std::move(clan));
    }
    // Every listed pilot is also a friend, with a clan.
    for (const data::UserProfile& user : _leaderboardData.Users)
        _converted.Friends.push_back(profile(user, true));
}

// Converts on each call and returns the member itself, so a reference kept from an earlier call
// sees the new contents, and pointers to its old rows should not be kept.
ui::LeaderboardContextData& TestLeaderboardContext::CachedLeaderboardData() {
    Convert();
    return _converted;
}

// Holds a single handler: a second registration replaces the first. The token is the constant 1,
// which is why unregistering ignores its argument and simply clears the handler.
int TestLeaderboardContext::RegisterForLeaderboardUpdates(ui::LeaderboardReceivedHandler handler) {
    _handler = std::move(handler);
    return 1;
}

void TestLeaderboardContext::UnRegisterForLeaderboardUpdates(int) {
    _handler = nullptr;
}

// Calls the handler straight away with the same object CachedLeaderboardData returns. Without a
// registered handler nothing is converted.
void TestLeaderboardContext::UpdateLeaderboard() {
    if (!_handler) return;
    Convert();
    // A copy: the handler may register another in its place.
    const ui::LeaderboardReceivedHandler handler = _handler;
    handler(_converted);
}

// ---- season ----

TestSeasonContext::TestSeasonContext() {
    _seasonData.Type = "season_end";
    _seasonData.SeasonID = 1;
    _seasonData.SeasonName = "seasons/name.season1";
    _seasonData.Valor = 2450;
    _seasonData.Ranking = "112";
    _seasonData.Rewards = {{.Type = "badge", .ID = 3, .Amount = 1}, {.Type = "gold", .ID = 0, .Amount = 250}};
}

// Makes a new payload at each call, so a caller that changes the notice's own fields leaves the
// sample data as it was.
std::shared_ptr<data::PendingRewardPayload> TestSeasonContext::LastSeasonData() const {
    auto notice = std::make_shared<data::PendingRewardPayload>();
    notice->Type = _seasonData.Type;
    notice->SeasonID = _seasonData.SeasonID;
    notice->SeasonName = _seasonData.SeasonName;
    notice->Valor = _seasonData.Valor;
    notice->Ranking = _seasonData.Ranking;
    notice->Rewards = _seasonData.Rewards;
    return notice;
}

// ---- profile ----

TestProfileViewModel::TestProfileViewModel() {
    _badgeID = 2;
    _topWeaponID = 1;
    _topMedalID = 1;
    _armoryCompletionRatio = 0.42f;
    _totalTime = 187'200;
    _bestMedals = 9;
    _bestKillStreak = 14;
    _bestKills = 31;
    _bestScore = 4820;
    _totalKills = 3612;
    _totalAssists = 918;
    _totalDeaths = 2740;
    _averageAccuracy = 0.37f;
    _killDeathRounds[0] = 1.8f;
    _killDeathRounds[1] = 0.9f;
    _killDeathRounds[2] = 2.4f;
    _killDeathRounds[3] = 1.2f;
    _killDeathRounds[4] = 1.5f;
    // These figures are typed in, not computed, so edit them together: 3612 kills over 2740 deaths
    // gives about 1.32, and 332 wins, 251 losses and 21 ties make the 604 games.
    _averageKdRatio = 1.32f;
    _winLossHistory = "WWLTWLWWLW";
    _totalTies = 21;
    _totalGames = 604;
    _totalLosses = 251;
    _totalWins = 332;
    _valorRanked = "87";
    _valor = 3390;
    _alias = "Tessaly Rook";
    _level = 40;
    _xp = 18250;
    _isSelf = true;
    _gameModeName = "Team Skirmish";
    _xpRequired = 26000;
}

// Rounds count from 1 while the array counts from 0: round 3 reads index 2, which is 2.4 in the
// sample. Any round outside 1 to 5, such as 0 or 6, gives 0.
float TestProfileViewModel::KillDeathRound(int round) const {
    return round >= 1 && round <= 5 ? _killDeathRounds[round - 1] : 0.0f;
}

// Null when no data service was provided, as with the badge and the medal below, so callers have
// to handle a missing item.
std::shared_ptr<const data::Weapon> TestProfileViewModel::GetTopWeapon() const {
    return DataService ? DataService->GetWeapon(_topWeaponID) : nullptr;
}

std::shared_ptr<const data::Badge> TestProfileViewModel::GetBadge() const {
    return DataService ? DataService->GetBadge(_badgeID) : nullptr;
}

std::shared_ptr<const data::Medal> TestProfileViewModel::GetTopMedal() const {
    return DataService ? DataService->GetMedal(_topMedalID) : nullptr;
}

// Ignores the requested id and answers with the sample mode name, leaving the other fields at
// their defaults.
std::shared_ptr<const data::GameMode> TestProfileViewModel::GetGameMode(std::int32_t) const {
    auto mode = std::make_shared<data::GameMode>();
    mode->Name = _gameModeName;
    return mode;
}

// Answers during the call with a user on whom only the presence is filled in. _isInGame drives
// both presence fields together: mode 1 with a server id in a game, mode 0 with an empty server id
// otherwise.
void TestProfileViewModel::RequestFullUser(data::RemoteCache::RequestFullHandler onFullUserReceived) {
    if (!onFullUserReceived) return;
    auto user = std::make_shared<data::RemoteUserData>();
    user->Presence = std::make_shared<data::UserPresenceData>();
    user->Presence->GameModeID = _isInGame ? 1 : 0;
    user->Presence->ServerID = _isInGame ? InGameServerID : "";
    onFullUserReceived(std::move(user));
}

// The answer is a null clan, so the screen's path for a clan that could not be had is what runs
// here.
void TestProfileViewModel::RequestFullClan(data::RemoteCache::RequestFullClanHandler onFullClanReceived) {
    if (onFullClanReceived) onFullClanReceived(nullptr);
}

// Shared reply of the four friend calls. APISuccess is true whatever Status() returns, so the
// status is the part that varies. The handler runs before the call returns, and no friend list is
// changed.
void TestProfileViewModel::AnswerFriendCall(
    const data::ResponseHandler<data::RequestFriendResponse>& onResponse) const {
    data::RequestFriendResponse reply;
    reply.APISuccess = true;
    reply.Initialize(true, Status());
    if (onResponse) onResponse(reply);
}

void TestProfileViewModel::AddFriend(data::ResponseHandler<data::RequestFriendResponse> onResponse) {
    AnswerFriendCall(onResponse);
}

void TestProfileViewModel::RemoveFriend(data::ResponseHandler<data::RequestFriendResponse> onResponse) {
    AnswerFriendCall(onResponse);
}

void TestProfileViewModel::AcceptFriend(data::ResponseHandler<data::RequestFriendResponse> onResponse) {
    AnswerFriendCall(onResponse);
}

void TestProfileViewModel::RejectFriend(data::ResponseHandler<data::RequestFriendResponse> onResponse) {
    AnswerFriendCall(onResponse);
}

void TestProfileViewModel::InviteToClan(data::APIResponseHandler<data::NoData> onResponse) {
    const data::APIResponse<data::NoData> reply(std::make_shared<data::NoData>(), Status(), "");
    if (onResponse) onResponse(reply);
}

// ---- rewards ----

TestPackOpenContext::TestPackOpenContext() {
    _totalGames = 36;
    _items = {
        {.Type = data::StoreBundleItemType::Weapon, .ID = 1, .Amount = 1, .Rarity = zarvo::ItemRarity::Epic},
        {.Type = data::StoreBundleItemType::PerkBlueprint,
         .ID = 2,
         .Amount = 3,
         .Rarity = zarvo::ItemRarity::Rare},
        {.Type = data::StoreBundleItemType::Gold,
         .ID = 0,
         .Amount = 120,
         .Rarity = zarvo::ItemRarity::Common},
    };
}

// Refills the same vector at each call and returns a reference to it. References to its elements
// therefore last only until the next call.
const std::vector<data::PackItemData>& TestPackOpenContext::Items() const {
    _answer.clear();
    for (const TestPackItemData& item : _items)
        _answer.push_back({.Type = item.Type, .Rarity = item.Rarity, .ID = item.ID, .Amount = item.Amount});
    return _answer;
}

// Looks only at the first item of the type and does not add up later ones. With the sample items
// PerkBlueprint gives 3, and WeaponType, which is not among them, gives 0.
std::int32_t TestPackOpenContext::FirstAmount(data::StoreBundleItemType type) const {
    const auto found = std::find_if(_items.begin(), _items.end(),
                                    [type](const TestPackItemData& item) { return item.Type == type; });
    return found != _items.end() ? found->Amount : 0;
}

// The id is ignored here and in the weapon type count below: both report the first item of their
// kind, whichever perk or weapon type is asked about.
std::int32_t TestPackOpenContext::GetPerkBlueprintCount(std::int32_t) const {
    return FirstAmount(data::StoreBundleItemType::PerkBlueprint);
}

std::int32_t TestPackOpenContext::GetWeaponTypeBlueprintCount(std::int32_t) const {
    return FirstAmount(data::StoreBundleItemType::WeaponType);
}

TestBountyOpenContext::TestBountyOpenContext() {
    _boxRarity = zarvo::ItemRarity::Epic;
    _itemRarity = zarvo::ItemRarity::Rare;
    _rewardType = ui::BountyRewardType::PerkBlueprint;
    _rewardID = 2;
    _blueprintsCollected = 4;
}

TestBlueprintCompleteContext::TestBlueprintCompleteContext() {
    _rewardType = ui::BountyRewardType::WeaponBlueprint;
    _weaponID = 2;
}

// ---- end-of-round rewards ----

TestEndRoundRewardsViewModel::TestEndRoundRewardsViewModel() {
    _oldValor = 2310;
    _newValor = 2345;
    _oldLevel = 11;
    _newLevel = 12;
    _oldXP = 15400;
    _newXP = 16950;
    // The primary weapon goes from level 3 to 4, while the secondary gains XP, 300 to 460, but
    // stays at level 2, so one loadout covers both outcomes.
    _loadouts = {{.Primary = {.WeaponID = 1, .OldLevel = 3, .NewLevel = 4, .OldXP = 700, .NewXP = 1120},
                  .Secondary = {.WeaponID = 2, .OldLevel = 2, .NewLevel = 2, .OldXP = 300, .NewXP = 460}}};
    _localPlayerPlayerID = 1;
    _localPlayerAvatarID = 1;
    _localPlayerWeaponID = 1;
    _roundResult = online::RoundResult::Won;
    _roundShards = 14;
    _playerLevelUpShards = 20;
    _weaponLevelUpShards = 5;
    _doublerBalance = 30;
    const auto player = [](std::int32_t id, std::string name, bool human) {
        TestOptInPlayerData row;
        row.PlayerID = id;
        // Spreads the badges over 1 to 4 by id: players 1, 2 and 3 get badges 2, 3 and 4.
        row.BadgeID = 1 + id % 4;
        row.Name = std::move(name);
        row.IsHuman = human;
        return row;
    };
    // The local player has to come first, because PlayAgain and OptInLocalPlayer take the front
    // row. Its id 1 matches _localPlayerPlayerID.
    _optInPlayers = {player(1, "Tessaly Rook", true), player(2, "Marrowind", true),
                     player(3, "Drone Seven", false)};
    for (TestOptInPlayerData& row : _optInPlayers) row.OptInVote = game::OptInVote::Waiting;
}

// A clock set in Now replaces the engine's real time, which lets the rematch window be driven by
// hand. Setting the deadline and checking it both go through here, so they share one clock.
double TestEndRoundRewardsViewModel::Seconds() const {
    return Now ? Now() : engine::Time::RealtimeSinceStartupAsDouble();
}

void TestEndRoundRewardsViewModel::AddOptInVotesUpdated(const void* key, VotesHandler handler) {
    _votesUpdated.emplace_back(key, std::move(handler));
}

void TestEndRoundRewardsViewModel::AddDisconnected(const void* key, DisconnectedHandler handler) {
    _disconnected.emplace_back(key, std::move(handler));
}

// Drops every handler added under the key from both lists. A key may have been added more than
// once, as adding does not look for an existing entry.
void TestEndRoundRewardsViewModel::RemoveListeners(const void* key) {
    std::erase_if(_votesUpdated, [key](const auto& entry) { return entry.first == key; });
    std::erase_if(_disconnected, [key](const auto& entry) { return entry.first == key; });
}

// Rebuilds the stats as they stood before the round and returns the address of the member, so the
// result is never null but changes at the next call. ValorDelta is the difference, 2345 - 2310 =
// 35 in the sample.
const online::RoundEndStats* TestEndRoundRewardsViewModel::RoundEndStats() const {
    _roundEndStats = {};
    _roundEndStats.HasBounty = _hasBounty;
    _roundEndStats.RoundResult = _roundResult;
    _roundEndStats.KilledBounty = _killedTarget;
    _roundEndStats.PreviousXP = _oldXP;
    _roundEndStats.PreviousLevelID = _oldLevel;
    _roundEndStats.ValorDelta = _newValor - _oldValor;
    // The first occurrence of a weapon wins.
    for (const TestLoadout& loadout : _loadouts)
        for (const TestWeapon* weapon : {&loadout.Primary, &loadout.Secondary}) {
            if (_roundEndStats.PreviousWeaponTypes.contains(weapon->WeaponID)) continue;
            data::PlayerWeaponTypeData previous;
            previous.ID = weapon->WeaponID;
            previous.BlueprintsCollected = weapon->OldBlueprints;
            previous.LevelID = weapon->OldLevel;
            previous.XP = weapon->OldXP;
            _roundEndStats.PreviousWeaponTypes.emplace(weapon->WeaponID, previous);
        }
    return &_roundEndStats;
}

// The counterpart of RoundEndStats, with the values after the round. Nothing is merged here: a
// weapon carried in two loadouts is listed twice.
ui::CurrentWeaponTypes TestEndRoundRewardsViewModel::WeaponTypes() const {
    ui::CurrentWeaponTypes weapons;
    for (const TestLoadout& loadout : _loadouts)
        for (const TestWeapon* weapon : {&loadout.Primary, &loadout.Secondary}) {
            auto current = std::make_shared<data::PlayerWeaponTypeData>();
            current->ID = weapon->WeaponID;
            current->BlueprintsCollected = weapon->NewBlueprints;
            current->LevelID = weapon->NewLevel;
            current->XP = weapon->NewXP;
            weapons.push_back(std::move(current));
        }
    return weapons;
}

// An empty player list gives an empty vector rather than nullopt. Each row is cut down to its
// ui::OptInPlayerData part, and the pass holder mark is cleared on the copy only.
std::optional<std::vector<ui::OptInPlayerData>> TestEndRoundRewardsViewModel::OptInPlayers() const {
    std::vector<ui::OptInPlayerData> rows;
    for (const TestOptInPlayerData& player : _optInPlayers) {
        ui::OptInPlayerData row = player;
        row.IsPassHolder = false;
        rows.push_back(std::move(row));
    }
    return rows;
}

std::optional<ui::OptInPlayerData> TestEndRoundRewardsViewModel::OptInLocalPlayer() const {
    if (_optInPlayers.empty()) return std::nullopt;
    return static_cast<const ui::OptInPlayerData&>(_optInPlayers.front());
}

// Votes yes for the front row and lets ValidateOptInVotes do the rest. Pressing it again with no
// other vote changed has no effect, so it does not extend the rematch window.
void TestEndRoundRewardsViewModel::PlayAgain() {
    if (_optInPlayers.empty()) return;
    _optInPlayers.front().OptInVote = game::OptInVote::Yes;
    ValidateOptInVotes();
}

void TestEndRoundRewardsViewModel::ExitEndOfRound() {
    _rematchTime.reset();
    // Forgetting the last votes makes the next non-empty validation count as a change, even when
    // the votes are the same as before.
    _lastSentOptInVotes.clear();
    if (RequestActiveMenuSignal)
        RequestActiveMenuSignal->Fire(app::ScreenTransitionType::Pop, vireo::ScreenId::EndRoundRewards,
                                      nullptr);
}

void TestEndRoundRewardsViewModel::ValidateOptInVotes() {
    online::OptInVoteMap votes;
    for (const TestOptInPlayerData& player : _optInPlayers)
        // No region pings, team or party code; a later player with the same id wins.
        votes[static_cast<std::uint16_t>(player.PlayerID)].Vote = player.OptInVote;
    // Comparing the sizes catches a player who left; the loop catches a new id or a different
    // vote. On the first call the last map is empty, so three sample players against none already
    // count as a change.
    bool changed = votes.size() != _lastSentOptInVotes.size();
    for (const auto& [id, vote] : votes) {
        const auto sent = _lastSentOptInVotes.find(id);
        changed = changed || sent == _lastSentOptInVotes.end() || sent->second.Vote != vote.Vote;
    }
    if (!changed) return;
    const bool anyYes = std::any_of(votes.begin(), votes.end(), [](const auto& entry) {
        return entry.second.Vote == game::OptInVote::Yes;
    });
    // The first yes starts the window and further ones leave the deadline alone: with a yes at
    // second 100 it stays at 100 plus RematchWindowSeconds. The deadline is dropped once nobody
    // votes yes.
    if (anyYes && !_rematchTime)
        _rematchTime = static_cast<float>(Seconds() + RematchWindowSeconds);
    else if (!anyYes && _rematchTime)
        _rematchTime.reset();
    // Stored before the handlers run, so a handler that validates again finds no change and
    // returns instead of recursing.
    _lastSentOptInVotes = std::move(votes);
    // Loops over a copy because a handler may add or remove listeners, which would invalidate the
    // iteration. One removed during the loop is still called this time.
    const auto listeners = _votesUpdated;
    for (const auto& [key, handler] : listeners)
        if (handler) handler();
}

// Has to be called repeatedly, as nothing else here checks the deadline. Time must be past it; at
// exactly the deadline the call still returns.
void TestEndRoundRewardsViewModel::Tick() {
    if (!_rematchTime || Seconds() <= *_rematchTime) return;
    // Cleared before the handlers run, so one expired window is reported once, even if a handler
    // calls Tick again.
    _rematchTime.reset();
    const auto listeners = _disconnected;
    for (const auto& [key, handler] : listeners)
        if (handler) handler(vireo::ConnectionStatus::Disconnected, std::string());
}

}  // namespace skyrend::devtools
