/*
 * Keeps the player's record in memory and answers questions about it, from owned items to store
 * times. UpdateUserData replaces the whole record and ProcessInventoryUpdates applies path updates
 * to it through Pathing; both then recount the owned-of-available totals. The totals join the
 * player's records with the static data by id, so they are as fresh as the last recount. Choices
 * such as play mode and playlist live apart from the record, in the engine's PlayerPrefs, and are
 * written out as soon as they are saved.
 */
#include "data/caches/PlayerCache.h"

#include <charconv>
#include <span>
#include <unordered_map>
#include <utility>

#include "data/caches/AlertService.h"
#include "engine/PlayerPrefs.h"

namespace skyrend::data {

namespace {

using zarvo::GameModeType;

// Whether a server-supplied path names a field the user data has: every key a field of the record it walks
// through, an element selector only on a list of records and with an id of 0 or more, and the path ending
// on a value. Nothing is written for any other path, so an unknown one never creates an element.
bool IsKnownUserDataPath(std::span<const std::string> tokens) {
    // For "weapons(12).amount" the selector moves type on to the record type of the list's
    // elements; "amount" is then looked up there and must be a plain value.
    const zarvo::TypeInfo* type = &zarvo::TypeOf<UserData>();
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        const bool last = i + 1 == tokens.size();
        if (data::Pathing::IsArrayToken(tokens[i])) {
            const auto [key, id] = data::Pathing::ParseArrayToken(tokens[i]);
            const zarvo::FieldInfo* field = key ? type->FindField(*key) : nullptr;
            // ParseArrayToken gives -1 for an unreadable id, so id < 0 refuses that too; last
            // refuses a path that stops at a selector.
            if (field == nullptr || field->Navigation.Shape != zarvo::FieldShape::Sequence ||
                field->Navigation.RecordType == nullptr || id < 0 || last)
                return false;
            type = field->Navigation.RecordType();
            continue;
        }
        const zarvo::FieldInfo* field = type->FindField(tokens[i]);
        if (field == nullptr || field->Navigation.Shape == zarvo::FieldShape::Sequence) return false;
        if (last) return field->Navigation.Shape == zarvo::FieldShape::Value;
        if (field->Navigation.Shape != zarvo::FieldShape::Record || field->Navigation.RecordType == nullptr)
            return false;
        type = field->Navigation.RecordType();
    }
    return false;
}

// Returns the record the list itself holds, so a change made through the pointer changes the user
// data. The first match counts and null entries are skipped.
template <class T>
std::shared_ptr<T> FindByID(const ItemList<T>& list, std::int32_t id) {
    if (!list) return nullptr;
    for (const auto& item : *list) {
        if (item && item->ID == id) return item;
    }
    return nullptr;
}

// The player's records by id; the first of several with one id counts.
template <class T>
std::unordered_map<std::int32_t, const T*> IndexByID(const std::shared_ptr<UserData>& userData,
                                                     ItemList<T> UserData::*list) {
    // The raw pointers are borrowed from the list, so the index may be used only while the list
    // stays unchanged, as it does within one recount.
    std::unordered_map<std::int32_t, const T*> index;
    if (!userData || !((*userData).*list)) return index;
    for (const auto& item : *((*userData).*list)) {
        if (item) index.emplace(item->ID, item.get());
    }
    return index;
}

// Stricter than the integer reading in Pathing: blanks and a leading "+" are refused, so " 3"
// gives nothing.
std::optional<std::int32_t> ParseInt(std::string_view text) {
    std::int32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// The parts are views into the text, which must outlive them. There is at least one part, so
// front() on the result is valid; "3,,5" gives "3", "" and "5".
std::vector<std::string_view> SplitCommas(std::string_view text) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    for (;;) {
        const std::size_t comma = text.find(',', start);
        parts.push_back(
            text.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start));
        if (comma == std::string_view::npos) return parts;
        start = comma + 1;
    }
}

// A range check with both ends included, so it depends on FreeForAll and Practice staying the
// lowest and highest members, with no gaps between.
bool IsGameModeMember(std::int32_t value) {
    return value >= static_cast<std::int32_t>(GameModeType::FreeForAll) &&
           value <= static_cast<std::int32_t>(GameModeType::Practice);
}

