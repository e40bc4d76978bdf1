/*
 * Looks up sorting-layer and layer numbers by name and keeps the answers, sorting layers for the
 * whole process and layers in storage that belongs to the running engine.
 */
#include "rendering/RenderIds.h"

#include "engine/Engine.h"
#include "engine/LayerMask.h"

namespace skyrend::presentation {

namespace {

struct LayerTable {
    LayerMaskIDs ids;
    // Needed because -1 in ids can also be a finished answer, for a layer the engine lacks.
    bool filled = false;
};

LayerMaskIDs ReadLayers() {
    LayerMaskIDs ids;
    ids.BackgroundUI = engine::LayerMask::NameToLayer("BackgroundUI");
    ids.ThreeDUI = engine::LayerMask::NameToLayer("3DUI");
    ids.NewThreeDUI = engine::LayerMask::NameToLayer("New3DUI");
    return ids;
}

}  // namespace

int SortingLayerNames::Projectiles() {
    static const int id = engine::SortingLayer::NameToID("Projectiles");
    return id;
}

int SortingLayerNames::ProjectileTrails() {
    static const int id = engine::SortingLayer::NameToID("ProjectileTrails");
    return id;
}

LayerMaskIDs LayerMaskIDs::Get() {
    engine::Engine* running = engine::Engine::Current();
    if (running == nullptr) {
        // Without an engine there is nowhere to keep the table, so this result is not cached.
        return ReadLayers();
    }
    LayerTable& table = running->Local<LayerTable>();
    if (!table.filled) {
        table.ids = ReadLayers();
        table.filled = true;
    }
    return table.ids;
}

}  // namespace skyrend::presentation
