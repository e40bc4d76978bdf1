#pragma once
// The lobby's layout components: the screens "MatchmakingSearchScreen" and "MapVotingScreen" with the
// map vote's "MapVoteView" and "MapVoteButton" (content/Ui/Components.json lists their fields). Services
// come from the build's container; a sound field names a published sound event.

namespace skyrend::ui {

class UiComponentRegistry;

void RegisterLobbyComponents(UiComponentRegistry& registry);

}  // namespace skyrend::ui
