/*
 * Tells the layout system how to fill the scoreboard's components. Each Describe function pairs
 * the names used in a layout with the members that receive the matching objects, and
 * RegisterScoreboardComponents declares these functions to the registry under the component names.
 * Where a part must start hidden, an OnLinked callback switches it off once the links are made.
 * The strings are the contract with the layout data, so a name changed here has to change there as
 * well, while a member can be renamed freely.
 */
#include "hud/scoreboard/ScoreboardComponents.h"

#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "hud/gameplay/HudLayouts.h"
#include "hud/menu/SpectatorListView.h"
#include "hud/scoreboard/GameEnd.h"
#include "hud/scoreboard/ReconnectDialogs.h"
#include "hud/scoreboard/ScoreboardHeader.h"
#include "hud/scoreboard/ScoreboardInstaller.h"
#include "hud/scoreboard/ScoreboardViewV2.h"
#include "ui/layout/UiDeclaration.h"

namespace skyrend::hud {

namespace {

using ui::LayoutOf;
using ui::UiBuildContext;

// The rows, headers, join buttons and slots are made from their templates, which the installer gives.
void DescribeScoreboard(LayoutOf<ScoreboardViewV2>& t) {
    // The first argument is the name in the layout and the second the member it fills. The two
    // need not agree: "List" fills ListParent.
    t.Field("Panel", &ScoreboardViewV2::Panel);
    t.Field("List", &ScoreboardViewV2::ListParent);
    t.Field("SpectateButton", &ScoreboardViewV2::SpectateButton);
}

void DescribeSpectators(LayoutOf<SpectatorListView>& t) {
    t.Field("Text", &SpectatorListView::Text);
}

// The mode's icon is off until it arrives.
void DescribeHeader(LayoutOf<ScoreboardHeaderView>& t) {
    t.Field("ModeIcon", &ScoreboardHeaderView::GameModeIcon);
    t.Field("Mode", &ScoreboardHeaderView::GameModeText);
    t.Field("Map", &ScoreboardHeaderView::MapText);
    t.Field("Mutator", &ScoreboardHeaderView::MutatorText);
    t.Field("Timer", &ScoreboardHeaderView::TimerText);
    t.OnLinked([](ScoreboardHeaderView& header, UiBuildContext&) {
        // The icon is tested for null because the field is not marked as required, so a layout may
        // come without one.
        if (header.GameModeIcon != nullptr) header.GameModeIcon->SetEnabled(false);
    });
}

// The badge is off until the player's arrives.
void DescribeEntry(LayoutOf<ScoreboardEntryView>& t) {
    // This describes one row. The controller's figures reach such rows through the scoreboard view
    // and not through these links.
    t.Field("Background", &ScoreboardEntryView::Background);
    t.Field("Badge", &ScoreboardEntryView::BadgeIcon);
    t.Field("Name", &ScoreboardEntryView::NameText);
    t.Field("ClanTag", &ScoreboardEntryView::ClanTagText);
    t.Field("Placement", &ScoreboardEntryView::PlacementContainer);
    t.Field("PlacementNumber", &ScoreboardEntryView::PlacementText);
    t.Field("Ready", &ScoreboardEntryView::ReadyMark);
    t.Field("Host", &ScoreboardEntryView::HostMark);
    t.Field("Columns", &ScoreboardEntryView::ColumnTexts);
    t.OnLinked([](ScoreboardEntryView& row, UiBuildContext&) {
        // Disables the image component itself, not its game object, so the rest of the row is
        // unaffected.
        if (row.BadgeIcon != nullptr) row.BadgeIcon->SetEnabled(false);
    });
}

void DescribeTeamHeader(LayoutOf<ScoreboardTeamHeader>& t) {
    // The header's score has a container of its own, linked separately from the text inside it.
    t.Field("TeamName", &ScoreboardTeamHeader::TeamNameText);
    t.Field("ScoreContainer", &ScoreboardTeamHeader::ScoreContainer);
    t.Field("Score", &ScoreboardTeamHeader::ScoreText);
    t.Field("Titles", &ScoreboardTeamHeader::TitleTexts);
}

void DescribeJoinButton(LayoutOf<ScoreboardJoinButton>& t) {
    t.Field("Button", &ScoreboardJoinButton::Button);
    t.Field("Image", &ScoreboardJoinButton::Image);
}

void DescribeWave(LayoutOf<SurvivalScoreboardWaveResultView>& t) {
    using Wave = SurvivalScoreboardWaveResultView;
    // Each figure is linked apart from its caption, and several names are shorter than or
    // different from their members: "TimeBonus" fills TimeScoreText and "Multiplier" fills
    // MultiplierText.
    t.Field("WaveNumber", &Wave::WaveNumberText);
    t.Field("KillsCaption", &Wave::KillsCaption);
    t.Field("Kills", &Wave::KillsScoreText);
    t.Field("MedalsCaption", &Wave::MedalsCaption);
    t.Field("Medals", &Wave::MedalsScoreText);
    t.Field("TimeBlock", &Wave::TimeBlock);
    t.Field("TimeCaption", &Wave::TimeCaption);
    t.Field("TimeBonus", &Wave::TimeScoreText);
    t.Field("ResultBlock", &Wave::ResultBlock);
    t.Field("ResultGroup", &Wave::ResultGroup);
    t.Field("Multiplier", &Wave::MultiplierText);
    t.Field("WaveTotal", &Wave::WaveTotalText);
    t.Field("InProgress", &Wave::InProgressMark);
    t.Field("Failed", &Wave::FailedMark);
}

void DescribeSurvival(LayoutOf<SurvivalScoreboardView>& t) {
    t.Field("Panel", &SurvivalScoreboardView::Panel);
    t.Field("Headline", &SurvivalScoreboardView::HeadlineText);
    // The wave blocks are components in their own right, described by DescribeWave above.
    t.Field("Waves", &SurvivalScoreboardView::WaveResults);
    t.Field("TotalBlock", &SurvivalScoreboardView::TotalScoreBlock);
    t.Field("Total", &SurvivalScoreboardView::TotalScoreText);
    t.Field("Resume", &SurvivalScoreboardView::ResumeButton);
    t.Field("Quit", &SurvivalScoreboardView::QuitButton);
}

void DescribeGameEnd(LayoutOf<GameEnd>& t) {
    // Only scene objects are linked here. The sounds, the voice lines and AnimationTime are not
    // part of this description, so AnimationTime keeps its default of 4.5 unless it is set
    // elsewhere.
    t.Field("Banner", &GameEnd::Banner);
    t.Field("Animator", &GameEnd::Animator);
    t.Field("Outcome", &GameEnd::OutcomeText);
    t.Field("FriendlyScore", &GameEnd::FriendlyScoreText);
    t.Field("EnemyScore", &GameEnd::EnemyScoreText);
    t.Field("Results", &GameEnd::ResultsText);
    // Fills a vector of labels; GameEnd writes the same survival text to each entry that is not
    // null.
    t.Field("SurvivalTexts", &GameEnd::SurvivalTexts);
}

void DescribeReconnect(LayoutOf<ReconnectDialog>& t) {
    // If the layout gives no group, the dialog's Awake looks for a CanvasGroup on its own object.
    t.Field("Group", &ReconnectDialog::CanvasGroup);
    t.Field("UploadArrow", &ReconnectDialog::UploadArrow);
}

void DescribePauseDialog(LayoutOf<DisconnectPauseDialog>& t) {
    t.Field("Group", &DisconnectPauseDialog::CanvasGroup);
    // Without this label SetTimer returns early, and the dialog appears without its seconds.
    t.Field("Timer", &DisconnectPauseDialog::TimerText);
}

void DescribeParts(LayoutOf<LayoutParts<ScoreboardParts>>& t) {
    using Parts = LayoutParts<ScoreboardParts>;
    // View is the one part marked as required. The others may be left out, and code that uses
    // these parts has to allow for null.
    t.Field("View", &Parts::View).Required();
    t.Field("SurvivalView", &Parts::SurvivalView);
    t.Field("GameOverLocation", &Parts::GameOverLocation);
    t.Field("End", &Parts::End);
    t.Field("Spectators", &Parts::Spectators);
    t.Field("Header", &Parts::Header);
    t.Field("Reconnect", &Parts::Reconnect);
    t.Field("PauseDialog", &Parts::PauseDialog);
}

}  // namespace

// Must run before a layout that uses these components is built.
void RegisterScoreboardComponents(ui::UiComponentRegistry& registry) {
    // The string, not the C++ type name, is what a layout refers to. The two can differ:
    // ScoreboardViewV2 is declared as "ScoreboardView" and SurvivalScoreboardWaveResultView as
    // "SurvivalWaveResultView".
    registry.Declare<LayoutParts<ScoreboardParts>>("ScoreboardParts", &DescribeParts);
    registry.Declare<ScoreboardViewV2>("ScoreboardView", &DescribeScoreboard);
    registry.Declare<SpectatorListView>("SpectatorListView", &DescribeSpectators);
    registry.Declare<ScoreboardHeaderView>("ScoreboardHeaderView", &DescribeHeader);
    registry.Declare<ScoreboardEntryView>("ScoreboardEntryView", &DescribeEntry);
    registry.Declare<ScoreboardTeamHeader>("ScoreboardTeamHeader", &DescribeTeamHeader);
    registry.Declare<ScoreboardJoinButton>("ScoreboardJoinButton", &DescribeJoinButton);
    registry.Declare<SurvivalScoreboardWaveResultView>("SurvivalWaveResultView", &DescribeWave);
    registry.Declare<SurvivalScoreboardView>("SurvivalScoreboardView", &DescribeSurvival);
    registry.Declare<GameEnd>("GameEnd", &DescribeGameEnd);
    registry.Declare<ReconnectDialog>("ReconnectDialog", &DescribeReconnect);
    registry.Declare<DisconnectPauseDialog>("DisconnectPauseDialog", &DescribePauseDialog);
}

}  // namespace skyrend::hud
