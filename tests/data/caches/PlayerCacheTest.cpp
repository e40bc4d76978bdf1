/*
 * Drives PlayerCache through a player's session and checks what it stores, announces and logs.
 * User data enters through LoadPlayer; inventory updates then change it by path, raise alerts and
 * signals, and refresh the totals of owned items against the static data. Further tests cover
 * lookups, expiry times, per-user settings and the state before any user data. The last group
 * keeps play mode choices in PlayerPrefs, which needs a running engine and a separate data folder.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>

#include "data/caches/PlayerCacheFixture.h"
#include "engine/Engine.h"
#include "engine/PlayerPrefs.h"

namespace skyrend::data::playertest {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

using PlayerCacheTest = PlayerCacheFixture;

// The first check guards the dereferences below, but a failed ASSERT leaves only this helper and
// the calling test goes on. The rarity argument is compared with RarityID, which for perks carries
// the tier; max is the number of such items in the static data.
void ExpectTotals(const std::optional<PlayerWeaponRarityData>& totals, int rarity, int count, int max) {
    ASSERT_TRUE(totals.has_value());
    EXPECT_EQ(totals->RarityID, rarity);
    EXPECT_EQ(totals->Count, count);
    EXPECT_EQ(totals->MaxNumberOfMods, max);
}

TEST_F(PlayerCacheTest, NewUserDataIsCountedKeptForOfflineAndAnnounced) {
    LoadPlayer();
    ExpectTotals(cache->GetPlayerWeaponTotals(4), 0, 1, 2);
    ExpectTotals(cache->GetPlayerWeaponTotals(5), 0, 0, 2);
    // Avatar 8 is in the player's list with is_owned false, so of the two avatars of type 1 only
    // avatar 7 is counted.
    ExpectTotals(cache->GetPlayerAvatarTotals(1), 0, 1, 2);
    ExpectTotals(cache->GetPlayerAvatarTotals(2), 0, 0, 1);
    ExpectTotals(cache->GetPlayerPerkTotals(1), 1, 1, 2);
    // A tier without perks still has totals, with a count and a maximum of 0.
    ExpectTotals(cache->GetPlayerPerkTotals(2), 2, 0, 0);
    ExpectTotals(cache->GetPlayerPerkTotals(3), 3, 0, 1);
    ExpectTotals(cache->GetPlayerJetpackTotals(), 0, 1, 2);
    EXPECT_EQ(stats->OldHighestValor, 900);
    EXPECT_EQ(settings->LastLoggedUserData, cache->UserData);
    EXPECT_EQ(settings->saves, 1);
    EXPECT_EQ(cache->UserID(), 42);
}

TEST_F(PlayerCacheTest, APlayerWhoMustRenameWithoutAnAliasIsCalledYou) {
    struct Case {
        const char* profile;
        const char* alias;
    };
    // The replacement needs both conditions: the rename flag is set and the alias is empty. "Ace"
    // is kept despite the flag, and an empty alias without the flag stays empty. The word itself
    // is the localized term set by the fixture.
    for (const Case& c : {Case{R"({"profile": {"need_new_alias": true}})", "You"},
                          Case{R"({"profile": {"need_new_alias": true, "alias": "Ace"}})", "Ace"},
                          Case{R"({"profile": {"need_new_alias": false}})", ""}}) {
        SCOPED_TRACE(c.profile);
        LoadPlayer(c.profile);
        EXPECT_EQ(cache->UserData->Profile->Alias, c.alias);
    }
}

TEST_F(PlayerCacheTest, ANewRareWeaponIsAppendedAlertedAndCounted) {
    LoadPlayer();
    // Weapon 12 is missing from the player document, so this update creates it. Its rarity is 2,
    // which earns an alert, and the count for type 4 goes from 1 to 2.
    Apply({{"weapons(12).amount", 1}});
    const auto weapon = cache->GetPlayerWeaponData(12);
    ASSERT_NE(weapon, nullptr);
    EXPECT_EQ(weapon->Amount, 1);
    EXPECT_EQ(cache->UserData->Weapons->back(), weapon);
    EXPECT_THAT(trace.events, ElementsAre("AlertAdded:1:12"));
    EXPECT_TRUE(alerts->HasAlert(AlertType::Weapon, 12));
    ExpectTotals(cache->GetPlayerWeaponTotals(4), 0, 2, 2);
    EXPECT_THAT(log->Lines(), ElementsAre("Log: 1 Inventory Update:\nweapons(12).amount = 1\n"));
}

TEST_F(PlayerCacheTest, TheReactionTableRaisesTheRightAlertsAndUnlocks) {
    struct Case {
        const char* path;
        nlohmann::json amount;
        std::vector<std::string> events;
    };
    // Blueprints unlock on reaching the needed number: 10 equals the 10 of type 4, and "5" equals
    // the 5 of perk 3 after conversion from text. The 11 for type 5 is already past its 3 and
    // raises nothing. Where both happen, the unlock signal comes before the alert. Ownership
    // alerts need a value that converts to true.
    const std::vector<Case> cases = {
        {"weapons(22).amount", 0, {}},
        {"weapons(21).amount", 1, {}},  // a stock weapon (rarity 0) raises no alert
        {"weapons(99).amount", 1, {}},  // unknown to the static data
        {"weapon_types(4).blueprints_collected", 10, {"WeaponUnlocked:4", "AlertAdded:0:4"}},
        {"weapon_types(5).blueprints_collected", 11, {}},
        {"perks(3).blueprints_collected", "5", {"PerkUnlocked:3", "AlertAdded:4:3"}},
        {"avatars(9).is_owned", true, {"AlertAdded:2:9"}},
        {"avatars(8).is_owned", false, {}},
        {"jets(3).is_owned", 1, {"AlertAdded:3:3"}},
        {"badges(5).is_owned", "true", {"AlertAdded:5:5"}},
        {"badges(5).amount", 1, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        // A fresh player keeps one case's amounts and alerts from reaching the next. Loading
        // clears the log only, so the events have to be cleared separately.
        LoadPlayer();
        trace.events.clear();
        Apply({{c.path, c.amount}});
        EXPECT_EQ(trace.events, c.events);
    }
}

TEST_F(PlayerCacheTest, CurrencyChangesFireOnceAfterTheWholeList) {
    LoadPlayer();
    // Records the balances at the moment of firing. A signal sent after the first update would
    // show the new gold with the old XP; the single pair (500, 20) proves that both were already
    // stored.
    struct Seen {
        PlayerCache* cache;
        std::vector<std::pair<int, int>> balances;
        void OnCurrency() {
            balances.emplace_back(cache->UserData->Profile->Gold, cache->UserData->Profile->XP);
        }
    } seen{cache.get(), {}};
    currencyUpdated->AddListener(zarvo::Listener<>(&seen, &Seen::OnCurrency));
    Apply({{"profile.gold", 500}, {"profile.xp", 20}});
    EXPECT_THAT(seen.balances, ElementsAre(std::pair<int, int>(500, 20)));
    EXPECT_EQ(log->Lines().front(), "Log: 2 Inventory Updates:\nprofile.gold = 500\nprofile.xp = 20\n");
    // Shards are not among the values that fire this signal, so the number of recorded balances
    // stays at 1.
    Apply({{"profile.shards", 5}});
    EXPECT_EQ(seen.balances.size(), 1u);
    // The signal belongs to the fixture and outlives seen, a local of this test, so the listener
    // must be removed before seen goes out of scope.
    currencyUpdated->RemoveListener(zarvo::Listener<>(&seen, &Seen::OnCurrency));
}

TEST_F(PlayerCacheTest, ShortPathsAreAppliedThenReported) {
    LoadPlayer();
    // The one-token path is written to the record and reported as an error, and the list still
    // goes on: paragon is stored and fires the currency signal.
    Apply({{"game_version", 9}, {"profile.paragon", 3}});
    EXPECT_EQ(cache->UserData->GameVersion, 9);
    EXPECT_EQ(cache->UserData->Profile->Paragon, 3);
    EXPECT_THAT(Errors(), ElementsAre("Error: Could not parse empty path for InventoryUpdate"));
    EXPECT_THAT(trace.events, ElementsAre("CurrencyUpdated"));
}

TEST_F(PlayerCacheTest, AnEmptyListOnlyRecountsAndAnAbsentOneDoesNothing) {
    LoadPlayer();
    // Totals are kept, not computed on reading. The amount is now 0 but the count stays at 1 until
    // an update list, even an empty one, triggers the recount that brings it to 0.
    cache->UpdateWeaponTotal(11, 0);  // changes the data without a recount
    ExpectTotals(cache->GetPlayerWeaponTotals(4), 0, 1, 2);
    cache->ProcessInventoryUpdates(std::nullopt);
    ExpectTotals(cache->GetPlayerWeaponTotals(4), 0, 1, 2);
    cache->ProcessInventoryUpdates(std::vector<InventoryUpdate>{});
    ExpectTotals(cache->GetPlayerWeaponTotals(4), 0, 0, 2);
    EXPECT_THAT(log->Lines(), IsEmpty());
    EXPECT_THAT(trace.events, IsEmpty());
}

TEST_F(PlayerCacheTest, LookupsFindTheFirstRecordAndAnswerAbsentOtherwise) {
    LoadPlayer();
    EXPECT_EQ(cache->GetLoadout(1)->Name, "Main");
    LoadoutData changed;
    changed.ID = 1;
    changed.Name = "Main";
    changed.PrimaryID = 12;
    cache->SetLoadout(changed);
    EXPECT_EQ(cache->GetLoadout(1)->PrimaryID, 12);
    // Setting a loadout replaces the one with the same id and never adds, so an unknown id leaves
    // the list at one entry.
    cache->SetLoadout(LoadoutData{});  // id 0: no such loadout
    EXPECT_EQ(cache->UserData->Loadouts->size(), 1u);
    EXPECT_TRUE(cache->IsAvatarOwned(7));
    EXPECT_FALSE(cache->IsAvatarOwned(8));
    EXPECT_FALSE(cache->IsAvatarOwned(70));
    EXPECT_EQ(cache->GetPlayerPerk(4)->ID, 4);
    EXPECT_EQ(cache->GetJetData(3), nullptr);
    cache->UpdateWeaponTypeXP(4, 33);
    EXPECT_EQ(cache->GetWeaponType(4)->XP, 33);
    // Medal 2 is in the document with amount 0, so one of the two records counts.
    EXPECT_EQ(cache->GetUniqueMedalCount(), 1);
    // With two shards entries the first one wins, giving 7 and not 9 or the sum 16. A currency
    // that is not listed gives 0.
    EXPECT_EQ(PlayerCache::FindCurrency(
                  {{CurrencyType::gold, 5}, {CurrencyType::shards, 7}, {CurrencyType::shards, 9}},
                  CurrencyType::shards),
              7);
    EXPECT_EQ(PlayerCache::FindCurrency({}, CurrencyType::gold), 0);
    EXPECT_FALSE(cache->GetPlayerWeaponTotals(99).has_value());
    EXPECT_FALSE(cache->GetPlayerAvatarTotals(98).has_value());
    EXPECT_THAT(Errors(), ElementsAre("Error: No Player weapon totals for WeaponTypeID: 99",
                                      "Error: No Player avatar totals for AvatarTypeID: 98"));
    ExpectTotals(cache->GetPlayerPerkTotals(7), 7, 0, 0);
}

TEST_F(PlayerCacheTest, EverythingAnswersBeforeTheUserDataArrives) {
    EXPECT_EQ(cache->UserID(), 0);
    EXPECT_EQ(cache->GetLoadout(1), nullptr);
    EXPECT_EQ(cache->GetUniqueMedalCount(), 0);
    EXPECT_EQ(cache->GetDailyDealsExpirationTime(), 0);
    EXPECT_FALSE(cache->IsStoreViewed());
    EXPECT_EQ(cache->GetDailyChallengesExpirationTime(), 0);
    // The weapon is looked up in the static data, so it is found although there is no player to
    // apply the amount to.
    EXPECT_EQ(cache->GetWeaponFromPath("weapons(12).amount", 1), dataService->GetWeapon(12));
    Apply({{"profile.gold", 1}});
    // The maximum of 2 comes from the static data alone; without a player the count is 0.
    ExpectTotals(cache->GetPlayerPerkTotals(1), 1, 0, 2);
    EXPECT_FALSE(alerts->HasAnyAlertsOfType(AlertType::Weapon));
}

TEST_F(PlayerCacheTest, DailyDealsExpiryComesFromTheDailyDealsSlot) {
    LoadPlayer();
    // Slot 2 offers bundle 200 of category 3, and its expiry is the answer. Slot 1 expires
    // earlier, at 50, but its bundle has category 1 and is passed over.
    EXPECT_EQ(cache->GetDailyDealsExpirationTime(), 1234);
    EXPECT_FALSE(cache->IsStoreViewed());
    // The store counts as viewed when the remembered id equals the current expiry time, so new
    // deals with another expiry make it unviewed again.
    cache->UserData->Preferences->LastViewedStoreID = 1234;
    EXPECT_TRUE(cache->IsStoreViewed());

    struct Case {
        const char* slots;
        const char* error;
    };
    // An empty slot ends the search: the second slot of the first case would give 9, yet the
    // result is 0. An unknown bundle is reported too, while a valid bundle of another category
    // gives 0 without an error.
    for (const Case& c :
         {Case{R"([null, {"bundle_id": 200, "expires": 9}])", "Error: Empty dynamic store slot in slot 0!"},
          Case{R"([{"bundle_id": 999}])", "Error: Invalid bundle in slot 0 with ID 999"},
          Case{R"([{"bundle_id": 100}])", nullptr}}) {
        SCOPED_TRACE(c.slots);
        // The joined text is a temporary that lives until the end of this statement, which is long
        // enough because the document is parsed inside the call.
        LoadPlayer((std::string(R"({"profile": {}, "store_slots": )") + c.slots + "}").c_str());
        EXPECT_EQ(cache->GetDailyDealsExpirationTime(), 0);
        if (c.error != nullptr) {
            EXPECT_THAT(Errors(), ElementsAre(c.error));
        } else {
            EXPECT_THAT(Errors(), IsEmpty());
        }
    }
}

TEST_F(PlayerCacheTest, ChallengeExpiriesByLength) {
    LoadPlayer();
    // The length picks the challenge: length_days 1 is the daily one, expiring at 100, and 7 the
    // weekly one, expiring at 700.
    EXPECT_EQ(cache->GetDailyChallengesExpirationTime(), 100);
    EXPECT_EQ(cache->GetWeeklyChallengesExpirationTime(), 700);
}

TEST_F(PlayerCacheTest, WeaponFromPathAppliesTheUpdateAndNamesTheWeapon) {
    LoadPlayer();
    EXPECT_EQ(cache->GetWeaponFromPath("weapons(12).amount", 3), dataService->GetWeapon(12));
    EXPECT_EQ(cache->GetPlayerWeaponData(12)->Amount, 3);
    // A path that names no weapon returns null, but its value is still stored, so null does not
    // mean that nothing changed. Unlike Apply, this route raises neither alerts nor the currency
    // signal.
    EXPECT_EQ(cache->GetWeaponFromPath("profile.gold", 40), nullptr);
    EXPECT_EQ(cache->UserData->Profile->Gold, 40);
    EXPECT_THAT(trace.events, IsEmpty());
}

TEST_F(PlayerCacheTest, WeaponFromPathRefusesPathsTheUserDataDoesNotHave) {
    LoadPlayer();
    const std::size_t weapons = cache->UserData->Weapons->size();
    const int gold = cache->UserData->Profile->Gold;
    std::vector<std::string> refused;
    // The path is checked before anything is written. Otherwise weapons(12).bogus would create
    // weapon 12 before failing on the field, and weapons(x).amount would append one with id -1, as
    // plain pathing does. Every refusal logs one error, compared in order below.
    for (const char* path : {"weapons(12).bogus", "weapons(-1).amount", "weapons(x).amount", "weapons(12)",
                             "weapons.amount", "profile", "nothing(12).amount", "profile.gold.more", ""}) {
        SCOPED_TRACE(path);
        EXPECT_EQ(cache->GetWeaponFromPath(path, 5), nullptr);
        refused.push_back(std::string("Error: Refused the inventory path ") + path);
        EXPECT_EQ(cache->UserData->Weapons->size(), weapons) << "never created";
    }
    EXPECT_EQ(Errors(), refused);
    EXPECT_EQ(cache->UserData->Profile->Gold, gold);
    EXPECT_EQ(cache->GetWeaponFromPath("weapons(12).amount", 2), dataService->GetWeapon(12));
    EXPECT_EQ(cache->UserData->Weapons->size(), weapons + 1) << "a known path adds the element it names";
}

TEST_F(PlayerCacheTest, PerUserSettingsAreCreatedOnceAndSavedOnRequest) {
    // An entry belongs to a user id, so there is none to create before the user data arrives. The
    // load that follows also clears the log.
    EXPECT_EQ(cache->GetOrCreateUserSettings(), nullptr);
    LoadPlayer();
    // Loading the player has already saved once, so later checks compare against this number
    // instead of 0.
    const int savesBefore = settings->saves;
    const auto entry = cache->GetOrCreateUserSettings();
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->ID, 42);
    EXPECT_TRUE(entry->ReadMessages.empty() && entry->CompletedTutorials.empty() &&
                entry->CustomizeHUDElements.empty());
    EXPECT_EQ(settings->IndividualUserSettings.size(), 1u);
    EXPECT_EQ(cache->GetOrCreateUserSettings(), entry);
    // Creating the entry does not save it; a caller that changes the entry must call
    // SaveUserSettings.
    EXPECT_EQ(settings->saves, savesBefore);
    cache->SaveUserSettings();
    EXPECT_EQ(settings->saves, savesBefore + 1);

    auto later = std::make_shared<IndividualUserSettingsData>();
    later->ID = 42;
    settings->IndividualUserSettings.push_back(later);
    EXPECT_EQ(cache->GetOrCreateUserSettings(), later);  // the last match counts

    cache->UserSettings.reset();
    EXPECT_EQ(cache->GetOrCreateUserSettings(), nullptr);
    EXPECT_THAT(Errors(),
                ElementsAre("Error: GetOrCreateSettings failed: Usersettings has not been initialized."));
}

// The preferences live in this test's own data folder: an engine's shutdown saves and forgets the ones
// loaded before, so the next use reads them from here.
class PlayModePreferencesTest : public PlayerCacheFixture {
protected:
    // The order matters: the folder variable must be set before the engine starts, and stored
    // values are deleted only once the new engine runs, so they are not removed from the earlier
    // location.
    void SetUp() override {
        { engine::Engine flushEarlierPreferences; }
        dataDir.emplace("SKYREND_DATA_DIR", folder.Path().string());
        running.emplace();
        engine::PlayerPrefs::DeleteAll();
    }
    // Undoes SetUp in reverse. The engine stops while the temporary folder is still in force, so
    // its closing save cannot land anywhere else.
    void TearDown() override {
        engine::PlayerPrefs::DeleteAll();
        running.reset();
        dataDir.reset();
    }

    engine::test::TempDir folder;
    std::optional<engine::test::ScopedEnv> dataDir;
    std::optional<engine::Engine> running;
};

TEST_F(PlayModePreferencesTest, NothingStoredReadsAsTheDefaults) {
    EXPECT_EQ(cache->GetPlayModeSelection(), PlayModeType::Versus);
    // Playlist 3 is the default, and it does not narrow the modes: its own list is "1,2", yet all
    // four modes are returned below.
    EXPECT_EQ(cache->GetVersusPlaylistSelection(), 3);
    EXPECT_EQ(cache->GetSurvivalStageSelection(), 1);
    EXPECT_THAT(cache->GetVersusModeSelection(),
                ElementsAre(zarvo::GameModeType::FreeForAll, zarvo::GameModeType::TeamDeathmatch,
                            zarvo::GameModeType::BattleBall, zarvo::GameModeType::FuelFrenzy));
    EXPECT_EQ(cache->GetVersusModeSelectionString(), "1,2,3,4");
    EXPECT_EQ(cache->GetCustomGameModeSelection(), nlohmann::json::object());
}

TEST_F(PlayModePreferencesTest, SavedChoicesReadBackAndReachTheFile) {
    cache->SavePlayModeSelection(PlayModeType::Survival);
    // Zero is stored but reads as no choice, so the default 3 comes back further down.
    cache->SaveVersusPlaylistSelection(0);
    cache->SaveSurvivalStageSelection(6);
    // Repeated modes are kept, so this reads back as "5,5".
    cache->SaveVersusModeSelection({zarvo::GameModeType::Duel, zarvo::GameModeType::Duel});
    const nlohmann::json custom = {{"ServerCode", "AB12"}, {"GameModeID", 2}, {"Region", 1}};
    cache->SaveCustomModeSelection(custom);
    EXPECT_EQ(cache->GetPlayModeSelection(), PlayModeType::Survival);
    EXPECT_EQ(cache->GetVersusPlaylistSelection(), 3);
    EXPECT_EQ(cache->GetSurvivalStageSelection(), 6);
    EXPECT_EQ(cache->GetVersusModeSelectionString(), "5,5");
    EXPECT_EQ(cache->GetCustomGameModeSelection(), custom);
    EXPECT_EQ(cache->GetPlaylistSelection(), 2);
    // The engine is still running here, so the saved key has reached the file without waiting for
    // shutdown.
    EXPECT_NE(folder.Read(engine::PlayerPrefs::FileName).find("VersusPlaylistSelected"), std::string::npos);
}

TEST_F(PlayModePreferencesTest, VersusModesKeepOnlyKnownModesInOrder) {
    // Written directly to get past the save method. The x is no number, and 0 and 12 are not known
    // modes, so all three are dropped; both 2s remain, since repeats are allowed.
    engine::PlayerPrefs::SetString("VersusModeSelected", "2,x,0,12,2");
    EXPECT_THAT(cache->GetVersusModeSelection(),
                ElementsAre(zarvo::GameModeType::TeamDeathmatch, zarvo::GameModeType::TeamDeathmatch));
    engine::PlayerPrefs::SetString("CustomModeSelected", "{not json");
    EXPECT_EQ(cache->GetCustomGameModeSelection(), nlohmann::json::object());
}

TEST_F(PlayModePreferencesTest, PlaylistSelectionFollowsThePlayMode) {
    struct Case {
        PlayModeType mode;
        std::int32_t playlist;
    };
    cache->SaveVersusPlaylistSelection(5);
    // Only Versus uses the saved playlist 5. Survival answers 2 and Custom 0, whatever was saved.
    for (const Case& c :
         {Case{PlayModeType::Versus, 5}, Case{PlayModeType::Survival, 2}, Case{PlayModeType::Custom, 0}}) {
        cache->SavePlayModeSelection(c.mode);
        EXPECT_EQ(cache->GetPlaylistSelection(), c.playlist);
    }
    // A playlist other than the default names its first game mode.
    EXPECT_EQ(cache->GetVersusModeSelectionString(), "2");
    // With playlist 5 the result above was "2", the first entry of its "2,4". Playlist 77 has no
    // record to take a mode from, so the selection falls back to the four default modes.
    cache->SaveVersusPlaylistSelection(77);  // unknown to the static data
    EXPECT_EQ(cache->GetVersusModeSelectionString(), "1,2,3,4");
}

}  // namespace
}  // namespace skyrend::data::playertest
