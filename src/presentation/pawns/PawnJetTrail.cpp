/*
 * Equips a jet trail copy's JetpackEffect with services, colours and sounds, and hands the copy
 * back when the trail is released.
 */
#include "presentation/pawns/PawnJetTrail.h"

#include "app/audio/AudioEventLibrary.h"
#include "app/audio/AudioService.h"
#include "app/content/IVisualDataService.h"
#include "effects/JetpackEffect.h"
#include "engine/GameObject.h"
#include "foundation/util/CustomColors.h"

namespace skyrend::presentation {

void GiveJetpackSounds(effects::JetpackEffect& effect, const app::AudioEventLibrary& events) {
    const auto give = [&events](const app::AudioEvent*& field, std::string_view name) {
        // Fills only empty fields, so a sound already set on the effect stays; the pointer is
        // borrowed, so the event must outlive the effect's use of it.
        if (field == nullptr) field = events.Find(name).get();
    };
    give(effect._localPlayerJetpackAudio, "LocalPlayerJetpack");
    give(effect._enemyJetpackAudio, "EnemyJetpack");
    give(effect._dodgeAudio, "Dodge");
    give(effect._meleeDodgeAudio, "MeleeDodge");
}

void JetpackEffectSetUp::SetUp(engine::GameObject& copy) const {
    auto* effect = copy.GetComponentInChildren<effects::JetpackEffect>(true);
    if (effect == nullptr) return;
    effect->AudioService = Audio;
    effect->CustomColors = Colours;
    if (Events) GiveJetpackSounds(*effect, *Events);
    // Initialize comes last, so that the services and sounds are in place when it runs.
    effect->Initialize();
}

void ReleaseJetTrail(app::IVisualDataService& visuals, std::int32_t jetTrailId, engine::GameObject* copy) {
    if (const app::JetTrailVisualData* record = visuals.GetJetTrail(jetTrailId)) {
        // With a record the catalogue receives the copy as it is, null included.
        visuals.ReleaseAvatarJetTrailInGame(*record, copy);
    } else if (copy != nullptr && engine::IsAlive(copy)) {
        engine::Object::Destroy(*copy);
    }
}

}  // namespace skyrend::presentation
