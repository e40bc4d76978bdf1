/*
 * Draws the scoreboard list and the survival panel. ScoreboardViewV2::Init must come first: it
 * builds headers, join buttons, placeholder slots and pooled rows from the model, and stores the
 * column set and colours. RefreshScoreboard then sorts the records and places and colours what
 * Init built, finding each row by player id, while the setters change single texts or buttons in
 * between. Button presses leave the view as signals. The survival panel works apart from this and
 * fills a fixed set of wave blocks.
 */
#include "hud/scoreboard/ScoreboardViewV2.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/ui/RectTransform.h"
#include "foundation/logging/GlobalLogger.h"
#include "foundation/util/LUTUtility.h"
#include "foundation/util/PlayerText.h"
#include "localization/catalogue/Loc.h"

namespace skyrend::hud {

namespace {

// Used for the local player's name when no colour palette has been supplied.
constexpr engine::Color FallbackLocalName{1.0f, 0.85f, 0.2f, 1.0f};

// The container's logger, as the view's errors go there.
template <class... A>
void Error(std::string_view format, const A&... args) {
    // Without a logger the message is dropped, so callers must still return or continue on their
    // own.
    if (zarvo::IZarvoLog* log = zarvo::GlobalLogger::Get()) log->LogError(format, args...);
}

// Writes the label only when its text changes.
void SetText(engine::ui::Text* label, const std::string& text) {
    if (label != nullptr && label->GetText() != text) label->SetText(text);
}

void Show(engine::GameObject* object, bool active) {
    // Compares the object's own flag and not its state in the hierarchy, so a change made under a
    // hidden panel is still applied.
    if (object != nullptr && object->ActiveSelf() != active) object->SetActive(active);
}

void Place(engine::Component& component, float offset) {
    // Offsets count downwards from the top of the list while y grows upwards, hence the minus
    // sign. An offset of 60 gives y = -60, and x is reset to 0.
    engine::ui::EnsureRectTransform(component.GetGameObject()).SetAnchoredPosition({0.0f, -offset});
}

}  // namespace

// ---- row ----

void ScoreboardEntryView::Init(const ScoreboardPlayerData& record, const app::BadgeAtlas* badges) {
    // A pooled row may still show its previous player, so the labels, badge and marks below are
    // written even when the new value is empty. Colours are left to RefreshScoreboard.
    Team = record.Team;
    PlayerID = record.PlayerID;
    IsLocalPlayer = record.IsLocalPlayer;
    // The record holds the name as the player typed it, so it goes through PlayerText before it
    // reaches a label.
    if (NameText != nullptr) NameText->SetText(zarvo::PlayerText::Name(record.Name));
    if (ClanTagText != nullptr)
        ClanTagText->SetText(record.ClanTag.empty() ? std::string()
                                                    : "[" + zarvo::PlayerText::Name(record.ClanTag) + "]");
    if (BadgeIcon != nullptr) {
        // A missing atlas and a badge id without a sprite end the same way: the icon is disabled,
        // so no earlier badge stays visible.
        std::shared_ptr<engine::Sprite> badge =
            badges != nullptr ? badges->GetSprite(record.BadgeID) : nullptr;
        BadgeIcon->sprite = badge;
        BadgeIcon->SetEnabled(badge != nullptr);
    }
    // Limited by both the record's values and the row's labels. SetColumn uses this count as its
    // upper bound, so it has to be set before any column is updated.
    _shownColumns = static_cast<int>(std::min(record.Columns.size(), ColumnTexts.size()));
    // The columns sit against the row's right edge, in order.
    for (std::size_t i = 0; i < ColumnTexts.size(); ++i) {
        engine::ui::Text* label = ColumnTexts[i];
        if (label == nullptr) continue;
        // Labels past the count are switched off, since a pooled row may have shown more columns
        // before. Skipping them also keeps the read of record.Columns within its size.
        const bool shown = static_cast<int>(i) < _shownColumns;
        label->GetGameObject().SetActive(shown);
        if (!shown) continue;
        label->SetText(zarvo::LUTUtility::GetIntStringFromLUT(record.Columns[i]));
        engine::ui::RectTransform& rect = engine::ui::EnsureRectTransform(label->GetGameObject());
        // Counts from the right edge, half a column in. With 4 columns, column 0 sits 3.5 widths
        // left of the edge and column 3 sits 0.5 widths left.
        rect.SetAnchoredPosition(
            {-ColumnWidth * (static_cast<float>(_shownColumns - 1 - static_cast<int>(i)) + 0.5f), 0.0f});
    }
    SetStatus(false, false);
}

void ScoreboardEntryView::SetColumn(int index, const std::string& text) {
    // A missing label is reported in the same way as an index outside the shown columns, and the
    // row is left unchanged.
    if (index < 0 || index >= _shownColumns || ColumnTexts[static_cast<std::size_t>(index)] == nullptr) {
        Error("Out of bounds: {0}", index);
        return;
    }
    SetText(ColumnTexts[static_cast<std::size_t>(index)], text);
}

void ScoreboardEntryView::SetColor(engine::Color nameColor, engine::Color backgroundColor,
                                   engine::Color textColor) {
    if (NameText != nullptr) NameText->color = nameColor;
    if (Background != nullptr) Background->color = backgroundColor;
    // Columns that are switched off are coloured too; the clan tag keeps its own colour.
    for (engine::ui::Text* label : ColumnTexts)
        if (label != nullptr) label->color = textColor;
}

void ScoreboardEntryView::SetStatus(bool isReady, bool isHost) {
    Show(ReadyMark, isReady);
    Show(HostMark, isHost);
}

void ScoreboardEntryView::TogglePlacementContainer(bool show) {
    Show(PlacementContainer, show);
}

void ScoreboardEntryView::SetPlacementText(const std::string& text) {
    SetText(PlacementText, text);
}

// ---- header ----

void ScoreboardTeamHeader::Init(const std::string& teamName, game::GameTeam team,
                                std::span<const ScoreboardColumn> columns) {
    Team = team;
    if (TeamNameText != nullptr) TeamNameText->SetText(teamName);
    // A list without a team name, given as an empty string, hides the whole score container.
    Show(ScoreContainer, !teamName.empty());
    for (std::size_t i = 0; i < TitleTexts.size(); ++i) {
        engine::ui::Text* title = TitleTexts[i];
        if (title == nullptr) continue;
        // Must be tested before the position is worked out: columns.size() - 1 - i is unsigned and
        // would wrap for an i past the last column.
        const bool shown = i < columns.size();
        title->GetGameObject().SetActive(shown);
        if (!shown) continue;
        title->SetText(ScoreboardColumnExtensions::ToLocalizedString(columns[i]));
        // The same formula and width as in the rows, so a title stands over its values while
        // header and row have the same number of columns.
        engine::ui::EnsureRectTransform(title->GetGameObject())
            .SetAnchoredPosition(
                {-ScoreboardEntryView::ColumnWidth * (static_cast<float>(columns.size() - 1 - i) + 0.5f),
                 0.0f});
    }
}

void ScoreboardTeamHeader::SetColors(engine::Color color) {
    if (TeamNameText != nullptr) TeamNameText->color = color;
    if (ScoreText != nullptr) ScoreText->color = color;
    for (engine::ui::Text* title : TitleTexts)
        if (title != nullptr) title->color = color;
}

// Switches only the score text; the container around it follows the team name in Init.
void ScoreboardTeamHeader::ToggleScoreCounter(bool enabled) {
    if (ScoreText != nullptr) ScoreText->GetGameObject().SetActive(enabled);
}

void ScoreboardTeamHeader::SetScore(const std::string& text) {
    SetText(ScoreText, text);
}

// ---- join button ----

void ScoreboardJoinButton::Start() {
    // The handler captures this, so the token is kept for OnDestroy to remove it before the object
    // goes away.
    if (Button != nullptr) _token = Button->onClick.Add([this] { JoinButtonPressed.Raise(this); });
}

void ScoreboardJoinButton::OnDestroy() {
    // The button may be destroyed before this component, and its event may then no longer be
    // touched. Without a token Start never subscribed and there is nothing to remove.
    if (Button != nullptr && _token && engine::IsAlive(Button)) Button->onClick.Remove(*_token);
    _token.reset();
    ZarvoBehaviour::OnDestroy();
}

void ScoreboardJoinButton::SetColor(engine::Color color) {
    if (Image != nullptr) Image->color = color;
}

// ---- view ----

void ScoreboardViewV2::Start() {
    // Join buttons are connected in Init, as they are created there; the spectate button belongs
    // to the layout and is connected once here.
    if (SpectateButton != nullptr)
        _spectateToken = SpectateButton->onClick.Add([this] { OnJoinSpectatorPressed(); });
}

void ScoreboardViewV2::OnDestroy() {
    if (SpectateButton != nullptr && _spectateToken && engine::IsAlive(SpectateButton))
        SpectateButton->onClick.Remove(*_spectateToken);
    // Undoes the subscriptions made in Init for buttons that still exist, so that a later press
    // cannot call into a destroyed view.
    for (auto& [team, button] : _joinButtons)
        if (engine::IsAlive(button))
            button->JoinButtonPressed.Remove(this, &ScoreboardViewV2::OnJoinButtonPressed);
    ZarvoBehaviour::OnDestroy();
}

void ScoreboardViewV2::Display(bool show) {
    // The wanted state is recorded even when there is no panel to switch.
    _visible = show;
    if (Panel != nullptr) Panel->SetActive(show);
}

void ScoreboardViewV2::ToggleContents(bool on) {
    // Hiding the list also pauses RefreshScoreboard, which returns early while the list is
    // inactive. It needs a new call after the list is shown again.
    if (ListParent != nullptr) ListParent->GetGameObject().SetActive(on);
}

engine::Color ScoreboardViewV2::Palette(const zarvo::Color& (zarvo::CustomColors::*colour)() const,
                                        engine::Color fallback) const {
    // The member pointer picks one colour getter, so each caller names its palette entry and its
    // own fallback. The result is copied because the palette and the engine use different colour
    // types.
    if (!Colors) return fallback;
    const zarvo::Color& c = ((*Colors).*colour)();
    return {c.r, c.g, c.b, c.a};
}

engine::Color ScoreboardViewV2::LocalNameColor() const {
    return Palette(&zarvo::CustomColors::YellowName, FallbackLocalName);
}

void ScoreboardViewV2::Clear() {
    // Rows go back to their pool, while headers, buttons and placeholders are destroyed. Each is
    // checked for being alive first, as a teardown may already have removed it.
    for (auto& [id, row] : _rows)
        if (EntryFactory && engine::IsAlive(row)) EntryFactory->Despawn(row);
    _rows.clear();
    for (ScoreboardTeamHeader* header : _headers)
        if (engine::IsAlive(header)) engine::Object::Destroy(header->GetGameObject());
    for (auto& [team, button] : _joinButtons)
        if (engine::IsAlive(button)) engine::Object::Destroy(button->GetGameObject());
    for (engine::GameObject* placeholder : _placeholders)
        if (engine::IsAlive(placeholder)) engine::Object::Destroy(*placeholder);
    _headers.clear();
    // Holds the same headers as _headers, so both must be emptied together or SetTeamScore would
    // reach a destroyed one.
    _headerLookup.clear();
    _joinButtons.clear();
    _placeholders.clear();
}

void ScoreboardViewV2::Init(const ScoreboardData& data) {
    // Checked before Clear, so a call with incomplete data leaves the current scoreboard standing.
    if (!data.Config || !data.Teams || !data.Players) {
        Error("no scoreboard data!");
        return;
    }
    Clear();
    _config = data.Config;
    _columnLookup.clear();
    // Maps each statistic to its place in the shown order. With the columns Score, Captures,
    // Deaths, Captures maps to 1. If a column is listed twice, emplace keeps the first place.
    for (std::size_t i = 0; i < _config->SupportedColumns.size(); ++i)
        _columnLookup.emplace(_config->SupportedColumns[i], static_cast<int>(i));
    _isTeamBased = data.IsTeamBased;
    // A negative count is raised to 0 first; cast directly it would become a huge size and reserve
    // would throw.
    _sorting.reserve(static_cast<std::size_t>(std::max(data.MaxPlayerCount, 0)));
    for (const ScoreboardTeamData& team : *data.Teams) {
        if (ListParent == nullptr) break;
        if (HeaderTemplate != nullptr) {
            engine::GameObject& object = engine::Object::Instantiate(*HeaderTemplate, ListParent);
            if (auto* header = object.GetComponent<ScoreboardTeamHeader>()) {
                header->Init(team.TeamName, team.Team, _config->SupportedColumns);
                header->ToggleScoreCounter(_isTeamBased);
                _headers.push_back(header);
                _headerLookup[team.Team] = header;
            }
        }
        if (JoinButtonTemplate != nullptr) {
            engine::GameObject& object = engine::Object::Instantiate(*JoinButtonTemplate, ListParent);
            if (auto* button = object.GetComponent<ScoreboardJoinButton>()) {
                button->Init(team.Team);
                button->JoinButtonPressed.Add(this, &ScoreboardViewV2::OnJoinButtonPressed);
                // Join buttons start hidden and appear only through SetTeamJoinable.
                object.SetActive(false);
                _joinButtons[team.Team] = button;
            }
        }
    }
    if (!_isTeamBased && PlaceholderTemplate != nullptr && ListParent != nullptr) {
        // Starts at 1 because step 0 belongs to the header. Slot 1 lies one PlayerOffset down,
        // exactly where RefreshScoreboard puts the first row under a header at offset 0.
        for (int i = 1; i <= data.MaxPlayerCount; ++i) {
            engine::GameObject& slot = engine::Object::Instantiate(*PlaceholderTemplate, ListParent);
            engine::ui::EnsureRectTransform(slot).SetAnchoredPosition(
                {0.0f, -PlayerOffset * static_cast<float>(i)});
            _placeholders.push_back(&slot);
        }
    }
    // Comes after the placeholders are built, because AddPlayer hides one of them for each row it
    // adds.
    for (const ScoreboardPlayerData& record : *data.Players) {
        AddPlayer(&record);
        for (std::size_t i = 0; i < record.Columns.size(); ++i)
            SetPlayerStat(record.PlayerID, static_cast<int>(i),
                          zarvo::LUTUtility::GetIntStringFromLUT(record.Columns[i]));
    }
}

void ScoreboardViewV2::AddPlayer(const ScoreboardPlayerData* record) {
    if (record == nullptr) {
        Error("Null player data");
        return;
    }
    // Rows are looked up by player id, so a second row for the same id could not be reached or
    // returned to the pool.
    if (_rows.contains(record->PlayerID)) {
        Error("The scoreboard already contains player {0}, do not add duplicates", record->PlayerID);
        return;
    }
    if (!EntryFactory || ListParent == nullptr) return;
    ScoreboardEntryView* row = EntryFactory->Spawn();
    if (row == nullptr) return;
    row->GetTransform().SetParent(ListParent, false);
    row->Init(*record, BadgeAtlas.get());
    _rows.emplace(record->PlayerID, row);
    // Counted after the insertion: the third row hides placeholder index 2. Rows beyond the last
    // placeholder hide nothing.
    const std::size_t n = _rows.size();
    if (!_placeholders.empty() && n <= _placeholders.size()) Show(_placeholders[n - 1], false);
}

void ScoreboardViewV2::RemovePlayer(std::int32_t playerID) {
    const auto it = _rows.find(playerID);
    if (it == _rows.end()) {
        Error("Trying to remove player id {0}, but they did not exist", playerID);
        return;
    }
    // Counted before the erase, mirroring AddPlayer: going from 3 rows to 2 shows placeholder
    // index 2 again. The last used slot is freed whichever player leaves, since the remaining rows
    // close up at the next refresh.
    const std::size_t n = _rows.size();
    if (_placeholders.size() >= n) Show(_placeholders[n - 1], true);
    // The row must be handed back before the erase, which invalidates the iterator that leads to
    // it.
    if (EntryFactory && engine::IsAlive(it->second)) EntryFactory->Despawn(it->second);
    _rows.erase(it);
}

void ScoreboardViewV2::SetPlayerStat(std::int32_t playerID, int columnIndex, const std::string& text) {
    const auto it = _rows.find(playerID);
    if (it == _rows.end()) {
        Error("Trying to update player id {0} column {1} to {2}, but they did not exist", playerID,
              columnIndex, text);
        return;
    }
    // The row checks the column index itself and logs one that is out of range.
    it->second->SetColumn(columnIndex, text);
}

int ScoreboardViewV2::GetColumnIndex(ScoreboardColumn column) const {
    const auto it = _columnLookup.find(column);
    if (it == _columnLookup.end()) {
        Error("Could not find column {0}", static_cast<int>(column));
        // An unsupported column falls back to index 0, so a refresh with such a sort column still
        // works and orders by the first shown column.
        return 0;
    }
    return it->second;
}

void ScoreboardViewV2::SetTeamScore(game::GameTeam team, const std::string& text) {
    const auto it = _headerLookup.find(team);
    if (it == _headerLookup.end()) {
        Error("Could not find team: {0}", static_cast<int>(team));
        return;
    }
    it->second->SetScore(text);
}

void ScoreboardViewV2::SetSpectateButtonActive(bool active) {
    if (SpectateButton != nullptr) Show(&SpectateButton->GetGameObject(), active);
}

void ScoreboardViewV2::SetTeamJoinable(game::GameTeam team, bool joinable) {
    const auto it = _joinButtons.find(team);
    // Teams get their buttons in Init, so this also fails for a team that was not in the model
    // then.
    if (it == _joinButtons.end()) {
        Error("Trying to set team {0} to joinable {1}, but it did not exist", static_cast<int>(team),
              joinable);
        return;
    }
    Show(&it->second->GetGameObject(), joinable);
}

ScoreboardEntryView* ScoreboardViewV2::Row(std::int32_t playerID) const {
    const auto it = _rows.find(playerID);
    return it != _rows.end() ? it->second : nullptr;
}

std::vector<ScoreboardEntryView*> ScoreboardViewV2::Rows(game::GameTeam team) const {
    std::vector<ScoreboardEntryView*> rows;
    // Filters by the team stored in the row at its Init and gives the rows in map order, which
    // says nothing about their place on screen.
    for (const auto& [id, row] : _rows)
        if (row->Team == team) rows.push_back(row);
    const auto y = [](ScoreboardEntryView* row) {
        return engine::ui::EnsureRectTransform(row->GetGameObject()).GetAnchoredPosition().y;
    };
    // Larger y is higher up, so a row at -40 comes before one at -80 and the result reads from top
    // to bottom as last placed. Rows at equal height keep their map order.
    std::stable_sort(rows.begin(), rows.end(), [&y](auto* a, auto* b) { return y(a) > y(b); });
    return rows;
}

engine::Color ScoreboardViewV2::FriendlyColor() const {
    // Set 0 is the local player's team and set 1 the next one; a configuration without the set
    // gives white.
    return _config && !_config->TeamColors.empty() ? _config->TeamColors[0].PlayerBackgroundColor
                                                   : engine::Color::White();
}

engine::Color ScoreboardViewV2::EnemyColor() const {
    return _config && _config->TeamColors.size() > 1 ? _config->TeamColors[1].PlayerBackgroundColor
                                                     : engine::Color::White();
}

ScoreboardJoinButton* ScoreboardViewV2::JoinButton(game::GameTeam team) const {
    const auto it = _joinButtons.find(team);
    return it != _joinButtons.end() ? it->second : nullptr;
}

void ScoreboardViewV2::OnJoinButtonPressed(ScoreboardJoinButton* button) {
    // The team travels as a single byte in the signal, so its enum value has to fit in 0 to 255.
    if (button != nullptr && RequestJoinSignal)
        RequestJoinSignal->Fire(static_cast<std::uint8_t>(button->Team));
}

void ScoreboardViewV2::OnJoinSpectatorPressed() {
    if (RequestSpectateSignal) RequestSpectateSignal->Fire();
}

// Places everything from the top down: each header, its rows in sorted order, then its join button
// if that is active. The records must hold their values in the order of the supported columns, as
// model records do. Snapshot rows are indexed by ScoreboardColumn instead and would be sorted by
// the wrong statistic.
void ScoreboardViewV2::RefreshScoreboard(std::span<const ScoreboardPlayerData> players,
                                         std::span<const ScoreboardTeamData> teams,
                                         ScoreboardColumn sortColumn, int maxPlayersPerTeam,
                                         bool updateStatus) {
    // Nothing is laid out while the list is hidden or before Init has supplied a configuration.
    if (ListParent == nullptr || !ListParent->GetGameObject().ActiveInHierarchy() || !_config) return;
    const int sortIndex = GetColumnIndex(sortColumn);
    _sorting.clear();
    // Stores pointers into the caller's records, so they are good for this call only. The vector
    // is a member to keep its capacity between refreshes.
    for (const ScoreboardPlayerData& record : players) _sorting.push_back(&record);
    ScoreboardOrder::SortRows(_sorting, sortIndex);

    const ScoreboardPlayerData* local = ScoreboardOrder::LocalRow(players);
    const game::GameTeam localTeam = local != nullptr ? local->Team : game::GameTeam::None;
    // Set 0 is held back for the local player's team and the others take 1, 2 and so on in header
    // order. With teams A and B and the local player in B, A gets set 1 and B set 0. Without a
    // local player the count starts at 0.
    std::size_t next = local != nullptr ? 1 : 0;
    const std::vector<TeamColorData>& sets = _config->TeamColors;
    const engine::Color yellow = LocalNameColor();
    const engine::Color white = engine::Color::White();

    float headerOffset = 0.0f;
    // Each team takes the height of a full team plus its header, however many players it has. With
    // 5 per team the second header lies 6 steps down, so it does not move when players come and
    // go.
    const float teamStep = static_cast<float>(maxPlayersPerTeam + 1) * PlayerOffset;
    // Integer division: 8 players give 4 numbered places, 5 give 2, and 1 gives none.
    const int placementLimit = maxPlayersPerTeam / 2;
    for (ScoreboardTeamHeader* header : _headers) {
        const TeamColorData* set = nullptr;
        if (header->Team == localTeam && !sets.empty()) {
            set = &sets[0];
        } else if (next < sets.size()) {
            set = &sets[next++];
        }
        if (set == nullptr) {
            Error("Not enough team colors, max is {0}", static_cast<int>(sets.size()));
            // Skips the step at the end of the loop too, so a team without colours leaves no gap,
            // and its header and rows stay where they were.
            continue;
        }
        Place(*header, headerOffset);
        header->SetColors(_isTeamBased ? set->HeaderColor : white);
        if (const ScoreboardTeamData* team = ScoreboardOrder::FindTeam(teams, header->Team)) {
            header->SetScore(zarvo::LUTUtility::GetIntStringFromLUT(team->Score));
        } else {
            Error("Could not find team: {0}", static_cast<int>(header->Team));
        }
        float rowOffset = 0.0f;
        int placement = 0;
        for (const ScoreboardPlayerData* record : _sorting) {
            ScoreboardEntryView* row = Row(record->PlayerID);
            if (row == nullptr) {
                Error("Trying to position player id {0} but they did not exist", record->PlayerID);
                continue;
            }
            // Uses the team the row was created with and not the record's, so a player who changes
            // team has to be removed and added again to move.
            if (row->Team != header->Team) continue;
            // Raised before placing, so the first row lands one step below the header and players
            // without a row leave no gap.
            rowOffset += PlayerOffset;
            Place(*row, headerOffset + rowOffset);
            const engine::Color name = record->IsLocalPlayer ? yellow : white;
            engine::Color background;
            engine::Color text;
            if (_isTeamBased) {
                background = set->PlayerBackgroundColor;
                text = record->IsLocalPlayer ? yellow : set->PlayerTextColor;
            } else {
                // placement counts from 0 and the label shows one more: with a limit of 4, the
                // first four rows read 1 to 4 and the rest hide their number.
                const bool placed = placement < placementLimit;
                row->TogglePlacementContainer(placed);
                if (placed) row->SetPlacementText(zarvo::LUTUtility::GetIntStringFromLUT(placement + 1));
                ++placement;
                // All free-for-all players share one list, so the colour set is chosen per row: 0
                // for the local player, 1 for everyone else, white if the set is missing.
                const std::size_t own = record->IsLocalPlayer ? 0 : 1;
                background = own < sets.size() ? sets[own].PlayerBackgroundColor : white;
                text = record->IsLocalPlayer ? yellow : white;
            }
            row->SetColor(name, background, text);
            // When updateStatus is false the ready and host marks keep their last state.
            if (updateStatus) row->SetStatus(record->IsReady, record->IsHost);
        }
        // Hidden buttons are passed over, so a button made joinable later gets its place and
        // colour at the next refresh.
        if (ScoreboardJoinButton* button = JoinButton(header->Team);
            button != nullptr && button->GetGameObject().ActiveSelf()) {
            button->SetColor(set->PlayerBackgroundColor);
            // Below the team's rows; in a free-for-all list below the last placeholder slot.
            const float below = _isTeamBased ? headerOffset + rowOffset + PlayerOffset
                                             : PlayerOffset * static_cast<float>(_placeholders.size() + 1);
            // With 8 placeholders the free-for-all button sits 9 steps down, however many players
            // have joined.
            Place(*button, below);
        }
        headerOffset += teamStep;
    }
}

// ---- survival ----

std::string ThousandsText(std::int32_t value) {
    const bool negative = value < 0;
    std::string digits =
        std::to_string(negative ? -static_cast<std::int64_t>(value) : static_cast<std::int64_t>(value));
    std::string out;
    const std::size_t n = digits.size();
    for (std::size_t i = 0; i < n; ++i) {
        // A comma goes in wherever the digits still to come are a multiple of three: 1234567
        // breaks before the 2 and the 5, giving 1,234,567. The i > 0 test keeps 123456 from
        // starting with a comma.
        if (i > 0 && (n - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return negative ? "-" + out : out;
}

std::string SurvivalScoreboardWaveResultView::Multiplier(const SurvivalScoreboardData& record) {
    // The first operand is a double, so the whole sum is formed in double and cannot overflow as
    // integers could.
    const double others = static_cast<double>(record.KillsScore) + record.MedalsScore + record.TimeBonusScore;
    // Without other scores there is nothing to divide by: the completion counts once.
    if (others == 0.0) return "x1";
    // Scores of 300, 100 and 100 with a completion score of 1000 give 1000 / 500 = 2, shown as x3,
    // since the total of 1500 is three times the other scores. In the default rounding mode halves
    // go to the even number, so 250 / 500 becomes 0 and shows x1.
    const double ratio = std::nearbyint(static_cast<double>(record.WaveCompletionScore) / others);
    // Keeps the value well within the range of the integer cast below.
    if (!std::isfinite(ratio) || std::abs(ratio) > 1.0e9) return "x1";
    return "x" + std::to_string(static_cast<long long>(ratio) + 1);
}

void SurvivalScoreboardWaveResultView::Display(int wave, const SurvivalScoreboardData& record, bool) {
    // Tells InitWave that this block already shows a record, which it must not replace with an
    // empty one.
    _initialized = true;
    SetText(WaveNumberText, Loc::Translate("game.survivalwavenumber", {std::to_string(wave)})
                                .value_or("game.survivalwavenumber " + std::to_string(wave)));
    SetText(KillsCaption, Loc::TranslateOrKey("profile.kills"));
    SetText(MedalsCaption, Loc::TranslateOrKey("profile.medals"));
    SetText(TimeCaption, Loc::TranslateOrKey("game.time"));
    SetText(KillsScoreText, ThousandsText(record.KillsScore));
    SetText(MedalsScoreText, ThousandsText(record.MedalsScore));
    SetText(TimeScoreText, ThousandsText(record.TimeBonusScore));
    // Hides the group by transparency and leaves its object active.
    if (ResultGroup != nullptr) ResultGroup->alpha = record.WaveCompletionScore >= 1 ? 1.0f : 0.0f;
    SetText(MultiplierText, Multiplier(record));
    // Failure wins when both flags are set, so exactly one of completed, in progress and failed is
    // shown.
    const bool completed = record.WaveCompleted && !record.WaveFailed;
    Show(TimeBlock, completed);
    Show(ResultBlock, completed);
    Show(InProgressMark, !record.WaveCompleted && !record.WaveFailed);
    Show(FailedMark, record.WaveFailed);
    SetText(WaveTotalText, ThousandsText(record.KillsScore + record.MedalsScore + record.TimeBonusScore +
                                         record.WaveCompletionScore));
}

void SurvivalScoreboardWaveResultView::InitWave(int wave) {
    // Fills a block with a default record only if nothing was displayed in it before; results
    // already shown stay as they are.
    if (!_initialized) Display(wave, SurvivalScoreboardData{}, false);
    GetGameObject().SetActive(true);
}

void SurvivalScoreboardView::Start() {
    // Both tokens are kept so that OnDestroy can remove handlers that capture this.
    if (ResumeButton != nullptr) _resumeToken = ResumeButton->onClick.Add([this] { OnResumePressed(); });
    if (QuitButton != nullptr) _quitToken = QuitButton->onClick.Add([this] { OnQuitPressed(); });
}

void SurvivalScoreboardView::OnDestroy() {
    if (ResumeButton != nullptr && _resumeToken && engine::IsAlive(ResumeButton))
        ResumeButton->onClick.Remove(*_resumeToken);
    if (QuitButton != nullptr && _quitToken && engine::IsAlive(QuitButton))
        QuitButton->onClick.Remove(*_quitToken);
    ZarvoBehaviour::OnDestroy();
}

void SurvivalScoreboardView::Display(bool show) {
    _visible = show;
    if (Panel != nullptr) Panel->SetActive(show);
}

void SurvivalScoreboardView::Display(std::span<const SurvivalScoreboardData> waves, std::int32_t totalScore,
                                     bool isComplete) {
    // The loop below indexes one block per wave up to MaxWaves, so any other number of blocks
    // stops the whole update, including the total and the buttons.
    if (WaveResults.size() != static_cast<std::size_t>(MaxWaves)) {
        Error("Max waves and result views mismatch. They should be {0}", MaxWaves);
        return;
    }
    // With no waves the blocks and the headline keep their last content, while the total and the
    // buttons are still updated.
    if (!waves.empty()) {
        // Only the last wave decides whether the run counts as failed.
        const bool failed = waves.back().WaveFailed;
        for (int i = 0; i < MaxWaves; ++i) {
            // Waves not reached yet get a default record, which clears figures left from an
            // earlier run. With 3 waves, blocks 4 and up are reset; records beyond MaxWaves are
            // not shown.
            const SurvivalScoreboardData record = static_cast<std::size_t>(i) < waves.size()
                                                      ? waves[static_cast<std::size_t>(i)]
                                                      : SurvivalScoreboardData{};
            if (WaveResults[static_cast<std::size_t>(i)] != nullptr)
                WaveResults[static_cast<std::size_t>(i)]->Display(i + 1, record, false);
        }
        SetText(HeadlineText, Loc::TranslateOrKey(isComplete ? (failed ? "game.survivalbasedestroyed"
                                                                       : "game.survivalallwavessurvived")
                                                             : "game.paused"));
    }
    // A finished run shows its total and no buttons; a paused one shows the resume and quit
    // buttons and no total block.
    Show(TotalScoreBlock, isComplete);
    SetText(TotalScoreText, ThousandsText(totalScore));
    if (ResumeButton != nullptr) Show(&ResumeButton->GetGameObject(), !isComplete);
    if (QuitButton != nullptr) Show(&QuitButton->GetGameObject(), !isComplete);
}

void SurvivalScoreboardView::InitWave(int waveCount) {
    // Waves count from 1 and are capped at the last block, so with 10 blocks wave 12 opens block
    // 10. A count below 1, or a panel without blocks, does nothing.
    const int wave = std::min(static_cast<int>(WaveResults.size()), waveCount);
    if (wave < 1) return;
    if (SurvivalScoreboardWaveResultView* block = WaveResults[static_cast<std::size_t>(wave - 1)])
        block->InitWave(wave);
}

void SurvivalScoreboardView::OnResumePressed() {
    // Only sends the event; the panel stays as it is until something calls Display.
    if (NavigationBar) NavigationBar->Fire(NavigationEventType::GameBack);
}

void SurvivalScoreboardView::OnQuitPressed() {
    if (NavigationBar) NavigationBar->Fire(NavigationEventType::Quit);
}

}  // namespace skyrend::hud
