// The readers of the pilot content refuse what does not hold together (the bytes come from downloaded
// bundles), and the pose keeps its facing when the aim is straight up or down.

#include <gtest/gtest.h>

#include <string>

#include <nlohmann/json.hpp>

#include "presentation/pawns/PilotContent.h"
#include "presentation/pawns/PilotView.h"

namespace skyrend::presentation::test {
namespace {

using nlohmann::json;

// Feeds the pilot content readers JSON documents built in the test and checks what they return,
// then checks the pose computed from an aim angle. GoodRig is the valid rig the rig tests start
// from; each refusal case patches it and sends it along with an intact rig, so a reader that gave
// up on the whole document would be noticed. The pose test needs no content.
json GoodRig() {
    return json::parse(R"({"AvatarID": 7, "Type": "Scout", "Skin": "Dune", "Atlas": "Pilots",
        "Bones": [{"Name": "Hips", "Parent": "", "Position": [0, 0]},
                  {"Name": "Torso", "Parent": "Hips", "Position": [0, 0.3]},
                  {"Name": "Prop1", "Parent": "Torso", "Position": [0.2, -0.4]}],
        "BodyParts": [{"Slot": 1, "BodyPart": "Chest", "Bone": "Torso", "Sprite": "S_Chest",
                       "Offset": [0, 0.1], "Order": 6}]})");
}

TEST(PilotContent, AWellFormedRigReadsWithItsBonesInOrder) {
    const auto rigs = ReadPilotRigs(json{{"Rigs", {GoodRig()}}}.dump());
    ASSERT_TRUE(rigs);
    ASSERT_EQ(rigs->size(), 1u);
    const PilotRig& rig = rigs->front();
    EXPECT_EQ(rig.AvatarID, 7);
    EXPECT_EQ(rig.Atlas, "Pilots");
    ASSERT_EQ(rig.Bones.size(), 3u);
    EXPECT_EQ(rig.Bones[2].Parent, "Torso");
    EXPECT_FLOAT_EQ(rig.Bones[2].Position.y, -0.4f);
    ASSERT_EQ(rig.BodyParts.size(), 1u);
    EXPECT_EQ(rig.BodyParts[0].Sprite, "S_Chest");
    EXPECT_EQ(rig.BodyParts[0].Order, 6);
    ASSERT_NE(rig.FindBone("Prop1"), nullptr);
    EXPECT_EQ(rig.FindBone("Nose"), nullptr);
}

TEST(PilotContent, RigsThatDoNotHoldTogetherAreLeftOutAndTheOthersStay) {
    json tooMany = json::array({{{"Name", "Hips"}, {"Parent", ""}, {"Position", {0, 0}}}});
    // Hips plus MaxBones children gives MaxBones + 1 bones, one over the limit.
    for (std::size_t i = 0; i < PilotRig::MaxBones; ++i)
        tooMany.push_back({{"Name", "B" + std::to_string(i)}, {"Parent", "Hips"}, {"Position", {0, 0}}});
    const struct {
        const char* what;
        json patch;  // merged over the good rig
    } cases[] = {
        {"the root is not the hips",
         {{"Bones", {{{"Name", "Torso"}, {"Parent", ""}, {"Position", {0, 0}}}}}}},
        {"a bone under one not placed yet",
         {{"Bones",
           {{{"Name", "Hips"}, {"Parent", ""}, {"Position", {0, 0}}},
            {{"Name", "Arm"}, {"Parent", "Torso"}, {"Position", {0, 0}}},
            {{"Name", "Torso"}, {"Parent", "Hips"}, {"Position", {0, 0}}}}}}},
        {"a second root",
         {{"Bones",
           {{{"Name", "Hips"}, {"Parent", ""}, {"Position", {0, 0}}},
            {{"Name", "Torso"}, {"Parent", ""}, {"Position", {0, 0}}}}}}},
        {"a bone named twice",
         {{"Bones",
           {{{"Name", "Hips"}, {"Parent", ""}, {"Position", {0, 0}}},
            {{"Name", "Hips"}, {"Parent", "Hips"}, {"Position", {0, 0}}}}}}},
        {"a position that is not a number pair",
         {{"Bones", {{{"Name", "Hips"}, {"Parent", ""}, {"Position", {0, "up"}}}}}}},
        {"a body part on a bone the rig lacks",
         {{"BodyParts",
           {{{"Slot", 0}, {"Bone", "Tail"}, {"Sprite", "S"}, {"Offset", {0, 0}}, {"Order", 1}}}}}},
        {"a body part without its order",
         {{"BodyParts", {{{"Slot", 0}, {"Bone", "Hips"}, {"Sprite", "S"}, {"Offset", {0, 0}}}}}}},
        {"no atlas", {{"Atlas", nullptr}}},
        {"an avatar id that is not a whole number", {{"AvatarID", 7.5}}},
        {"more bones than a pilot has", {{"Bones", tooMany}}},
    };
    for (const auto& c : cases) {
        json bad = GoodRig();
        // A merge patch replaces an array as a whole, so a case that names Bones brings its full
        // list, and a null removes the key, which is how the rig loses its atlas.
        bad.merge_patch(c.patch);
        json good = GoodRig();
        // The two rigs must differ in id, or the check on the one left could not tell which it is.
        good["AvatarID"] = 8;
        const auto rigs = ReadPilotRigs(json{{"Rigs", {bad, good}}}.dump());
        ASSERT_TRUE(rigs) << c.what;
        ASSERT_EQ(rigs->size(), 1u) << c.what;
        EXPECT_EQ(rigs->front().AvatarID, 8) << c.what;
    }
    // A fault in the document itself gives no result at all, unlike a faulty rig, which is just
    // left out.
    for (const char* document : {"", "not json", "[]", R"({"Rigs": 3})", R"({"Other": []})"})
        EXPECT_FALSE(ReadPilotRigs(document)) << document;
}

TEST(PilotContent, TheWeaponIndexReadsTypeIdsAndRefusesMalformedEntries) {
    const auto sprites =
        ReadWeaponTypeSprites(R"({"WeaponTypes": [{"WeaponTypeID": 3, "Sprite": "Rifle"}]})");
    ASSERT_TRUE(sprites);
    EXPECT_EQ(sprites->at(3), "Rifle");
    // A quoted id is refused, not converted, and one bad entry refuses the whole index, where the
    // rig reader skips the entry instead.
    for (const char* document : {R"({"WeaponTypes": [{"WeaponTypeID": "3", "Sprite": "Rifle"}]})",
                                 R"({"WeaponTypes": [{"Sprite": "Rifle"}]})", R"({"WeaponTypes": {}})", "{"})
        EXPECT_FALSE(ReadWeaponTypeSprites(document)) << document;
}

TEST(PilotPose, StraightUpOrDownKeepsTheFacingAndEveryOtherAimFacesItsSide) {
    const struct {
        // Degrees clockwise from straight up: 90 is right and 270 left. At 0 and 180 the aim
        // points to neither side, so the former facing decides, and both former facings are tried
        // there.
        float aim;
        bool wasRight, right;
    } cases[] = {{0.0f, true, true},   {0.0f, false, false},  {180.0f, true, true}, {180.0f, false, false},
                 {90.0f, false, true}, {270.0f, true, false}, {10.0f, false, true}, {350.0f, true, false}};
    for (const auto& c : cases)
        EXPECT_EQ(PilotPose::PoseFor(c.aim, -72.0f, c.wasRight).FacingRight, c.right)
            << c.aim << " " << c.wasRight;
    // Level aim at an arm hanging at -72 degrees: the arm turns 72 degrees up.
    EXPECT_NEAR(PilotPose::PoseFor(90.0f, -72.0f, true).ArmDegrees, 72.0f, 1e-4f);
    // 270 is level too, but to the left. The arm's angle is taken within the mirrored body, so it
    // is the same 72 as for 90.
    EXPECT_NEAR(PilotPose::PoseFor(270.0f, -72.0f, true).ArmDegrees, 72.0f, 1e-4f);
    // Straight up is 90 degrees above level: 90 + 72 = 162.
    EXPECT_NEAR(PilotPose::PoseFor(0.0f, -72.0f, true).ArmDegrees, 162.0f, 1e-4f);
}

}  // namespace
}  // namespace skyrend::presentation::test
