// The HUD's overlays as the installer binds them in the gameplay scene's container: the local pilot's
// health, as its pawn reports it, reaches the health overlay, and the killer's card shows the weapon of the
// kill on its weapon card.

#include <gtest/gtest.h>

#include <memory>

#include "data/staticdata/Weapon.h"
#include "engine/Engine.h"
#include "engine/SceneManager.h"
#include "engine/animation/Animator.h"
#include "engine/input/InputSystem.h"
#include "engine/text/TextLayout.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "foundation/di/Container.h"
#include "game/entities/PlayerEntity.h"
#include "hud/gameplay/GameplayHud.h"
#include "hud/overlays/HealthHudView.h"
#include "hud/overlays/PlayerCard.h"
#include "hud/roundstate/ModeIntroView.h"
#include "hud/state/InGameRespawn.h"
#include "online/client/GameSignals.h"
#include "presentation/pawns/PawnSignals.h"

namespace skyrend::hud {
namespace {

// Installs the gameplay HUD into a scene container whose parent holds the match's signals, then
// fires signals and reads what the overlays show. The constructor does all the wiring, so a test
// starts with the bound objects already created and reaches the overlays through `project`,
// `scene` and the pointers in `hud`. The mode card's test writes its text directly instead, and
// the respawn prompt's test builds its own engine without this fixture.
class GameplayHudOverlayTest : public ::testing::Test {
protected:
    GameplayHudOverlayTest() {
        // Both signals go into the parent container before anything in the scene is created, so
        // what the HUD resolves and what a test fires are the same objects.
        project.BindSelf<online::GameStateChangedSignal>();
        project.BindSelf<online::LocalPlayerKilledSignal>();
        auto& installer = engine::GameObject::Create("SceneContext").AddComponent<GameplayHudInstaller>();
        hud = GameplayHudBuilder::Build(engine::SceneManager::GetActiveScene(), false);
        // The installer binds the objects of this tree, so it needs them before InstallBindings.
        installer.Objects = hud;
        installer.InstallBindings(scene);
        // Listeners have to exist before a test fires: one created later would miss the signal.
        scene.CreateNoNLazyObjects();
    }
    ~GameplayHudOverlayTest() override {
        // The child goes first, while its parent's signals still exist.
        scene.Dispose();
        project.Dispose();
    }

    engine::Engine engine;
    zarvo::Container project;
    zarvo::Container scene{&project};
    GameplayHudObjects hud;
};

TEST_F(GameplayHudOverlayTest, TheLocalPilotsHealthDrivesTheDeadOverlayUntilTheRoundIsOver) {
    auto health = scene.Get<presentation::PlayerHealthChangedSignal>();
    ASSERT_NE(health, nullptr);
    ASSERT_NE(hud.Health, nullptr);
    engine::Animator* overlay = hud.Health->Animator;
    ASSERT_NE(overlay, nullptr);
    // The flag counts only on an enabled animator, so a parameter left true on a switched-off
    // overlay is not a visible death.
    const auto dead = [&] { return overlay->IsEnabled() && overlay->GetBool(HealthHudView::DeadParam); };
    EXPECT_FALSE(dead());

    health->Fire(0, 100);
    EXPECT_TRUE(dead());
    health->Fire(40, 100);
    EXPECT_FALSE(dead());
    EXPECT_FALSE(overlay->IsEnabled());

    // After the round is over a death shows nothing.
    project.Get<online::GameStateChangedSignal>()->Fire(game::GameState::GameOver);
    // The same values raised the overlay at the start, so only the state change can account for
    // the difference.
    health->Fire(0, 100);
    EXPECT_FALSE(dead());
}

TEST_F(GameplayHudOverlayTest, TheKillersCardShowsTheWeaponOfTheKillOnItsWeaponCard) {
    project.Get<online::GameStateChangedSignal>()->Fire(game::GameState::Progress);
    game::PlayerEntity killer;
    killer.PlayerName = "Ace";
    auto weapon = std::make_shared<data::Weapon>();
    weapon->ID = 3;
    weapon->Name = "Scatter";
    weapon->RarityID = 0;
    online::LocalPlayerKilledInfo kill;
    kill.Instigator = &killer;
    kill.Weapon = weapon;
    project.Get<online::LocalPlayerKilledSignal>()->Fire(kill);

    ASSERT_NE(hud.PlayerCard, nullptr);
    WeaponCard* card = hud.PlayerCard->WeaponCardView;
    ASSERT_NE(card, nullptr);
    EXPECT_TRUE(hud.PlayerCard->Visible());
    // This also fails when a parent of the card is switched off, which the card's own flag would
    // not show.
    EXPECT_TRUE(card->GetGameObject().ActiveInHierarchy());
    ASSERT_NE(card->NameText, nullptr);
    EXPECT_EQ(card->NameText->GetText(), "Scatter");
}

TEST_F(GameplayHudOverlayTest, TheModeCardShowsTheWholeGoalLine) {
    ASSERT_NE(hud.ModeIntro, nullptr);
    engine::ui::Text* goal = hud.ModeIntro->DescriptionText;
    ASSERT_NE(goal, nullptr);
    const std::string line = "Work with your team to take down the enemy. First team to 25 kills wins!";
    goal->SetText(line);
    // The layout is read only after the card is on and a frame has passed with the new text.
    hud.ModeIntro->Card->SetActive(true);
    engine.Step(0.1f);
    const engine::TextLayoutResult& layout = goal->Layout();
    ASSERT_GT(layout.fontSize, 0);
    EXPECT_EQ(layout.characters.size(), line.size()) << "every character is laid out";
    EXPECT_LE(layout.preferredHeight, goal->Rect().GetRect().height);
}

// The respawn prompt names what respawns: a tap on touch screens, a click (which it takes) on the desktop.
TEST(RespawnPromptWordsTest, TheDesktopPromptAsksForAClickAndATouchScreensForATap) {
    engine::InputSystem devices;
    engine::EngineConfig config;
    auto ui = std::make_unique<engine::ui::UiSystem>();
    // The input is set before the move below empties `ui`. `devices` is declared ahead of the
    // engine, so it outlives the UI system that points to it.
    ui->SetInput(&devices);
    config.ui = std::move(ui);
    engine::Engine engine(std::move(config));
    for (const bool touch : {false, true}) {
        const GameplayHudObjects hud =
            GameplayHudBuilder::Build(engine::SceneManager::GetActiveScene(), touch);
        ASSERT_NE(hud.Respawn, nullptr);
        const auto* words = hud.Respawn->RespawnTextObject->GetComponent<engine::ui::Text>();
        ASSERT_NE(words, nullptr);
        EXPECT_EQ(words->GetText(), touch ? "Tap to respawn" : "Click to respawn");
        EXPECT_EQ(hud.Respawn->Pointer, touch ? nullptr : &devices);
    }
}

}  // namespace
}  // namespace skyrend::hud
