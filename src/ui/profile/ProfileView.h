#pragma once
// The profile screen (screen Profile): one player's level, XP, name, badge, id, clan and valor league,
// and once the full profile has arrived the career record: results with the win/loss strip, kills, deaths
// and assists with the kill/death graph of the last five rounds, accuracy, bests, armory completion and
// time played. Its actions fit the relation to the viewed player: add a friend, accept or dismiss a
// request, invite to the local clan, and for a member of the local clan kick (promotion has no backend
// operation and is not offered). The context is a `const std::int32_t*` user id, none for the local player.
// All data comes through the profile view model; full profiles are asked at most every 300 s of the
// application's running time per player.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Color.h"
#include "engine/Event.h"
#include "ui/menus/MenuView.h"
#include "ui/overlays/MenuToast.h"

namespace engine {
class GameObject;
class Sprite;
}  // namespace engine
namespace engine::ui {
class Image;
class Slider;
class Text;
}  // namespace engine::ui
namespace skyrend::app {
class BadgeAtlas;
class IMessageBox;
class LeagueAtlas;
class MedalsAtlas;
class RankAtlas;
}  // namespace skyrend::app
namespace skyrend::data {
class AlertService;
class ClientAPIService;
class IDataService;
class PlayerCache;
class RemoteCache;
struct RemoteUserData;
}  // namespace skyrend::data
namespace zarvo {
class CustomColors;
class ILocalization;
}  // namespace zarvo

namespace skyrend::ui {

class FriendUI;
class IProfileViewModel;
class KillDeathGraph;
class PressedButton;
class SpinnerTarget;
class WeaponCard;
class WinLossGraph;

// The valor and league panel.
class ProfileValorView final : public zarvo::ZarvoBehaviour {
public:
    engine::ui::Text* CurrentValor = nullptr;
    engine::ui::Text* HighestValor = nullptr;
    engine::ui::Text* CurrentLeague = nullptr;
    engine::ui::Text* RequiredValorPoints = nullptr;
    engine::ui::Text* NotInALeague = nullptr;
    engine::GameObject* LeagueActiveLayout = nullptr;
    engine::GameObject* LeagueLockedLayout = nullptr;
    engine::GameObject* ValorPointsLayout = nullptr;
    engine::ui::Image* LeagueIcon = nullptr;
    engine::ui::Image* LeagueIconLocked = nullptr;
    std::shared_ptr<zarvo::ILocalization> Localization;  // injected

    void Populate(bool isLeagueEligible, std::shared_ptr<engine::Sprite> leagueIcon,
                  engine::Color lockedLeagueIconColor, const std::string& currentValor,
                  const std::string& highestValor, const std::string& leagueName,
                  engine::Color leagueNameColor, const std::string& requiredValorPoints, bool isSelf);
};

// The texts of the career record, engine-free.
struct ProfileTexts {
    // "{0}%" of the accuracy rounded to the nearest integer, halves to even.
    static std::string Accuracy(float averageAccuracy);
    // One decimal.
    static std::string Ratio(float ratio);
    // Wins over losses, a loss count of 0 taken as 1.
    static float WinLossRatio(std::int32_t wins, std::int32_t losses);
    // "{0}%" of the ratio x 100 rounded to the nearest integer, halves to even.
    static std::string ArmoryCompletion(float ratio);
};

// Which clan layout the header shows.
enum class ProfileClanLayout { InClan, Locked, OutOfClan };

class ProfileView final : public MenuView {
public:
    static constexpr int ClanUnlockLevel = 5;
    static constexpr std::size_t MaxFriends = 500;

