#pragma once
// The pilot's body as a scene object made from its rig: one bone transform per rig bone (named as the
// bone, at its idle offset), one sprite renderer per body-part slot on its bone, the equipped weapon's
// sprite in the primary hand, the pawn view over it all and PilotPose, which turns the arms and the weapon
// toward the aim and faces the pilot the way it aims. The object carries its own context (injected when
// the facade attaches the view), listing the view and the pose.

#include <map>
#include <memory>
#include <vector>

#include "engine/Prefab.h"
#include "engine/SpriteRenderer.h"
#include "engine/Transform.h"
#include "foundation/di/IDisposable.h"
#include "foundation/di/Lifecycle.h"
#include "foundation/di/ZarvoBehaviour.h"
#include "foundation/tickers/ITickable.h"
#include "presentation/pawns/PawnSignals.h"
#include "presentation/pawns/PawnViewParts.h"
#include "presentation/pawns/PilotContent.h"

namespace skyrend::presentation {

class PawnView;

// Weapon type id to its drawing.
using WeaponSpriteTable = std::map<int, std::shared_ptr<engine::Sprite>>;

// A weapon slot of the pilot in its least form: the drawing in the hand is the pose's, so the slot only
// reports its weapon as loaded when the pawn equips one in it (the facade waits for that to announce the
// pawn's assets) and keeps its owner. Muzzle, trail and charge effects are not drawn yet.
class PilotWeapon final : public IPawnWeapon {
public:
    void ShowWeapon(bool) override {}
    void UpdateFiringTrailEffect(bool) override {}
    void FireMuzzleFlash(float, bool) override {}
    void CancelChargeSound() override {}
    void SetTrailFriendly(bool) override {}
    void SetOwner(game::PawnEntity* owner) override { _owner = owner; }
    engine::Event<>& WeaponLoaded() override { return _loaded; }

    // The pawn equipped a weapon in this slot and its drawing is in the hand.
    void Equipped() { _loaded.Invoke(); }
    game::PawnEntity* Owner() const { return _owner; }

private:
    game::PawnEntity* _owner = nullptr;
    engine::Event<> _loaded;
};

class PilotPose final : public zarvo::ZarvoBehaviour,
                        public zarvo::IPullInject,
                        public zarvo::IInitialize,
                        public zarvo::ILateTickable,
                        public zarvo::IDisposable {
public:
    struct Pose {
        bool FacingRight = true;
        // Rotation of both arms about their shoulders, degrees counter-clockwise in the model's frame.
        float ArmDegrees = 0.0f;
    };

    // The pose for an aim of `aimDegrees` (y-up, clockwise from up, as the actor angle signal carries it),
    // for arms whose hand hangs at `idleArmDegrees` (counter-clockwise from +x) in the rig's idle pose.
    // Straight up or down keeps the current facing.
    static Pose PoseFor(float aimDegrees, float idleArmDegrees, bool facingRight);

    // ---- designer references (set by the pilot's recipe) ----
    // Mirrored in x to face left.
    engine::Transform* _model = nullptr;
    std::vector<engine::Transform*> _arms;
    engine::SpriteRenderer* _weapon = nullptr;
    // Every body-part renderer; they follow the enabled state of the view's main renderer.
    std::vector<engine::SpriteRenderer*> _bodyParts;
    const engine::Renderer* _mainRenderer = nullptr;
    float _idleArmDegrees = 0.0f;
    std::shared_ptr<const WeaponSpriteTable> _weaponSprites;
    // The view's two weapon slots.
    std::shared_ptr<PilotWeapon> _primary;
    std::shared_ptr<PilotWeapon> _secondary;

    // ---- injected (any may be absent) ----
    std::shared_ptr<ActorAngleChangedSignal> ActorAngleChanged;
    std::shared_ptr<PawnWeaponChangedSignal> PawnWeaponChanged;

    void PullInject(zarvo::IContainer& container) override;
    void Initialize() override;
    void LateTick() override;
    void Dispose() override;

    void Aim(float aimDegrees);
    // Shows the drawing of `weapon`'s type in the hand; none without a weapon or a drawing.
    void Hold(const WeaponRecord& weapon);
    bool FacingRight() const { return _facingRight; }

private:
    void OnAngleChanged(const float& angle) { Aim(angle); }
    void OnWeaponChanged(const bool& primary, const WeaponRecord& weapon, const WeaponVisualRecord& visual);
    void Listen(bool add);

    bool _facingRight = true;
    bool _listening = false;
};

// The decoded content one pilot is built from.
struct PilotParts {
    const PilotRig* Rig = nullptr;
    std::shared_ptr<engine::SpriteAtlas> Atlas;
    std::shared_ptr<const WeaponSpriteTable> WeaponSprites;
};

// Where the rig's root sits below the pawn's centre, so the feet meet the ground the pawn stands on.
inline constexpr engine::Vector3 PilotHipsOffset{0.0f, -0.25f, 0.0f};
// Pilots draw above the arena and below the world-space widgets.
inline constexpr int PilotSortingOrderBase = 100;

// The recipe of one pilot's view object; the parts must stay alive while objects are made from it.
engine::Prefab PilotViewRecipe(const PilotParts& parts);

}  // namespace skyrend::presentation