// Text is returned as it is, since dump would put quotes around it.
std::string AmountText(const nlohmann::json& amount) {
    if (amount.is_string()) return amount.get<std::string>();
    return amount.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// Takes the time of the first challenge with that duration; 0 stands for no such challenge.
std::int64_t ChallengesExpiration(const std::shared_ptr<UserData>& userData, std::int32_t duration) {
    if (!userData || !userData->Challenges) return 0;
    for (const auto& challenge : *userData->Challenges) {
        if (challenge && challenge->Duration == duration) return challenge->ExpirationTime;
    }
    return 0;
}

void SetPreference(std::string_view key, int value) {
    engine::PlayerPrefs::SetInt(std::string(key), value);
    engine::PlayerPrefs::Save();
}

void SetPreference(std::string_view key, const std::string& value) {
    engine::PlayerPrefs::SetString(std::string(key), value);
    engine::PlayerPrefs::Save();
}

// A stored integer, where 0 or nothing stands for the default.
int PreferenceOr(std::string_view key, int fallback) {
    const int stored = engine::PlayerPrefs::GetInt(key, 0);
    return stored == 0 ? fallback : stored;
}

}  // namespace

// Building the path tables here covers UserData and the record types reachable from it, so later
// walks need not build them and log a warning. Inside the class the names Pathing and UserData
// mean the members, which is why the types are written data::Pathing and data::UserData.
PlayerCache::PlayerCache(std::shared_ptr<zarvo::IZarvoLog> logger, std::shared_ptr<data::Pathing> pathing,
                         std::shared_ptr<IDataService> dataService)
    : Logger(std::move(logger)), DataService(std::move(dataService)), Pathing(std::move(pathing)) {
    if (Pathing) Pathing->InitializePathCache<data::UserData>();
}

PlayerCache::~PlayerCache() = default;

// The constructor arguments are there from the start, but the members listed by name can be set
// only on the finished object, so the methods check them for null before use.
void PlayerCache::Describe(zarvo::TypeBuilder<PlayerCache>& t) {
    t.Name("PlayerCache")
        .Constructor<std::shared_ptr<zarvo::IZarvoLog>, std::shared_ptr<data::Pathing>,
                     std::shared_ptr<IDataService>>()
        .Inject("WeaponUnlockedSignal", &PlayerCache::WeaponUnlockedSignal)
        .Inject("PerkUnlockedSignal", &PlayerCache::PerkUnlockedSignal)
        .Inject("CurrencyUpdatedSignal", &PlayerCache::CurrencyUpdatedSignal)
        .Inject("UserSettings", &PlayerCache::UserSettings)
        .Inject("AlertService", &PlayerCache::AlertService)
        .Inject("AccruedPlayerStats", &PlayerCache::AccruedPlayerStats)
        .Inject("Localization", &PlayerCache::Localization);
}

// The cache and the alert service hold shared pointers to each other; unless one side lets go,
// neither would be destroyed.
void PlayerCache::Dispose() {
    _playerWeaponTotals.clear();
    _playerAvatarTotals.clear();
    _playerPerkTotals.clear();
    DataService.reset();
    Pathing.reset();
    Logger.reset();
    CurrencyUpdatedSignal.reset();
    UserSettings.reset();
    // The alert service refers back to this cache.
    AlertService.reset();
}

void PlayerCache::Error(const char* text) const {
    if (Logger) Logger->LogError(text, zarvo::LogArgs{});
}

// Empty when there is no user data; SetToken then logs the path and writes nothing.
RecordRef PlayerCache::UserDataRef() const {
    return UserData ? RecordRef::Of(*UserData) : RecordRef{};
}

// The new record is set first because the recounts read it. They run for a null record as well, so
// with static data loaded the owned counts drop to 0 instead of keeping the previous record's
// numbers.
void PlayerCache::UpdateUserData(std::shared_ptr<data::UserData> userData) {
    UserData = std::move(userData);
    RecountWeaponTypeTotals();
    RecountAvatarTypeTotals();
    RecountPerkTierTotals();
    RecountJetTotal();
    if (!UserData) return;
    if (const auto& profile = UserData->Profile) {
        if (profile->NeedNewAlias && profile->Alias.empty()) {
            profile->Alias = Localization ? Localization->Translate(NewAliasTerm) : std::string(NewAliasTerm);
        }
        if (AccruedPlayerStats) {
            AccruedPlayerStats->OldHighestValor = profile->ValorHighest;
        } else {
            Error("Accrued player stats not injected!");
        }
    }
    if (UserSettings) {
        // Comes last so that the user data being saved already carries the alias filled in above.
        UserSettings->LastLoggedUserData = UserData;
        UserSettings->Save();
    }
}

