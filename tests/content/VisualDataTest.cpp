// Visual data templates expanded over a small static data of the test's own: row, parent and category
// variables, filters, cases and inline events; a template that cannot be filled stops with the record's
// name.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "ContentError.h"
#include "VisualData.h"

namespace skyrend::content::test {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Builds visual records from templates over three small tables and compares the resulting JSON.
// Fixture writes the template, the tables and an event list to a temporary folder, Build runs the
// expansion over them, and the destructor removes the folder. Rows of a template come out first
// and the effect Boom last, so tests index the result by position. Fixtures in one process share a
// path, so one must be destroyed before the next is made.
class Fixture {
public:
    explicit Fixture(const json& records)
        : root(fs::temp_directory_path() / ("skyrend_visual_" + std::to_string(::getpid()))) {
        fs::remove_all(root);
        Write("content/Visual/VisualData.json",
              {{"Effects", {{"Boom", {{"name", "Boom"}, {"_audioEvent", "@Bang"}}}}}, {"Records", records}});
        // Weapon 10 reaches category 7 through type 1. Weapon 1001 has type 0, which matches no
        // row of weapontypes, so it has no parent or category to draw on.
        Write("content/StaticData/StaticData.json",
              {{"weapontypes", {{{"id", 1}, {"name", "weapons/type.Rifle"}, {"category_id", 7}}}},
               {"weaponcategories", {{{"id", 7}, {"category", "weapons/category.Assault"}}}},
               {"weapons",
                {{{"id", 10}, {"name", "weapons/type.Rifle"}, {"weapon_type_id", 1}},
                 {{"id", 1001}, {"name", "weapons/special.Mortar"}, {"weapon_type_id", 0}}}}});
        // ShotAssault carries a clip so its conversion can be checked; Bang has none, as only its
        // name is looked at.
        Write("out/Audio/AudioEvents.json",
              {{"Events",
                {{{"_name", "ShotAssault"},
                  {"_audioClips", {{{"AssetName", "ShotAssault"}, {"AssetBundle", "audio"}}}}},
                 {{"_name", "Bang"}, {"_audioClips", json::array()}}}}});
    }
    ~Fixture() { fs::remove_all(root); }
    // The destructor deletes the folder, so a copy would lose its files when the other went away.
    Fixture(const Fixture&) = delete;
    Fixture& operator=(const Fixture&) = delete;

    std::vector<app::BundleAsset> Build() const { return BuildVisualData(root / "content", root / "out"); }

    fs::path root;

private:
    void Write(const std::string& file, const json& value) const {
        // The files lie in several subfolders, and opening an output stream does not create
        // missing ones.
        fs::create_directories((root / file).parent_path());
        std::ofstream(root / file) << value.dump();
    }
};

// For weapon 10, $id gives the number 10, {ParentName} gives Rifle, and @Shot{ParentCategory}
// becomes the event ShotAssault. % names an entry of Effects. The case overrides the base record
// for rows of type 0 and leaves fields it does not mention, such as _id, as they are.
const json WeaponKind = {
    {"Type", "WeaponVisualData"},
    {"Rows", "weapons"},
    {"Parent", {{"Rows", "weapontypes"}, {"Key", "weapon_type_id"}, {"Categories", "weaponcategories"}}},
    {"Record",
     {{"_id", "$id"},
      {"_cardSprite", {{"_assetName", "Weapon_{ParentName}"}}},
      {"_audioStart", "@Shot{ParentCategory}"}}},
    {"Cases",
     {{{"Where", {{"weapon_type_id", 0}}},
       {"Record",
        {{"_cardSprite", {{"_assetName", "Projectile_{Name}"}}},
         {"_audioStart", nullptr},
         {"_projectile", {{"_explosion", "%Boom"}}}}}}}}};

TEST(VisualDataTest, RowsExpandWithParentVariablesCasesAndInlineEvents) {
    const Fixture fixture(json::array({WeaponKind}));
    const std::vector<app::BundleAsset> records = fixture.Build();
    // Two weapons and one effect.
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[0].Name, "WeaponVisualData_10");
    EXPECT_EQ(records[0].Type, "WeaponVisualData");
    const json rifle = json::parse(records[0].Bytes);
    // Compared with a number, so $id must keep the type of the column and not turn into text.
    EXPECT_EQ(rifle.at("_id"), 10);
    // Only the part of weapons/type.Rifle after the dot goes into the name.
    EXPECT_EQ(rifle.at("_cardSprite").at("_assetName"), "Weapon_Rifle");
    // The event inline in the client's form: its clips as asset references, its own name under "name".
    EXPECT_EQ(rifle.at("_audioStart").at("name"), "ShotAssault");
    EXPECT_EQ(rifle.at("_audioStart").at("_audioClips"),
              json::parse(R"([{"_assetName": "ShotAssault", "_assetBundle": "audio"}])"));
    // This row has no category, so the case must remove _audioStart before its variable would be
    // filled; without the case the same row stops the build, as a later test shows.
    const json special = json::parse(records[1].Bytes);
    EXPECT_EQ(special.at("_cardSprite").at("_assetName"), "Projectile_Mortar");
    EXPECT_FALSE(special.contains("_audioStart")) << "a case's null removes the field";
    // Two references are resolved in turn: %Boom brings in the effect, then the @Bang inside it
    // brings in the event.
    EXPECT_EQ(special.at("_projectile").at("_explosion").at("_audioEvent").at("_name"), "Bang");
    // After the rows, each effect as a record of its own, its event inline as well.
    EXPECT_EQ(records[2].Name, "VisualEffectData_Boom");
    EXPECT_EQ(records[2].Type, "VisualEffectData");
    EXPECT_EQ(json::parse(records[2].Bytes).at("_audioEvent").at("_name"), "Bang");
}

