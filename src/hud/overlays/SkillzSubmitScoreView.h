#pragma once
// The score-submission screen of tournament matches: a submit button, a slider counting down to the
// automatic submission, and the services it would use. It holds its references only: waking runs the base
// wake and nothing more, and no submission is made from it.

#include <memory>

#include "engine/ui/Selectable.h"
#include "foundation/di/ZarvoBehaviour.h"
#include "online/client/GameSignals.h"

namespace vireo {
class IGameModeFacade;
class ISceneLoader;
class IVireoService;
}  // namespace vireo

namespace skyrend::online {
class ISkyrendClientService;
}

namespace skyrend::hud {

class SkillzSubmitScoreView final : public zarvo::ZarvoBehaviour {
public:
    // Designer references and values, all optional.
    engine::ui::Button* _submitButton = nullptr;
    engine::ui::Slider* _timeSlider = nullptr;
    float _autoSubmitDuration = 0.0f;

    // Injected; any may be missing.
    std::shared_ptr<online::GameStateChangedSignal> GameStateChangedSignal;
    std::shared_ptr<online::ISkyrendClientService> SkyrendClientService;
    std::shared_ptr<vireo::IGameModeFacade> GameModeFacade;
    std::shared_ptr<vireo::ISceneLoader> SceneLoader;
    std::shared_ptr<vireo::IVireoService> VireoService;

    float AutoSubmitStartTime() const { return _autoSubmitStartTime; }
    int FinalScore() const { return _finalScore; }

protected:
    void Awake() override;

private:
    float _autoSubmitStartTime = 0.0f;
    int _finalScore = 0;
};

}  // namespace skyrend::hud
