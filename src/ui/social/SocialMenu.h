#pragma once
// The social screen (screen Social): main tabs Friends and Clan, up to three sub-tab buttons, the list of
// the sub-tab (player or clan rows made from their layouts and kept for reuse) under its header or the
// empty-list panel, the left panel of the main tab (friends, clanless or the clan's panel), the badge of
// unread requests, and the buttons of search, invite links and the clan. What it shows and does lives in
// SocialMenuModel; the screen draws the model whenever it changes and hands it the rows' presses.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Event.h"
#include "engine/Screen.h"
#include "ui/menus/MenuView.h"
#include "ui/social/SocialMenuModel.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine
namespace engine::ui {
class Text;
}
namespace skyrend::app {
class ClanAtlas;
}
namespace zarvo {
class CustomColors;
}
namespace skyrend::data {
class IDataService;
class ServerTime;
}  // namespace skyrend::data

namespace skyrend::ui {

class ClanTag;
class FriendRewardPanel;
class PressedButton;
class SocialClanListEntry;
class SocialMenuTabToggle;
class SocialPlayerListEntry;
class SpinnerTarget;
class UiLayouts;

class SocialMenu final : public MenuView {
public:
    // Designer references; any may be missing.
    std::vector<SocialMenuTabToggle*> _mainTabButtons;
    std::vector<SocialMenuTabToggle*> _subTabButtons;
    engine::GameObject* _inviteAlertBadge = nullptr;
    engine::ui::Text* _inviteAlertBadgeText = nullptr;
    SpinnerTarget* _spinnerTarget = nullptr;
    engine::GameObject* _friendsPanel = nullptr;
    engine::GameObject* _clanlessPanel = nullptr;
    engine::GameObject* _inClanPanel = nullptr;
    engine::GameObject* _topButtonsContainer = nullptr;
    engine::ui::Text* _clanNameText = nullptr;
    engine::ui::Text* _clanMottoText = nullptr;
    engine::ui::Text* _clanMembersText = nullptr;
    ClanTag* _clanTag = nullptr;
    engine::ui::Text* _leftPanelSearchButtonText = nullptr;
    engine::GameObject* _scrollListPanel = nullptr;
    engine::GameObject* _clanPanelLockedLayout = nullptr;
    engine::ui::Text* _scrollHeaderText = nullptr;
    engine::GameObject* _emptyList = nullptr;
    engine::ui::Text* _emptyListText = nullptr;
    PressedButton* _emptyListButon = nullptr;
    engine::ui::Text* _emptyListButonText = nullptr;
    engine::GameObject* _emptyFriendSprite = nullptr;
    engine::GameObject* _emptyClanSprite = nullptr;
    engine::Transform* _playerList = nullptr;
    engine::Transform* _clanList = nullptr;
    // The scroll views around the two lists; the one not in use is hidden.
    engine::GameObject* _playerView = nullptr;
    engine::GameObject* _clanView = nullptr;
    std::string _playerRowLayout = "SocialPlayerEntry";
    std::string _clanRowLayout = "SocialClanEntry";
    PressedButton* _leftPanelSearchButton = nullptr;
    PressedButton* _leftPanelShareInviteButton = nullptr;
    PressedButton* _editClanInfoButton = nullptr;
    PressedButton* _createClanButton = nullptr;
    PressedButton* _leaveClanButton = nullptr;
    PressedButton* _addFriendsButton = nullptr;
    std::function<void()> _buttonPressed;
    // The clan screen (the own clan's roster) from the clan panel.
    PressedButton* _clanScreenButton = nullptr;
    // The friend reward panel, made from its layout under this node; shown on the Friends tab on phones.
    engine::Transform* _friendRewardParent = nullptr;
    std::string _friendRewardLayout = "FriendRewardPanel";
    bool Mobile = engine::Platform::IsMobile();

    // Injected (set into the model when the screen wakes); any may be missing.
    std::shared_ptr<UiLayouts> Layouts;
    std::shared_ptr<data::IDataService> DataService;
    std::shared_ptr<data::ServerTime> ServerTime;
    std::shared_ptr<app::ClanAtlas> ClanAtlas;
    std::shared_ptr<const zarvo::CustomColors> Palette;

    SocialMenuModel& Model() { return _model; }
    const std::vector<SocialPlayerListEntry*>& PlayerRows() const { return _shownPlayers; }
    const std::vector<SocialClanListEntry*>& ClanRows() const { return _shownClans; }
    FriendRewardPanel* RewardPanel() const { return _friendRewardPanel; }

protected:
    void Awake() override;
    void Initialize() override;
    void OnMenuTransitionIn(const void* menuContext) override;
    void OnMenuTransitionIn(const app::MenuChangeData& data) override;
    void OnMenuTransitionOut() override;
    void OnDestroy() override;

private:
    void Redraw();
    void RedrawTabs();
    void RedrawLeftPanel();
    void RedrawList();
    void FillPlayerRow(SocialPlayerListEntry& row, std::size_t index);
    void FillClanRow(SocialClanListEntry& row, std::size_t index);
    void Press(PressedButton* button, std::function<void()> action);
    void Sound() const;
    void RestorePopUpMenus();

    SocialMenuModel _model;
    std::vector<SocialPlayerListEntry*> _playerRows, _shownPlayers;
    std::vector<SocialClanListEntry*> _clanRows, _shownClans;
    std::vector<std::pair<PressedButton*, engine::EventToken>> _buttonTokens;
    std::vector<std::pair<SocialMenuTabToggle*, engine::EventToken>> _toggleTokens;
    FriendRewardPanel* _friendRewardPanel = nullptr;
};

}  // namespace skyrend::ui
