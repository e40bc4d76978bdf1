// The menu pilot's weapon requests against recording weapon models: a completion is shown only when it is
// this avatar's latest request and the avatar is active; superseded, late and orphaned models go back at
// once; a new weapon replaces the held one; two avatars loading together keep their own weapons. And the
// animations that wait for a weapon model.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RecordingPilots.h"
#include "ShowcaseTestSupport.h"
#include "engine/GameObject.h"
#include "presentation/pawns/PawnBones.h"
#include "ui/showcase/MenuAvatar.h"

namespace skyrend::ui::test {
namespace {

// Checks which weapon model a menu pilot ends up holding when models arrive late, out of order or
// after the pilot is gone. The fake model source stores each request with its callback and answers
// none by itself; a test calls Arrive to create a model and run the callback. The avatar then
// either parents the model to a hand or passes it to ReleaseWeaponModel, which records the id and
// destroys the model. Pilots in one test share the source, so request indices count across all of
// them.
struct RecordingModels final : IMenuWeaponModels {
    struct Request {
        std::int32_t WeaponID;
        Arrived Answer;
    };
    std::vector<Request> Requests;
    std::vector<std::int32_t> Released;

    bool LoadWeaponModel(std::int32_t weaponID, Arrived arrived) override {
        Requests.push_back({weaponID, std::move(arrived)});
        return true;
    }
    void ReleaseWeaponModel(std::int32_t weaponID, engine::GameObject* model) override {
        Released.push_back(weaponID);
        if (model != nullptr) engine::Object::DestroyImmediate(*model);
    }
    engine::GameObject& Arrive(std::size_t index) {
        engine::GameObject& model =
            engine::GameObject::Create("Weapon" + std::to_string(Requests.at(index).WeaponID));
        // Answers from a copy, so the callback stays valid even if running it adds a request and
        // the vector moves its elements. An index with no request throws from at().
        Request request = Requests.at(index);
        request.Answer(model);
        // If the answer released the model, this reference is already dangling, so callers use the
        // result only where the model is expected to be held.
        return model;
    }
};

// The type is the id divided by ten without remainder, so 31 gives type 3 and 42 gives type 4.
MenuWeapon Rifle(std::int32_t id) {
    return {.ID = id, .WeaponTypeID = id / 10, .Name = "W" + std::to_string(id)};
}

// A pilot with two hands under it, wired to the shared model source. The avatar keeps a pointer to
// the bones stored in this struct, so a Pilot must stay where it was built. Leaving scope does not
// destroy the game object; tests that need that call DestroyImmediate.
struct Pilot {
    std::shared_ptr<RecordingModels> models;
    engine::GameObject& object = engine::GameObject::Create("Pilot");
    engine::GameObject& hand1 = engine::GameObject::Create("Prop1");
    engine::GameObject& hand2 = engine::GameObject::Create("Prop2");
    Bones bones;
    MenuAvatar* avatar = &object.AddComponent<MenuAvatar>();

