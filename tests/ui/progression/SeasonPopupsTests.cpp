// The season road's pop-ups built from their shipped layouts: the new-season pop-up's league, valor and
// reward texts over the previous season's record, and its collect against a local HTTP server with recorded
// replies (the fountain plays the granted items; a failure closes it all the same); the season pass
// pop-up's price (gold before paragon) and its answer (a success opens the item rewards screen with the
// pass items, a failure toasts and stays).

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/scenes/SceneSignals.h"
#include "data/caches/PlayerCache.h"
#include "data/webservices/StoreResponses.h"
#include "data/webservices/UserData.h"
#include "engine/GameObject.h"
#include "engine/ui/Text.h"
#include "online/client/GameSignals.h"
#include "ui/armory/ArmoryTestSupport.h"
#include "ui/layout/UiLayoutBuilder.h"
#include "ui/menus/MenuView.h"
#include "ui/menus/ScreenIds.h"
#include "ui/progression/SeasonPopups.h"

namespace skyrend::ui {
namespace {

// Season 2 runs and season 1 is the previous one, so the rig's season record must have ID 1.
// Bundle 3 holds both a paragon and a gold price, so the pop-up has to choose. The league
// thresholds of 0, 100 and 300 settle the expected leagues below.
constexpr const char* SeasonDocument = R"({
    "gameconfig": {"season_id": 2, "previous_season_id": 1, "season_pass_bundle_id": 3},
    "seasons": [{"id": 2, "name": "season.two", "description": "season.twodesc", "date_start": 0,
                 "date_end": 2000000000}],
    "storebundles": [{"id": 3, "name": "SeasonPass", "category_id": 1004, "price_paragon": 500,
                      "price_gold": 900, "items": [{"item_id": 1, "item_type_id": 16, "amount": 1}]}],
    "leagues": [{"id": 1, "name": "leagues/name.1", "tier": "I", "asset": "League1", "valor_required": 0},
                {"id": 2, "name": "leagues/name.2", "tier": "II", "asset": "League2", "valor_required": 100},
                {"id": 3, "name": "leagues/name.3", "tier": "III", "asset": "League3", "valor_required": 300}]})";

// Adds two listeners to the armory rig: one notes the coin fountains played, the other the screens
// asked for. Tests read these records after driving a pop-up.
struct PopupRig : test::ArmoryScreenRig {
    std::shared_ptr<online::ShowStoreCoinFountainSignal> fountain =
        std::make_shared<online::ShowStoreCoinFountainSignal>();
    // One entry per fountain, holding its item count, so {1} means a single play of one item.
    std::vector<std::size_t> fountains;
    std::vector<ScreenId> pushed;
    // Kept for comparing addresses only; it is not read through.
    const void* pushedContext = nullptr;

    void OnFountain(const std::vector<data::PackItemData>& items) { fountains.push_back(items.size()); }
    void OnRequest(const ScreenTransitionType&, const ScreenId& s, const void* const& c) {
        pushed.push_back(s);
        pushedContext = c;
    }

    // The bindings have to be in place before a test builds a layout from this container. The
    // season record is added to the user the base rig already holds.
    PopupRig(int ranking, int paragon) : ArmoryScreenRig(SeasonDocument) {
        auto previous = std::make_shared<data::PlayerSeasonData>();
        previous->ID = 1;
        previous->ValorRanking = ranking;
        previous->RewardParagon = paragon;
        // Seasons is optional, so a list must be put in it before anything can be pushed through
        // the arrow.
        cache->UserData->Seasons.emplace();
        cache->UserData->Seasons->push_back(previous);
        container.Bind<online::ShowStoreCoinFountainSignal>().AsSingle(fountain);
        container.Bind<vireo::IBlockingMessage>().AsSingle(std::shared_ptr<vireo::IBlockingMessage>(toasts));
        fountain->Register(this, &PopupRig::OnFountain);
        requests->Register(this, &PopupRig::OnRequest);
    }
    // Both signals are shared and were registered with this raw pointer, so the rig leaves them
    // before its own members go.
    ~PopupRig() {
        fountain->UnRegister(this, &PopupRig::OnFountain);
        requests->UnRegister(this, &PopupRig::OnRequest);
    }
    // The new-season pop-up built over the rig's own cache and backend client.
    NewSeasonPopup* NewSeason() {
        // A layout that does not build, or lacks the component, gives null, which the tests assert
        // on.
        engine::GameObject* root = Build("NewSeasonPopup");
        auto* popup = root != nullptr ? root->GetComponent<NewSeasonPopup>() : nullptr;
        if (popup == nullptr) return nullptr;
        // Set before Initialize and OnMenuOpened, so whatever these two read comes from the rig.
        popup->PlayerCache = cache;
        popup->ClientAPIService = client;
        popup->Initialize();
        popup->OnMenuOpened();
        return popup;
    }
    // Tells a missing node from a hidden one, so a label with the right words on an inactive
    // object does not pass as shown.
    std::string Text(engine::GameObject* root, const char* path) const {
        const auto* text = At<engine::ui::Text>(root, path);
        return text == nullptr                             ? "<none>"
               : text->GetGameObject().ActiveInHierarchy() ? text->GetText()
                                                           : "<hidden>";
    }
};

