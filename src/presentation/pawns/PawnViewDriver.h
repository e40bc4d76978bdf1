#pragma once
// The pawn facade's view driving: it loads, holds and gives back the pilot's view (its PawnViewLoader),
// hangs the view's body on the jetpack-death projectile (PawnJetpackDeath), and carries out every
// operation the facade has the view do, each skipped while no view is shown. It knows the view and not
// the pawn: the facade's model (PawnModel) says what to show and with which values.
//
// Main thread only; allocates nothing per frame.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "data/staticdata/IDataService.h"
#include "engine/Color.h"
#include "game/core/AABB2D.h"
#include "game/core/GameTeam.h"
#include "game/core/Vector2D.h"
#include "online/client/GameSignals.h"
#include "presentation/pawns/IPawnView.h"
#include "presentation/pawns/PawnJetTrail.h"
#include "presentation/pawns/PawnJetpackDeath.h"
#include "presentation/pawns/PawnViewLoader.h"

namespace engine {
class Renderer;
class Transform;
}  // namespace engine
namespace zarvo {
class ZarvoBehaviour;
}
namespace skyrend::game {
class PawnEntity;
}

namespace skyrend::presentation {

class ProjectileFacade;
class ProjectilePool;

class PawnViewDriver {
public:
    // `owner` (the facade) logs, holds the view under its object and keeps a trail between two views;
    // `visuals` and `trails` are its fields, read when used (either may be absent); `arrived` takes each
    // latest view.
    PawnViewDriver(zarvo::ZarvoBehaviour& owner, const std::shared_ptr<IPawnVisuals>& visuals,
                   const std::shared_ptr<app::IVisualDataService>& trails, PawnViewLoader::Arrival arrived)
        : Loader(owner, visuals, trails, std::move(arrived)), _jetpackDeath(owner, Loader.ViewField()) {}
    PawnViewDriver(const PawnViewDriver&) = delete;
    PawnViewDriver& operator=(const PawnViewDriver&) = delete;

    // Loads, holds and gives back the views.
    PawnViewLoader Loader;

    IPawnView* View() const { return Loader.View(); }
    bool HasView() const { return View() != nullptr; }

    // ---- the view's life ----
    void Load(std::int32_t avatarID) { Loader.Load(avatarID); }
    // Reloads the view from another avatar; the body first lets go of a jetpack-death projectile.
    void Reload(std::int32_t avatarID);
    // Gives the shown view back; the body first lets go of a jetpack-death projectile.
    void Release();
    void Close() { Loader.Close(); }
    void GiveBack(IPawnView& view) { Loader.GiveBack(view); }
    void GiveBackKeptJetTrail() { Loader.GiveBackKeptJetTrail(); }
    // An arrived view is the one shown from now on, under `parent` (its object context joined to the
    // facade's).
    void Show(IPawnView& view, engine::Transform& parent);

    // ---- the set-up of an arrived view ----
    void SetUpLocalPlayer();
    void SetUpOtherPlayer(std::int32_t visualID, const std::string& ownerName, game::GameTeam team,
                          game::GameTeam localTeam, const engine::Transform* ownerTransform,
                          std::int32_t ownerID);
    void SetUpPlayerData(std::int32_t visualID, std::int32_t playerID, std::int32_t health,
                         std::int32_t maxHealth, game::GameTeam team, game::GameTeam localTeam);
    // The trail kept over a skin reload goes on the view; false when none is kept (or no view is shown).
    bool HandKeptJetTrail();
    void AssignJetTrail(std::int32_t jetTrailID);
    // Hears the equipped slot's weapon model arrive, until StopWatchingWeapon.
    void WatchWeaponLoaded(bool primary, std::function<void()> loaded);
    void StopWatchingWeapon() { Loader.StopWatchingWeapon(); }
    void SetWeaponOwner(game::PawnEntity* pawn);

    // ---- the pawn's changes as the view shows them ----
    // The local player took the pawn over: its widgets, and its side again.
    void MakeLocalPlayer(game::GameTeam team, game::GameTeam localTeam);
    void ShowSpawn(float weaponOffset);
    // A shot ends the charge; the muzzle flashes when `flash`.
    void ShowShot(bool owned, bool primary, bool flash);
    void SetWeaponOffset(float offset);
    void PlayDodge(bool melee, game::Vector2D velocity);
    void SetHealth(std::int32_t health, std::int32_t maxHealth);
    void SetShields(std::int32_t shield, std::int32_t maxShield, std::int32_t superShield,
                    std::int32_t maxSuperShield);
    void UpdateFuel(float fraction);
    void SetTeamColor(game::GameTeam team, game::GameTeam localTeam);
    void HidePlayerUI();
    void ShowPlayerUI();
    void SetStuckAlert(bool stuck);
    void SetChatMessage(const std::string& message, const engine::Color& colour);
    void ToggleTypingEffect(bool enabled);
    void SetKilledInfo(const online::KillInfo& killInfo);
    void PlayKillConfirmed();
    void PlayXPEffect(game::Vector2D victimPosition);
    void UpdateTrajectory(const WeaponRecord& weapon, game::Vector2D start, bool aiming, bool firing,
                          float charge, float ammoFraction, float speed, float angle);
    // Shows the look of a random skin of `equipped`'s type among `weapons` on the primary weapon.
    void ChangeWeaponSkin(const WeaponRecord& equipped, const data::RowListView<data::Weapon>& weapons);

    // ---- the jetpack death ----
    ProjectileFacade* FindJetpackDeathProjectile(const ProjectilePool* pool, std::uint16_t playerID) const;
    // Hangs the body on `projectile` until it explodes; without one the body bursts at `position`.
    void StartJetpackDeath(ProjectileFacade* projectile, game::Vector2D position);
    void OnJetpackDeathExplode(ProjectileFacade* projectile) { _jetpackDeath.OnExplode(projectile); }
    // Unties the body and stops listening to the projectile, wherever the death stands.
    void LetGoOfJetpackDeath() { _jetpackDeath.LetGo(); }
    // The hanging body follows the projectile as it is drawn.
    void FollowJetpackDeath() { _jetpackDeath.Follow(); }
    bool JetpackDeathPlaying() const { return _jetpackDeath.Playing(); }

    // ---- what the shown view answers; none or neutral without one ----
    std::optional<game::Vector2D> GroundInclineCollisionNormal() const;
    float DistanceFromGround() const;
    std::optional<game::AABB2D> BodyBounds() const;
    std::optional<game::AABB2D> BombBounds() const;
    engine::Renderer* MainRenderer() const;
    engine::Transform* BombTransform() const;
    engine::Renderer* BombRenderer() const;

private:
    PawnJetpackDeath _jetpackDeath;
};

}  // namespace skyrend::presentation
