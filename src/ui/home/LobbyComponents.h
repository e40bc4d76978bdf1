#pragma once
// The lobby's layout components: the screens "MatchmakingSearchScreen" and "MapVotingScreen" with the
// map vote's "MapVoteView" and "MapVoteButton" (content/Ui/Components.json lists their fields). Services
// come from the build's container; a sound field names a published sound event.

#include <functional>
#include <memory>
#include <string_view>

#include <nlohmann/json.hpp>

namespace zarvo {
class IContainer;
}

namespace skyrend::ui {

class OtherMenuSystem;
class UiBuildContext;
class UiComponentRegistry;

void RegisterLobbyComponents(UiComponentRegistry& registry);
// The run's pop-up layer with the play flow's pop-ups (how to play, runner, news, about) registered on it;
// none before the layer exists.
std::shared_ptr<OtherMenuSystem> Popups(zarvo::IContainer& container);
// The published sound event a field names, played through the audio service; empty without either.
std::function<void()> SoundField(const UiBuildContext& context, const nlohmann::json& fields,
                                 std::string_view key);

}  // namespace skyrend::ui
