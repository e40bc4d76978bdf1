/*
 * Draws the state of a SocialMenuModel onto designer nodes and pooled rows, and turns button and
 * row presses into calls on that model. Awake connects both directions: buttons and tab toggles
 * lead into the model, and the model's Changed callback leads back to Redraw, which repaints tabs,
 * left panel and list from the model's current data. Beyond the row pools and the rows drawn last,
 * no list data is kept here, so a handler changes the model and lets Changed bring the result to
 * the screen. OnDestroy takes these connections apart again before it calls the base class.
 */
#include "ui/social/SocialMenu.h"

#include "app/content/Atlases.h"
#include "data/caches/PlayerCache.h"
#include "data/caches/RemoteCache.h"
#include "data/caches/RemoteUserData.h"
#include "data/caches/ServerTime.h"
#include "data/staticdata/IDataService.h"
#include "data/webservices/ClanData.h"
#include "data/webservices/InboxData.h"
#include "data/webservices/ProfileData.h"
#include "data/webservices/UserData.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/Transform.h"
#include "engine/text/TextLayout.h"
#include "engine/ui/Text.h"
#include "foundation/util/CustomColors.h"
#include "foundation/util/ILocalization.h"
#include "ui/layout/UiLayouts.h"
#include "ui/social/ClanTag.h"
#include "ui/social/FriendReward.h"
#include "ui/social/SocialRowPool.h"
#include "ui/social/SocialRows.h"
#include "ui/widgets/NodeDisplay.h"
#include "ui/widgets/PressedButton.h"

