#pragma once
// The lobby's layout components: the screens "MatchmakingSearchScreen", "MapVotingScreen", "VersusScreen",
// "CustomGamesScreen" and "SurvivalScreen" (each with the "MenuScreen" flags, its screen fixed), the map
// vote's "MapVoteView" and "MapVoteButton", the loading scene's "MapVotingResults", and the play flow's
// pop-ups "JetRunnerPopup", "HowToPlayPopup" with its "HowToPlayTutorial", "NewsFeedPopup" with its
// "NewsEntry" rows and "AboutPopup". Each is declared once (ui/layout/UiDeclaration.h): its declaration is
// the one source of its fields. Services come from the build's container; a sound field names a published
// sound event.

#include <memory>

namespace zarvo {
class IContainer;
}

namespace skyrend::ui {

class OtherMenuSystem;
class UiComponentRegistry;

void RegisterLobbyComponents(UiComponentRegistry& registry);
// The run's pop-up layer with the play flow's pop-ups (how to play, runner, news, about) registered on it;
// none before the layer exists.
std::shared_ptr<OtherMenuSystem> Popups(zarvo::IContainer& container);

}  // namespace skyrend::ui
