/*
 * Runs the jetpack's emitters, wake and sounds. Initialize copies the start colours and alphas out
 * of the emitters, and it has to run before SetTranslucent, which overwrites those same settings
 * and restores them from the copies. Display lets only changes of visibility through to
 * ShowJetpackEffect and keeps the id of the jet sound so that it can stop it later.
 * ShowJetpackEffect also stores the side colour that later dodge bursts are drawn in.
 */
#include "effects/JetpackEffect.h"

#include <algorithm>

#include "app/audio/AudioService.h"
#include "effects/Wake.h"
#include "foundation/util/CustomColors.h"

namespace skyrend::effects {

using engine::StartColor;

namespace {

// Both ends get the colour, so code that reads only colorMin, as Initialize and SetTranslucent do,
// sees the right value.
StartColor Single(engine::Color colour) {
    StartColor setting;
    setting.kind = StartColor::Kind::Color;
    setting.colorMin = setting.colorMax = colour;
    return setting;
}

engine::Color WithAlpha(engine::Color colour, float alpha) {
    colour.a = alpha;
    return colour;
}

}  // namespace

// The engine's random-colour start setting stands for a gradient's colours: its choices' alphas are the
// gradient's alpha keys.
void JetpackEffect::Initialize() {
    if (engine::ParticleSystem* dodge = _dodgeEffect.Get()) _originalDodgeColor = dodge->startColor;
    if (engine::ParticleSystem* jet = _jetpackEffect.Get()) {
        const StartColor& colour = jet->startColor;
        switch (colour.kind) {
            case StartColor::Kind::RandomColor:
                // Cleared first so that a second Initialize replaces the remembered alphas instead
                // of appending to them.
                _mainModuleAlphaKeys.clear();
                for (const engine::Color& choice : colour.choices) _mainModuleAlphaKeys.push_back(choice.a);
                break;
            case StartColor::Kind::TwoColors:
                _originalColorMin = colour.colorMin;
                _originalColorMax = colour.colorMax;
                break;
            case StartColor::Kind::Color:
                _originalAlphaValue = colour.colorMin.a;
                break;
        }
        _colorOverLifeTimeAlphaKeys = jet->alphaOverLifetime;
    }
    // Comes after the settings are read; it only empties the emitters and wake, so the effect
    // starts with nothing on screen.
    ClearJetPack();
}

// A call that repeats the current state returns at once, so a changed isLocalPlayer or isFriendly
// takes effect only after the effect has been hidden and shown again.
void JetpackEffect::Display(bool show, bool isLocalPlayer, bool isFriendly) {
    if (show == _showing) return;
    _showing = show;
    if (show) {
        ShowJetpackEffect(true, isLocalPlayer, isFriendly);
        if (_jetpackAudioID == -1 && AudioService) {
            const app::AudioEvent* sound = isLocalPlayer ? _localPlayerJetpackAudio : _enemyJetpackAudio;
            if (sound != nullptr) {
                const int id = AudioService->Play(sound, &GetTransform(), isLocalPlayer);
                // -1 is the one mark for no sound, and the checks here and on hiding compare
                // against it. An id of 7 is kept, while 0 or a negative result becomes -1, so the
                // next show tries again.
                _jetpackAudioID = id > 0 ? id : -1;
            }
        }
        return;
    }
    ShowJetpackEffect(false, false, false);
    if (_jetpackAudioID != -1) {
        if (AudioService) AudioService->Stop(_jetpackAudioID);
        _jetpackAudioID = -1;
    }
}

void JetpackEffect::ShowJetpackEffect(bool show, bool isLocalPlayer, bool isFriendly) {
    if (Wake* wake = _wake.Get()) wake->Emit(show);
    if (engine::ParticleSystem* jet = _jetpackEffect.Get()) {
        if (show)
            jet->Play();
        else
            jet->Stop(true, engine::ParticleSystemStopBehavior::StopEmitting);
    }
    engine::ParticleSystem* glow = _jetpackActiveGlow.Get();
    if (glow == nullptr) return;
    if (!show) {
        // Particles already in the air live out their time; ClearJetPack is the call that removes
        // them at once.
        glow->Stop(true, engine::ParticleSystemStopBehavior::StopEmitting);
        return;
    }
    engine::Color colour = engine::Color::White();
    if (CustomColors) {
        // The local pilot is tested first, so isFriendly has no effect on that pilot's colour.
        const engine::Color& side = isLocalPlayer
                                        ? CustomColors->YellowName()
                                        : (isFriendly ? CustomColors->BlueNames() : CustomColors->RedNames());
        colour = {side.r, side.g, side.b, side.a};
    }
    _teamColor = Single(colour);
    glow->startColor = _teamColor;
    glow->Play();
}

// Translucency replaces each alpha instead of scaling it: with _invisibleAlpha at 0.7, start
// alphas of 1.0 and 0.4 both become 0.7. Switching back reads the values Initialize stored, not
// the current ones, so repeated calls never accumulate.
void JetpackEffect::SetTranslucent(bool enabled) {
    const float alpha = _invisibleAlpha;
    if (engine::ParticleSystem* dodge = _dodgeEffect.Get())
        dodge->startColor =
            enabled ? Single(WithAlpha(_originalDodgeColor.colorMin, alpha)) : _originalDodgeColor;
    if (engine::ParticleSystem* jet = _jetpackEffect.Get()) {
        StartColor& colour = jet->startColor;
        switch (colour.kind) {
            case StartColor::Kind::TwoColors:
                colour.colorMin.a = enabled ? alpha : _originalColorMin.a;
                colour.colorMax.a = enabled ? alpha : _originalColorMax.a;
                break;
            case StartColor::Kind::RandomColor:
                for (std::size_t i = 0; i < colour.choices.size(); ++i) {
                    // A choice with no remembered alpha keeps the one it has now, which also keeps
                    // the index within the list.
                    const float own =
                        i < _mainModuleAlphaKeys.size() ? _mainModuleAlphaKeys[i] : colour.choices[i].a;
                    colour.choices[i].a = enabled ? alpha : own;
                }
                break;
            case StartColor::Kind::Color:
                colour.colorMin.a = colour.colorMax.a = enabled ? alpha : _originalAlphaValue;
                break;
        }
        // While translucent, every key holds the same alpha, so the fade over a particle's life is
        // flat until the stored keys are put back.
        if (!jet->alphaOverLifetime.empty() && !_colorOverLifeTimeAlphaKeys.empty()) {
            for (std::size_t i = 0; i < jet->alphaOverLifetime.size(); ++i) {
                const float own = i < _colorOverLifeTimeAlphaKeys.size()
                                      ? _colorOverLifeTimeAlphaKeys[i].alpha
                                      : jet->alphaOverLifetime[i].alpha;
                jet->alphaOverLifetime[i].alpha = enabled ? alpha : own;
            }
        }
    }
    if (Wake* wake = _wake.Get()) wake->alpha = enabled ? alpha : 1.0f;
}

// The burst takes the colour stored by the last ShowJetpackEffect that reached the glow. A melee
// dodge plays its own sound on top of the ordinary dodge sound, not in place of it.
void JetpackEffect::PlayDodgeEffect(bool isLocalPlayer, bool isMeleeDodge) {
    if (engine::ParticleSystem* dodge = _dodgeEffect.Get()) {
        dodge->startColor = _teamColor;
        dodge->Play();
    }
    if (!AudioService) return;
    if (_dodgeAudio != nullptr) AudioService->Play(_dodgeAudio, &GetTransform(), isLocalPlayer);
    if (isMeleeDodge && _meleeDodgeAudio != nullptr)
        AudioService->Play(_meleeDodgeAudio, &GetTransform(), isLocalPlayer);
}

// Removes live particles as well as stopping emission. It leaves _showing and the jet sound alone,
// so a shown jetpack still needs Display(false) to end its sound.
void JetpackEffect::ClearJetPack() {
    for (engine::ParticleSystem* system :
         {_dodgeEffect.Get(), _jetpackEffect.Get(), _jetpackActiveGlow.Get()}) {
        if (system != nullptr) system->Stop(true, engine::ParticleSystemStopBehavior::StopEmittingAndClear);
    }
    if (Wake* wake = _wake.Get()) wake->Clear();
}

}  // namespace skyrend::effects
