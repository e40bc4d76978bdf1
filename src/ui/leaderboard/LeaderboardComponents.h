#pragma once
// The leaderboard's layout components, each declared once beside its registration: the screen
// "LeaderboardScreen" with its season header "SeasonView" and "SeasonCountdownClock", the side bar
// "LeaderboardSideBar" and its tab "LeaderboardSideBarEntry" with "TopRankWidget", the ranking rows of the
// shared result list "LeaderboardGameModeEntry" and "LeaderboardSurvivalEntry"; and LeaderboardInstaller,
// which binds the run's leaderboard and season contexts (project context, so the cache outlives each visit).

#include "foundation/di/Installers.h"

namespace skyrend::ui {

class UiComponentRegistry;

void RegisterLeaderboardComponents(UiComponentRegistry& registry);

class LeaderboardInstaller final : public zarvo::MonoInstaller {
public:
    void InstallBindings(zarvo::IContainer& container) override;
};

}  // namespace skyrend::ui
