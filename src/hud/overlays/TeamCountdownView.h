#pragma once
// The team countdown card of modes that have one: which team holds the lead, shown for a short time.

#include <string>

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
