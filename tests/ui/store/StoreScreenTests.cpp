// The store screen built from its shipped layout over the typed backend client and a local HTTP server with
// recorded replies: the hidden store's refresh of expired personal slots (at most one per 15 s of an
// injected clock, a 5xx and a dropped connection only logged), and the filled store: categories in
// static-data order within their sections, tiles from the static bundles and the refreshed slots.

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "data/caches/ServerTime.h"
#include "engine/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "foundation/di/Container.h"
#include "netcode/service/IBlockingMessage.h"
#include "ui/layout/UiLayouts.h"
#include "ui/overlays/BackendRig.h"
#include "ui/overlays/OverlayTestSupport.h"
#include "ui/store/StoreTestSupport.h"
#include "ui/store/StoreView.h"

namespace skyrend::ui {
namespace {

using Type = data::StoreBundleItemType;

// Base for the slots' expiry times. The refreshed slots expire at 90000, far beyond it, so they do
// not ask for another refresh.
constexpr std::int64_t ServerNow = 5000;
const std::string StorePath = "/api/user/store/get";

// The recorded answer of a refresh: two daily deals expiring later, one of them free.
constexpr const char* RefreshedSlots = R"({"success": true, "inventory": [], "store_slots": [
    {"id": 1, "is_purchased": false, "bundle_id": 30, "item_id": 0, "item_type": 2, "item_amount": 250, "expires": 90000},
    {"id": 2, "is_purchased": false, "bundle_id": 31, "item_id": 0, "item_type": 1, "item_amount": 15, "expires": 90000}]})";

// A listener on 127.0.0.1 that accepts each connection, reads the request and closes without answering.
class DroppingServer {
public:
    DroppingServer() {
        _socket = ::socket(AF_INET, SOCK_STREAM, 0);
        // The zeroed address leaves the port at 0, which lets the system choose a free one.
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(_socket, reinterpret_cast<sockaddr*>(&address), sizeof(address));
        ::listen(_socket, 4);
        // getsockname reads this as the buffer's size and writes the real length back. The call is
        // needed to learn which port was chosen, and BaseUrl depends on it.
        socklen_t length = sizeof(address);
        ::getsockname(_socket, reinterpret_cast<sockaddr*>(&address), &length);
        _port = ntohs(address.sin_port);
        // Started last, when the socket is listening and the port is known. The thread uses the
        // members through this, so the object must stay in place until the destructor has joined
        // it.
        _thread = std::thread([this] {
            while (!_stopping) {
                // Blocks until a client connects, or fails once the destructor shuts the socket
                // down, which ends the thread.
                const int client = ::accept(_socket, nullptr, nullptr);
                if (client < 0) return;
                char buffer[4096];
                (void)::recv(client, buffer, sizeof(buffer), 0);
                // Counted before the close, so a client that notices the dropped connection finds
                // the count already raised.
                ++_dropped;
                ::close(client);
            }
        });
    }
    ~DroppingServer() {
        // The order matters: the flag stops the loop, the shutdown wakes a blocked accept, and the
        // join comes last. Destroying a thread that is still joinable would terminate the program.
        _stopping = true;
        ::shutdown(_socket, SHUT_RDWR);
        ::close(_socket);
        _thread.join();
    }
    std::string BaseUrl() const { return "http://127.0.0.1:" + std::to_string(_port); }
    int Dropped() const { return _dropped; }

private:
    int _socket = -1;
    int _port = 0;
    // Written by the test's thread and read by the accepting one; _dropped goes the other way.
    // Both are atomic because no lock guards them.
    std::atomic<bool> _stopping{false};
    std::atomic<int> _dropped{0};
    std::thread _thread;
};

// Shows the toasts' texts to the test.
struct ToastRecorder final : vireo::IBlockingMessage {
    std::vector<std::string> Shown;
    void Display(const std::string& text, float) override { Shown.push_back(text); }
};