std::int32_t PlayerCache::UserID() const {
    return UserData && UserData->Profile ? UserData->Profile->UserID : 0;
}

// Each update is stored first and reacted to afterwards, so alert and unlock handlers find the new
// value in the record. For "weapons(12).amount" = 1 SetToken writes the amount, the first token
// gives key "weapons" and id 12, and React receives the field "amount". Absent updates return at
// once, while an empty list still recounts the totals.
void PlayerCache::ProcessInventoryUpdates(const std::optional<std::vector<InventoryUpdate>>& updates) {
    if (!updates) return;
    if (!updates->empty() && Logger) {
        std::string message = updates->size() == 1
                                  ? "1 Inventory Update:\n"
                                  : std::to_string(updates->size()) + " Inventory Updates:\n";
        for (const InventoryUpdate& update : *updates)
            message += update.Path + " = " + AmountText(update.Amount) + "\n";
        Logger->Log("{0}", zarvo::LogArgs{message});
    }
    bool currencyChanged = false;
    for (const InventoryUpdate& update : *updates) {
        const std::vector<std::string> tokens = data::Pathing::Split(update.Path);
        if (Pathing) Pathing->SetToken(UserDataRef(), tokens, 0, update.Amount);
        // Guards tokens[1] below. An empty path arrives from Split as one empty token and stops
        // here.
        if (tokens.size() < 2) {
            if (Logger)
                Logger->LogError("Could not parse empty path for {0}",
                                 zarvo::LogArgs{zarvo::TypeOf<InventoryUpdate>().Name});
            continue;
        }
        // Gold and paragon share one flag, so a batch that changes both fires the signal once,
        // after its last update has been applied.
        if (!currencyChanged && tokens[0] == "profile" && (tokens[1] == "gold" || tokens[1] == "paragon")) {
            currencyChanged = true;
        }
        const PathToken first = data::Pathing::PathifyToken(tokens[0]);
        if (first.IsArray) React(first, tokens[1], update.Amount);
    }
    if (currencyChanged && CurrencyUpdatedSignal) CurrencyUpdatedSignal->Fire();
    RecountWeaponTypeTotals();
    RecountAvatarTypeTotals();
    RecountJetTotal();
    RecountPerkTierTotals();
}

// The reactions to an update of one element: new items raise alerts, completed blueprints unlock.
void PlayerCache::React(const PathToken& element, const std::string& field, const nlohmann::json& amount) {
    if (!element.Identifier) return;
    const std::string& key = *element.Identifier;
    const std::int32_t id = element.Id;
    // The amount is the new total, not a difference, as SetToken stores and does not add. One that
    // does not convert gives no number and a false flag, so no branch below reacts to it.
    const std::optional<std::int32_t> number = data::Pathing::ToInt32(amount);
    const bool flag = data::Pathing::ToBoolean(amount).value_or(false);
    if (key == "weapons" && field == "amount") {
        const auto weapon = DataService ? DataService->GetWeapon(id) : nullptr;
        // Weapons with RarityID 0 raise no alert. An amount of 1 or more asks for one on each
        // update, and AddAlert does nothing when it is already there.
        if (number && *number >= 1 && weapon && weapon->RarityID != 0) Alert(AlertType::Weapon, id);
    } else if (key == "weapon_types" && field == "blueprints_collected") {
        const auto weaponType = DataService ? DataService->GetWeaponType(id) : nullptr;
        // Equality ties the unlock to the exact count: with 10 needed, 9 and 11 do nothing, while
        // 10 fires the signal and then raises the alert.
        if (weaponType && number && *number == weaponType->BlueprintsNeeded) {
            if (WeaponUnlockedSignal) {
                WeaponUnlockedSignal->Fire(id);
            } else {
                Error("Weapon unlocked signal not injected!");
            }
            Alert(AlertType::WeaponType, id);
        }
    } else if (key == "avatars" && field == "is_owned") {
        // The flag is set by true, a non-zero number or the text "true"; a false one raises
        // nothing and removes no existing alert.
        if (flag) Alert(AlertType::Avatar, id);
    } else if (key == "jets" && field == "is_owned") {
        if (flag) Alert(AlertType::JetTrail, id);
    } else if (key == "perks" && field == "blueprints_collected") {
        const auto perk = DataService ? DataService->GetPerk(id) : nullptr;
        if (perk && number && *number == perk->BlueprintsNeeded) {
            if (PerkUnlockedSignal) {
                PerkUnlockedSignal->Fire(id);
            } else {
                Error("Perk unlocked signal not injected!");
            }
            Alert(AlertType::Perk, id);
        }
    } else if (key == "badges" && field == "is_owned") {
        if (flag) Alert(AlertType::Badge, id);
    }
}

