/*
 * Turns game signals and direct calls into analytics events, sending them through three sinks:
 * engine analytics, design events and attribution. The three posting helpers drop their event
 * while _userId is negative, so a sign-in has to arrive before anything is sent, and an
 * application reload closes that gate again. Alongside the one-off events it keeps a single
 * MatchTelemetry record, which the game state, timer, pawn, kill and score handlers fill in. Round
 * stats or a disconnect lead to MatchEnd, which posts the record and puts a new one in its place.
 * Initialize connects the handlers and Dispose disconnects the same set.
 */
#include "platform/telemetry/TelemetryService.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <utility>

#include "app/scenes/SceneSignals.h"
#include "data/caches/ApplicationSignals.h"
#include "data/caches/PlayerCache.h"
#include "data/caches/ServerTime.h"
#include "data/settings/BuildSettings.h"
#include "data/staticdata/IDataService.h"
#include "data/staticdata/StoreBundleData.h"
#include "data/webservices/ClientAPIService.h"
#include "data/webservices/StoreSignals.h"
#include "data/webservices/UserData.h"
#include "foundation/logging/IZarvoLog.h"
#include "game/entities/PlayerEntity.h"
#include "online/client/GameSignals.h"
#include "online/client/IClientPawn.h"
#include "online/client/RoundEndStats.h"

