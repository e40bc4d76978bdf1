#pragma once
// The perk button's display: the local player's perk outline, a fill and three tier lamps for the
// charge built up, whether the perk can be used now, a countdown while a deployed perk runs, the binding
// hint when it is ready, and the ready and deploy sounds. Activating the perk is the input devices' job;
// the touch controls ask IsVisible and IsAvailable. Main thread only.

#include <cstdint>
#include <functional>
#include <memory>

#include "app/audio/ISoundPlayer.h"
#include "app/content/IVisualDataService.h"
#include "app/content/VisualDataRecords.h"
#include "data/staticdata/Perk.h"
#include "engine/Color.h"
#include "engine/GameObject.h"
#include "engine/Sprite.h"
#include "engine/animation/Animator.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "foundation/di/IDisposable.h"
#include "foundation/di/Lifecycle.h"
#include "foundation/di/ZarvoBehaviour.h"
#include "foundation/tickers/ITickable.h"
#include "game/core/GameState.h"
#include "hud/state/HudSignals.h"
#include "online/client/GameSignals.h"
#include "presentation/pawns/PawnSignals.h"

namespace skyrend::game {
class PlayerEntity;
}
namespace skyrend::online {
class ISkyrendClientService;
}

namespace skyrend::hud {

class PerkButtonDisplay final : public zarvo::ZarvoBehaviour,
                                public zarvo::IInitialize,
                                public zarvo::ITickable,
                                public zarvo::IDisposable {
public:
    static constexpr float Full = 1.0f;
    static constexpr int Tiers = 3;

    // Designer values; each may be absent.
    engine::Animator* Animator = nullptr;  // bools "Enabled" and "Cooldown"
    engine::ui::Image* FillImage = nullptr;
    engine::ui::Image* PerkIcon = nullptr;
    engine::ui::CanvasGroup* CanvasGroup = nullptr;
    bool HasInputSettings = false;
    bool ShowButtonBindingWhenFull = false;
    engine::ui::Text* ChargeText = nullptr;
    engine::GameObject* ButtonBinding = nullptr;
    engine::GameObject* TiersContainer = nullptr;
    engine::ui::Image* Tier1 = nullptr;
    engine::ui::Image* Tier2 = nullptr;
    engine::ui::Image* Tier3 = nullptr;
    engine::Color TierInactiveColor{0.3f, 0.3f, 0.3f, 1.0f};
    engine::Color TierActiveColor = engine::Color::White();

    // Injected before Initialize; each may be absent.
    std::shared_ptr<presentation::PawnPerkChargeChangedSignal> PawnPerkChargeChangedSignal;
    std::shared_ptr<hud::GameplayUIStateChangeSignal> GameplayUIStateChangeSignal;
    std::shared_ptr<online::GameStateChangedSignal> GameStateChanged;
    std::shared_ptr<hud::UpdatePerkDataSignal> UpdatePerkDataSignal;
    std::shared_ptr<hud::SetPerkIconSignal> SetPerkIconSignal;
    std::shared_ptr<online::PerkActivatedSignal> PerkActivatedSignal;
    // The local player and pawn, and whether the perk can be used now (`Match().LocalPlayerCanUsePerk`).
    std::shared_ptr<const online::ISkyrendClientService> Client;
    // The perk records and their outlines.
    std::shared_ptr<app::IVisualDataService> Visuals;
    // The ready and deploy sounds, unplaced and not as the local player's output.
    std::shared_ptr<app::ISoundPlayer> Sounds;
    // The user's show-HUD setting; shown when unset.
    std::function<bool()> ShowHUD;
    // Scaled seconds of the current frame; the engine's when unset.
    std::function<float()> DeltaTime;

    void Initialize() override;
    void Tick() override;
    void Dispose() override;

    bool IsAvailable() const { return _isAvailable; }
    bool IsVisible() const;
    // The local player's; 0 while the client has no local pawn.
    std::int32_t PlayerID() const;
    bool OnCooldown() const { return _cooldown; }
    float Fill() const { return _fill; }

    void OnPerkChargeChanged(const std::int32_t& playerID, const std::int32_t& perkCharge,
                             const std::int32_t& perkTierRequirement);
    void OnPerkActivated(const std::int32_t& playerID, const std::int32_t& perkID);
    void SetCooldownActive(bool isActive, float cooldownTimer);
    void UpdateChargeText(bool onCooldown);
    void Display(bool display);
    void RefreshImage();
    void OnGameplayUIStateChanged(const GameplayUIState& state);
    void OnGameStateChanged(const game::GameState& state);

protected:
    void OnEnable() override;

private:
    void OnPerkIconLoaded(std::shared_ptr<engine::Sprite> sprite, bool isFullyLoaded);
    void OnSetPerkIcon(const std::shared_ptr<const app::PerkVisualData>&) { RefreshImage(); }
    void OnPerkDataUpdated(const std::shared_ptr<const data::Perk>&) { RefreshImage(); }
    void SetBool(int id, bool value) const;
    void Listen(bool add);
    // The local pawn's perk, none without client, pawn or perk.
    std::shared_ptr<const data::Perk> LocalPerk() const;
    // The local player while the client has a local pawn; none otherwise.
    const game::PlayerEntity* LocalPilot() const;

    float _fill = 0.0f;
    std::int32_t _perkCharge = 0;
    bool _isAvailable = false;
    bool _cooldown = false;
    float _cooldownTimer = 0.0f;
    game::GameState _previousState = game::GameState::Idle;
    const app::PerkVisualData* _perkVisualData = nullptr;
    std::shared_ptr<engine::Sprite> _perkSprite;
    const app::AudioEvent* _deployEffectAudio = nullptr;
    const app::AudioEvent* _deployVOAudio = nullptr;
    bool _initialized = false;
    bool _listening = false;
    // Guards the outline callback against a display already disposed.
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

}  // namespace skyrend::hud
