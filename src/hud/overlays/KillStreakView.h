#pragma once
// The HUD's kill streak badge: the local player's kills since their last respawn, shown from the third kill
// on with the count and the flame effect, while the HUD view shows it. Kills come from the kill awards;
// assists, bonuses and the player's own death leave the count alone, a respawn restarts it at 0. A hidden
// badge switches its animators off a second later (game clock), after its hide animation.

#include <cstdint>
#include <initializer_list>
#include <memory>

#include "engine/GameObject.h"
#include "engine/MonoBehaviour.h"
#include "engine/ObjectRef.h"
#include "engine/animation/Animator.h"
#include "engine/ui/Text.h"
#include "foundation/di/IDisposable.h"
#include "foundation/di/Lifecycle.h"
#include "foundation/di/ZarvoBehaviour.h"
#include "game/core/KillScoring.h"
#include "hud/overlays/HUDView.h"
#include "online/client/GameSignals.h"

namespace skyrend::hud {

class KillStreakView final : public zarvo::ZarvoBehaviour,
                             public IKillStreakDisplay,
                             public zarvo::IInitialize,
                             public zarvo::IDisposable {
public:
    static constexpr std::int32_t MinShownStreak = 3;
    static constexpr float DisableAnimatorsDelay = 1.0f;
    static const int ShowParam;       // bool "Show" of the badge
    static const int CountParam;      // trigger "Count" of the badge
    static const int KillCountParam;  // integer "KillCount" of the flame
    static const int ChangeParam;     // trigger "Change" of the flame

    // Designer references; without the badge's animator the badge never changes visibility.
    engine::Animator* KillStreakAnimator = nullptr;
    engine::ui::Text* KillStreakNumber = nullptr;
    engine::ui::Text* KillStreakFlashNumber = nullptr;
    engine::Animator* KillStreakFlameAnimator = nullptr;

    // Injected; any may be missing.
    std::shared_ptr<online::GameKillAwardSignal> GameKilledAward;
    std::shared_ptr<online::LocalPawnCreatedSignal> LocalPlayerCreatedSignal;

    void Initialize() override;
    void Dispose() override;
    void SetVisible(bool isVisible) override;

    void OnGameEventKilled(const game::AwardActionType& actionType, const std::int32_t& score,
                           const std::int32_t& victimID);
    void OnPlayerCreated(online::IClientPawn* const& localPlayer);
    void OnLocalPlayerFacadeRespawned();

    std::int32_t KillCount() const { return _killCounter; }
    bool Visible() const { return _isVisible; }

protected:
    void Update() override;
    void OnDestroy() override;

private:
    void RefreshVisibility();
    void Unhook();

    FollowedPawn _localPlayer;
    std::optional<std::int32_t> _localPlayerID;
    std::int32_t _killCounter = 0;
    bool _isVisible = false;
    float _disableAnimatorsTime = 0.0f;
    bool _initialized = false;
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

// A parameter of FlagController: a bool unless told.
struct AnimatorFlag {
    AnimatorFlag(const char* name, engine::AnimatorParameterType type = engine::AnimatorParameterType::Bool)
        : Name(name), Type(type) {}
    const char* Name;
    engine::AnimatorParameterType Type;
};

// A controller of one state without motion holding the given parameters (at their defaults).
std::shared_ptr<engine::AnimatorController> FlagController(std::initializer_list<AnimatorFlag> parameters);

}  // namespace skyrend::hud
