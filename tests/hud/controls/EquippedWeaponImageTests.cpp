// The weapon button's outline image over the fake visual data catalogue, whose outline loads the test answers
// by hand, and the game data: one load per weapon, the release of the previous outline before the next load,
// the image hidden until an outline arrives and kept while the next one loads, and the slot flag.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "data/staticdata/DataService.h"
#include "data/staticdata/StaticData.h"
#include "engine/GameObject.h"
#include "hud/controls/EquippedWeaponImage.h"
#include "hud/state/HudStateTestSupport.h"
#include "support/FakeVisualData.h"
#include "support/RecordingLog.h"

namespace skyrend::hud::test {
namespace {

std::shared_ptr<const app::WeaponVisualData> Weapon(int id) {
    auto record = std::make_shared<app::WeaponVisualData>();
    record->SetID(id);
    return record;
}

// Weapon id w has weapon type w / 10 in the game data (no game data for 5); type 9 has no presentation
// record.
struct Button {
    std::unique_ptr<engine::Engine> engine = MakeHeadlessEngine();
    std::shared_ptr<skyrend::test::FakeVisualData> visuals =
        std::make_shared<skyrend::test::FakeVisualData>();
    std::shared_ptr<data::DataService> data =
        std::make_shared<data::DataService>(std::make_shared<skyrend::test::RecordingLog>());
    std::shared_ptr<online::test::FakeClientService> client =
        std::make_shared<online::test::FakeClientService>();
    FakePawn& pawn = MakePawn();
    std::shared_ptr<UpdateWeaponImageSignal> signal = std::make_shared<UpdateWeaponImageSignal>();
    engine::GameObject& object = engine::GameObject::Create("PrimaryWeaponImage");
    engine::ui::Image& image = object.AddComponent<engine::ui::Image>();
    EquippedWeaponImage& slot = object.AddComponent<EquippedWeaponImage>();

    explicit Button(bool primary = true) {
        auto rows = std::make_shared<data::StaticData>();
        rows->Weapons.emplace();
        for (int id : {21, 31, 41, 51, 61, 91}) {
            auto weapon = std::make_shared<data::Weapon>();
            weapon->ID = id;
            weapon->WeaponTypeID = id / 10;
            rows->Weapons->push_back(weapon);
        }
        data->Configure(rows);
        for (int type : {2, 3, 4, 5, 6}) visuals->Add(visuals->WeaponTypes, type);
        slot.IsPrimary = primary;
        slot.WeaponImage = &image;
        slot.UpdateWeaponImageSignal = signal;
        slot.Visuals = visuals;
        slot.Client = client;
        slot.Data = data;
    }
    ~Button() { slot.Dispose(); }
    // The local pawn holds `weapon` (which has a presentation record) in the slot.
    void Hold(bool primary, int weapon) {
        visuals->Add(visuals->Weapons, weapon);
        (primary ? pawn.Primary : pawn.Secondary) = online::test::MakeWeapon(weapon, 1);
        client->LocalPawn = &pawn;
    }
    std::string Shown() const { return image.sprite ? image.sprite->name : std::string("none"); }
};

TEST(EquippedWeaponImageTest, EachWeaponLoadsItsOutlineOnceAndTheNextReleasesThePreviousFirst) {
    Button b;
    b.slot.Initialize();
    b.signal->Fire(true, Weapon(21));
    b.signal->Fire(true, Weapon(21));   // the same weapon confirmed again
    b.signal->Fire(false, Weapon(31));  // the other slot's
    EXPECT_EQ(b.visuals->Calls, (std::vector<std::string>{"load WeaponOutline 2"}));
    b.signal->Fire(true, Weapon(41));
    EXPECT_EQ(b.visuals->Calls, (std::vector<std::string>{"load WeaponOutline 2", "release WeaponOutline 2",
                                                          "load WeaponOutline 4"}));
    b.slot.Dispose();
    EXPECT_EQ(b.visuals->Calls.back(), "release WeaponOutline 4");
    b.signal->Fire(true, Weapon(51));
    EXPECT_EQ(b.visuals->Calls.size(), 4u) << "disposed: no longer listening";
}

// At the application's end the project's catalogue goes before the scene: the image gives nothing back to
// records that are gone.
TEST(EquippedWeaponImageTest, AnImageDisposedAfterTheCatalogueDroppedItsRecordsGivesNothingBack) {
    Button b;
    b.slot.Initialize();
    b.signal->Fire(true, Weapon(21));
    b.visuals->Arrive(0);
    b.visuals->WeaponTypes.clear();
    b.slot.Dispose();
    EXPECT_EQ(b.visuals->Calls, (std::vector<std::string>{"load WeaponOutline 2"}));
}

TEST(EquippedWeaponImageTest, TheImageIsHiddenUntilAnOutlineArrivesAndKeepsItWhileTheNextLoads) {
    Button b;
    b.slot.Initialize();
    EXPECT_FALSE(b.image.IsEnabled());
    b.signal->Fire(true, Weapon(21));
    EXPECT_FALSE(b.image.IsEnabled()) << "still loading";
    b.visuals->Arrive(0, "first");
    EXPECT_TRUE(b.image.IsEnabled());
    EXPECT_EQ(b.Shown(), "first");

    b.signal->Fire(true, Weapon(41));
    EXPECT_EQ(b.Shown(), "first") << "the previous outline stays while the next loads";
    b.visuals->Arrive(0, "late");  // the first weapon's load, answered late
    EXPECT_EQ(b.Shown(), "first") << "a stale load is dropped";
    b.visuals->Arrive(1, "second");
    EXPECT_EQ(b.Shown(), "second");
    b.visuals->NoSprite(1);
    EXPECT_FALSE(b.image.IsEnabled()) << "no sprite: hidden";
}

TEST(EquippedWeaponImageTest, TheSlotOfTheLocalPawnIsShownAtStartAndWhenEnabledAgain) {
    Button b(false);
    b.Hold(true, 21);
    b.Hold(false, 31);
    b.slot.Initialize();
    ASSERT_NE(b.slot.Shown(), nullptr);
    EXPECT_EQ(b.slot.Shown()->ID(), 31);
    b.object.SetActive(false);
    b.Hold(false, 61);
    b.object.SetActive(true);
    EXPECT_EQ(b.slot.Shown()->ID(), 61);
    EXPECT_EQ(b.visuals->Calls, (std::vector<std::string>{"load WeaponOutline 3", "release WeaponOutline 3",
                                                          "load WeaponOutline 6"}));
}

TEST(EquippedWeaponImageTest, AWeaponWithoutGameDataOrTypeRecordLoadsNothingAndKeepsTheImage) {
    Button b;
    b.slot.Initialize();
    b.signal->Fire(true, Weapon(21));
    b.visuals->Arrive(0);
    for (int weapon : {5, 91}) {  // no game data; a type without a record
        b.signal->Fire(true, Weapon(weapon));
        EXPECT_EQ(b.slot.Shown()->ID(), weapon);
    }
    EXPECT_EQ(b.visuals->Calls,
              (std::vector<std::string>{"load WeaponOutline 2", "release WeaponOutline 2"}));
    EXPECT_TRUE(b.image.IsEnabled());
}

}  // namespace
}  // namespace skyrend::hud::test
