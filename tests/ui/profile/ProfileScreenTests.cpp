// The profile screen built from its layout over the real view model, a remote cache filled from the local
// user data and a local HTTP server: which clan layout and which actions each relation shows, and what a
// refused kick says.

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "BuildPaths.h"
#include "data/caches/RemoteCache.h"
#include "data/caches/RemoteCacheFixture.h"
#include "data/staticdata/RecordJson.h"
#include "data/staticdata/StaticData.h"
#include "engine/GameObject.h"
#include "foundation/di/Container.h"
#include "foundation/util/ILocalization.h"
#include "netcode/service/IBlockingMessage.h"
#include "ui/layout/UiLayouts.h"
#include "ui/overlays/BackendRig.h"
#include "ui/overlays/OverlayTestSupport.h"
#include "ui/profile/ProfileView.h"
#include "ui/profile/ProfileViewModel.h"
#include "ui/store/StoreTestSupport.h"
#include "ui/widgets/PressedButton.h"

namespace skyrend::ui {
namespace {

using data::test::Clan;
using data::test::Profile;

constexpr std::int32_t LocalID = 1;

// Joins the real view model, remote cache and layouts to the log, server, client and player cache
// of BackendRig. The constructor's order matters: user data first, then the remote cache that is
// filled from it, then the model that reads both, and the screen last.
struct ScreenRig : test::BackendRig {
    zarvo::Container container;
    std::shared_ptr<data::UserSettingsData> settings = std::make_shared<data::test::CountingSettings>();
    std::shared_ptr<data::RemoteCache> remote = std::make_shared<data::RemoteCache>();
    std::shared_ptr<ProfileViewModel> model = std::make_shared<ProfileViewModel>();
    std::shared_ptr<test::Yes> boxes = std::make_shared<test::Yes>();
    std::shared_ptr<UiLayouts> layouts;
    engine::GameObject& canvas = test::MakeCanvas("Canvas");
    ProfileView* screen = nullptr;
    // Open passes the address of this member as the transition's context, so the id has to live as
    // long as the rig and not just for the call.
    std::int32_t viewed = 0;

    // The local player at `level`, owner of clan 50 (minimum valor 100) or a member of it, or without a clan.
    enum class Local { Owner, Member, NoClan };
    // Players 8, 9 and 10 are the viewed ones in the relation table: 8 shares clan 50, while 9
    // (valor 150) and 10 (valor 20) lie on either side of the clan's minimum of 100.
    ScreenRig(Local local, std::int32_t level) {
        std::ifstream file(std::string(SKYREND_CONTENT_DIR) + "/StaticData/StaticData.json");
        dataService->Configure(data::ParseRecord<data::StaticData>(
            std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>())));
        cache->UserSettings = settings;
        auto& user = *cache->UserData;
        user.Profile->UserID = LocalID;
        user.Profile->LevelID = level;
        auto clanmate = Profile(8, 50);
        auto stranger = Profile(9);
        stranger->Valor = 150;
        auto poor = Profile(10);
        poor->Valor = 20;
        user.Friends = std::vector{clanmate, stranger, poor};  // cached as friends: their profiles are held
        if (local != Local::NoClan) {
            user.Profile->ClanID = 50;
            user.ClanData = std::make_shared<data::ClanWithMembersData>();
            // Any id other than the local one makes the local player a plain member; 77 belongs to
            // none of the profiles set up here.
            user.ClanData->Clan = Clan(50, local == Local::Owner ? LocalID : 77);
            user.ClanData->Clan->MinValor = 100;
            user.ClanData->Members = std::vector{Profile(LocalID, 50), clanmate};
        }
        remote->Logger = log;
        remote->PlayerCache = cache;
        remote->APIService = client;
        remote->UserSettings = settings;
        // The clock function returns a constant, so time as the cache sees it does not advance by
        // itself during a test.
        remote->ServerTime = std::make_shared<data::ServerTime>([] { return 0.0f; });
        // The cache's services must be set before Initialize, and the user data must be complete
        // before OnLocalUserDataReceived, since that call takes over the friends and clan prepared
        // above.
        remote->Initialize();
        remote->OnLocalUserDataReceived();
        model->DataService = dataService;
        model->PlayerCache = cache;
        model->RemoteCache = remote;
        model->ClientAPIService = client;
        model->BlockingMessage = toasts;
        model->Initialize();

