// The item picture loader against the fake visual data catalogue: which load each item type asks for, and
// that every delivered sprite goes back exactly once, whether it arrives stale, to an inactive or destroyed
// loader, is replaced by a newer picture or is unloaded.

#include <gtest/gtest.h>

#include <functional>

#include "ShowcaseTestSupport.h"
#include "engine/GameObject.h"
#include "engine/ui/Graphic.h"
#include "support/EngineTestSupport.h"
#include "ui/showcase/ItemSpriteLoader.h"

namespace skyrend::ui::test {
namespace {

using Type = data::StoreBundleItemType;

// Drives an item picture loader against a recording catalogue, so that picture loads can be
// answered in a chosen order. An entry builds the loader and its image on separate game objects,
// fills the catalogue and the item data, and hands both to the loader before a test asks for a
// picture. The tests then call Load, answer requests with Arrive using the request's index, and
// compare what was asked for, shown and given back. Ownership of delivered sprites is the shared
// theme: after the last step the catalogue must have nothing outstanding.
struct Entry {
    // Members are initialised in declaration order, so the engine exists before the game objects
    // below are created, and it is destroyed after the other members.
    std::unique_ptr<engine::Engine> engine = MakeHeadlessEngine();
    std::shared_ptr<skyrend::test::FakeVisualData> visuals =
        std::make_shared<skyrend::test::FakeVisualData>();
    std::shared_ptr<RecordingItems> items = std::make_shared<RecordingItems>();
    engine::GameObject& object = engine::GameObject::Create("Reward");
    engine::ui::Image& image = engine::GameObject::Create("Picture").AddComponent<engine::ui::Image>();
    // A pointer rather than a reference like its neighbours, because Destroy clears it to mark
    // that the component is gone.
    ItemSpriteLoader* loader = &object.AddComponent<ItemSpriteLoader>();

    Entry() {
        loader->Init(visuals, items);
        // Weapon type 2 resolves to weapon 20, so its request must name 20 and not 2. Type 8 has
        // no entry here although weapon 8 has a sprite, so a type id used directly as a weapon id
        // would show up as an unexpected load.
        items->BaseWeapons[2] = 20;
        items->BaseAvatars[3] = 30;
        // Pack 41 is known with size 2 and loads store picture 15, while pack 99 has no entry and
        // takes picture 13.
        items->PackSizes[41] = 2;
        // The store artwork, weapons, perk, pilots and jet trail the items picture.
        for (int id : {1, 4, 7, 9, 13, 15, 16, 17}) visuals->Add(visuals->StoreItems, id);
        for (int id : {5, 8, 20}) visuals->Add(visuals->Weapons, id);
        visuals->Add(visuals->Perks, 6);
        for (int id : {7, 30}) visuals->Add(visuals->Avatars, id);
        visuals->Add(visuals->JetTrails, 12);
    }
    void Load(Type type, int id, bool large = false) { loader->LoadSprite(&image, type, id, large); }
    // Destroys the loader's object within the call, so a later Arrive finds it already gone. The
    // image sits on another object and survives.
    void Destroy() {
        engine::Object::DestroyImmediate(object);
        loader = nullptr;
    }
};

TEST(ItemSpriteLoader, EachItemTypeLoadsItsOwnPicture) {
    const struct {
        Type type;
        int id;
        bool large;
        const char* load;  // empty: nothing is loaded
    } cases[] = {
        {Type::Paragon, 0, false, "StoreItemSprite 1"},
        {Type::Paragon, 0, true, "StoreItemSprite 4"},
        {Type::Gold, 0, false, "StoreItemSprite 7"},
        {Type::Gold, 0, true, "StoreItemSprite 9"},
        {Type::Weapon, 5, true, "WeaponCardSprite 5"},
        {Type::WeaponType, 2, false, "WeaponCardSprite 20"},
        {Type::WeaponType, 8, false, ""},  // no base weapon
        {Type::PerkBlueprint, 6, false, "PerkCardSprite 6"},
        {Type::Avatar, 7, false, "AvatarStoreRender 7"},
        {Type::AvatarType, 3, false, "AvatarStoreRender 30"},
        {Type::Pack, 41, true, "StoreItemSprite 15"},
        {Type::Pack, 99, false, "StoreItemSprite 13"},  // a pack the static data does not hold
        {Type::Jet, 12, false, "AvatarJetTrailIcon 12"},
        {Type::ShardsDoubler, 0, false, "StoreItemSprite 16"},
        {Type::Mutator, 0, false, "StoreItemSprite 17"},
        {Type::Badge, 4, false, ""},
        {Type::Shards, 1, false, ""},
        {Type::SeasonPass, 1, false, ""},
    };
    for (const auto& c : cases) {
        // A fresh entry for each row keeps earlier loads out of LoadNames, so the comparison also
        // fails if a row loads more than its one picture.
        Entry e;
        e.Load(c.type, c.id, c.large);
        // A row without a load name must give a list with no elements; a list holding one blank
        // name would not equal an empty load record.
        const std::vector<std::string> expected =
            *c.load ? std::vector<std::string>{c.load} : std::vector<std::string>{};
        EXPECT_EQ(e.visuals->LoadNames(), expected) << static_cast<int>(c.type) << " " << c.id;
    }
}

TEST(ItemSpriteLoader, ABadgeShowsAtOnceAndUnsupportedTypesAreLoggedButStillDropTheEarlierRequest) {
    engine::test::LogCapture log;
    Entry e;
    e.Load(Type::Badge, 4);
    // The badge is on the image without any Arrive, since it comes from the items and not from the
    // catalogue.
    EXPECT_EQ(e.image.sprite, e.items->Badge);
    EXPECT_EQ(e.loader->LoadedType(), Type::Badge);
    e.loader->UnloadSprite();
    EXPECT_EQ(e.image.sprite, nullptr);
    EXPECT_FALSE(e.image.GetGameObject().ActiveSelf());

    e.Load(Type::Weapon, 5);
    // The unsupported type adds no load of its own, yet it supersedes the weapon request that is
    // still waiting.
    e.Load(Type::Shards, 1);
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "Unsupported StoreBundleItemType: Shards"));
    // Index 0 is the weapon, because the badge before it asked the catalogue for nothing.
    e.visuals->Arrive(0);
    EXPECT_EQ(e.image.sprite, nullptr) << "the weapon request was dropped by the unsupported one";
    EXPECT_EQ(Released(*e.visuals), (std::vector<std::string>{"WeaponCardSprite 5"}));
    EXPECT_EQ(e.visuals->Outstanding(), 0u);
}

