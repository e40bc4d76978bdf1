// The pawn and player templates in a whole offline match over loopback: the netcode service makes a facade
// from "Templates/Pawn" for every pawn, the facade loads its pilot from the published content through the
// scene's bindings, and the pilot's body parts are drawn where the facade puts the pawn, follow it, and go
// with their bundle references when the match is left.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <set>
#include <vector>

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/Time.h"
#include "engine/animation/AnimationSlot.h"
#include "engine/animation/Animator.h"
#include "engine/headless/HeadlessBackend.h"
#include "foundation/di/Container.h"
#include "foundation/di/ProjectContext.h"
#include "game/ai/BotPlayerEntity.h"
#include "netcode/service/EntityManifest.h"
#include "presentation/pawns/PawnAnimator.h"
#include "presentation/pawns/PawnFacade.h"
#include "presentation/pawns/PawnSceneTestSupport.h"
#include "presentation/pawns/PawnTemplates.h"
#include "presentation/pawns/PawnView.h"
#include "presentation/pawns/PilotView.h"
#include "presentation/pawns/PilotVisuals.h"
#include "presentation/pawns/PlayerFacade.h"
#include "support/PublishedContent.h"
#include "support/online/LoopbackMatchFixture.h"

namespace skyrend::presentation::test {
namespace {

using skyrend::test::PublishedContent;

class PawnTemplatesTest : public ::testing::Test {
protected:
    PawnTemplatesTest() {
        RegisterPawnTemplates();
        RegisterPawnTemplates();  // idempotent
        match.AfterFrame = [this] { animationSlot.Update(engine::Time::DeltaTime()); };
        booted = content.Boot([this] { match.Engine.Step(0.016f); });

        // The gameplay scene's container: the project's services of this match, then the pawns' bindings.
        ComposePawnScene(match, content, scene, classes);

        auto& cameraObject = engine::GameObject::Create("Camera");
        cameraObject.SetTag("MainCamera");
        camera = &cameraObject.AddComponent<engine::Camera>();
        camera->orthographicSize = 200.0f;  // the whole arena: no pilot is culled
        cameraObject.GetTransform().SetPosition({0.0f, 0.0f, -10.0f});
    }
    ~PawnTemplatesTest() override { zarvo::ProjectContext::SetSceneContainer(nullptr); }

    std::vector<PawnFacade*> Facades() const {
        std::vector<PawnFacade*> facades;
        for (const online::PawnEntry& entry : match.Service->PawnFacades())
            if (auto* facade = dynamic_cast<PawnFacade*>(entry.Pawn)) facades.push_back(facade);
        return facades;
    }

    // What each facade shows, for failure messages.
    std::string Describe() const {
        std::string text = std::to_string(Facades().size()) + " pawn facades:";
        for (PawnFacade* facade : Facades()) {
            const auto* view = dynamic_cast<const PawnView*>(facade->View());
            text += std::string(" [view ") + (view != nullptr ? "yes" : "no") + ", alive " +
                    (facade->IsAlive() ? "yes" : "no") + ", spawned " + (facade->HasSpawned ? "yes" : "no") +
                    ", shown " + (view != nullptr && view->Renderer->IsEnabled() ? "yes" : "no") + "]";
        }
        text += " " + ::testing::PrintToString(content.Log->Lines());
        for (const std::string& line : match.Content.log->Lines())
            if (line.starts_with("Error")) text += "\n" + line;
        return text;
    }

    // Drawn now: alive, spawned, its view loaded and shown.
    static bool Shown(const PawnFacade& facade) {
        const auto* view = dynamic_cast<const PawnView*>(facade.View());
        return view != nullptr && facade.IsAlive() && facade.HasSpawned && view->Renderer != nullptr &&
               view->Renderer->IsEnabled();
    }

    // The draws of the facade's pilot in the latest recorded frame.
    std::vector<engine::DrawItem> Draws(const PawnFacade& facade) {
        std::vector<engine::DrawItem> draws;
        const auto* view = dynamic_cast<const PawnView*>(facade.View());
        const auto* pose = view != nullptr ? view->GetGameObject().GetComponent<PilotPose>() : nullptr;
        auto& backend = dynamic_cast<engine::HeadlessBackend&>(match.Engine.Backend());
        const engine::RenderFrame* frame = backend.Recorder().LastFrame();
        if (pose == nullptr || frame == nullptr) return draws;
        const std::set<const engine::Renderer*> parts(pose->_bodyParts.begin(), pose->_bodyParts.end());
        for (const engine::DrawItem& item : frame->items)
            if (parts.contains(item.renderer)) draws.push_back(item);
        return draws;
    }

    // Every part of the pilot is drawn within reach of the facade's position.
    ::testing::AssertionResult DrawnAt(const PawnFacade& facade) {
        const std::vector<engine::DrawItem> draws = Draws(facade);
        if (draws.size() != 12) return ::testing::AssertionFailure() << draws.size() << " parts drawn";
        const engine::Vector3 at = facade.Position();
        for (const engine::DrawItem& item : draws) {
            const engine::Vector3 c = item.bounds.center;
            if (std::hypot(c.x - at.x, c.y - at.y) > 1.5f)
                return ::testing::AssertionFailure() << "a part at (" << c.x << ", " << c.y
                                                     << ") for a pawn at (" << at.x << ", " << at.y << ")";
        }
        return ::testing::AssertionSuccess();
    }

