#pragma once
// The in-match scoreboard's view: pooled rows under one list per team, a header per team with its name
// and score, and the survival variant that shows one score. RefreshScoreboard sorts the rows by the
// chosen column, puts each under its team's list and colours it: rows and headers of the local player's
// team (the first team for a spectator) in the first team colour, the others in the second (without
// teams only the local player's row is friendly), the local player's name in its highlight. Names and clan
// tags are player text, escaped and capped.

#include <memory>
#include <span>
#include <vector>

#include "engine/Color.h"
#include "engine/GameObject.h"
#include "engine/Prefab.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "foundation/di/Factories.h"
#include "foundation/di/ZarvoBehaviour.h"
#include "foundation/util/CustomColors.h"
#include "hud/menu/IDisplayable.h"
#include "hud/scoreboard/ScoreboardSource.h"

namespace skyrend::hud {

// One player's row.
class ScoreboardEntryView final : public zarvo::MonoPoolable {
public:
    // Designer references, all optional.
    engine::ui::Image* Background = nullptr;
    engine::ui::Text* NameText = nullptr;
    engine::ui::Text* ClanTagText = nullptr;
    engine::ui::Text* StatusText = nullptr;
    std::vector<engine::ui::Text*> ColumnTexts;  // one per shown column, in column order

    void SetData(const ScoreboardPlayerData& data, engine::Color background, engine::Color nameColor,
                 bool showStatus);
    const ScoreboardPlayerData& Data() const { return _data; }

private:
    ScoreboardPlayerData _data;
};

// Pools rows made from `rowTemplate` (whose recipe adds a ScoreboardEntryView); the template must outlive it.
class ScoreboardEntryFactory final : public zarvo::MonoFactory<ScoreboardEntryView> {
public:
    ScoreboardEntryFactory(const engine::Prefab* rowTemplate, int poolSize)
        : MonoFactory<ScoreboardEntryView>(rowTemplate, poolSize) {}
};

// A team's header: its name and score in the team's colour.
class ScoreboardTeamHeader final : public zarvo::ZarvoBehaviour {
public:
    game::GameTeam Team = game::GameTeam::Team1;
    // Designer references, all optional.
    engine::ui::Image* Background = nullptr;
    engine::ui::Text* TeamNameText = nullptr;
    engine::ui::Text* ScoreText = nullptr;

    // Without team data the name and score are cleared.
    void SetTeam(const ScoreboardTeamData* data, engine::Color color);
};

class ScoreboardViewV2 final : public zarvo::ZarvoBehaviour, public IDisplayable {
public:
    static constexpr float RowHeight = 44.0f;

    // Designer references; a missing list or header is skipped.
    engine::GameObject* Panel = nullptr;
    engine::Transform* Team1List = nullptr;
    engine::Transform* Team2List = nullptr;  // a game without teams lists everyone under Team1List
    ScoreboardTeamHeader* Team1Header = nullptr;
    ScoreboardTeamHeader* Team2Header = nullptr;
    // Injected; the colours fall back to fixed ones without a palette.
    std::shared_ptr<ScoreboardEntryFactory> EntryFactory;
    std::shared_ptr<const zarvo::CustomColors> Colors;

    bool Visible() const override { return _visible; }
    void Display(bool show) override;

    void RefreshScoreboard(std::span<const ScoreboardPlayerData> players,
                           std::span<const ScoreboardTeamData> teams, int sortColumn, int maxPlayersPerTeam,
                           bool updateStatus);

    // The rows in use under a team's list, top first.
    const std::vector<ScoreboardEntryView*>& Rows(game::GameTeam team) const {
        return team == game::GameTeam::Team2 ? _team2Rows : _team1Rows;
    }

    engine::Color FriendlyColor() const;
    engine::Color EnemyColor() const;
    engine::Color LocalNameColor() const;
    engine::Color NameColor() const;

private:
    void ReleaseRows();

    bool _visible = false;
    std::vector<ScoreboardPlayerData> _sorted;
    std::vector<ScoreboardEntryView*> _team1Rows;
    std::vector<ScoreboardEntryView*> _team2Rows;
};

// The survival game's scoreboard: the run's score.
class SurvivalScoreboardView final : public zarvo::ZarvoBehaviour, public IDisplayable {
public:
    engine::GameObject* Panel = nullptr;
    engine::ui::Text* ScoreText = nullptr;

    bool Visible() const override { return _visible; }
    void Display(bool show) override;
    void SetScore(std::int32_t score);

private:
    bool _visible = false;
};

}  // namespace skyrend::hud
