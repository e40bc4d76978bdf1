#pragma once
// The rows and tab toggle of the social screens, each a layout of its own: the player row
// (SocialPlayerListEntry), the clan row (SocialClanListEntry) and the tab button (SocialMenuTabToggle) with
// its target tab. Rows only show what they are given and raise their events with themselves; the list
// that owns them decides what a press does, adds its handlers when it fills a row and removes them when
// the row goes back. A fill leaves the parts it does not name as they were, so owners set every group they
// rely on afterwards. Player text (aliases, clan names) reaches the labels escaped.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/Color.h"
#include "engine/Event.h"
#include "foundation/di/ZarvoBehaviour.h"
#include "ui/leaderboard/LeaderboardRules.h"

namespace engine {
class GameObject;
}
namespace engine::ui {
class Image;
class Text;
}  // namespace engine::ui
namespace skyrend::app {
class BadgeAtlas;
class ClanAtlas;
class LeagueAtlas;
}  // namespace skyrend::app
namespace skyrend::data {
struct ClanData;
struct InboxData;
struct League;
struct ProfileData;
struct UserPresenceData;
class ServerTime;
}  // namespace skyrend::data
namespace zarvo {
class CustomColors;
class ILocalization;
}  // namespace zarvo

namespace skyrend::ui {

class ClanTag;
class PressedButton;
class SpinnerTarget;
class TopRankWidget;

class SocialPlayerListEntry final : public zarvo::ZarvoBehaviour {
public:
    // Designer references; any may be missing.
    engine::ui::Text* PlayerName = nullptr;
    engine::ui::Text* PlayerLevel = nullptr;
    engine::ui::Text* PlayerValor = nullptr;
    engine::ui::Text* _clanRoleText = nullptr;
    engine::ui::Text* LeaderboardRankText = nullptr;
    engine::ui::Text* _presenceStatusText = nullptr;
    engine::ui::Text* RequestText = nullptr;
    engine::ui::Image* PlayerBadge = nullptr;
    engine::ui::Image* _badgeRarityImage = nullptr;
    engine::ui::Image* _leagueImage = nullptr;
    engine::Color _inBattleColor{1.0f, 0.55f, 0.2f, 1};
    engine::Color _offlineColor{0.6f, 0.64f, 0.7f, 1};
    engine::Color _onlineColor{0.35f, 0.9f, 0.45f, 1};
    PressedButton* SpectateButton = nullptr;
    engine::GameObject* _spectateGameButton = nullptr;
    PressedButton* RejectButton = nullptr;
    PressedButton* AcceptButton = nullptr;
    PressedButton* AddFriendButton = nullptr;
    PressedButton* EntryPopUpButton = nullptr;
    PressedButton* ProfileButton = nullptr;
    PressedButton* RemoveFriendButton = nullptr;
    ClanTag* Tag = nullptr;
    engine::GameObject* ClanTagGroup = nullptr;
    engine::GameObject* StatusContainer = nullptr;
    engine::GameObject* ClanMemberRole = nullptr;
    engine::GameObject* RequestContainer = nullptr;
    engine::GameObject* RejectAcceptContainer = nullptr;
    engine::GameObject* SendFriendRequestContainer = nullptr;
    engine::GameObject* LeaderboardRanking = nullptr;
    engine::GameObject* PresenceStatus = nullptr;
    engine::GameObject* PopUpMenu = nullptr;
    SpinnerTarget* Spinner = nullptr;
    // The place mark of ranking lists (first three places) and the local player's highlight.
    TopRankWidget* RankMark = nullptr;
    engine::GameObject* LocalMark = nullptr;
    // Injected; any may be missing.
    std::shared_ptr<const zarvo::CustomColors> _customColors;
    std::shared_ptr<app::BadgeAtlas> BadgeAtlas;
    std::shared_ptr<app::ClanAtlas> ClanAtlas;
    std::shared_ptr<app::LeagueAtlas> LeagueAtlas;
    std::shared_ptr<zarvo::ILocalization> Localization;

