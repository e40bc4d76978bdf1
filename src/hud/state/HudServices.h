#pragma once
// What the HUD reads of its neighbours: the running match, the local pawn's view object, the mode intro
// card, the respawn prompt and the presentation records. The HUD's classes hold these as plain
// interfaces so that a scene can be assembled from whichever implementations it has.

#include <cstdint>
#include <memory>
#include <optional>

#include "app/content/VisualDataRecords.h"
#include "data/staticdata/Perk.h"
#include "foundation/util/GameEnums.h"
#include "game/core/GameState.h"
#include "game/core/GameTeam.h"
#include "netcode/messages/MulticastEvent.h"
#include "netcode/service/IEntityFacade.h"

namespace skyrend::hud {

// The running match as the HUD sees it in one frame. Without a match core or game mode the flags are
// false, the numbers 0 and the state Idle.
struct HudMatchInfo {
    bool HasGameMode = false;
    game::GameState State = game::GameState::Idle;  // the game-mode view's current round state
    bool IsPractice = false;                        // the practice mode (or one derived from it)
    bool IsSurvival = false;                        // the survival mode (or one derived from it)
    bool IsPvE = false;                             // a player-versus-environment mode
    bool HasSession = false;
    bool IsCustomSession = false;
    bool NeverLeaveSkirmish = false;  // the session keeps its players in the match
    std::int32_t Round = 0;
    bool SilentOvertime = false;
    bool SuddenDeathPlaysOvertimeSound = false;
    bool HasTeamCountdown = false;
    std::int32_t CountdownDuration = 0;
    game::GameTeam WinningTeam = game::GameTeam::None;
    std::optional<std::int32_t> TimeLimitSeconds;  // none without a session
    // The session's game mode, map and mutator (0 without a session; a mutator of 0 is none).
    std::int32_t ModeID = 0, MapID = 0, MutatorType = 0;
    zarvo::GameModeType ModeType = zarvo::GameModeType::Invalid;  // of the session's mode record
    std::int32_t GoalLimit = 0;                                   // 0 without a session
    std::optional<game::GameTeam> LocalPlayerTeam;                // none without a local player (a spectator)
};

class IHudMatch {
public:
    virtual ~IHudMatch() = default;
    virtual HudMatchInfo Info() const = 0;
};

// The local pawn's view object. Implemented by a scene component: the HUD keeps it through a weak scene
// reference, so a destroyed pawn counts as absent.
class IHudPawn {
public:
    virtual ~IHudPawn() = default;
    virtual bool IsAlive() const = 0;
    virtual bool IsGhosted() const = 0;
    // The owning player's equipped perk; none without one.
    virtual std::shared_ptr<const data::Perk> Perk() const = 0;
    // The ghosted flag changed (the new value).
    virtual vireo::MulticastEvent<bool>& PawnFacadeGhostStateChange() = 0;
    virtual vireo::MulticastEvent<IHudPawn*>& PawnFacadeDied() = 0;
};

// Finds the HUD's view of a local pawn facade that does not implement IHudPawn itself (the presentation's
// pawn facade lives below the HUD); none when it cannot.
class IHudPawnAdapter {
public:
    virtual ~IHudPawnAdapter() = default;
    virtual IHudPawn* AsHudPawn(vireo::IEntityFacade& facade) = 0;
};

// The facade itself when it implements IHudPawn, else the adapter's answer (none without one).
inline IHudPawn* ResolveHudPawn(vireo::IEntityFacade* facade, IHudPawnAdapter* adapter) {
    if (facade == nullptr) return nullptr;
    if (auto* pawn = dynamic_cast<IHudPawn*>(facade)) return pawn;
    return adapter != nullptr ? adapter->AsHudPawn(*facade) : nullptr;
}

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

// Presentation records by id; none for an unknown id.
class IVisualDataLookup {
public:
    virtual ~IVisualDataLookup() = default;
    virtual std::shared_ptr<const app::PerkVisualData> GetPerk(std::int32_t perkID) const = 0;
    virtual std::shared_ptr<const app::WeaponVisualData> GetWeapon(std::int32_t weaponID) const = 0;
};

}  // namespace skyrend::hud
