/*
 * Fills the profile screen in two stages and sends the viewer's actions to the backend. Entering
 * the screen sets the viewed user on the view model, and Refresh draws the header and buttons from
 * what is known at once. The full record then comes from the cache or from a request, and
 * OnFullUserReceived redraws the header and buttons before adding the career figures. Asynchronous
 * callbacks reach the view through the shared _self pointer, which OnDestroy empties. The populate
 * methods read the view model without a null check, so their callers must ensure that it is set.
 */
#include "ui/profile/ProfileView.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "app/boot/MessageBox.h"
#include "app/content/Atlases.h"
#include "data/caches/AlertService.h"
#include "data/caches/PlayerCache.h"
#include "data/caches/RemoteCache.h"
#include "data/caches/RemoteUserData.h"
#include "data/staticdata/IDataService.h"
#include "data/webservices/ClientAPIService.h"
#include "data/webservices/ErrorResponseExtensions.h"
#include "data/webservices/UserData.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/Time.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "foundation/util/CustomColors.h"
#include "foundation/util/ILocalization.h"
#include "foundation/util/UIUtilities.h"
#include "ui/armory/WeaponUtils.h"
#include "ui/leaderboard/LeaderboardRows.h"
#include "ui/overlays/PlayerRows.h"
#include "ui/profile/ProfileGraphs.h"
#include "ui/profile/ProfileViewModel.h"
#include "ui/showcase/SmallMenuWidgets.h"
#include "ui/showcase/WeaponCard.h"
#include "ui/widgets/NodeDisplay.h"
#include "ui/widgets/PressedButton.h"

namespace skyrend::ui {

namespace {

// How long each toast of this screen stays up, in seconds.
constexpr float ToastSeconds = 1.5f;

// Shows or hides the whole game object that carries the component. Designer references may be
// missing, so null is skipped here and callers need no check of their own.
template <class C>
void ShowOf(C* component, bool shown) {
    if (component != nullptr) ShowNode(&component->GetGameObject(), shown);
}
// Plain decimal digits without group separators: 1234567 gives "1234567". The 64-bit parameter
// takes the 32-bit counts as well.
std::string Number(std::int64_t value) {
    return std::to_string(value);
}

}  // namespace

// --- texts -----------------------------------------------------------------------------------------------

std::string ProfileTexts::Accuracy(float averageAccuracy) {
    // nearbyint follows the current rounding mode, by default to nearest with halves to even: 62.5
    // gives "62%" and 63.5 gives "64%".
    return Number(static_cast<std::int64_t>(std::nearbyint(averageAccuracy))) + "%";
}

// Formats through a fixed buffer: 1.96 gives "2.0". snprintf cuts a text of more than 31
// characters instead of writing past the end.
std::string ProfileTexts::Ratio(float ratio) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", static_cast<double>(ratio));
    return text;
}

// Both counts are converted before dividing, so the fraction survives: 7 wins and 2 losses give
// 3.5. With no losses the result is the win count, so 7 and 0 give 7 rather than infinity.
float ProfileTexts::WinLossRatio(std::int32_t wins, std::int32_t losses) {
    return static_cast<float>(wins) / static_cast<float>(losses == 0 ? 1 : losses);
}

// Takes a ratio where 1 means complete: 0.456 becomes 45.6 and then "46%". The value is not
// clamped here, unlike the slider's value in PopulateFull.
std::string ProfileTexts::ArmoryCompletion(float ratio) {
    return Number(static_cast<std::int64_t>(std::nearbyint(ratio * 100.0f))) + "%";
}

