#pragma once
// The mode intro card, shown once when the player enters a match: it waits while a scene is loading,
// then for its idle time, shows the card with the mode's intro sound and voice line, and switches the
// card off again. IsPlaying covers the idle time and the animation, measured from Show.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/audio/AudioEvent.h"
#include "app/audio/AudioService.h"
#include "engine/Color.h"
#include "engine/GameObject.h"
#include "engine/animation/Animator.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "foundation/di/ZarvoBehaviour.h"
#include "hud/state/HudServices.h"
#include "netcode/service/ISceneLoader.h"

namespace skyrend::hud {

class ModeIntroView final : public zarvo::ZarvoBehaviour, public IModeIntro {
public:
    // Designer references, all optional.
    engine::GameObject* Card = nullptr;
    engine::ui::Text* TitleText = nullptr;
    engine::ui::Text* DescriptionText = nullptr;
    engine::ui::Text* MutatorText = nullptr;
    engine::ui::Image* MutatorBackground = nullptr;
    engine::ui::Image* ModeIcon = nullptr;
    std::vector<engine::ui::Graphic*> TintedImages;
    engine::Animator* Animator = nullptr;
    float IdleDuration = 1.4f;
    float AnimDuration = 2.9f;
    float DisableDelayDuration = 5.0f;

    // Injected.
    app::AudioService* AudioService = nullptr;
    std::shared_ptr<vireo::ISceneLoader> SceneLoader;

    void Init(std::shared_ptr<const app::AudioEvent> sfxAudio, std::shared_ptr<const app::AudioEvent> voAudio,
              std::shared_ptr<engine::Sprite> modeSprite, engine::Color modeColor, std::string title,
              std::string description, std::string mutator);
    void Show() override;
    bool IsPlaying() const override;

protected:
    void Update() override;
    void OnDestroy() override;

private:
    engine::Routine IntroRoutine();

    float _showTime = 0.0f;
    bool _shown = false;
    std::optional<zarvo::ZarvoCoroutine> _coroutine;
    std::shared_ptr<const app::AudioEvent> _sfxAudio;
    std::shared_ptr<const app::AudioEvent> _voAudio;
    float _disableOnTime = 0.0f;
};

}  // namespace skyrend::hud