namespace skyrend::platform {

namespace {

using Json = nlohmann::ordered_json;

// These strings are sent as "iT" in pack events, so changing one changes the reported data. The
// switch has no default label, which lets a compiler with switch warnings point out an enumerator
// that lacks a name. A value outside the listed ones falls through to "Unknown".
const char* ItemTypeName(data::StoreBundleItemType type) {
    using T = data::StoreBundleItemType;
    switch (type) {
        case T::Invalid:
            return "Invalid";
        case T::Paragon:
            return "Paragon";
        case T::Gold:
            return "Gold";
        case T::Weapon:
            return "Weapon";
        case T::WeaponType:
            return "WeaponType";
        case T::PerkBlueprint:
            return "PerkBlueprint";
        case T::Avatar:
            return "Avatar";
        case T::Badge:
            return "Badge";
        case T::PackCycle:
            return "PackCycle";
        case T::Pack:
            return "Pack";
        case T::AvatarType:
            return "AvatarType";
        case T::Jet:
            return "Jet";
        case T::Shards:
            return "Shards";
        case T::ShardsDoubler:
            return "ShardsDoubler";
        case T::Mutator:
            return "Mutator";
        case T::SeasonPass:
            return "SeasonPass";
    }
    return "Unknown";
}

// Invalid breaks out to the same fallback that catches a value outside the enum, so a caller gets
// a usable string in either case.
const char* CurrencyName(zarvo::CurrencyType currency) {
    switch (currency) {
        case zarvo::CurrencyType::paragon:
            return "paragon";
        case zarvo::CurrencyType::gold:
            return "gold";
        case zarvo::CurrencyType::shards:
            return "shards";
        case zarvo::CurrencyType::Invalid:
            break;
    }
    return "Invalid";
}

// The cast to unsigned char is required: std::tolower is undefined for negative values, which a
// plain char can hold for bytes outside ASCII.
std::string Lower(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// Gives nullptr both for a missing list and for an id that isn't in it, and skips null entries.
// The scan doesn't stop at a hit, so with duplicate ids the later entry wins.
template <class T>
std::shared_ptr<T> FindByID(const data::ItemList<T>& list, std::int32_t id) {
    if (!list) return nullptr;
    std::shared_ptr<T> found;
    for (const auto& entry : *list)
        if (entry && entry->ID == id) found = entry;  // the last matching entry
    return found;
}

}  // namespace

// Only stores what it is given. No handler is connected until Initialize runs.
TelemetryService::TelemetryService(std::shared_ptr<ITelemetrySinks> sinks, Services services, Signals signals)
    : _sinks(std::move(sinks)), _s(std::move(services)), _signals(std::move(signals)) {}

// The signals were registered with this object's address, so they have to be released before it
// goes away.
TelemetryService::~TelemetryService() {
    Dispose();
}

// The _listening flag makes a second call do nothing, so no handler is registered twice. Each
// signal is optional, and one that is absent just leaves its part of the telemetry unfed. Every
// registration added here needs its counterpart in Dispose.
void TelemetryService::Initialize() {
    if (_listening) return;
    _listening = true;
    using S = TelemetryService;
    if (_signals.ApplicationReload) _signals.ApplicationReload->Register(this, &S::OnApplicationReload);
    if (_signals.Purchases) _signals.Purchases->Register(this, &S::OnPurchaseWithGameCurrency);
    if (_signals.MenuChanged) _signals.MenuChanged->Register(this, &S::OnMenuChanged);
    if (_signals.GameStateChanged) _signals.GameStateChanged->Register(this, &S::OnGameStateChanged);
    if (_signals.GameTimerChanged) _signals.GameTimerChanged->Register(this, &S::OnGameTimerChanged);
    if (_signals.JoinRequestGranted) _signals.JoinRequestGranted->Register(this, &S::OnJoinGranted);
    if (_signals.SpectateRequestGranted)
        _signals.SpectateRequestGranted->Register(this, &S::OnSpectateGranted);
    if (_signals.LocalPawnCreated) _signals.LocalPawnCreated->Register(this, &S::OnLocalPawnCreated);
    if (_signals.PawnKilled) _signals.PawnKilled->Register(this, &S::OnPawnKilled);
    if (_signals.MapChanged) _signals.MapChanged->Register(this, &S::OnMapChanged);
    if (_signals.TeamScoreChanged) _signals.TeamScoreChanged->Register(this, &S::OnTeamScoreChanged);
    if (_signals.RoundStatsReceived) _signals.RoundStatsReceived->Register(this, &S::OnRoundStatsReceived);
    if (_signals.Disconnected) _signals.Disconnected->Register(this, &S::OnDisconnected);
    // Sign-in and user data come from the client rather than from _signals. Without a client,
    // OnUserAuthenticated isn't connected and so can't open the gate that the posting helpers
    // check.
    if (_s.Client) {
        _s.Client->AddUserAuthenticated({this, &S::OnUserAuthenticated});
        _s.Client->AddUserDataReceived({this, &S::OnUserDataReceived});
    } else if (_s.Logger) {
        _s.Logger->LogError("ClientAPIService not found!");
    }
}

// Mirrors Initialize with the same object and method pairs, which is how each registration is
// identified. It returns at once if Initialize hasn't run or Dispose already has, so an explicit
// call followed by the destructor is fine.
void TelemetryService::Dispose() {
    if (!_listening) return;
    _listening = false;
    using S = TelemetryService;
    if (_signals.ApplicationReload) _signals.ApplicationReload->UnRegister(this, &S::OnApplicationReload);
    if (_signals.Purchases) _signals.Purchases->UnRegister(this, &S::OnPurchaseWithGameCurrency);
    if (_signals.MenuChanged) _signals.MenuChanged->UnRegister(this, &S::OnMenuChanged);
    if (_signals.GameStateChanged) _signals.GameStateChanged->UnRegister(this, &S::OnGameStateChanged);
    if (_signals.GameTimerChanged) _signals.GameTimerChanged->UnRegister(this, &S::OnGameTimerChanged);
    if (_signals.JoinRequestGranted) _signals.JoinRequestGranted->UnRegister(this, &S::OnJoinGranted);
    if (_signals.SpectateRequestGranted)
        _signals.SpectateRequestGranted->UnRegister(this, &S::OnSpectateGranted);
    if (_signals.LocalPawnCreated) _signals.LocalPawnCreated->UnRegister(this, &S::OnLocalPawnCreated);
    if (_signals.PawnKilled) _signals.PawnKilled->UnRegister(this, &S::OnPawnKilled);
    if (_signals.MapChanged) _signals.MapChanged->UnRegister(this, &S::OnMapChanged);
    if (_signals.TeamScoreChanged) _signals.TeamScoreChanged->UnRegister(this, &S::OnTeamScoreChanged);
    if (_signals.RoundStatsReceived) _signals.RoundStatsReceived->UnRegister(this, &S::OnRoundStatsReceived);
    if (_signals.Disconnected) _signals.Disconnected->UnRegister(this, &S::OnDisconnected);
    if (_s.Client) {
        _s.Client->RemoveUserAuthenticated({this, &S::OnUserAuthenticated});
        _s.Client->RemoveUserDataReceived({this, &S::OnUserDataReceived});
    }
    // The pawn's listener isn't among the signals above. Dropping the guard is what stops it from
    // calling into this object.
    ForgetLocalPawn();
}

// ---- sinks ----

void TelemetryService::PostToEngineAnalytics(const std::string& name, const Table& pairs) {
    // An ordered JSON object keeps the keys in the order in which the caller listed them. Starting
    // from an explicit object makes an event without pairs go out as {} rather than null.
    Json table = Json::object();
    for (const auto& [key, value] : pairs) {
        // The first value for a key wins: the pairs a=1, a=2 give {"a":1} and one logged error.
        // This runs before the user check, so duplicates are reported even when the event itself
        // is then dropped.
        if (table.contains(key)) {
            if (_s.Logger) _s.Logger->LogError("Cannot add duplicate key to analytics event: {0}", key);
            continue;
        }
        table[key] = value;
    }
    if (_userId < 0 || !_sinks) return;
    _sinks->Engine(name, table);
}

// Joins the parts into one name with colons, first turning each slash inside a part into an
// underscore: the parts "a/b" and "c" become "a_b:c". The work is done on a copy of each part, so
// the caller's strings stay as they were. The optional value is passed on as it is, so an event
// without a number stays distinct from one with zero.
void TelemetryService::PostDesignEvent(const std::vector<std::string>& parts, std::optional<float> value) {
    if (_userId < 0 || !_sinks) return;
    std::string name;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        std::string part = parts[i];
        std::replace(part.begin(), part.end(), '/', '_');
        if (i > 0) name += ':';
        name += part;
    }
    _sinks->Design(name, value);
}

// Takes string values only, so callers convert numbers first. The table stays a list of pairs,
// which keeps the caller's order and is why duplicates are found by a linear search. As with
// engine events, the first value for a key is kept.
void TelemetryService::PostToAttribution(const std::string& name, const StringTable& pairs) {
    StringTable table;
    for (const auto& pair : pairs) {
        const std::string& key = pair.first;
        const std::string& value = pair.second;
        if (std::any_of(table.begin(), table.end(),
                        [&key](const auto& entry) { return entry.first == key; })) {
            if (_s.Logger) _s.Logger->LogError("Cannot add duplicate key to analytics event: {0}", key);
            continue;
        }
        table.emplace_back(key, value);
    }
    if (_userId < 0 || !_sinks) return;
    // The prefix is added before lowering, so the whole event name ends up in lower case:
    // "Level_5" would be sent as "af_level_5".
    _sinks->Attribution(Lower("af_" + name), table);
}

// The "cell" entry is always false here, and "wifi" carries the result of the one reachability
// callback. With no callback set, both are false. It appends to the caller's table, so these keys
// come after the caller's own.
void TelemetryService::AddReachability(Table& table) const {
    const bool reachable = _s.Reachable && _s.Reachable();
    table.emplace_back("cell", false);
    table.emplace_back("wifi", reachable);
}

// ---- authentication and retention ----

void TelemetryService::OnUserAuthenticated(const std::int32_t& userID) {
    // Set before anything else, because a negative id is what makes the posting helpers drop
    // events.
    _userId = userID;
    if (_sinks) _sinks->SetUserID(std::to_string(userID));
    InitializeDesignEvents();
}

// This only checks and logs; a missing setting doesn't stop events from being posted. Each test in
// the chain relies on the one before it having found its object, so their order matters. The size
// has to be at least 2 because the entry looked for is at index 1.
void TelemetryService::InitializeDesignEvents() {
    // Only the missing setting is named: the build settings carry keys. The desktop's sinks need no keys,
    // so their absence is a warning here.
    const char* missing = nullptr;
    if (!_s.Build)
        missing = "BuildSettings";
    else if (!_s.Build->AnalyticsSettings)
        missing = "AnalyticsSettings";
    else if (!_s.Build->AnalyticsSettings->AnalyticsPlatforms ||
             _s.Build->AnalyticsSettings->AnalyticsPlatforms->size() < 2)
        missing = "AnalyticsPlatforms[1]";
    if (missing != nullptr && _s.Logger)
        _s.Logger->LogWarning("Unable to find analytics settings in build settings! Missing: {0}", missing);
}

// Closes the gate: events are dropped from here until the next OnUserAuthenticated.
void TelemetryService::OnApplicationReload() {
    _userId = -1;
}

// Runs each time user data arrives, so the stored preferences, not this object, remember what has
// been sent. The HasSent flags keep a retention event from being repeated on later logins.
void TelemetryService::OnUserDataReceived() {
    const auto user = _s.Cache ? _s.Cache->UserData : nullptr;
    if (!user || !user->Preferences) return;
    data::RemoteUserPreferences& preferences = *user->Preferences;
    std::int64_t now = 0;
    // Retention is measured on server time, not on the device's clock. Without it nothing is
    // recorded or changed, and the next arrival of user data tries again.
    if (!_s.ServerTime || !_s.ServerTime->TryGetServerTime(now)) {
        if (_s.Logger) _s.Logger->LogError("Tried to record retention but user had no server time!");
        return;
    }
    bool changed = false;
    // Zero means that no first login has been stored yet. On that first pass the difference below
    // is 0, so neither retention event can follow in the same call.
    if (preferences.FirstLoginTime == 0) {
        preferences.FirstLoginTime = now;
        if (_s.Logger) _s.Logger->Log("First login recorded at {0}", now);
        changed = true;
    }
    const auto diff = static_cast<std::int32_t>(now - preferences.FirstLoginTime);
    // The limits are one day and seven days in seconds, and both comparisons are strict. A
    // difference of 90000 passes only the first. A player who first returns after 700000 seconds
    // passes both, so both events go out in this one call.
    if (diff > 86400 && !preferences.HasSentDayOneRetention) {
        PostToEngineAnalytics(CustomEvents::DAY_ONE_RETAINED, {});
        PostDesignEvent({CustomEvents::DAY_ONE_RETAINED});
        preferences.HasSentDayOneRetention = true;
        if (_s.Logger) _s.Logger->Log("Day one retention recorded at {0} from first login", diff);
        changed = true;
    }
    if (diff > 604800 && !preferences.HasSentDaySevenRetention) {
        PostToEngineAnalytics(CustomEvents::DAY_SEVEN_RETAINED, {});
        PostDesignEvent({CustomEvents::DAY_SEVEN_RETAINED});
        preferences.HasSentDaySevenRetention = true;
        if (_s.Logger) _s.Logger->Log("Day seven retention recorded at {0} from first login", diff);
        changed = true;
    }
    // The preferences are saved once, after both checks, and only if something was altered. The
    // reply is ignored.
    if (changed && _s.Client) _s.Client->SaveUserPreferences(user->Preferences, [](const data::Response&) {});
}

// ---- the catalogue ----

void TelemetryService::Boot(std::int32_t milliseconds) {
    Table table{{"ms", milliseconds}};
    AddReachability(table);
    PostToEngineAnalytics(CustomEvents::BOOT, table);
    PostDesignEvent({CustomEvents::BOOT}, static_cast<float>(milliseconds));
}

// Leaves early without a user, which spares building a table that the helpers would drop. It pairs
// with CompleteSceneLoad: both use the same event name, told apart by "isStart" and by START or
// END in the design name. Only the completing event carries the duration.
void TelemetryService::StartSceneLoad(const std::string& from, const std::string& to) {
    if (_userId < 0) return;
    Table table{{"from", from}, {"to", to}, {"isStart", true}};
    AddReachability(table);
    PostToEngineAnalytics(CustomEvents::SCENE, table);
    PostDesignEvent({CustomEvents::SCENE, "START", from, to});
}

void TelemetryService::CompleteSceneLoad(const std::string& from, const std::string& to, std::int32_t ms) {
    Table table{{"from", from}, {"to", to}, {"isStart", false}, {"ms", ms}};
    AddReachability(table);
    PostToEngineAnalytics(CustomEvents::SCENE, table);
    PostDesignEvent({CustomEvents::SCENE, "END", from, to}, static_cast<float>(ms));
}

void TelemetryService::StartMatchmaking(bool inSquad, std::int32_t squadSize, std::int32_t playShards,
                                        bool didOptIn) {
    PostToEngineAnalytics(CustomEvents::MATCHMAKING_STARTED, {{"inSquad", inSquad},
                                                              {"squadSize", squadSize},
                                                              {"playShards", playShards},
                                                              {"playAgain", didOptIn}});
    PostDesignEvent({CustomEvents::MATCHMAKING_STARTED});
    PostToAttribution(CustomEvents::MATCHMAKING_STARTED, {});
}

void TelemetryService::CancelMatchmaking(bool inSquad, std::int32_t squadSize) {
    PostToEngineAnalytics(CustomEvents::MATCHMAKING_CANCELLED,
                          {{"inSquad", inSquad}, {"squadSize", squadSize}});
    PostDesignEvent({CustomEvents::MATCHMAKING_CANCELLED});
}

void TelemetryService::FriendRequestSent(std::int32_t fromUser, std::int32_t fromLevel, std::int32_t toUser,
                                         std::int32_t toLevel) {
    PostToEngineAnalytics(
        CustomEvents::FRIEND_REQUEST_SENT,
        {{"fromUserId", fromUser}, {"fromUserLvl", fromLevel}, {"toUserId", toUser}, {"toUserLvl", toLevel}});
    PostDesignEvent({CustomEvents::FRIEND_REQUEST_SENT});
}

// One event name covers every response, so it is "status" that tells the outcomes apart. The
// design event uses a constant of its own, separate from the engine event's name, and doesn't
// carry the status.
void TelemetryService::FriendRequestResponse(std::int32_t fromUser, std::int32_t fromLevel,
                                             std::int32_t toUser, std::int32_t toLevel, std::int32_t status) {
    PostToEngineAnalytics(CustomEvents::FRIEND_REQUEST_ACCEPTED, {{"fromUserId", fromUser},
                                                                  {"fromUserLvl", fromLevel},
                                                                  {"toUserId", toUser},
                                                                  {"toUserLvl", toLevel},
                                                                  {"status", status}});
    PostDesignEvent({CustomEvents::FRIEND_REQUEST_ACCEPTED_GAME_ANALYTICS});
}

void TelemetryService::ClanJoinRequest(std::int32_t clanID, std::int32_t fromUserID,
                                       std::int32_t fromUserLevel) {
    PostToEngineAnalytics(CustomEvents::CLAN_REQUEST_JOIN,
                          {{"clanId", clanID}, {"fromUserId", fromUserID}, {"fromUserLvl", fromUserLevel}});
    PostDesignEvent({CustomEvents::CLAN_REQUEST_JOIN_GAME_ANALYTICS});
}

void TelemetryService::LevelUp(std::int32_t oldLevel, std::int32_t newLevel, std::int32_t xpRequired) {
    PostToEngineAnalytics(CustomEvents::LEVEL_UP, {{"l", newLevel}, {"xp", xpRequired}});
    PostDesignEvent({CustomEvents::LEVEL_UP}, static_cast<float>(newLevel));
    // A level counts if it lies above the old one and up to the new one, so a jump over several
    // levels reports each instrumented one that it passes. If the list held 4, 5 and 7, going from
    // 4 to 7 would post 5 and 7 but not 4. An unchanged or lower level posts nothing here.
    for (std::int32_t level : InstrumentedLevelUps)
        if (oldLevel < level && level <= newLevel)
            PostToAttribution(CustomEvents::PLAYER_LEVEL_PREFIX + std::to_string(level), {});
}

void TelemetryService::WeaponUnlocked(std::int32_t weaponTypeID, std::int32_t blueprints) {
    PostToEngineAnalytics(CustomEvents::UNLOCK_WEAPON_TYPE,
                          {{"wld", weaponTypeID}, {"isPerk", false}, {"b", blueprints}});
    PostDesignEvent({CustomEvents::UNLOCK_WEAPON_TYPE, std::to_string(weaponTypeID)});
}

// Shares the engine event name with WeaponUnlocked. "wld" holds a perk id here, and "isPerk" is
// what keeps the two id ranges apart. The design events have separate names instead.
void TelemetryService::PerkUnlocked(std::int32_t perkID, std::int32_t blueprints) {
    PostToEngineAnalytics(CustomEvents::UNLOCK_WEAPON_TYPE,
                          {{"wld", perkID}, {"isPerk", true}, {"b", blueprints}});
    PostDesignEvent({CustomEvents::UNLOCK_PERK, std::to_string(perkID)});
}

// The engine event carries mode and map together as two keys. A design event is a single path, so
// the vote is split into two of them.
void TelemetryService::MapVote(const std::string& gameMode, const std::string& mapName) {
    PostToEngineAnalytics(CustomEvents::MATCH_VOTE, {{"gm", gameMode}, {"m", mapName}});
    PostDesignEvent({CustomEvents::MATCH_VOTE, "MAP", mapName});
    PostDesignEvent({CustomEvents::MATCH_VOTE, "GAME_MODE", gameMode});
}

void TelemetryService::TutorialStarted() {
    PostToAttribution(CustomEvents::FTUE_STEP_COMPLETED, {});
}

void TelemetryService::TutorialCompleted(app::FTUEStep step) {
    const std::string name(app::FTUEStepName(step));
    PostToEngineAnalytics(CustomEvents::FTUE_STEP_COMPLETED, {{"s", name}});
    PostDesignEvent({CustomEvents::FTUE_STEP_COMPLETED, "s", name});
}

void TelemetryService::TutorialFinished() {
    PostToEngineAnalytics(CustomEvents::FTUE_FINISH, {});
    PostDesignEvent({CustomEvents::FTUE_FINISH});
    PostToAttribution(CustomEvents::FTUE_FINISH, {});
}

// Compares the blueprint count in the player's cached data with the count that the static data
// asks for. The test is for equality, so with 30 needed, 30 collected is complete while 29 or 31
// is not. Only weapon types, perk blueprints and avatar types get that far.
bool TelemetryService::DidBlueprintAwardCompleteItem(data::StoreBundleItemType type,
                                                     std::int32_t itemID) const {
    using T = data::StoreBundleItemType;
    const auto user = _s.Cache ? _s.Cache->UserData : nullptr;
    std::optional<std::int32_t> collected, needed;
    switch (type) {
        case T::WeaponType:
            if (user)
                if (const auto own = FindByID(user->WeaponTypes, itemID))
                    collected = own->BlueprintsCollected;
            if (_s.Data)
                if (const auto known = _s.Data->GetWeaponType(itemID)) needed = known->BlueprintsNeeded;
            break;
        case T::PerkBlueprint:
            if (user)
                if (const auto own = FindByID(user->Perks, itemID)) collected = own->BlueprintsCollected;
            if (_s.Data)
                if (const auto known = _s.Data->GetPerk(itemID)) needed = known->BlueprintsNeeded;
            break;
        case T::AvatarType:
            if (user)
                if (const auto own = FindByID(user->AvatarTypes, itemID))
                    collected = own->BlueprintsCollected;
            if (_s.Data)
                if (const auto known = _s.Data->GetAvatarType(itemID)) needed = known->BlueprintsNeeded;
            break;
        case T::Paragon:
        case T::Gold:
        case T::Weapon:
        case T::Avatar:
        case T::Badge:
        case T::PackCycle:
        case T::Pack:
        case T::Jet:
        case T::Shards:
        case T::ShardsDoubler:
        case T::Mutator:
            // These types have no blueprints to complete, so they give false without a log entry.
            // A new item type has to be added to one of the groups, or it ends up in the default
            // branch and logs an error for each such item.
            return false;
        default:
            if (_s.Logger) _s.Logger->LogError("Unsupported item type: {0}", ItemTypeName(type));
            return false;
    }
    return collected == needed;
}

// Reports one opened pack: an engine event with the full contents and, for the four pack types
// handled at the end, a design event with only the kind of pack. The duplicates are counted while
// the item list is built, so that "d" in the event agrees with the "d" flags of its items.
void TelemetryService::PackOpen(std::int32_t bundleID, std::int32_t categoryID,
                                app::TelemetryPackType packType,
                                const std::vector<data::PackItemData>& items) {
    // Created as an array so that a pack without items is written as [] rather than null.
    Json packItems = Json::array();
    std::int32_t duplicates = 0;
    for (const data::PackItemData& item : items) {
        // An item counts as a duplicate when its RolledType holds anything but Invalid. Three
        // items of which one has RolledType Gold give a count of 1.
        const bool duplicate = item.RolledType != data::StoreBundleItemType::Invalid;
        duplicates += duplicate ? 1 : 0;
        Json entry;
        entry["iT"] = ItemTypeName(item.Type);
        entry["iD"] = item.ID;
        entry["a"] = item.Amount;
        entry["d"] = duplicate;
        entry["c"] = DidBlueprintAwardCompleteItem(item.Type, item.ID);
        packItems.push_back(std::move(entry));
    }
    Json pack;
    pack["items"] = std::move(packItems);
    // The item list travels as JSON text inside a single string value, so the event's own table
    // stays flat.
    PostToEngineAnalytics(CustomEvents::PACK_OPEN,
                          {{"b", bundleID}, {"d", duplicates}, {"c", categoryID}, {"i", pack.dump()}});
    switch (packType) {
        case app::TelemetryPackType::Shard:
            PostDesignEvent({CustomEvents::SHARD_PACK_OPEN});
            break;
        case app::TelemetryPackType::Micro:
            PostDesignEvent({CustomEvents::MICRO_PACK_OPEN});
            break;
        case app::TelemetryPackType::Buster:
            PostDesignEvent({CustomEvents::BUSTER_PACK_OPEN});
            break;
        case app::TelemetryPackType::Megaton:
            PostDesignEvent({CustomEvents::MEGATON_PACK_OPEN});
            break;
    }
}

// Reports a purchase to all three sinks with the same currency text and price. The currency picks
// which of the bundle's prices is reported.
void TelemetryService::OnPurchaseWithGameCurrency(const std::shared_ptr<const data::StoreBundleData>& bundle,
                                                  const std::vector<data::StoreBundleItemData>& items,
                                                  const zarvo::CurrencyType& currency) {
    if (!bundle) return;
    std::string text;
    std::int32_t price = 0;
    switch (currency) {
        case zarvo::CurrencyType::paragon:
            text = CustomEvents::CURRENCY_PARAGON;
            price = bundle->PriceParagon;
            break;
        case zarvo::CurrencyType::shards:
            text = CustomEvents::CURRENCY_SHARDS;
            price = bundle->PriceShards;
            break;
        case zarvo::CurrencyType::gold:
            text = CustomEvents::CURRENCY_GOLD;
            price = bundle->PriceGold;
            break;
        // An unsupported currency is logged but still reported, under the name that CurrencyName
        // gives and with the price left at 0.
        default:
            text = CurrencyName(currency);
            if (_s.Logger) _s.Logger->LogError("Unsupported currency type: {0}", text);
            break;
    }
    Table table{{"bId", bundle->ID}, {"c", text}, {"ca", bundle->CategoryID}, {"p", price}};
    // The design events go first.
    PostDesignEvent({CustomEvents::GAME_CURRENCY_PURCHASE, text}, static_cast<float>(price));
    // A bundle without a name gets neither the design event nor the "bName" key, so no event path
    // ends in an empty part.
    if (!bundle->Name.empty()) {
        PostDesignEvent({CustomEvents::GAME_CURRENCY_PURCHASE, CustomEvents::BUNDLE, bundle->Name});
        table.emplace_back("bName", bundle->Name);
    }
    // Each item gets a key numbered by its position, "i0", "i1" and so on, with its fields as JSON
    // text. The numbering keeps the keys distinct, since a repeated key would be dropped by
    // PostToEngineAnalytics.
    for (std::size_t i = 0; i < items.size(); ++i) {
        Json item;
        item["t"] = items[i].ItemTypeID;
        item["id"] = items[i].ItemID;
        item["amt"] = items[i].Amount;
        table.emplace_back("i" + std::to_string(i), item.dump());
    }
    PostToEngineAnalytics(CustomEvents::GAME_CURRENCY_PURCHASE, table);
    // "place" is the screen last remembered by OnMenuChanged, in lower case. If no lookup for
    // screen names is set, the screen's number is sent as text.
    PostToAttribution(CustomEvents::GAME_CURRENCY_PURCHASE,
                      {{"currency", text},
                       {"amount", std::to_string(price)},
                       {"place", Lower(_s.ScreenName ? _s.ScreenName(_purchaseScreenID)
                                                     : std::to_string(_purchaseScreenID))}});
}

void TelemetryService::OnMenuChanged(const app::MenuChangeData& data) {
    const auto screen = static_cast<std::int32_t>(data.NewScreen);
    // Screens 0 and 36 don't replace the remembered screen. A purchase made while one of them is
    // showing is therefore attributed to the screen before it: after 12 and then 36, the id is
    // still 12.
    if (screen != 0 && screen != 36) _purchaseScreenID = screen;
}

// ---- the match record ----

std::int32_t TelemetryService::GetPlayerWeaponTypeLvlId(std::int32_t weaponTypeID) const {
    const auto user = _s.Cache ? _s.Cache->UserData : nullptr;
    const auto own = user ? FindByID(user->WeaponTypes, weaponTypeID) : nullptr;
    return own ? own->LevelID : 1;
}

// Notes the weapons and their levels as they stand now. OnRoundStatsReceived later subtracts these
// levels from the current ones to get each weapon's gain, so this has to run before the match can
// change them.
void TelemetryService::CachePlayerLoadout() {
    if (!_matchTelemetry) return;
    std::array<std::optional<MatchLoadoutTelemetry>, 3> loadouts;
    const auto user = _s.Cache ? _s.Cache->UserData : nullptr;
    for (std::size_t k = 0; k < loadouts.size(); ++k) {
        MatchLoadoutTelemetry loadout;
        if (user && user->Loadouts && k < user->Loadouts->size() && (*user->Loadouts)[k] && _s.Data) {
            const auto& own = *(*user->Loadouts)[k];
            const auto fill = [this](MatchWeaponTelemetry& record, std::int32_t id) {
                if (const auto weapon = _s.Data->GetWeapon(id)) {
                    record.Id = weapon->ID;
                    record.TypeId = weapon->WeaponTypeID;
                    record.Lvl = GetPlayerWeaponTypeLvlId(weapon->WeaponTypeID);
                }
            };
            fill(loadout.Primary, own.PrimaryID);
            fill(loadout.Secondary, own.SecondaryID);
        }
        // All three entries are set, even when the player has no such loadout or the data is
        // missing. Such an entry keeps its zero defaults.
        loadouts[k] = loadout;
    }
    _matchTelemetry->SetLoadouts(std::move(loadouts));
}

// A state other than GameOver resets the record and fills in the player's level, valor and
// loadouts again, creating the record first if there is none. GameOver only marks the existing
// record as finished; sending it is left to the round stats or a disconnect.
void TelemetryService::OnGameStateChanged(const game::GameState& state) {
    if (state == game::GameState::GameOver) {
        if (_matchTelemetry) {
            _matchTelemetry->Finished = 1;
            _matchTelemetry->TimeLeftEnd = 0;
        }
        // LastGameState is deliberately not touched on this path. MatchEnd sends only records
        // whose last state is Progress or Overtime, so storing GameOver here would keep a finished
        // match from being sent.
        return;
    }
    if (!_matchTelemetry) _matchTelemetry = std::make_unique<MatchTelemetry>(_s.Now);
    _matchTelemetry->Reset();
    const auto user = _s.Cache ? _s.Cache->UserData : nullptr;
    if (user && user->Profile) {
        _matchTelemetry->PlayerLvl = user->Profile->LevelID;
        _matchTelemetry->Valor = user->Profile->Valor;
    }
    // Written after Reset, so that the reset can't affect the state that MatchEnd will check.
    _matchTelemetry->LastGameState = state;
    CachePlayerLoadout();
}

void TelemetryService::OnGameTimerChanged(const double& secondsLeft) {
    if (!_matchTelemetry) return;
    // Rounds up to whole seconds, so 179.2 is recorded as 180 and the value reaches 0 only when
    // the time is really up.
    const auto seconds = static_cast<std::int32_t>(std::ceil(secondsLeft));
    // -1 marks a start time not yet taken, so only the first tick sets it. LeftSec follows every
    // tick, because OnDisconnected needs the latest value.
    if (_matchTelemetry->TimeLeftStart == -1) _matchTelemetry->TimeLeftStart = seconds;
    _matchTelemetry->LeftSec = seconds;
}

void TelemetryService::OnJoinGranted(const std::int32_t&) {
    if (_matchTelemetry) _matchTelemetry->Joined = 1;
}

void TelemetryService::OnSpectateGranted() {
    if (_matchTelemetry) _matchTelemetry->IsSpectating = true;
}

void TelemetryService::SelectLoadout(std::int32_t index) {
    if (_matchTelemetry) _matchTelemetry->SelectLoadout(index);
}

void TelemetryService::ForgetLocalPawn() {
    // The pawn may be gone already: its listener is only switched off, never reached through it.
    _pawnGuard.reset();
}

// Starts listening to a new local pawn and notes its perk and team in the record. A null pawn is
// logged and leaves the previous listener in place.
void TelemetryService::OnLocalPawnCreated(online::IClientPawn* const& pawn) {
    if (pawn == nullptr) {
        if (_s.Logger) _s.Logger->LogError("Invalid local player!");
        return;
    }
    // Replacing the guard destroys the previous one, which turns off the listener on any earlier
    // pawn. At most one pawn feeds the record at a time.
    _pawnGuard = std::make_shared<bool>(true);
    // The listener holds the guard only weakly. If it held a shared pointer, the guard would never
    // expire and ForgetLocalPawn would have no effect. Checking it first also keeps the captured
    // this from being used after Dispose has dropped the guard.
    pawn->Events().Add([this, guard = std::weak_ptr<bool>(_pawnGuard)](const online::PawnEvent& event) {
        if (!guard.expired()) OnPawnEvent(event);
    });
    if (_matchTelemetry) {
        const auto perk = pawn->Perk();
        // 0 stands for a pawn without a perk, while the record's default of -1 means that no pawn
        // has been seen.
        _matchTelemetry->PerkId = perk ? perk->ID : 0;
        _matchTelemetry->Team = pawn->OwnerTeam() == game::GameTeam::Team1 ? 1 : 2;
    }
}

// A spawn is either a respawn or the pawn leaving its ghost state. IsSpectating starts as true and
// is cleared only here, so a death reported before the first spawn isn't counted.
void TelemetryService::OnPawnEvent(const online::PawnEvent& event) {
    if (!_matchTelemetry) return;
    if ((event.Kind == online::PawnEventKind::GhostChanged && !event.On) ||
        event.Kind == online::PawnEventKind::Respawned) {
        _matchTelemetry->Spawn();
        _matchTelemetry->IsSpectating = false;
    } else if (event.Kind == online::PawnEventKind::Died && !_matchTelemetry->IsSpectating) {
        _matchTelemetry->Die();
    }
}

// Counts only kills made by the owning player on someone else. The test on the victim also leaves
// out the player's own death by their own hand. Kills without a weapon are skipped, since they are
// booked by weapon id.
void TelemetryService::OnPawnKilled(online::PlayerEntity* const& victim,
                                    online::PlayerEntity* const& instigator, const online::KillInfo& info) {
    if (!_matchTelemetry || victim == nullptr || instigator == nullptr || !info.Weapon) return;
    if (!instigator->IsOwner() || victim->IsOwner()) return;
    _matchTelemetry->Kill(info.Weapon->ID);
}

// The first map whose name can be found is kept for the record, and later changes don't overwrite
// it. An unknown id leaves the name empty, so a later signal can still fill it.
void TelemetryService::OnMapChanged(const std::int32_t& mapID) {
    if (!_matchTelemetry || !_s.Data) return;
    if (!_matchTelemetry->Map)
        if (const auto map = _s.Data->GetMap(mapID)) _matchTelemetry->Map = map->Name;
}

// The signal carries the team's total, so the score is replaced rather than added to. Any team
// other than Team1 goes to T2Score.
void TelemetryService::OnTeamScoreChanged(const game::GameTeam& team, const std::int32_t& score) {
    if (!_matchTelemetry) return;
    (team == game::GameTeam::Team1 ? _matchTelemetry->T1Score : _matchTelemetry->T2Score) = score;
}

// Completes the record with what only the end of the round tells, then sends it. The order
// matters: the differences must be in the record before MatchEnd serialises it.
void TelemetryService::OnRoundStatsReceived(online::RoundEndStats* const& stats) {
    const auto user = _s.Cache ? _s.Cache->UserData : nullptr;
    const std::int32_t level = user && user->Profile ? user->Profile->LevelID : 0;
    if (stats != nullptr && _matchTelemetry) {
        MatchTelemetry& match = *_matchTelemetry;
        match.Finished = 1;
        match.ValorDelta = stats->ValorDelta;
        // The record holds the level from the match's start and the cache the current one: 12 now
        // against 11 then gives 1. The shards and weapon levels below are worked out in the same
        // way, as the present value minus the earlier one.
        match.PlayerLvlDelta = level - match.PlayerLvl;
        match.HadBounty = stats->HasBounty ? 1 : 0;
        match.KilledBounty = stats->KilledBounty ? 1 : 0;
        match.ShardsEarned = (user && user->Profile ? user->Profile->Shards : 0) - stats->PreviousShards;
        for (auto& loadout : match.Loadouts) {
            if (!loadout) continue;
            loadout->Primary.LvlDelta =
                GetPlayerWeaponTypeLvlId(loadout->Primary.TypeId) - loadout->Primary.Lvl;
            loadout->Secondary.LvlDelta =
                GetPlayerWeaponTypeLvlId(loadout->Secondary.TypeId) - loadout->Secondary.Lvl;
        }
    }
    MatchEnd();
    // By now MatchEnd may have replaced the record, so the level-up relies on the stats and the
    // level read at the top. It is separate from the match event and is reported even when
    // MatchEnd had nothing to send.
    if (stats != nullptr && stats->PreviousLevelID < level && _s.Data)
        if (const auto known = _s.Data->GetLevel(level))
            LevelUp(stats->PreviousLevelID, known->ID, known->XPRequired);
}

// Ends a match that was cut off, taking the last timer value as its end time: a drop at 42 seconds
// left records 42. With no record it returns quietly, where MatchEnd would log an error.
void TelemetryService::OnDisconnected(const vireo::ConnectionStatus&, const std::string&) {
    if (!_matchTelemetry) return;
    _matchTelemetry->TimeLeftEnd = _matchTelemetry->LeftSec;
    MatchEnd();
}

// Sends the record as one engine event plus a series of design events, then starts a new one.
// Anything thrown on the way is logged here and doesn't reach the signal that led to this call; in
// that case the old record stays in place.
void TelemetryService::MatchEnd() {
    try {
        if (!_matchTelemetry) {
            if (_s.Logger) _s.Logger->LogError("MatchTelemetry is null, not logging any match data!");
            return;
        }
        MatchTelemetry& match = *_matchTelemetry;
        // Only a match that was actually being played is sent. A new record starts as Idle, so a
        // disconnect that follows the round stats stops here instead of sending the match twice.
        if (match.LastGameState != game::GameState::Progress &&
            match.LastGameState != game::GameState::Overtime) {
            if (_s.Logger)
                _s.Logger->Log("Last GameState was {0}, not sending MatchTelemetry data",
                               static_cast<std::int32_t>(match.LastGameState));
            return;
        }
        PostToEngineAnalytics(CustomEvents::MATCH_END, {{"data", match.ToJson()}});
        // The default of -1 also fails this test, so a match that ended without round stats
        // reports no level-up. The value sent is the level reached: 11 with a gain of 1 gives 12.
        if (match.PlayerLvlDelta > 0)
            PostDesignEvent({CustomEvents::PLAYER, CustomEvents::PLAYER_LVL_UP},
                            static_cast<float>(match.PlayerLvl + match.PlayerLvlDelta));
        for (const ItemSummary& summary : match.TypeSummaries()) {
            const auto type = _s.Data ? _s.Data->GetWeaponType(summary.ID) : nullptr;
            // A weapon type missing from the static data is reported under its id, so its numbers
            // aren't lost.
            const std::string name = type ? type->Name : std::to_string(summary.ID);
            PostDesignEvent({CustomEvents::MATCH_END, CustomEvents::SPAWN, name},
                            static_cast<float>(summary.Spawns));
            PostDesignEvent({CustomEvents::MATCH_END, CustomEvents::KILL, name},
                            static_cast<float>(summary.Kills));
            PostDesignEvent({CustomEvents::MATCH_END, CustomEvents::DEATH, name},
                            static_cast<float>(summary.Deaths));
            if (summary.LvlDelta > 0)
                PostDesignEvent({CustomEvents::MATCH_END, CustomEvents::WEAPON_TYPE_LVL_UP, name},
                                static_cast<float>(summary.Lvl + summary.LvlDelta));
        }
        if (const auto perk = _s.Data ? _s.Data->GetPerk(match.PerkId) : nullptr) {
            PostDesignEvent({CustomEvents::MATCH_END, CustomEvents::SPAWN, perk->Name},
                            static_cast<float>(match.Spawns));
            PostDesignEvent({CustomEvents::MATCH_END, CustomEvents::KILL, perk->Name},
                            static_cast<float>(match.PerkKills));
        }
        // -1 in these fields means never set. The team is unset if no local pawn appeared during
        // the record, and the bounty fields if no round stats came, so such matches send no result
        // or bounty event. For the bounties, 0 is a real answer and is sent.
        if (match.Team != -1) PostDesignEvent({CustomEvents::MATCH_RESULT, match.WinLossTie()});
        if (match.HadBounty != -1)
            PostDesignEvent(
                {CustomEvents::BOUNTY, CustomEvents::BOUNTY_HAD, std::to_string(match.HadBounty)});
        if (match.KilledBounty != -1)
            PostDesignEvent(
                {CustomEvents::BOUNTY, CustomEvents::BOUNTY_KILLED, std::to_string(match.KilledBounty)});
        // Turns off the old pawn's listener first, so that its late events can't be counted in the
        // new record.
        ForgetLocalPawn();
        // This has to stay last: it destroys the object that match refers to.
        _matchTelemetry = std::make_unique<MatchTelemetry>(_s.Now);
    } catch (const std::exception& exception) {
        if (_s.Logger) _s.Logger->LogException(exception);
    }
}

}  // namespace skyrend::platform
