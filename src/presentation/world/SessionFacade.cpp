/*
 * Compares successive session records and fires a match signal for each value that differs. The
 * work is split over two callbacks: the one before the snapshot stores a copy of the previous
 * record and announces the host from the next one, and the one after it compares that copy with
 * the live session for mode, map and mutator. With no previous record, all four values are
 * announced.
 */
#include "presentation/world/SessionFacade.h"

#include "foundation/signals/FireIfBound.h"

namespace skyrend::presentation {

void SessionFacade::PullInject(zarvo::IContainer& container) {
    Logger = container.Get<zarvo::IZarvoLog>();
    GameModeChanged = container.Get<GameModeChangedSignal>();
    MapChanged = container.Get<MapChangedSignal>();
    MutatorChanged = container.Get<MutatorChangedSignal>();
    CustomGameHostChanged = container.Get<CustomGameHostChangedSignal>();
}

bool SessionFacade::SupportsEntityType(std::type_index entityType) const {
    return entityType == typeid(game::SessionEntity);
}

void SessionFacade::SetEntity(vireo::INetworkedEntity& entity) {
    // Dropping the old entity's record makes the first snapshot of the new one count as first.
    _previousNetState.reset();
    // Exactly the session class: a subclass is another entity.
    _session =
        typeid(entity) == typeid(game::SessionEntity) ? static_cast<game::SessionEntity*>(&entity) : nullptr;
}

void SessionFacade::OnPreSnapshotReceived(const vireo::ISerializable* previous,
                                          const vireo::ISerializable& next) {
    const auto* previousState = dynamic_cast<const game::SessionEntityNetState*>(previous);
    if (previousState != nullptr)
        _previousNetState = *previousState;
    else
        _previousNetState.reset();
    const auto* nextState = dynamic_cast<const game::SessionEntityNetState*>(&next);
    // The previous record is already stored by now, so this return skips just the host signal.
    if (nextState == nullptr) {
        if (Logger) Logger->LogError("SessionFacade received no new session state", {});
        return;
    }
    if (previousState == nullptr || previousState->CustomGameHostUserID != nextState->CustomGameHostUserID)
        zarvo::FireIfBound(CustomGameHostChanged, nextState->CustomGameHostUserID);
}

void SessionFacade::OnSnapshotReceived() {
    if (_session == nullptr) return;
    // A null previous marks the first snapshot, and the order of each test keeps it from being
    // dereferenced. If the mode stays 2 while the map goes from 3 to 4, MapChanged alone fires,
    // with 4.
    const game::SessionEntityNetState* previous = _previousNetState ? &*_previousNetState : nullptr;
    const bool first = previous == nullptr;
    if (first || _session->ModeID != previous->ModeID) zarvo::FireIfBound(GameModeChanged, _session->ModeID);
    // Every map id is announced, 7 included: the client core and the scene loader load the map from it.
    if (first || _session->MapID != previous->MapID) zarvo::FireIfBound(MapChanged, _session->MapID);
    // The record holds the mutator as a plain integer, so the entity's value is converted before
    // comparing.
    const auto mutator = static_cast<std::int32_t>(_session->MutatorType);
    if (first || mutator != previous->MutatorID) zarvo::FireIfBound(MutatorChanged, mutator);
}

void SessionFacade::OnEntityDespawned() {
    _session = nullptr;
    _previousNetState.reset();
}

}  // namespace skyrend::presentation
