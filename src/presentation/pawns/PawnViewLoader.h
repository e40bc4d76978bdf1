#pragma once
// The pawn facade's view: loads the pilot's view of an avatar through IPawnVisuals, holds the one the
// facade shows and gives views back. A view arriving for an older load than the latest is given back at
// once, and so is one arriving after the facade went (Close). Over a skin reload the jet trail the old
// view carried is kept under the facade, inactive (neither drawn nor heard), until the next view takes it
// or the facade gives it back. It also puts another skin's look on the held weapon.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <random>

#include "data/staticdata/IDataService.h"
#include "engine/Event.h"
#include "presentation/pawns/IPawnView.h"
#include "presentation/pawns/PawnJetTrail.h"

namespace zarvo {
class ZarvoBehaviour;
}

namespace skyrend::presentation {

class PawnViewLoader {
public:
    // The view of the latest load; none when the load failed.
    using Arrival = std::function<void(IPawnView* view, bool fullyLoaded)>;

    // `owner` (the facade) logs and keeps a trail between two views under its transform; `visuals` and
    // `trails` are its fields, read when used (either may be absent); `arrived` takes each latest view.
    PawnViewLoader(zarvo::ZarvoBehaviour& owner, const std::shared_ptr<IPawnVisuals>& visuals,
                   const std::shared_ptr<app::IVisualDataService>& trails, Arrival arrived)
        : _owner(owner), _visuals(visuals), _trails(trails), _arrived(std::move(arrived)) {}
    PawnViewLoader(const PawnViewLoader&) = delete;
    PawnViewLoader& operator=(const PawnViewLoader&) = delete;

    // Picks the weapon skin's index among the candidates (default: uniform); tests fix it.
    std::function<std::size_t(std::size_t count)> PickSkin;

    // Loads the avatar's view (logged when the id is invalid or the load cannot start).
    void Load(std::int32_t avatarID);
    // Keeps the shown view's jet trail, gives the view back and loads the avatar's.
    void Reload(std::int32_t avatarID);
    // The arrived view is the one shown from now on.
    void Take(IPawnView& view) { _view = &view; }
    // Gives back a view that cannot be shown.
    void GiveBack(IPawnView& view);
    // Gives the shown view back; its weapon watch ends.
    void Release();
    // Cut off: a view still on its way is given back when it arrives.
    void Close() { *_alive = nullptr; }

    // Hangs the kept trail on `view`, active again; false when none is kept.
    bool HandKeptJetTrail(IPawnView& view);
    // Gives a kept trail back to the catalogue (or destroys it without one).
    void GiveBackKeptJetTrail();

    // Hears the equipped slot's weapon model arrive, until StopWatchingWeapon.
    void WatchWeaponLoaded(bool primary, std::function<void()> loaded);
    void StopWatchingWeapon();

    // Shows the look of a random skin of `equipped`'s type among `weapons` on the primary weapon.
    void ChangeWeaponSkin(const WeaponRecord& equipped, const data::RowListView<data::Weapon>& weapons);

    IPawnView* View() const { return _view; }
    // The field itself, for the parts that read the view when they act.
    IPawnView* const& ViewField() const { return _view; }

private:
    void KeepJetTrail(const HeldJetTrail& trail);

    zarvo::ZarvoBehaviour& _owner;
    const std::shared_ptr<IPawnVisuals>& _visuals;
    const std::shared_ptr<app::IVisualDataService>& _trails;
    Arrival _arrived;
    IPawnView* _view = nullptr;
    std::int32_t _avatarID = 0;
    // Counts loads; a view arriving for an older load than the latest is given back.
    std::uint32_t _load = 0;
    std::optional<HeldJetTrail> _keptTrail;
    engine::EventToken _weaponLoadedToken = 0;
    engine::Event<>* _weaponLoadedEvent = nullptr;
    std::shared_ptr<PawnViewLoader*> _alive = std::make_shared<PawnViewLoader*>(this);
    std::mt19937 _skinRandom{std::random_device{}()};
};

}  // namespace skyrend::presentation
