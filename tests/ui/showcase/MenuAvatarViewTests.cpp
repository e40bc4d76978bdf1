// The pilot stage's load sequencing against recording pilots and weapon models: the first pilot shown at
// once with its weapon, the same ids answered at once, a weapon change that keeps the pilot, a pilot
// superseded while it loads, no weapon, poses asked for before a pilot, the drag lock after a landing, and
// the reference counter.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RecordingPilots.h"
#include "ShowcaseTestSupport.h"
#include "engine/GameObject.h"
#include "foundation/di/Installers.h"
#include "presentation/pawns/PawnBones.h"
#include "ui/showcase/MenuAvatarView.h"

namespace skyrend::ui::test {
namespace {

// Runs the pilot stage frame by frame and checks the order in which it loads, shows and gives back
// pilots and weapons. The fake pilots and weapons write to the one journal this struct inherits,
// so Calls holds their requests and releases in a single sequence. A test calls Set, steps frames
// so the stage's routine can proceed, answers with Arrive and steps again. Completion is seen from
// two sides: the loaded callback count and the reference counter's toggles, which turn on for a
// load and off when it ends.
struct Stage : Journal {
    std::unique_ptr<engine::Engine> engine = MakeHeadlessEngine();
    // Passing this so early is sound because the Journal base is constructed before any member.
    std::shared_ptr<Weapons> weapons = std::make_shared<Weapons>(this);
    std::shared_ptr<Pilots> pilots = std::make_shared<Pilots>(this, weapons);
    engine::GameObject& host = engine::GameObject::Create("Routines");
    engine::GameObject& root = engine::GameObject::Create("Stage");
    MenuAvatarShowcase& showcase = engine::GameObject::Create("Showcase").AddComponent<MenuAvatarShowcase>();
    ReferenceCounter counter;
    std::vector<bool> toggles;
    int loaded = 0;

