#include "presentation/pawns/PawnJetTrail.h"

#include "app/audio/AudioEventLibrary.h"
#include "app/audio/AudioService.h"
#include "app/content/VisualDataService.h"
#include "effects/JetpackEffect.h"
#include "engine/GameObject.h"
#include "foundation/util/CustomColors.h"

namespace skyrend::presentation {

void GiveJetpackSounds(effects::JetpackEffect& effect, const app::AudioEventLibrary& events) {
    const auto give = [&events](const app::AudioEvent*& field, std::string_view name) {
        if (field == nullptr) field = events.Find(name).get();
    };
    give(effect._localPlayerJetpackAudio, "LocalPlayerJetpack");
    give(effect._enemyJetpackAudio, "EnemyJetpack");
    give(effect._dodgeAudio, "Dodge");
    give(effect._meleeDodgeAudio, "MeleeDodge");
}

bool VisualServicesJetTrails::HasJetTrail(std::int32_t jetTrailId) const {
    return _records && _records->GetJetTrail(jetTrailId) != nullptr;
}

void VisualServicesJetTrails::LoadJetTrail(std::int32_t jetTrailId, Loaded loaded) {
    if (!_records || !loaded) return;
    _records->LoadAvatarJetTrailInGame(
        _records->GetJetTrail(jetTrailId), [audio = _audio, colours = _colours, events = _events,
                                            loaded = std::move(loaded)](engine::GameObject& copy, bool) {
            // A copy is made outside any object context: its effect is set up here.
            if (auto* effect = copy.GetComponentInChildren<effects::JetpackEffect>(true)) {
                effect->AudioService = audio;
                effect->CustomColors = colours;
                if (events) GiveJetpackSounds(*effect, *events);
                effect->Initialize();
            }
            loaded(copy);
        });
}

void VisualServicesJetTrails::ReleaseJetTrail(std::int32_t jetTrailId, engine::GameObject* copy) {
    const app::JetTrailVisualData* record = _records ? _records->GetJetTrail(jetTrailId) : nullptr;
    if (record != nullptr) {
        _records->ReleaseAvatarJetTrailInGame(*record, copy);
    } else if (copy != nullptr && engine::IsAlive(copy)) {
        engine::Object::Destroy(*copy);
    }
}

}  // namespace skyrend::presentation