// Two clocks are at work here. The ServerTime decides whether a slot has expired, and now, read
// through the view's Clock, measures the 15 s between requests. Tests move the second without
// touching the first.
struct StoreRig : test::BackendRig {
    std::shared_ptr<ToastRecorder> messages = std::make_shared<ToastRecorder>();
    test::StoreData store;
    zarvo::Container container;
    // The local time source is constant, so server time stays at the timestamp set in the
    // constructor and slots do not expire on their own during a test.
    std::shared_ptr<data::ServerTime> clock = std::make_shared<data::ServerTime>([] { return 1.0f; });
    std::shared_ptr<UiLayouts> layouts;
    engine::GameObject& canvas = test::MakeCanvas("Canvas");
    StoreView* view = nullptr;
    double now = 100.0;

    StoreRig() {
        dataService->Configure(data::ParseRecord<data::StaticData>(test::StoreDocument));
        // Loading the static data may log; clearing here lets tests compare or count just what
        // happens afterwards.
        log->Clear();
        // Slots() dereferences this optional, so it has to hold a list, even an empty one, before
        // a test adds to it.
        cache->UserData->DynamicStoreSlots.emplace();
        clock->SetServerTimestamp(ServerNow);
        container.Bind<data::ServerTime>().AsSingle(clock);
        container.Bind<zarvo::ILocalization>().AsSingle(std::make_shared<test::KeyTerms>());
        container.Bind<zarvo::IZarvoLog>().AsSingle(std::shared_ptr<zarvo::IZarvoLog>(log));
        container.Bind<vireo::IBlockingMessage>().AsSingle(
            std::shared_ptr<vireo::IBlockingMessage>(messages));
        layouts = OverlayLayouts(container);
        container.Bind<UiLayouts>().AsSingle(layouts);
        engine::GameObject* root = layouts->Instantiate("StoreScreen", canvas.GetTransform());
        view = root != nullptr ? root->GetComponent<StoreView>() : nullptr;
        if (view == nullptr) return;
        // Captures the rig and reads now at each call, so Frames can advance the store's time. The
        // rig must outlive the view's use of it.
        view->Clock = [this] { return now; };
        // The rig's own services, which a container would inject further.
        view->StoreContext->DataService = dataService;
        view->StoreContext->PlayerCache = cache;
        view->StoreContext->ClientAPIService = client;
    }

    // The cache's own list, not a copy. A refresh changes what it holds, so tests call this again
    // afterwards instead of keeping a reference.
    std::vector<std::shared_ptr<data::DynamicStoreSlotData>>& Slots() {
        return *cache->UserData->DynamicStoreSlots;
    }
    // Matches the end of the path, so requests to the plain path and to one with a prefix both
    // count.
    int Refreshes() const {
        int count = 0;
        for (const auto& request : server.Requests()) count += request.Path.ends_with(StorePath) ? 1 : 0;
        return count;
    }
    // Answers under the plain and the versioned path, whichever the client uses. Calling it again
    // swaps the reply, as the change from 503 to 200 does.
    void Route(data::test::CannedReply reply) {
        server.Route("POST", StorePath, reply);
        server.Route("POST", Versioned(StorePath), reply);
    }
    // Frames of the store's tick with the backend answering, `seconds` of the clock each.
    void Frames(int frames, double seconds = 0.016) {
        for (int i = 0; i < frames; ++i) {
            // The time moves before the step and the tick, so the tick already sees the new time.
            // Frames(1, 1.0) therefore lets a request through in that same frame if its wait ends
            // there.
            now += seconds;
            Step(1, static_cast<float>(seconds));
            view->Tick();
        }
    }
    // Ticks the store each time the condition is polled but leaves now alone, so waiting for an
    // answer does not use up the 15 s between requests.
    bool TickUntil(const std::function<bool()>& done) {
        return StepUntil([&] {
            view->Tick();
            return done();
        });
    }
};