    vireo::EntityRegistry classes;
    // The game's frame loop slot, stepped after each frame: the pilots' animators join its system.
    engine::AnimationSystem animation;
    engine::AnimationSystemSlot animationSlot{animation};
    online::test::LoopbackMatch match{{.Stepped = true}};
    PublishedContent content;
    bool booted = false;
    zarvo::Container scene;
    engine::Camera* camera = nullptr;
};

struct Counter {
    int Count = 0;
    void On() { ++Count; }
};

TEST_F(PawnTemplatesTest, EveryPawnOfAMatchIsDrawnAsItsPilotWhereItsFacadePutsItAndFollowsIt) {
    ASSERT_TRUE(booted) << ::testing::PrintToString(content.Log->Lines());
    Counter assetsLoaded;
    const auto loadedSignal = match.Container.Get<online::PawnAssetsLoadedSignal>();
    loadedSignal->Register(&assetsLoaded, &Counter::On);
    ASSERT_TRUE(match.ConnectAndStart(30)) << ::testing::PrintToString(match.Content.log->Lines());
    match.Service->DelayedInitialize();
    // As the gameplay scene's injector does once the scene is up: every entity gets its facade.
    match.Netcode->SetSpawnFacades(true);
    ASSERT_TRUE(match.FrameUntil(
        [&] {
            const auto facades = Facades();
            return facades.size() >= 2 && std::all_of(facades.begin(), facades.end(),
                                                      [](PawnFacade* facade) { return Shown(*facade); });
        },
        // Wall time: a sanitized match beside other suites frames slowly.
        60))
        << Describe();

    auto visuals = std::dynamic_pointer_cast<PilotVisuals>(scene.Get<IPawnVisuals>());
    ASSERT_TRUE(visuals);
    EXPECT_EQ(visuals->ViewsOut(), Facades().size()) << "one pilot per pawn";
    EXPECT_EQ(content.References("avatars_shared"), static_cast<int>(Facades().size()));
    EXPECT_FALSE(match.Service->PlayerFacades().empty());
    for (const online::FacadeEntry& entry : match.Service->PlayerFacades())
        EXPECT_NE(dynamic_cast<PlayerFacade*>(entry.Facade), nullptr);
    // Each pilot's equipped weapon slot reported its weapon in hand, so the pawn's assets were announced
    // and the slots learnt their pawn.
    EXPECT_GE(assetsLoaded.Count, static_cast<int>(Facades().size()));
    for (PawnFacade* facade : Facades()) {
        const auto* pose = dynamic_cast<PawnView*>(facade->View())->GetGameObject().GetComponent<PilotPose>();
        EXPECT_TRUE(pose->_primary->Owner() == facade->Entity() ||
                    pose->_secondary->Owner() == facade->Entity());
        EXPECT_TRUE(pose->_weapon->GetSprite()) << "a weapon in hand";
        // The pawn's own animator driver feeds the body, which its spawn switched on.
        EXPECT_NE(dynamic_cast<PawnAnimator*>(dynamic_cast<PawnView*>(facade->View())->ActorAnimator.get()),
                  nullptr);
        ASSERT_NE(pose->_bodyAnimator, nullptr);
        EXPECT_TRUE(pose->_bodyAnimator->Controller()) << "the published pilot controller";
        EXPECT_TRUE(pose->_bodyAnimator->IsEnabled()) << "spawned";
    }

    // Drawn where the facade draws the pawn, one step behind the simulation; moving with it.
    match.Frame();
    struct Track {
        PawnFacade* Facade;
        engine::Vector3 Start;
        float Farthest = 0.0f;
        int Checked = 0;
    };
    std::vector<Track> tracks;
    for (PawnFacade* facade : Facades()) tracks.push_back({facade, facade->Position()});
    // The body states the pilots were seen in.
    std::set<int> bodyStates;
    const bool moved = match.FrameUntil(
        [&] {
            for (Track& track : tracks) {
                if (!Shown(*track.Facade)) continue;
                const auto* pose =
                    dynamic_cast<PawnView*>(track.Facade->View())->GetGameObject().GetComponent<PilotPose>();
                bodyStates.insert(pose->_bodyAnimator->GetCurrentStateInfo().nameHash);
                EXPECT_TRUE(DrawnAt(*track.Facade));
                // Drawn one step behind the simulation, which a jetpacking pawn covers fast.
                const game::Vector2D entity = track.Facade->Entity()->Position();
                const engine::Vector3 drawn = track.Facade->Position();
                EXPECT_LT(std::hypot(entity.X - drawn.x, entity.Y - drawn.y), 3.0f) << "near the pawn";
                track.Farthest =
                    std::max(track.Farthest, std::hypot(drawn.x - track.Start.x, drawn.y - track.Start.y));
                ++track.Checked;
            }
            return std::any_of(tracks.begin(), tracks.end(),
                               [](const Track& t) { return t.Farthest > 2.0f && t.Checked > 30; });
        },
        20);
    EXPECT_TRUE(moved) << "no pilot was seen moving";
    EXPECT_GE(bodyStates.size(), 2u) << "the moving pilots' bodies animate";

    // Leaving the match despawns every pawn: each facade gives its pilot back.
    match.Netcode->Disconnect();
    ASSERT_TRUE(match.FrameUntil([&] { return visuals->ViewsOut() == 0 && Facades().empty(); }, 10))
        << visuals->ViewsOut() << " pilots still out";
    EXPECT_EQ(content.References("avatars_shared"), 0);
    EXPECT_EQ(content.References("weapons_shared"), 0);
    loadedSignal->UnRegister(&assetsLoaded, &Counter::On);
}

}  // namespace
}  // namespace skyrend::presentation::test
