#pragma once
// The local player's kill streak on the HUD: the kills since the last death under the word for a streak,
// shown only while the HUD's buttons show and the streak is above 2. The streak is read every frame from
// the local player; the label is written only when it changes.

#include <cstdint>
#include <memory>

#include "engine/GameObject.h"
#include "engine/MonoBehaviour.h"
#include "engine/animation/Animator.h"
#include "engine/ui/Text.h"
#include "hud/overlays/HUDView.h"

namespace skyrend::online {
class SkyrendClientService;
}

namespace skyrend::hud {

// The local player's current kill streak; 0 without a local player.
class IKillStreakCounter {
public:
    virtual ~IKillStreakCounter() = default;
    virtual std::int32_t KillStreak() const = 0;
};

// The client service's local player.
class ClientKillStreakCounter final : public IKillStreakCounter {
public:
    explicit ClientKillStreakCounter(std::shared_ptr<online::SkyrendClientService> client)
        : _client(std::move(client)) {}
    std::int32_t KillStreak() const override;

private:
    std::shared_ptr<online::SkyrendClientService> _client;
};

class KillStreakView final : public engine::MonoBehaviour, public IKillStreakDisplay {
public:
    static constexpr std::int32_t MinShownStreak = 3;
    static const int VisibleParam;  // "Visible"

    // Designer references, optional.
    engine::GameObject* Streak = nullptr;   // the streak's badge, on while it shows
    engine::ui::Text* CountText = nullptr;  // the number of kills
    engine::Animator* Animator = nullptr;   // bool "Visible"
    std::shared_ptr<const IKillStreakCounter> Counter;

    void SetVisible(bool visible) override;
    void SetKillCount(std::int32_t kills);

    bool Visible() const { return _visible; }
    std::int32_t KillCount() const { return _kills; }
    bool StreakShown() const { return _visible && _kills >= MinShownStreak; }

protected:
    void LateUpdate() override;

private:
    void Refresh();

    bool _visible = false;
    std::int32_t _kills = 0;
};

// Shows `Target` exactly while a bool parameter of `Animator` holds (and the animator is enabled): the look
// of a flag whose controller has no clips of its own.
class AnimatorFlagObject final : public engine::MonoBehaviour {
public:
    engine::Animator* Animator = nullptr;
    int Parameter = 0;
    engine::GameObject* Target = nullptr;

protected:
    void LateUpdate() override;
};

// A controller of one state without motion holding the given bool parameters (all false).
std::shared_ptr<engine::AnimatorController> FlagController(std::initializer_list<const char*> bools);

}  // namespace skyrend::hud
