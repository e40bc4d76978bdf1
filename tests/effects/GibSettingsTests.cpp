/*
 * Feeds JSON gib templates to GibSettings::FromJson and checks the bodies it builds and the
 * documents it refuses. Both tests start from the same valid six-part list; the second damages it
 * in one way per case and expects an empty result with an error text.
 */
#include <gtest/gtest.h>

#include <string>

#include <nlohmann/json.hpp>

#include "effects/RagdollGibSettings.h"

namespace skyrend::effects {
namespace {

using nlohmann::json;

// Six valid templates in part order; a case spoils one field of one of them.
json Templates() {
    json list = json::array();
    for (const char* part : RagdollPartNames)
        list.push_back(
            {{"_part", part}, {"_shape", "Box"}, {"_halfExtents", {0.1, 0.2, 0.1}}, {"_mass", 0.5}});
    // Index 1 must be the Head entry of RagdollPartNames, since the list has to keep part order. A
    // sphere here lets the first test cover both shapes.
    list[1] = {
        {"_part", "Head"}, {"_shape", "Sphere"}, {"_radius", 0.13}, {"_mass", 0.25}, {"_restitution", 0.4}};
    return list;
}

TEST(GibSettingsTest, EachTemplateBecomesItsPartsBodyInPartOrder) {
    std::string error;
    const std::optional<GibSettings> settings =
        GibSettings::FromJson({{"_gibTemplates", Templates()}}, error);
    ASSERT_TRUE(settings) << error;
    // Bodies is indexed by the part's enum value, so the order of the templates and that of
    // RagdollPartID must match.
    const engine::RigidBodyDesc& torso = settings->Bodies[static_cast<int>(RagdollPartID::Torso)];
    EXPECT_EQ(torso.shape, engine::ColliderShape::Box);
    EXPECT_FLOAT_EQ(torso.halfExtents.y, 0.2f);
    EXPECT_FLOAT_EQ(torso.mass, 0.5f);
    EXPECT_FLOAT_EQ(torso.friction, engine::RigidBodyDesc{}.friction) << "an unnamed value keeps the default";
    const engine::RigidBodyDesc& head = settings->Bodies[static_cast<int>(RagdollPartID::Head)];
    EXPECT_EQ(head.shape, engine::ColliderShape::Sphere);
    EXPECT_FLOAT_EQ(head.radius, 0.13f);
    EXPECT_FLOAT_EQ(head.mass, 0.25f);
    EXPECT_FLOAT_EQ(head.restitution, 0.4f);
}

TEST(GibSettingsTest, AListThatDoesNotGiveEveryPartASoundBodyIsRefused) {
    struct Case {
        const char* what;
        json document;
    };
    // Works on a fresh list each time, so cases don't affect each other. The key is added if the
    // template lacks it, as with _friction, which Templates does not set.
    const auto spoilt = [](int index, const char* key, json value) {
        json list = Templates();
        list[index][key] = std::move(value);
        return json{{"_gibTemplates", list}};
    };
    json five = Templates();
    five.erase(five.size() - 1);
    json swapped = Templates();
    // Both templates stay valid in themselves; just their places no longer match the part order.
    std::swap(swapped[3], swapped[4]);
    // The values include borders: a half extent or mass of exactly 0 is refused, as is a friction
    // of -0.1. A null _radius stands for a sphere without one.
    const Case cases[] = {
        {"no list", json::object()},
        {"not an object", json::array()},
        {"five templates", {{"_gibTemplates", five}}},
        {"legs swapped", {{"_gibTemplates", swapped}}},
        {"unknown shape", spoilt(0, "_shape", "Cone")},
        {"shape not text", spoilt(0, "_shape", 3)},
        {"flat box", spoilt(2, "_halfExtents", {0.1, 0.0, 0.1})},
        {"two extents", spoilt(2, "_halfExtents", {0.1, 0.1})},
        {"no radius", spoilt(1, "_radius", nullptr)},
        {"weightless", spoilt(5, "_mass", 0)},
        {"mass as text", spoilt(5, "_mass", "1")},
        {"negative friction", spoilt(4, "_friction", -0.1)},
        {"friction as text", spoilt(4, "_friction", "high")},
    };
    for (const Case& c : cases) {
        // A new string per case, so the text checked below can't be left over from an earlier
        // refusal.
        std::string error;
        EXPECT_FALSE(GibSettings::FromJson(c.document, error)) << c.what;
        EXPECT_FALSE(error.empty()) << c.what;
    }
}

}  // namespace
}  // namespace skyrend::effects