TEST(StoreScreen, AHiddenStoreAsksForNewSlotsOnceAnExpiredOneIsSeenAtMostEvery15Seconds) {
    StoreRig rig;
    ASSERT_NE(rig.view, nullptr);
    ASSERT_FALSE(rig.view->Visible());
    const std::shared_ptr<StoreContext> context = rig.view->StoreContext;
    // Expires 60 s after the fixed server time, so the first frames find nothing to refresh.
    rig.Slots().push_back(test::Slot(30, Type::Gold, 100, ServerNow + 60));
    rig.Route(test::Json(503, R"({"success": false})"));

    rig.Frames(3);  // nothing expired yet
    EXPECT_EQ(rig.Refreshes(), 0);

    rig.Slots()[0]->ExpirationDate = ServerNow - 1;
    rig.view->Tick();
    // The tick that sees the expired slot sets the flag at once, before an answer can have come
    // in. The flag clears when the answer is handled, whether it succeeded or not.
    EXPECT_TRUE(context->WaitingForDynamicStoreRefresh);
    ASSERT_TRUE(rig.TickUntil([&] { return !context->WaitingForDynamicStoreRefresh; }));
    EXPECT_EQ(rig.Refreshes(), 1);
    EXPECT_EQ(rig.log->Count(zarvo::LogLevel::Error, "RefreshDynamicStore Error: HTTP/1.1 503"), 1)
        << testing::PrintToString(rig.log->Lines());
    EXPECT_EQ(rig.Slots().at(0)->BundleID, 30);  // a failed answer keeps the slots

    // The 5xx is only logged: the slot is still expired, but the next request waits out the 15 s.
    rig.Frames(10, 1.4);
    // Ten frames of 1.4 s make 14 s since the request, still short of 15. The single 1.0 s frame
    // further down completes them.
    EXPECT_EQ(rig.Refreshes(), 1);
    // Swapped in before the frame that allows the second request, so that request gets the good
    // answer.
    rig.Route(test::Json(200, RefreshedSlots));
    rig.Frames(1, 1.0);
    // The flag is also clear while no request has been made, so it proves nothing alone; the count
    // shows that the second request really went out.
    ASSERT_TRUE(
        rig.TickUntil([&] { return !context->WaitingForDynamicStoreRefresh && rig.Refreshes() == 2; }));
    ASSERT_TRUE(rig.TickUntil([&] { return rig.Slots().size() == 2; }));
    EXPECT_EQ(rig.Slots()[0]->Amount, 250);

    // Nothing has expired now: no further request however long the store stays hidden.
    rig.Frames(20, 2.0);
    // Twenty frames of 2 s are 40 s, well past the limit between requests, so it is the new expiry
    // times that hold the store back.
    EXPECT_EQ(rig.Refreshes(), 2);
}