// Switches the panel between its active and locked form. The caller passes a league icon and name
// in both cases, so a player without a league still sees one, tinted with the locked colour.
void ProfileValorView::Populate(bool isLeagueEligible, std::shared_ptr<engine::Sprite> leagueIcon,
                                engine::Color lockedLeagueIconColor, const std::string& currentValor,
                                const std::string& highestValor, const std::string& leagueName,
                                engine::Color leagueNameColor, const std::string& requiredValorPoints,
                                bool isSelf) {
    ShowNode(LeagueActiveLayout, isLeagueEligible);
    ShowNode(LeagueLockedLayout, !isLeagueEligible);
    ShowOf(LeagueIconLocked, !isLeagueEligible);
    // The wording depends on whose profile it is: the own one tells how to unlock leagues, another
    // player's only states that there is none. Without localization the key itself is shown.
    const std::string notInLeague = isSelf ? "profile.unlockleagues" : "profile.notinaleague";
    SetLabel(NotInALeague, Localization ? Localization->Translate(notInLeague) : notInLeague);
    // The points needed for a league matter only to the local player, and only while that player
    // has none.
    ShowNode(ValorPointsLayout, !isLeagueEligible && isSelf);
    if (LeagueIcon != nullptr) {
        // A null icon keeps the sprite already shown, while the tint below is set in either case.
        if (leagueIcon) LeagueIcon->sprite = std::move(leagueIcon);
        LeagueIcon->color = isLeagueEligible ? engine::Color::White() : lockedLeagueIconColor;
    }
    SetLabel(CurrentLeague, leagueName);
    if (CurrentLeague != nullptr) CurrentLeague->color = leagueNameColor;
    SetLabel(CurrentValor, currentValor);
    SetLabel(HighestValor, highestValor);
    SetLabel(RequiredValorPoints, requiredValorPoints);
}

// --- screen ----------------------------------------------------------------------------------------------

std::string ProfileView::Translate(const std::string& key, const std::vector<std::string>& parameters) const {
    // Without localization the key comes back as the text and the parameters are dropped.
    return Localization ? Localization->Translate(key, parameters) : key;
}

void ProfileView::Toast(const std::string& text) const {
    if (BlockingMessage) BlockingMessage->Display(text, ToastSeconds);
}

// The actions that start a spinner stop it in their response callback, before looking at the
// outcome, so a refusal also ends it.
void ProfileView::Spin(bool spinning, SpinnerTarget* target) const {
    if (Spinner) Spinner(spinning, target);
}

void ProfileView::Awake() {
    // Subscribes one button and keeps its token for OnDestroy. The handler captures the raw view
    // pointer, so it must be removed before the view goes away. The press sound, where asked for,
    // plays before the action runs.
    const auto hook = [this](PressedButton* button, void (ProfileView::*action)(), bool sound) {
        if (button == nullptr) return;
        _buttonTokens.emplace_back(button, button->ButtonPressed.Add([this, action, sound](PressedButton&) {
            if (sound && _buttonPressed) _buttonPressed();
            (this->*action)();
        }));
    };
    hook(_addFriendButton, &ProfileView::OnAddFriendPressed, true);
    hook(_acceptFriendRequestButton, &ProfileView::OnAcceptFriendPressed, false);
    hook(_dismissFriendRequestButton, &ProfileView::OnDismissFriendPressed, false);
    hook(_inviteOrClanSearchButton, &ProfileView::OnInviteToClanPressed, true);
    hook(_clanKickButton, &ProfileView::OnKickPressed, true);
    hook(_editBadgeButton, &ProfileView::OnEditBadgePressed, true);
    // The badge itself opens the same screen as the edit button.
    hook(_playerBadgeButton, &ProfileView::OnEditBadgePressed, true);
    hook(_medalsButton, &ProfileView::OnMedalsPressed, true);
    // Promotion has no backend operation: the button is never offered.
    ShowOf(_clanPromoteButton, false);
    MenuView::Awake();
}

void ProfileView::Initialize() {
    // The flag keeps a repeated call from registering twice, and tells OnDestroy whether there is
    // anything to unregister.
    if (ViewModel && !_subscribed) {
        ViewModel->UserUpdated.Register(this, &ProfileView::OnUserUpdated);
        _subscribed = true;
    }
}

