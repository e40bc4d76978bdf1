// The top bar's balance widget: a count-up rises for half a second and ends exactly on the amount; when no
// count-up starts the amount shows at once; screen changes re-read the profile only when the widget comes
// back, never into or out of the item rewards screen; fountains bounce only their own bar; the bars open
// the store at their currency.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PurchaseRig.h"
#include "app/audio/AudioEvent.h"
#include "support/RecordingSounds.h"
#include "ui/purchase/PurchaseRoutes.h"

namespace skyrend::ui {
namespace {

using test::PurchaseRig;
using Particle = presentation::ParticleAttractor::ParticleType;

// Throws when the label does not start with a number, so an empty label fails the test instead of
// reading as zero.
int Shown(const engine::ui::Text* label) {
    return std::stoi(label->GetText());
}

// Samples the label after every frame, because the path of the count matters as much as its end.
TEST(CurrencyView, ACountUpRisesForHalfASecondAndEndsExactlyOnTheAmount) {
    PurchaseRig p({});
    p.Balance(200, 0);
    p.view->SetCurrencyTypeAmount(zarvo::CurrencyType::gold, 500, true);
    // The container takes the new balance at once and only the label lags behind, so code that
    // reads the balance during a count gets the final amount.
    EXPECT_EQ(p.view->_goldContainer->CurrentBalance(), 500) << "taken before the count runs";
    std::vector<int> seen;
    // Forty frames at 60 per second are about 0.67 seconds, past the half second the count takes.
    // Index 5 is read after 0.1 seconds and index 20 after 0.35.
    for (int frame = 0; frame < 40; ++frame) {
        p.engine.Step(1.0f / 60.0f);
        seen.push_back(Shown(p.goldLabel));
    }
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end())) << "it only rises";
    EXPECT_GT(seen[5], 200);
    EXPECT_LT(seen[20], 500) << "still counting a third of a second in";
    EXPECT_EQ(seen.back(), 500);
    EXPECT_FALSE(p.view->_goldContainer->Counting());
}

// Covers the ways in which a requested count does not start: the balance is already the amount,
// the bar is switched off, or the currency has no bar.
TEST(CurrencyView, WithoutACountUpTheLabelShowsTheAmountAtOnce) {
    PurchaseRig p({});
    p.Balance(200, 0);
    p.view->SetCurrencyTypeAmount(zarvo::CurrencyType::gold, 500, true);
    // Stops part way through the count. The balance is already 500 by then, so the next call
    // brings no change to count towards.
    p.Step(6);
    ASSERT_LT(Shown(p.goldLabel), 500);
    // The same amount again stops the count: the label shows it rather than the number the count left.
    p.view->SetCurrencyTypeAmount(zarvo::CurrencyType::gold, 500, true);
    EXPECT_EQ(p.goldLabel->GetText(), "500");
    // A bar that is not active counts nothing.
    p.view->_paragonContainer->SetEnabled(false);
    p.view->SetCurrencyTypeAmount(zarvo::CurrencyType::paragon, 800, true);
    EXPECT_EQ(p.paragonLabel->GetText(), "800");
    // Shards have no bar.
    p.view->SetCurrencyTypeAmount(zarvo::CurrencyType::shards, 9, false);
    // Both ways of updating are tried with shards, and neither may disturb the other two labels.
    p.view->RefreshCurrencyType(zarvo::CurrencyType::shards, false);
    EXPECT_EQ(p.goldLabel->GetText(), "500");
    EXPECT_EQ(p.paragonLabel->GetText(), "800");
}

