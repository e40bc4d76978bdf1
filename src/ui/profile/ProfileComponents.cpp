#include "ui/profile/ProfileComponents.h"

#include <memory>

#include "app/boot/MessageBox.h"
#include "app/content/Atlases.h"
#include "data/caches/PlayerCache.h"
#include "data/caches/RemoteCache.h"
#include "data/staticdata/IDataService.h"
#include "data/webservices/ClientAPIService.h"
#include "engine/Object.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "foundation/di/BindHelpers.h"
#include "foundation/di/IContainer.h"
#include "foundation/logging/IZarvoLog.h"
#include "foundation/util/CustomColors.h"
#include "foundation/util/ILocalization.h"
#include "netcode/service/IBlockingMessage.h"
#include "ui/composition/OverlaysInstaller.h"
#include "ui/layout/UiLayoutBuilder.h"
#include "ui/menus/MenuComponents.h"
#include "ui/overlays/PlayerRows.h"
#include "ui/overlays/Spinner.h"
#include "ui/profile/ProfileGraphs.h"
#include "ui/profile/ProfileView.h"
#include "ui/profile/ProfileViewModel.h"
#include "ui/showcase/WeaponCard.h"
#include "ui/widgets/PressedButton.h"

namespace skyrend::ui {

namespace {

void DescribeLineSegments(LayoutOf<UiLineSegments>& t) {
    t.Field("Color", &UiLineSegments::color);
    t.Field("Thickness", &UiLineSegments::Thickness);
    t.OnBuild([](UiLineSegments& line, UiBuildContext&) { line.raycastTarget = false; });
}

void DescribeKillDeathGraph(LayoutOf<KillDeathGraph>& t) {
    t.Field("Nodes", &KillDeathGraph::NodeSliders).Required();
    t.Field("Handles", &KillDeathGraph::NodeHandles);
    t.Field("PositiveLine", &KillDeathGraph::PositiveLine);
    t.Field("NegativeLine", &KillDeathGraph::NegativeLine);
}

void DescribeWinLossGraph(LayoutOf<WinLossGraph>& t) {
    t.Field("Wins", &WinLossGraph::WinBars).Required();
    t.Field("Losses", &WinLossGraph::LossBars).Required();
    t.Field("Ties", &WinLossGraph::TieBars).Required();
}

void DescribeValorView(LayoutOf<ProfileValorView>& t) {
    t.Inject(&ProfileValorView::Localization);
    t.Field("CurrentValor", &ProfileValorView::CurrentValor);
    t.Field("HighestValor", &ProfileValorView::HighestValor);
    t.Field("CurrentLeague", &ProfileValorView::CurrentLeague);
    t.Field("RequiredValor", &ProfileValorView::RequiredValorPoints);
    t.Field("NotInALeague", &ProfileValorView::NotInALeague);
    t.Field("LeagueActive", &ProfileValorView::LeagueActiveLayout);
    t.Field("LeagueLocked", &ProfileValorView::LeagueLockedLayout);
    t.Field("ValorPoints", &ProfileValorView::ValorPointsLayout);
    t.Field("LeagueIcon", &ProfileValorView::LeagueIcon);
    t.Field("LeagueIconLocked", &ProfileValorView::LeagueIconLocked);
}

void DescribeProfileScreen(LayoutOf<ProfileView>& t) {
    t.Include(MenuScreenAs(ScreenId::Profile));
    t.Inject(&ProfileView::BadgeAtlas);
    t.Inject(&ProfileView::MedalsAtlas);
    t.Inject(&ProfileView::RankAtlas);
    t.Inject(&ProfileView::LeagueAtlas);
    t.Inject(&ProfileView::CustomColors);
    t.Inject(&ProfileView::ViewModel);
    t.Inject(&ProfileView::MessageBox);
    t.Inject(&ProfileView::BlockingMessage);
    t.Inject(&ProfileView::DataService);
    t.Inject(&ProfileView::PlayerCache);
    t.Inject(&ProfileView::ClientAPIService);
    t.Inject(&ProfileView::Localization);
    t.OnBuild([](ProfileView& screen, UiBuildContext& context) {
        // The remote cache is made only over a backend client (none is bound offline).
        if (context.Injected<data::IClientAPIService>())
            screen.RemoteCache = context.Injected<data::RemoteCache>();
        screen.Spinner = LayerBusySpinner(context.Injected<OverlayLayer>());
    });
    t.Field("Rank", &ProfileView::_rankText);
    t.Field("RankImage", &ProfileView::_rankImage);
    t.Field("XP", &ProfileView::_xpText);
    t.Field("XPSlider", &ProfileView::_xpSlider);
    t.Field("Player", &ProfileView::_friendUI);
    t.Field("AddFriend", &ProfileView::_addFriendButton);
    t.Field("FullContent", &ProfileView::_fullUserContent);
    t.Field("Refreshing", &ProfileView::_refreshingFullUserContent);
    t.Field("Valor", &ProfileView::_profileValorView);
    t.Field("AcceptOptions", &ProfileView::_acceptOptionsContainer);
    t.Field("Accept", &ProfileView::_acceptFriendRequestButton);
    t.Field("Dismiss", &ProfileView::_dismissFriendRequestButton);
    t.Field("AlreadyFriends", &ProfileView::_alreadyFriendsLayout);
    t.Field("AddFriendSpinner", &ProfileView::_addFriendSpinnerTarget);
    t.Field("InviteSpinner", &ProfileView::_inviteToClanSpinnerTarget);
    t.Field("KickSpinner", &ProfileView::_kickSpinnerTarget);
    t.Field("Invite", &ProfileView::_inviteOrClanSearchButton);
    t.Field("AdminOptions", &ProfileView::_adminOptionsContainer);
    t.Field("Promote", &ProfileView::_clanPromoteButton);
    t.Field("Kick", &ProfileView::_clanKickButton);
    t.Field("ClanName", &ProfileView::_clanName);
    t.Field("ClanRole", &ProfileView::_clanMemberRole);
    t.Field("ClanTag", &ProfileView::_clanTag);
    t.Field("InClan", &ProfileView::_inClanLayout);
    t.Field("LockClan", &ProfileView::_lockClanLayout);
    t.Field("OutOfClan", &ProfileView::_outOfClanLayout);
    t.Field("BestMedal", &ProfileView::_bestMedalImage);
    t.Field("TopWeapon", &ProfileView::_topWeaponCard);
    t.Field("Rounds", &ProfileView::_roundsText);
    t.Field("Wins", &ProfileView::_winsText);
    t.Field("Losses", &ProfileView::_lossesText);
    t.Field("Ties", &ProfileView::_tiesText);
    t.Field("WinLossGraph", &ProfileView::_winLossGraph);
    t.Field("WinLossRatio", &ProfileView::_avgWinLossRatioText);
    t.Field("Kills", &ProfileView::_killsText);
    t.Field("Assists", &ProfileView::_assistsText);
    t.Field("Deaths", &ProfileView::_deathsText);
    t.Field("Accuracy", &ProfileView::_accuracyText);
    t.Field("KillDeathGraph", &ProfileView::_killDeathGraph);
    t.Field("KillDeathRatio", &ProfileView::_avgKillDeathRatioText);
    t.Field("BestScore", &ProfileView::_bestScoreNumberText);
    t.Field("MostKills", &ProfileView::_mostKillsNumberText);
    t.Field("TopStreak", &ProfileView::_topStreakNumberText);
    t.Field("MostMedals", &ProfileView::_mostMedalsNumberText);
    t.Field("ArmoryCompletion", &ProfileView::_armoryCompletionPercentageText);
    t.Field("ArmorySlider", &ProfileView::_armoryCompletionSlider);
    t.Field("TimePlayed", &ProfileView::_timePlayedText);
    SoundField(t, "ButtonSound", &ProfileView::_buttonPressed);
}

}  // namespace

void RegisterProfileComponents(UiComponentRegistry& registry) {
    registry.Declare<UiLineSegments>("LineSegments", &DescribeLineSegments);
    registry.Declare<KillDeathGraph>("KillDeathGraph", &DescribeKillDeathGraph);
    registry.Declare<WinLossGraph>("WinLossGraph", &DescribeWinLossGraph);
    registry.Declare<ProfileValorView>("ProfileValorView", &DescribeValorView);
    registry.Declare<ProfileView>("ProfileScreen", &DescribeProfileScreen);
}

void ProfileInstaller::InstallBindings(zarvo::IContainer& container) {
    zarvo::BindMade<ProfileViewModel>(container, [](zarvo::IContainer& c) {
        auto model = std::make_shared<ProfileViewModel>();
        model->DataService = c.Get<data::IDataService>();
        model->PlayerCache = c.Get<data::PlayerCache>();
        // The remote cache is made only over a backend client (none is bound offline).
        if (c.Get<data::IClientAPIService>()) model->RemoteCache = c.Get<data::RemoteCache>();
        model->Logger = c.Get<zarvo::IZarvoLog>();
        model->ClientAPIService = c.Get<data::ClientAPIService>();
        model->BlockingMessage = c.Get<vireo::IBlockingMessage>();
        model->Initialize();
        return model;
    });
    zarvo::BindAlias<IProfileViewModel, ProfileViewModel>(container);
}

}  // namespace skyrend::ui
