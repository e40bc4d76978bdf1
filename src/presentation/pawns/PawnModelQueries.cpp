// The pawn model's answers as the client's one pawn model: what the camera, the input, the HUD and the
// views read of any pawn (neutral values without entity, owner or view).

#include "game/entities/WeaponContext.h"
#include "presentation/pawns/PawnModel.h"
#include "presentation/pawns/PawnViewDriver.h"

namespace skyrend::presentation {

namespace {

// Answers what other code asks about a pawn: aim, bounds, weapons, ammo and weapon multipliers.
// Nothing here changes the model. Bounds are passed on from the view driver, aim is read from the
// shared aim state for an owned pawn, and the rest comes from the entity or the model's other
// queries. The slot-taking calls choose between primary and secondary, and ContextOf makes that
// choice for the weapon contexts, with null for a missing pawn.
game::IWeaponContext* ContextOf(const game::PawnEntity* pawn, bool primary) {
    if (pawn == nullptr) return nullptr;
    return primary ? pawn->PrimaryWeaponContext() : pawn->SecondaryWeaponContext();
}

}  // namespace

bool PawnModel::IsAiming() const {
    // The aim state belongs to the local input, so any pawn not owned here answers false, whatever
    // the player is doing.
    return _fields.Aim && EntityIsOwned() && _fields.Aim->IsAiming;
}

float PawnModel::InputJoystickAngle() const {
    return _fields.Aim && EntityIsOwned() ? _fields.Aim->JoystickAngle : 0.0f;
}

std::optional<game::AABB2D> PawnModel::BodyBounds() const {
    return _view.BodyBounds();
}

std::optional<game::AABB2D> PawnModel::BombBounds() const {
    return _view.BombBounds();
}

const data::Weapon* PawnModel::WeaponIn(online::PawnWeapon slot) const {
    switch (slot) {
        case online::PawnWeapon::Current:
            // The caller gets a plain pointer without ownership; the record handle it came from is
            // a temporary that ends with this statement.
            return CurrentWeapon().get();
        case online::PawnWeapon::Primary:
            return PrimaryWeapon().get();
        case online::PawnWeapon::Secondary:
            return SecondaryWeapon().get();
        case online::PawnWeapon::Bomb:
            return BombWeapon().get();
    }
    return nullptr;
}

bool PawnModel::CurrentWeaponIsPrimary() const {
    const WeaponRecord weapon = CurrentWeapon();
    // Without the first test, two empty records would compare equal and a pawn without weapons
    // would count as holding its primary.
    return weapon && weapon == PrimaryWeapon();
}

std::optional<bool> PawnModel::CurrentWeaponHasAmmo() const {
    if (_entity == nullptr) return std::nullopt;
    // Whatever is equipped other than the primary record is answered from the secondary context.
    // No entity or no context gives nullopt, which callers must keep apart from false, meaning
    // empty.
    const game::IWeaponContext* context =
        ContextOf(_entity, _entity->EquippedWeapon() == _entity->PrimaryWeapon());
    if (context == nullptr) return std::nullopt;
    return context->AmmoRemaining() > 0;
}

bool PawnModel::IsOneShot(bool primarySlot) const {
    // The cast of a null context gives null, so a missing pawn, a missing context and a context of
    // another class all answer false.
    const auto* context = dynamic_cast<const game::WeaponContext*>(ContextOf(_entity, primarySlot));
    return context != nullptr && context->IsOneShot();
}

float PawnModel::WeaponMultiplier(bool primarySlot) const {
    return primarySlot ? PrimaryWeaponMultiplier() : SecondaryWeaponMultiplier();
}

float PawnModel::WeaponRegenMultiplier(bool primarySlot) const {
    return primarySlot ? PrimaryWeaponRegenMultiplier() : SecondaryWeaponRegenMultiplier();
}

}  // namespace skyrend::presentation