// Changes the profile without telling the widget, so the label reveals at which screen change it
// is read again: 100 means not yet, 700 means it was.
TEST(CurrencyView, ScreenChangesReReadTheProfileOnlyWhenTheWidgetComesBackOutsideTheRewards) {
    PurchaseRig p({});
    p.Balance(100, 10);
    // Calls the widget's handler directly, so no menu has to be opened and only these three values
    // decide the outcome.
    auto change = [&](ScreenId from, ScreenId to, bool show) {
        app::MenuChangeData data;
        data.OldScreen = from;
        data.NewScreen = to;
        data.ShowCurrency = show;
        p.view->OnMenuChanged(data);
    };
    p.cache->UserData->Profile->Gold = 700;
    change(ScreenId::Home, ScreenId::Store, true);
    EXPECT_EQ(p.goldLabel->GetText(), "100") << "both show the widget: nothing happens";
    change(ScreenId::Store, ScreenId::ItemRewards, false);
    EXPECT_FALSE(p.view->IsShown());
    EXPECT_FALSE(p.goldLabel->GetGameObject().ActiveSelf());
    // The widget comes back here, but from the rewards screen, so the old amount stays. The later
    // return from Settings is the one that reads 700.
    change(ScreenId::ItemRewards, ScreenId::Store, true);
    EXPECT_TRUE(p.goldLabel->GetGameObject().ActiveSelf());
    EXPECT_EQ(p.goldLabel->GetText(), "100") << "leaving the rewards keeps what the purchase set";
    change(ScreenId::Store, ScreenId::Settings, false);
    change(ScreenId::Settings, ScreenId::Home, true);
    EXPECT_EQ(p.goldLabel->GetText(), "700");
}

TEST(CurrencyView, AFountainBouncesItsOwnBarAndTheBarsOpenTheStoreAtTheirCurrency) {
    PurchaseRig p({});
    skyrend::test::RecordingSounds sounds;
    auto counter = std::make_shared<app::AudioEvent>();
    counter->_name = "Counter";
    // The empty deleter keeps the shared pointer from deleting a local object.
    p.view->AudioService = std::shared_ptr<app::ISoundPlayer>(&sounds, [](app::ISoundPlayer*) {});
    p.view->_goldContainer->_counterAudioEvent = counter;
    // The cast value stands for a type that has no bar, which must be ignored. Only the gold bar
    // was given a sound, so a single play for three particles shows that it answered to its coin
    // alone.
    for (const Particle type : {Particle::Paragon, Particle::Coin, static_cast<Particle>(3)})
        p.view->OnParticleLifeTimeComplete(type);
    EXPECT_EQ(sounds.Plays.size(), 1u) << "the gold bar's counter, for its coin only";

    auto requests = std::make_shared<app::RequestActiveMenuSignal>();
    std::vector<std::string> asked;
    MenuPurchaseRoutes routes(requests);
    struct Recorder {
        std::vector<std::string>* asked;
        void On(app::ScreenTransitionType transition, vireo::ScreenId screen, const void* context) {
            // The signal passes an untyped pointer, and the cast is right only because each
            // request here comes from the routes. The category is copied into text during the
            // call, so nothing holds on to the context. A null context would be recorded as -1.
            const auto* store = static_cast<const StoreViewTransitionContext*>(context);
            asked->push_back(std::to_string(int(transition)) + " " + std::to_string(int(screen)) + " " +
                             std::to_string(store != nullptr ? store->ScrollCategoryID : -1));
        }
    } recorder{&asked};
    requests->Register(
        zarvo::Listener<app::ScreenTransitionType, vireo::ScreenId, const void*>(&recorder, &Recorder::On));
    // The widget knows nothing of the menu signal: it reports a category, and the routes turn it
    // into a request.
    p.view->OpenStoreAt = [&](std::int32_t category) { routes.OpenStoreAt(category); };
    p.view->OnGoldPressed();
    p.view->OnParagonPressed();
    // Gold asks for category 2 and paragon for category 1. The numbers are the enumerators'
    // values, so reordering either enum changes these texts.
    EXPECT_EQ(asked, (std::vector<std::string>{"2 3 2", "2 3 1"})) << "pop to root, the store, its category";
    // A listener built anew from the same object and method stands for the one registered above.
    // It is removed while the recorder still exists.
    requests->UnRegister(
        zarvo::Listener<app::ScreenTransitionType, vireo::ScreenId, const void*>(&recorder, &Recorder::On));
}

}  // namespace
}  // namespace skyrend::ui
