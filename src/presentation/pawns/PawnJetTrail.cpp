#include "presentation/pawns/PawnJetTrail.h"

#include "app/audio/AudioService.h"
#include "app/content/VisualDataService.h"
#include "effects/JetpackEffect.h"
#include "engine/GameObject.h"
#include "foundation/util/CustomColors.h"

namespace skyrend::presentation {

void VisualServicesJetTrails::LoadJetTrail(std::int32_t jetTrailId, Loaded loaded) {
    if (!_records || !loaded) return;
    _records->LoadAvatarJetTrailInGame(
        _records->GetJetTrail(jetTrailId),
        [audio = _audio, colours = _colours, loaded = std::move(loaded)](engine::GameObject& copy, bool) {
            // A copy is made outside any object context: its effect is set up here.
            if (auto* effect = copy.GetComponentInChildren<effects::JetpackEffect>(true)) {
                effect->AudioService = audio;
                effect->CustomColors = colours;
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