    Stage() {
        auto* starter = &host.AddComponent<zarvo::CoroutineStarter>();
        // The game object owns the starter component, so the shared pointer gets a deleter that
        // does nothing; a normal one would delete it a second time.
        showcase.Routines =
            std::shared_ptr<zarvo::CoroutineStarter>(starter, [](zarvo::CoroutineStarter*) {});
        showcase.Pilots = pilots;
        showcase.RootTransform = &root.GetTransform();
        // Captures this, as does the callback in Set, so a Stage must not be moved.
        counter.StateToggled.Add([this](bool on) { toggles.push_back(on); });
    }
    void Set(std::int32_t avatar, std::int32_t weapon, bool skip = false) {
        showcase.SetAvatarAndWeapon(
            avatar, weapon, [this](MenuAvatar&) { ++loaded; }, &counter, skip);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine->Step(0.016f);
    }
};

TEST(MenuAvatarShowcase, TheFirstPilotShowsWithItsWeaponAndTheSameIdsAnswerAtOnce) {
    Stage s;
    s.Set(7, 31);
    // The pilot is requested alone; the weapon's request follows only after the pilot has arrived.
    s.Frames(2);
    EXPECT_EQ(s.Calls, (std::vector<std::string>{"load pilot 7"}));
    EXPECT_EQ(s.toggles, (std::vector<bool>{true}));
    MenuAvatar& pilot = s.pilots->Arrive();
    s.Frames(2);
    EXPECT_EQ(pilot.Transform().GetLocalScale().x, 0.0f) << "kept invisible while the weapon loads";
    EXPECT_EQ(s.Calls.back(), "load weapon 31");
    s.weapons->Arrive();
    s.Frames(2);
    EXPECT_EQ(s.loaded, 1);
    EXPECT_EQ(pilot.Transform().GetParent(), &s.root.GetTransform());
    EXPECT_EQ(pilot.Transform().GetLocalScale().x, 1.0f);
    EXPECT_TRUE(pilot.IsVisible) << "the first pilot shows without a warp-in";
    EXPECT_EQ(s.toggles, (std::vector<bool>{true, false}));

    // No frame runs before the check, so the callback must fire inside this call and no load may
    // be left running.
    s.Set(7, 31);
    EXPECT_EQ(s.loaded, 2) << "answered at once";
    EXPECT_FALSE(s.showcase.Loading());
}

TEST(MenuAvatarShowcase, AWeaponChangeKeepsThePilotAndASupersededPilotGoesBack) {
    Stage s;
    s.Set(7, 31);
    s.Frames(1);
    MenuAvatar& pilot = s.pilots->Arrive();
    s.Frames(1);
    s.weapons->Arrive();
    s.Frames(2);
    s.Calls.clear();

    s.Set(7, 42);
    // Checked before any frame is stepped, so both the release and the new request happen within
    // Set.
    EXPECT_EQ(s.Calls, (std::vector<std::string>{"release weapon 31", "load weapon 42"}))
        << "the old weapon first";
    s.Frames(1);
    EXPECT_EQ(pilot.Transform().GetLocalScale().x, 1.0f) << "the pilot is not shrunk";
    s.weapons->Arrive();
    s.Frames(2);
    EXPECT_EQ(s.Calls, (std::vector<std::string>{"release weapon 31", "load weapon 42"}));
    EXPECT_EQ(s.showcase.Avatar(), &pilot);
    EXPECT_TRUE(pilot.IsVisible) << "warped in, as after every load but the first";
    s.Calls.clear();

    // With -1 there is no weapon to load. The held weapon goes back before the pilot that carries
    // it, and only then is the new pilot requested.
    s.Set(8, -1);
    s.Frames(1);
    EXPECT_EQ(s.Calls, (std::vector<std::string>{"release weapon 42", "release pilot 7", "load pilot 8"}))
        << "the shown pilot goes back against its own avatar";
    s.Set(9, -1);  // before pilot 8 arrived
    s.Frames(1);
    // Arrive takes no index here: the first call answers pilot 8 and the next one pilot 9. Pilot 8
    // now belongs to a replaced request and goes straight back.
    s.pilots->Arrive();  // pilot 8, for the older request
    EXPECT_EQ(s.Calls.back(), "release pilot 8");
    s.pilots->Arrive();  // pilot 9
    s.Frames(1);
    EXPECT_TRUE(s.showcase.Loading()) << "no weapon: one frame after the pilot shows";
    s.Frames(1);
    EXPECT_FALSE(s.showcase.Loading());
    EXPECT_EQ(s.showcase.Avatar()->GetGameObject().GetName(), "Pilot9");
    s.showcase.CleanUp();
    EXPECT_EQ(s.Calls.back(), "release pilot 9");
}

TEST(MenuAvatarShowcase, APoseAskedBeforeThePilotWaitsForItAndDragsWaitAfterALanding) {
    Stage s;
    s.showcase.SnapToScreenPose("Home", false);
    s.showcase.SnapToScreenPose("Armory", true);
    EXPECT_EQ(s.showcase.PendingPose(), "Armory") << "only the second is kept";
    s.Set(7, -1);
    s.Frames(1);
    s.pilots->Arrive();
    // No frame has run since the arrival, so the pose was applied within the Arrive call itself.
    EXPECT_FALSE(s.showcase.PendingPose().has_value()) << "applied when the pilot arrived";
    s.Frames(3);

    s.showcase.Land();
    EXPECT_FALSE(s.showcase.IsDragEnabled());
    // Ignored while the lock holds, so the speed stays 0 instead of becoming -3.
    s.showcase.DirectRotate(-3.0f);
    EXPECT_EQ(s.showcase.Avatar()->Spin().Speed(), 0.0f) << "locked right after the landing";
    s.Frames(180);  // 2.88 s
    EXPECT_TRUE(s.showcase.IsDragEnabled());
    s.showcase.DirectRotate(-3.0f);
    // Exactly -3, because no frame is stepped after the turn and so no decay has been applied.
    EXPECT_EQ(s.showcase.Avatar()->Spin().Speed(), -3.0f);

    // Switches off the root the pilots hang under, not the showcase object.
    s.root.SetActive(false);
    s.Set(8, -1);
    EXPECT_EQ(s.showcase.Avatar()->GetGameObject().GetName(), "Pilot7") << "an inactive stage loads nothing";
}

TEST(ReferenceCounter, TogglesOnlyAtZero) {
    ReferenceCounter counter;
    std::vector<bool> toggles;
    counter.StateToggled.Add([&toggles](bool on) { toggles.push_back(on); });
    // At zero this neither toggles nor goes negative; otherwise the first Increment below would
    // not reach 1 and report true.
    counter.Decrement();
    counter.Reset();
    EXPECT_TRUE(toggles.empty());
    counter.Increment();
    counter.Increment();
    counter.Decrement();
    EXPECT_EQ(toggles, (std::vector<bool>{true}));
    // The count goes 1, 2, 1 and is dropped to 0 here, so the single remaining reference is enough
    // for one off toggle.
    counter.Reset();
    EXPECT_EQ(toggles, (std::vector<bool>{true, false}));
    EXPECT_FALSE(counter.HasReference());
}

}  // namespace
}  // namespace skyrend::ui::test
