/*
 * Wires a PlayerCache and an AlertService to each other and lets a test drive them with JSON. The
 * constructor loads the static data and attaches the listeners but loads no player, so a test can
 * also look at the state before login. LoadPlayer then supplies a player document, Apply sends
 * inventory updates through the cache, and the results are read from trace, log and settings.
 */
#pragma once
// A player cache wired as the project container wires it: static data with a few weapons, pilots,
// perks, jets, badges, store bundles and playlists; the alert service; the cache signals, whose firings
// (and the alerts raised) are recorded in order; user settings that count their saves.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "data/caches/AlertService.h"
#include "data/caches/PlayerCache.h"
#include "data/staticdata/DataService.h"
#include "foundation/util/InMemoryLocalization.h"
#include "support/EngineTestSupport.h"
#include "support/RecordingLog.h"

namespace skyrend::data::playertest {

// Expected numbers in the tests come from here. Type 4 has two weapons, so its maximum is 2; perk
// tier 1 has two perks, tier 2 none and tier 3 one. Weapons 11 and 21 have rarity 0, which raises
// no alert when gained. Changing an entry changes those results.
inline constexpr const char* StaticDocument = R"({
    "weapontypes": [{"id": 4, "is_primary": true, "blueprints_needed": 10},
                    {"id": 5, "is_primary": false, "blueprints_needed": 3}],
    "weapons": [{"id": 11, "weapon_type_id": 4, "rarity_id": 0}, {"id": 12, "weapon_type_id": 4, "rarity_id": 2},
                {"id": 21, "weapon_type_id": 5, "rarity_id": 0}, {"id": 22, "weapon_type_id": 5, "rarity_id": 1}],
    "avatartypes": [{"id": 1}, {"id": 2}],
    "avatars": [{"id": 7, "avatar_type_id": 1}, {"id": 8, "avatar_type_id": 1}, {"id": 9, "avatar_type_id": 2}],
    "perks": [{"id": 3, "tier_id": 1, "blueprints_needed": 5}, {"id": 4, "tier_id": 1}, {"id": 6, "tier_id": 3}],
    "jets": [{"id": 2}, {"id": 3}],
    "badges": [{"id": 5}],
    "storebundles": [{"id": 100, "category_id": 1}, {"id": 200, "category_id": 3}],
    "playlists": [{"id": 3, "game_mode_list": "1,2"}, {"id": 5, "game_mode_list": "2,4"}]
})";

// The player owns part of the static data: weapon 11 but not 12, jet 2 but not 3. Avatar 8 and
// medal 2 are present without being owned or earned, so code that merely counts records gives a
// wrong answer.
inline constexpr const char* PlayerDocument = R"({
    "profile": {"user_id": 42, "alias": "Pilot", "gold": 10, "paragon": 1, "valor_highest": 900},
    "weapons": [{"id": 11, "amount": 1}],
    "weapon_types": [{"id": 4, "blueprints_collected": 2}],
    "avatars": [{"id": 7, "is_owned": true}, {"id": 8, "is_owned": false}],
    "perks": [{"id": 4, "is_owned": true}],
    "jets": [{"id": 2, "is_owned": true}],
    "badges": [],
    "loadouts": [{"id": 1, "name": "Main", "primary_id": 11, "secondary_id": 21}],
    "medals": [{"id": 1, "amount": 2}, {"id": 2, "amount": 0}],
    "store_slots": [{"id": 1, "bundle_id": 100, "expires": 50}, {"id": 2, "bundle_id": 200, "expires": 1234}],
    "challenges": [{"id": 1, "length_days": 7, "expires": 700}, {"id": 2, "length_days": 1, "expires": 100}],
    "preferences": {"alerts": {}}
})";

class CountingUserSettings final : public UserSettingsData {
public:
    int saves = 0;
    // Replaces the inherited Save, so a test can count the requests.
    void Save() override { ++saves; }
};

// Signal firings and added alerts in the order they happened.
struct EventTrace {
    // An alert is written with the number of its type and then the id, so weapon 12 gives
    // "AlertAdded:1:12". Tests compare the whole list, which makes order and repeats matter.
    std::vector<std::string> events;
    void OnWeaponUnlocked(const std::int32_t& id) {
        events.push_back("WeaponUnlocked:" + std::to_string(id));
    }
    void OnPerkUnlocked(const std::int32_t& id) { events.push_back("PerkUnlocked:" + std::to_string(id)); }
    void OnCurrencyUpdated() { events.push_back("CurrencyUpdated"); }
    void OnAlertAdded(const AlertType& type, const std::int32_t& id) {
        events.push_back("AlertAdded:" + std::to_string(static_cast<int>(type)) + ":" + std::to_string(id));
    }
    void OnAlertRemoved(const AlertType& type, const std::int32_t& id) {
        events.push_back("AlertRemoved:" + std::to_string(static_cast<int>(type)) + ":" + std::to_string(id));
    }
};

