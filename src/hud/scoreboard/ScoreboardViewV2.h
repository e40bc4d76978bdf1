#pragma once
// The scoreboard's view of the model: one header per team with the column titles and the team score, one
// pooled row per player (badge, clan tag, name, placement, number columns, ready and host marks), empty-slot
// placeholders in free-for-all, a join button per team and a spectate button. It lays everything out as one
// vertical list PlayerOffset apart: each team's header, then its rows sorted by the configured column (ties
// by player id), the local player's team in colour set 0. Names and clan tags are player text, escaped and
// capped. Nothing here allocates in a steady refresh: the sort list is reused and texts change only when
// their values do.

#include <map>
#include <memory>
#include <span>
#include <vector>

#include "app/content/Atlases.h"
#include "engine/Color.h"
#include "engine/GameObject.h"
#include "engine/Prefab.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "foundation/di/Factories.h"
#include "foundation/di/ZarvoBehaviour.h"
#include "foundation/util/CustomColors.h"
#include "hud/ingamemenu/InGameMenu.h"
#include "hud/menu/IDisplayable.h"
#include "hud/scoreboard/ScoreboardSource.h"
#include "netcode/messages/MulticastEvent.h"
#include "netcode/service/VireoSignals.h"
#include "online/client/GameSignals.h"

namespace skyrend::hud {

// One player's row.
class ScoreboardEntryView final : public zarvo::MonoPoolable {
public:
    static constexpr float ColumnWidth = 110.0f;

    // Designer references, all optional; ColumnTexts holds one label per column the row may show.
    engine::ui::Image* Background = nullptr;
    engine::ui::Image* BadgeIcon = nullptr;
    engine::GameObject* ReadyMark = nullptr;
    engine::GameObject* HostMark = nullptr;
    engine::ui::Text* NameText = nullptr;
    engine::ui::Text* ClanTagText = nullptr;
    engine::GameObject* PlacementContainer = nullptr;
    engine::ui::Text* PlacementText = nullptr;
    std::vector<engine::ui::Text*> ColumnTexts;

    game::GameTeam Team = game::GameTeam::None;
    std::int32_t PlayerID = 0;
    bool IsLocalPlayer = false;

    // Takes the record's team, id, name, badge and clan; shows one column label per record column.
    void Init(const ScoreboardPlayerData& record, const app::BadgeAtlas* badges);
    // An index outside the labels logs "Out of bounds: " with it.
    void SetColumn(int index, const std::string& text);
    void SetColor(engine::Color nameColor, engine::Color backgroundColor, engine::Color textColor);
    void SetStatus(bool isReady, bool isHost);
    void TogglePlacementContainer(bool show);
    void SetPlacementText(const std::string& text);
    int ShownColumns() const { return _shownColumns; }

private:
    int _shownColumns = 0;
};

// Pools rows made from `rowTemplate` (whose recipe adds a ScoreboardEntryView); the template must outlive it.
class ScoreboardEntryFactory final : public zarvo::MonoFactory<ScoreboardEntryView> {
public:
    ScoreboardEntryFactory(const engine::Prefab* rowTemplate, int poolSize)
        : MonoFactory<ScoreboardEntryView>(rowTemplate, poolSize) {}
};

// A team's header: its name, score and the column titles.
class ScoreboardTeamHeader final : public zarvo::ZarvoBehaviour {
public:
    game::GameTeam Team = game::GameTeam::None;
    // Designer references, all optional.
    engine::ui::Text* TeamNameText = nullptr;
    engine::GameObject* ScoreContainer = nullptr;
    engine::ui::Text* ScoreText = nullptr;
    std::vector<engine::ui::Text*> TitleTexts;  // one per column it may show

    // The score shows only under a name.
    void Init(const std::string& teamName, game::GameTeam team, std::span<const ScoreboardColumn> columns);
    void SetColors(engine::Color color);
    void ToggleScoreCounter(bool enabled);
    void SetScore(const std::string& text);
};

// A team's join button.
class ScoreboardJoinButton final : public zarvo::ZarvoBehaviour {
public:
    engine::ui::Button* Button = nullptr;
    engine::ui::Image* Image = nullptr;
    game::GameTeam Team = game::GameTeam::None;
    vireo::MulticastEvent<ScoreboardJoinButton*> JoinButtonPressed;

    void Init(game::GameTeam team) { Team = team; }
    void SetColor(engine::Color color);

protected:
    void Start() override;
    void OnDestroy() override;

private:
    std::optional<engine::EventToken> _token;
};

class ScoreboardViewV2 final : public zarvo::ZarvoBehaviour, public IDisplayable {
public:
    static constexpr float PlayerOffset = 80.0f;

    // Designer references; templates are made under ListParent.
    engine::GameObject* Panel = nullptr;  // what Display shows
    engine::Transform* ListParent = nullptr;
    const engine::Prefab* HeaderTemplate = nullptr;      // adds a ScoreboardTeamHeader
    const engine::Prefab* JoinButtonTemplate = nullptr;  // adds a ScoreboardJoinButton
    const engine::Prefab* PlaceholderTemplate = nullptr;
    engine::ui::Button* SpectateButton = nullptr;
    // Injected; any may be missing.
    std::shared_ptr<ScoreboardEntryFactory> EntryFactory;
    std::shared_ptr<const zarvo::CustomColors> Colors;
    std::shared_ptr<const app::BadgeAtlas> BadgeAtlas;
    std::shared_ptr<vireo::RequestJoinSignal> RequestJoinSignal;
    std::shared_ptr<online::RequestSpectateSignal> RequestSpectateSignal;