void PlayerCache::Alert(AlertType type, std::int32_t id) {
    if (AlertService) {
        AlertService->AddAlert(type, id);
    } else {
        Error("Alert service not injected!");
    }
}

// Counts, per weapon type, the weapons in the static data and how many of them the player has. The
// static list drives the loop, so a player's record for a weapon missing there is not counted.
void PlayerCache::RecountWeaponTypeTotals() {
    const auto weapons = DataService ? DataService->Weapons() : nullptr;
    // Without static data the earlier totals stay, which is why the clearing comes after this
    // check.
    if (!weapons || weapons->empty()) return;
    _playerWeaponTotals.clear();
    const auto owned = IndexByID(UserData, &data::UserData::Weapons);
    for (const auto& weapon : *weapons) {
        if (!weapon || weapon->WeaponTypeID <= 0) continue;
        const auto record = owned.find(weapon->ID);
        const std::int32_t isOwned = record != owned.end() && record->second->Amount > 0 ? 1 : 0;
        // The first weapon of a type creates the entry and later ones add to it. Three weapons of
        // one type, the first and third owned, go through 1 of 1, 1 of 2 and 2 of 3;
        // MaxNumberOfMods holds the number of weapons.
        auto [total, added] = _playerWeaponTotals.try_emplace(weapon->WeaponTypeID, 0, isOwned, 1);
        if (!added) {
            total->second.MaxNumberOfMods += 1;
            total->second.Count += isOwned;
        }
    }
}

// Works like the weapon recount, but ownership comes from the IsOwned flag instead of an amount.
void PlayerCache::RecountAvatarTypeTotals() {
    const auto avatars = DataService ? DataService->Avatars() : nullptr;
    if (!avatars || avatars->empty()) return;
    _playerAvatarTotals.clear();
    const auto owned = IndexByID(UserData, &data::UserData::Avatars);
    for (const auto& avatar : *avatars) {
        if (!avatar || avatar->AvatarTypeID <= 0) continue;
        const auto record = owned.find(avatar->ID);
        const std::int32_t isOwned = record != owned.end() && record->second->IsOwned ? 1 : 0;
        auto [total, added] = _playerAvatarTotals.try_emplace(avatar->AvatarTypeID, 0, isOwned, 1);
        if (!added) {
            total->second.MaxNumberOfMods += 1;
            total->second.Count += isOwned;
        }
    }
}

// Unlike the weapon and avatar recounts, this one clears first and writes tiers 1 to 3 in any
// case, with 0 of 0 when there is no static data. Perks of other tiers are left out.
void PlayerCache::RecountPerkTierTotals() {
    _playerPerkTotals.clear();
    const auto perks = DataService ? DataService->Perks() : nullptr;
    const auto owned = IndexByID(UserData, &data::UserData::Perks);
    for (std::int32_t tier = 1; tier <= 3; ++tier) {
        std::int32_t count = 0;
        std::int32_t max = 0;
        if (perks) {
            for (const auto& perk : *perks) {
                if (!perk || perk->TierID != tier) continue;
                ++max;
                const auto record = owned.find(perk->ID);
                if (record != owned.end() && record->second->IsOwned) ++count;
            }
        }
        _playerPerkTotals.insert_or_assign(tier, PlayerWeaponRarityData(tier, count, max));
    }
}

// One total over all trails, replaced as a whole; without static data it becomes 0 of 0.
void PlayerCache::RecountJetTotal() {
    const auto jets = DataService ? DataService->JetpackTrails() : nullptr;
    const auto owned = IndexByID(UserData, &data::UserData::Jets);
    std::int32_t count = 0;
    std::int32_t max = 0;
    if (jets) {
        for (const auto& jet : *jets) {
            if (!jet) continue;
            ++max;
            const auto record = owned.find(jet->ID);
            if (record != owned.end() && record->second->IsOwned) ++count;
        }
    }
    _playerJetpackTotal = PlayerWeaponRarityData(0, count, max);
}