namespace skyrend::ui {

using Tab = SocialMenuTab;

// Subscribes a button to an action that is preceded by the press sound. A missing button is
// skipped, so Awake needs no checks of its own. The token is stored beside its button because
// OnDestroy needs both to unsubscribe; the handler holds this and must not stay subscribed after
// the screen is gone.
void SocialMenu::Press(PressedButton* button, std::function<void()> action) {
    if (button == nullptr) return;
    _buttonTokens.emplace_back(button,
                               button->ButtonPressed.Add([this, action = std::move(action)](PressedButton&) {
                                   Sound();
                                   action();
                               }));
}

void SocialMenu::Sound() const {
    if (_buttonPressed) _buttonPressed();
}

void SocialMenu::Awake() {
    // From here on a change in the model repaints the whole screen at once. The callback holds
    // this, which is why OnDestroy clears it.
    _model.Changed = [this] { Redraw(); };
    for (SocialMenuTabToggle* toggle : _mainTabButtons)
        if (toggle != nullptr)
            _toggleTokens.emplace_back(toggle,
                                       toggle->TabButtonPressed.Add([this](SocialMenuTabToggle& pressed) {
                                           _model.OnMainTabPressed(pressed.TargetTab);
                                       }));
    for (SocialMenuTabToggle* toggle : _subTabButtons)
        if (toggle != nullptr)
            _toggleTokens.emplace_back(toggle,
                                       toggle->TabButtonPressed.Add([this](SocialMenuTabToggle& pressed) {
                                           _model.OnSubTabPressed(pressed.TargetTab);
                                       }));
    Press(_leftPanelSearchButton, [this] { _model.OpenSearch(); });
    Press(_leftPanelShareInviteButton, [this] { _model.ShareInvite(); });
    Press(_editClanInfoButton, [this] { _model.OpenClanEdit(); });
    Press(_createClanButton, [this] { _model.OpenClanEdit(); });
    Press(_leaveClanButton, [this] { _model.LeaveClan(); });
    Press(_emptyListButon, [this] { _model.OnEmptyListButtonPressed(); });
    // Shares its action with the button of the empty list; the model picks between sharing an
    // invite and opening the search by the main tab.
    Press(_addFriendsButton, [this] { _model.OnEmptyListButtonPressed(); });
    Press(_clanScreenButton, [this] {
        // Fires the signal directly instead of going through the model's Push, so HasScreen is not
        // asked here and the Clan screen receives a null context.
        if (_model.RequestActiveMenuSignal)
            _model.RequestActiveMenuSignal->Fire(app::ScreenTransitionType::Push, vireo::ScreenId::Clan,
                                                 nullptr);
    });
    // Made once, when the screen wakes. If the parent, the layouts or the component is missing,
    // _friendRewardPanel stays null and RedrawLeftPanel skips it.
    if (_friendRewardParent != nullptr && Layouts)
        if (engine::GameObject* made = Layouts->Instantiate(_friendRewardLayout, *_friendRewardParent))
            _friendRewardPanel = made->GetComponent<FriendRewardPanel>();
    MenuView::Awake();
}

void SocialMenu::Initialize() {
    _model.Initialize();
}

void SocialMenu::OnDestroy() {
    // Buttons and toggles can be destroyed ahead of the screen, so each stored pointer passes
    // through AliveOrNull before its token is removed.
    for (auto& [button, token] : _buttonTokens)
        if (PressedButton* held = engine::AliveOrNull(button)) held->ButtonPressed.Remove(token);
    for (auto& [toggle, token] : _toggleTokens)
        if (SocialMenuTabToggle* held = engine::AliveOrNull(toggle)) held->TabButtonPressed.Remove(token);
    _buttonTokens.clear();
    _toggleTokens.clear();
    // Cleared before Dispose, so that nothing the model still does can call Redraw on a screen
    // that is being destroyed. Dispose then takes the model off the cache's events.
    _model.Changed = nullptr;
    _model.Dispose();
    MenuView::OnDestroy();
}

// The context, when there is one, must point to a std::int32_t holding a SocialMenuTab value; the
// casts check nothing. A null context leaves the choice of tab to the model, which is also told
// whether the screen was reached by a pop.
void SocialMenu::OnMenuTransitionIn(const app::MenuChangeData& data) {
    std::optional<SocialMenuTab> context;
    if (data.Context != nullptr)
        context = static_cast<SocialMenuTab>(*static_cast<const std::int32_t*>(data.Context));
    // Must be set before the transition: the model ignores an arriving clan record while it is
    // inactive, even one that is answered at once.
    _model.Active = true;
    _model.TransitionIn(context, data.Transition == app::ScreenTransitionType::Pop);
}

// Does nothing; entering the screen is handled by the overload that takes MenuChangeData.
void SocialMenu::OnMenuTransitionIn(const void*) {}

// With Active off, cache events no longer rebuild a list that is out of sight, and a change of
// clan members is remembered as a dirty clan instead. Open row menus are closed so that they do
// not stand open when the screen returns.
void SocialMenu::OnMenuTransitionOut() {
    _model.Active = false;
    RestorePopUpMenus();
}

// --- drawing ---------------------------------------------------------------------------------------------

void SocialMenu::Redraw() {
    RedrawTabs();
    RedrawLeftPanel();
    RedrawList();
}

void SocialMenu::RedrawTabs() {
    for (SocialMenuTabToggle* toggle : _mainTabButtons)
        if (toggle != nullptr) toggle->SetSelected(toggle->TargetTab == _model.MainTab());
    const auto buttons = _model.SubTabButtons();
    // Toggles and model entries are paired by position and the loop stops at the shorter list:
    // with two designer toggles, the model's third entry is not drawn.
    for (std::size_t i = 0; i < _subTabButtons.size() && i < buttons.size(); ++i) {
        SocialMenuTabToggle* toggle = _subTabButtons[i];
        if (toggle == nullptr) continue;
        ShowNode(&toggle->GetGameObject(), buttons[i].Shown);
        // The press handler from Awake reads this target at press time. It has to change together
        // with the label, because one toggle serves both main tabs: the first is FriendsList on
        // Friends and ClanMembersList on Clan.
        toggle->TargetTab = buttons[i].Target;
        SetLabel(toggle->TabText,
                 _model.Localization ? _model.Localization->Translate(buttons[i].Label) : buttons[i].Label);
        toggle->SetSelected(buttons[i].Target == _model.SubTab());
    }
    const std::size_t count = _model.BadgeCount();
    ShowNode(_inviteAlertBadge, count != 0);
    SetLabel(_inviteAlertBadgeText, std::to_string(count));
    // The level lock counts on the Clan tab alone, where the locked panel takes the place of the
    // list. On Friends the same player sees the list as usual.
    const bool locked = _model.MainTab() == Tab::MainTabClan && _model.ClanLocked();
    ShowNode(_scrollListPanel, !locked);
    ShowNode(_clanPanelLockedLayout, locked);
    if (_createClanButton != nullptr) _createClanButton->SetInteractable(!locked);
}

void SocialMenu::RedrawLeftPanel() {
    const bool clanTab = _model.MainTab() == Tab::MainTabClan;
    const auto clan = _model.RemoteCache ? _model.RemoteCache->GetLocalClan() : nullptr;
    // Needs the Clan tab, a local clan record and clan data inside that record. Everything after
    // the early return below dereferences clan->Clan and relies on this.
    const bool inClan = clanTab && clan && clan->Clan;
    ShowNode(_friendsPanel, !clanTab);
    ShowNode(_clanlessPanel, clanTab && !inClan);
    ShowNode(_inClanPanel, inClan);
    // Hidden in one case: the Clan tab of a player without a clan.
    ShowNode(_topButtonsContainer, !clanTab || inClan);
    const std::string search = clanTab ? "social.searchclan" : "social.searchplayers";
    SetLabel(_leftPanelSearchButtonText,
             _model.Localization ? _model.Localization->Translate(search) : search);
    if (_editClanInfoButton != nullptr)
        ShowNode(&_editClanInfoButton->GetGameObject(), inClan && _model.IsOwner());
    if (_friendRewardPanel != nullptr) {
        ShowNode(&_friendRewardPanel->GetGameObject(), !clanTab && Mobile);
        // Runs on every redraw that shows the panel, not just the first, so Init is called many
        // times on the same panel.
        if (!clanTab && Mobile)
            _friendRewardPanel->Init(_model.PlayerCache, _model.APIService, _model.RemoteCache, DataService,
                                     _model.RequestActiveMenuSignal);
    }
    if (!inClan) return;
    // Escaped so that markup inside a clan's name or motto shows as plain characters instead of
    // styling the label.
    SetLabel(_clanNameText, engine::EscapeMarkup(clan->Clan->Name));
    SetLabel(_clanMottoText, engine::EscapeMarkup(clan->Clan->Motto));
    SetLabel(_clanMembersText, SocialRules::MemberCountText(clan->Clan->MemberAmount));
    if (_clanTag != nullptr && ClanAtlas && Palette)
        _clanTag->Populate(*ClanAtlas, *Palette, clan->Clan.get());
}

// Paints header, empty panel and rows from the lists the model built. Player and clan rows have
// separate pools and views, and the sub-tab decides which of them is in use.
void SocialMenu::RedrawList() {
    SetLabel(_scrollHeaderText, _model.Header);
    const auto& empty = _model.Empty;
    ShowNode(_emptyList, empty.Shown);
    if (empty.Shown) {
        SetLabel(_emptyListText, empty.Text);
        ShowNode(_emptyFriendSprite, !empty.ClanPicture);
        ShowNode(_emptyClanSprite, empty.ClanPicture);
        // A tab without a button, such as ClanRequests, leaves the key empty, and the button is
        // hidden.
        if (_emptyListButon != nullptr) ShowNode(&_emptyListButon->GetGameObject(), !empty.Button.empty());
        SetLabel(_emptyListButonText,
                 _model.Localization ? _model.Localization->Translate(empty.Button) : empty.Button);
    }
    const bool clans = _model.ShowsClanRows();
    ShowNode(_playerView, !clans);
    ShowNode(_clanView, clans);

    // Each count must come from the same model list that FillPlayerRow or FillClanRow indexes for
    // this sub-tab, since neither checks its index. The kind not in use keeps a count of 0, so the
    // hiding loops below cover its whole pool.
    std::size_t players = 0, clanRows = 0;
    if (!clans) {
        const Tab tab = _model.SubTab();
        players = tab == Tab::FriendsInvites || tab == Tab::ClanRequests ? _model.Messages.size()
                  : tab == Tab::FriendsSuggested                         ? _model.SuggestedFriends.size()
                                                                         : _model.UserIDs.size();
    } else {
        clanRows =
            _model.SubTab() == Tab::ClanSuggested ? _model.SuggestedClans.size() : _model.Messages.size();
    }
    // Holds the rows filled in this pass, while the pool may be longer. The small row menus are
    // opened and closed through this list.
    _shownPlayers.clear();
    for (std::size_t i = 0; i < players; ++i)
        if (SocialPlayerListEntry* row =
                PooledRowAt(*this, _playerRows, Layouts.get(), _playerList, _playerRowLayout, i)) {
            FillPlayerRow(*row, i);
            _shownPlayers.push_back(row);
        }
    // Surplus rows are hidden and kept for the next longer list. With 12 pooled rows and 5
    // friends, rows 0 to 4 are refilled and rows 5 to 11 disappear.
    for (std::size_t i = players; i < _playerRows.size(); ++i)
        if (SocialPlayerListEntry* row = engine::AliveOrNull(_playerRows[i]))
            ShowNode(&row->GetGameObject(), false);
    _shownClans.clear();
    for (std::size_t i = 0; i < clanRows; ++i)
        if (SocialClanListEntry* row =
                PooledRowAt(*this, _clanRows, Layouts.get(), _clanList, _clanRowLayout, i)) {
            FillClanRow(*row, i);
            _shownClans.push_back(row);
        }
    for (std::size_t i = clanRows; i < _clanRows.size(); ++i)
        if (SocialClanListEntry* row = engine::AliveOrNull(_clanRows[i]))
            ShowNode(&row->GetGameObject(), false);
}

// Fills one pooled row for the current sub-tab. The profile comes from an inbox message, a
// suggestion or the user cache, and the rest follows from it. The row may last have shown another
// kind of entry, so its containers are switched on or off explicitly and its press handlers are
// cleared before new ones are added; otherwise a row drawn three times would run its action three
// times per press.
void SocialMenu::FillPlayerRow(SocialPlayerListEntry& row, std::size_t index) {
    const Tab tab = _model.SubTab();
    const auto& remote = _model.RemoteCache;
    const std::int32_t localID = _model.PlayerCache ? _model.PlayerCache->UserID() : 0;
    std::shared_ptr<data::ProfileData> profile;
    std::shared_ptr<data::InboxData> message;
    if (tab == Tab::FriendsInvites || tab == Tab::ClanRequests) {
        message = _model.Messages[index];
        // BuildList has dropped messages that are null or have no profile, so neither is checked
        // here.
        profile = message->Profile;
    } else if (tab == Tab::FriendsSuggested) {
        profile = _model.SuggestedFriends[index];
    } else if (remote) {
        const auto user = remote->GetCachedUser(_model.UserIDs[index]);
        profile = user ? user->Profile : nullptr;
        // The player's own row shows the profile from PlayerCache in place of the remote cache's
        // copy.
        if (_model.UserIDs[index] == localID && _model.PlayerCache && _model.PlayerCache->UserData)
            profile = _model.PlayerCache->UserData->Profile;
    }
    if (!profile) {
        LogError("Element index is out of range: {0}", static_cast<std::int32_t>(index));
        return;
    }
    const auto cachedUser = remote ? remote->GetCachedUser(profile->UserID) : nullptr;
    const auto badge = DataService ? DataService->GetBadge(profile->BadgeID) : nullptr;
    const auto league = DataService ? DataService->GetLeagueByID(profile->LeagueID) : nullptr;
    std::shared_ptr<data::ClanData> clan;
    // Rows of the members list all take the local clan. Elsewhere the clan is looked up by the
    // profile's ClanID, where 0 means none, and it stays null when the cache has no record.
    if (tab == Tab::ClanMembersList) {
        const auto local = remote ? remote->GetLocalClan() : nullptr;
        clan = local ? local->Clan : nullptr;
    } else if (remote && profile->ClanID != 0) {
        const auto cached = remote->GetClan(profile->ClanID);
        clan = cached ? cached->Clan : nullptr;
    }
    row.Populate(profile, badge ? badge->RarityID : 0, clan, localID, league.get(),
                 cachedUser && cachedUser->Presence ? cachedUser->Presence.get() : nullptr, ServerTime.get());
    // Accept and reject hand this message back to the model, which marks it as read. On tabs
    // without requests it is null, which also drops a message left from the row's earlier use.
    row.Invite = message;

    const bool own = profile->UserID == localID;
    const bool friends = tab == Tab::FriendsList, members = tab == Tab::ClanMembersList;
    const bool invites = tab == Tab::FriendsInvites, requests = tab == Tab::ClanRequests;
    const bool suggested = tab == Tab::FriendsSuggested;
    ShowNode(row.ClanMemberRole, members);
    ShowNode(row.ClanTagGroup, !members);
    ShowNode(row.LeaderboardRanking, members);
    // The rank is the position in the list plus one, so index 0 shows "1". The model has sorted
    // members by valor, and members with equal valor still get consecutive ranks.
    SetLabel(row.LeaderboardRankText, members ? std::to_string(index + 1) : std::string());
    ShowNode(row.PresenceStatus, (friends || suggested || members) && !own);
    ShowNode(row.StatusContainer, (friends || suggested || members) && !own);
    ShowNode(row.RejectAcceptContainer, invites || requests);
    ShowNode(row.SendFriendRequestContainer, suggested);
    ShowNode(row.RequestContainer, invites || requests || suggested);
    const auto translate = [this](const std::string& key, std::vector<std::string> parameters) {
        return _model.Localization ? _model.Localization->Translate(key, parameters) : key;
    };
    // An invite from someone without games in common leaves the line blank; with 3 such games, "3"
    // goes into the text. On the other tabs the text is left alone because its container is
    // hidden.
    if (requests)
        SetLabel(row.RequestText,
                 translate("social.memberrequesttext", {engine::EscapeMarkup(profile->Alias)}));
    else if (invites)
        SetLabel(row.RequestText, profile->GamesPlayedWithLocalUser >= 1
                                      ? translate("social.gamesplayedrecently",
                                                  {std::to_string(profile->GamesPlayedWithLocalUser)})
                                      : std::string());
    else if (suggested)
        SetLabel(row.RequestText, translate("social.gamesplayedrecently",
                                            {std::to_string(profile->GamesPlayedWithLocalUser)}));

    // The row's presses, set afresh on every fill.
    row.AcceptPressed.Clear();
    row.RejectPressed.Clear();
    row.SpectatePressed.Clear();
    row.EntryPopUpPressed.Clear();
    row.ProfilePressed.Clear();
    row.RemoveFriendPressed.Clear();
    row.AddFriendPressed.Clear();
    // The handlers read profile and invite from the pressed row instead of capturing the index,
    // which could stand for another entry after the model's lists are rebuilt.
    row.AcceptPressed.Add([this](SocialPlayerListEntry& r) {
        Sound();
        _model.AcceptPlayer(r.Profile, r.Invite);
    });
    row.RejectPressed.Add([this](SocialPlayerListEntry& r) {
        Sound();
        _model.RejectPlayer(r.Profile, r.Invite);
    });
    row.SpectatePressed.Add([this](SocialPlayerListEntry& r) {
        Sound();
        if (r.Profile) _model.Spectate(r.Profile->UserID);
    });
    row.ProfilePressed.Add([this](SocialPlayerListEntry& r) {
        Sound();
        // The small menu is closed before the profile opens, so it is not left open on the list
        // behind.
        RestorePopUpMenus();
        if (r.Profile) _model.OpenProfile(r.Profile->UserID, r.Clan, r.Spinner);
    });
    row.EntryPopUpPressed.Add([this, localID](SocialPlayerListEntry& r) {
        if (!r.Profile) return;
        // On the friends list, other players' rows open their small menu; elsewhere the press opens the
        // profile.
        if (r.Profile->UserID == localID || _model.SubTab() != Tab::FriendsList) {
            Sound();
            return _model.OpenProfile(r.Profile->UserID, r.Clan, r.Spinner);
        }
        // A second press on the same row closes its menu, without a sound. Opening one closes the
        // menus of the other shown rows, so at most one is open.
        if (r.PopUpMenuEnabled()) return r.SetPopUpMenuEnabled(false);
        Sound();
        for (SocialPlayerListEntry* other : _shownPlayers)
            if (other != nullptr) other->SetPopUpMenuEnabled(other == &r);
    });
    row.RemoveFriendPressed.Add([this](SocialPlayerListEntry& r) {
        Sound();
        RestorePopUpMenus();
        if (r.Profile) _model.RemoveFriend(r.Profile->UserID, r.Profile->Alias, r.Spinner);
    });
    row.AddFriendPressed.Add([this](SocialPlayerListEntry& r) {
        Sound();
        RestorePopUpMenus();
        if (r.Profile) _model.AddFriend(r.Profile->UserID);
    });
}

// Fills one pooled clan row, either from a suggestion or from an inbox invite. The two share the
// row's layout, so each branch sets the parts that the other one shows differently.
void SocialMenu::FillClanRow(SocialClanListEntry& row, std::size_t index) {
    const auto& remote = _model.RemoteCache;
    const auto local = remote ? remote->GetLocalClan() : nullptr;
    // -1 is passed on when the player has no clan record.
    const std::int32_t localClan = local && local->Clan ? local->Clan->ClanID : -1;
    // The menu tutorials point at a suggested clan by its row's name.
    row.GetGameObject().SetName(_model.SubTab() == Tab::ClanSuggested ? "ListEntry_ClanSuggested"
                                                                      : "ListEntry_ClanInvite");
    if (_model.SubTab() == Tab::ClanSuggested) {
        const auto& suggested = _model.SuggestedClans[index];
        // A cached record is preferred to the one that came with the suggestion; the latter serves
        // when the cache has none.
        const auto cached = remote ? remote->GetClan(suggested->ClanID) : nullptr;
        row.Populate(cached && cached->Clan ? cached->Clan : suggested, localClan, 0);
        SetLabel(row.LeaderboardRankText, std::to_string(index + 1));
        // The row may have held an invite before, and a suggestion must not pass that one on.
        row.Invite = nullptr;
        ShowNode(row.RequestContainer, false);
        ShowNode(row.MembersContainers, true);
        if (row.PresenceText != nullptr) ShowNode(&row.PresenceText->GetGameObject(), false);
    } else {
        const auto& message = _model.Messages[index];
        // ConfirmClanInvites keeps only messages that carry a clan, so message->Clan can be
        // dereferenced here.
        const auto cached = remote ? remote->GetClan(message->Clan->ClanID) : nullptr;
        row.Populate(cached && cached->Clan ? cached->Clan : message->Clan, localClan,
                     _model.MembersOnline(message->Clan->ClanID));
        row.Invite = message;
        ShowNode(row.RequestContainer, true);
        ShowNode(row.MembersContainers, false);
        if (row.PresenceText != nullptr) ShowNode(&row.PresenceText->GetGameObject(), false);
        const std::string inviter =
            message->Profile ? engine::EscapeMarkup(message->Profile->Alias) : std::string();
        SetLabel(row.InviteText, _model.Localization
                                     ? _model.Localization->Translate("social.claninvitetext", {inviter})
                                     : inviter);
    }
    // Cleared for the same reason as on player rows: pooled rows are filled again on every redraw.
    row.AcceptPressed.Clear();
    row.RejectPressed.Clear();
    row.ClanProfilePressed.Clear();
    row.AcceptPressed.Add([this](SocialClanListEntry& r) {
        Sound();
        _model.AcceptClan(r.Clan, r.Invite);
    });
    row.RejectPressed.Add([this](SocialClanListEntry& r) {
        Sound();
        _model.RejectClan(r.Clan, r.Invite);
    });
    row.ClanProfilePressed.Add([this](SocialClanListEntry& r) {
        Sound();
        if (r.Clan) _model.OpenClan(r.Clan->ClanID);
    });
}

// Closes the small menus of the rows drawn last. It also runs when the screen is left, and the
// liveness check passes over rows destroyed since the last redraw.
void SocialMenu::RestorePopUpMenus() {
    for (SocialPlayerListEntry* row : _shownPlayers)
        if (engine::IsAlive(row)) row->SetPopUpMenuEnabled(false);
}

}  // namespace skyrend::ui
