/*
 * Decides what the clan screen shows, and fills the clan summary and the join panel. On entry, or
 * after leaving a clan in view, Choose passes the requested clan ID with the cached user's level
 * and clan to ClanRules, shows the chosen layout and populates the roster or the join panel. The
 * join panel loads suggested clans, opens search and creation with contexts stored in its own
 * members, and answers the cache's ClanJoined event by returning to the root clan screen. Missing
 * player data reads as level 0 without a clan.
 */
#include "ui/social/ClanMenu.h"

#include "app/content/Atlases.h"
#include "data/caches/PlayerCache.h"
#include "data/caches/RemoteCache.h"
#include "data/webservices/ClanData.h"
#include "data/webservices/ClanReplies.h"
#include "data/webservices/ClanTypeExtensions.h"
#include "data/webservices/UserData.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/text/TextLayout.h"
#include "engine/ui/Text.h"
#include "foundation/util/CustomColors.h"
#include "foundation/util/ILocalization.h"
#include "ui/layout/UiLayouts.h"
#include "ui/menus/ScreenIds.h"
#include "ui/social/ClanRoster.h"
#include "ui/social/ClanTag.h"
#include "ui/social/SocialRules.h"
#include "ui/social/SocialSearch.h"
#include "ui/widgets/NodeDisplay.h"
#include "ui/widgets/PressedButton.h"

