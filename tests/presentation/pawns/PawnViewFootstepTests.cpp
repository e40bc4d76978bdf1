// The pawn view's footstep: set up with the view's sounds and side, on from every spawn (ghosted too),
// off at death.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "PawnViewRig.h"
#include "app/audio/AudioEvent.h"
#include "effects/AE_BurstParticles.h"
#include "engine/ParticleSystem.h"
#include "support/RecordingSounds.h"

namespace skyrend::presentation::test {
namespace {

// A view whose model carries a footstep, off as the pilot's recipe makes it.
struct FootstepRig : PawnViewRig {
    // The base constructor has already run Initialize on the view when this body starts, so the
    // footstep and the sounds arrive after Initialize but before SetUpLocal or SetUpOther. The
    // test needs that order, as it looks for the sounds on the footstep right after set-up.
    FootstepRig() {
        engine::GameObject& model = view->Renderer->GetGameObject();
        footstep = &model.AddComponent<effects::AE_BurstParticles>();
        auto& dust = engine::GameObject::Create("Dust").AddComponent<engine::ParticleSystem>();
        dust.playOnAwake = false;
        footstep->_effectsGroups = {{&dust, &model.GetTransform()}};
        footstep->_audio = std::make_shared<const app::AudioEvent>();
        footstep->SetEnabled(false);
        view->_footstepEffect = footstep;
        view->Sounds = sounds;
    }
    // Calls the event handler directly, without an animator, so the call also reaches a
    // switched-off component.
    void Step() {
        engine::AnimationEvent event;
        event.functionName = effects::AE_BurstParticles::BurstParticlesEvent;
        event.floatParameter = 3.0f;
        footstep->BurstParticles(event);
    }

    std::shared_ptr<skyrend::test::RecordingSounds> sounds =
        std::make_shared<skyrend::test::RecordingSounds>();
    effects::AE_BurstParticles* footstep = nullptr;
};

TEST(PawnViewFootstepTest,
     TheFootstepSoundsThroughTheViewOnItsSidesOutputFromEachSpawnGhostedOrNotUntilDeath) {
    for (const bool local : {false, true}) {
        SCOPED_TRACE(local ? "the local pilot" : "another pilot");
        FootstepRig rig;
        if (local)
            rig.SetUpLocal();
        else
            rig.SetUpOther(game::GameTeam::Team2);
        EXPECT_EQ(rig.footstep->AudioService(), rig.sounds);
        EXPECT_FALSE(rig.footstep->IsEnabled()) << "set up, not spawned";
        // Both lives run on one view, so the second pass also shows that a death does not keep the
        // footstep off for the next spawn.
        for (const bool ghosted : {true, false}) {
            SCOPED_TRACE(ghosted ? "ghosted" : "unghosted");
            rig.spawned->Fire(ghosted, local, false);
            EXPECT_TRUE(rig.footstep->IsEnabled());
            rig.Step();
            rig.died->Fire(ActorDeathInfo{});
            EXPECT_FALSE(rig.footstep->IsEnabled());
            rig.Step();
        }
        // Step runs four times per rig, twice alive and twice dead, and two plays are expected.
        // For the other pilot that is {false, false}; a third entry would mean that a step sounded
        // after death.
        std::vector<bool> outputs;
        for (const auto& played : rig.sounds->Plays) outputs.push_back(played.Local);
        EXPECT_EQ(outputs, std::vector<bool>(2, local)) << "one step per life";
    }
}

}  // namespace
}  // namespace skyrend::presentation::test
