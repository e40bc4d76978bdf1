#pragma once
// What the HUD reads of its neighbours besides the client game service and the visual data catalogue: the
// local pawn it follows, the mode intro card and the respawn prompt. The HUD's classes hold these as plain
// interfaces so that a scene can be assembled from whichever implementations it has.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "app/content/VisualDataRecords.h"
#include "data/staticdata/Perk.h"
#include "engine/ObjectRef.h"
#include "foundation/util/GameEnums.h"
#include "game/core/GameState.h"
#include "game/core/GameTeam.h"
#include "online/client/IClientPawn.h"
#include "online/client/ISkyrendClientService.h"

namespace skyrend::hud {

// The local pawn as a HUD part follows it: held weakly (a destroyed pawn counts as absent), with the part's
// handler on the pawn's events until it is dropped or another is followed.
class FollowedPawn {
public:
    using Handler = std::function<void(const online::PawnEvent&)>;

    FollowedPawn() = default;
    ~FollowedPawn() { Drop(); }
    FollowedPawn(const FollowedPawn&) = delete;
    FollowedPawn& operator=(const FollowedPawn&) = delete;

    // Follows `pawn` when it is a scene object; returns it (none otherwise).
    online::IClientPawn* Follow(online::IClientPawn* pawn, Handler handler) {
        Drop();
        if (pawn == nullptr || dynamic_cast<const engine::Object*>(pawn) == nullptr) return nullptr;
        _pawn = pawn;
        _token = pawn->Events().Add(std::move(handler));
        return pawn;
    }
    void Drop() {
        if (online::IClientPawn* pawn = _pawn.Get()) pawn->Events().Remove(_token);
        _pawn = nullptr;
        _token = 0;
    }
    online::IClientPawn* Get() const { return _pawn.Get(); }

private:
    engine::ObjectRef<online::IClientPawn> _pawn;
    engine::EventToken _token = 0;
};

// The mode intro card shown once when the player enters a match.
class IModeIntro {
public:
    virtual ~IModeIntro() = default;
    virtual void Show() = 0;
    virtual bool IsPlaying() const = 0;
};

// The respawn prompt.
class IInGameRespawn {
public:
    virtual ~IInGameRespawn() = default;
    virtual void DisableInGameRespawnMessage() = 0;
};

}  // namespace skyrend::hud
