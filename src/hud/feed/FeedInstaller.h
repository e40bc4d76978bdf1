#pragma once
// The combat feed of the gameplay HUD: Build builds its layout onto the HUD canvas (content/Ui/HudFeed.json:
// the kill feed, its lines stacked under the running score, left of centre near the top; the medal row above
// it; the kill log, top right; the screen flash, first, under the HUD's texts; the kill announcer);
// InstallBindings binds the pools of the lines, badges and log lines (made from their own layouts), the kill
// and medal feeds (non-lazy) and injects the rest.

#include <memory>
#include <optional>

#include "engine/GameObject.h"
#include "engine/Prefab.h"
#include "foundation/di/IContainer.h"
#include "hud/feed/KillFeed.h"

namespace skyrend::online {
class ISkyrendClientService;
}

namespace skyrend::hud {

class ScrollingKillLog;
class ScreenFlash;
class KillAnnouncer;
class HudLayouts;

// The feed layout's parts, declared on its root ("FeedParts").
struct FeedParts {
    engine::Transform* KillFeed = nullptr;  // parent of the feed's lines
    engine::ui::CanvasGroup* KillFeedGroup = nullptr;
    AwardScore* Score = nullptr;
    engine::Transform* MedalRow = nullptr;
    ScrollingKillLog* KillLog = nullptr;
    ScreenFlash* Flash = nullptr;
    KillAnnouncer* Announcer = nullptr;
};

struct FeedObjects : FeedParts {
    std::shared_ptr<HudLayouts> Layouts;  // what they were built from, with the rows' templates
};

class FeedInstaller {
public:
    // The medal feed's pacing (designer data).
    static constexpr float MedalPresentDelay = 0.5f;
    static constexpr float MedalEndDelay = 1.0f;
    static constexpr float MedalStartDelay = 1.0f;

    static constexpr const char* Layout = "HudFeed";
    // The rows' layouts and their copies' names.
    static constexpr const char* AwardLineLayout = "HudAwardKill";
    static constexpr const char* AwardLineName = "AwardKill";
    static constexpr const char* MedalLayout = "HudAwardMedal";
    static constexpr const char* MedalName = "AwardMedal";
    static constexpr const char* KillLogEntryLayout = "HudKillLogEntry";
    static constexpr const char* KillLogEntryName = "KillLogEntry";

    // Over the project's layouts, else the HUD's own (HudLayouts::Make).
    static FeedObjects Build(engine::GameObject& hudRoot);
    static FeedObjects Build(engine::GameObject& hudRoot, std::shared_ptr<HudLayouts> layouts);
    static void InstallBindings(zarvo::IContainer& container, const FeedObjects& objects);

    // The rows' templates over a set of the HUD's own layouts, for pools made without a HUD.
    static const engine::Prefab& AwardLineTemplate();
    static const engine::Prefab& MedalTemplate();
    static const engine::Prefab& KillLogEntryTemplate();
};

}  // namespace skyrend::hud