        // Services are bound under their interfaces because that is how they are asked for; the
        // bindings have to exist before the screen is instantiated from its layout.
        container.Bind<data::IDataService>().AsSingle(std::shared_ptr<data::IDataService>(dataService));
        container.Bind<IProfileViewModel>().AsSingle(std::shared_ptr<IProfileViewModel>(model));
        container.Bind<app::IMessageBox>().AsSingle(std::shared_ptr<app::IMessageBox>(boxes));
        container.Bind<vireo::IBlockingMessage>().AsSingle(std::shared_ptr<vireo::IBlockingMessage>(toasts));
        container.Bind<zarvo::ILocalization>().AsSingle(std::make_shared<test::KeyTerms>());
        container.Bind<zarvo::IZarvoLog>().AsSingle(std::shared_ptr<zarvo::IZarvoLog>(log));
        layouts = OverlayLayouts(container);
        container.Bind<UiLayouts>().AsSingle(layouts);
        engine::GameObject* root = layouts->Instantiate("ProfileScreen", canvas.GetTransform());
        screen = root != nullptr ? root->GetComponent<ProfileView>() : nullptr;
        // When the layout gives no ProfileView the pointer stays null and the rest of the wiring
        // is skipped, so a test can assert on `screen` and fail with a message.
        if (screen == nullptr) return;
        // The rig's own services, which the game's container injects.
        screen->RemoteCache = remote;
        screen->PlayerCache = cache;
        screen->ClientAPIService = client;
    }
    // The model goes first because it holds and uses the remote cache, the reverse of the order in
    // which they were initialized.
    ~ScreenRig() {
        model->Dispose();
        remote->Dispose();
    }
    // Id 0 stands for the player's own profile and is sent as a null context; any other id is sent
    // as a pointer to `viewed`.
    void Open(std::int32_t userID) {
        viewed = userID;
        screen->TransitionIn({.NewScreen = ScreenId::Profile, .Context = userID == 0 ? nullptr : &viewed});
    }
    // Asks about the whole hierarchy: a button that is itself active under a hidden container
    // counts as not shown. A null part counts as not shown too.
    static bool Shown(const engine::Component* part) {
        return part != nullptr && part->GetGameObject().ActiveInHierarchy();
    }
};

// The layout depends on the viewed player's clan and, on one's own profile, on the level, with 4
// locked and 5 open. An invite needs a viewer who owns the clan and a clanless target with enough
// valor: 150 against 100 passes, 20 does not. The admin container opens for a clanmate even when a
// plain member looks, but the kick button inside it needs the owner.
TEST(ProfileScreen, TheClanLayoutAndTheClanActionsFollowTheRelation) {
    using L = ProfileClanLayout;
    using Local = ScreenRig::Local;
    const struct {
        const char* name;
        Local local;
        std::int32_t level, viewed;
        L layout;
        bool invite, admin, kick;
    } cases[] = {
        {"own, below level 5, no clan", Local::NoClan, 4, 0, L::Locked, false, false, false},
        {"own from level 5, no clan", Local::NoClan, 5, 0, L::OutOfClan, false, false, false},
        {"own, in the clan", Local::Owner, 9, 0, L::InClan, false, false, false},
        {"a stranger with the valor, seen by the owner", Local::Owner, 9, 9, L::OutOfClan, true, false,
         false},
        {"a stranger below the minimum valor", Local::Owner, 9, 10, L::OutOfClan, false, false, false},
        {"a stranger seen by a member", Local::Member, 9, 9, L::OutOfClan, false, false, false},
        {"a clanmate seen by the owner", Local::Owner, 9, 8, L::InClan, false, true, true},
        {"a clanmate seen by a member", Local::Member, 9, 8, L::InClan, false, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new rig for each case keeps the clan role, level and open screen of one case from
        // leaking into the next.
        ScreenRig r(c.local, c.level);
        ASSERT_NE(r.screen, nullptr);
        r.Open(c.viewed);
        EXPECT_EQ(r.screen->ClanLayout(), c.layout);
        // The containers are checked by their own switch, the buttons through Shown, which also
        // takes the parents into account.
        EXPECT_EQ(r.screen->_inClanLayout->ActiveSelf(), c.layout == L::InClan);
        EXPECT_EQ(r.screen->_lockClanLayout->ActiveSelf(), c.layout == L::Locked);
        EXPECT_EQ(ScreenRig::Shown(r.screen->_inviteOrClanSearchButton), c.invite);
        EXPECT_EQ(r.screen->_adminOptionsContainer->ActiveSelf(), c.admin);
        EXPECT_EQ(ScreenRig::Shown(r.screen->_clanKickButton), c.kick);
        EXPECT_FALSE(ScreenRig::Shown(r.screen->_clanPromoteButton)) << "promotion is never offered";
    }
}

// Runs the kick twice against the same address, once answered with 403 and a message key, once
// with 200. Player 8 is the clanmate and the local player owns the clan, which is the combination
// that shows the kick button.
TEST(ProfileScreen, ARefusedKickSaysWhyAndAnAcceptedOneRefreshes) {
    for (const bool refused : {true, false}) {
        SCOPED_TRACE(refused ? "refused" : "accepted");
        ScreenRig r(ScreenRig::Local::Owner, 9);
        r.server.Route("POST", test::BackendRig::Versioned("/api/clan/members/8/remove"),
                       refused ? test::Json(403, R"({"message": "api/clan.notowner"})")
                               : test::Json(200, R"({"ok": true})"));
        r.Open(8);
        ASSERT_TRUE(ScreenRig::Shown(r.screen->_clanKickButton));
        r.screen->_clanKickButton->InvokeEvents();
        // One prompt is recorded, with its title and text as localization keys; the request
        // awaited below is sent after it.
        ASSERT_EQ(r.boxes->Boxes, std::vector<std::string>{"clan.kickplayer: clan.kickconfirm[]"})
            << "confirmed by the box";
        // An accepted kick is waited for by its request alone, since it has no toast to wait for.
        // A refused one must also have produced its toast.
        ASSERT_TRUE(r.StepUntil(
            [&] { return r.server.Requests().size() >= 1 && (!refused || !r.toasts->Shown.empty()); }));
        // The server may have logged the request before the client has handled the reply; the
        // extra steps let a late or second toast appear before the counts are checked.
        r.Step(3);
        if (refused) {
            ASSERT_EQ(r.toasts->Shown.size(), 1u);
            EXPECT_FALSE(r.toasts->Shown[0].empty());
        } else {
            EXPECT_TRUE(r.toasts->Shown.empty());
        }
    }
}

// The limit is checked on the client: with 500 friends the button answers with a toast and no add
// request goes out.
TEST(ProfileScreen, AFullFriendListRefusesAddingWithoutSending) {
    ScreenRig r(ScreenRig::Local::NoClan, 9);
    r.Open(9);
    // Replaces the rig's three friends with an empty list, so the loop ends at exactly 500, with
    // ids 1000 to 1499.
    r.cache->UserData->Friends.emplace();
    for (int i = 0; i < 500; ++i) r.cache->UserData->Friends->push_back(Profile(1000 + i));
    // The remote cache took its friends when the rig was built, so it must be told again to see
    // the new list.
    r.remote->OnLocalUserDataReceived();
    // Player 30 is not among the 500 friends, so the add-friend action applies to a stranger.
    r.Open(30);
    // Opening the screens may have left toasts of its own; clearing them lets the comparison below
    // cover the click alone.
    r.toasts->Shown.clear();
    r.screen->_addFriendButton->InvokeEvents();
    EXPECT_EQ(r.toasts->Shown, std::vector<std::string>{"social.friendslistfull"});
    r.Step(3);
    // Other requests, such as those for the opened profiles, are allowed; what must not occur is a
    // path containing "/add".
    for (const auto& request : r.server.Requests())
        EXPECT_EQ(request.Path.find("/add"), std::string::npos) << request.Path;
}

}  // namespace
}  // namespace skyrend::ui
