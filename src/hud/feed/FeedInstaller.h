#pragma once
// The combat feed of the gameplay HUD, made in code: Build adds under the HUD canvas the kill feed (its
// lines stacked under the running score, left of centre near the top), the medal row above it, the kill
// log (top right) and the screen flash over everything, plus the kill announcer; InstallBindings binds the
// line and badge pools, the kill and medal feeds (non-lazy) and injects the rest.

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

struct FeedObjects {
    engine::Transform* KillFeed = nullptr;  // parent of the feed's lines
    engine::ui::CanvasGroup* KillFeedGroup = nullptr;
    AwardScore* Score = nullptr;
    engine::Transform* MedalRow = nullptr;
    ScrollingKillLog* KillLog = nullptr;
    ScreenFlash* Flash = nullptr;
    KillAnnouncer* Announcer = nullptr;
};

class FeedInstaller {
public:
    // The medal feed's pacing (designer data).
    static constexpr float MedalPresentDelay = 0.5f;
    static constexpr float MedalEndDelay = 1.0f;
    static constexpr float MedalStartDelay = 1.0f;

    static FeedObjects Build(engine::GameObject& hudRoot);
    static void InstallBindings(zarvo::IContainer& container, const FeedObjects& objects);

    static const engine::Prefab& AwardLineTemplate();
    static const engine::Prefab& MedalTemplate();
    static const engine::Prefab& KillLogEntryTemplate();
};

}  // namespace skyrend::hud