namespace skyrend::ui {

// --- info panel ----------------------------------------------------------------------------------------

void ClanInfoPanel::Populate(const data::ClanData& clan) {
    // Code, name and motto are escaped so that markup inside them shows as text; the numbers need
    // no such step.
    SetLabel(_clanNumber, engine::EscapeMarkup(clan.Code));
    SetLabel(_clanName, engine::EscapeMarkup(clan.Name));
    if (_clanTag != nullptr && ClanAtlas && CustomColors)
        _clanTag->Populate(*ClanAtlas, *CustomColors, &clan);
    SetLabel(_valor, std::to_string(clan.Valor));
    SetLabel(_description, engine::EscapeMarkup(clan.Motto));
    SetLabel(_minValor, std::to_string(clan.MinValor));
    // Without a localization the label keeps its previous text.
    if (Localization) SetLabel(_clanType, data::ClanTypeExtensions::GetName(clan.ClanType, *Localization));
}

// --- join panel ----------------------------------------------------------------------------------------

void ClanJoin::Awake() {
    if (_searchButton != nullptr)
        _searchToken = _searchButton->ButtonPressed.Add([this](PressedButton&) { OnSearchPressed(); });
    if (_createButton != nullptr)
        _createToken = _createButton->ButtonPressed.Add([this](PressedButton&) { OnCreatePressed(); });
    if (RemoteCache) {
        RemoteCache->ClanJoined.Register(this, &ClanJoin::OnClanJoined);
        // Remembers that registration took place, so OnDestroy unregisters just what was
        // registered, even if the cache was missing during Awake.
        _subscribed = true;
    }
    ZarvoBehaviour::Awake();
}

void ClanJoin::OnDestroy() {
    if (PressedButton* held = engine::AliveOrNull(_searchButton)) held->ButtonPressed.Remove(_searchToken);
    if (PressedButton* held = engine::AliveOrNull(_createButton)) held->ButtonPressed.Remove(_createToken);
    if (_subscribed && RemoteCache) RemoteCache->ClanJoined.UnRegister(this, &ClanJoin::OnClanJoined);
    _subscribed = false;
    // From here on the pending suggestion and roster callbacks find their weak pointer expired and
    // return before using this.
    _lifetime.reset();
    ZarvoBehaviour::OnDestroy();
}

void ClanJoin::Populate() {
    RefreshText();
    _hasRetrievedClans = false;
    if (_suggestedList == nullptr || !RemoteCache) return;
    RemoteCache->GetSuggestedClans([this, weak = std::weak_ptr<int>(_lifetime)](
                                       const data::APIResponse<data::SearchClanData>& response) {
        if (!weak.expired()) OnSuggestedClans(response);
    });
}

// A failed reply changes nothing, so a waiting layout that is showing stays up. A successful but
// empty reply still counts as retrieved: it hides the waiting layout and leaves the list
// untouched.
void ClanJoin::OnSuggestedClans(const data::APIResponse<data::SearchClanData>& response) {
    if (!response.Success()) return;
    _hasRetrievedClans = true;
    if (response.Data && response.Data->Clans && !response.Data->Clans->empty() &&
        _suggestedList != nullptr) {
        // The list is switched to its clan mode before it receives the clans.
        _suggestedList->SetClanListActive();
        _suggestedList->Populate(*response.Data->Clans);
    }
    RefreshText();
}

void ClanJoin::RefreshText() {
    if (_waitingLayout != nullptr && _suggestedList != nullptr) ShowNode(_waitingLayout, !_hasRetrievedClans);
}

void ClanJoin::OnSearchPressed() {
    // Held in a member because the signal gets its address, which a local would not keep valid
    // after this method returns.
    _searchContext = static_cast<std::int32_t>(SocialMenuContext::Clan);
    if (RequestActiveMenuSignal)
        RequestActiveMenuSignal->Fire(app::ScreenTransitionType::Push, vireo::ScreenId::SocialSearch,
                                      &_searchContext);
}

void ClanJoin::OnCreatePressed() {
    // A fresh context on each press drops the working clan of an earlier attempt. The null input
    // clan makes IsNewClan true, so the edit screen opens in its create layout.
    _createContext = ClanEditContext(nullptr);
    if (RequestActiveMenuSignal)
        RequestActiveMenuSignal->Fire(app::ScreenTransitionType::Push, vireo::ScreenId::ClanEdit,
                                      &_createContext);
}

// Reads the new clan's ID from the cached profile, where 0 means no clan, and loads that clan
// before moving on. A hidden panel ignores the event.
void ClanJoin::OnClanJoined() {
    const auto* user = PlayerCache ? PlayerCache->UserData.get() : nullptr;
    const std::int32_t clanID = user != nullptr && user->Profile ? user->Profile->ClanID : 0;
    if (clanID == 0 || !GetGameObject().ActiveInHierarchy() || !RemoteCache) return;
    RemoteCache->RequestFullClanWithMembers(
        clanID, [this, weak = std::weak_ptr<int>(_lifetime)](std::shared_ptr<data::RemoteClanData> data) {
            // The activity check is repeated because the player may have left the panel while the
            // request was running; without it a late reply would pull them back to the clan
            // screen.
            if (weak.expired() || !data || !GetGameObject().ActiveInHierarchy() || !RequestActiveMenuSignal)
                return;
            RequestActiveMenuSignal->Fire(app::ScreenTransitionType::PopToRoot, vireo::ScreenId::Clan,
                                          &_rootContext);
        });
}

// --- clan screen ---------------------------------------------------------------------------------------

void ClanMenu::Awake() {
    // Builds the roster under the roster layout's transform, or with a null parent if that layout
    // is missing. This has to come before the ClanLeft subscription below, which needs the
    // finished object.
    _roster =
        MakeClanRoster(*this, Layouts.get(),
                       _rosterLayout != nullptr ? &_rosterLayout->GetTransform() : nullptr, _rosterTemplate);
    if (_roster != nullptr)
        _leftToken = _roster->ClanLeft.Add([this] {
            // Choosing again with 0 asks for no particular clan, so the layout follows the
            // player's own state. A screen out of view skips this, since its next entry calls
            // Choose anyway.
            if (InView()) Choose(0);
        });
    MenuView::Awake();
}

void ClanMenu::OnDestroy() {
    if (ClanRoster* held = engine::AliveOrNull(_roster)) held->ClanLeft.Remove(_leftToken);
    PlayerCache.reset();
    MenuView::OnDestroy();
}

void ClanMenu::OnMenuTransitionIn(const void* menuContext) {
    // A context must point to a 32-bit clan ID. It is read here at once, so the pointer need not
    // outlive the call; no context counts as ID 0.
    Choose(menuContext != nullptr ? *static_cast<const std::int32_t*>(menuContext) : 0);
}

void ClanMenu::Choose(std::int32_t contextClanID) {
    // Any missing part stops the choice before a node is touched, so the screen keeps its current
    // state instead of showing half a layout.
    if (_disabledLayout == nullptr || _lockedLayout == nullptr || _joinLayout == nullptr ||
        _rosterLayout == nullptr || _clanJoin == nullptr || _roster == nullptr)
        return;
    const auto* user = PlayerCache ? PlayerCache->UserData.get() : nullptr;
    const std::int32_t level = user != nullptr && user->Profile ? user->Profile->LevelID : 0;
    // Guards the read of ClanID in the call below, which passes 0 for a player without a clan.
    const bool hasClan = user != nullptr && user->ClanData && user->ClanData->Clan;
    const ClanRules::LayoutChoice choice =
        ClanRules::ChooseLayout(contextClanID, level, hasClan, hasClan ? user->ClanData->Clan->ClanID : 0);
    _layout = choice.Shown;
    ShowNode(_disabledLayout, false);
    ShowNode(_lockedLayout, _layout == Layout::Locked);
    ShowNode(_joinLayout, _layout == Layout::Join);
    ShowNode(_rosterLayout, _layout == Layout::Roster);
    switch (_layout) {
        case Layout::Roster:
            // Uses the ID from the choice, not contextClanID, because a context of 0 can still
            // lead to a roster.
            return _roster->Populate(choice.ClanID);
        case Layout::Join:
            return _clanJoin->Populate();
        case Layout::Locked:
            return;
        case Layout::Disabled:
            // Disabled has no display of its own here: its node was hidden above, so this case
            // falls out of the switch to the error log, as would a value outside the enum.
            break;
    }
    LogError("Unsupported layout: {0}", static_cast<int>(_layout));
}

}  // namespace skyrend::ui