// Order matters: the view model must still be held when its event is unregistered, and _self is
// emptied so that late responses find no view.
void ProfileView::OnDestroy() {
    if (ViewModel && _subscribed) ViewModel->UserUpdated.UnRegister(this, &ProfileView::OnUserUpdated);
    _subscribed = false;
    *_self = nullptr;
    // A button may have been destroyed before the view, so only those still alive are touched.
    for (auto& [button, token] : _buttonTokens)
        if (PressedButton* b = engine::AliveOrNull(button)) b->ButtonPressed.Remove(token);
    _buttonTokens.clear();
    ViewModel.reset();
    MenuView::OnDestroy();
}

// The context is read only during this call; null selects user id 0. The user must be set before
// Refresh, which asks for that id. The placeholder must also be shown first, because a cached
// profile makes Refresh switch to the full content at once.
void ProfileView::OnMenuTransitionIn(const void* menuContext) {
    const auto* userID = static_cast<const std::int32_t*>(menuContext);
    if (ViewModel) ViewModel->SetBasicProfile(userID != nullptr ? *userID : 0);
    _loaded = false;
    ShowNode(_refreshingFullUserContent, true);
    ShowNode(_fullUserContent, false);
    Refresh();
}

// Hides all three clan layouts; the next PopulateHeader shows the one that fits.
void ProfileView::OnMenuTransitionOut() {
    ShowNode(_inClanLayout, false);
    ShowNode(_lockClanLayout, false);
    ShowNode(_outOfClanLayout, false);
}

// Draws what is known, then gets the full record. While the player's throttle runs, a cached full
// profile is used. If the cache has none, or only a basic one, a request goes out despite the
// throttle.
void ProfileView::Refresh() {
    if (!ViewModel) return;
    PopulateHeader();
    PopulateButtons();
    const std::int32_t user = ViewModel->UserID();
    const double now = RunningTime ? RunningTime() : engine::Time::RealtimeSinceStartupAsDouble();
    if (RemoteCache && !RemoteCache->IsUserProfileThrottleExpired(user, now)) {
        const auto cached = RemoteCache->GetCachedUser(user);
        if (cached && cached->IsFullProfile) {
            OnFullUserReceived(cached);
            return;
        }
    }
    // The timer starts when the request is sent, not when it succeeds, so a failed request counts
    // too.
    if (RemoteCache) RemoteCache->UpdateUserProfileThrottleTimer(user, now);
    ViewModel->RequestFullUser(
        [self = std::weak_ptr<ProfileView*>(_self)](std::shared_ptr<data::RemoteUserData> r) {
            // Two checks are needed: the lock fails once the view object is gone, and the pointer
            // inside is null once OnDestroy has run while the object still exists.
            if (const auto held = self.lock(); held && *held) (*held)->OnFullUserReceived(r);
        });
}

// The argument only signals success; the figures are read from the view model. A null user is
// logged and leaves the screen as it stands.
void ProfileView::OnFullUserReceived(const std::shared_ptr<data::RemoteUserData>& user) {
    if (!user) {
        LogError("Full user data could not be retrieved");
        return;
    }
    _loaded = true;
    ShowNode(_refreshingFullUserContent, false);
    ShowNode(_fullUserContent, true);
    // The header must come before PopulateFull, since it blanks the XP text and slider that
    // PopulateFull fills.
    PopulateHeader();
    PopulateButtons();
    PopulateFull();
}

// Updates can concern any user, so only one for the viewed player, while the screen is in view,
// leads to a refresh.
void ProfileView::OnUserUpdated(std::shared_ptr<data::RemoteUserData> user) {
    if (!InView() || !ViewModel || !user || !user->Profile || user->Profile->UserID != ViewModel->UserID())
        return;
    Refresh();
}