TEST(NewSeasonPopupTest, TheLastLeagueReachedAndTheRewardOrTheDescription) {
    // A ranking of 350 passes the threshold of 300 and gives league 3; 150 passes 100 but not 300
    // and gives league 2. The second case has no paragon, so its reward label is hidden and the
    // button only confirms.
    const struct {
        int Ranking, Paragon;
        std::string League, Valor, NoLeague, Rewards, Button;
    } cases[] = {
        {350, 40, "leagues/name.3", "<sprite name=\"EmojiValor\"> 350", "",
         "<sprite name=\"EmojiParagon\"> 40", "valorroad.collect"},
        {150, 0, "leagues/name.2", "<sprite name=\"EmojiValor\"> 150", "", "<hidden>", "qxid.ok"},
    };
    for (const auto& c : cases) {
        PopupRig rig(c.Ranking, c.Paragon);
        NewSeasonPopup* popup = rig.NewSeason();
        ASSERT_NE(popup, nullptr);
        engine::GameObject* root = &popup->GetGameObject();
        EXPECT_EQ(rig.Text(root, "Panel/League"), c.League) << c.Ranking;
        EXPECT_EQ(rig.Text(root, "Panel/Valor"), c.Valor) << c.Ranking;
        EXPECT_EQ(rig.Text(root, "Panel/NoLeagueValor"), c.NoLeague) << c.Ranking;
        EXPECT_EQ(rig.Text(root, "Panel/Rewards/Label"), c.Rewards) << c.Ranking;
        // The description takes the place of the reward: it must show with 0 paragon and be hidden
        // with 40.
        EXPECT_EQ(rig.Text(root, "Panel/Description") != "<hidden>", c.Paragon < 1) << c.Ranking;
        EXPECT_EQ(rig.Text(root, "Panel/Continue/Label"), c.Button) << c.Ranking;
        // Each case has its own rig, so the pop-up is disposed while the cache and client it was
        // given still live.
        popup->Dispose();
    }
}

TEST(NewSeasonPopupTest, ContinueCollectsTheRewardAndPlaysItsFountainAndAFailureStillCloses) {
    PopupRig rig(350, 40);
    int calls = 0;
    rig.server.Route("POST", test::BackendRig::Versioned("/api/user/seasonreward/collect"),
                     [&](const data::test::ReceivedRequest&) {
                         return ++calls == 1 ? test::Json(200, R"({"success": true, "inventory": [],
                                        "data": [{"type": 1, "rarity": 0, "id": 0, "amount": 40}]})")
                                             : test::Json(500, R"({"status": 500, "message": "api/error"})");
                     });
    // The first round gets the granted item, the second the 500. A new pop-up is built each time
    // over the same cache and server.
    for (int attempt = 1; attempt <= 2; ++attempt) {
        NewSeasonPopup* popup = rig.NewSeason();
        ASSERT_NE(popup, nullptr);
        popup->ServiceAvailable = [] { return true; };
        popup->OnContinuePressed();
        popup->OnContinuePressed();  // a second press while the first is under way sends nothing
        // The counter rises when the server receives the request, which is before the pop-up has
        // its answer; the five steps that follow give the answer time to arrive.
        ASSERT_TRUE(rig.StepUntil([&] { return calls == attempt; }));
        rig.Step(5);
        popup->Dispose();
    }
    // Four presses in all, two per pop-up, make two requests.
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(rig.fountains, std::vector<std::size_t>{1}) << "only the granted items play";
}

TEST(SeasonPassPopupTest, ThePriceIsTheGoldOneAndTheAnswerOpensTheRewardsOrToasts) {
    PopupRig rig(0, 0);
    engine::GameObject* root = rig.Build("SeasonPassPopup");
    ASSERT_NE(root, nullptr);
    auto* popup = root->GetComponent<SeasonPassPopup>();
    ASSERT_NE(popup, nullptr);
    popup->Initialize();
    popup->OnMenuOpened();
    // The bundle costs 500 paragon or 900 gold, and the gold price is the one written.
    EXPECT_EQ(popup->PriceText(), "<sprite name=\"EmojiGold\"> 900") << "gold before paragon";
    EXPECT_EQ(rig.Text(root, "Panel/Title"), "season.two");
    // A line break, then the description key "season.twodesc" with "content" appended. The rig
    // shows keys as they are, as the title does.
    EXPECT_EQ(rig.Text(root, "Panel/Content"), "\nseason.twodesccontent");

    // The answers are handed straight to the handler, so no request or server route is needed
    // here.
    data::PurchaseWithGameCurrencyResponse refused;
    refused.Initialize(true, 400);
    popup->OnPassPurchased(refused);
    ASSERT_EQ(rig.toasts->Shown.size(), 1u);
    EXPECT_EQ(rig.toasts->Shown[0], SeasonPassPopup::ErrorTerm);
    EXPECT_TRUE(rig.pushed.empty());

    data::PurchaseWithGameCurrencyResponse bought;
    bought.Initialize(true, 200);
    // The success flag is set apart from the status; the refused answer above leaves it alone.
    bought.APISuccess = true;
    popup->OnPassPurchased(bought);
    ASSERT_EQ(rig.pushed, std::vector<ScreenId>{ScreenId::ItemRewards});
    // The screen request carries the address of the pop-up's own context, so the pop-up has to
    // outlive whoever reads it.
    EXPECT_EQ(rig.pushedContext, &popup->RewardsContext());
    popup->Dispose();
}

}  // namespace
}  // namespace skyrend::ui
