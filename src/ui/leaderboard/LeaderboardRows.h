#pragma once
// The leaderboard's rows, each a layout of its own kept for reuse by the list that made it: the side bar
// of boards (SocialMenuSideBarContent with its SocialSideBarListEntry tabs and their TopRankWidget), and the
// rows the shared result list takes for rankings: a versus game mode's (SocialGameModeListEntry) and a
// survival squad's (SocialSurvivalListEntry). Rows only show what they are given and raise events; their
// owner decides what a press does. Player text (aliases, clan names and tags) reaches the labels escaped.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Color.h"
#include "engine/Event.h"
#include "foundation/di/ZarvoBehaviour.h"
#include "ui/leaderboard/LeaderboardRules.h"

namespace engine {
class GameObject;
class Sprite;
class Transform;
}  // namespace engine
namespace engine::ui {
class Button;
class Image;
class Text;
}  // namespace engine::ui
namespace skyrend::app {
class BadgeAtlas;
}  // namespace skyrend::app
namespace skyrend::data {
struct UserProfile;
}  // namespace skyrend::data
namespace zarvo {
class IZarvoLog;
}  // namespace zarvo

namespace skyrend::ui {

class PressedButton;
class SpinnerTarget;
class UiLayouts;

// "[TAG]" of a clan, escaped; empty without a tag.
std::string ClanTagText(const std::string& tag);

class TopRankWidget final : public zarvo::ZarvoBehaviour {
public:
    engine::ui::Text* Text = nullptr;
    engine::ui::Image* Background = nullptr;
    // Text and background colours of first, second, third place and of the rest.
    engine::Color FirstText{0.1f, 0.08f, 0.0f, 1}, FirstBackground{1.0f, 0.8f, 0.2f, 1};
    engine::Color SecondText{0.1f, 0.1f, 0.12f, 1}, SecondBackground{0.78f, 0.8f, 0.85f, 1};
    engine::Color ThirdText{0.1f, 0.05f, 0.0f, 1}, ThirdBackground{0.8f, 0.5f, 0.25f, 1};
    engine::Color NormalText{0.91f, 0.93f, 0.97f, 1}, NormalBackground{0.17f, 0.24f, 0.36f, 1};

    void SetTopRank(std::int32_t rank);
};

class SocialSideBarListEntry final : public zarvo::ZarvoBehaviour {
public:
    PressedButton* Tab = nullptr;
    engine::GameObject* SelectedMark = nullptr;
    engine::ui::Text* Title = nullptr;
    engine::ui::Image* Thumbnail = nullptr;
    std::shared_ptr<engine::Sprite> VersusFallbackSprite;
    engine::GameObject* VersusIcon = nullptr;
    engine::GameObject* SurvivalIcon = nullptr;
    TopRankWidget* TopRank = nullptr;

    engine::Event<SocialSideBarListEntry&> EntrySelected;

    std::int32_t ID() const { return _id; }
    bool Selected() const { return _selected; }
    void Populate(std::int32_t id, const std::string& text, std::shared_ptr<engine::Sprite> sprite,
                  SideBarType type, std::int32_t rank);
    void Depopulate();
    void SetSelected(bool selected);

protected:
    void OnDestroy() override;

private:
    std::int32_t _id = 0;
    bool _selected = false;
    engine::EventToken _tabToken = 0;
};

class SocialMenuSideBarContent final : public zarvo::ZarvoBehaviour {
public:
    engine::Transform* ListRoot = nullptr;
    std::string RowLayout = "LeaderboardSideBarEntry";
    std::shared_ptr<UiLayouts> Layouts;  // injected

    engine::Event<std::int32_t> TabButtonPressed;

    void Populate(std::vector<SocialMenuSideBarData> tabs, SideBarType type);
    void ClearAll();
    void SelectOnly(std::int32_t id);
    std::int32_t SelectedID() const { return _selectedID; }
    SideBarType Type() const { return _type; }
    const std::vector<SocialMenuSideBarData>& Tabs() const { return _tabs; }
    // The rows in use, in tab order.
    std::vector<SocialSideBarListEntry*> Rows() const;

protected:
    void OnDestroy() override;

private:
    void Refresh(std::size_t count);

    std::vector<SocialMenuSideBarData> _tabs;
    SideBarType _type = SideBarType::None;
    std::int32_t _selectedID = 0;
    std::vector<SocialSideBarListEntry*> _rows;
    std::vector<engine::EventToken> _tokens;
};

class SocialGameModeListEntry final : public zarvo::ZarvoBehaviour {
public:
    engine::ui::Text* LeaderboardRankText = nullptr;
    engine::ui::Text* PlayerName = nullptr;
    engine::ui::Text* PlayerLevel = nullptr;
    engine::ui::Image* PlayerBadge = nullptr;
    engine::ui::Text* ClanTag = nullptr;
    engine::ui::Text* GamesText = nullptr;
    engine::ui::Text* WinsText = nullptr;
    engine::ui::Text* RatioText = nullptr;
    engine::GameObject* PlayerMark = nullptr;
    PressedButton* EntryPopUpButton = nullptr;
    SpinnerTarget* Spinner = nullptr;
    std::shared_ptr<app::BadgeAtlas> BadgeAtlas;  // injected
    std::shared_ptr<zarvo::IZarvoLog> Logger;     // injected

    engine::Event<SocialGameModeListEntry&> EntryPopUpPressed;

    const std::shared_ptr<data::UserProfile>& Profile() const { return _profile; }
    void Populate(std::int32_t games, float winRatio, std::int32_t score, std::int32_t localPlayerID,
                  std::shared_ptr<data::UserProfile> profile);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    std::shared_ptr<data::UserProfile> _profile;
    engine::EventToken _token = 0;
};

class SocialSurvivalListEntry final : public zarvo::ZarvoBehaviour {
public:
    engine::ui::Text* LeaderboardRankText = nullptr;
    engine::ui::Text* WavesText = nullptr;
    engine::ui::Text* TimeText = nullptr;
    engine::ui::Text* ScoreText = nullptr;
    engine::GameObject* PlayerMark = nullptr;
    // Per player slot, as many as the template has.
    std::vector<engine::GameObject*> Slots;
    std::vector<engine::ui::Image*> SlotBadges;
    std::vector<engine::ui::Text*> SlotNames;
    std::vector<engine::ui::Text*> SlotClanTags;
    // Entry n - 1 is the row's height for n players.
    std::vector<float> RowHeights{72, 112, 152, 192};
    std::shared_ptr<app::BadgeAtlas> BadgeAtlas;  // injected

    float GetRectHeight(int playerCount) const;
    void SetRectHeight(int playerCount);
    void Populate(std::int32_t waves, std::int32_t time, std::int32_t score, std::int32_t localPlayerID,
                  const std::vector<std::shared_ptr<data::UserProfile>>& profiles);
    bool ShowsLocalPlayer() const { return _showsLocalPlayer; }

private:
    bool _showsLocalPlayer = false;
};

}  // namespace skyrend::ui
