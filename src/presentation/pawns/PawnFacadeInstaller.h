#pragma once
// The installer of one pawn facade's object context: the per-pawn signals, each one instance in the
// pawn's own container, made on first injection. The pawn's view context is cross-linked to the facade's
// when the view loads, so the facade, its view and the animator share these instances while two pawns
// never share one (a flag raised on one pawn cannot reach another's view).

#include "presentation/world/ActorInstallers.h"

namespace skyrend::presentation {

// The actor signals every facade has (ActorFacadeInstaller), then the pawn's own.
class PawnFacadeInstaller : public ActorFacadeInstaller {
public:
    void InstallBindings(zarvo::IContainer& container) override;
};

}  // namespace skyrend::presentation
