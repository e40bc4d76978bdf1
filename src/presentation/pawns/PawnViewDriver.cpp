/*
 * Passes the facade's calls on to whichever view the loader holds at that moment, and gives a
 * neutral answer to queries when it holds none. The values passed in are not stored here, so a
 * call made without a view is lost and has to be repeated once one is there. An arrived view
 * becomes reachable through Show; a set-up call made before that reaches the previous view or
 * nothing. The jetpack death reads the same view pointer as these methods, which is why Reload and
 * Release end it before the loader clears that pointer.
 */
#include "presentation/pawns/PawnViewDriver.h"

#include <utility>

#include "presentation/projectiles/ProjectilePool.h"

namespace skyrend::presentation {

// ---- the view's life ----

void PawnViewDriver::Reload(std::int32_t avatarID) {
    // Before the view goes: its body may still hang on the projectile.
    _jetpackDeath.LetGo();
    // The loader clears its view pointer before it starts the new load, so calls made between that
    // moment and the next Show find no view and do nothing.
    Loader.Reload(avatarID);
}

void PawnViewDriver::Release() {
    // Has to come before Loader.Release(), which sets the view pointer to null: the jetpack death
    // holds a reference to that very pointer and could not reach the body through it afterwards.
    _jetpackDeath.LetGo();
    // This does not cancel a load under way: its number stays the latest, so its view still goes
    // to the arrival callback. Close is what cuts it off.
    Loader.Release();
}

void PawnViewDriver::Show(IPawnView& view, engine::Transform& parent) {
    // Take only overwrites the pointer and gives nothing back, so a view still held has to go
    // through Release or Reload first.
    Loader.Take(view);
    view.AttachTo(parent);
}

// ---- the set-up of an arrived view ----

void PawnViewDriver::SetUpLocalPlayer() {
    if (IPawnView* view = View()) view->InitializeLocalPlayerUI();
}

void PawnViewDriver::SetUpOtherPlayer(std::int32_t visualID, const std::string& ownerName,
                                      game::GameTeam team, game::GameTeam localTeam,
                                      const engine::Transform* ownerTransform, std::int32_t ownerID) {
    if (IPawnView* view = View())
        view->InitializePawnView(visualID, ownerName, team, localTeam, ownerTransform, ownerID);
}

void PawnViewDriver::SetUpPlayerData(std::int32_t visualID, std::int32_t playerID, std::int32_t health,
                                     std::int32_t maxHealth, game::GameTeam team, game::GameTeam localTeam) {
    IPawnView* view = View();
    if (view == nullptr) return;
    view->InitializePlayerData(visualID, playerID);
    view->SetHealth(health, maxHealth);
    view->SetTeamColor(team, localTeam);
}

bool PawnViewDriver::HandKeptJetTrail() {
    IPawnView* view = View();
    // Without a view the loader is not asked at all, so a kept trail stays kept for the next view
    // instead of being used up.
    return view != nullptr && Loader.HandKeptJetTrail(*view);
}

void PawnViewDriver::AssignJetTrail(std::int32_t jetTrailID) {
    if (IPawnView* view = View()) view->AssignJetTrail(jetTrailID);
}

void PawnViewDriver::WatchWeaponLoaded(bool primary, std::function<void()> loaded) {
    // Needs no view check here: the loader ends the previous watch in either case and adds the new
    // one only when it holds a view.
    Loader.WatchWeaponLoaded(primary, std::move(loaded));
}

void PawnViewDriver::SetWeaponOwner(game::PawnEntity* pawn) {
    if (IPawnView* view = View()) view->SetWeaponOwner(pawn);
}

// ---- the pawn's changes ----

void PawnViewDriver::MakeLocalPlayer(game::GameTeam team, game::GameTeam localTeam) {
    IPawnView* view = View();
    if (view == nullptr) return;
    view->InitializeLocalPlayerUI();
    view->SetTeamColor(team, localTeam);
}

void PawnViewDriver::ShowSpawn(float weaponOffset) {
    IPawnView* view = View();
    if (view == nullptr) return;
    view->DisableSecondary();
    view->SetWeaponOffset(weaponOffset);
}

void PawnViewDriver::ShowShot(bool owned, bool primary, bool flash) {
    IPawnView* view = View();
    if (view == nullptr) return;
    // Runs for a shot without a flash too: with `flash` false the charge effects still end and
    // only the muzzle step is left out.
    view->CancelChargeEffects();
    if (flash) view->ShowMuzzleFlash(owned, primary);
}

void PawnViewDriver::SetWeaponOffset(float offset) {
    if (IPawnView* view = View()) view->SetWeaponOffset(offset);
}

void PawnViewDriver::PlayDodge(bool melee, game::Vector2D velocity) {
    if (IPawnView* view = View()) view->PlayDodgeEffect(melee, velocity);
}

void PawnViewDriver::SetHealth(std::int32_t health, std::int32_t maxHealth) {
    if (IPawnView* view = View()) view->SetHealth(health, maxHealth);
}

void PawnViewDriver::SetShields(std::int32_t shield, std::int32_t maxShield, std::int32_t superShield,
                                std::int32_t maxSuperShield) {
    if (IPawnView* view = View()) view->SetShields(shield, maxShield, superShield, maxSuperShield);
}

void PawnViewDriver::UpdateFuel(float fraction) {
    if (IPawnView* view = View()) view->UpdateFuel(fraction);
}

void PawnViewDriver::SetTeamColor(game::GameTeam team, game::GameTeam localTeam) {
    if (IPawnView* view = View()) view->SetTeamColor(team, localTeam);
}

void PawnViewDriver::HidePlayerUI() {
    // The hidden state lives in the view alone; after a reload the new view is not told of it from
    // here.
    if (IPawnView* view = View()) view->HidePlayerUI();
}

void PawnViewDriver::ShowPlayerUI() {
    if (IPawnView* view = View()) view->ShowPlayerUI();
}

void PawnViewDriver::SetStuckAlert(bool stuck) {
    if (IPawnView* view = View()) view->SetStuckAlert(stuck);
}

void PawnViewDriver::SetChatMessage(const std::string& message, const engine::Color& colour) {
    if (IPawnView* view = View()) view->SetChatMessage(message, colour);
}

void PawnViewDriver::ToggleTypingEffect(bool enabled) {
    if (IPawnView* view = View()) view->ToggleTypingEffect(enabled);
}

void PawnViewDriver::SetKilledInfo(const online::KillInfo& killInfo) {
    if (IPawnView* view = View()) view->SetKilledInfo(killInfo);
}

void PawnViewDriver::PlayKillConfirmed() {
    if (IPawnView* view = View()) view->PlayKillConfirmed();
}

void PawnViewDriver::PlayXPEffect(game::Vector2D victimPosition) {
    if (IPawnView* view = View()) view->PlayXPEffect(victimPosition);
}

void PawnViewDriver::UpdateTrajectory(const WeaponRecord& weapon, game::Vector2D start, bool aiming,
                                      bool firing, float charge, float ammoFraction, float speed,
                                      float angle) {
    if (IPawnView* view = View())
        view->UpdateTrajectory(weapon, start, aiming, firing, charge, ammoFraction, speed, angle);
}

void PawnViewDriver::ChangeWeaponSkin(const WeaponRecord& equipped,
                                      const data::RowListView<data::Weapon>& weapons) {
    Loader.ChangeWeaponSkin(equipped, weapons);
}

// ---- the jetpack death ----

ProjectileFacade* PawnViewDriver::FindJetpackDeathProjectile(const ProjectilePool* pool,
                                                             std::uint16_t playerID) const {
    // Only looks the projectile up; the body is not tied to it until StartJetpackDeath is called
    // with the result.
    return _jetpackDeath.FindProjectile(pool, playerID);
}

void PawnViewDriver::StartJetpackDeath(ProjectileFacade* projectile, game::Vector2D position) {
    _jetpackDeath.Start(projectile, position);
}

// ---- what the shown view answers ----

std::optional<game::Vector2D> PawnViewDriver::GroundInclineCollisionNormal() const {
    const IPawnView* view = View();
    // The explicit std::optional gives both branches one type. An empty result means that no view
    // is shown, which a zero vector could not tell apart from a real answer.
    return view != nullptr ? std::optional(view->GroundInclineCollisionNormal()) : std::nullopt;
}

float PawnViewDriver::DistanceFromGround() const {
    // Zero is also a possible answer of a shown view, so a caller that must tell the two apart
    // asks HasView first.
    return View() != nullptr ? View()->DistanceFromGround() : 0.0f;
}

std::optional<game::AABB2D> PawnViewDriver::BodyBounds() const {
    // Empty has two causes: no view is shown, or the shown view itself has no bounds to give.
    // BombBounds works the same way.
    return View() != nullptr ? View()->BodyBounds() : std::nullopt;
}

std::optional<game::AABB2D> PawnViewDriver::BombBounds() const {
    return View() != nullptr ? View()->BombBounds() : std::nullopt;
}

engine::Renderer* PawnViewDriver::MainRenderer() const {
    // The pointer comes from the view shown now. After a reload another view answers, so ask again
    // rather than keep it.
    return View() != nullptr ? View()->MainRenderer() : nullptr;
}

engine::Transform* PawnViewDriver::BombTransform() const {
    return View() != nullptr ? View()->BombTransform() : nullptr;
}

engine::Renderer* PawnViewDriver::BombRenderer() const {
    return View() != nullptr ? View()->BombRenderer() : nullptr;
}

}  // namespace skyrend::presentation