// Writes the amount at the path and returns the static weapon the path names. Null does not mean
// that nothing was written: a known path outside the weapons is stored and gives null as well. No
// alert is raised and no total recounted here.
std::shared_ptr<const Weapon> PlayerCache::GetWeaponFromPath(std::string_view path,
                                                             const nlohmann::json& amount) {
    const std::vector<std::string> tokens = data::Pathing::Split(path);
    // Has to come before SetToken, which appends missing list elements as it walks and does not
    // take them back.
    if (!IsKnownUserDataPath(tokens)) {
        if (Logger) Logger->LogError("Refused the inventory path {0}", zarvo::LogArgs{std::string(path)});
        return nullptr;
    }
    if (Pathing) Pathing->SetToken(UserDataRef(), tokens, 0, amount);
    const PathToken first = data::Pathing::PathifyToken(tokens.front());
    if (first.Identifier != "weapons" || !DataService) return nullptr;
    return DataService->GetWeapon(first.Id);
}

void PlayerCache::UpdateWeaponTypeXP(std::int32_t weaponTypeID, std::int32_t xp) {
    if (const auto record = GetWeaponType(weaponTypeID)) record->XP = xp;
}

// Sets the amount, it does not add to it, and ignores a weapon the player has no record for. The
// totals per weapon type follow at the next recount.
void PlayerCache::UpdateWeaponTotal(std::int32_t weaponID, std::int32_t amount) {
    if (const auto record = GetPlayerWeaponData(weaponID)) record->Amount = amount;
}

std::shared_ptr<LoadoutData> PlayerCache::GetLoadout(std::int32_t loadoutID) const {
    return UserData ? FindByID(UserData->Loadouts, loadoutID) : nullptr;
}

void PlayerCache::SetLoadout(const LoadoutData& loadout) {
    // Copies into the existing record instead of replacing the pointer, so code already holding
    // that loadout gets the new contents. An unknown id adds nothing.
    if (const auto record = GetLoadout(loadout.ID)) *record = loadout;
}

std::shared_ptr<PlayerPerkData> PlayerCache::GetPlayerPerk(std::int32_t perkID) const {
    return UserData ? FindByID(UserData->Perks, perkID) : nullptr;
}

std::shared_ptr<PlayerAvatarData> PlayerCache::GetAvatarData(std::int32_t avatarID) const {
    return UserData ? FindByID(UserData->Avatars, avatarID) : nullptr;
}

std::shared_ptr<PlayerAvatarTypeData> PlayerCache::GetAvatarTypeData(std::int32_t avatarTypeID) const {
    return UserData ? FindByID(UserData->AvatarTypes, avatarTypeID) : nullptr;
}

std::shared_ptr<PlayerJetData> PlayerCache::GetJetData(std::int32_t jetID) const {
    return UserData ? FindByID(UserData->Jets, jetID) : nullptr;
}

std::shared_ptr<PlayerWeaponData> PlayerCache::GetPlayerWeaponData(std::int32_t weaponID) const {
    return UserData ? FindByID(UserData->Weapons, weaponID) : nullptr;
}

std::shared_ptr<PlayerWeaponTypeData> PlayerCache::GetWeaponType(std::int32_t weaponTypeID) const {
    return UserData ? FindByID(UserData->WeaponTypes, weaponTypeID) : nullptr;
}

bool PlayerCache::IsAvatarOwned(std::int32_t avatarID) const {
    const auto record = GetAvatarData(avatarID);
    return record && record->IsOwned;
}

// Takes the first entry of the type; 0 can mean an empty balance or no entry.
std::int32_t PlayerCache::FindCurrency(const std::vector<CurrencyData>& currencies, CurrencyType type) {
    for (const CurrencyData& currency : currencies) {
        if (currency.Type == type) return currency.Amount;
    }
    return 0;
}

std::int32_t PlayerCache::GetUniqueMedalCount() const {
    if (!UserData || !UserData->Medals) return 0;
    std::int32_t count = 0;
    // Counts kinds of medals, not pieces: a medal with Amount 5 adds 1, one with Amount 0 adds
    // nothing.
    for (const auto& medal : *UserData->Medals) count += medal && medal->Amount > 0 ? 1 : 0;
    return count;
}