TEST(StoreScreen, ADroppedConnectionOnlyLogsAndClearsTheWait) {
    DroppingServer dropping;
    StoreRig rig;
    ASSERT_NE(rig.view, nullptr);
    // A client of its own for the dropping address (the rig's reads its address when it is made).
    auto settings = std::make_shared<data::APISettings>(*rig.settings);
    // Copied settings get the dropping server's address, so the rig's own client keeps its
    // address.
    settings->APIURL = dropping.BaseUrl() + "/";
    auto api = std::make_shared<data::APIService>(rig.log, nullptr, rig.dataService, settings, rig.dispatcher,
                                                  data::APIService::DefaultTimeoutMS);
    // The game object owns the component, so the shared_ptr made from it below has a deleter that
    // does nothing; a normal one would delete the component a second time.
    auto* starter = &engine::GameObject::Create("DroppingRoutines").AddComponent<zarvo::CoroutineStarter>();
    auto client = std::make_shared<data::ClientAPIService>(
        rig.log, settings,
        std::make_shared<data::AccountAccessPayload>(
            data::AccountAccessPayload{{}, std::make_shared<data::ClientAuthenticationPayload>()}),
        rig.cache, std::make_shared<data::ServerTime>([] { return 1.0f; }), api,
        std::shared_ptr<zarvo::CoroutineStarter>(starter, [](zarvo::CoroutineStarter*) {}),
        std::make_shared<data::ApplicationReloadSignal>(), rig.dataService);
    // Replaced before the first tick, because that tick sends the request through whichever client
    // the context holds.
    rig.view->StoreContext->ClientAPIService = client;
    rig.Slots().push_back(test::Slot(30, Type::Gold, 100, ServerNow - 1));
    rig.view->Tick();
    const std::shared_ptr<StoreContext> context = rig.view->StoreContext;
    ASSERT_TRUE(context->WaitingForDynamicStoreRefresh);
    ASSERT_TRUE(rig.TickUntil([&] { return !context->WaitingForDynamicStoreRefresh; }));
    // Exactly one connection means the request was not tried again. The slot is still expired, but
    // now stands still during TickUntil, so the 15 s do not run out.
    EXPECT_EQ(dropping.Dropped(), 1) << testing::PrintToString(rig.log->Lines());
    bool logged = false;
    // Just the prefix is compared, since the rest of the message describes the transport error.
    for (const std::string& text : rig.log->Texts())
        logged |= text.starts_with("RefreshDynamicStore Error: ");
    EXPECT_TRUE(logged) << testing::PrintToString(rig.log->Lines());
    EXPECT_EQ(rig.Slots().at(0)->Amount, 100);
    // The context gets the rig's client back before the local one is disposed, so the view is not
    // left with a disposed client. The client goes before the service it was built on.
    rig.view->StoreContext->ClientAPIService = rig.client;
    client->Dispose();
    api->Dispose();
}

TEST(StoreScreen, EnteringFillsTheCategoriesInStaticDataOrderWithinTheirSections) {
    StoreRig rig;
    ASSERT_NE(rig.view, nullptr);
    // Both slots expire an hour after the server time, so entering the store needs no refresh; the
    // check for zero requests at the end relies on this.
    rig.Slots().push_back(test::Slot(30, Type::Gold, 250, ServerNow + 3600));
    rig.Slots().push_back(test::Slot(31, Type::Paragon, 15, ServerNow + 3600));
    app::MenuChangeData change;
    change.NewScreen = ScreenId::Store;
    rig.view->TransitionIn(change);
    ASSERT_TRUE(rig.view->Populating());
    // The store fills over several frames, so the test ticks until it reports the bundles loaded,
    // with 200 frames as the limit.
    for (int i = 0; i < 200 && !rig.view->AreBundlesLoaded(); ++i) rig.Frames(1);
    ASSERT_TRUE(rig.view->AreBundlesLoaded());

    // Six categories below 1001, in the static data's order (its sort order ignored).
    std::vector<std::int32_t> ids;
    for (StoreCategoryView* category : rig.view->CategoryViews()) ids.push_back(category->CategoryID());
    EXPECT_EQ(ids, (std::vector<std::int32_t>{6, 3, 4, 1, 2, 5}));
    // The special offers have no slot: no width, so no tab.
    EXPECT_FALSE(rig.view->HasSpecialOffers());
    EXPECT_FLOAT_EQ(rig.view->CategoryView(6)->Width(), 0.0f);
    EXPECT_EQ(rig.view->CategoryView(3)->GetTransform().GetParent(),
              &rig.view->_dailyDealsSection->GetTransform());
    EXPECT_EQ(rig.view->CategoryView(5)->GetTransform().GetParent(),
              &rig.view->_currencySection->GetTransform());
    // Paragon: bundles 4 and 6 (bundle 2 sells for dollars only, so it is not valid); gold: 20 and 21.
    EXPECT_FLOAT_EQ(rig.view->CategoryView(1)->Width(), 380.0f);
    // The widths follow the layout's rules: two small tiles share one column of 380, one large
    // tile takes 520, and the category with the shard doubler is 480.
    EXPECT_FLOAT_EQ(rig.view->CategoryView(2)->Width(), 380.0f);
    EXPECT_FLOAT_EQ(rig.view->CategoryView(4)->Width(), 520.0f);
    EXPECT_FLOAT_EQ(rig.view->CategoryView(5)->Width(), 480.0f);

    const auto& daily = rig.view->CategoryView(3)->Entries(StoreEntry::EntryType::Small);
    ASSERT_EQ(daily.size(), 2u);
    EXPECT_EQ(daily[0]->CostLabel(), "<sprite name=\"EmojiGold\"/> 250");
    // The bundle behind the tile carries the slot's amount of 250, so the player sees the personal
    // deal and not the static bundle's own amount.
    EXPECT_EQ(daily[0]->ShownBundle()->Items.at(0).Amount, 250);
    EXPECT_EQ(daily[1]->CostLabel(), "store.free");
    const auto& gold = rig.view->CategoryView(2)->Entries(StoreEntry::EntryType::Small);
    ASSERT_EQ(gold.size(), 2u);
    EXPECT_EQ(gold[1]->CostLabel(), "<sprite name=\"EmojiParagon\"/> 90");
    ASSERT_NE(rig.view->CategoryView(5)->ShardDoublerEntry(), nullptr);
    EXPECT_EQ(rig.view->CategoryView(5)->ShardDoublerEntry()->BundleID(), 50);
    // gtest evaluates the streamed message just when the check fails, so front() is not called on
    // an empty list.
    EXPECT_TRUE(rig.log->Entries().empty()) << rig.log->Lines().front();

    // Without a purchase path a tile click says the service is not available.
    gold[0]->_button->onClick.Invoke();
    EXPECT_EQ(rig.messages->Shown, (std::vector<std::string>{"general.servicenotavailable"}));
    // Entering, filling and clicking sent no refresh, as neither slot had expired.
    EXPECT_EQ(rig.Refreshes(), 0);
}