// Each case runs its steps on a fresh entry, then unloads (unless destroyed); by the end every delivered
// sprite has gone back exactly once (the fake catalogue checks the load each went back against).
TEST(ItemSpriteLoader, EverySpriteGoesBackExactlyOnce) {
    const struct {
        const char* name;
        std::function<void(Entry&)> steps;
        // What has gone back before the closing unload. When weapon 5 is replaced by avatar 30,
        // only the weapon is listed here; the avatar's sprite is still shown and goes back in that
        // unload.
        std::vector<std::string> releasedBeforeTheEnd;
        int shownLoad;  // the load whose sprite the image shows before the end, -1 for none
    } cases[] = {
        {"stale: superseded by a second load",
         [](Entry& e) {
             e.Load(Type::Weapon, 5);
             e.Load(Type::PerkBlueprint, 6);
             e.visuals->Arrive(0);
             e.visuals->Arrive(1);
         },
         {"WeaponCardSprite 5"},
         1},
        {"stale: the later request arrives first",
         [](Entry& e) {
             e.Load(Type::Weapon, 5);
             e.Load(Type::Weapon, 8);
             // Load 1 is the current request and is shown; load 0 then arrives late and must go
             // back without replacing it.
             e.visuals->Arrive(1);
             e.visuals->Arrive(0);
         },
         {"WeaponCardSprite 5"},
         1},
        {"superseded by an unload",
         [](Entry& e) {
             e.Load(Type::Avatar, 7);
             e.loader->UnloadSprite();
             e.visuals->Arrive(0);
         },
         {"AvatarStoreRender 7"},
         -1},
        {"inactive when it arrives",
         [](Entry& e) {
             e.Load(Type::Jet, 12);
             e.object.SetActive(false);
             e.visuals->Arrive(0);
             // Active again before the checks, so the dropped sprite must not appear on
             // reactivation and the closing unload must find nothing to give back twice.
             e.object.SetActive(true);
         },
         {"AvatarJetTrailIcon 12"},
         -1},
        {"asked for while inactive",
         [](Entry& e) {
             e.object.SetActive(false);
             // An inactive loader still sends its request; the sprite is turned away on arrival,
             // not when asked for.
             e.Load(Type::Gold, 0, true);
             e.visuals->Arrive(0);
             e.object.SetActive(true);
         },
         {"StoreItemSprite 9"},
         -1},
        {"disabled when it arrives",
         [](Entry& e) {
             e.Load(Type::Weapon, 5);
             // Here the object stays active and only the component is off, which must refuse the
             // sprite just the same.
             e.loader->SetEnabled(false);
             e.visuals->Arrive(0);
             e.loader->SetEnabled(true);
         },
         {"WeaponCardSprite 5"},
         -1},
        {"shown, then replaced by the next picture when it arrives",
         [](Entry& e) {
             e.Load(Type::Weapon, 5);
             e.visuals->Arrive(0);
             e.Load(Type::AvatarType, 3);
             EXPECT_TRUE(Released(*e.visuals).empty()) << "a new request leaves the shown picture";
             e.visuals->Arrive(1);
         },
         {"WeaponCardSprite 5"},
         1},
        {"shown, then replaced by a badge",
         [](Entry& e) {
             e.Load(Type::Pack, 41);
             e.visuals->Arrive(0);
             // The badge needs no arrival, so the pack's sprite has to go back within this call.
             e.Load(Type::Badge, 4);
         },
         {"StoreItemSprite 15"},
         -1},
        {"destroyed while loading",
         [](Entry& e) {
             e.Load(Type::PerkBlueprint, 6);
             e.Destroy();
             // The answer outlives the loader, so it must give the sprite back without touching
             // the destroyed component.
             e.visuals->Arrive(0);
         },
         {"PerkCardSprite 6"},
         -1},
        {"destroyed while showing",
         [](Entry& e) {
             e.Load(Type::Mutator, 0);
             e.visuals->Arrive(0);
             e.Destroy();
         },
         {"StoreItemSprite 17"},
         -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Entry e;
        c.steps(e);
        EXPECT_EQ(Released(*e.visuals), c.releasedBeforeTheEnd);
        // Null after Destroy: there is nothing left to unload, but the outstanding count below
        // still has to be zero.
        if (e.loader != nullptr) {
            if (c.shownLoad >= 0) {
                ASSERT_NE(e.image.sprite, nullptr);
                EXPECT_TRUE(e.image.GetGameObject().ActiveSelf());
            }
            // Gives back the sprite still shown, if there is one. Where the sprite was already
            // returned, this must not return it again.
            e.loader->UnloadSprite();
            EXPECT_EQ(e.image.sprite, nullptr);
        }
        EXPECT_EQ(e.visuals->Outstanding(), 0u);
    }
}

}  // namespace
}  // namespace skyrend::ui::test
