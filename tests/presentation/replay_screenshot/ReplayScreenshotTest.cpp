// A battle-ball loopback match against bots recorded by the client and played back through its replay
// path, drawn for real in a window from the published content: the pilots, the map's pickups and the bomb.
// At three moments of the playback the screen is written as replay_<n>.png for a person to look at,
// and probe points check that every shown pilot and pickup is drawn where the applied snapshot puts it and
// that a point far from every entity shows the background. The live part is stepped (room, network and
// engine time advanced by each frame); the playback runs on engine time alone.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/SpriteRenderer.h"
#include "engine/animation/AnimationSlot.h"
#include "engine/screenshot/ScreenshotSupport.h"
#include "game/entities/BombEntity.h"
#include "game/entities/IMoveableEntity.h"
#include "game/entities/IPickup.h"
#include "game/entities/PawnEntity.h"
#include "online/client/ClientReplays.h"
#include "presentation/pawns/PawnFacade.h"
#include "presentation/pawns/PawnTemplates.h"
#include "presentation/pawns/PawnView.h"
#include "presentation/world/BombFacade.h"
#include "presentation/world/PickupFacade.h"
#include "presentation/world/PresentedMatch.h"
#include "support/EngineTestSupport.h"

namespace skyrend::presentation::test {
namespace {

using namespace engine::screenshot;

// Far from every colour of the art.
const engine::Color Background{1.0f, 0.0f, 1.0f, 1.0f};
constexpr float Tolerance = 40.0f / 255.0f;
constexpr float Frame = 1.0f / 60.0f;

// True when some pixel within `reach` world units of `at` differs from the background.
bool InkedNear(const std::vector<std::uint8_t>& pixels, const engine::Camera& camera, game::Vector2D at,
               float reach) {
    return engine::screenshot::InkedNear(pixels, camera, {at.X, at.Y, 0.0f}, reach, Background, Tolerance);
}

// The whole Stadium, the battle-ball arena: its capture points, bomb spawns and side platforms.
constexpr engine::Vector3 CameraAt{0.0f, 14.0f, -10.0f};
constexpr float CameraSize = 34.0f;

// Drawn now: alive, spawned, its pilot loaded and shown.
bool Shown(const PawnFacade& facade) {
    const auto* view = dynamic_cast<const PawnView*>(facade.View());
    return facade.Entity() != nullptr && view != nullptr && facade.IsAlive() && facade.HasSpawned &&
           view->Renderer != nullptr && view->Renderer->IsEnabled();
}

bool BodyDrawn(const PickupFacade& facade) {
    if (facade.Entity() == nullptr || !facade.GetGameObject().ActiveInHierarchy() ||
        facade.GetTransform().ChildCount() == 0)
        return false;
    const auto* body =
        facade.GetTransform().GetChild(0).GetGameObject().GetComponent<engine::SpriteRenderer>();
    return body != nullptr && body->GetSprite() != nullptr && body->IsActiveAndEnabled();
}

// The bomb's sprite, on the facade's own renderer, has arrived and is on.
bool BombDrawn(const BombFacade& facade) {
    const auto* body = dynamic_cast<const engine::SpriteRenderer*>(facade._renderer.Get());
    return body != nullptr && body->GetSprite() != nullptr && body->IsActiveAndEnabled();
}

// What one moment of the playback probes: each entity's snapshot position, noted before the frame that draws
// it (a frame draws, then applies the snapshots that came due), and where a moving one was a tick before: its
// facade is drawn between the two, a fixed step behind.
struct Probe {
    std::string What;
    game::Vector2D At;
    game::Vector2D From = At;
};

// The positions of each moving entity at the last two game ticks the playback's frames showed.
class TickTrails {
public:
    void Note(const void* entity, game::Vector2D at) {
        auto [it, made] = _trails.try_emplace(entity, Trail{at, at});
        if (!made && (it->second.Newer.X != at.X || it->second.Newer.Y != at.Y))
            it->second = {it->second.Newer, at};
    }
    game::Vector2D Older(const void* entity, game::Vector2D at) const {
        const auto it = _trails.find(entity);
        return it != _trails.end() ? it->second.Older : at;
    }

private:
    struct Trail {
        game::Vector2D Older, Newer;
    };
    std::unordered_map<const void*, Trail> _trails;
};

// Inked within `reach` of some point between `from` and `to`.
bool InkedAlong(const std::vector<std::uint8_t>& pixels, const engine::Camera& camera, game::Vector2D from,
                game::Vector2D to, float reach) {
    const float length = std::hypot(to.X - from.X, to.Y - from.Y);
    const int steps = static_cast<int>(std::ceil(length / reach));
    for (int i = 0; i <= steps; ++i) {
        const float t = steps == 0 ? 1.0f : static_cast<float>(i) / static_cast<float>(steps);
        if (InkedNear(pixels, camera, {from.X + (to.X - from.X) * t, from.Y + (to.Y - from.Y) * t}, reach))
            return true;
    }
    return false;
}

class ReplayScreenshotTest : public ::testing::Test {
protected:
    using Match = online::test::LoopbackMatch;