// Stands in for the rewards screen. It keeps the size and the items of each call and ignores the
// series and the bundle, which this test does not compare.
struct RewardsRecorder final : IStoreRewards {
    std::vector<std::pair<int, std::vector<data::PackItemData>>> Shown;
    void ShowRewards(int size, const std::vector<data::PackItemData>& rewards,
                     const std::vector<std::int32_t>&,
                     std::shared_ptr<const data::StoreBundleData>) override {
        Shown.emplace_back(size, rewards);
    }
};

struct Announcements {
    std::vector<std::pair<std::int32_t, std::vector<data::StoreBundleItemData>>> Heard;
    // A null bundle is recorded with ID 0 instead of being dereferenced, so a missing one shows up
    // as a failed comparison.
    void Heard3(const std::shared_ptr<const data::StoreBundleData>& bundle,
                const std::vector<data::StoreBundleItemData>& items, zarvo::CurrencyType) {
        Heard.emplace_back(bundle ? bundle->ID : 0, items);
    }
};

TEST(StoreScreen, AFreeDailyClaimOpensItsRewardsAndIsAnnouncedOnceWithTheSlotsItem) {
    StoreRig rig;
    ASSERT_NE(rig.view, nullptr);
    // Bundle 31's static item differs from this slot's 15 paragon, so the announced item tells
    // which of the two the store used.
    rig.Slots().push_back(test::Slot(31, Type::Paragon, 15, ServerNow + 3600));
    const std::shared_ptr<StoreContext> context = rig.view->StoreContext;
    const auto rewards = std::make_shared<RewardsRecorder>();
    context->ItemRewards = rewards;
    context->PurchasedWithGameCurrencySignal = std::make_shared<PurchasedWithGameCurrencySignal>();
    Announcements announcements;
    context->PurchasedWithGameCurrencySignal->Register(&announcements, &Announcements::Heard3);

    // Built by hand and passed straight to the handler, so no request is made. Its bundle ID is
    // what leads the store back to the slot above.
    data::PurchaseWithGameCurrencyResponse answer;
    answer.APISuccess = true;
    answer.Initialize(true, 200);
    answer.Data = std::make_shared<data::PurchaseWithGameCurrencyResponseData>();
    answer.Data->BundleID = 31;
    answer.Data->Currency = static_cast<std::int32_t>(zarvo::CurrencyType::gold);
    answer.Data->PackItems = std::vector<data::PackItemData>{{Type::Paragon, {}, 0, 15, Type::Invalid, 0}};
    rig.view->OnClaimFreeItem(answer);

    ASSERT_EQ(rewards->Shown.size(), 1u);
    EXPECT_EQ(rewards->Shown[0].first, 0);
    EXPECT_EQ(rewards->Shown[0].second.at(0).Amount, 15);
    ASSERT_EQ(announcements.Heard.size(), 1u);
    EXPECT_EQ(announcements.Heard[0].first, 31);
    ASSERT_EQ(announcements.Heard[0].second.size(), 1u);
    EXPECT_EQ(announcements.Heard[0].second[0].ItemType(), Type::Paragon);
    EXPECT_EQ(announcements.Heard[0].second[0].Amount, 15);  // the slot's, not the bundle's 1 gold

    // A failed claim opens nothing and announces nothing.
    data::PurchaseWithGameCurrencyResponse failed;
    // No Data is set on this answer, so the handler has to look at the success state before
    // reading the bundle or its items.
    failed.Initialize(false, 500);
    rig.view->OnClaimFreeItem(failed);
    EXPECT_EQ(rewards->Shown.size(), 1u);
    EXPECT_EQ(announcements.Heard.size(), 1u);
    // The signal refers to the local announcements, which is destroyed before the rig;
    // unregistering here keeps it from holding a dead listener.
    context->PurchasedWithGameCurrencySignal->UnRegister(&announcements, &Announcements::Heard3);
}