// A type has an entry once a recount has found a weapon of it in the static data, so an unknown
// type, or a call before that recount, logs an error and gives nothing.
std::optional<PlayerWeaponRarityData> PlayerCache::GetPlayerWeaponTotals(std::int32_t weaponTypeID) const {
    const auto it = _playerWeaponTotals.find(weaponTypeID);
    if (it != _playerWeaponTotals.end()) return it->second;
    if (Logger) Logger->LogError("No Player weapon totals for WeaponTypeID: {0}", weaponTypeID);
    return std::nullopt;
}

std::optional<PlayerWeaponRarityData> PlayerCache::GetPlayerAvatarTotals(std::int32_t avatarTypeID) const {
    const auto it = _playerAvatarTotals.find(avatarTypeID);
    if (it != _playerAvatarTotals.end()) return it->second;
    if (Logger) Logger->LogError("No Player avatar totals for AvatarTypeID: {0}", avatarTypeID);
    return std::nullopt;
}

// A tier without an entry gives 0 of 0 and no log entry, unlike the weapon and avatar totals.
PlayerWeaponRarityData PlayerCache::GetPlayerPerkTotals(std::int32_t tierID) const {
    const auto it = _playerPerkTotals.find(tierID);
    return it != _playerPerkTotals.end() ? it->second : PlayerWeaponRarityData(tierID, 0, 0);
}

// Returns the expiration of the first slot whose bundle is in the daily deals category. An empty
// slot or a bundle that cannot be found ends the search with 0, so the slots after it are not
// looked at.
std::int64_t PlayerCache::GetDailyDealsExpirationTime() const {
    if (!UserData || !UserData->DynamicStoreSlots) return 0;
    const auto& slots = *UserData->DynamicStoreSlots;
    for (std::size_t index = 0; index < slots.size(); ++index) {
        const auto& slot = slots[index];
        if (!slot) {
            if (Logger) Logger->LogError("Empty dynamic store slot in slot {0}!", index);
            return 0;
        }
        const auto bundle = DataService ? DataService->GetStoreBundleData(slot->BundleID) : nullptr;
        if (!bundle) {
            if (Logger) Logger->LogError("Invalid bundle in slot {0} with ID {1}", index, slot->BundleID);
            return 0;
        }
        if (bundle->CategoryID == DynamicStoreSlotData::DailyDealsCategoryID) return slot->ExpirationDate;
    }
    return 0;
}

// The expiration time doubles as the id of the current offer: daily deals with another time no
// longer equal LastViewedStoreID and count as not viewed. With no daily deal the time is 0, which
// matches an id of 0.
bool PlayerCache::IsStoreViewed() const {
    if (!UserData || !UserData->Preferences) return false;
    return GetDailyDealsExpirationTime() == UserData->Preferences->LastViewedStoreID;
}

// Daily challenges are those with a Duration of 1; the weekly ones below have 7.
std::int64_t PlayerCache::GetDailyChallengesExpirationTime() const {
    return ChallengesExpiration(UserData, 1);
}

std::int64_t PlayerCache::GetWeeklyChallengesExpirationTime() const {
    return ChallengesExpiration(UserData, 7);
}

// Needs both the user's profile and the settings, otherwise it logs an error and returns null. A
// new entry is added in memory only and is written out by the next Save of the settings, for
// example through SaveUserSettings.
std::shared_ptr<IndividualUserSettingsData> PlayerCache::GetOrCreateUserSettings() {
    if (!UserData || !UserData->Profile) {
        Error("GetOrCreateSettings failed: Playercache has not been initialized with user profile.");
        return nullptr;
    }
    if (!UserSettings) {
        Error("GetOrCreateSettings failed: Usersettings has not been initialized.");
        return nullptr;
    }
    const std::int32_t userID = UserData->Profile->UserID;
    std::shared_ptr<IndividualUserSettingsData> entry;
    for (const auto& candidate : UserSettings->IndividualUserSettings) {
        if (candidate && candidate->ID == userID) entry = candidate;  // the last one counts
    }
    if (!entry) {
        entry = std::make_shared<IndividualUserSettingsData>();
        entry->ID = userID;
        UserSettings->IndividualUserSettings.push_back(entry);
    }
    return entry;
}

void PlayerCache::SaveUserSettings() {
    if (UserSettings) UserSettings->Save();
}