    online::ClientReplays& Replays(Match& match) {
        return static_cast<online::ClientReplays&>(*match.Service->ReplayStepper);
    }

    static const vireo::WorldSnapshot* Newest(Match& match) {
        return match.Client->SnapshotBuffer().FindRelative(0);
    }

    // Pilots shown and a pickup drawn: what the moments of the playback are to show.
    static bool ShowsPilotsAndPickups(Match& match) {
        const auto shown = [](std::span<const online::PawnEntry> entries) {
            return std::count_if(entries.begin(), entries.end(), [](const online::PawnEntry& entry) {
                auto* pawn = dynamic_cast<PawnFacade*>(entry.Pawn);
                return pawn != nullptr && Shown(*pawn);
            });
        };
        const auto drawn = [](std::span<const online::FacadeEntry> entries) {
            return std::any_of(entries.begin(), entries.end(), [](const online::FacadeEntry& entry) {
                auto* pickup = dynamic_cast<PickupFacade*>(entry.Facade);
                return pickup != nullptr && BodyDrawn(*pickup);
            });
        };
        return shown(match.Service->PawnFacades()) >= 2 && drawn(match.Service->PickupFacades());
    }

    // What the client service lists, for a failure's message.
    static std::string Seen(Match& match) {
        const auto shownPawns =
            std::count_if(match.Service->PawnFacades().begin(), match.Service->PawnFacades().end(),
                          [](const online::PawnEntry& entry) {
                              auto* pawn = dynamic_cast<PawnFacade*>(entry.Pawn);
                              return pawn != nullptr && Shown(*pawn);
                          });
        return std::to_string(match.Service->PawnFacades().size()) + " pawns (" + std::to_string(shownPawns) +
               " shown), " + std::to_string(match.Service->PickupFacades().size()) + " pickups, " +
               std::to_string(match.Service->BombFacades().size()) + " bombs";
    }

    // Every pilot's and bomb's position now, as the frames go.
    static void NoteTicks(Match& match, TickTrails& trails) {
        for (const online::PawnEntry& entry : match.Service->PawnFacades())
            if (auto* pawn = dynamic_cast<PawnFacade*>(entry.Pawn);
                pawn != nullptr && pawn->Entity() != nullptr)
                trails.Note(pawn->Entity(), pawn->Entity()->Position());
        for (const online::FacadeEntry& entry : match.Service->BombFacades())
            if (auto* bomb = dynamic_cast<BombFacade*>(entry.Facade);
                bomb != nullptr && bomb->Entity() != nullptr)
                trails.Note(bomb->Entity(), bomb->Entity()->Position());
    }

    static std::vector<Probe> ProbesNow(Match& match, const TickTrails& trails) {
        std::vector<Probe> probes;
        const auto moving = [&trails](std::string what, const auto& entity) {
            return Probe{std::move(what), entity.Position(), trails.Older(&entity, entity.Position())};
        };
        for (const online::PawnEntry& entry : match.Service->PawnFacades()) {
            auto* pawn = dynamic_cast<PawnFacade*>(entry.Pawn);
            if (pawn != nullptr && Shown(*pawn))
                probes.push_back(moving("pilot " + std::to_string(probes.size()), *pawn->Entity()));
        }
        for (const online::FacadeEntry& entry : match.Service->PickupFacades()) {
            auto* pickup = dynamic_cast<PickupFacade*>(entry.Facade);
            if (pickup != nullptr && BodyDrawn(*pickup))
                probes.push_back(
                    {"pickup " + pickup->GetGameObject().GetName(), pickup->Entity()->Position()});
        }
        for (const online::FacadeEntry& entry : match.Service->BombFacades()) {
            auto* bomb = dynamic_cast<BombFacade*>(entry.Facade);
            if (bomb != nullptr && bomb->Entity() != nullptr && BombDrawn(*bomb))
                probes.push_back(moving("bomb", *bomb->Entity()));
        }
        return probes;
    }