struct Completions {
    int Count = 0;
    void Completed() { ++Count; }
};

TEST(StoreScreen, AScrollTakesItsRequestedChangeAt4100UnitsASecondAndEndsExactlyOnce) {
    StoreRig rig;
    ASSERT_NE(rig.view, nullptr);
    engine::ui::ScrollRect* scroll = rig.view->_scrollRect;
    ASSERT_TRUE(scroll != nullptr && scroll->content != nullptr);
    auto completed = std::make_shared<StoreScrollCompletedSignal>();
    Completions completions;
    completed->Register(&completions, &Completions::Completed);
    rig.view->StoreScrollCompletedSignal = completed;
    // Places the content 4100 units from the start. At 4100 units a second the way back takes one
    // second, which the frame counts below rely on.
    scroll->content->SetAnchoredPosition({-4100.0f, 0.0f});

    rig.view->ScrollToFront();  // back to the start: 4100 units, one second
    ASSERT_TRUE(rig.view->Scrolling());
    // Five frames of 0.1 s cover about half the way. The position is just bounded on both sides,
    // so the test does not depend on the exact curve.
    for (int i = 0; i < 5; ++i) rig.Frames(1, 0.1);
    const float halfway = scroll->content->GetAnchoredPosition().x;
    EXPECT_GT(halfway, -4100.0f);
    EXPECT_LT(halfway, 0.0f);
    EXPECT_EQ(completions.Count, 0);
    // Six more frames bring the total to 1.1 s, a frame past the end, so rounding in the summed
    // steps cannot leave the scroll unfinished.
    for (int i = 0; i < 6; ++i) rig.Frames(1, 0.1);
    EXPECT_FALSE(rig.view->Scrolling());
    // Compared exactly: the scroll has to finish on the requested position, not merely close to it
    // or beyond it.
    EXPECT_EQ(scroll->content->GetAnchoredPosition().x, 0.0f);
    EXPECT_EQ(completions.Count, 1);
    // Ticks after the end must neither move on nor complete again, so the count stays at 1.
    rig.Frames(3, 0.1);
    EXPECT_EQ(completions.Count, 1);
    completed->UnRegister(&completions, &Completions::Completed);
}

}  // namespace
}  // namespace skyrend::ui
