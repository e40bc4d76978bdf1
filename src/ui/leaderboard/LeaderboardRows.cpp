/*
 * Fills the leaderboard's side-bar tabs and ranking rows from data the screen hands in. The side
 * bar keeps its rows and reuses them: Refresh unhooks and hides them all, makes more if needed,
 * then fills and shows as many as there are tabs. A press travels from a row's button through
 * EntrySelected to the side bar's TabButtonPressed, which passes on the tab's ID. Event tokens are
 * kept so that handlers, which capture their owner, can be removed before it is destroyed.
 */
#include "ui/leaderboard/LeaderboardRows.h"

#include <algorithm>

#include "app/content/Atlases.h"
#include "data/webservices/ClanData.h"
#include "data/webservices/GameModeLeaderboardData.h"
#include "data/webservices/ProfileData.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/text/TextLayout.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "foundation/logging/IZarvoLog.h"
#include "foundation/util/CustomColors.h"
#include "foundation/util/LUTUtility.h"
#include "ui/layout/UiLayouts.h"
#include "ui/widgets/NodeDisplay.h"
#include "ui/widgets/PressedButton.h"

namespace skyrend::ui {

// "ABC" becomes "[ABC]", and an empty tag gives empty text, not "[]". The tag is escaped because
// labels read markup, and a player's clan tag must show as plain characters.
std::string ClanTagText(const std::string& tag) {
    return tag.empty() ? std::string() : "[" + engine::EscapeMarkup(tag) + "]";
}

// A rank without a text hides the whole widget and leaves its label and colours untouched. Places
// 1 to 3 have their own text and background colours; any other place takes the normal pair.
void TopRankWidget::SetTopRank(std::int32_t rank) {
    const auto text = LeaderboardRules::TopRankText(rank);
    ShowNode(&GetGameObject(), text.has_value());
    if (!text) return;
    SetLabel(Text, *text);
    const int place = LeaderboardRules::TopRankPlace(rank);
    const engine::Color& textColor = place == 1   ? FirstText
                                     : place == 2 ? SecondText
                                     : place == 3 ? ThirdText
                                                  : NormalText;
    const engine::Color& backColor = place == 1   ? FirstBackground
                                     : place == 2 ? SecondBackground
                                     : place == 3 ? ThirdBackground
                                                  : NormalBackground;
    if (Text != nullptr) Text->color = textColor;
    if (Background != nullptr) Background->color = backColor;
}

// --- side bar -------------------------------------------------------------------------------------------

void SocialSideBarListEntry::Populate(std::int32_t id, const std::string& text,
                                      std::shared_ptr<engine::Sprite> sprite, SideBarType type,
                                      std::int32_t rank) {
    _id = id;
    SetLabel(Title, text);
    if (Thumbnail != nullptr) {
        // Only versus tabs have a fallback picture. If there is still no sprite the thumbnail is
        // hidden, so a reused row does not show the previous tab's picture.
        if (type == SideBarType::Versus && !sprite) sprite = VersusFallbackSprite;
        ShowNode(&Thumbnail->GetGameObject(), sprite != nullptr);
        if (sprite) Thumbnail->sprite = std::move(sprite);
    }
    // Token 0 means not subscribed. Without this test a second Populate with no Depopulate between
    // would add another handler, and one press would raise EntrySelected twice.
    if (Tab != nullptr && _tabToken == 0)
        _tabToken = Tab->ButtonPressed.Add([this](PressedButton&) { EntrySelected.Invoke(*this); });
    ShowNode(VersusIcon, type == SideBarType::Versus);
    ShowNode(SurvivalIcon, type == SideBarType::Survival);
    if (TopRank != nullptr) TopRank->SetTopRank(rank);
}

// Can be called repeatedly, as OnDestroy does after an earlier call. The button may already have
// been destroyed, so it is checked for life first; the token is reset either way.
void SocialSideBarListEntry::Depopulate() {
    if (PressedButton* tab = engine::AliveOrNull(Tab); tab != nullptr && _tabToken != 0)
        tab->ButtonPressed.Remove(_tabToken);
    _tabToken = 0;
}

void SocialSideBarListEntry::SetSelected(bool selected) {
    _selected = selected;
    ShowNode(SelectedMark, selected);
}

void SocialSideBarListEntry::OnDestroy() {
    Depopulate();
    ZarvoBehaviour::OnDestroy();
}

// _tabs has to be replaced before Refresh, which reads the names, sprites and ranks from it.
void SocialMenuSideBarContent::Populate(std::vector<SocialMenuSideBarData> tabs, SideBarType type) {
    _tabs = std::move(tabs);
    _type = type;
    Refresh(_tabs.size());
}

// Hides the rows but keeps them for the next Populate, and the selected ID is kept too.
void SocialMenuSideBarContent::ClearAll() {
    Refresh(0);
}

// Only changes the marks and raises no event. The ID is remembered so that Refresh can mark the
// right row when the tabs are filled again, even if no row has that ID now.
void SocialMenuSideBarContent::SelectOnly(std::int32_t id) {
    _selectedID = id;
    for (SocialSideBarListEntry* row : Rows()) row->SetSelected(row->ID() == id);
}

// Leaves out destroyed rows and the hidden spares kept for reuse. ActiveSelf looks at the row's
// own state, so rows still count while a parent is hidden.
std::vector<SocialSideBarListEntry*> SocialMenuSideBarContent::Rows() const {
    std::vector<SocialSideBarListEntry*> rows;
    for (SocialSideBarListEntry* row : _rows)
        if (engine::IsAlive(row) && row->GetGameObject().ActiveSelf()) rows.push_back(row);
    return rows;
}

// With five rows and three tabs, all five are unhooked and hidden, then the first three are filled
// and shown. _rows and _tokens must stay equally long, since index i in both means the same row;
// count must not exceed the size of _tabs.
void SocialMenuSideBarContent::Refresh(std::size_t count) {
    // Depopulate every row in use, then fill as many as there are tabs, making rows when short.
    for (std::size_t i = 0; i < _rows.size(); ++i) {
        SocialSideBarListEntry* row = engine::AliveOrNull(_rows[i]);
        if (row == nullptr) continue;
        row->EntrySelected.Remove(_tokens[i]);
        row->Depopulate();
        ShowNode(&row->GetGameObject(), false);
    }
    while (_rows.size() < count && Layouts && ListRoot != nullptr) {
        engine::GameObject* made = Layouts->Instantiate(RowLayout, *ListRoot);
        SocialSideBarListEntry* row =
            made != nullptr ? made->GetComponent<SocialSideBarListEntry>() : nullptr;
        if (row == nullptr) {
            LogError("Leaderboard: the side-bar row {0} could not be made", RowLayout);
            // Stopping is necessary, as _rows has not grown and the loop would otherwise try
            // forever. The tabs that did get a row are still shown.
            break;
        }
        _rows.push_back(row);
        _tokens.push_back(0);
    }
    for (std::size_t i = 0; i < std::min(count, _rows.size()); ++i) {
        SocialSideBarListEntry* row = engine::AliveOrNull(_rows[i]);
        if (row == nullptr) continue;
        const SocialMenuSideBarData& tab = _tabs[i];
        ShowNode(&row->GetGameObject(), true);
        // The handler asks the pressed row for its ID at the time of the press, so it stays right
        // when the row is refilled with another tab.
        _tokens[i] = row->EntrySelected.Add(
            [this](SocialSideBarListEntry& pressed) { TabButtonPressed.Invoke(pressed.ID()); });
        row->SetSelected(tab.ID == _selectedID);
        row->Populate(tab.ID, tab.Name, tab.Sprite, _type, tab.TopRank);
    }
}

// The handlers capture this side bar, so they are taken off rows that are still alive. Rows
// destroyed earlier are passed over.
void SocialMenuSideBarContent::OnDestroy() {
    for (std::size_t i = 0; i < _rows.size(); ++i)
        if (SocialSideBarListEntry* row = engine::AliveOrNull(_rows[i]))
            row->EntrySelected.Remove(_tokens[i]);
    _rows.clear();
    Layouts.reset();
    ZarvoBehaviour::OnDestroy();
}

// --- ranking rows ----------------------------------------------------------------------------------------

void SocialGameModeListEntry::Awake() {
    if (EntryPopUpButton != nullptr)
        _token = EntryPopUpButton->ButtonPressed.Add([this](PressedButton&) {
            // A press with no subscriber is logged, since it would otherwise do nothing without a
            // trace.
            if (EntryPopUpPressed.Count() == 0) {
                LogError("EntryPopUpPressed event handler not set in SocialGameModeListEntry!");
                return;
            }
            EntryPopUpPressed.Invoke(*this);
        });
    ZarvoBehaviour::Awake();
}

void SocialGameModeListEntry::OnDestroy() {
    if (PressedButton* b = engine::AliveOrNull(EntryPopUpButton)) b->ButtonPressed.Remove(_token);
    ZarvoBehaviour::OnDestroy();
}

// Without a profile only the three numbers are written and the player mark is hidden; the name,
// level, badge and clan tag keep what they showed.
void SocialGameModeListEntry::Populate(std::int32_t games, float winRatio, std::int32_t score,
                                       std::int32_t localPlayerID,
                                       std::shared_ptr<data::UserProfile> profile) {
    _profile = std::move(profile);
    ShowNode(PlayerMark, _profile && _profile->UserID == localPlayerID);
    SetLabel(GamesText, std::to_string(games));
    SetLabel(WinsText, LeaderboardRules::WinRatioText(winRatio));
    SetLabel(RatioText, LeaderboardRules::ScoreText(score));
    if (!_profile) return;
    SetLabel(PlayerName, engine::EscapeMarkup(_profile->Alias));
    SetLabel(PlayerLevel, std::to_string(_profile->LevelID));
    // A badge the atlas does not have leaves the current picture in place.
    if (PlayerBadge != nullptr && BadgeAtlas)
        if (auto sprite = BadgeAtlas->GetSprite(_profile->BadgeID)) PlayerBadge->sprite = std::move(sprite);
    // Written even for a player without a clan, so a reused row loses the previous player's tag.
    SetLabel(ClanTag, _profile->ClanID != 0 ? ClanTagText(_profile->Tag) : std::string());
}

// RowHeights starts at one player: a count of 1 reads entry 0. Counts of zero or less, or above
// the table's size, give 0, which SetRectHeight takes as leave the height alone.
float SocialSurvivalListEntry::GetRectHeight(int playerCount) const {
    if (playerCount <= 0 || playerCount > static_cast<int>(RowHeights.size())) return 0;
    return RowHeights[static_cast<std::size_t>(playerCount - 1)];
}

void SocialSurvivalListEntry::SetRectHeight(int playerCount) {
    const float height = GetRectHeight(playerCount);
    if (height <= 0) return;
    if (auto* rect = GetGameObject().GetComponent<engine::ui::RectTransform>())
        rect->SetSizeWithCurrentAnchors(1, height);
}

// Null profiles still count towards the row's height, but their slot is hidden. The local player
// is looked for in the whole list, even past the last slot.
void SocialSurvivalListEntry::Populate(std::int32_t waves, std::int32_t time, std::int32_t score,
                                       std::int32_t localPlayerID,
                                       const std::vector<std::shared_ptr<data::UserProfile>>& profiles) {
    SetRectHeight(static_cast<int>(profiles.size()));
    _showsLocalPlayer = std::any_of(profiles.begin(), profiles.end(), [localPlayerID](const auto& p) {
        return p && p->UserID == localPlayerID;
    });
    ShowNode(PlayerMark, _showsLocalPlayer);
    SetLabel(WavesText, std::to_string(waves));
    SetLabel(TimeText, zarvo::LUTUtility::GetMinuteAndSecondsString(time));
    SetLabel(ScoreText, std::to_string(score));
    // With four slots and two profiles, slots 0 and 1 are filled and 2 and 3 hidden. The names,
    // clan tags and badges are each checked for length, because a layout may give fewer of them
    // than slots.
    for (std::size_t k = 0; k < Slots.size(); ++k) {
        const bool filled = k < profiles.size() && profiles[k];
        ShowNode(Slots[k], filled);
        if (!filled) continue;
        const auto& profile = *profiles[k];
        if (k < SlotNames.size()) SetLabel(SlotNames[k], engine::EscapeMarkup(profile.Alias));
        if (k < SlotClanTags.size())
            SetLabel(SlotClanTags[k], profile.ClanID != 0 ? ClanTagText(profile.Tag) : std::string());
        if (k < SlotBadges.size() && SlotBadges[k] != nullptr && BadgeAtlas)
            if (auto sprite = BadgeAtlas->GetSprite(profile.BadgeID))
                SlotBadges[k]->sprite = std::move(sprite);
    }
}

}  // namespace skyrend::ui
