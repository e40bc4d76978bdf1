#pragma once
// The installer of a pilot view's object context, cross-linked with its pawn facade's when the model has
// loaded: the pawn animator over the model's animator (made when the container is built, so it hears the
// pawn's signals from then on), a new weapon view for every request (the view asks twice, for its primary
// and then its secondary weapon), and the model's bones.

#include <functional>
#include <memory>

#include "presentation/pawns/PawnAnimator.h"
#include "presentation/world/ActorInstallers.h"

namespace skyrend::presentation {

class IPawnBones;
class IPawnWeapon;

class PawnViewInstaller : public ActorVisualInstaller<PawnAnimator> {
public:
    using WeaponMaker = std::function<std::shared_ptr<IPawnWeapon>()>;

    // ---- designer references: the model's bones, and what makes one weapon view ----
    IPawnBones* _actorbones = nullptr;
    WeaponMaker _makeWeapon;

    // Unset references leave their contract unbound.
    void InstallBindings(zarvo::IContainer& container) override;
};

}  // namespace skyrend::presentation