    // The point of a coarse grid over the view farthest from every entity the client core holds.
    static std::optional<game::Vector2D> FarthestFromEveryEntity(Match& match, const engine::Camera& camera) {
        std::vector<game::Vector2D> entities;
        if (game::SkyrendGameCore* core = match.Service->GameInstance()) {
            std::vector<game::IMoveableEntity*> moving;
            core->GetEntitiesOfType(moving);
            for (const game::IMoveableEntity* entity : moving) entities.push_back(entity->Position());
            std::vector<game::IPickup*> pickups;
            core->GetEntitiesOfType(pickups);
            for (const game::IPickup* pickup : pickups) entities.push_back(pickup->Position());
        }
        std::optional<game::Vector2D> best;
        float bestDistance = 0.0f;
        const engine::Vector3 centre = camera.GetTransform().GetPosition();
        const float half = camera.orthographicSize * 0.9f;
        for (float y = centre.y - half; y <= centre.y + half; y += 2.0f) {
            for (float x = centre.x - half * 1.7f; x <= centre.x + half * 1.7f; x += 2.0f) {
                float nearest = std::numeric_limits<float>::max();
                for (const game::Vector2D& e : entities)
                    nearest = std::min(nearest, std::hypot(e.X - x, e.Y - y));
                if (nearest > bestDistance) {
                    bestDistance = nearest;
                    best = game::Vector2D{x, y};
                }
            }
        }
        return bestDistance > 6.0f ? best : std::nullopt;
    }

    static std::string Warnings(const skyrend::test::RecordingLog& log) {
        std::string lines;
        for (const auto& entry : log.Entries()) {
            if (entry.Level >= zarvo::LogLevel::Warning) lines += entry.Text.substr(0, 200) + "\n";
        }
        return lines;
    }

