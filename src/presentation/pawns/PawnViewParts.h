#pragma once
// The parts a pawn view drives and the seams it reads the match through. Each part is made by the view
// from the pilot's attachment templates (IPawnViewParts) and owned by it; any part may be missing, and
// the view then skips only that part's step.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "engine/Color.h"
#include "engine/Event.h"
#include "engine/Math.h"
#include "engine/Transform.h"
#include "game/core/GameTeam.h"
#include "game/core/RayHit2D.h"
#include "game/core/Vector2D.h"
#include "presentation/pawns/PawnSignals.h"

namespace engine {
class Animator;
class Material;
class Prefab;
}  // namespace engine
namespace skyrend::game {
class PawnEntity;
}

namespace skyrend::presentation {

// A part of the view. Parts are scene components, so the view never deletes one: it hands it back through
// DestroyPart, and the part's scene object goes with it.
class IPawnPart {
public:
    virtual void DestroyPart() = 0;

protected:
    ~IPawnPart() = default;
};

struct PawnPartDeleter {
    void operator()(IPawnPart* part) const {
        if (part != nullptr) part->DestroyPart();
    }
};

// A part owned by the view.
template <class T>
using PawnPart = std::unique_ptr<T, PawnPartDeleter>;

// A world-space object that follows the pawn.
class IPawnWidget : public IPawnPart {
public:
    virtual ~IPawnWidget() = default;
    virtual void SetActive(bool active) = 0;
    virtual bool IsActive() const = 0;
    virtual engine::Transform& Transform() = 0;
};

// `name` is escaped and capped for display by the tag.
class INameTag : public IPawnWidget {
public:
    virtual void SetOwnerName(const std::string& name) = 0;
    virtual void SetTeamColor(bool friendly, bool ownedByLocalPlayer) = 0;
    virtual void SetStencilInfo(int referenceValue, int compareFunction) = 0;
};

class IHealthBarMeter : public IPawnWidget {
public:
    virtual void SetHealth(std::int32_t health, std::int32_t maxHealth) = 0;
    virtual void SetShields(std::int32_t shield, std::int32_t maxShield, std::int32_t superShield,
                            std::int32_t maxSuperShield) = 0;
    virtual void SetTeamColor(bool friendly, bool ownedByLocalPlayer, bool spectating, bool survival) = 0;
    virtual void SetStencilInfo(int referenceValue, int compareFunction) = 0;
    // The owner was hit by an enemy of the local player (`invisible`: the owner was invisible then).
    virtual void RegisterHit(bool /*invisible*/) {}
};

class IFuelGauge : public IPawnWidget {
public:
    virtual void SetJetpacking(bool jetpacking) = 0;
    virtual void SetFuel(float fraction) = 0;
};

// `message` is escaped and capped for display by the caller.
class IPlayerChatUI : public IPawnWidget {
public:
    virtual void SetText(const std::string& message, const engine::Color& colour) = 0;
    virtual void SetTypingEffect(bool enabled) = 0;
};

class IAimRing : public IPawnWidget {
public:
    virtual void SetWeaponOffset(float offset) = 0;
    // The local player's weapon fills, each 0..1: the charge, the reload cooldown and the ammo.
    virtual void SetCharge(bool /*primary*/, float /*fill*/) {}
    virtual void SetReloadCooldown(bool /*primary*/, float /*fill*/) {}
    virtual void SetAmmo(bool /*primary*/, float /*fill*/) {}
    // The user's crosshair settings.
    virtual void SetColor(engine::Color /*color*/) {}
    virtual void SetCrosshairVisibility(bool /*visible*/) {}
    virtual void SetAimAssist(bool /*on*/) {}
};

class ICellCounter : public IPawnWidget {
public:
    virtual void SetInvisible(bool invisible) = 0;
    virtual void SetTeamColor(bool friendly, bool ownedByLocalPlayer) = 0;
    virtual void SetNumCells(std::int32_t /*cells*/) {}
};

// A projector onto the arena: switched on or off, and cut off at its far clip plane (0: nothing drawn).
class IProjectorPart : public IPawnWidget {
public:
    virtual void SetEnabled(bool enabled) = 0;
    virtual bool IsEnabled() const = 0;
    virtual float FarClipPlane() const = 0;
    virtual void SetFarClipPlane(float distance) = 0;
};

// The ground shadow: an orthographic projector looking down from above the pawn.
class IShadowProjector : public IProjectorPart {
public:
    virtual float OrthographicSize() const = 0;
    virtual void SetOrthographicSize(float size) = 0;
};

// A blood decal: a perspective projector laid on the arena. Its field of view sizes the stain; the view
// fades it through the far clip plane.
class IBloodDecalProjector : public IProjectorPart {
public:
    virtual float FieldOfView() const = 0;
    virtual void SetFieldOfView(float degrees) = 0;
};

// The container of the pawn's status effects: their animator, the enemy view-direction line, the batch
// colour of the pawn's instance and the dodge direction.
class IPlayerEffectsContainer : public IPawnPart {
public:
    virtual ~IPlayerEffectsContainer() = default;
    virtual engine::Animator* EffectsAnimator() = 0;
    virtual void Show(bool visible) = 0;
    virtual engine::Color BatchColor() const = 0;
    // The enemy's aim line: hidden, or shown `length` long at `angle` degrees (y-up, clockwise) with the
    // sprite's alpha.
    virtual void HideViewDirection() = 0;
    virtual void ShowViewDirection(float length, float angle, float alpha) = 0;
    // Turns the dodge effect towards `degrees` about the view axis.
    virtual void SetMoveDirection(float degrees) = 0;
    // Marks the battle-ball objective arrow in the container as the local pilot's: only then it shows.
    virtual void MarkObjectiveArrowLocal() {}
    virtual void SetStencilInfo(int referenceValue, int compareFunction) = 0;
    // Tints the target-crosshair renderers (their "_TintColor"); a container without any ignores it.
    virtual void SetTargetCrosshairTint(const engine::Color& /*tint*/) {}
    // The template of the carried bomb the view puts on the pawn's backpack bone (its root carries the
    // BombBackpack); none: the pawn shows no carried bomb.
    virtual const engine::Prefab* BombBackpackTemplate() const { return nullptr; }
};

// A weapon model in the pilot's hand.
class IPawnWeapon {
public:
    virtual ~IPawnWeapon() = default;
    // Takes the weapon record, its visual record and the holder's team; true when they differ from the
    // ones held, and LoadWeapon must then bring the new model (WeaponLoaded says when it is there).
    virtual bool ConfigureWeapon(const WeaponRecord& /*weapon*/, const WeaponVisualRecord& /*visual*/,
                                 game::GameTeam /*team*/) {
        return false;
    }
    virtual void LoadWeapon() {}
    virtual void ShowWeapon(bool visible) = 0;
    virtual void UpdateFiringTrailEffect(bool on) = 0;
    // Muzzle effect at the aim angle (y-up degrees), fire sound (on the local player's output when
    // `isLocalPlayer`), lightning (friendly flag).
    virtual void FireMuzzleFlash(float angle, bool isLocalPlayer, bool friendly) = 0;
    virtual void CancelChargeSound() = 0;
    virtual void SetTrailFriendly(bool friendly) = 0;
    virtual void SetOwner(game::PawnEntity* owner) = 0;
    virtual engine::Event<>& WeaponLoaded() = 0;
    // Raised with the model's own material once it is on the model; none for a weapon without one.
    virtual engine::Event<engine::Material&>* MaterialLoaded() { return nullptr; }