void ProfileView::PopulateHeader() {
    const IProfileViewModel& model = *ViewModel;
    const auto profile = model.GetProfile();
    SetLabel(_rankText, Number(model.Level()));
    if (_rankImage != nullptr && RankAtlas)
        if (auto sprite = RankAtlas->GetSprite(model.Level())) _rankImage->sprite = std::move(sprite);
    // XP belongs to the full record, so it is emptied here to keep the previous player's value
    // from showing.
    SetLabel(_xpText, {});
    if (_xpSlider != nullptr) _xpSlider->SetValueWithoutNotify(0);

    // Null when the profile, the data service or a matching league is missing; the player then
    // counts as having no league.
    std::shared_ptr<const data::League> league =
        profile && DataService ? DataService->GetLeagueByID(profile->LeagueID) : nullptr;
    std::shared_ptr<const data::League> first;
    if (const auto leagues = DataService ? DataService->Leagues() : nullptr; leagues && !leagues->empty())
        first = leagues->front();
    // Without a league of their own, the player is shown the first in the list, whose required
    // valor is the goal. The asset name serves as sprite key, colour key and label.
    const auto shown = league ? league : first;
    if (_profileValorView != nullptr) {
        const std::string asset = shown ? shown->Asset : std::string();
        _profileValorView->Populate(league != nullptr,
                                    LeagueAtlas && shown ? LeagueAtlas->GetSprite(asset) : nullptr,
                                    CustomColors ? CustomColors->LockedLeagueIcon() : engine::Color::White(),
                                    Number(model.Valor()), Number(profile ? profile->ValorHighest : 0), asset,
                                    ColorUtils::GetLeagueColorByTier(CustomColors.get(), asset),
                                    Number(first ? first->ValorRequired : 0), model.IsSelf());
    }

    // The own profile's marks of new badges and medals.
    const bool self = model.IsSelf();
    ShowNode(_badgesAlertBadge,
             self && AlertService && AlertService->HasAnyAlertsOfType(data::AlertType::Badge));
    ShowNode(_medalsAlertBadge,
             self && AlertService && AlertService->HasAnyAlertsOfType(data::AlertType::Medal));

    const auto clan = model.GetClan();
    if (_friendUI != nullptr) {
        const auto badge = BadgeAtlas && profile ? BadgeAtlas->GetSprite(profile->BadgeID) : nullptr;
        _friendUI->Populate(badge, model.Alias(), false, false);
        _friendUI->SetNameColor(model.IsSelf() && CustomColors ? CustomColors->Yellow()
                                                               : engine::Color::White());
        _friendUI->SetPlayerID("# " + Number(model.UserID()));
        const auto badgeRecord = model.GetBadge();
        // A missing badge record counts as rarity 0. Values outside 0 to 4 have no rarity colour
        // and get white, so 5 is drawn untinted.
        const std::int32_t rarity = badgeRecord ? badgeRecord->RarityID : 0;
        _friendUI->SetBadgeRarityTint(CustomColors && rarity >= 0 && rarity <= 4
                                          ? WeaponUtils::GetRarityColor(*CustomColors, rarity)
                                          : engine::Color::White());
    }

    // Clan section.
    if (clan)
        _clanLayout = ProfileClanLayout::InClan;
    else
        _clanLayout = model.IsSelf() && model.Level() < ClanUnlockLevel ? ProfileClanLayout::Locked
                                                                        : ProfileClanLayout::OutOfClan;
    // Being in a clan outranks the level check. Without one, the own profile is Locked at level 4
    // and OutOfClan from level 5, while another player is OutOfClan at any level.
    ShowNode(_inClanLayout, clan != nullptr);
    ShowNode(_lockClanLayout, _clanLayout == ProfileClanLayout::Locked);
    ShowNode(_outOfClanLayout, _clanLayout == ProfileClanLayout::OutOfClan);
    ShowOf(_clanMemberRole, clan != nullptr);
    ShowOf(_clanTag, clan != nullptr);
    if (clan) {
        SetLabel(_clanName, engine::EscapeMarkup(clan->Name));
        SetLabel(_clanMemberRole, Translate(clan->OwnerID == model.UserID() ? "clan.leader" : "clan.member"));
        SetLabel(_clanTag, ClanTagText(clan->tag));
    } else {
        SetLabel(_clanName, Translate("social.noclan"));
    }
    const auto localClan = model.GetLocalClan();
    // Clans are compared by owner id, so two separately loaded records of one clan match.
    const bool sameClan = localClan && clan && clan->OwnerID == localClan->OwnerID;
    ShowNode(_adminOptionsContainer, sameClan && !model.IsSelf());
    const auto local = model.GetLocalProfile();
    // Only the owner of the local clan can kick. sameClan already implies that localClan is set,
    // so it can be read here.
    ShowOf(_clanKickButton, sameClan && local && localClan->OwnerID == local->UserID);
}

