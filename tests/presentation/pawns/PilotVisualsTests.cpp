// The pilot's view built from the published rigs and atlases through the real content chain: its bones,
// body parts and weapon hand, the bundle references each view holds and gives back, and the refusals.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "data/staticdata/Weapon.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/ObjectRef.h"
#include "engine/SpriteRenderer.h"
#include "engine/headless/HeadlessBackend.h"
#include "foundation/di/Container.h"
#include "foundation/di/ProjectContext.h"
#include "presentation/pawns/PawnBones.h"
#include "presentation/pawns/PawnView.h"
#include "presentation/pawns/PilotView.h"
#include "presentation/pawns/PilotVisuals.h"
#include "presentation/pawns/PublishedPilots.h"

namespace skyrend::presentation::test {
namespace {

using nlohmann::json;
using skyrend::test::PublishedBytes;
using skyrend::test::PublishedContent;

engine::SpriteRenderer* RendererOf(engine::Transform& bone, const std::string& sprite) {
    for (std::size_t i = 0; i < bone.ChildCount(); ++i) {
        auto* renderer = bone.GetChild(i).GetGameObject().GetComponent<engine::SpriteRenderer>();
        if (renderer != nullptr && renderer->GetSprite() && renderer->GetSprite()->name == sprite)
            return renderer;
    }
    return nullptr;
}

struct Arrival {
    bool Called = false;
    IPawnView* View = nullptr;
    bool FullyLoaded = false;
};

class PilotVisualsTest : public ::testing::Test {
protected:
    PilotVisualsTest() {
        engine::EngineConfig config;
        config.backend =
            std::make_unique<engine::HeadlessBackend>(engine::HeadlessBackend::Options{64, 64, true});
        _engine = std::make_unique<engine::Engine>(std::move(config));
        _scene = std::make_unique<zarvo::Container>();
        zarvo::ProjectContext::SetSceneContainer(_scene.get());
        content = std::make_unique<PublishedContent>();
        booted = content->Boot([this] { Frame(); });
        visuals =
            std::make_unique<PilotVisuals>(content->Resources, nullptr, content->Routines, content->Log);
    }

    ~PilotVisualsTest() override { zarvo::ProjectContext::SetSceneContainer(nullptr); }

    void Frame() { _engine->Step(0.016f); }

    std::shared_ptr<Arrival> Start(int avatarID, bool* started = nullptr) {
        auto arrival = std::make_shared<Arrival>();
        const bool ok = visuals->LoadInGameAvatar(avatarID, [arrival](IPawnView* view, bool fullyLoaded) {
            EXPECT_FALSE(arrival->Called) << "a load answers once";
            *arrival = {true, view, fullyLoaded};
        });
        if (started != nullptr) *started = ok;
        return arrival;
    }

    bool Await(const Arrival& arrival) {
        for (int i = 0; i < 600 && !arrival.Called; ++i) Frame();
        return arrival.Called;
    }

    PawnView* Load(int avatarID) {
        const auto arrival = Start(avatarID);
        if (!Await(*arrival)) return nullptr;
        EXPECT_TRUE(arrival->FullyLoaded);
        return dynamic_cast<PawnView*>(arrival->View);
    }

