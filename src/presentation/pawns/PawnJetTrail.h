#pragma once
// A pawn view's jet trail comes from the visual data catalogue (the in-game copy of the trail the player
// chose); what is left here is what the catalogue does not know: setting the copy's JetpackEffect up with
// the audio service, its published sounds and the colours, and giving a copy back without a record.

#include <cstdint>
#include <memory>

namespace engine {
class GameObject;
}
namespace zarvo {
class CustomColors;
}
namespace skyrend::app {
class AudioEventLibrary;
class AudioService;
class IVisualDataService;
}  // namespace skyrend::app

namespace skyrend::effects {
class JetpackEffect;
}

namespace skyrend::presentation {

// Gives the effect the published "LocalPlayerJetpack", "EnemyJetpack", "Dodge" and "MeleeDodge" where it
// names none of its own.
void GiveJetpackSounds(effects::JetpackEffect& effect, const app::AudioEventLibrary& events);

// What an arrived trail's jetpack effect is set up with: a copy is made outside any object context. Any
// service may be missing; the effect's sounds come from the events (GiveJetpackSounds).
struct JetpackEffectSetUp {
    std::shared_ptr<app::AudioService> Audio;
    std::shared_ptr<const zarvo::CustomColors> Colours;
    std::shared_ptr<const app::AudioEventLibrary> Events;

    // Sets up and initialises the copy's jetpack effect, when it has one.
    void SetUp(engine::GameObject& copy) const;
};

// Destroys the copy (when given and alive) and gives the trail's assets back; a trail without a record
// only has its copy destroyed.
void ReleaseJetTrail(app::IVisualDataService& visuals, std::int32_t jetTrailId, engine::GameObject* copy);

}  // namespace skyrend::presentation