void ProfileView::PopulateButtons() {
    const IProfileViewModel& model = *ViewModel;
    const bool self = model.IsSelf();
    const bool isFriend = model.IsFriend();
    const bool requesting = model.IsRequestingToBeFriend();
    ShowNode(_alreadyFriendsLayout, isFriend);
    ShowOf(_editBadgeButton, self);
    // The badge stays visible on other profiles and merely stops reacting, while the edit button
    // is hidden.
    if (_playerBadgeButton != nullptr) _playerBadgeButton->SetInteractable(self);
    ShowOf(_medalsButton, self);
    // Adding and accepting exclude each other: a pending request from the player hides the add
    // button and shows the accept options, and an existing friendship hides both.
    ShowOf(_addFriendButton, !self && !requesting && !isFriend);
    ShowNode(_acceptOptionsContainer, requesting && !isFriend);
    const auto localClan = model.GetLocalClan();
    const auto local = model.GetLocalProfile();
    // An invite needs the local player to own a clan and the viewed player to be someone else,
    // without a clan and with enough valor. A minimum of 1000 admits exactly 1000.
    ShowOf(_inviteOrClanSearchButton, localClan && local && local->UserID == localClan->OwnerID &&
                                          model.Valor() >= localClan->MinValor && !model.GetClan() && !self);
}

void ProfileView::PopulateFull() {
    const IProfileViewModel& model = *ViewModel;
    // XP.
    if (model.XPRequired() == -1) {
        // A required XP of -1 marks the highest level, shown as a full bar.
        SetLabel(_xpText, Translate("general.max"));
        if (_xpSlider != nullptr) _xpSlider->SetValueWithoutNotify(1);
    } else {
        SetLabel(_xpText, Number(model.XP()) + " / " + Number(model.XPRequired()));
        // 450 of 600 XP gives 0.75. A requirement of 0 would divide by zero, so the slider then
        // stays at the 0 set by the header.
        if (_xpSlider != nullptr && model.XPRequired() > 0)
            _xpSlider->SetValueWithoutNotify(static_cast<float>(model.XP()) /
                                             static_cast<float>(model.XPRequired()));
    }
    // Achievements.
    if (_bestMedalImage != nullptr && MedalsAtlas) {
        const auto medal = model.GetTopMedal();
        auto sprite = medal ? MedalsAtlas->GetSprite(medal->Asset) : nullptr;
        // Covers both a player without medals and a medal whose sprite is not in the atlas.
        if (!sprite) sprite = MedalsAtlas->GetSprite("MedalMissing");
        if (sprite) _bestMedalImage->sprite = std::move(sprite);
    }
    if (_topWeaponCard != nullptr) {
        // Cleared first, so a player without a top weapon does not show the previous player's.
        _topWeaponCard->ClearWeapon();
        if (const auto weapon = model.GetTopWeapon()) _topWeaponCard->SetWeapon(weapon->ID, 0);
    }
    // Win/loss.
    SetLabel(_roundsText, Number(model.TotalGames()));
    SetLabel(_winsText, Number(model.TotalWins()));
    SetLabel(_lossesText, Number(model.TotalLosses()));
    SetLabel(_tiesText, Number(model.TotalTies()));
    if (_winLossGraph != nullptr) _winLossGraph->Graph(model.WinLossHistory());
    SetLabel(_avgWinLossRatioText,
             ProfileTexts::Ratio(ProfileTexts::WinLossRatio(model.TotalWins(), model.TotalLosses())));
    // Kills/deaths.
    SetLabel(_killsText, Number(model.TotalKills()));
    SetLabel(_assistsText, Number(model.TotalAssists()));
    SetLabel(_deathsText, Number(model.TotalDeaths()));
    SetLabel(_accuracyText, ProfileTexts::Accuracy(model.AverageAccuracy()));
    SetLabel(_avgKillDeathRatioText, ProfileTexts::Ratio(model.AverageKDRatio()));
    // Rounds are passed latest first, as the graph expects; round 5 lands on node 0. The two fixed
    // colours stand in when no custom colours are set.
    if (_killDeathGraph != nullptr)
        _killDeathGraph->Graph(
            model.AverageKDRatio(),
            CustomColors ? CustomColors->ProfilePositiveColor() : engine::Color{0.3f, 0.9f, 0.4f, 1},
            CustomColors ? CustomColors->ProfileNegativeColor() : engine::Color{0.9f, 0.3f, 0.3f, 1},
            {model.KillDeathRound(1), model.KillDeathRound(2), model.KillDeathRound(3),
             model.KillDeathRound(4), model.KillDeathRound(5)});
    // Career.
    SetLabel(_bestScoreNumberText, Number(model.BestScore()));
    SetLabel(_mostKillsNumberText, Number(model.BestKills()));
    SetLabel(_topStreakNumberText, Number(model.BestKillStreak()));
    SetLabel(_mostMedalsNumberText, Number(model.BestMedals()));
    SetLabel(_armoryCompletionPercentageText, ProfileTexts::ArmoryCompletion(model.ArmoryCompletionRatio()));
    // The slider is held to 0 to 1 even if the ratio goes beyond.
    if (_armoryCompletionSlider != nullptr)
        _armoryCompletionSlider->SetValueWithoutNotify(std::clamp(model.ArmoryCompletionRatio(), 0.0f, 1.0f));
    // The total is capped before it is narrowed to 32 bits, so 3000000000 becomes 2147483647
    // instead of a negative number.
    if (Localization)
        SetLabel(_timePlayedText,
                 zarvo::UIUtilities::ToDisplayTime(
                     static_cast<std::int32_t>(std::min<std::int64_t>(model.TotalTime(), INT32_MAX)),
                     *Localization));
}