    std::unique_ptr<engine::Engine> _engine;
    // The pilots' object contexts hang below this stand-in for the gameplay scene's container.
    std::unique_ptr<zarvo::Container> _scene;
    std::unique_ptr<PublishedContent> content;
    bool booted = false;
    std::unique_ptr<PilotVisuals> visuals;
    const json rigs = PublishedRigs();
};

TEST_F(PilotVisualsTest, APilotStandsOnBonesNamedAsItsRigsWithOneSpritePerSlotAndAWeaponHand) {
    ASSERT_TRUE(booted) << ::testing::PrintToString(content->Log->Lines());
    const json& rig = rigs.at(0);
    PawnView* view = Load(rig.at("AvatarID").get<int>());
    ASSERT_NE(view, nullptr) << ::testing::PrintToString(content->Log->Lines());
    engine::Transform& root = view->GetTransform();

    for (const json& bone : rig.at("Bones")) {
        const std::string name = bone.at("Name").get<std::string>();
        engine::Transform* found = FindNamed(root, name);
        ASSERT_NE(found, nullptr) << name;
        const std::string parent = bone.at("Parent").get<std::string>();
        EXPECT_EQ(found->GetParent()->GetGameObject().GetName(), parent.empty() ? "Model" : parent) << name;
        const engine::Vector3 base = parent.empty() ? PilotHipsOffset : engine::Vector3{};
        EXPECT_NEAR(found->GetLocalPosition().x, base.x + bone.at("Position")[0].get<float>(), 1e-5f) << name;
        EXPECT_NEAR(found->GetLocalPosition().y, base.y + bone.at("Position")[1].get<float>(), 1e-5f) << name;
    }
    ASSERT_EQ(rig.at("BodyParts").size(), 12u);
    for (const json& part : rig.at("BodyParts")) {
        engine::Transform* bone = FindNamed(root, part.at("Bone").get<std::string>());
        ASSERT_NE(bone, nullptr);
        engine::SpriteRenderer* renderer = RendererOf(*bone, part.at("Sprite").get<std::string>());
        ASSERT_NE(renderer, nullptr) << part.dump();
        EXPECT_EQ(renderer->GetSortingOrder(), PilotSortingOrderBase + part.at("Order").get<int>());
        EXPECT_NEAR(renderer->GetTransform().GetLocalPosition().x, part.at("Offset")[0].get<float>(), 1e-5f);
        EXPECT_NEAR(renderer->GetTransform().GetLocalPosition().y, part.at("Offset")[1].get<float>(), 1e-5f);
    }
    ASSERT_NE(view->Renderer, nullptr);
    EXPECT_EQ(view->Renderer->GetGameObject().GetName(), "Chest");

    const auto* bones = view->GetGameObject().GetComponent<PawnBones>();
    ASSERT_NE(bones, nullptr);
    for (const auto& [anchor, name] : {std::pair{bones->Hips(), "Hips"},
                                       {bones->Prop1(), "Prop1"},
                                       {bones->Prop2(), "Prop2"},
                                       {bones->Backpack(), "Backpack"},
                                       {bones->Spine(), "Spine"}}) {
        ASSERT_NE(anchor, nullptr) << name;
        EXPECT_EQ(anchor->GetGameObject().GetName(), name);
    }
    EXPECT_NE(FindNamed(*bones->Prop1(), "Weapon"), nullptr) << "the weapon hangs in the primary hand";

    // The rigs and the weapon index were read and given back; the view holds one reference on each atlas.
    EXPECT_EQ(content->References("avatars_shared"), 1);
    EXPECT_EQ(content->References("weapons_shared"), 1);
    EXPECT_EQ(visuals->ViewsOut(), 1u);

    const engine::ObjectRef<engine::GameObject> object(&view->GetGameObject());
    visuals->ReleaseInGameAvatar(rig.at("AvatarID").get<int>(), *view);
    Frame();
    EXPECT_FALSE(object);
    EXPECT_EQ(visuals->ViewsOut(), 0u);
    EXPECT_EQ(content->References("avatars_shared"), 0);
    EXPECT_EQ(content->References("weapons_shared"), 0);
}

TEST_F(PilotVisualsTest, ThePoseHoldsTheWeaponTypesDrawingAndFacesAndAimsTheArmsWhereTheAimPoints) {
    ASSERT_TRUE(booted);
    PawnView* view = Load(rigs.at(0).at("AvatarID").get<int>());
    ASSERT_NE(view, nullptr);
    auto* pose = view->GetGameObject().GetComponent<PilotPose>();
    ASSERT_NE(pose, nullptr);
    const json index = json::parse(
        PublishedBytes(std::filesystem::path(SKYREND_PUBLISHED_CONTENT_DIR) / "Data" / "WeaponSprites.json"));
    const json& type = index.at("WeaponTypes").at(0);
    auto weapon = std::make_shared<data::Weapon>();
    weapon->WeaponTypeID = type.at("WeaponTypeID").get<int>();
    pose->Hold(weapon);
    ASSERT_TRUE(pose->_weapon->GetSprite());
    EXPECT_EQ(pose->_weapon->GetSprite()->name, type.at("Sprite").get<std::string>());
    weapon->WeaponTypeID = -5;
    pose->Hold(weapon);
    EXPECT_FALSE(pose->_weapon->GetSprite()) << "a type without a drawing shows nothing in the hand";

    // Aiming left mirrors the model; the hand then points along the aim in the world.
    engine::Transform* hand = FindNamed(view->GetTransform(), "Prop1");
    engine::Transform* shoulder = FindNamed(view->GetTransform(), "RightArm");
    for (const float aim : {90.0f, 45.0f, 135.0f, 270.0f, 300.0f, 225.0f}) {
        pose->Aim(aim);
        EXPECT_EQ(pose->FacingRight(), aim < 180.0f) << aim;
        EXPECT_EQ(pose->_model->GetLocalScale().x > 0.0f, aim < 180.0f) << aim;
        const engine::Vector3 a = shoulder->GetPosition(), b = hand->GetPosition();
        const float radians = aim / 57.29577951308232f;
        const float length = std::hypot(b.x - a.x, b.y - a.y);
        EXPECT_NEAR((b.x - a.x) / length, std::sin(radians), 1e-3f) << aim;
        EXPECT_NEAR((b.y - a.y) / length, std::cos(radians), 1e-3f) << aim;
    }
}

TEST_F(PilotVisualsTest, PilotsOfOneAtlasShareItsDecodedPagesAndEachHoldsAReferenceOfItsOwn) {
    ASSERT_TRUE(booted);
    const json& first = rigs.at(0);
    const json& second = rigs.at(1);
    ASSERT_EQ(first.at("Atlas"), second.at("Atlas"));
    PawnView* a = Load(first.at("AvatarID").get<int>());
    PawnView* b = Load(second.at("AvatarID").get<int>());
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    auto* chestA = dynamic_cast<engine::SpriteRenderer*>(a->Renderer);
    auto* chestB = dynamic_cast<engine::SpriteRenderer*>(b->Renderer);
    ASSERT_TRUE(chestA && chestB && chestA->GetSprite() && chestB->GetSprite());
    EXPECT_NE(chestA->GetSprite()->name, chestB->GetSprite()->name) << "two looks, two drawings";
    EXPECT_EQ(chestA->GetSprite()->GetTexture(), chestB->GetSprite()->GetTexture()) << "one decoded page";
    EXPECT_EQ(content->References("avatars_shared"), 2);

    visuals->ReleaseInGameAvatar(first.at("AvatarID").get<int>(), *a);
    Frame();
    EXPECT_EQ(content->References("avatars_shared"), 1);
    EXPECT_TRUE(chestB->GetSprite()->GetTexture()) << "the other pilot keeps drawing";
    visuals->ReleaseInGameAvatar(second.at("AvatarID").get<int>(), *b);
    EXPECT_EQ(content->References("avatars_shared"), 0);
    EXPECT_EQ(content->References("weapons_shared"), 0);
}

TEST_F(PilotVisualsTest, AnAvatarWithoutARigIsAnsweredWithNoneThenRefusedAndHoldsNothing) {
    ASSERT_TRUE(booted);
    constexpr int Unknown = 987654;
    bool started = false;
    const auto arrival = Start(Unknown, &started);
    EXPECT_TRUE(started) << "the rigs are not read yet";
    ASSERT_TRUE(Await(*arrival));
    EXPECT_EQ(arrival->View, nullptr);
    EXPECT_FALSE(arrival->FullyLoaded);
    EXPECT_EQ(content->Log->CountContaining("No rig found for InGame Avatar! ID: 987654"), 1);

    const auto again = Start(Unknown, &started);
    EXPECT_FALSE(started) << "known now: refused at once";
    for (int i = 0; i < 5; ++i) Frame();
    EXPECT_FALSE(again->Called);
    EXPECT_EQ(visuals->LoadsRunning(), 0u);
    EXPECT_EQ(content->References("avatars_shared"), 0);
    EXPECT_EQ(content->References("weapons_shared"), 0);
}

TEST_F(PilotVisualsTest, DisposingDestroysTheViewsStillOutGivesEverythingBackAndRefusesLaterLoads) {
    ASSERT_TRUE(booted);
    PawnView* first = Load(rigs.at(0).at("AvatarID").get<int>());
    PawnView* second = Load(rigs.at(2).at("AvatarID").get<int>());
    ASSERT_TRUE(first && second);
    const engine::ObjectRef<engine::GameObject> a(&first->GetGameObject()), b(&second->GetGameObject());
    EXPECT_EQ(content->References("avatars_shared"), 2);
    visuals->Dispose();
    Frame();
    EXPECT_FALSE(a);
    EXPECT_FALSE(b);
    EXPECT_EQ(visuals->ViewsOut(), 0u);
    EXPECT_EQ(content->References("avatars_shared"), 0);
    EXPECT_EQ(content->References("weapons_shared"), 0);
    bool started = true;
    const auto late = Start(rigs.at(0).at("AvatarID").get<int>(), &started);
    EXPECT_FALSE(started);
    for (int i = 0; i < 5; ++i) Frame();
    EXPECT_FALSE(late->Called);
}

}  // namespace
}  // namespace skyrend::presentation::test
