/*
 * Takes pop-ups from a factory's pool and checks how they are placed, filled and ended. A pop-up
 * ends when its child's animation event reports completion, or at a menu request if it was created
 * to close on one, and then returns to the pool. The tests keep one pop-up in use at a time, since
 * the fixture finds it by looking for an active one.
 */
#include "hud/overlays/TextPopup.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

#include "engine/GameObject.h"
#include "engine/Texture.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "hud/state/HudStateTestSupport.h"

namespace skyrend::hud {
namespace {

constexpr float Dt = 1.0f / 60.0f;

// A pop-up whose animated part is a child carrying the animation's end event.
const engine::Prefab& PopupTemplate() {
    // Static, because the factory is given the prefab's address, which must stay valid for as long
    // as any fixture uses it. The icon is the root's only child, which is why a test can reach the
    // animation event through child 0.
    static const engine::Prefab prefab("TextPopup", [](engine::GameObject& root) {
        auto& popup = root.AddComponent<TextPopup>();
        popup._text = &root.AddComponent<engine::ui::Text>();
        engine::GameObject& icon = engine::GameObject::Create("Icon");
        icon.GetTransform().SetParent(&root.GetTransform(), false);
        popup._image = &icon.AddComponent<engine::ui::Image>();
        icon.AddComponent<TextPopupAnimationEvent>()._popup = &popup;
    });
    return prefab;
}

class TextPopupTest : public ::testing::Test {
protected:
    TextPopupTest() { pops.Initialize(); }
    // Runs before the members are destroyed, so the pool is emptied while the engine and the menu
    // root still exist.
    ~TextPopupTest() override { pops.Dispose(); }
    void RequestMenu() { menus->Fire(app::ScreenTransitionType::Push, vireo::ScreenId{}, nullptr); }
    // Returns the first active pop-up, which is unambiguous only with one in use. With none it
    // throws, so the test fails there and does not go on with a bad reference.
    TextPopup& Only() {
        for (TextPopup* popup : pops.Objects())
            if (popup->Active()) return *popup;
        throw std::logic_error("no pop-up in use");
    }

    std::unique_ptr<engine::Engine> engine = test::MakeHeadlessEngine();
    engine::GameObject& menuRoot = engine::GameObject::Create("MenuRoot");
    std::shared_ptr<app::RequestActiveMenuSignal> menus = std::make_shared<app::RequestActiveMenuSignal>();
    // Comes after the engine, the menu root and the signal because it is built from them.
    UITextPopFactory pops{&PopupTemplate(), &menuRoot.GetTransform(), TextPopupFactoryInstaller::PoolSize,
                          menus};
};

TEST_F(TextPopupTest, APopupShowsItsTextUnderTheMenuRootAndItsIconOnlyWithASprite) {
    // The pool is already full before the first request.
    EXPECT_EQ(pops.Available(), 5);
    // A scale other than 1 shows which space is used: the position is the world point asked for,
    // while the local scale stays 1, so the pop-up grows with the menu. Keeping its world size
    // would have needed a local scale of 0.5.
    menuRoot.GetTransform().SetLocalScale({2.0f, 2.0f, 1.0f});
    pops.CreateNewPopText("+25", {3.0f, 4.0f, 0.0f}, nullptr, false);
    TextPopup& popup = Only();
    EXPECT_EQ(popup.Transform().GetParent(), &menuRoot.GetTransform());
    EXPECT_EQ(popup.Transform().GetPosition(), (engine::Vector3{3.0f, 4.0f, 0.0f}));
    EXPECT_EQ(popup.Transform().GetLocalScale(), (engine::Vector3{1.0f, 1.0f, 1.0f}));
    EXPECT_EQ(popup._text->GetText(), "+25");
    EXPECT_FALSE(popup._image->IsEnabled());
    // Ends the first pop-up so that Only finds the second one below.
    popup.EndPopupAnimation();

    auto sprite =
        engine::Sprite::Create(std::make_shared<engine::Texture2D>(2, 2), {0, 0, 2, 2}, {0.5f, 0.5f}, 2.0f);
    pops.CreateNewPopText("+7", {}, sprite, false);
    EXPECT_TRUE(Only()._image->IsEnabled());
    EXPECT_EQ(Only()._image->sprite, sprite);
}

TEST_F(TextPopupTest, APopupEndsWithItsAnimationOrAtAMenuChangeAfterItsFirstFrameWhenItClosesOnOne) {
    struct Case {
        bool closeOnMenuChange;
        int framesBeforeMenu;
        bool endedByMenu;
    };
    // A request in the frame of creation is ignored, one frame later it ends the pop-up, and
    // without the flag even three frames make no difference.
    for (const Case c : {Case{true, 0, false}, Case{true, 1, true}, Case{false, 3, false}}) {
        SCOPED_TRACE(::testing::Message() << c.closeOnMenuChange << " " << c.framesBeforeMenu);
        pops.CreateNewPopText("+1", {}, nullptr, c.closeOnMenuChange);
        TextPopup& popup = Only();
        int completions = 0;
        const engine::EventToken token =
            popup.AnimationComplete.Add([&completions](TextPopup&) { ++completions; });
        for (int i = 0; i < c.framesBeforeMenu; ++i) engine->Step(Dt);
        RequestMenu();
        EXPECT_EQ(popup.Active(), !c.endedByMenu);
        EXPECT_EQ(popup.IsFinishedPlaying(), c.endedByMenu);
        if (popup.Active()) {
            // The animation's last event ends it.
            popup.Transform()
                .GetChild(0)
                .GetGameObject()
                .GetComponent<TextPopupAnimationEvent>()
                ->PopupAnimationComplete();
            EXPECT_FALSE(popup.Active());
            EXPECT_TRUE(popup.IsFinishedPlaying());
        }
        // Whichever way it ended, completion is reported once.
        EXPECT_EQ(completions, 1);
        EXPECT_EQ(pops.GetTotalActive(), 0);
        // Back in the pool, it no longer hears menu changes.
        RequestMenu();
        EXPECT_EQ(completions, 1);
        // The pop-up lives on in the pool, while the handler refers to a counter local to this
        // round, so it has to be removed.
        popup.AnimationComplete.Remove(token);
    }
    // Three rounds have passed and all five are free again, so each round gave its pop-up back.
    EXPECT_EQ(pops.Available(), 5);
}

}  // namespace
}  // namespace skyrend::hud