// --- actions ---------------------------------------------------------------------------------------------

void ProfileView::OnEditBadgePressed() {
    // The own profile is checked again here, not just through the button's state, because this
    // method is public and can be called directly.
    if (RequestActiveMenuSignal && ViewModel && ViewModel->IsSelf())
        RequestActiveMenuSignal->Fire(ScreenTransitionType::Push, ScreenId::Badges, nullptr);
}

void ProfileView::OnMedalsPressed() {
    if (RequestActiveMenuSignal && ViewModel && ViewModel->IsSelf())
        RequestActiveMenuSignal->Fire(ScreenTransitionType::Push, ScreenId::Medals, nullptr);
}

// Both refusals come before the spinner and the request, so they need no undoing. The limit is
// inclusive: 499 friends may add another, 500 may not.
void ProfileView::OnAddFriendPressed() {
    if (!ViewModel) return;
    if (ViewModel->HasSentFriendRequest()) {
        Toast(Translate("friend.add.alreadysent"));
        return;
    }
    if (RemoteCache && RemoteCache->GetFriends().size() >= MaxFriends) {
        Toast(Translate("social.friendslistfull"));
        return;
    }
    Spin(true, _addFriendSpinnerTarget);
    ViewModel->AddFriend(
        [self = std::weak_ptr<ProfileView*>(_self)](const data::RequestFriendResponse& response) {
            const auto held = self.lock();
            if (!held || !*held) return;
            (*held)->Spin(false, (*held)->_addFriendSpinnerTarget);
            if (response.Success()) (*held)->Refresh();
        });
}

