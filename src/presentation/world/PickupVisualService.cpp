/*
 * Answers each pickup schedule with a pooled preview that animates until its end time. A schedule
 * either spawns from an existing pool or first loads the type's template, whose completion creates
 * the pool, wires it and then spawns. Wiring gives a preview its clock and cancellation signal,
 * and Tick then drives the wipe and the return to the pool. The _alive cell is shared with pending
 * loads, so that a completion arriving after Dispose does nothing.
 */
#include "presentation/world/PickupVisualService.h"

#include <exception>
#include <string>
#include <typeinfo>
#include <utility>

#include "app/content/IVisualDataService.h"
#include "engine/GameObject.h"
#include "engine/Renderer.h"
#include "engine/Transform.h"
#include "foundation/logging/IZarvoLog.h"

namespace skyrend::presentation {

namespace {

// Names the type for the log message in SpawnPreview.
const char* TypeName(game::SpawnItemType type) {
    switch (type) {
        case game::SpawnItemType::None:
            return "None";
        case game::SpawnItemType::Health:
            return "Health";
        case game::SpawnItemType::Shields:
            return "Shields";
        case game::SpawnItemType::DoubleDamage:
            return "DoubleDamage";
        case game::SpawnItemType::Invisibility:
            return "Invisibility";
        case game::SpawnItemType::PerkCharge:
            return "PerkCharge";
        case game::SpawnItemType::FuelCell:
            return "FuelCell";
        case game::SpawnItemType::Weapon:
            return "Weapon";
        case game::SpawnItemType::Upgrade:
            return "Upgrade";
        case game::SpawnItemType::WaveContinue:
            return "WaveContinue";
    }
    // Reached by a value outside the enumerators, which an enum can hold after a cast.
    return "Unknown";
}

}  // namespace

// ---- ScheduledPickupObject ----

void ScheduledPickupObject::Initialize() {
    // Guards against subscribing twice; WireCopy checks the same flag before it touches a preview.
    if (_initialized) return;
    _initialized = true;
    if (engine::Renderer* renderer = _previewRenderer.Get()) renderer->GetPropertyBlock(_block);
    if (PickupSpawnsCancelled)
        PickupSpawnsCancelled->AddListener({this, &ScheduledPickupObject::OnSpawnsCancelled});
}

void ScheduledPickupObject::Dispose() {
    // Unsubscribes only if Initialize ran. Clearing the signal and the flag makes a repeated call
    // do nothing, as when OnDestroy follows an explicit Dispose.
    if (_initialized && PickupSpawnsCancelled)
        PickupSpawnsCancelled->RemoveListener({this, &ScheduledPickupObject::OnSpawnsCancelled});
    PickupSpawnsCancelled.reset();
    _initialized = false;
}

void ScheduledPickupObject::OnDestroy() {
    Dispose();
    MonoPoolable::OnDestroy();
}

void ScheduledPickupObject::SetScheduledDespawn(double startTime, double endTime) {
    _scheduledStartTime = startTime;
    _scheduledEndTime = endTime;
    _duration = endTime - startTime;
}

void ScheduledPickupObject::Tick() {
    // Without a clock the preview neither animates nor expires, so wiring has to come before use.
    if (!Active() || !Clock) return;
    const double now = Clock();
    // A schedule without length is already due: it shows the wipe's end.
    const double progress = _duration > 0.0 ? (now - _scheduledStartTime) / _duration : 1.0;
    if (engine::Renderer* renderer = _previewRenderer.Get()) {
        // For a schedule from 10 to 14, now 10 gives 1.1, 12 gives 0.6 and 14 gives 0.1. The value
        // is not clamped, so a time before the start gives more than 1.1.
        _block.SetFloat("_Wipe", static_cast<float>(1.0 - (progress - 0.1)));
        renderer->SetPropertyBlock(_block);
    }
    // Tested after the wipe is written, so the last tick still shows the final value.
    if (now >= _scheduledEndTime) Release();
}

void ScheduledPickupObject::OnSpawnsCancelled() {
    Release();
}

// ---- ScheduledPickupFactory ----

void ScheduledPickupFactory::Wire(Wiring wiring) {
    _wiring = std::move(wiring);
    // Catches the copies that were built before the wiring was known; Spawn covers those the pool
    // makes later.
    for (ScheduledPickupObject* preview : Objects())
        if (preview != nullptr) WireCopy(*preview);
}

ScheduledPickupObject* ScheduledPickupFactory::Spawn() {
    ScheduledPickupObject* preview = MonoFactory::Spawn();
    if (preview != nullptr) WireCopy(*preview);
    return preview;
}

void ScheduledPickupFactory::WireCopy(ScheduledPickupObject& preview) const {
    // A copy already initialised keeps its wiring, so spawning it again from the pool does not
    // subscribe it a second time.
    if (!_wiring || preview.Initialized()) return;
    preview.Clock = _wiring->Clock;
    preview.PickupSpawnsCancelled = _wiring->PickupSpawnsCancelled;
    // Comes last because Initialize subscribes to the signal assigned just above.
    preview.Initialize();
}

// ---- PickupVisualService ----

PickupVisualService::~PickupVisualService() {
    *_alive = nullptr;
}

void PickupVisualService::Initialize() {
    if (PickupSpawnScheduled) {
        PickupSpawnScheduled->AddListener({this, &PickupVisualService::OnPickupSpawnScheduled});
        // Set only after a successful subscription, which lets Dispose use the signal without
        // testing it for null.
        _listening = true;
    } else if (Logger) {
        Logger->LogError("Failed to inject PickupSpawnScheduledSignal");
    }
    _pickupDepot.Logger = Logger;
}

void PickupVisualService::Dispose() {
    if (_listening)
        PickupSpawnScheduled->RemoveListener({this, &PickupVisualService::OnPickupSpawnScheduled});
    _listening = false;
    *_alive = nullptr;
    _pickupDepot.Dispose();
    _templates.clear();
}

void PickupVisualService::OnPickupSpawnScheduled(const game::SpawnItemType& type,
                                                 const game::Vector2D& location, const double& startTime,
                                                 const double& spawnTime) {
    // A pool exists once the type's template has loaded, so later schedules of that type skip the
    // load.
    if (_pickupDepot.Contains(static_cast<std::int32_t>(type))) {
        SpawnPreview(type, location, startTime, spawnTime);
        return;
    }
    if (!VisualDataService) return;
    std::weak_ptr<PickupVisualService*> alive = _alive;
    // The signal's arguments are references and the load may finish after this handler returns, so
    // the completion captures copies.
    const game::SpawnItemType itemType = type;
    const game::Vector2D at = location;
    const double start = startTime, spawn = spawnTime;
    VisualDataService->LoadPickup(
        static_cast<int>(type),
        [alive, itemType, at, start, spawn](const engine::Prefab& preview, bool fullyLoaded) {
            if (const auto self = alive.lock(); self && *self != nullptr)
                (*self)->OnPreviewLoaded(itemType, preview, fullyLoaded, at, start, spawn);
        });
}

void PickupVisualService::OnPreviewLoaded(game::SpawnItemType type, const engine::Prefab& preview,
                                          bool fullyLoaded, game::Vector2D location, double startTime,
                                          double spawnTime) {
    // A partial load creates no pool, so the next schedule of this type asks for the template
    // again.
    if (!fullyLoaded) return;
    // Two schedules of one type can both start a load before either finishes. The second
    // completion then leaves the stored template unchanged and still spawns its own preview.
    _templates.emplace(type, &preview);
    const auto key = static_cast<std::int32_t>(type);
    _pickupDepot.AddFactory(key, _templates.at(type));
    // Wired before the spawn below, so the first preview already has its clock and hears a
    // cancellation.
    if (const auto pool = _pickupDepot.Depot().find(key); pool != _pickupDepot.Depot().end() && pool->second)
        pool->second->Wire({Clock, PickupSpawnsCancelled});
    // The times are absolute, so a slow load joins the wipe midway: for 10 to 14, a preview first
    // ticked at 13 starts at 0.35.
    SpawnPreview(type, location, startTime, spawnTime);
}

void PickupVisualService::SpawnPreview(game::SpawnItemType type, game::Vector2D location, double startTime,
                                       double spawnTime) {
    // A failing spawn costs one preview and a log entry; the exception does not reach the signal
    // or the loader that called.
    try {
        ScheduledPickupObject* preview = _pickupDepot.Spawn(static_cast<std::int32_t>(type));
        if (preview == nullptr) return;
        preview->GetTransform().SetPosition({location.X, location.Y, 0.0f});
        // A pooled copy may still hold the times of its previous use, so they are replaced on
        // every spawn.
        preview->SetScheduledDespawn(startTime, spawnTime);
    } catch (const std::exception& exception) {
        if (Logger)
            Logger->LogError(
                "Tried to spawn a pickup of type {0} but _pickupDepot.Spawn threw an exception: {1} - "
                "{2}\n{3}",
                TypeName(type), typeid(exception).name(), exception.what(), "");
    }
}

}  // namespace skyrend::presentation