// The stored number is cast as it is, so a switch over the result needs a default case, as in
// GetPlaylistSelection.
PlayModeType PlayerCache::GetPlayModeSelection() const {
    return static_cast<PlayModeType>(
        PreferenceOr(PlayModeSelectedKey, static_cast<int>(PlayModeType::Versus)));
}

void PlayerCache::SavePlayModeSelection(PlayModeType mode) {
    SetPreference(PlayModeSelectedKey, static_cast<int>(mode));
}

std::string PlayerCache::StoredVersusModes() const {
    std::string stored = engine::PlayerPrefs::GetString(VersusModeSelectedKey);
    return stored.empty() ? std::string(DefaultVersusModes) : stored;
}

// Keeps the order and any duplicates of the stored list and drops parts such as "x" and "0" that
// give no usable mode. The result is empty when no part is left.
std::vector<zarvo::GameModeType> PlayerCache::GetVersusModeSelection() const {
    std::vector<GameModeType> modes;
    const std::string stored = StoredVersusModes();  // the parts are views into it
    for (std::string_view part : SplitCommas(stored)) {
        const auto value = ParseInt(part);
        if (value && *value > 0 && IsGameModeMember(*value))
            modes.push_back(static_cast<GameModeType>(*value));
    }
    return modes;
}

// Modes 1 and 4 are stored as "1,4". An empty list is stored as empty text, which
// StoredVersusModes answers with the default modes.
void PlayerCache::SaveVersusModeSelection(const std::vector<zarvo::GameModeType>& modes) {
    std::string joined;
    for (std::size_t i = 0; i < modes.size(); ++i) {
        if (i > 0) joined += ',';
        joined += std::to_string(static_cast<std::int32_t>(modes[i]));
    }
    SetPreference(VersusModeSelectedKey, joined);
}

// With a playlist other than the default chosen, the answer is the first mode of that playlist
// alone: a GameModeList of "4,6" gives "4". If the playlist is not found or its first part is no
// number, the stored modes are returned.
std::string PlayerCache::GetVersusModeSelectionString() const {
    const std::int32_t playlistID = GetVersusPlaylistSelection();
    if (playlistID != DefaultVersusPlaylist && DataService) {
        if (const auto playlist = DataService->GetPlaylist(playlistID)) {
            if (const auto first = ParseInt(SplitCommas(playlist->GameModeList).front()))
                return std::to_string(*first);
        }
    }
    return StoredVersusModes();
}

std::int32_t PlayerCache::GetVersusPlaylistSelection() const {
    return PreferenceOr(VersusPlaylistSelectedKey, DefaultVersusPlaylist);
}

void PlayerCache::SaveVersusPlaylistSelection(std::int32_t playlistID) {
    // Reading turns 0 into the default as well, so storing the default here does not change what
    // comes back.
    SetPreference(VersusPlaylistSelectedKey, playlistID == 0 ? DefaultVersusPlaylist : playlistID);
}

// A stage saved as 0 reads back as 1.
std::int32_t PlayerCache::GetSurvivalStageSelection() const {
    return PreferenceOr(SurvivalStageSelectedKey, 1);
}

void PlayerCache::SaveSurvivalStageSelection(std::int32_t stageID) {
    SetPreference(SurvivalStageSelectedKey, stageID);
}

// Versus returns the playlist the player chose, Survival the fixed id 2; Custom and an unknown
// stored mode give 0.
std::int32_t PlayerCache::GetPlaylistSelection() const {
    switch (GetPlayModeSelection()) {
        case PlayModeType::Versus:
            return GetVersusPlaylistSelection();
        case PlayModeType::Survival:
            return 2;
        default:
            return 0;
    }
}

nlohmann::json PlayerCache::GetCustomGameModeSelection() const {
    const std::string stored = engine::PlayerPrefs::GetString(CustomModeSelectedKey);
    // With exceptions turned off, unreadable text gives a discarded value instead of a throw.
    // is_object is false for that, as for arrays and plain values, so the caller gets an object in
    // every case.
    nlohmann::json parameters = nlohmann::json::parse(stored, nullptr, false);
    return parameters.is_object() ? parameters : nlohmann::json::object();
}

// The replace handler keeps dump from throwing on invalid UTF-8. Parameters that are not an object
// are stored, but read back as an empty object.
void PlayerCache::SaveCustomModeSelection(const nlohmann::json& parameters) {
    SetPreference(CustomModeSelectedKey,
                  parameters.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

}  // namespace skyrend::data