void ProfileView::OnAcceptFriendPressed() {
    if (!ViewModel) return;
    // The local player's own friend list, as the player cache holds it.
    const auto user = PlayerCache ? PlayerCache->UserData : nullptr;
    // A friend list that is not loaded does not block accepting.
    if (user && user->Friends && user->Friends->size() >= MaxFriends) {
        Toast(Translate("social.friendslistfull"));
        return;
    }
    // Taken now and copied into the callback, because the view model may show another player when
    // the answer arrives.
    const std::string alias = engine::EscapeMarkup(ViewModel->Alias());
    ViewModel->AcceptFriend(
        [self = std::weak_ptr<ProfileView*>(_self), alias](const data::RequestFriendResponse& response) {
            const auto held = self.lock();
            if (!held || !*held) return;
            ProfileView& view = **held;
            if (response.Success()) {
                view.Toast(view.Translate("social.friendaccepted", {alias}));
                // On success the accept options are hidden directly, without a full refresh. A
                // failure with status code 0 shows no message.
                ShowNode(view._acceptOptionsContainer, false);
            } else if (response.StatusCode != 0) {
                // A refusal says why rather than passing in silence.
                view.Toast(data::ErrorResponseExtensions::ToUserFacingErrorString(response));
            }
        });
}

void ProfileView::OnDismissFriendPressed() {
    if (!ViewModel) return;
    ViewModel->RejectFriend(
        [self = std::weak_ptr<ProfileView*>(_self)](const data::RequestFriendResponse& response) {
            const auto held = self.lock();
            if (!held || !*held) return;
            ProfileView& view = **held;
            if (!response.Success()) view.Toast(view.Translate("social.friendinviteresponsefailure"));
            // Refreshes after success and failure alike, so the buttons follow the view model's
            // current state.
            view.Refresh();
        });
}

void ProfileView::OnInviteToClanPressed() {
    if (!ViewModel) return;
    const std::string alias = engine::EscapeMarkup(ViewModel->Alias());
    // An invite already sent is answered with a toast and makes no second request.
    if (ViewModel->HasInvitedToClan()) {
        Toast(Translate("profile.claninvitesent", {alias}));
        return;
    }
    Spin(true, _inviteToClanSpinnerTarget);
    ViewModel->InviteToClan(
        [self = std::weak_ptr<ProfileView*>(_self), alias](const data::APIResponse<data::NoData>& response) {
            const auto held = self.lock();
            if (!held || !*held) return;
            ProfileView& view = **held;
            view.Spin(false, view._inviteToClanSpinnerTarget);
            if (response.Success()) {
                view.Toast(view.Translate("clan.playerinvited", {alias}));
                view.Refresh();
            } else {
                view.Toast(data::ErrorResponseExtensions::ToUserFacingErrorString(response));
            }
        });
}

// Nothing is sent until the player confirms. The view can go away while the box is open and again
// while the request runs, so each callback locks _self anew.
void ProfileView::OnKickPressed() {
    if (!ViewModel || !MessageBox) return;
    const std::string alias = engine::EscapeMarkup(ViewModel->Alias());
    MessageBox->Show(
        Translate("clan.kickplayer"), Translate("clan.kickconfirm", {alias}),
        app::MessageBoxType::ConfirmCancel, Translate("party.kick"), Translate("general.cancel"),
        [self = std::weak_ptr<ProfileView*>(_self)] {
            const auto held = self.lock();
            // The service and view model are checked at confirmation, since either may have been
            // released since the box opened.
            if (!held || !*held || !(*held)->ClientAPIService || !(*held)->ViewModel) return;
            ProfileView& view = **held;
            view.Spin(true, view._kickSpinnerTarget);
            view.ClientAPIService->RemoveClanMember(
                view.ViewModel->UserID(), [self](const data::APIResponse<data::NoData>& response) {
                    const auto again = self.lock();
                    if (!again || !*again) return;
                    ProfileView& shown = **again;
                    shown.Spin(false, shown._kickSpinnerTarget);
                    // A refused kick says why instead of refreshing as if it had worked.
                    if (!response.Success())
                        shown.Toast(data::ErrorResponseExtensions::ToUserFacingErrorString(response));
                    shown.Refresh();
                });
        },
        nullptr, false);
}

}  // namespace skyrend::ui
