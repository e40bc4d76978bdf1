#pragma once
// The jetpack's look and sound on a pilot's model: the flame, a glow in the pilot's side colour (yellow for
// the local pilot, blue for a friend, red for an enemy), the wake, the jet sound and the dodge burst. While
// the pilot is invisible everything turns translucent; switching back restores each emitter's own alphas,
// remembered at Initialize. Every emitter, sound and the wake are optional.

#include <memory>
#include <vector>

#include "engine/Color.h"
#include "engine/ObjectRef.h"
#include "engine/ParticleSystem.h"
#include "foundation/di/Lifecycle.h"
#include "foundation/di/ZarvoBehaviour.h"

namespace zarvo {
class CustomColors;
}
namespace skyrend::app {
class AudioEvent;
class AudioService;
}  // namespace skyrend::app

namespace skyrend::effects {

class Wake;

class JetpackEffect : public zarvo::ZarvoBehaviour, public zarvo::IInitialize {
public:
    // ---- designer fields ----
    engine::ObjectRef<engine::ParticleSystem> _jetpackEffect;
    engine::ObjectRef<engine::ParticleSystem> _jetpackActiveGlow;
    engine::ObjectRef<engine::ParticleSystem> _dodgeEffect;
    const app::AudioEvent* _localPlayerJetpackAudio = nullptr;
    const app::AudioEvent* _enemyJetpackAudio = nullptr;
    const app::AudioEvent* _dodgeAudio = nullptr;
    const app::AudioEvent* _meleeDodgeAudio = nullptr;
    float _invisibleAlpha = 0.7f;
    engine::ObjectRef<Wake> _wake;
    // ---- injected ----
    std::shared_ptr<app::AudioService> AudioService;
    std::shared_ptr<const zarvo::CustomColors> CustomColors;

    void Initialize() override;
    void Display(bool show, bool isLocalPlayer, bool isFriendly);
    void ShowJetpackEffect(bool show, bool isLocalPlayer, bool isFriendly);
    void SetTranslucent(bool enabled);
    void PlayDodgeEffect(bool isLocalPlayer, bool isMeleeDodge);
    void ClearJetPack();

    bool Showing() const { return _showing; }
    int JetpackAudioID() const { return _jetpackAudioID; }
    const engine::StartColor& TeamColor() const { return _teamColor; }

private:
    bool _showing = false;
    int _jetpackAudioID = -1;
    engine::StartColor _teamColor;
    engine::StartColor _originalDodgeColor;
    std::vector<float> _mainModuleAlphaKeys;
    std::vector<engine::AlphaKey> _colorOverLifeTimeAlphaKeys;
    engine::Color _originalColorMin{};
    engine::Color _originalColorMax{};
    float _originalAlphaValue = 1.0f;
};

}  // namespace skyrend::effects
