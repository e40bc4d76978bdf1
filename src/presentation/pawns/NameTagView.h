#pragma once
// The scene-level controller of the name tags: recolours every pawn and robot once the local player's team
// is known (the local pawn is created) and again when the local player becomes a spectator (team None, so
// Team1 counts as the local side).

#include <memory>
#include <span>

#include "foundation/di/IDisposable.h"
#include "foundation/di/Lifecycle.h"
#include "game/core/GameTeam.h"
#include "online/client/GameSignals.h"
#include "online/client/ISkyrendClientService.h"

namespace zarvo {
class IZarvoLog;
}
namespace skyrend::data {
class IDataService;
}

namespace skyrend::presentation {

// An actor facade that colours its view by team (the pawn and robot facades).
class ITeamColoredFacade {
public:
    virtual ~ITeamColoredFacade() = default;
    virtual game::GameTeam Team() const = 0;
    virtual void SetTeamColor(game::GameTeam team, game::GameTeam localTeam) = 0;
};

class AliasView final : public zarvo::IInitialize, public zarvo::IDisposable {
public:
    // ---- injected (any may be absent) ----
    std::shared_ptr<online::LocalPawnCreatedSignal> LocalPlayerCreated;
    std::shared_ptr<online::SpectateRequestGrantedSignal> SpectateRequestGrantedSignal;
    std::shared_ptr<online::ISkyrendClientService> SkyrendClientService;  // the facades a recolour reaches
    std::shared_ptr<const data::IDataService> DataService;
    std::shared_ptr<zarvo::IZarvoLog> Logger;

    void Initialize() override;
    void Dispose() override;

    // Every pawn facade, then every robot facade, recoloured against `localPlayerTeam`.
    void UpdateTeamColors(game::GameTeam localPlayerTeam);

private:
    void OnLocalPawnCreated(online::IClientPawn* const& pawn);
    void OnSpectateGranted();
};

}  // namespace skyrend::presentation
