#pragma once
// The power-up icons of the living local pilot: double damage and invisibility from pickups and the bounty
// it holds. An icon animates in when its power-up starts, counts its time down ("m:ss", or the infinity
// sprite for an endless one) and animates out with a positive or a negative ending; the row reports the
// width its icons take, 85 units per icon not inactive, for the chat to narrow its lines by.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/GameObject.h"
#include "engine/animation/Animator.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "foundation/di/IContainer.h"
#include "foundation/di/IDisposable.h"
#include "foundation/di/Lifecycle.h"
#include "foundation/di/ZarvoBehaviour.h"
#include "hud/state/HudSignals.h"
#include "netcode/messages/MulticastEvent.h"
#include "online/client/GameSignals.h"

namespace skyrend::hud {

class HudLayouts;

enum class PowerUpType : std::int32_t {
    Invalid = -1,
    DoubleDamage = 0,
    Invisibility = 1,
    Bounty = 2,
    Num = 3
};
enum class PowerUpDeactivationReason : std::int32_t {
    Invalid = -1,
    Success = 0,
    Expired = 1,
    Fail = 2,
    Death = 3,
    Num = 4
};

class PowerUpHUDElement final : public zarvo::ZarvoBehaviour {
public:
    enum class State : std::int32_t { Invalid = -1, Inactive = 0, ActiveOrActivating = 1, Deactivating = 2 };
    static constexpr const char* InfinityText = "<sprite name=\"EmojiInfinity\" tint=1>";
    static const int ActivateTriggerParam, DeactivatePositiveTriggerParam, DeactivateNegativeTriggerParam;

    // Designer references.
    engine::ui::Text* CounterText = nullptr;
    engine::Animator* Animator = nullptr;
    engine::GameObject* Content = nullptr;  // the icon's look, shown while the element is not inactive
    float DeactivateAnimationTime = 1.0f;

    vireo::MulticastEvent<PowerUpHUDElement*> ElementDeactivated;

    State CurrentState() const { return _currentState; }
    void StartActivate(float duration, bool isInfinite);
    void StartDeactivate(PowerUpDeactivationReason reason);
    // One frame of scaled time.
    void Advance(float deltaTime);

protected:
    void Awake() override;
    void Update() override;

private:
    float _timeRemainingInState = 0.0f;
    bool _isInfinite = false;
    State _currentState = State::Inactive;
};

class PowerUpHUD final : public zarvo::ZarvoBehaviour, public zarvo::IInitialize, public zarvo::IDisposable {
public:
    static constexpr float HorizontalSpaceOccupiedPerElement = 85.0f;
    // Makes an icon under the row.
    using ElementTemplate = std::function<PowerUpHUDElement*(engine::GameObject& row)>;

    // Designer references: the icons' templates in type order (their layouts, which the installer makes
    // the templates of), the row (its children are laid out in order) and its canvas group.
    std::array<ElementTemplate, 3> ElementTemplates;
    std::string DoubleDamageLayout, InvisibilityLayout, BountyLayout;
    engine::GameObject* Row = nullptr;
    engine::ui::CanvasGroup* RowGroup = nullptr;

    // Injected; any may be missing.
    std::shared_ptr<online::PickupDespawnedSignal> PickupDespawnedSignal;
    std::shared_ptr<hud::GameplayUIStateChangeSignal> GameplayUIStateChangeSignal;
    std::shared_ptr<online::BountyAvailableSignal> BountyAvailableSignal;
    std::shared_ptr<online::BountyCompletedSignal> BountyCompletedSignal;
    std::shared_ptr<online::BountyLostSignal> BountyLostSignal;
    std::shared_ptr<online::SpectateRequestGrantedSignal> SpectateRequestGrantedSignal;
    std::shared_ptr<online::PowerUpHUDOccupiedSpaceChangedSignal> OccupiedWidthChangedSignal;
    std::function<double()> NetworkTime;

    void Initialize() override;
    void Dispose() override;
    void AddPowerUp(PowerUpType type, float duration, bool isInfinite);
    void RemovePowerUp(PowerUpType type, PowerUpDeactivationReason reason);
    PowerUpHUDElement* Element(PowerUpType type) const;
    std::int32_t ActivePowerUpCount() const { return _activePowerUpCount; }

    void OnPickupDespawned(const online::PickupDespawnInfo& info);
    void OnGameplayUIStateChanged(GameplayUIState state);
    void OnBountyAvailable(vireo::IEntityFacade* const& target, const std::int32_t& rarity,
                           const double& expirationTime, const std::int32_t& totalDuration);
    void OnBountyCompleted(vireo::IEntityFacade* const&) {
        RemovePowerUp(PowerUpType::Bounty, PowerUpDeactivationReason::Success);
    }
    void OnBountyLost(const game::BountyLostStatus&) {
        RemovePowerUp(PowerUpType::Bounty, PowerUpDeactivationReason::Fail);
    }
    void OnSpectateRequestGranted();

private:
    void Listen(bool add);
    void OnElementDeactivated(PowerUpHUDElement* element);
    void ReportWidth();

    std::array<PowerUpHUDElement*, 3> _elements{};
    GameplayUIState _currentUIState = GameplayUIState::None;
    std::int32_t _activePowerUpCount = 0;
    bool _initialized = false;
};

// The composed row, left above the chat (its layout, and one icon layout per type: its colour, its name
// and its counter). Binds the row (non-lazy) with the client service's signals and network time.
struct PowerUpHudInstaller {
    static constexpr const char* Layout = "HudPowerUps";
    // Nullptr (logged) when the row's layout cannot be read. The templates keep the layouts alive.
    static PowerUpHUD* Build(engine::GameObject& hudRoot, std::shared_ptr<const HudLayouts> layouts);
    static void InstallBindings(zarvo::IContainer& container, engine::GameObject& hudRoot,
                                std::shared_ptr<const HudLayouts> layouts);
};

}  // namespace skyrend::hud
