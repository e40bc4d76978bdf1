/*
 * Fills list rows with the data handed to them and turns presses of their buttons into events that
 * carry the row itself, so a listener learns which row was pressed. Awake subscribes to the
 * buttons and OnDestroy removes those subscriptions; Populate can run many times in between,
 * because rows are reused for other data. A row keeps the profile or clan it was given so that a
 * listener can read it back from the row. Tab toggles wire their button the same way and add a
 * selected mark, a panel and a lock.
 */
#include "ui/social/SocialRows.h"

#include "app/content/Atlases.h"
#include "data/caches/ServerTime.h"
#include "data/staticdata/League.h"
#include "data/webservices/ClanData.h"
#include "data/webservices/InboxData.h"
#include "data/webservices/ProfileData.h"
#include "data/webservices/UserPresenceData.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/text/TextLayout.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "foundation/util/CustomColors.h"
#include "foundation/util/ILocalization.h"
#include "foundation/util/UIUtilities.h"
#include "ui/armory/WeaponUtils.h"
#include "ui/social/ClanTag.h"
#include "ui/social/SocialRules.h"
#include "ui/widgets/NodeDisplay.h"
#include "ui/widgets/PressedButton.h"

namespace skyrend::ui {

namespace {

// A button may be destroyed before its row, so each pointer is checked for life before its token
// is removed. Clearing the list makes a second call harmless.
void Unbind(std::vector<std::pair<PressedButton*, engine::EventToken>>& tokens) {
    for (auto& [button, token] : tokens)
        if (PressedButton* held = engine::AliveOrNull(button)) held->ButtonPressed.Remove(token);
    tokens.clear();
}

}  // namespace

// --- player row ------------------------------------------------------------------------------------------

void SocialPlayerListEntry::Bind(PressedButton* button, engine::Event<SocialPlayerListEntry&>& event,
                                 const char* name) {
    if (button == nullptr) return;
    // The handler holds the row, a reference to one of its events and the bare name pointer. The
    // token must therefore be removed before the row goes, and the name must outlive the
    // subscription, as the string literals passed by Awake do.
    _tokens.emplace_back(button, button->ButtonPressed.Add([this, &event, name](PressedButton&) {
        if (event.Count() == 0) {
            LogError("{0} event handler not set in SocialPlayerListEntry!", std::string(name));
            return;
        }
        event.Invoke(*this);
    }));
}

void SocialPlayerListEntry::Awake() {
    Bind(AcceptButton, AcceptPressed, "AcceptPressed");
    Bind(RejectButton, RejectPressed, "RejectPressed");
    Bind(SpectateButton, SpectatePressed, "SpectatePressed");
    Bind(EntryPopUpButton, EntryPopUpPressed, "EntryPopUpPressed");
    Bind(ProfileButton, ProfilePressed, "ProfilePressed");
    Bind(RemoveFriendButton, RemoveFriendPressed, "RemoveFriendPressed");
    Bind(AddFriendButton, AddFriendPressed, "AddFriendPressed");
    ZarvoBehaviour::Awake();
}

void SocialPlayerListEntry::OnDestroy() {
    Unbind(_tokens);
    ZarvoBehaviour::OnDestroy();
}

std::string SocialPlayerListEntry::Translate(const std::string& key,
                                             const std::vector<std::string>& parameters) const {
    // Without a localization the key itself is shown and the parameters are dropped.
    return Localization ? Localization->Translate(key, parameters) : key;
}

void SocialPlayerListEntry::Populate(std::shared_ptr<data::ProfileData> profile, std::int32_t badgeRarityID,
                                     std::shared_ptr<data::ClanData> clan, std::int32_t localPlayer,
                                     const data::League* league, const data::UserPresenceData* presence,
                                     const data::ServerTime* serverTime) {
    Profile = std::move(profile);
    // A null profile is stored, but nothing is redrawn: the labels keep what an earlier fill
    // wrote.
    if (!Profile) return;
    SetLabel(PlayerName, engine::EscapeMarkup(Profile->Alias));
    SetLabel(PlayerLevel, std::to_string(Profile->LevelID));
    SetLabel(PlayerValor, std::to_string(Profile->Valor));
    ShowNode(LocalMark, localPlayer == Profile->UserID);
    // When the atlas has no sprite for this badge, the picture already on the image stays.
    if (PlayerBadge != nullptr && BadgeAtlas)
        if (auto sprite = BadgeAtlas->GetSprite(Profile->BadgeID)) PlayerBadge->sprite = std::move(sprite);
    if (_badgeRarityImage != nullptr && _customColors)
        _badgeRarityImage->color = WeaponUtils::GetRarityColor(*_customColors, badgeRarityID);
    // A row keeps the clan of an earlier fill when it is given none; its tag shows the clan given.
    if (Tag != nullptr) {
        if (ClanAtlas && _customColors) Tag->Populate(*ClanAtlas, *_customColors, clan.get());
    }
    // This must come after the tag is filled, since the move empties the parameter. The role text
    // below reads the member, so it also works from a clan kept from an earlier fill.
    if (clan) Clan = std::move(clan);
    if (_leagueImage != nullptr) {
        const auto sprite =
            league != nullptr && LeagueAtlas ? LeagueAtlas->GetSprite(league->Asset) : nullptr;
        // The node follows the league, not the sprite: a league whose sprite is not found still
        // shows the image with its previous picture.
        ShowNode(&_leagueImage->GetGameObject(), league != nullptr);
        if (sprite) _leagueImage->sprite = sprite;
    }
    // With an owner ID of 7, profile 7 gets "clan.leader" and profile 8 gets "clan.member".
    if (Clan && _clanRoleText != nullptr)
        SetLabel(_clanRoleText, Translate(Clan->OwnerID == Profile->UserID ? "clan.leader" : "clan.member"));
    // A reused row may still show this button from its last player, so it is hidden first and only
    // the in-battle case shows it again.
    ShowNode(_spectateGameButton, false);

    std::int64_t now = 0;
    // This tells only that a clock was given. If that clock cannot supply the time, the status is
    // still worked out with true and a time of 0.
    const bool hasClock = serverTime != nullptr;
    if (hasClock && !serverTime->TryGetServerTime(now)) now = 0;
    const SocialRules::Status status =
        SocialRules::PlayerStatus(presence, hasClock, now, Profile->DataLastLogin);
    // The empty, last-online and offline cases set no colour and so keep this one.
    engine::Color color = _offlineColor;
    switch (status.Kind) {
        case SocialRules::StatusKind::Empty:
            _statusText.clear();
            break;
        case SocialRules::StatusKind::InBattle:
            _statusText = Translate("playerstatus.inbattle");
            color = _inBattleColor;
            ShowNode(_spectateGameButton, true);
            break;
        case SocialRules::StatusKind::Online:
            _statusText = Translate("playerstatus.online");
            color = _onlineColor;
            break;
        case SocialRules::StatusKind::LastOnline:
            // The elapsed seconds become a readable duration that fills the term's parameter. That
            // conversion dereferences the localization, hence the check here rather than relying
            // on the one in Translate.
            _statusText = Localization
                              ? Translate("playerstatus.lastonline",
                                          {zarvo::UIUtilities::ToDisplayTime(status.Seconds, *Localization)})
                              : std::string("playerstatus.lastonline");
            break;
        case SocialRules::StatusKind::Offline:
            _statusText = Translate("playerstatus.offline");
            break;
    }
    if (_presenceStatusText != nullptr) {
        _presenceStatusText->SetText(_statusText);
        _presenceStatusText->color = color;
    }
    // Closes a menu left open by the row's previous use.
    ShowNode(PopUpMenu, false);
}

void SocialPlayerListEntry::SetPopUpMenuEnabled(bool enabled) {
    ShowNode(PopUpMenu, enabled);
}

// A row without a menu node reports it as closed.
bool SocialPlayerListEntry::PopUpMenuEnabled() const {
    return PopUpMenu != nullptr && PopUpMenu->ActiveSelf();
}

// --- clan row --------------------------------------------------------------------------------------------

void SocialClanListEntry::Awake() {
    // Works like the player row's Bind, except that a press with no listener is silently ignored
    // instead of logged.
    const auto bind = [this](PressedButton* button, engine::Event<SocialClanListEntry&>& event) {
        if (button == nullptr) return;
        _tokens.emplace_back(button, button->ButtonPressed.Add([this, &event](PressedButton&) {
            if (event.Count() > 0) event.Invoke(*this);
        }));
    };
    bind(_acceptButton, AcceptPressed);
    bind(_rejectButton, RejectPressed);
    bind(_clanProfileButton, ClanProfilePressed);
    ZarvoBehaviour::Awake();
}

void SocialClanListEntry::OnDestroy() {
    Unbind(_tokens);
    ZarvoBehaviour::OnDestroy();
}

void SocialClanListEntry::Populate(std::shared_ptr<data::ClanData> clan, std::int32_t localClan,
                                   std::int32_t membersOnline) {
    Clan = std::move(clan);
    // The previous clan has already been replaced by null here, while the labels still show its
    // values.
    if (!Clan) {
        LogError("Clan is null!");
        return;
    }
    const bool own = localClan == Clan->ClanID;
    ShowNode(LocalMark, own);
    if (_nameText != nullptr && _customColors) {
        _nameText->SetText(engine::EscapeMarkup(Clan->Name));
        _nameText->color =
            own ? _customColors->LocalPlayerEntryNameColor() : _customColors->DefaultPlayerEntryNameColor();
    }
    SetLabel(_clanValorText, std::to_string(Clan->Valor));
    SetLabel(MemberCountText, SocialRules::MemberCountText(Clan->MemberAmount));
    // Not a term: the designers' placeholder wording.
    SetLabel(PresenceText, std::to_string(membersOnline) + " members online");
    if (_clanTag != nullptr && ClanAtlas && _customColors)
        _clanTag->Populate(*ClanAtlas, *_customColors, Clan.get());
}

// --- tab toggle ------------------------------------------------------------------------------------------

void SocialMenuTabToggle::Awake() {
    if (_button == nullptr)
        LogError("Button reference not set! GameObject: {0}", GetGameObject().GetName());
    else
        _token = _button->ButtonPressed.Add([this](PressedButton&) {
            if (TabButtonPressed.Count() > 0) TabButtonPressed.Invoke(*this);
        });
    ZarvoBehaviour::Awake();
}

void SocialMenuTabToggle::OnDestroy() {
    // Covers both a toggle that never had a button, where no token was stored, and a button
    // destroyed before the toggle.
    if (PressedButton* held = engine::AliveOrNull(_button)) held->ButtonPressed.Remove(_token);
    ZarvoBehaviour::OnDestroy();
}

void SocialMenuTabToggle::ShowSelected(bool selected) {
    _selected = selected;
    ShowNode(_selectedMark, selected);
}

void SocialMenuTabToggle::Select() {
    ShowSelected(true);
    ShowNode(_panel, true);
}

// Also clears IgnorePointer so that the tab's button reacts to the pointer again; Select leaves
// that flag alone.
void SocialMenuTabToggle::Deselect() {
    ShowSelected(false);
    if (_button != nullptr) _button->IgnorePointer = false;
    ShowNode(_panel, false);
}

// Locking also shows the selected mark but does not open the panel. Unlocking only makes the
// button interactable again: the mark stays until Deselect or ShowSelected(false) removes it.
void SocialMenuTabToggle::SetButtonLocked(bool locked) {
    if (locked) ShowSelected(true);
    if (_button != nullptr) _button->SetInteractable(!locked);
}

}  // namespace skyrend::ui
