#pragma once
// The team countdown banner: a team event's title and description in the friendly or enemy variant and
// the normal or battle-ball style, with its sound, shown for a short time. Without an animator it shows its
// texts silently.

#include <memory>
#include <string>

#include "app/audio/AudioEvent.h"
#include "app/audio/AudioService.h"
#include "engine/GameObject.h"
#include "engine/animation/Animator.h"
#include "engine/ui/Text.h"
#include "foundation/di/ZarvoBehaviour.h"
#include "hud/overlays/CountdownTimers.h"

namespace skyrend::hud {

class TeamCountdownView final : public zarvo::ZarvoBehaviour, public ITeamCountdown {
public:
    static constexpr float Duration = 1.5f;              // IsPlaying this long after Show
    static constexpr float DisableDelayDuration = 2.0f;  // the card switches off this long after Show

    // Designer references, all optional.
    engine::GameObject* Card = nullptr;
    engine::ui::Text* TitleText = nullptr;
    engine::ui::Text* DescriptionText = nullptr;
    engine::Animator* Animator = nullptr;
    std::shared_ptr<const app::AudioEvent> CountdownIntroAudioEvent;
    std::shared_ptr<const app::AudioEvent> CountdownIntroBattleBallAudioEvent;

    // Injected.
    app::AudioService* AudioService = nullptr;

    void Init(std::string title, std::string description, bool isFriendly, bool isBattleBall) override;
    void Show() override;
    bool IsPlaying() const override;

protected:
    void Update() override;

private:
    bool _isFriendly = false;
    bool _isBattleBall = false;
    bool _shown = false;
    float _showTime = 0.0f;
    float _disableTime = 0.0f;
};

}  // namespace skyrend::hud