    // Data the owner reads back.
    std::shared_ptr<data::ProfileData> Profile;
    std::shared_ptr<data::InboxData> Invite;
    std::shared_ptr<data::ClanData> Clan;

    engine::Event<SocialPlayerListEntry&> RejectPressed;
    engine::Event<SocialPlayerListEntry&> AcceptPressed;
    engine::Event<SocialPlayerListEntry&> SpectatePressed;
    engine::Event<SocialPlayerListEntry&> EntryPopUpPressed;
    engine::Event<SocialPlayerListEntry&> ProfilePressed;
    engine::Event<SocialPlayerListEntry&> RemoveFriendPressed;
    engine::Event<SocialPlayerListEntry&> AddFriendPressed;

    // `clan`, `league`, `presence` and `serverTime` may be missing; without presence and clock the status
    // line stays empty.
    void Populate(std::shared_ptr<data::ProfileData> profile, std::int32_t badgeRarityID,
                  std::shared_ptr<data::ClanData> clan, std::int32_t localPlayer, const data::League* league,
                  const data::UserPresenceData* presence, const data::ServerTime* serverTime);
    void SetPopUpMenuEnabled(bool enabled);
    bool PopUpMenuEnabled() const;
    // The status line's text as last written.
    const std::string& StatusText() const { return _statusText; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    std::string Translate(const std::string& key, const std::vector<std::string>& parameters = {}) const;
    void Bind(PressedButton* button, engine::Event<SocialPlayerListEntry&>& event, const char* name);

    std::vector<std::pair<PressedButton*, engine::EventToken>> _tokens;
    std::string _statusText;
};

class SocialClanListEntry final : public zarvo::ZarvoBehaviour {
public:
    engine::ui::Text* _nameText = nullptr;
    engine::ui::Text* _clanValorText = nullptr;
    engine::ui::Text* MemberCountText = nullptr;
    engine::ui::Text* PresenceText = nullptr;
    engine::ui::Text* InviteText = nullptr;
    engine::ui::Text* LeaderboardRankText = nullptr;
    ClanTag* _clanTag = nullptr;
    engine::GameObject* RequestContainer = nullptr;
    engine::GameObject* MembersContainers = nullptr;
    engine::GameObject* LeaderboardRanking = nullptr;
    PressedButton* _acceptButton = nullptr;
    PressedButton* _rejectButton = nullptr;
    PressedButton* _clanProfileButton = nullptr;
    SpinnerTarget* Spinner = nullptr;
    TopRankWidget* RankMark = nullptr;
    engine::GameObject* LocalMark = nullptr;
    std::shared_ptr<const zarvo::CustomColors> _customColors;  // injected
    std::shared_ptr<app::ClanAtlas> ClanAtlas;                 // injected

    std::shared_ptr<data::ClanData> Clan;
    std::shared_ptr<data::InboxData> Invite;

    engine::Event<SocialClanListEntry&> RejectPressed;
    engine::Event<SocialClanListEntry&> AcceptPressed;
    engine::Event<SocialClanListEntry&> ClanProfilePressed;

    // `localClan` is the viewer's clan id, -1 without one.
    void Populate(std::shared_ptr<data::ClanData> clan, std::int32_t localClan, std::int32_t membersOnline);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    std::vector<std::pair<PressedButton*, engine::EventToken>> _tokens;
};

class SocialMenuTabToggle final : public zarvo::ZarvoBehaviour {
public:
    SocialMenuTab TargetTab = SocialMenuTab::FriendsList;
    engine::ui::Text* TabText = nullptr;
    PressedButton* _button = nullptr;
    engine::GameObject* _panel = nullptr;
    // The selected look.
    engine::GameObject* _selectedMark = nullptr;

    engine::Event<SocialMenuTabToggle&> TabButtonPressed;

    void SetSelected(bool selected) { selected ? Select() : Deselect(); }
    void Select();
    void Deselect();
    void SetButtonLocked(bool locked);
    bool Selected() const { return _selected; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void ShowSelected(bool selected);

    engine::EventToken _token = 0;
    bool _selected = false;
};

}  // namespace skyrend::ui
