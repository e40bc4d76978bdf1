// A menu preview in the game's composition, headless: its doubles stand in the project's container where
// the screens take their data, the first screen opens once the static data and the content services are
// ready, the screen shows the double's values (and an edit on the next read), and the host swaps screens
// without a stack, falling back to the start screen. The pop-up previews open their pop-up at once; the
// message box's buttons open it again. Space bursts the particle preview's attractor; the scroll list
// preview names its rows by a counter that never goes back.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/audio/MusicSignals.h"
#include "app/boot/MessageBox.h"
#include "app/scenes/SceneSignals.h"
#include "devtools/previews/MenuPreview.h"
#include "devtools/previews/PopupPreviews.h"
#include "devtools/previews/Previews.h"
#include "devtools/previews/VisualPreviews.h"
#include "effects/ParticleAttractor.h"
#include "engine/GameObject.h"
#include "engine/ParticleSystem.h"
#include "engine/SceneManager.h"
#include "engine/ui/Text.h"
#include "support/ComposedMenus.h"
#include "support/EngineTestSupport.h"
#include "ui/account/AccountPopups.h"
#include "ui/composition/OverlaysInstaller.h"
#include "ui/endround/EndRoundRewardsScreen.h"
#include "ui/menus/MenuView.h"
#include "ui/overlays/OtherMenuSystem.h"
#include "ui/social/SocialRows.h"
#include "ui/widgets/PooledScrollList.h"

namespace skyrend::devtools {
namespace {

// The pieces are looked up in the running scene after each load, so nothing in this fixture has to
// be reset between previews.
class MenuPreviewTest : public test::ComposedMenusTest {
protected:
    // Null until the preview scene has been brought up, so a caller that steps frames has to test
    // it.
    TestMenuBootLoader* Loader() const { return engine::FindObjectOfType<TestMenuBootLoader>(); }

    // Loads preview `name` and steps until its first screen opened.
    void Open(std::string_view name) {
        ASSERT_EQ(PreparePreview(name), std::optional<std::string>(MenuPreviewScene));
        engine::SceneManager::LoadScene(MenuPreviewScene);
        // The null test comes first because the loader appears only after some frames. The loop
        // gives up after 300 frames, and the assertions below then tell a missing loader from one
        // that is still waiting.
        for (int frame = 0; frame < 300 && !(Loader() != nullptr && Loader()->Navigated()); ++frame) Frame();
        ASSERT_NE(Loader(), nullptr);
        ASSERT_TRUE(Loader()->Navigated())
            << "api " << Loader()->ApiConnected() << " services " << Loader()->ServicesLoaded();
        // One more frame after the navigation, so the screen can fill itself from the doubles.
        Frame();
    }

    // The names on the leaderboard's rows in view.
    static std::vector<std::string> RowNames() {
        // Returns copies of the texts, so a list taken before an edit does not follow it. Rows
        // that are inactive are left out.
        std::vector<std::string> names;
        for (ui::SocialPlayerListEntry* row : engine::FindObjectsOfType<ui::SocialPlayerListEntry>())
            if (row->GetGameObject().ActiveInHierarchy() && row->PlayerName != nullptr)
                names.push_back(row->PlayerName->GetText());
        return names;
    }

