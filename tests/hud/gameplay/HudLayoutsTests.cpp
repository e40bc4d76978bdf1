// The HUD's trees come from their layouts (content/Ui/Hud*.json): each builds through the HUD's registry with
// no error logged, and the builders hand out every object the HUD's installers and views read.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "BuildPaths.h"
#include "data/staticdata/DataService.h"
#include "data/staticdata/RecordJson.h"
#include "data/staticdata/StaticData.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/SceneManager.h"
#include "engine/animation/Animator.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "foundation/di/Container.h"
#include "foundation/util/TweenInstaller.h"
#include "hud/chat/AnimatedChatEntry.h"
#include "hud/chat/ChatEntry.h"
#include "hud/chat/ChatMenuController.h"
#include "hud/chat/ChatMenuView.h"
#include "hud/controls/GameplayChallengeView.h"
#include "hud/controls/TouchHUDPackage.h"
#include "hud/feed/AwardMedal.h"
#include "hud/feed/FeedInstaller.h"
#include "hud/feed/KillFeed.h"
#include "hud/feed/ScreenFlash.h"
#include "hud/feed/ScrollingKillLog.h"
#include "hud/gameplay/GameplayHud.h"
#include "hud/gameplay/HudLayouts.h"
#include "hud/ingamemenu/EmojiRadialMenu.h"
#include "hud/ingamemenu/InGameMenu.h"
#include "hud/loadout/LoadoutInstaller.h"
#include "hud/loadout/LoadoutSlotInstaller.h"
#include "hud/loadout/LoadoutSlotView.h"
#include "hud/menu/SpectatorListView.h"
#include "hud/overlay/ChargeIndicator.h"
#include "hud/overlays/AnimatedWeaponCard.h"
#include "hud/overlays/CountdownTimerView.h"
#include "hud/overlays/EmojiBubble.h"
#include "hud/overlays/HUDView.h"
#include "hud/overlays/HealthHudView.h"
#include "hud/overlays/KillStreakView.h"
#include "hud/overlays/PlayerCard.h"
#include "hud/roundstate/ModeIntroView.h"
#include "hud/roundstate/TeamCountdownView.h"
#include "hud/scoreboard/GameEnd.h"
#include "hud/scoreboard/ReconnectDialogs.h"
#include "hud/scoreboard/ScoreboardHeader.h"
#include "hud/scoreboard/ScoreboardInstaller.h"
#include "hud/scoreboard/ScoreboardViewV2.h"
#include "hud/state/InGameRespawn.h"
#include "localization/catalogue/Loc.h"
#include "support/EngineTestSupport.h"
#include "ui/layout/UiLayoutBuilder.h"
#include "ui/layout/UiLayouts.h"

namespace skyrend::hud {
namespace {

// What a built tree handed out, by the name the HUD reads it under.
using Handed = std::vector<std::pair<std::string, const void*>>;

// Returns names instead of asserting on each pointer, so one comparison with an empty vector
// reports every null object at once. The order of the list is kept, and a name shared by several
// rows, such as "Challenges.Entry", comes back once for each null row.
std::vector<std::string> Missing(const Handed& objects) {
    std::vector<std::string> missing;
    for (const auto& [name, object] : objects)
        if (object == nullptr) missing.push_back(name);
    return missing;
}

// Gives each test an engine, a log capture, the HUD's layouts and a canvas to build under. A test
// builds a tree, either straight from `layouts` or through one of the HUD's builders, gathers the
// pointers it handed out and passes them to Missing. TearDown adds a second condition to every
// test: a tree whose pointers are all present still fails if building or using it logged an error.
class HudLayoutsTest : public ::testing::Test {
protected:
    // Runs even when a fatal assertion has ended the test body early, so the logged errors appear
    // next to that failure and may explain it. Warnings and plain messages are let through.
    void TearDown() override {
        std::vector<std::string> errors;
        for (const auto& entry : log.Entries())
            if (entry.type == engine::LogType::Error || entry.type == engine::LogType::Exception)
                errors.push_back(entry.message);
        // Comparing the messages themselves, not their number, prints the text of each error when
        // this fails.
        EXPECT_EQ(errors, std::vector<std::string>{}) << "nothing is logged as an error";
    }