    // The charge, cooldown and decay effects; a weapon without them keeps these empty.
    virtual bool IsChargeWeapon() const { return false; }
    virtual void PlayChargeEffect(bool /*isLocalPlayer*/) {}
    virtual void PlayChargeCancelSoundEffect(bool /*isLocalPlayer*/) {}
    virtual void PlayDecaySoundEffect(bool /*isLocalPlayer*/) {}
    virtual void PlayCooldownEffect(bool /*isLocalPlayer*/) {}
    virtual void PlayCooldownCompleteEffect(bool /*isLocalPlayer*/) {}
    // The status looks a weapon carries: the double-damage glow (its invisible form while the holder is
    // invisible), the trigger-happy effect and the invisibility tint.
    virtual void SetDoubleDamageEffect(bool /*active*/, bool /*isInvisible*/) {}
    virtual void SetTriggerHappyEffect(bool /*active*/) {}
    virtual void SetTint(const engine::Color& /*tint*/) {}
    virtual void ResetColor() {}
    // Remembered for a model that arrives later.
    virtual void SetIsInvisible(bool /*invisible*/) {}
    virtual void SetIsDoubleDamage(bool /*doubleDamage*/) {}
    // An XP coin reached the holder.
    virtual void PlayXPEffect() {}
    // Puts the look of another skin of the weapon's type on the model.
    virtual void LoadWeaponSkin(const WeaponVisualRecord& /*visual*/) {}
};

enum class BloodDecalType { FloorSpill = 0, FloorDeath = 1, Backsplash = 2, Gib = 3 };

// Makes the view's parts from the pilot's attachment templates; each returns none without a template.
class IPawnViewParts {
public:
    virtual ~IPawnViewParts() = default;
    virtual PawnPart<INameTag> CreateNameTag(engine::Transform& parent) = 0;
    virtual PawnPart<IPlayerChatUI> CreateChat(engine::Transform& parent) = 0;
    virtual PawnPart<IFuelGauge> CreateFuelGauge(engine::Transform& parent) = 0;
    virtual PawnPart<IPawnWidget> CreateMoveRing(engine::Transform& parent) = 0;
    virtual PawnPart<IAimRing> CreateAimRing(engine::Transform& parent) = 0;
    virtual PawnPart<IHealthBarMeter> CreateHealthBar(engine::Transform& parent) = 0;
    virtual PawnPart<ICellCounter> CreateCellCounter(engine::Transform& parent) = 0;
    virtual PawnPart<IShadowProjector> CreateShadow(engine::Transform& parent) = 0;
    virtual PawnPart<IPlayerEffectsContainer> CreateEffectsContainer(engine::Transform& parent) = 0;
    // One projector of the view's blood-decal ring. It has no parent: a decal stays on the arena where it
    // was laid while the pawn moves on, dies and respawns.
    virtual PawnPart<IBloodDecalProjector> CreateBloodDecal() { return nullptr; }
};

}  // namespace skyrend::presentation
