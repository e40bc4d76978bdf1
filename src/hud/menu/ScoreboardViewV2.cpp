/*
 * Fills the scoreboard from a snapshot of players and teams. RefreshScoreboard colours both
 * headers relative to the local player's team, returns the old rows to the factory, then sorts a
 * copy of the players and spawns a row for each one that fits. Rows keep no link to the caller's
 * data, so a change shows only after another refresh. Colours come from Colors when it is set and
 * from the constants here otherwise. The survival board shares only the text helper.
 */
#include "hud/menu/ScoreboardViewV2.h"

#include <string>
#include <string_view>

#include "engine/ui/RectTransform.h"
#include "foundation/util/PlayerText.h"
#include "localization/catalogue/Loc.h"

namespace skyrend::hud {

namespace {

constexpr engine::Color FallbackFriendly{0.2f, 0.45f, 0.9f, 0.85f};
constexpr engine::Color FallbackEnemy{0.85f, 0.25f, 0.2f, 0.85f};
constexpr engine::Color FallbackLocalName{1.0f, 0.85f, 0.2f, 1.0f};

engine::Color ToEngine(engine::Color c) {
    return {c.r, c.g, c.b, c.a};
}

std::string Term(std::string_view key) {
    // A key without a translation is shown as it stands.
    return std::string(Loc::Translate(key).value_or(key));
}

void SetText(engine::ui::Text* label, std::string text) {
    if (label != nullptr) label->SetText(std::move(text));
}

}  // namespace

// ---- row ----

void ScoreboardEntryView::SetData(const ScoreboardPlayerData& data, engine::Color background,
                                  engine::Color nameColor, bool showStatus) {
    _data = data;
    if (Background != nullptr) Background->color = background;
    if (NameText != nullptr) {
        NameText->SetText(zarvo::PlayerText::Name(data.Name));
        NameText->color = nameColor;
    }
    // Without a tag the label is cleared rather than showing empty brackets; the tag ABC shows as
    // [ABC].
    SetText(ClanTagText,
            data.ClanTag.empty() ? std::string() : "[" + zarvo::PlayerText::Name(data.ClanTag) + "]");
    // With showStatus false the label is left untouched, not cleared.
    if (showStatus) SetText(StatusText, data.IsReady ? "\xE2\x9C\x93" : "");
    // Text i shows data column i, so the order of ColumnTexts must follow the numbering used by
    // Column.
    for (std::size_t i = 0; i < ColumnTexts.size(); ++i) {
        SetText(ColumnTexts[i], std::to_string(data.Column(static_cast<int>(i))));
    }
}

// ---- header ----

void ScoreboardTeamHeader::SetTeam(const ScoreboardTeamData* data, engine::Color color) {
    if (Background != nullptr) Background->color = color;
    // A team missing from the data blanks both labels, so no old name or score remains.
    SetText(TeamNameText, data != nullptr ? Term(data->TeamName) : std::string());
    SetText(ScoreText, data != nullptr ? std::to_string(data->Score) : std::string());
}

// ---- view ----

engine::Color ScoreboardViewV2::FriendlyColor() const {
    return Colors ? ToEngine(Colors->ScoreboardTeam1()) : FallbackFriendly;
}
engine::Color ScoreboardViewV2::EnemyColor() const {
    return Colors ? ToEngine(Colors->ScoreboardTeam2()) : FallbackEnemy;
}
engine::Color ScoreboardViewV2::LocalNameColor() const {
    return Colors ? ToEngine(Colors->LocalPlayerEntryNameColor()) : FallbackLocalName;
}
engine::Color ScoreboardViewV2::NameColor() const {
    return Colors ? ToEngine(Colors->DefaultPlayerEntryNameColor()) : engine::Color::White();
}

void ScoreboardViewV2::Display(bool show) {
    _visible = show;
    if (Panel != nullptr) Panel->SetActive(show);
}

void ScoreboardViewV2::ReleaseRows() {
    // Uses EntryFactory unchecked, so call this only once it is known to be set. The lists are
    // cleared afterwards because the rows no longer belong to this view.
    for (ScoreboardEntryView* row : _team1Rows) EntryFactory->Despawn(row);
    for (ScoreboardEntryView* row : _team2Rows) EntryFactory->Despawn(row);
    _team1Rows.clear();
    _team2Rows.clear();
}

void ScoreboardViewV2::RefreshScoreboard(std::span<const ScoreboardPlayerData> players,
                                         std::span<const ScoreboardTeamData> teams, int sortColumn,
                                         int maxPlayersPerTeam, bool updateStatus) {
    // A spectator sees the first team as its own.
    const ScoreboardPlayerData* local = ScoreboardOrder::LocalRow(players);
    const game::GameTeam localTeam = local != nullptr ? local->Team : game::GameTeam::Team1;
    // Colours are relative: for a local player in Team2, the Team2 header gets the friendly colour
    // and Team1 the enemy one.
    const auto teamColor = [&](game::GameTeam team) {
        return team == localTeam ? FriendlyColor() : EnemyColor();
    };
    if (Team1Header != nullptr)
        Team1Header->SetTeam(ScoreboardOrder::FindTeam(teams, Team1Header->Team),
                             teamColor(Team1Header->Team));
    if (Team2Header != nullptr)
        Team2Header->SetTeam(ScoreboardOrder::FindTeam(teams, Team2Header->Team),
                             teamColor(Team2Header->Team));
    // The headers need no factory, so they are already updated when this returns.
    if (!EntryFactory) return;

    ReleaseRows();
    // The span is read-only, so sorting works on a copy held in a member.
    _sorted.assign(players.begin(), players.end());
    ScoreboardOrder::SortRows(_sorted, sortColumn);
    for (const ScoreboardPlayerData& data : _sorted) {
        // Without a Team2List, second-team players go to the first list and share its row limit.
        const bool second = data.Team == game::GameTeam::Team2 && Team2List != nullptr;
        engine::Transform* list = second ? Team2List : Team1List;
        std::vector<ScoreboardEntryView*>& rows = second ? _team2Rows : _team1Rows;
        // Checked after sorting and before spawning: with a limit of 5, the sixth player of a list
        // in sort order is left out and no row is taken for them.
        if (list == nullptr || static_cast<int>(rows.size()) >= maxPlayersPerTeam) continue;
        ScoreboardEntryView* row = EntryFactory->Spawn();
        if (row == nullptr) continue;
        row->GetTransform().SetParent(list, false);
        // The list's size before the push is the new row's index: the first row sits at 0 and the
        // third at -2 times RowHeight. Skipped players leave no gap.
        engine::ui::EnsureRectTransform(row->GetGameObject())
            .SetAnchoredPosition({0.0f, -RowHeight * static_cast<float>(rows.size())});
        // Without teams everyone but the local player is an enemy.
        const bool friendly =
            data.IsLocalPlayer || (data.Team != game::GameTeam::None && data.Team == localTeam);
        row->SetData(data, friendly ? FriendlyColor() : EnemyColor(),
                     data.IsLocalPlayer ? LocalNameColor() : NameColor(), updateStatus);
        // Recorded last, since the position above depends on the old size, and so that the next
        // ReleaseRows hands the row back.
        rows.push_back(row);
    }
}

// ---- survival ----

void SurvivalScoreboardView::Display(bool show) {
    _visible = show;
    if (Panel != nullptr) Panel->SetActive(show);
}

void SurvivalScoreboardView::SetScore(std::int32_t score) {
    SetText(ScoreText, std::to_string(score));
}

}  // namespace skyrend::hud