    // Designer references; any may be missing.
    engine::ui::Text* _rankText = nullptr;
    engine::ui::Image* _rankImage = nullptr;
    engine::ui::Text* _xpText = nullptr;
    engine::ui::Slider* _xpSlider = nullptr;
    FriendUI* _friendUI = nullptr;
    PressedButton* _addFriendButton = nullptr;
    PressedButton* _editBadgeButton = nullptr;
    PressedButton* _playerBadgeButton = nullptr;
    PressedButton* _medalsButton = nullptr;
    engine::GameObject* _badgesAlertBadge = nullptr;
    engine::GameObject* _medalsAlertBadge = nullptr;
    engine::GameObject* _fullUserContent = nullptr;
    engine::GameObject* _refreshingFullUserContent = nullptr;
    ProfileValorView* _profileValorView = nullptr;
    engine::GameObject* _acceptOptionsContainer = nullptr;
    PressedButton* _acceptFriendRequestButton = nullptr;
    PressedButton* _dismissFriendRequestButton = nullptr;
    engine::GameObject* _alreadyFriendsLayout = nullptr;
    SpinnerTarget* _addFriendSpinnerTarget = nullptr;
    SpinnerTarget* _inviteToClanSpinnerTarget = nullptr;
    SpinnerTarget* _kickSpinnerTarget = nullptr;
    PressedButton* _inviteOrClanSearchButton = nullptr;
    engine::GameObject* _adminOptionsContainer = nullptr;
    PressedButton* _clanPromoteButton = nullptr;
    PressedButton* _clanKickButton = nullptr;
    engine::ui::Text* _clanName = nullptr;
    engine::ui::Text* _clanMemberRole = nullptr;
    engine::ui::Text* _clanTag = nullptr;
    engine::GameObject* _inClanLayout = nullptr;
    engine::GameObject* _lockClanLayout = nullptr;
    engine::GameObject* _outOfClanLayout = nullptr;
    engine::ui::Image* _bestMedalImage = nullptr;
    WeaponCard* _topWeaponCard = nullptr;
    engine::ui::Text* _roundsText = nullptr;
    engine::ui::Text* _winsText = nullptr;
    engine::ui::Text* _lossesText = nullptr;
    engine::ui::Text* _tiesText = nullptr;
    WinLossGraph* _winLossGraph = nullptr;
    engine::ui::Text* _avgWinLossRatioText = nullptr;
    engine::ui::Text* _killsText = nullptr;
    engine::ui::Text* _assistsText = nullptr;
    engine::ui::Text* _deathsText = nullptr;
    engine::ui::Text* _accuracyText = nullptr;
    KillDeathGraph* _killDeathGraph = nullptr;
    engine::ui::Text* _avgKillDeathRatioText = nullptr;
    engine::ui::Text* _bestScoreNumberText = nullptr;
    engine::ui::Text* _mostKillsNumberText = nullptr;
    engine::ui::Text* _topStreakNumberText = nullptr;
    engine::ui::Text* _mostMedalsNumberText = nullptr;
    engine::ui::Text* _armoryCompletionPercentageText = nullptr;
    engine::ui::Slider* _armoryCompletionSlider = nullptr;
    engine::ui::Text* _timePlayedText = nullptr;
    std::function<void()> _buttonPressed;

    // Injected; any may be missing.
    std::shared_ptr<app::BadgeAtlas> BadgeAtlas;
    std::shared_ptr<app::MedalsAtlas> MedalsAtlas;
    std::shared_ptr<app::RankAtlas> RankAtlas;
    std::shared_ptr<app::LeagueAtlas> LeagueAtlas;
    std::shared_ptr<const zarvo::CustomColors> CustomColors;
    std::shared_ptr<IProfileViewModel> ViewModel;
    std::shared_ptr<app::IMessageBox> MessageBox;
    std::shared_ptr<IMenuToast> BlockingMessage;
    std::shared_ptr<data::RemoteCache> RemoteCache;
    std::shared_ptr<data::IDataService> DataService;
    std::shared_ptr<data::PlayerCache> PlayerCache;
    std::shared_ptr<data::ClientAPIService> ClientAPIService;
    std::shared_ptr<zarvo::ILocalization> Localization;
    std::shared_ptr<data::AlertService> AlertService;
    // The busy spinner over a target (the pop-up layer's), and the application's running time in seconds.
    std::function<void(bool spinning, SpinnerTarget* target)> Spinner;
    std::function<double()> RunningTime;

    bool Loaded() const { return _loaded; }
    ProfileClanLayout ClanLayout() const { return _clanLayout; }

    void Refresh();
    void OnAddFriendPressed();
    void OnAcceptFriendPressed();
    void OnDismissFriendPressed();
    void OnInviteToClanPressed();
    void OnKickPressed();
    void OnEditBadgePressed();
    void OnMedalsPressed();

protected:
    void Awake() override;
    void Initialize() override;
    void OnMenuTransitionIn(const void* menuContext) override;
    void OnMenuTransitionOut() override;
    void OnDestroy() override;

private:
    std::string Translate(const std::string& key, const std::vector<std::string>& parameters = {}) const;
    void Toast(const std::string& text) const;
    void PopulateHeader();
    void PopulateButtons();
    void PopulateFull();
    void OnFullUserReceived(const std::shared_ptr<data::RemoteUserData>& user);
    void OnUserUpdated(std::shared_ptr<data::RemoteUserData> user);
    void Spin(bool spinning, SpinnerTarget* target) const;

    bool _loaded = false;
    ProfileClanLayout _clanLayout = ProfileClanLayout::OutOfClan;
    std::vector<std::pair<PressedButton*, engine::EventToken>> _buttonTokens;
    bool _subscribed = false;
    std::shared_ptr<ProfileView*> _self = std::make_shared<ProfileView*>(this);
};

}  // namespace skyrend::ui