class PlayerCacheFixture : public testing::Test {
protected:
    PlayerCacheFixture() {
        dataService->Configure(ParseRecord<StaticData>(StaticDocument));
        localization->SetTerm("general.you", "You");
        cache->WeaponUnlockedSignal = weaponUnlocked;
        cache->PerkUnlockedSignal = perkUnlocked;
        cache->CurrencyUpdatedSignal = currencyUpdated;
        cache->UserSettings = settings;
        cache->AlertService = alerts;
        cache->AccruedPlayerStats = stats;
        cache->Localization = localization;
        alerts->PlayerCache = cache;
        alerts->DataService = dataService;
        // The listeners are bound to the address of trace, so it must live as long as anything can
        // still fire them.
        weaponUnlocked->AddListener(zarvo::Listener<std::int32_t>(&trace, &EventTrace::OnWeaponUnlocked));
        perkUnlocked->AddListener(zarvo::Listener<std::int32_t>(&trace, &EventTrace::OnPerkUnlocked));
        currencyUpdated->AddListener(zarvo::Listener<>(&trace, &EventTrace::OnCurrencyUpdated));
        alerts->AddAlertAdded(AlertService::AlertHandler(&trace, &EventTrace::OnAlertAdded));
        alerts->AddAlertRemoved(AlertService::AlertHandler(&trace, &EventTrace::OnAlertRemoved));
    }
    // The body of a destructor runs before the members are destroyed, so both Dispose calls happen
    // while the signals and trace still exist.
    ~PlayerCacheFixture() override {
        alerts->Dispose();
        cache->Dispose();
    }

    // Can be called repeatedly to start again with another player. Lines logged during loading are
    // dropped, but trace and the save counter are left alone, so tests that load twice must clear
    // or compare those themselves.
    void LoadPlayer(const char* document = PlayerDocument) {
        cache->UpdateUserData(ParseRecord<UserData>(document));
        log->Clear();
    }
    // A list given here always counts as present, even when empty; the absent case needs a direct
    // call with std::nullopt.
    void Apply(std::vector<InventoryUpdate> updates) { cache->ProcessInventoryUpdates(std::move(updates)); }
    std::vector<std::string> Errors() const {
        std::vector<std::string> errors;
        for (const auto& entry : log->Lines()) {
            // Searching backwards from position 0 can match only at the start, so this is a prefix
            // test.
            if (entry.rfind("Error: ", 0) == 0) errors.push_back(entry);
        }
        return errors;
    }

    // The data service gets a log of its own, which keeps its lines out of Errors(). The order of
    // these members matters: the services below take the logs, and the cache takes log, pathing
    // and dataService, in their initialisers.
    std::shared_ptr<skyrend::test::RecordingLog> log = std::make_shared<skyrend::test::RecordingLog>();
    std::shared_ptr<skyrend::test::RecordingLog> dataLog = std::make_shared<skyrend::test::RecordingLog>();
    std::shared_ptr<DataService> dataService = std::make_shared<DataService>(dataLog);
    std::shared_ptr<Pathing> pathing = std::make_shared<Pathing>(log);
    std::shared_ptr<PlayerCache> cache = std::make_shared<PlayerCache>(log, pathing, dataService);
    std::shared_ptr<AlertService> alerts = std::make_shared<AlertService>();
    std::shared_ptr<WeaponUnlockedSignal> weaponUnlocked = std::make_shared<WeaponUnlockedSignal>();
    std::shared_ptr<PerkUnlockedSignal> perkUnlocked = std::make_shared<PerkUnlockedSignal>();
    std::shared_ptr<CurrencyUpdatedSignal> currencyUpdated = std::make_shared<CurrencyUpdatedSignal>();
    std::shared_ptr<CountingUserSettings> settings = std::make_shared<CountingUserSettings>();
    std::shared_ptr<AccruedPlayerStats> stats = std::make_shared<AccruedPlayerStats>();
    std::shared_ptr<zarvo::InMemoryLocalization> localization =
        std::make_shared<zarvo::InMemoryLocalization>();
    EventTrace trace;
};

}  // namespace skyrend::data::playertest