    explicit Pilot(std::shared_ptr<RecordingModels> shared) : models(std::move(shared)) {
        hand1.GetTransform().SetParent(&object.GetTransform(), false);
        hand2.GetTransform().SetParent(&object.GetTransform(), false);
        bones.prop1 = &hand1.GetTransform();
        bones.prop2 = &hand2.GetTransform();
        avatar->PlayerBones = &bones;
        avatar->Models = models;
    }
    void Load(std::int32_t id) { avatar->LoadWeapon(Rifle(id), true); }
    // Both must agree: the avatar reports this very model, and the model hangs directly under the
    // given hand.
    bool Holds(const engine::GameObject& model, const engine::GameObject& hand) const {
        return avatar->Weapon() == &model && model.GetTransform().GetParent() == &hand.GetTransform();
    }
};

struct MenuAvatarTest : ::testing::Test {
    std::unique_ptr<engine::Engine> engine = MakeHeadlessEngine();
    std::shared_ptr<RecordingModels> models = std::make_shared<RecordingModels>();
};

TEST_F(MenuAvatarTest, TheLatestCompletionIsHeldAtItsHandAndReplacesTheHeldWeapon) {
    Pilot p(models);
    p.Load(31);
    EXPECT_TRUE(p.avatar->IsLoadingWeapon);
    engine::GameObject& first = models->Arrive(0);
    EXPECT_FALSE(p.avatar->IsLoadingWeapon);
    EXPECT_TRUE(p.Holds(first, p.hand1));
    EXPECT_EQ(p.avatar->WeaponData()->WeaponTypeID, 3);

    // Hand and scale change while weapon 31 is held and before 42 is asked for, so the second
    // model must land in the other hand at half size.
    p.avatar->AttachWeaponToProp2 = true;
    p.avatar->WeaponScale = 0.5f;
    p.Load(42);
    EXPECT_TRUE(models->Released.empty()) << "the held weapon stays until the next arrives";
    engine::GameObject& second = models->Arrive(1);
    // Weapon 31 goes back on the arrival of 42, not on its request, so the hand is not empty in
    // between.
    EXPECT_EQ(models->Released, (std::vector<std::int32_t>{31}));
    EXPECT_TRUE(p.Holds(second, p.hand2));
    EXPECT_FLOAT_EQ(second.GetTransform().GetLocalScale().x, 0.5f);
    engine::Object::DestroyImmediate(p.object);
    EXPECT_EQ(models->Released, (std::vector<std::int32_t>{31, 42})) << "destroying the pilot gives it back";
}

TEST_F(MenuAvatarTest, SupersededLateAndOrphanedModelsGoBackAtOnceAndAreNeverShown) {
    {
        SCOPED_TRACE("superseded by the same avatar's next request");
        Pilot p(models);
        p.Load(31);
        p.Load(42);
        // The result is ignored because this model is released, and so destroyed, inside the call.
        models->Arrive(0);
        EXPECT_EQ(models->Released, (std::vector<std::int32_t>{31}));
        EXPECT_EQ(p.avatar->Weapon(), nullptr);
        EXPECT_TRUE(p.avatar->IsLoadingWeapon) << "still waiting for the newer request";
        engine::GameObject& latest = models->Arrive(1);
        EXPECT_TRUE(p.Holds(latest, p.hand1));
        EXPECT_FALSE(p.avatar->IsLoadingWeapon);
        engine::Object::DestroyImmediate(p.object);
    }
    // Clears only the releases, including weapon 42 from the destroyed pilot. Requests keeps its
    // two entries, so the next block's request has index 2 and the last one's index 3.
    models->Released.clear();
    {
        SCOPED_TRACE("arriving after the pilot was deactivated");
        Pilot p(models);
        p.Load(31);
        p.object.SetActive(false);
        models->Arrive(2);
        EXPECT_EQ(models->Released, (std::vector<std::int32_t>{31}));
        // Refusing the model must still end the loading state, or the pilot would seem to wait for
        // an answer that has already come.
        EXPECT_FALSE(p.avatar->IsLoadingWeapon);
        EXPECT_EQ(p.avatar->Weapon(), nullptr);
        engine::Object::DestroyImmediate(p.object);
    }
    models->Released.clear();
    {
        SCOPED_TRACE("arriving after the pilot was destroyed");
        Pilot p(models);
        p.Load(55);
        engine::Object::DestroyImmediate(p.object);
        // The callback runs with no avatar left and still has to hand the model back to the
        // source.
        models->Arrive(3);
        EXPECT_EQ(models->Released, (std::vector<std::int32_t>{55}));
    }
}

TEST_F(MenuAvatarTest, AnInactivePilotAsksForNothingAndTwoPilotsLoadingTogetherKeepTheirOwnWeapons) {
    Pilot idle(models);
    idle.object.SetActive(false);
    // While inactive the load is dropped before it reaches the source, so no answer can follow
    // later.
    idle.Load(31);
    EXPECT_TRUE(models->Requests.empty());
    EXPECT_FALSE(idle.avatar->IsLoadingWeapon);

    Pilot left(models);
    Pilot right(models);
    left.Load(31);
    right.Load(42);
    // Answers in reverse order. The right pilot's request is the newest overall, but the left
    // one's is still the latest of its own avatar, so neither may be treated as superseded.
    engine::GameObject& rightWeapon = models->Arrive(1);
    engine::GameObject& leftWeapon = models->Arrive(0);
    EXPECT_TRUE(left.Holds(leftWeapon, left.hand1));
    EXPECT_TRUE(right.Holds(rightWeapon, right.hand1));
    EXPECT_TRUE(models->Released.empty());
}

TEST_F(MenuAvatarTest, LandingTakeOffAndWarpsWaitForAWeaponModelAndLandingRestoresTheScale) {
    Pilot p(models);
    p.object.GetTransform().SetLocalScale({0.0f, 0.0f, 0.0f});  // shrunk by its view while loading
    // Landing brings the scale from 0 back to 1 even though no weapon has been loaded yet.
    p.avatar->Land();
    EXPECT_FLOAT_EQ(p.object.GetTransform().GetLocalScale().y, 1.0f);
    p.avatar->WarpIn(false);
    EXPECT_FALSE(p.avatar->IsVisible) << "no weapon model yet";

    p.Load(31);
    models->Arrive(0);
    p.avatar->WarpIn(true);
    EXPECT_TRUE(p.avatar->IsVisible) << "a skipped warp-in still brings the weapon in";
    p.avatar->InPilotScreen = true;
    p.avatar->WarpOut();
    EXPECT_FALSE(p.avatar->IsVisible);
    p.avatar->Land();
    // Called by hand, since no engine step runs here to play the landing to its end.
    p.avatar->OnLandingAnimationComplete();
    EXPECT_TRUE(p.avatar->IsVisible) << "the end of the landing warps the weapon in";
    engine::Object::DestroyImmediate(p.object);
}

}  // namespace
}  // namespace skyrend::ui::test