    // Made before the match's engine and gone after it: the engine's frame advances the pilots' animators.
    engine::AnimationSystem animation;
    // Outlives the match, whose disposal would end a recording still running.
    engine::test::TempDir dataFolder;
    online::test::ScriptedInput input;
};

TEST_F(ReplayScreenshotTest,
       ARecordedBattleBallMatchPlayedBackDrawsItsPilotsAndPickupsWhereTheSnapshotsPutThem) {
    OPEN_WINDOW_CONFIG_OR_SKIP(window, nullptr, &animation);
    engine::SdlBackend& sdl = *window->sdl;

    // Long enough that the match is still in play when the recording ends.
    PresentedMatch presented{online::test::LoopbackMatchOptions{.DurationSeconds = 120, .Stepped = true},
                             std::move(window->config)};
    Match& match = presented.match;
    ASSERT_TRUE(match.ArenasLoaded);
    const auto& log = *match.Content.log;
    match.Build->LoopbackGameMode = data::LoopbackGameMode::BattleBall;
    match.Build->LoopbackMap = data::LoopbackMap(9);  // the Stadium
    // The gameplay scene's pilots beside the world objects the drawn match already has.
    RegisterPawnTemplates();
    engine::GameObject::Create("Pawn installers")
        .AddComponent<PawnPresentationInstaller>()
        .InstallBindings(match.Container);
    match.InstallReplays(dataFolder.Path());
    match.Service->InputController = &input;
    // The live player respawns; the recorded one's deaths are only shown.
    match.AfterFrame = [&match] {
        if (!match.Service->ReplayMode()) match.RespawnWhenDead();
    };

    engine::GameObject* cameraObject = engine::GameObject::Find("Main Camera");
    ASSERT_NE(cameraObject, nullptr);
    cameraObject->SetTag("MainCamera");
    cameraObject->GetTransform().SetPosition(CameraAt);
    engine::Camera& camera = *cameraObject->GetComponent<engine::Camera>();
    camera.orthographicSize = CameraSize;
    camera.backgroundColor = Background;

    ASSERT_TRUE(match.ConnectAndStart(40)) << ::testing::PrintToString(log.Lines());
    match.Service->DelayedInitialize();  // the gameplay scene's start hands the core its input
    match.Netcode->SetSpawnFacades(true);

    // Recorded from the start of play; the recording opens with the state of every entity the client holds.
    // Play starts with the bomb put at a bomb anchor in the middle, far from both teams' spawns (within reach
    // of their own capture points, at the arena's ends), so it lies loose in the recording's first seconds;
    // once picked up it may be carried for the rest of the round. The pickups spawn a while into play.
    Replays(match).BeginRecording("replay");
    ASSERT_TRUE(Replays(match).IsRecording()) << ::testing::PrintToString(log.Lines());
    bool bombRecorded = false;
    ASSERT_TRUE(match.FrameUntil(
        [&] {
            bombRecorded = bombRecorded || !match.Service->BombFacades().empty();
            return bombRecorded && ShowsPilotsAndPickups(match);
        },
        60))
        << "the live match shows what the replay is to show: " << Seen(match)
        << (bombRecorded ? "" : ", no bomb since the recording began") << "\n"
        << Warnings(log);
    // A few more seconds on the room's clock: the three moments lie among them.
    const double shown = Newest(match)->Timestamp;
    constexpr double Recorded = 4.0;
    ASSERT_TRUE(match.FrameUntil([&] { return Newest(match)->Timestamp - shown >= Recorded; }, 30));
    const double last = Newest(match)->Timestamp;
    Replays(match).EndRecording();
    ASSERT_FALSE(Replays(match).IsRecording());
    ASSERT_TRUE(log.Contains("Recording saved"));

    // The room plays on live meanwhile: only the recording reaches the client.
    match.Client->SetIgnoreCapturedMessages(true);
    Replays(match).PlayLastRecording();
    ASSERT_TRUE(match.Service->ReplayMode()) << ::testing::PrintToString(log.Lines());

    // The playback's frames a sixtieth of a second each, until the shown network time reaches the moment. The
    // bomb may be scored and gone by a moment: it is looked for on every frame.
    bool sawBomb = false;
    TickTrails trails;
    const auto playUntil = [&](double time) {
        for (int frame = 0; frame < 60 * 90 && match.Service->ReplayMode(); ++frame) {
            sawBomb = sawBomb || !match.Service->BombFacades().empty();
            NoteTicks(match, trails);
            if (match.Client->NetworkTime() >= time) return true;
            match.SimulatedFrame(Frame);
        }
        return false;
    };
    int moment = 0;
    bool sawPickup = false;
    bool sawBombDrawn = false;
    for (const double share : {0.3, 0.6, 0.9}) {
        ++moment;
        SCOPED_TRACE("moment " + std::to_string(moment));
        ASSERT_TRUE(playUntil(shown + (last - shown) * share)) << "the playback reaches the moment\n"
                                                               << Warnings(log);
        const std::vector<Probe> probes = ProbesNow(match, trails);
        const std::optional<game::Vector2D> clear = FarthestFromEveryEntity(match, camera);
        sawPickup = sawPickup || std::any_of(probes.begin(), probes.end(),
                                             [](const Probe& p) { return p.What.starts_with("pickup"); });
        sawBombDrawn = sawBombDrawn || std::any_of(probes.begin(), probes.end(),
                                                   [](const Probe& p) { return p.What == "bomb"; });

        const std::vector<std::uint8_t> pixels = CaptureFrame(sdl, [&match] { match.SimulatedFrame(Frame); });
        ASSERT_EQ(pixels.size(), static_cast<std::size_t>(Width) * Height * 4);
        Save(pixels, ("replay_" + std::to_string(moment) + ".png").c_str());
        ASSERT_TRUE(match.Service->ReplayMode()) << "still playing back";

        EXPECT_GE(std::count_if(probes.begin(), probes.end(),
                                [](const Probe& p) { return p.What.starts_with("pilot"); }),
                  2)
            << "the pilots of the recording are shown";
        for (const Probe& probe : probes) {
            // A pilot may stand at the arena's edge, beyond the view's.
            const engine::Vector3 seen = camera.WorldToViewportPoint({probe.At.X, probe.At.Y, 0.0f});
            if (seen.x < 0.0f || seen.x > 1.0f || seen.y < 0.0f || seen.y > 1.0f) continue;
            // Drawn one fixed step behind the applied snapshot: within reach of its way there from the tick
            // before (a falling bomb passes more than a reach in a tick).
            EXPECT_TRUE(InkedAlong(pixels, camera, probe.From, probe.At, 0.8f))
                << probe.What << " at (" << probe.At.X << ", " << probe.At.Y << ") from (" << probe.From.X
                << ", " << probe.From.Y << ") is not drawn";
        }
        ASSERT_TRUE(clear.has_value()) << "a point far from every entity";
        EXPECT_FALSE(InkedNear(pixels, camera, *clear, 0.3f))
            << "drawn at (" << clear->X << ", " << clear->Y << "), far from every entity";
    }
    EXPECT_TRUE(sawBomb) << "the bomb is made in the playback";
    EXPECT_TRUE(sawPickup) << "a pickup is drawn in the playback";
    // Whenever its sprite is on, the bomb is probed where its snapshots put it; a pilot may carry it through
    // all three moments of a recording (its own sprite is off then), so that is only reported.
    std::printf("the bomb was %s at one of the moments\n", sawBombDrawn ? "drawn" : "carried or gone");

    // The rest of the recording plays out and the replay ends.
    for (int frame = 0; frame < 60 * 30 && match.Service->ReplayMode(); ++frame) match.SimulatedFrame(Frame);
    EXPECT_FALSE(match.Service->ReplayMode());
    EXPECT_FALSE(log.Contains("Failed to open"));
}

}  // namespace
}  // namespace skyrend::presentation::test
