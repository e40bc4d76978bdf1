// The generated atlases as the client reads them: every sprite on its page, drawn, apart from the
// others; the sprite names the client looks up present; one rig per pilot look with the bones and
// body-part slots the pawn code uses; a drawing for every weapon type and every projectile id.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "content/GeneratedContent.h"

namespace skyrend::content::test {
namespace {

using nlohmann::json;

// One atlas as loaded from disk: its JSON layout together with its decoded pages.
struct AtlasFile {
    json description;
    // Kept in the order of the layout's Pages list, because a sprite's Page value is an index into
    // it.
    std::vector<Image> pages;
};

// Takes the atlas names from the sprite atlas map, adds the two that are not listed there, and
// reads each layout and its pages from the folder of the same name. Nothing is cached, so each
// call decodes the images again.
std::map<std::string, AtlasFile> LoadAtlases() {
    std::map<std::string, AtlasFile> atlases;
    const json map = Read(Generated() / "Data" / "SpriteAtlasMap.json");
    std::vector<std::string> names;
    for (const json& entry : map.at("_atlases"))
        names.push_back(entry.at("_spriteAtlasTag").get<std::string>());
    // The skin and the menus' backdrop ship beside the layouts, in no bundle and not in the map.
    names.push_back("Skin");
    names.push_back("MenuBackdrop");
    for (const std::string& name : names) {
        AtlasFile atlas;
        atlas.description = Read(Generated() / "Art" / name / (name + ".json"));
        for (const json& page : atlas.description.at("Pages")) {
            atlas.pages.push_back(LoadPng(Generated() / "Art" / name / page.get<std::string>()));
        }
        // The layout and pages are moved in, which spares a copy of the pixel data.
        atlases.emplace(name, std::move(atlas));
    }
    return atlases;
}

// The sprite's pixels as bytes, to tell drawings apart.
std::string Pixels(const AtlasFile& atlas, const std::string& name) {
    // A linear search by name. The first match is used, and its rectangle is copied out of the
    // page row by row.
    for (const json& sprite : atlas.description.at("Sprites")) {
        if (sprite.at("Name") == name) {
            const Image& page = atlas.pages.at(sprite.at("Page").get<std::size_t>());
            const json& rect = sprite.at("Rect");
            std::string bytes;
            for (int y = rect[1].get<int>(); y < rect[1].get<int>() + rect[3].get<int>(); ++y) {
                // Offset of the row's first byte, at four bytes a pixel. On a page 64 wide, x 3
                // and y 2 give (2 * 64 + 3) * 4 = 524.
                const auto row = (static_cast<std::size_t>(y) * static_cast<std::size_t>(page.width) +
                                  rect[0].get<std::size_t>()) *
                                 4;
                // Only the sprite's width is taken from each row, so neighbours on the page and
                // the sprite's position on it do not affect the result.
                bytes.append(reinterpret_cast<const char*>(&page.rgba[row]), rect[2].get<std::size_t>() * 4);
            }
            return bytes;
        }
    }
    // An unknown name yields an empty string and no failure, so a caller comparing two results
    // must first make sure they are not both empty.
    return {};
}

std::set<std::string> SpriteNames(const AtlasFile& atlas) {
    std::set<std::string> names;
    for (const json& sprite : atlas.description.at("Sprites")) {
        names.insert(sprite.at("Name").get<std::string>());
    }
    return names;
}

// Text after the first full stop of a static-data name, as the client's lookups take it.
std::string AfterDot(const std::string& name) {
    // A name without a full stop comes back whole: find returns npos, and adding one wraps it to
    // zero. Later full stops stay in the result, so "a.b.c" gives "b.c".
    return name.substr(name.find('.') + 1);
}

TEST(AtlasTest, EverySpriteIsDrawnInsideItsPageAndApartFromTheOthers) {
    const auto atlases = LoadAtlases();
    // Guards against an almost empty map, with which the loops below would pass while checking
    // next to nothing.
    ASSERT_GE(atlases.size(), 10u);
    for (const auto& [name, atlas] : atlases) {
        ASSERT_FALSE(atlas.pages.empty()) << name;
        for (const Image& page : atlas.pages) {
            // Width zero is the sign of a page that failed to load, and it must be caught before
            // any pixel is read.
            ASSERT_GT(page.width, 0) << name << ": a page did not decode";
        }
        struct Box {
            // Page index and rectangle in pixels, with the sprite's name kept for the failure
            // messages.
            int page, x, y, w, h;
            std::string sprite;
        };
        std::vector<Box> boxes;
        for (const json& sprite : atlas.description.at("Sprites")) {
            const json& rect = sprite.at("Rect");
            Box box{sprite.at("Page").get<int>(), rect[0].get<int>(), rect[1].get<int>(),
                    rect[2].get<int>(),           rect[3].get<int>(), sprite.at("Name").get<std::string>()};
            // Both page bounds are asserted, not merely expected, because the value indexes the
            // page list right after.
            ASSERT_GE(box.page, 0);
            ASSERT_LT(box.page, static_cast<int>(atlas.pages.size())) << box.sprite;
            const Image& page = atlas.pages[static_cast<std::size_t>(box.page)];
            // This has to stop the test on failure, since the pixel loop below reads the page at
            // each position of the rectangle.
            ASSERT_TRUE(box.x >= 0 && box.y >= 0 && box.w > 0 && box.h > 0 && box.x + box.w <= page.width &&
                        box.y + box.h <= page.height)
                << name << "/" << box.sprite << " lies outside its page";
            // Counts the pixels that are not fully transparent. One is enough to pass.
            int inked = 0;
            for (int y = box.y; y < box.y + box.h; ++y) {
                for (int x = box.x; x < box.x + box.w; ++x) {
                    inked += page.Alpha(x, y) > 0 ? 1 : 0;
                }
            }
            EXPECT_GT(inked, 0) << name << "/" << box.sprite << " is empty on its page";
            const json& pivot = sprite.at("Pivot");
            // An arena's surface pieces are placed by their pivot at the arena's centre: it lies outside
            // them (tests/content/ArenaVisualsTest.cpp checks where they land).
            if (!name.ends_with("Surfaces")) {
                EXPECT_TRUE(pivot[0].get<double>() >= 0 && pivot[0].get<double>() <= 1 &&
                            pivot[1].get<double>() >= 0 && pivot[1].get<double>() <= 1)
                    << box.sprite;
            }
            boxes.push_back(box);
        }
        for (std::size_t i = 0; i < boxes.size(); ++i) {
            // Starting at i + 1 visits each pair once and never compares a sprite with itself.
            for (std::size_t j = i + 1; j < boxes.size(); ++j) {
                const Box& a = boxes[i];
                const Box& b = boxes[j];
                // Boxes are apart when they are on different pages or one ends before the other
                // begins on some axis. Touching is allowed: a box at x 0 with width 10 and one at
                // x 10 share no pixel, since 0 + 10 <= 10.
                const bool apart = a.page != b.page || a.x + a.w <= b.x || b.x + b.w <= a.x ||
                                   a.y + a.h <= b.y || b.y + b.h <= a.y;
                EXPECT_TRUE(apart) << name << ": " << a.sprite << " overlaps " << b.sprite;
            }
        }
    }
}

// Collects the expected names by atlas, partly from fixed lists and partly from the static data,
// and only then compares them with the atlases. A new record in one of those tables therefore
// needs its drawing before this passes.
TEST(AtlasTest, HoldsTheSpritesTheClientLooksUpByName) {
    const auto atlases = LoadAtlases();
    const json data = Read(Sources() / "StaticData" / "StaticData.json");
    std::map<std::string, std::vector<std::string>> wanted;
    for (int id = 1; id <= 60; ++id) {
        wanted["Clan"].push_back("ClanTagSymbol" + std::to_string(id));
    }
    wanted["Clan"].push_back("ClanTagBlank");
    wanted["Leagues"].push_back("ClanTagBlank");
    wanted["Badges"].push_back("BadgeMissing");
    wanted["Medals"].push_back("MedalMissing");
    wanted["Emoji"] = {"EmojiGold",      "EmojiParagon",  "EmojiShards", "EmojiValor",
                       "EmojiBlueprint", "EmojiInfinity", "EmojiSkyrend"};
    // Static-data tables whose records name their sprite outright in the asset field, each with
    // the atlas that must hold it.
    const std::pair<const char*, const char*> assets[] = {{"badges", "Badges"},
                                                          {"medals", "Medals"},
                                                          {"levels", "Ranks"},
                                                          {"leagues", "Leagues"},
                                                          {"gamemodes", "GameModes"}};
    for (const auto& [table, atlas] : assets) {
        for (const json& record : data.at(table)) {
            wanted[atlas].push_back(record.at("asset").get<std::string>());
        }
    }
    // A map's thumbnail is named after the id its name term holds ("maps/Skyline": MapThumbSkyline).
    for (const json& map : data.at("maps")) {
        const std::string name = map.at("name").get<std::string>();
        // At most one slash may occur, as everything after the first goes into the sprite's name.
        // In "maps/Skyline" the second search starts at index 5 and finds none.
        ASSERT_EQ(name.find('/', name.find('/') + 1), std::string::npos) << name;
        wanted["MapThumbs"].push_back("MapThumb" + name.substr(name.find('/') + 1));
    }
    for (const char* table : {"weaponcategories", "perkcategories"}) {
        for (const json& record : data.at(table)) {
            wanted["ArmoryIcons"].push_back("ArmoryIcon_" +
                                            AfterDot(record.at("category").get<std::string>()));
        }
    }
    // Each perk's own icon, the perk card's picture and the source of its HUD outline.
    for (const json& perk : data.at("perks"))
        wanted["ArmoryIcons"].push_back("PerkIcon_" + AfterDot(perk.at("name").get<std::string>()));
    // The skin: the kill log's icons beside the panels and controls Ui/Skin.json names.
    for (const char* kind : {"Death", "Streak", "Invisibility", "DoubleDamage", "Bomb"})
        wanted["Skin"].push_back(std::string("KillIcon_") + kind);
    for (const char* part : {"HudPanel", "HudBar", "HudBarFill", "HudDisc", "HudDiscFill", "Button",
                             "ButtonHover", "ButtonPressed", "ButtonDisabled"})
        wanted["Skin"].push_back(part);
    for (const auto& [atlas, names] : wanted) {
        // Asserted because the lookup on the next line would throw for a missing atlas.
        ASSERT_TRUE(atlases.contains(atlas)) << atlas;
        const std::set<std::string> present = SpriteNames(atlases.at(atlas));
        for (const std::string& name : names) {
            EXPECT_TRUE(present.contains(name)) << atlas << " lacks " << name;
        }
    }
    // The clan symbol editor counts the symbols as the atlas's sprites less the blank and one plate.
    EXPECT_EQ(SpriteNames(atlases.at("Clan")).size(), 62u);
}

// The skin is read at start-up, before any bundle opens: a file of its own beside the layouts, in no bundle.
TEST(AtlasTest, TheSkinShipsBesideTheLayoutsAndInNoBundle) {
    EXPECT_TRUE(std::filesystem::exists(Generated() / "Offline" / "Ui" / "Skin.atlas"));
    const json map = Read(Generated() / "Data" / "SpriteAtlasMap.json");
    // The map lists the atlases that go into bundles, so absence from it is what keeps the skin
    // out of them.
    for (const json& entry : map.at("_atlases")) EXPECT_NE(entry.at("_spriteAtlasTag"), "Skin");
    // Its panels and controls are drawn sliced: each names its border.
    const json skin = Read(Generated() / "Art" / "Skin" / "Skin.json");
    for (const json& sprite : skin.at("Sprites")) {
        const std::string name = sprite.at("Name").get<std::string>();
        // The prefixes take in the variants too: Button covers its hover, pressed and disabled
        // states, and HudBar covers HudBarFill.
        if (name == "Panel" || name.starts_with("Button") || name.starts_with("HudBar")) {
            EXPECT_TRUE(sprite.contains("Border")) << name;
        }
    }
}

// The menus' backdrop ships beside the layouts and draws the arena's own sky and skyline, pixel for pixel.
TEST(AtlasTest, TheMenuBackdropShipsBesideTheLayoutsAndCopiesTheArenasDrawings) {
    EXPECT_TRUE(std::filesystem::exists(Generated() / "Offline" / "Ui" / "MenuBackdrop.atlas"));
    const json map = Read(Generated() / "Data" / "SpriteAtlasMap.json");
    for (const json& entry : map.at("_atlases")) EXPECT_NE(entry.at("_spriteAtlasTag"), "MenuBackdrop");
    const std::map<std::string, AtlasFile> atlases = LoadAtlases();
    const AtlasFile& backdrop = atlases.at("MenuBackdrop");
    // Each backdrop sprite with the arena atlas and sprite it must match. The sky has an atlas of
    // its own, while the other three share one.
    const struct {
        const char* sprite;
        const char* atlas;
        const char* original;
    } copies[] = {{"Sky", "ArenaSkylineSky", "ArenaSkylineSky_Sky"},
                  {"Far", "ArenaSkyline", "ArenaSkyline_Far"},
                  {"Mid", "ArenaSkyline", "ArenaSkyline_Mid"},
                  {"Near", "ArenaSkyline", "ArenaSkyline_Near"}};
    for (const auto& c : copies) {
        const std::string pixels = Pixels(backdrop, c.sprite);
        // Without this, a sprite missing from both atlases would compare as two equal empty
        // strings.
        EXPECT_FALSE(pixels.empty()) << c.sprite;
        // Equality covers all four channels of each pixel, so a change to the arena's drawings has
        // to reach the backdrop as well.
        EXPECT_EQ(pixels, Pixels(atlases.at(c.atlas), c.original)) << c.sprite;
    }
}

// The binding icons: the mouse-and-keyboard set and, for both gamepad families, every control the gamepad
// set shows, and nothing the glyph lookups never ask for.
TEST(AtlasTest, TheBindingIconsHoldBothGamepadSetsAndTheMouseAndKeyboardSet) {
    const auto atlases = LoadAtlases();
    ASSERT_TRUE(atlases.contains("BindingIcons"));
    const std::set<std::string> present = SpriteNames(atlases.at("BindingIcons"));
    std::vector<std::string> wanted = {"Key",           "MouseLeft",       "MouseRight",   "MouseMiddle",
                                       "MouseScrollUp", "MouseScrollDown", "MouseButton4", "MouseButton5",
                                       "UpArrow",       "LeftArrow",       "RightArrow",   "DownArrow"};
    // The family name is a prefix on the control, as in PadRound_South, so both families must
    // offer the same controls.
    for (const char* family : {"PadRound_", "PadSquare_"}) {
        for (const char* control :
             {"South", "East", "West", "North", "Start", "Select", "LeftShoulder", "RightShoulder",
              "LeftTrigger", "RightTrigger", "LeftStickPress", "RightStickPress", "DpadUp", "DpadRight"})
            wanted.push_back(std::string(family) + control);
    }
    for (const std::string& name : wanted)
        EXPECT_TRUE(present.contains(name)) << "BindingIcons lacks " << name;
    for (const std::string& name : present)
        EXPECT_NE(std::find(wanted.begin(), wanted.end(), name), wanted.end()) << name << " is an orphan";
}

TEST(AtlasTest, EveryPilotLookHasARigWithTheBonesAndSlotsThePawnUses) {
    const auto atlases = LoadAtlases();
    const std::set<std::string> pilots = SpriteNames(atlases.at("Pilots"));
    const json data = Read(Sources() / "StaticData" / "StaticData.json");
    // Rigs keyed by the avatar id they were made for, to be looked up for each avatar of the
    // static data.
    std::map<int, json> rigs;
    const json rigFile = Read(Generated() / "Art" / "Rigs.json");
    for (const json& rig : rigFile.at("Rigs")) {
        rigs[rig.at("AvatarID").get<int>()] = rig;
    }
    // Lives across the avatar loop, since each look is compared with those of the avatars before
    // it.
    std::set<std::string> looks;
    for (const json& avatar : data.at("avatars")) {
        const int id = avatar.at("id").get<int>();
        ASSERT_TRUE(rigs.contains(id)) << "no rig for avatar " << id;
        const json& rig = rigs.at(id);
        // Maps each bone to its parent's name. An empty parent marks a bone that hangs from
        // nothing.
        std::map<std::string, std::string> parents;
        for (const json& bone : rig.at("Bones")) {
            parents[bone.at("Name").get<std::string>()] = bone.at("Parent").get<std::string>();
        }
        for (const char* bone : {"Hips", "Prop1", "Prop2", "Backpack", "Spine", "Torso", "Head", "LeftArm",
                                 "LeftLeg", "RightLeg", "RightArm"}) {
            EXPECT_TRUE(parents.contains(bone)) << "avatar " << id << " lacks the bone " << bone;
        }
        for (const auto& [bone, parent] : parents) {
            // Checked only after the whole map is filled, so a bone may be listed before its
            // parent.
            EXPECT_TRUE(parent.empty() || parents.contains(parent)) << bone << " hangs from a missing bone";
        }
        // A set, so several parts may share a slot. What counts is that the slots used are exactly
        // 0 to 11, with none missing and none beyond.
        std::set<int> slots;
        std::string look;
        for (const json& part : rig.at("BodyParts")) {
            slots.insert(part.at("Slot").get<int>());
            EXPECT_TRUE(parents.contains(part.at("Bone").get<std::string>())) << part.dump();
            const std::string sprite = part.at("Sprite").get<std::string>();
            EXPECT_TRUE(pilots.contains(sprite)) << "avatar " << id << ": " << sprite;
            // The look is the pixels of the body parts joined in the order the rig lists them. A
            // sprite missing from the atlas adds nothing here and is reported by the check above.
            look += Pixels(atlases.at("Pilots"), sprite);
        }
        EXPECT_EQ(slots, (std::set<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11})) << "avatar " << id;
        // Tinted variants are fine, but no two pilot looks may come out as the same drawing.
        EXPECT_TRUE(looks.insert(look).second) << "avatar " << id << " is drawn like another pilot";
    }
}

// Follows two separate routes: a weapon reaches its projectile sprite through the index file by
// id, while a weapon type reaches its drawing by a name built from the static data.
TEST(AtlasTest, EveryWeaponTypeAndProjectileIdHasADrawing) {
    const auto atlases = LoadAtlases();
    const std::set<std::string> projectiles = SpriteNames(atlases.at("Projectiles"));
    std::map<std::string, json> weapons;
    for (const json& sprite : atlases.at("Weapons").description.at("Sprites")) {
        weapons[sprite.at("Name").get<std::string>()] = sprite;
    }
    const json index = Read(Generated() / "Data" / "WeaponSprites.json");
    const json data = Read(Sources() / "StaticData" / "StaticData.json");
    // Weapon id to projectile sprite name. Several weapons may share one sprite.
    std::map<int, std::string> byWeapon;
    for (const json& entry : index.at("Projectiles")) {
        byWeapon[entry.at("WeaponID").get<int>()] = entry.at("Sprite").get<std::string>();
    }
    for (const json& weapon : data.at("weapons")) {
        const int id = weapon.at("id").get<int>();
        ASSERT_TRUE(byWeapon.contains(id)) << "weapon " << id << " has no projectile";
        EXPECT_TRUE(projectiles.contains(byWeapon.at(id))) << byWeapon.at(id);
    }
    // This id is asked for directly, apart from the loop over the weapons table.
    EXPECT_TRUE(byWeapon.contains(1001)) << "the jetpack death has no projectile";
    for (const json& type : data.at("weapontypes")) {
        // The sprite is named after the part of the type's name behind its first full stop, so
        // renaming a type in the static data requires renaming its drawing.
        const std::string sprite = "Weapon_" + AfterDot(type.at("name").get<std::string>());
        ASSERT_TRUE(weapons.contains(sprite)) << sprite;
        const json& points = weapons.at(sprite).at("Points");
        for (const char* point : {"BarrelTip", "Breach"}) {
            // Both points are required of each weapon type, and asserted because the comparison
            // below reads them.
            ASSERT_TRUE(points.contains(point)) << sprite << " lacks " << point;
        }
        // The muzzle lies ahead of the breach along the barrel, which points right.
        if (type.at("category_id").get<int>() != 3) {
            EXPECT_GT(points.at("BarrelTip")[0].get<double>(), points.at("Breach")[0].get<double>())
                << sprite;
        }
    }
}

}  // namespace
}  // namespace skyrend::content::test
