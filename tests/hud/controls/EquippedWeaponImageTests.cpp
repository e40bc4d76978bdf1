// The weapon button's outline image with fake weapon records whose outline loads the test answers by hand:
// one load per weapon, the release of the previous outline before the next load, the image hidden until an
// outline arrives and kept while the next one loads, and the slot flag.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Texture.h"
#include "hud/controls/EquippedWeaponImage.h"
#include "hud/state/HudStateTestSupport.h"

namespace skyrend::hud::test {
namespace {

std::shared_ptr<const app::WeaponVisualData> Weapon(int id) {
    auto record = std::make_shared<app::WeaponVisualData>();
    record->SetID(id);
    return record;
}

std::shared_ptr<engine::Sprite> Outline() {
    return engine::Sprite::Create(std::make_shared<engine::Texture2D>(4, 4), {0.0f, 0.0f, 4.0f, 4.0f});
}

// Weapon id w has weapon type w / 10 (none for w below 10); type 9 has no presentation record.
struct Visuals final : IEquippedWeaponVisuals {
    std::map<bool, std::shared_ptr<const app::WeaponVisualData>> Slots;
    std::map<int, app::WeaponTypeVisualData> Types;
    std::vector<std::string> Calls;  // "load <type>" and "release <type>" in order
    std::vector<OutlineLoaded> Pending;
    bool Dropped = false;  // the catalogue has let its records go (the application's end)

    std::shared_ptr<const app::WeaponVisualData> SlotWeapon(bool primary) const override {
        const auto found = Slots.find(primary);
        return found != Slots.end() ? found->second : nullptr;
    }
    std::optional<std::int32_t> WeaponTypeID(std::int32_t weaponID) const override {
        if (weaponID < 10) return std::nullopt;
        return weaponID / 10;
    }
    const app::WeaponTypeVisualData* GetWeaponType(std::int32_t typeID) const override {
        if (typeID == 9 || Dropped) return nullptr;
        auto& type = const_cast<Visuals*>(this)->Types[typeID];
        type.SetID(typeID);
        return &type;
    }
    void LoadWeaponOutline(const app::WeaponTypeVisualData& type, OutlineLoaded loaded) override {
        Calls.push_back("load " + std::to_string(type.ID()));
        Pending.push_back(std::move(loaded));
    }
    void ReleaseWeaponOutline(const app::WeaponTypeVisualData& type, const engine::Sprite*) override {
        Calls.push_back("release " + std::to_string(type.ID()));
    }
    void Arrive(std::size_t load, std::shared_ptr<engine::Sprite> sprite) {
        Pending.at(load)(std::move(sprite), true);
    }
};

struct Button {
    std::unique_ptr<engine::Engine> engine = MakeHeadlessEngine();
    std::shared_ptr<Visuals> visuals = std::make_shared<Visuals>();
    std::shared_ptr<UpdateWeaponImageSignal> signal = std::make_shared<UpdateWeaponImageSignal>();
    engine::GameObject& object = engine::GameObject::Create("PrimaryWeaponImage");
    engine::ui::Image& image = object.AddComponent<engine::ui::Image>();
    EquippedWeaponImage& slot = object.AddComponent<EquippedWeaponImage>();

    explicit Button(bool primary = true) {
        slot.IsPrimary = primary;
        slot.WeaponImage = &image;
        slot.UpdateWeaponImageSignal = signal;
        slot.Visuals = visuals;
    }
    ~Button() { slot.Dispose(); }
};

TEST(EquippedWeaponImageTest, EachWeaponLoadsItsOutlineOnceAndTheNextReleasesThePreviousFirst) {
    Button b;
    b.slot.Initialize();
    b.signal->Fire(true, Weapon(21));
    b.signal->Fire(true, Weapon(21));   // the same weapon confirmed again
    b.signal->Fire(false, Weapon(31));  // the other slot's
    EXPECT_EQ(b.visuals->Calls, (std::vector<std::string>{"load 2"}));
    b.signal->Fire(true, Weapon(41));
    EXPECT_EQ(b.visuals->Calls, (std::vector<std::string>{"load 2", "release 2", "load 4"}));
    b.slot.Dispose();
    EXPECT_EQ(b.visuals->Calls.back(), "release 4");
    b.signal->Fire(true, Weapon(51));
    EXPECT_EQ(b.visuals->Calls.size(), 4u) << "disposed: no longer listening";
}

// At the application's end the project's catalogue goes before the scene: the image gives nothing back to
// records that are gone.
TEST(EquippedWeaponImageTest, AnImageDisposedAfterTheCatalogueDroppedItsRecordsGivesNothingBack) {
    Button b;
    b.slot.Initialize();
    b.signal->Fire(true, Weapon(21));
    b.visuals->Arrive(0, Outline());
    b.visuals->Dropped = true;
    b.slot.Dispose();
    EXPECT_EQ(b.visuals->Calls, (std::vector<std::string>{"load 2"}));
}

TEST(EquippedWeaponImageTest, TheImageIsHiddenUntilAnOutlineArrivesAndKeepsItWhileTheNextLoads) {
    Button b;
    b.slot.Initialize();
    EXPECT_FALSE(b.image.IsEnabled());
    b.signal->Fire(true, Weapon(21));
    EXPECT_FALSE(b.image.IsEnabled()) << "still loading";
    const std::shared_ptr<engine::Sprite> first = Outline();
    b.visuals->Arrive(0, first);
    EXPECT_TRUE(b.image.IsEnabled());
    EXPECT_EQ(b.image.sprite, first);

    b.signal->Fire(true, Weapon(41));
    EXPECT_EQ(b.image.sprite, first) << "the previous outline stays while the next loads";
    b.visuals->Arrive(0, Outline());  // the first weapon's load, answered late
    EXPECT_EQ(b.image.sprite, first) << "a stale load is dropped";
    const std::shared_ptr<engine::Sprite> second = Outline();
    b.visuals->Arrive(1, second);
    EXPECT_EQ(b.image.sprite, second);
    b.visuals->Arrive(1, nullptr);
    EXPECT_FALSE(b.image.IsEnabled()) << "no sprite: hidden";
}

TEST(EquippedWeaponImageTest, TheSlotOfTheLocalPawnIsShownAtStartAndWhenEnabledAgain) {
    Button b(false);
    b.visuals->Slots[true] = Weapon(21);
    b.visuals->Slots[false] = Weapon(31);
    b.slot.Initialize();
    ASSERT_NE(b.slot.Shown(), nullptr);
    EXPECT_EQ(b.slot.Shown()->ID(), 31);
    b.object.SetActive(false);
    b.visuals->Slots[false] = Weapon(61);
    b.object.SetActive(true);
    EXPECT_EQ(b.slot.Shown()->ID(), 61);
    EXPECT_EQ(b.visuals->Calls, (std::vector<std::string>{"load 3", "release 3", "load 6"}));
}

TEST(EquippedWeaponImageTest, AWeaponWithoutGameDataOrTypeRecordLoadsNothingAndKeepsTheImage) {
    Button b;
    b.slot.Initialize();
    b.signal->Fire(true, Weapon(21));
    b.visuals->Arrive(0, Outline());
    for (int weapon : {5, 91}) {  // no game data; a type without a record
        b.signal->Fire(true, Weapon(weapon));
        EXPECT_EQ(b.slot.Shown()->ID(), weapon);
    }
    EXPECT_EQ(b.visuals->Calls, (std::vector<std::string>{"load 2", "release 2"}));
    EXPECT_TRUE(b.image.IsEnabled());
}

}  // namespace
}  // namespace skyrend::hud::test