    bool Visible() const override { return _visible; }
    void Display(bool show) override;

    // Builds headers, join buttons, placeholders and rows from the model.
    void Init(const ScoreboardData& data);
    void ToggleContents(bool on);
    void AddPlayer(const ScoreboardPlayerData* record);
    void RemovePlayer(std::int32_t playerID);
    void SetPlayerStat(std::int32_t playerID, int columnIndex, const std::string& text);
    int GetColumnIndex(ScoreboardColumn column) const;
    void SetTeamScore(game::GameTeam team, const std::string& text);
    void RefreshScoreboard(std::span<const ScoreboardPlayerData> players,
                           std::span<const ScoreboardTeamData> teams, ScoreboardColumn sortColumn,
                           int maxPlayersPerTeam, bool updateStatus);
    void SetSpectateButtonActive(bool active);
    void SetTeamJoinable(game::GameTeam team, bool joinable);

    ScoreboardEntryView* Row(std::int32_t playerID) const;
    // The rows of `team` as they stand in the list, top first.
    std::vector<ScoreboardEntryView*> Rows(game::GameTeam team) const;
    // The row backgrounds of the local player's team (colour set 0) and of the next team (set 1).
    engine::Color FriendlyColor() const;
    engine::Color EnemyColor() const;
    const std::vector<ScoreboardTeamHeader*>& Headers() const { return _headers; }
    ScoreboardJoinButton* JoinButton(game::GameTeam team) const;
    const std::vector<engine::GameObject*>& Placeholders() const { return _placeholders; }
    std::size_t RowCount() const { return _rows.size(); }
    engine::Color LocalNameColor() const;

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void OnJoinButtonPressed(ScoreboardJoinButton* button);
    void OnJoinSpectatorPressed();
    void Clear();
    engine::Color Palette(const zarvo::Color& (zarvo::CustomColors::*colour)() const,
                          engine::Color fallback) const;

    bool _visible = false;
    bool _isTeamBased = false;
    std::shared_ptr<const ScoreboardConfig> _config;
    std::map<ScoreboardColumn, int> _columnLookup;
    std::map<std::int32_t, ScoreboardEntryView*> _rows;
    std::vector<ScoreboardTeamHeader*> _headers;
    std::map<game::GameTeam, ScoreboardTeamHeader*> _headerLookup;
    std::map<game::GameTeam, ScoreboardJoinButton*> _joinButtons;
    std::vector<engine::GameObject*> _placeholders;
    std::vector<const ScoreboardPlayerData*> _sorting;
    std::optional<engine::EventToken> _spectateToken;
};

// One survival wave's figures.
struct SurvivalScoreboardData {
    bool WaveCompleted = false;
    bool WaveFailed = false;
    std::int32_t KillsAmount = 0;
    std::int32_t KillsScore = 0;
    std::int32_t MedalsAmount = 0;
    std::int32_t MedalsScore = 0;
    std::int32_t WaveCompletionScore = 0;
    std::int32_t TimeBonusAmount = 0;
    std::int32_t TimeBonusScore = 0;
};

// The survival game's result panel block of one wave.
class SurvivalScoreboardWaveResultView final : public zarvo::ZarvoBehaviour {
public:
    engine::ui::Text *WaveNumberText = nullptr, *KillsCaption = nullptr, *KillsScoreText = nullptr,
                     *MedalsCaption = nullptr, *MedalsScoreText = nullptr, *TimeCaption = nullptr,
                     *TimeScoreText = nullptr, *MultiplierText = nullptr, *WaveTotalText = nullptr;
    engine::GameObject *TimeBlock = nullptr, *ResultBlock = nullptr, *InProgressMark = nullptr,
                       *FailedMark = nullptr;
    engine::ui::CanvasGroup* ResultGroup = nullptr;

    void Display(int wave, const SurvivalScoreboardData& record, bool showDetails);
    void InitWave(int wave);
    // "x" and the completion score over the wave's other scores, rounded half to even, plus one; "x1" when
    // the other scores are all 0.
    static std::string Multiplier(const SurvivalScoreboardData& record);

private:
    bool _initialized = false;
};

// The survival game's result panel: five wave blocks, the headline, the total and, while the match runs,
// resume and quit.
class SurvivalScoreboardView final : public zarvo::ZarvoBehaviour, public IDisplayable {
public:
    static constexpr int MaxWaves = 5;

    engine::GameObject* Panel = nullptr;
    engine::ui::Text* HeadlineText = nullptr;
    std::vector<SurvivalScoreboardWaveResultView*> WaveResults;
    engine::ui::Text* TotalScoreText = nullptr;
    engine::GameObject* TotalScoreBlock = nullptr;
    engine::ui::Button* ResumeButton = nullptr;
    engine::ui::Button* QuitButton = nullptr;
    std::shared_ptr<NavigationBarSignal> NavigationBar;

    bool Visible() const override { return _visible; }
    void Display(bool show) override;
    void Display(std::span<const SurvivalScoreboardData> waves, std::int32_t totalScore, bool isComplete);
    void InitWave(int waveCount);
    void OnResumePressed();
    void OnQuitPressed();

protected:
    void Start() override;
    void OnDestroy() override;

private:
    bool _visible = false;
    std::optional<engine::EventToken> _resumeToken, _quitToken;
};

// "N0": the number with thousands separators.
std::string ThousandsText(std::int32_t value);

}  // namespace skyrend::hud
