// The pawn facade's answers as the client's one pawn model: what the camera, the input, the HUD and the
// views read of any pawn (neutral values without entity, owner or view).

#include "game/entities/WeaponContext.h"
#include "presentation/pawns/PawnFacade.h"

namespace skyrend::presentation {

namespace {

// Null without an entity; the entity's own answer is passed on as it is, so callers test the
// result as well.
game::IWeaponContext* ContextOf(const game::PawnEntity* pawn, bool primary) {
    if (pawn == nullptr) return nullptr;
    return primary ? pawn->PrimaryWeaponContext() : pawn->SecondaryWeaponContext();
}

}  // namespace

bool PawnFacade::SameTeam(const online::IClientPawn& other) const {
    const auto* facade = dynamic_cast<const PawnFacade*>(&other);
    return facade != nullptr && CompareTeam(facade);
}

// Aim state counts only for a pawn whose entity is owned; otherwise the answer is false, even with
// Aim set.
bool PawnFacade::IsAiming() const {
    return Aim && EntityIsOwned() && Aim->IsAiming;
}

float PawnFacade::InputJoystickAngle() const {
    return Aim && EntityIsOwned() ? Aim->JoystickAngle : 0.0f;
}

std::optional<game::AABB2D> PawnFacade::BodyBounds() const {
    return View() != nullptr ? View()->BodyBounds() : std::nullopt;
}

std::optional<game::AABB2D> PawnFacade::BombBounds() const {
    return View() != nullptr ? View()->BombBounds() : std::nullopt;
}

// The pointer is borrowed from the record and carries no ownership, so a caller must not keep it
// beyond the record's life; an empty slot gives null.
const data::Weapon* PawnFacade::WeaponIn(online::PawnWeapon slot) const {
    switch (slot) {
        case online::PawnWeapon::Current:
            return CurrentWeapon().get();
        case online::PawnWeapon::Primary:
            return PrimaryWeapon().get();
        case online::PawnWeapon::Secondary:
            return SecondaryWeapon().get();
        case online::PawnWeapon::Bomb:
            return BombWeapon().get();
    }
    // Reached only by a value outside the four slots; without a default label a compiler can warn
    // when a new slot is left out.
    return nullptr;
}

bool PawnFacade::CurrentWeaponIsPrimary() const {
    const WeaponRecord weapon = CurrentWeapon();
    // Two empty records would compare equal, so the first test keeps a pawn without a weapon from
    // counting as holding its primary.
    return weapon && weapon == PrimaryWeapon();
}

std::optional<bool> PawnFacade::CurrentWeaponHasAmmo() const {
    if (_entity == nullptr) return std::nullopt;
    // An equipped weapon that is not the primary is looked up in the secondary context, whichever
    // weapon it is.
    const game::IWeaponContext* context =
        ContextOf(_entity, _entity->EquippedWeapon() == _entity->PrimaryWeapon());
    if (context == nullptr) return std::nullopt;
    return context->AmmoRemaining() > 0;
}

bool PawnFacade::IsOneShot(bool primarySlot) const {
    const auto* context = dynamic_cast<const game::WeaponContext*>(ContextOf(_entity, primarySlot));
    return context != nullptr && context->IsOneShot();
}

float PawnFacade::WeaponMultiplier(bool primarySlot) const {
    return primarySlot ? PrimaryWeaponMultiplier() : SecondaryWeaponMultiplier();
}

float PawnFacade::WeaponRegenMultiplier(bool primarySlot) const {
    return primarySlot ? PrimaryWeaponRegenMultiplier() : SecondaryWeaponRegenMultiplier();
}

}  // namespace skyrend::presentation
