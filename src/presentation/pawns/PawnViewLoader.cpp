/*
 * Brings views in through a callback and numbers the loads, so that only the answer to the latest
 * one reaches the arrival handler. The loader holds a view only after Take, as a plain pointer
 * that it hands back to the visuals under the avatar ID of the latest load. Reload relies on its
 * order: detach the trail, give the old view back, then load. The weapon watch points at an event
 * of the held view and therefore ends before that view goes.
 */
#include "presentation/pawns/PawnViewLoader.h"

#include <algorithm>
#include <utility>

#include "app/content/IVisualDataService.h"
#include "effects/JetpackEffect.h"
#include "engine/GameObject.h"
#include "foundation/di/ZarvoBehaviour.h"

namespace skyrend::presentation {

void PawnViewLoader::Load(std::int32_t avatarID) {
    // Rejected before any state changes, so an earlier load stays the latest: after Load(7) and
    // Load(0), the view of avatar 7 still arrives.
    if (avatarID <= 0) {
        _owner.LogError("Invalid visual ID! VisualID: {0}", avatarID);
        return;
    }
    if (!_visuals) return;
    _avatarID = avatarID;
    // The callback keeps its own copy of this number. If Load(3) gets 1 and Load(8) gets 2, the
    // view of avatar 3 arrives with 1, differs from 2 and is given back under the captured ID 3,
    // since _avatarID is 8 by then.
    const std::uint32_t load = ++_load;
    std::weak_ptr<PawnViewLoader*> alive = _alive;
    std::weak_ptr<IPawnVisuals> visuals = _visuals;
    const bool started = _visuals->LoadInGameAvatar(
        avatarID, [alive, visuals, load, avatarID](IPawnView* view, bool fullyLoaded) {
            const auto loader = alive.lock();
            // The lock fails once the loader is destroyed; the inner pointer is null once Close
            // was called on a loader that still exists.
            if (!loader || *loader == nullptr) {
                // The pawn went while its view was on the way: a view left behind would stand in the
                // arena, never injected.
                if (auto owner = visuals.lock(); owner && view != nullptr)
                    owner->ReleaseInGameAvatar(avatarID, *view);
                return;
            }
            PawnViewLoader& self = **loader;
            if (load == self._load) {
                // A null view is passed on as well, which is how the handler learns that the
                // latest load failed.
                self._arrived(view, fullyLoaded);
            } else if (view != nullptr && self._visuals) {
                // A later skin load replaced this one while it was under way.
                self._visuals->ReleaseInGameAvatar(avatarID, *view);
            }
        });
    if (!started) _owner.LogError("Unable to load the in-game avatar of VisualID: {0}", avatarID);
}

void PawnViewLoader::Reload(std::int32_t avatarID) {
    // On a second reload before the first view has arrived there is no view here, and the trail
    // kept by the first reload simply stays kept.
    if (_view != nullptr) {
        if (std::optional<HeldJetTrail> trail = _view->DetachJetTrail(); trail && trail->Object != nullptr)
            KeepJetTrail(*trail);
    }
    // Must precede Load, which overwrites _avatarID: going from avatar 3 to 8, the old view has to
    // be given back under 3.
    Release();
    Load(avatarID);
}

void PawnViewLoader::GiveBack(IPawnView& view) {
    if (_visuals) _visuals->ReleaseInGameAvatar(_avatarID, view);
}

void PawnViewLoader::Release() {
    StopWatchingWeapon();
    if (_view != nullptr) GiveBack(*_view);
    _view = nullptr;
}

// ---- the kept jet trail ----

void PawnViewLoader::KeepJetTrail(const HeldJetTrail& trail) {
    // There is one slot for a kept trail, so an earlier one is given back before it is
    // overwritten.
    GiveBackKeptJetTrail();
    // Off the view's bones, which go with the view. Its jet stops (sound and flame) and it is not drawn
    // while no view carries it.
    if (trail.Effect != nullptr) {
        trail.Effect->Display(false, false, false);
        trail.Effect->ClearJetPack();
    }
    trail.Object->GetTransform().SetParent(&_owner.Transform(), false);
    trail.Object->SetActive(false);
    _keptTrail = trail;
}

bool PawnViewLoader::HandKeptJetTrail(IPawnView& view) {
    if (!_keptTrail) return false;
    // The slot is emptied before the trail is handed on, so a second call returns false and the
    // trail never has two holders.
    const HeldJetTrail kept = *std::exchange(_keptTrail, std::nullopt);
    kept.Object->SetActive(true);
    view.AttachJetTrail(kept);
    return true;
}

void PawnViewLoader::GiveBackKeptJetTrail() {
    if (!_keptTrail) return;
    const HeldJetTrail kept = *std::exchange(_keptTrail, std::nullopt);
    if (_trails)
        ReleaseJetTrail(*_trails, kept.JetTrailID, kept.Object);
    else if (engine::IsAlive(kept.Object))
        engine::Object::Destroy(*kept.Object);
}

// ---- the held weapon ----

void PawnViewLoader::WatchWeaponLoaded(bool primary, std::function<void()> loaded) {
    StopWatchingWeapon();
    if (_view == nullptr) return;
    _weaponLoadedEvent = primary ? &_view->PrimaryWeaponLoaded() : &_view->SecondaryWeaponLoaded();
    _weaponLoadedToken = _weaponLoadedEvent->Add(std::move(loaded));
}

void PawnViewLoader::StopWatchingWeapon() {
    // A null event means that nothing is watched, which makes repeated calls harmless; the token
    // has no meaning without its event.
    if (_weaponLoadedEvent != nullptr) _weaponLoadedEvent->Remove(_weaponLoadedToken);
    _weaponLoadedEvent = nullptr;
}

void PawnViewLoader::ChangeWeaponSkin(const WeaponRecord& equipped,
                                      const data::RowListView<data::Weapon>& weapons) {
    if (!equipped || !weapons) return;
    const auto sameType = [&equipped](const std::shared_ptr<data::Weapon>& weapon) {
        return weapon && weapon->WeaponTypeID == equipped->WeaponTypeID;
    };
    const auto count = static_cast<std::size_t>(std::count_if(weapons->begin(), weapons->end(), sameType));
    if (count == 0) return;
    std::size_t pick =
        PickSkin ? PickSkin(count) : std::uniform_int_distribution<std::size_t>(0, count - 1)(_skinRandom);
    // An index from PickSkin may be too large: with 3 candidates, 5 becomes 2. The subtraction
    // cannot wrap because a count of 0 has already returned.
    pick = std::min(pick, count - 1);
    for (const std::shared_ptr<data::Weapon>& weapon : *weapons) {
        // `pick` counts down on matching weapons only. With pick 1 and the types A, B, A for an
        // equipped A, the first A lowers it to 0, B is passed over and the last A is chosen.
        if (!sameType(weapon) || pick-- != 0) continue;
        const WeaponVisualRecord visual = _visuals ? _visuals->GetWeaponVisualData(weapon->ID) : nullptr;
        // A chosen skin without a visual record changes nothing, and no other candidate is tried.
        if (_view != nullptr && visual) _view->ChangeWeaponSkin(visual);
        return;
    }
}

}  // namespace skyrend::presentation