    static bool Has(const std::vector<std::string>& names, std::string_view name) {
        return std::find(names.begin(), names.end(), name) != names.end();
    }
};

TEST_F(MenuPreviewTest, TheLeaderboardShowsTheDoublesPilotsAndAnEditOnItsNextRead) {
    Open("Leaderboard");
    if (HasFatalFailure()) return;
    const auto doubles = FromScene<PreviewDoubles>();
    ASSERT_TRUE(doubles);
    // Shared pointers compare by address, so this proves that it is the same object and not an
    // equal one; only then can an edit on the double reach the screen.
    EXPECT_EQ(_project.Get<ui::ILeaderboardContext>(), doubles->LeaderboardContext)
        << "the screens take their context from the project's container";
    EXPECT_EQ(_project.Get<ui::IProfileViewModel>(), doubles->ProfileViewModel);
    EXPECT_EQ(_project.Get<ui::IBountyOpenContext>(), doubles->BountyOpenContext);

    auto* screen =
        dynamic_cast<ui::MenuView*>(FromScene<TestMenuSystem>()->GetMenuById(ui::ScreenId::Leaderboard));
    ASSERT_NE(screen, nullptr);
    EXPECT_TRUE(screen->GetGameObject().ActiveInHierarchy());
    std::vector<std::string> names = RowNames();
    for (const data::UserProfile& pilot : doubles->LeaderboardContext->_leaderboardData.Users)
        EXPECT_TRUE(Has(names, pilot.Alias)) << pilot.Alias;

    doubles->LeaderboardContext->_leaderboardData.Users[0].Alias = "Quennell Ashby";
    // The alias is changed in place, which the context cannot notice by itself, so the edit is
    // announced before the frame that reads it.
    doubles->LeaderboardContext->MarkEdited();
    Frame();
    names = RowNames();
    EXPECT_TRUE(Has(names, "Quennell Ashby"));
    // The former name must be gone, so the row was rewritten and not joined by a second one.
    EXPECT_FALSE(Has(names, "Marrowind"));
}

TEST_F(MenuPreviewTest, TheRewardsPreviewShowsTheScreenOverTheDoubleInPlaceOfItsOwnModel) {
    Open("EndRoundRewards");
    if (HasFatalFailure()) return;
    const auto doubles = FromScene<PreviewDoubles>();
    ASSERT_TRUE(doubles);
    auto* screen = dynamic_cast<ui::EndRoundRewardsMenu*>(
        FromScene<TestMenuSystem>()->GetMenuById(ui::ScreenId::EndRoundRewards));
    ASSERT_NE(screen, nullptr);
    EXPECT_TRUE(screen->GetGameObject().ActiveInHierarchy());
    // The same object by address, so the values shown are those of the double.
    EXPECT_EQ(screen->ViewModel, doubles->EndRoundRewardsViewModel) << "the double, not a model of its own";
}

TEST_F(MenuPreviewTest, TheHostSwapsScreensWithoutAStackAndFallsBackToTheStartScreen) {
    std::vector<app::MenuChangeData> changes;
    // Stores each change as it is fired, so the order of the list is the order of the signals.
    struct Recorder {
        std::vector<app::MenuChangeData>* changes;
        void On(const app::MenuChangeData& change) { changes->push_back(change); }
    } recorder{&changes};
    const auto changed = _project.Get<app::MenuChangedSignal>();
    ASSERT_TRUE(changed);
    // Registered before the preview opens, because the first change to be checked is the one that
    // opening causes.
    changed->Register(&recorder, &Recorder::On);
    Open("Leaderboard");
    const auto request = _project.Get<app::RequestActiveMenuSignal>();
    const auto host = FromScene<TestMenuSystem>();
    // A condition instead of an early return, so a failed Open still reaches the UnRegister below;
    // the recorder is a local and must not stay registered after the test.
    if (!HasFatalFailure() && request && host) {
        // Passed by address as the context of the request. The recorder keeps the pointer and it
        // is compared by address, so the variable has to live until the checks are done.
        const std::int32_t user = 4001;
        request->Fire(app::ScreenTransitionType::Push, ui::ScreenId::Profile, &user);
        // With no stack there is no previous screen to pop to, so Back leads to the start screen,
        // here the leaderboard.
        request->Fire(app::ScreenTransitionType::Pop, ui::ScreenId::Back, nullptr);
        // This host has no store screen, which covers the fallback for a screen it cannot find.
        request->Fire(app::ScreenTransitionType::Push, ui::ScreenId::Store, nullptr);
        Frame();
        // One change from opening the preview and one for each of the three requests, including
        // the one for a missing screen.
        ASSERT_EQ(changes.size(), 4u);
        EXPECT_EQ(changes[0].OldScreen, ui::ScreenId::Back) << "nothing shown before the first";
        EXPECT_EQ(changes[0].NewScreen, ui::ScreenId::Leaderboard);
        EXPECT_EQ(changes[1].OldScreen, ui::ScreenId::Leaderboard);
        EXPECT_EQ(changes[1].NewScreen, ui::ScreenId::Profile);
        EXPECT_EQ(changes[1].Context, &user);
        EXPECT_EQ(changes[2].Transition, app::ScreenTransitionType::Push) << "whatever was asked";
        EXPECT_EQ(changes[2].OldScreen, ui::ScreenId::Profile);
        EXPECT_EQ(changes[2].NewScreen, ui::ScreenId::Leaderboard) << "back is the start screen";
        EXPECT_EQ(changes[3].NewScreen, ui::ScreenId::Leaderboard) << "no copy of the store";
        // Three requests would have made a stack grow; the count stays at 1 because each screen
        // replaces the last.
        for (const app::MenuChangeData& change : changes) EXPECT_EQ(change.StackCount, 1);
        // The screen that was swapped out still exists but is inactive, so only one of the two is
        // shown.
        EXPECT_FALSE(host->GetMenuById(ui::ScreenId::Profile)->GetGameObject().ActiveInHierarchy());
        EXPECT_TRUE(host->GetMenuById(ui::ScreenId::Leaderboard)->GetGameObject().ActiveInHierarchy());
    }
    changed->UnRegister(&recorder, &Recorder::On);
}

TEST_F(MenuPreviewTest, TheMessageBoxPreviewShowsItsBoxAgainAfterEitherButton) {
    ASSERT_EQ(PreparePreview("MessageBox"), std::optional<std::string>(PopupPreviewScene));
    engine::SceneManager::LoadScene(PopupPreviewScene);
    // Two frames: the scene's container is built on the first and the preview starts on the next.
    Frame();
    Frame();
    const auto box = _project.Get<app::MessageBox>();
    ASSERT_TRUE(box);
    const TestGenericPopup* preview = engine::FindObjectOfType<TestGenericPopup>();
    ASSERT_NE(preview, nullptr);
    ASSERT_TRUE(box->Shown());
    // Compared with the preview's own fields, so editing its sample texts does not break the test.
    EXPECT_EQ(box->Current()->Title, preview->_title);
    EXPECT_EQ(box->Current()->Type, preview->_messageBoxType);
    // No frame is stepped between the press and the check, so the box must open again from within
    // the answer itself.
    box->Confirm();
    ASSERT_TRUE(box->Shown()) << "confirming opens it again";
    EXPECT_EQ(box->Current()->Description, preview->_description);
    // This answers the box that was opened again, so reopening works more than once in a row.
    box->Cancel();
    EXPECT_TRUE(box->Shown()) << "and so does cancelling";
}

TEST_F(MenuPreviewTest, TheLoginPreviewOpensTheAccountUpsell) {
    ASSERT_EQ(PreparePreview("Login"), std::optional<std::string>(PopupPreviewScene));
    engine::SceneManager::LoadScene(PopupPreviewScene);
    // The layer comes from the project's container and not from the scene, so it is at hand before
    // the preview's scene has run a frame.
    const auto layer = _project.Get<ui::OverlayLayer>();
    ASSERT_TRUE(layer && layer->Menus);
    // The scene's container is built on its first frame, the preview starts on the next.
    for (int frame = 0; frame < 5 && layer->Menus->OpenMenu() == nullptr; ++frame) Frame();
    EXPECT_NE(dynamic_cast<ui::QXIDUpsell*>(layer->Menus->OpenMenu()), nullptr);
}

TEST_F(MenuPreviewTest, EachSpacePressBurstsTheAttractorOnce) {
    ASSERT_EQ(PreparePreview("Particles"), std::optional<std::string>(ParticlesPreviewScene));
    engine::SceneManager::LoadScene(ParticlesPreviewScene);
    Frame();
    auto* test = engine::FindObjectOfType<ParticleAttractorTest>();
    ASSERT_NE(test, nullptr);
    ASSERT_NE(test->_attractor, nullptr);
    // The sum runs over all particle systems, the menus' own included, which is why only
    // differences are compared.
    const auto particles = [&] {
        int count = 0;
        for (const engine::ParticleSystem* emitter : engine::FindObjectsOfType<engine::ParticleSystem>())
            count += emitter->ParticleCount();
        return count;
    };
    // Attracted particles die as they arrive (and the menus' fountain holds at most 32), so a burst shows as
    // a rise of up to its size.
    int before = particles();
    Frame();
    EXPECT_LE(particles(), before) << "no burst without a press";
    // Taken again, because particles may have died in the frame without a press.
    before = particles();
    _input.QueueKey(engine::KeyCode::Space, true);
    Frame();
    // Only queued: no frame follows, so the count below is the one right after the press.
    _input.QueueKey(engine::KeyCode::Space, false);
    // For a burst of 20, a rise of 11 to 20 would pass. The lower bound leaves room for particles
    // that died in the same frame, and the upper one catches a second burst.
    EXPECT_GT(particles() - before, ParticleAttractorTest::BurstCount / 2);
    EXPECT_LE(particles() - before, ParticleAttractorTest::BurstCount);
}

TEST_F(MenuPreviewTest, TheScrollListNamesItsRowsByACounterThatNeverGoesBack) {
    ASSERT_EQ(PreparePreview("ScrollList"), std::optional<std::string>(ScrollListPreviewScene));
    engine::SceneManager::LoadScene(ScrollListPreviewScene);
    PooledScrollListTest* test = nullptr;
    // Stops in the first frame that has the component, so the size and Random can still be set
    // before its start reads them.
    for (int frame = 0; frame < 5 && test == nullptr; ++frame) {
        Frame();
        test = engine::FindObjectOfType<PooledScrollListTest>();
    }
    ASSERT_NE(test, nullptr);
    ASSERT_NE(test->_scrollList, nullptr);
    test->_dataSourceSize = 3;
    test->Random = [] { return 0.5f; };
    Frame();  // its start
    // Reads the data source, while `firstShown` below reads the row on the screen; checking both
    // shows that the list follows its data.
    const auto names = [&] {
        std::vector<std::string> all;
        for (const auto& row : test->DataSource()) all.push_back(row.Name);
        return all;
    };
    EXPECT_EQ(names(), (std::vector<std::string>{"Player 0", "Player 1", "Player 2"}));
    // Random supplies red and blue, and green stays at 0.
    EXPECT_EQ(test->DataSource()[0].Color, (engine::Color{0.5f, 0.0f, 0.5f, 1.0f}));
    const auto firstShown = [&] {
        const auto& rows = test->_scrollList->VisibleEntries();
        const auto* entry = rows.empty() ? nullptr : dynamic_cast<const TestScrollListEntry*>(rows.front());
        return entry != nullptr && entry->_text != nullptr ? entry->_text->GetText() : std::string("<none>");
    };
    EXPECT_EQ(firstShown(), "Player 0");
    EXPECT_EQ(test->_scrollList->Count(), 3);

    // The counter stands at 3 after the rows 0 to 2, so the inserted row gets that number although
    // it goes to the front.
    test->AddElement(0);
    EXPECT_EQ(names().front(), "Added Player 3");
    // Added rows have a fixed green, whatever Random returns.
    EXPECT_EQ(test->DataSource()[0].Color, (engine::Color{0.0f, 0.75f, 0.0f, 1.0f}));
    EXPECT_EQ(firstShown(), "Added Player 3");
    // Removing "Added Player 3" does not free its number: the next row becomes 4, and index 1 puts
    // it behind "Player 0".
    test->RemoveElement(0);
    test->AddElement(1);
    EXPECT_EQ(names(), (std::vector<std::string>{"Player 0", "Added Player 4", "Player 1", "Player 2"}));
    // Three rows at the start, plus one, minus one, plus one.
    EXPECT_EQ(test->_scrollList->Count(), 4);

    engine::test::LogCapture log;
    // The list holds 4 rows, so 99 lies far outside. The call must log an error and leave the row
    // it was given untouched.
    test->OnPopulateElement(*test->_scrollList->VisibleEntries().front(), 99);
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "Index is out of range: 99"));
    EXPECT_EQ(firstShown(), "Player 0") << "the row keeps what it showed";
}

}  // namespace
}  // namespace skyrend::devtools
