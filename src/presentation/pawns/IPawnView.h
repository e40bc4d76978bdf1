#pragma once
// What the pawn facade drives of a pilot's loaded view, and how it gets one. The view itself (model,
// weapons, effects, name tag, health bar) is built elsewhere; the facade only calls these operations, and
// skips them all while no view has loaded.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engine/Color.h"
#include "engine/Event.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Renderer.h"
#include "engine/Transform.h"
#include "game/core/AABB2D.h"
#include "game/core/GameTeam.h"
#include "game/core/Vector2D.h"
#include "netcode/service/IEntityFacade.h"
#include "online/client/ISkyrendClientService.h"
#include "presentation/pawns/PawnSignals.h"

namespace engine {
class GameObject;
class Renderer;
class RigidBody;
}  // namespace engine
namespace skyrend::effects {
class JetpackEffect;
}
namespace skyrend::game {
class PawnEntity;
class SkyrendGameCore;
}  // namespace skyrend::game

namespace skyrend::presentation {

// The world rectangle a renderer draws in now; none when it is absent, switched off or inactive.
inline std::optional<game::AABB2D> DrawnRect(const engine::Renderer* renderer) {
    if (renderer == nullptr || !renderer->IsActiveAndEnabled()) return std::nullopt;
    const engine::Bounds bounds = renderer->GetBounds();
    return game::AABB2D({bounds.center.x, bounds.center.y}, {bounds.extents.x, bounds.extents.y});
}

// A loaded jet trail as a view carries it: its scene object, the jetpack effect on it and the trail whose
// assets the object holds. Handed from one view to the next when the pilot's skin is reloaded.
struct HeldJetTrail {
    engine::GameObject* Object = nullptr;
    effects::JetpackEffect* Effect = nullptr;
    std::int32_t JetTrailID = 0;
};

class IPawnView {
public:
    virtual ~IPawnView() = default;

    // Parents the view's transform under the facade's, without keeping its world placement.
    virtual void AttachTo(engine::Transform& parent) = 0;

    virtual void InitializeLocalPlayerUI() = 0;
    // Another player's pawn: the name tag (`ownerName` is already escaped and capped for display) and the
    // chat bubble. The visual id, teams and owner transform are taken for the callers' sake only.
    virtual void InitializePawnView(std::int32_t visualID, const std::string& ownerName, game::GameTeam team,
                                    game::GameTeam localTeam, const engine::Transform* ownerTransform,
                                    std::int32_t ownerID) = 0;
    virtual void InitializePlayerData(std::int32_t visualID, std::int32_t playerID) = 0;
    virtual void SetTeamColor(game::GameTeam team, game::GameTeam localTeam) = 0;
    virtual void HidePlayerUI() = 0;
    virtual void ShowPlayerUI() = 0;
    virtual void SetHealth(std::int32_t health, std::int32_t maxHealth) = 0;
    virtual void SetShields(std::int32_t shield, std::int32_t maxShield, std::int32_t superShield,
                            std::int32_t maxSuperShield) = 0;
    virtual void UpdateFuel(float fraction) = 0;
    virtual void PlayDodgeEffect(bool meleeDodge, game::Vector2D velocity) = 0;
    // Hides the secondary weapon's model.
    virtual void DisableSecondary() = 0;
    virtual void SetWeaponOffset(float offset) = 0;
    virtual void CancelChargeEffects() = 0;
    virtual void ShowMuzzleFlash(bool owned, bool primary) = 0;
    // The body a jetpack death hangs on the projectile (the ragdoll's root body); none without one.
    virtual engine::RigidBody* JetpackDeathBody() const = 0;
    // Ends a jetpack death at `position`: the hanging body bursts there.
    virtual void EndJetpackDeath(game::Vector2D position) = 0;
    // `message` is already escaped and capped for display.
    virtual void SetChatMessage(const std::string& message, const engine::Color& colour) = 0;
    // The owner's chat window opened or closed: the bubble shows or hides the typing indicator.
    virtual void ToggleTypingEffect(bool enabled) = 0;
    // The owner was killed with `killInfo`; by the local player: the kill confirmation over the victim.
    virtual void SetKilledInfo(const online::KillInfo& killInfo) = 0;
    virtual void PlayKillConfirmed() = 0;
    // The local player killed the pawn at `victimPosition`: experience flies from there to this pawn.
    virtual void PlayXPEffect(game::Vector2D victimPosition) = 0;
    virtual void SetStuckAlert(bool stuck) = 0;
    // Loads the chosen trail onto the view; nothing while the view already has one, loaded or on its way.
    virtual void AssignJetTrail(std::int32_t jetTrailID) = 0;
    // The view forgets its loaded trail: the trail is no longer given back with the view, and is the
    // caller's to keep. None while no trail has arrived.
    virtual std::optional<HeldJetTrail> DetachJetTrail() = 0;
    // Carries a trail another view let go of, and gives it back when this view goes.
    virtual void AttachJetTrail(const HeldJetTrail& trail) = 0;
    // Both weapon views learn their owning pawn.
    virtual void SetWeaponOwner(game::PawnEntity* pawn) = 0;
    // Puts the look of `visual` (another skin of the weapon's type) on the primary weapon.
    virtual void ChangeWeaponSkin(const WeaponVisualRecord& visual) = 0;
    virtual void UpdateTrajectory(const WeaponRecord& weapon, game::Vector2D start, bool aiming, bool firing,
                                  float charge, float ammoFraction, float speed, float angle) = 0;