    // The order of these fields matters. The canvas is a game object created by its own
    // initialiser, so the engine has to exist by then, and since fields are destroyed in reverse,
    // the engine goes last.
    engine::Engine engine;
    engine::test::LogCapture log;
    // Shared because the builders hand the layouts on in their results as `Layouts`, and rows are
    // still made from them after the build.
    std::shared_ptr<HudLayouts> layouts = HudLayouts::Own();
    // A reference has to be bound when it is initialised, so the object is made and given its
    // components inside a lambda called on the spot. The reference does not own the canvas.
    engine::GameObject& canvas = []() -> engine::GameObject& {
        engine::GameObject& made = engine::GameObject::Create("Canvas");
        engine::ui::EnsureRectTransform(made);
        made.AddComponent<engine::ui::Canvas>();
        return made;
    }();

    // The first slot of the loadout panel built from its layout; nullptr when there is none.
    LoadoutSlotView* FirstLoadoutSlot() {
        engine::GameObject* panel = layouts->Instantiate(LoadoutInstaller::Layout, canvas.GetTransform());
        LoadoutPanelParts parts;
        // The order of the checks matters: the panel must exist before it is dereferenced, and
        // TakeParts must have filled Slots before they are looked at.
        if (panel == nullptr || !TakeParts(*panel, parts) || parts.Slots.empty()) return nullptr;
        return parts.Slots.front();
    }
};

TEST_F(HudLayoutsTest, EveryHudLayoutBuildsThroughTheHudsRegistry) {
    // Counts the layouts tried, whether or not they build, so a failed build does not also upset
    // the total below.
    int built = 0;
    for (const auto& file :
         std::filesystem::directory_iterator(std::filesystem::path(SKYREND_CONTENT_DIR) / "Ui")) {
        const std::string name = file.path().stem().string();
        // The prefix test is case-sensitive and runs on the name without its extension, which is
        // also the name Instantiate takes: HudX.json would be built as HudX.
        if (file.path().extension() != ".json" || !name.starts_with("Hud")) continue;
        EXPECT_NE(layouts->Instantiate(name, canvas.GetTransform()), nullptr) << name;
        ++built;
    }
    // A loop that matched no file would pass, so the total is fixed. Adding or removing a Hud
    // layout means changing this number.
    EXPECT_EQ(built, 27);
}

TEST_F(HudLayoutsTest, TheGameplayHudHandsOutEveryObjectItsInstallerAndViewsRead) {
    engine::Scene& scene = engine::SceneManager::GetActiveScene();
    // The `false` asks for the desktop HUD; the touch one is built at the end of the test from the
    // same layouts.
    const GameplayHudObjects o = GameplayHudBuilder::Build(scene, false, layouts);
    // These five are dereferenced without a check further down, so the test stops here if one is
    // null. Most other parents are tested inside the list and reported by name instead.
    ASSERT_NE(o.Hud, nullptr);
    ASSERT_NE(o.Chat, nullptr);
    ASSERT_NE(o.Emoji, nullptr);
    ASSERT_NE(o.Challenges, nullptr);
    ASSERT_NE(o.PlayerCard, nullptr);
    // A part whose parent is null is entered as null too, so one lost object can bring several
    // names: without PauseMenu the list reports PauseMenu and its three parts, four names in all.
    Handed objects = {
        {"Root", o.Root},
        {"Layouts", o.Layouts.get()},
        {"Hud", o.Hud},
        {"PrimaryGauge", o.PrimaryGauge},
        {"SecondaryGauge", o.SecondaryGauge},
        {"DodgeGauge", o.DodgeGauge},
        {"Health", o.Health},
        {"HealthImages", o.HealthImages},
        {"Countdown", o.Countdown},
        {"TeamCountdown", o.TeamCountdown},
        {"ModeIntro", o.ModeIntro},
        {"Respawn", o.Respawn},
        {"MenuRow", o.MenuRow},
        {"PauseMenu", o.PauseMenu},
        {"Chat", o.Chat},
        {"ChatView", o.ChatView},
        {"Emoji", o.Emoji},
        {"PlayerCard", o.PlayerCard},
        {"Reticle", o.Reticle},
        {"KillStreak", o.KillStreak},
        {"Challenges", o.Challenges},
        {"Hud.WeaponButtonsRootCanvas", o.Hud->WeaponButtonsRootCanvas},
        {"Hud.CarryingBombAnimator", o.Hud->CarryingBombAnimator},
        {"Health.Animator", o.Health ? o.Health->Animator : nullptr},
        {"Countdown.TimerText", o.Countdown ? o.Countdown->TimerText : nullptr},
        {"Countdown.CounterAnimator", o.Countdown ? o.Countdown->CounterAnimator : nullptr},
        {"Countdown.FightBannerRoot", o.Countdown ? o.Countdown->FightBannerRoot : nullptr},
        {"TeamCountdown.Card", o.TeamCountdown ? o.TeamCountdown->Card : nullptr},
        {"ModeIntro.MutatorBackground", o.ModeIntro ? o.ModeIntro->MutatorBackground : nullptr},
        {"Respawn.RespawnTextObject", o.Respawn ? o.Respawn->RespawnTextObject : nullptr},
        {"Respawn.RespawnAnimator", o.Respawn ? o.Respawn->RespawnAnimator : nullptr},
        {"KillStreak.KillStreakAnimator", o.KillStreak ? o.KillStreak->KillStreakAnimator : nullptr},
        {"KillStreak.KillStreakFlameAnimator",
         o.KillStreak ? o.KillStreak->KillStreakFlameAnimator : nullptr},
        {"MenuRow.CanvasGroup", o.MenuRow ? o.MenuRow->CanvasGroup : nullptr},
        {"MenuRow.EmojiButton", o.MenuRow ? o.MenuRow->EmojiButton : nullptr},
        {"PauseMenu.HowToPlayButton", o.PauseMenu ? o.PauseMenu->HowToPlayButton : nullptr},
        {"PauseMenu.ContainerCanvasGroup", o.PauseMenu ? o.PauseMenu->ContainerCanvasGroup : nullptr},
        {"PauseMenu.Background", o.PauseMenu ? o.PauseMenu->Background : nullptr},
        {"ChatView.Input", o.ChatView ? o.ChatView->Input : nullptr},
        {"ChatView.Content", o.ChatView ? o.ChatView->Content : nullptr},
        {"Emoji.ExternalTouchArea", o.Emoji->ExternalTouchArea},
        {"PlayerCard.BadgeImage", o.PlayerCard->BadgeImage},
        {"PlayerCard.WeaponCardView", o.PlayerCard->WeaponCardView},
        {"Challenges.HeaderText", o.Challenges->HeaderText},
        {"Challenges.Animator", o.Challenges->Animator},
    };
    for (const GameplayChallengeListEntry* row : o.Challenges->ChallengeEntries) {
        objects.emplace_back("Challenges.Entry", row);
        // The null row has just been recorded, so only its parts are skipped.
        if (row == nullptr) continue;
        objects.emplace_back("Challenges.Entry.ProgressSlider", row->ProgressSlider);
        objects.emplace_back("Challenges.Entry.Animator", row->Animator);
    }
    EXPECT_EQ(Missing(objects), std::vector<std::string>{});
    // An empty list would add no names and so pass the check for missing objects; the size has to
    // be checked separately.
    EXPECT_EQ(o.Challenges->ChallengeEntries.size(), 3u);
    // The HUD view reads the gauges and the badge the builder hands out; the chat controller its view.
    EXPECT_EQ(o.Hud->PrimaryCharge, o.PrimaryGauge);
    // Addresses are compared because two different gauges would both have passed the null check,
    // while the view would be updating one that the rest of the HUD does not hold.
    EXPECT_EQ(o.Hud->SecondaryCharge, o.SecondaryGauge);
    EXPECT_EQ(o.Hud->DodgeCharge, o.DodgeGauge);
    EXPECT_EQ(o.Hud->KillStreakView, o.KillStreak);
    EXPECT_EQ(o.Chat->View, o.ChatView);
    EXPECT_EQ(o.Touch, nullptr) << "no touch controls on the desktop";
    // The emoji picks in the order of their ids, each a button.
    ASSERT_EQ(o.Emoji->Choices.size(), 4u);
    // Ids start at 1 while the vector starts at 0: the pick at index 0 has id 1 and the one at
    // index 3 has id 4.
    for (std::size_t i = 0; i < o.Emoji->Choices.size(); ++i) {
        EXPECT_EQ(o.Emoji->Choices[i].EmojiID, static_cast<std::int32_t>(i + 1));
        EXPECT_NE(o.Emoji->Choices[i].Button, nullptr) << i;
    }
    // The chat's lines are made from their row layouts under the history.
    ASSERT_TRUE(o.Chat->MakeEntry && o.Chat->MakeAnimatedEntry);
    const ChatEntry* line = o.Chat->MakeEntry();
    ASSERT_NE(line, nullptr);
    EXPECT_NE(line->ChatText, nullptr);
    EXPECT_EQ(line->GetTransform().GetParent(), &o.ChatView->Content->GetTransform());
    const AnimatedChatEntry* emoji = o.Chat->MakeAnimatedEntry();
    ASSERT_NE(emoji, nullptr);
    EXPECT_TRUE(emoji->ChatText && emoji->Image && emoji->EmojiLabel);

    // This second HUD goes into the same scene as the first and differs only in the flag, so the
    // touch controls can come from nothing else.
    const GameplayHudObjects touch = GameplayHudBuilder::Build(scene, true, layouts);
    EXPECT_NE(touch.Touch, nullptr) << "the touch controls on touch screens";
}

// The gamepad's ring comes hidden with an entry per emoji of the picker, in the picker's order, each with
// its label and its own highlight.
TEST_F(HudLayoutsTest, TheEmojiRingHasAnEntryPerEmojiInThePickersOrder) {
    EmojiRadialMenu* ring = EmojiRadialMenuInstaller::Build(canvas, *layouts);
    ASSERT_NE(ring, nullptr);
    EXPECT_FALSE(ring->IsVisible());
    EXPECT_NE(ring->RingGroup, nullptr);
    ASSERT_NE(ring->_radialSelector, nullptr);
    // The direct parent is compared, so a selector nested one level deeper in the container would
    // fail.
    EXPECT_EQ(ring->_radialSelector->GetTransform().GetParent(), &ring->_radialContainer->GetTransform());
    // The sizes must agree before the loop, which indexes the ring's entries by the positions of
    // EmojiLabels.
    ASSERT_EQ(ring->_emojiSelections.size(), EmojiLabels.size());
    for (std::size_t i = 0; i < EmojiLabels.size(); ++i) {
        const EmojiRadialEntry* entry = ring->_emojiSelections[i];
        ASSERT_NE(entry, nullptr);
        // Numbered from 1 like the picker's EmojiID, so the entry at index 0 stands for emoji 1.
        EXPECT_EQ(entry->EmojiNumber(), static_cast<std::int32_t>(i + 1));
        ASSERT_NE(entry->_selectedGO, nullptr);
        // Being a direct child of this entry shows that the highlight is not one object shared by
        // the whole ring.
        EXPECT_EQ(entry->_selectedGO->GetTransform().GetParent(), &entry->GetTransform());
        const auto* label = ui::FindUiNode(entry->GetGameObject(), "Label")->GetComponent<engine::ui::Text>();
        EXPECT_EQ(label->GetText(), EmojiLabels[i]);
    }
}

// The loadout panel: a slot per loadout in order, each with its face button, its two weapon cards on their
// own buttons and its two frames, which come hidden.
TEST_F(HudLayoutsTest, TheLoadoutPanelHandsOutASlotPerLoadoutWithItsCardsAndFrames) {
    engine::GameObject* panel = layouts->Instantiate(LoadoutInstaller::Layout, canvas.GetTransform());
    ASSERT_NE(panel, nullptr);
    LoadoutPanelParts parts;
    // The parts are read only after TakeParts has reported success.
    ASSERT_TRUE(TakeParts(*panel, parts));
    EXPECT_NE(parts.Group, nullptr);
    ASSERT_EQ(parts.Slots.size(), static_cast<std::size_t>(LoadoutInstaller::SlotCount));
    for (std::size_t i = 0; i < parts.Slots.size(); ++i) {
        const LoadoutSlotView* slot = parts.Slots[i];
        ASSERT_NE(slot, nullptr);
        // The slot holds its cards through a more general type. The cast gives null for any other
        // kind of card, and the list below then reports it as missing.
        const auto* primary = dynamic_cast<const WeaponCard*>(slot->PrimaryWeaponCard);
        const auto* secondary = dynamic_cast<const WeaponCard*>(slot->SecondaryWeaponCard);
        // Slots are named from 0 in panel order, so this also catches slots handed out in the
        // wrong order.
        EXPECT_EQ(slot->GetGameObject().GetName(), "LoadoutSlot" + std::to_string(i));
        const Handed objects = {
            {"SlotButton", slot->SlotButton},
            {"PrimaryButton", slot->PrimaryButton},
            {"SecondaryButton", slot->SecondaryButton},
            {"PrimaryWeaponCard", primary},
            {"SecondaryWeaponCard", secondary},
            {"PrimaryWeaponCard.NameText", primary ? primary->NameText : nullptr},
            {"SecondaryWeaponCard.TypeText", secondary ? secondary->TypeText : nullptr},
            {"PrimaryWeaponCard.CanvasGroup", primary ? primary->CanvasGroup : nullptr},
            {"SelectedFrame", slot->SelectedFrame},
            {"HighlightedFrame", slot->HighlightedFrame},
        };
        EXPECT_EQ(Missing(objects), std::vector<std::string>{}) << i;
        // EXPECT does not end the test, so a slot without its button or frame, already reported
        // above, is passed over before these are dereferenced.
        if (slot->PrimaryButton == nullptr || slot->SelectedFrame == nullptr) continue;
        // The button and the card are components of one game object, not a parent and its child.
        EXPECT_EQ(&slot->PrimaryButton->GetGameObject(), &primary->GetGameObject());
        // ActiveSelf reads the frame's own flag, so the result does not depend on whether the
        // panel around it is shown.
        EXPECT_FALSE(slot->SelectedFrame->ActiveSelf());
        EXPECT_FALSE(slot->HighlightedFrame->ActiveSelf());
        ASSERT_NE(slot->SlotButton->GetGameObject().GetComponent<LoadoutSlotHover>(), nullptr);
        // A hover component wired to a neighbouring slot would still be non-null, so its target is
        // compared by address.
        EXPECT_EQ(slot->SlotButton->GetGameObject().GetComponent<LoadoutSlotHover>()->Slot, slot);
    }
}

// A loadout slot filled from the shipped static data names each weapon once: its card's second line is the
// category of the weapon's type, since a weapon carries its type's name.
TEST_F(HudLayoutsTest, ALoadoutCardNamesItsWeaponOnceAndItsTypesCategoryBelow) {
    auto staticData = std::make_shared<data::DataService>(nullptr);
    std::ifstream file(std::string(SKYREND_CONTENT_DIR) + "/StaticData/StaticData.json");
    // The two iterators read the stream from its start to its end, giving the parser the whole
    // file as one string.
    staticData->Configure(data::ParseRecord<data::StaticData>(
        std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>())));
    LoadoutSlotView* first = FirstLoadoutSlot();
    ASSERT_NE(first, nullptr);
    LoadoutSlotView& slot = *first;
    auto* primary = dynamic_cast<WeaponCard*>(slot.PrimaryWeaponCard);
    auto* secondary = dynamic_cast<WeaponCard*>(slot.SecondaryWeaponCard);
    ASSERT_TRUE(primary && secondary);
    // A bit set of the kinds already tested: 1 for a primary weapon, 2 for a secondary. One weapon
    // of each kind is enough, so later ones of the same kind are skipped.
    int checked = 0;
    for (const auto& weapon : *staticData->Weapons()) {
        const auto type = staticData->GetWeaponType(weapon->WeaponTypeID);
        const auto category = type ? staticData->GetWeaponTypeCategory(type->CategoryID) : nullptr;
        // Testing the category first keeps a null type from being dereferenced, since without a
        // type there is no category. With `checked` at 1, another primary gives 1 & 1 and is
        // skipped, while a secondary gives 1 & 2, which is 0, and is tested.
        if (!category || (type->IsPrimary ? checked & 1 : checked & 2)) continue;
        checked |= type->IsPrimary ? 1 : 2;
        // No installer has run on this panel, so the cards are given their data by hand, and
        // before the slot is configured from it.
        for (WeaponCard* card : {primary, secondary}) card->DataService = staticData;
        // The same weapon goes into both places, so each kind is tried on both cards.
        slot.ConfigureGameplaySlot(0, weapon.get(), weapon.get());
        for (const WeaponCard* card : {primary, secondary}) {
            const std::string name = card->NameText->GetText();
            // The expected text passes through the same lookup as the card's, so the test holds
            // whether or not a translation is loaded.
            EXPECT_EQ(name, Loc::TranslateOrKey(weapon->Name));
            EXPECT_EQ(card->TypeText->GetText(), Loc::TranslateOrKey(category->Name)) << name;
            // Searching for the name is stricter than comparing the two lines: a second line that
            // merely contained the name would fail as well.
            EXPECT_EQ(card->TypeText->GetText().find(name), std::string::npos) << "the name twice: " << name;
        }
    }
    // 3 is both bits, 1 | 2. Without this, data in which no weapon has a category would pass with
    // nothing compared.
    EXPECT_EQ(checked, 3) << "a primary and a secondary weapon with a category";
}

// The slot installer wires each of the panel's cards into the scene: it switches the card on and gives it
// the scene's static data and tweens, and from then on the scene ticks it, so a used loadout's cards really
// fade on screen (and come back at once).
TEST_F(HudLayoutsTest, TheLoadoutSlotsInstallerGivesItsCardsTheScenesServicesSoTheyFade) {
    LoadoutSlotView* slot = FirstLoadoutSlot();
    ASSERT_NE(slot, nullptr);
    auto* installer = slot->GetGameObject().GetComponent<LoadoutSlotInstaller>();
    ASSERT_NE(installer, nullptr);
    ASSERT_EQ(installer->WeaponCards.size(), 2u);
    auto staticData = std::make_shared<data::DataService>(nullptr);
    // A single weapon is enough; its id, 7, is what the slot is configured with below.
    staticData->Configure(data::ParseRecord<data::StaticData>(
        R"({"weapons": [{"id": 7, "name": "weapon.Blaster", "rarity_id": 1}]})"));
    zarvo::Container container;
    // Bound under the interface as a ready instance, so the cards can be checked for holding this
    // very object.
    container.Bind<data::IDataService>().AsSingle(std::shared_ptr<data::IDataService>(staticData));
    // The data and the tweens have to be in the container before the slot installer runs, since it
    // supplies the cards from there.
    canvas.AddComponent<zarvo::TweenInstaller>().InstallBindings(container);
    // Switched off beforehand, so that the active state checked below can only come from the
    // installer.
    for (engine::GameObject* node : installer->WeaponCards) node->SetActive(false);
    installer->InstallBindings(container);

    std::vector<const WeaponCard*> cards;
    for (engine::GameObject* node : installer->WeaponCards) {
        EXPECT_TRUE(node->ActiveSelf()) << node->GetName();
        const auto* card = node->GetComponent<WeaponCard>();
        ASSERT_NE(card, nullptr);
        ASSERT_NE(card->CanvasGroup, nullptr);
        EXPECT_EQ(card->DataService, staticData);
        cards.push_back(card);
    }
    // The installer's first card is the slot's primary one, which the name check below relies on.
    EXPECT_EQ(cards[0], dynamic_cast<WeaponCard*>(slot->PrimaryWeaponCard));
    // Both sevens are the weapon's id, for the primary and the secondary card.
    slot->ConfigureArmorySlot(0, 7, 7, false, 0, 0);
    EXPECT_EQ(cards[0]->NameText->GetText(), "weapon.Blaster") << "by id, through the scene's static data";

    slot->SetDisabled();
    // The fade takes time: 12 steps of 0.1 advance the engine by 1.2, after which both cards must
    // be within 0.02 of 0.3.
    for (int frame = 0; frame < 12; ++frame) engine.Step(0.1f);
    for (const WeaponCard* card : cards) EXPECT_NEAR(card->CanvasGroup->alpha, 0.3f, 0.02f);
    slot->SetEnabled();
    // One step is all the return gets, so a gradual one, like the fade before it, would still be
    // short of 1 and fail the tighter tolerance.
    engine.Step(0.1f);
    for (const WeaponCard* card : cards) EXPECT_NEAR(card->CanvasGroup->alpha, 1.0f, 1e-4f);
}

TEST_F(HudLayoutsTest, TheScoreboardHandsOutEveryObjectAndItsRowsTemplates) {
    const ScoreboardObjects o = ScoreboardInstaller::Build(canvas, layouts);
    // The three views asserted here are dereferenced freely in the list; the remaining parents are
    // tested there and reported by name.
    ASSERT_NE(o.View, nullptr);
    ASSERT_NE(o.SurvivalView, nullptr);
    ASSERT_NE(o.End, nullptr);
    Handed objects = {
        {"View", o.View},
        {"SurvivalView", o.SurvivalView},
        {"GameOverLocation", o.GameOverLocation},
        {"End", o.End},
        {"Spectators", o.Spectators},
        {"Header", o.Header},
        {"Reconnect", o.Reconnect},
        {"PauseDialog", o.PauseDialog},
        {"Layouts", o.Layouts.get()},
        {"View.Panel", o.View->Panel},
        {"View.ListParent", o.View->ListParent},
        {"View.SpectateButton", o.View->SpectateButton},
        {"View.HeaderTemplate", o.View->HeaderTemplate},
        {"View.JoinButtonTemplate", o.View->JoinButtonTemplate},
        {"View.PlaceholderTemplate", o.View->PlaceholderTemplate},
        {"SurvivalView.TotalScoreText", o.SurvivalView->TotalScoreText},
        {"SurvivalView.ResumeButton", o.SurvivalView->ResumeButton},
        {"End.Banner", o.End->Banner},
        {"End.Animator", o.End->Animator},
        {"End.OutcomeText", o.End->OutcomeText},
        {"Spectators.Text", o.Spectators ? o.Spectators->Text : nullptr},
        {"Header.GameModeIcon", o.Header ? o.Header->GameModeIcon : nullptr},
        {"Header.TimerText", o.Header ? o.Header->TimerText : nullptr},
        {"Reconnect.CanvasGroup", o.Reconnect ? o.Reconnect->CanvasGroup : nullptr},
        {"Reconnect.UploadArrow", o.Reconnect ? o.Reconnect->UploadArrow : nullptr},
        {"PauseDialog.TimerText", o.PauseDialog ? o.PauseDialog->TimerText : nullptr},
    };
    for (const SurvivalScoreboardWaveResultView* wave : o.SurvivalView->WaveResults) {
        objects.emplace_back("SurvivalView.Wave", wave);
        if (wave != nullptr) objects.emplace_back("SurvivalView.Wave.ResultGroup", wave->ResultGroup);
    }
    // An absent wave would leave no null entry behind, so the number of waves is compared with the
    // view's own maximum.
    EXPECT_EQ(o.SurvivalView->WaveResults.size(), static_cast<std::size_t>(SurvivalScoreboardView::MaxWaves));
    // Each row its view makes, and the pooled player row, from the row layouts.
    const auto copy = [](const engine::Prefab* prefab) -> engine::GameObject* {
        // A template is a prefab, so its components are looked for on a copy made here. A null
        // template is already in the list under its own name and must not be dereferenced.
        return prefab != nullptr ? &engine::Object::Instantiate(*prefab) : nullptr;
    };
    const auto* header = ui::At<ScoreboardTeamHeader>(copy(o.View->HeaderTemplate));
    const auto* join = ui::At<ScoreboardJoinButton>(copy(o.View->JoinButtonTemplate));
    const auto* slot = ui::At<engine::ui::Image>(copy(o.View->PlaceholderTemplate));
    const auto* row = ui::At<ScoreboardEntryView>(
        copy(&layouts->RowTemplate(ScoreboardInstaller::EntryLayout, ScoreboardInstaller::EntryName)));
    objects.insert(objects.end(), {{"HeaderTemplate's ScoreboardTeamHeader", header},
                                   {"JoinButtonTemplate's ScoreboardJoinButton", join},
                                   {"PlaceholderTemplate's Image", slot},
                                   {"EntryTemplate's ScoreboardEntryView", row}});
    // Parts are added only when their row was found; a row that was not is already listed by its
    // own name.
    if (join != nullptr) objects.emplace_back("JoinButton.Button", join->Button);
    if (row != nullptr) objects.emplace_back("Entry.PlacementText", row->PlacementText);
    EXPECT_EQ(Missing(objects), std::vector<std::string>{});
    // The header and the player row are held to the same column count, so that every title has a
    // value to stand over.
    if (header != nullptr) {
        EXPECT_EQ(header->TitleTexts.size(), static_cast<std::size_t>(ScoreboardColumnCount));
    }
    if (row != nullptr) {
        EXPECT_EQ(row->ColumnTexts.size(), static_cast<std::size_t>(ScoreboardColumnCount));
    }
}

TEST_F(HudLayoutsTest, TheFeedHandsOutEveryObjectAndItsRowsTemplates) {
    // Put under the canvas before the feed is built. Without an earlier sibling, finding the flash
    // in first place at the end would prove nothing.
    engine::GameObject& first = engine::GameObject::Create("HudTexts");
    first.GetTransform().SetParent(&canvas.GetTransform(), false);
    const FeedObjects o = FeedInstaller::Build(canvas, layouts);
    // Both are dereferenced below, the flash once more after the list.
    ASSERT_NE(o.Flash, nullptr);
    ASSERT_NE(o.Score, nullptr);
    // RowTemplate returns a reference, so unlike the scoreboard's copy this one has no null
    // template to handle.
    const auto copy = [&](const char* layout, const char* name) {
        return &engine::Object::Instantiate(layouts->RowTemplate(layout, name));
    };
    const auto* line = ui::At<AwardKill>(copy(FeedInstaller::AwardLineLayout, FeedInstaller::AwardLineName));
    const auto* medal = ui::At<AwardMedal>(copy(FeedInstaller::MedalLayout, FeedInstaller::MedalName));
    const auto* logLine =
        ui::At<KillLogEntry>(copy(FeedInstaller::KillLogEntryLayout, FeedInstaller::KillLogEntryName));
    Handed objects = {
        {"KillFeed", o.KillFeed},
        {"KillFeedGroup", o.KillFeedGroup},
        {"Score", o.Score},
        {"MedalRow", o.MedalRow},
        {"KillLog", o.KillLog},
        {"Flash", o.Flash},
        {"Announcer", o.Announcer},
        {"Layouts", o.Layouts.get()},
        {"Score.CanvasGroup", o.Score->CanvasGroup},
        {"Score._text", o.Score->_text},
        {"Flash._flashImage", o.Flash->_flashImage},
        {"AwardLineTemplate's AwardKill", line},
        {"MedalTemplate's AwardMedal", medal},
        {"KillLogEntryTemplate's KillLogEntry", logLine},
        {"AwardKill._description", line ? line->_description : nullptr},
        {"AwardMedal.Animator", medal ? medal->Animator : nullptr},
        {"KillLogEntry.Group", logLine ? logLine->Group : nullptr},
        {"KillLogEntry.PrefixImage", logLine ? logLine->PrefixImage : nullptr},
    };
    EXPECT_EQ(Missing(objects), std::vector<std::string>{});
    // "HudTexts" held index 0 before the build, so the flash can be there only if the builder
    // placed it ahead of what the canvas already had.
    EXPECT_EQ(&canvas.GetTransform().GetChild(0), &o.Flash->GetTransform())
        << "the tint is under the HUD's texts";
}

}  // namespace
}  // namespace skyrend::hud