TEST(VisualDataTest, FiltersAndExtraRowsChooseTheRows) {
    // Where drops weapon 10 and keeps 1001. The Extra row is in no table and follows the table's
    // rows; its own weapon_type_id of 0 meets the filter too.
    json kind = {{"Type", "RobotVisualData"},
                 {"Rows", "weapons"},
                 {"Where", {{"weapon_type_id", 0}}},
                 {"Extra", {{{"id", 100}, {"weapon_type_id", 0}}}},
                 {"Record", {{"_id", "$id"}}}};
    const Fixture fixture(json::array({kind}));
    const std::vector<app::BundleAsset> records = fixture.Build();
    ASSERT_EQ(records.size(), 3u) << "two rows and the effect";
    EXPECT_EQ(records[0].Name, "RobotVisualData_1001");
    EXPECT_EQ(records[1].Name, "RobotVisualData_100");
}

TEST(VisualDataTest, ATemplateThatCannotBeFilledStopsNamingTheRecord) {
    // Works on a copy, so WeaponKind stays intact for other tests. Cases goes so that weapon 1001
    // meets the base record, and merge_patch replaces only the keys given, even inside Record; an
    // empty patch therefore leaves just the removal.
    const auto with = [](const json& patch) {
        json kind = WeaponKind;
        kind.erase("Cases");
        kind.merge_patch(patch);
        return json::array({kind});
    };
    const struct {
        const char* what;
        json records;
        const char* message;
        const char* record;  // the record the message names; none for a missing table
    } cases[] = {
        {"unknown event", with({{"Record", {{"_audioStart", "@Nope"}}}}), "@Nope", "WeaponVisualData_10"},
        {"unknown effect", with({{"Record", {{"_muzzleFlash", "%Nope"}}}}), "%Nope", "WeaponVisualData_10"},
        // The special weapon has no parent type to fill its shot from.
        {"unfilled variable", with(json::object()), "@Shot{ParentCategory} is not filled",
         "WeaponVisualData_1001"},
        {"unknown table", with({{"Rows", "nosuch"}}), "nosuch", ""},
    };
    for (const auto& c : cases) {
        // Made inside the loop so that each case starts from a fresh folder and the previous one
        // is gone first.
        const Fixture fixture(c.records);
        try {
            fixture.Build();
            ADD_FAILURE() << c.what << ": accepted";
        } catch (const ContentError& error) {
            const std::string message = error.what();
            EXPECT_NE(message.find(c.message), std::string::npos) << c.what << ": " << message;
            // An empty record name is found in every message, so the missing table case passes
            // this check without naming a record.
            EXPECT_NE(message.find(c.record), std::string::npos) << c.what << ": " << message;
        }
    }
}

}  // namespace
}  // namespace skyrend::content::test