    // World rectangles of the body and of the carried bomb as drawn now (a spectator taps them); none
    // when not drawn.
    virtual std::optional<game::AABB2D> BodyBounds() const { return std::nullopt; }
    virtual std::optional<game::AABB2D> BombBounds() const { return std::nullopt; }

    virtual game::Vector2D GroundInclineCollisionNormal() const = 0;
    virtual float DistanceFromGround() const = 0;
    // The pilot model's main renderer, the bomb backpack's transform and the carried bomb's renderer; none
    // when the view has no such part.
    virtual engine::Renderer* MainRenderer() const = 0;
    virtual engine::Transform* BombTransform() const = 0;
    virtual engine::Renderer* BombRenderer() const = 0;
    virtual engine::Event<>& PrimaryWeaponLoaded() = 0;
    virtual engine::Event<>& SecondaryWeaponLoaded() = 0;
};

// The squad emoji bubble shown over a pilot; none clears it (the bubble plays its outro).
class IEmojiChatBubble {
public:
    virtual ~IEmojiChatBubble() = default;
    virtual void SetEmoji(std::optional<std::int32_t> emojiID) = 0;
};

// The bubble rides on the pilot's scene object as its child of this name, made by the HUD at the pilot's
// first emoji; the pilot closes it when it dies.
inline constexpr std::string_view EmojiBubbleName = "EmojiBubble";

// The bubble riding on `pilot`; none before its first emoji.
inline IEmojiChatBubble* EmojiBubbleOn(const engine::GameObject& pilot) {
    const engine::Transform& transform = pilot.GetTransform();
    for (std::size_t i = 0; i < transform.ChildCount(); ++i) {
        const engine::GameObject& child = transform.GetChild(i).GetGameObject();
        if (child.GetName() != EmojiBubbleName) continue;
        if (auto* bubble = child.GetComponent<IEmojiChatBubble>()) return bubble;
    }
    return nullptr;
}

// The visual data the pawn facade needs: the in-game view of a pilot and the visual record of a weapon.
class IPawnVisuals {
public:
    // (view or none, fully loaded)
    using ViewLoaded = std::function<void(IPawnView*, bool)>;

    virtual ~IPawnVisuals() = default;
    // False when the pilot has no visual record; otherwise `loaded` runs once the view is in (maybe at once).
    virtual bool LoadInGameAvatar(std::int32_t avatarID, ViewLoaded loaded) = 0;
    // Gives back a view handed out by LoadInGameAvatar; the view is destroyed.
    virtual void ReleaseInGameAvatar(std::int32_t avatarID, IPawnView& view) = 0;
    virtual WeaponVisualRecord GetWeaponVisualData(std::int32_t weaponID) const = 0;
};

// The two clocks of the presentation: scaled game time and unscaled time, in seconds.
class IPresentationClock {
public:
    virtual ~IPresentationClock() = default;
    virtual double ScaledTime() const = 0;
    virtual double UnscaledTime() const = 0;
};

// The engine's clocks.
class EnginePresentationClock final : public IPresentationClock {
public:
    double ScaledTime() const override;
    double UnscaledTime() const override;
};

// The clock's times; the engine's without a clock.
inline double ScaledTimeOf(const IPresentationClock* clock) {
    return clock != nullptr ? clock->ScaledTime() : EnginePresentationClock().ScaledTime();
}
inline double UnscaledTimeOf(const IPresentationClock* clock) {
    return clock != nullptr ? clock->UnscaledTime() : EnginePresentationClock().UnscaledTime();
}

}  // namespace skyrend::presentation
