/*
 * Reuses a fixed set of projectors as a ring: Lay places the next one and stamps its time, and
 * Tick derives its visibility from its age. Nothing is stored per decal but that stamp, so a decal
 * is retired early by moving its stamp back. Make comes first, since it supplies the projectors
 * and the template values that Lay and Tick scale.
 */
#include "presentation/pawns/BloodDecalRing.h"

#include <algorithm>

#include "engine/Transform.h"

namespace skyrend::presentation {

namespace {

// Past this age a decal's slot is left as it is.
constexpr double TickHorizon = 5.0;

int NextSlot(int slot) {
    return slot + 1 < BloodDecalRing::MaxDecals ? slot + 1 : 0;
}

// Field of view (times the template's) and depth behind the pawn's plane of each decal type.
struct DecalShape {
    float FieldOfView = 1.0f;
    float Depth = 0.0f;
};

DecalShape ShapeOf(BloodDecalType type) {
    switch (type) {
        case BloodDecalType::FloorSpill:
            return {0.8f, 0.0f};
        case BloodDecalType::FloorDeath:
            return {1.0f, 0.0f};
        case BloodDecalType::Backsplash:
            return {1.2f, 1.0f};
        case BloodDecalType::Gib:
            return {0.7f, 0.0f};
    }
    // Reached by a value outside the listed types: template size, on the pawn's plane.
    return {};
}

}  // namespace

void BloodDecalRing::Make(IPawnViewParts& parts) {
    for (PawnPart<IBloodDecalProjector>& decal : _decals) {
        decal = parts.CreateBloodDecal();
        if (!decal) continue;
        decal->SetActive(false);
        decal->SetEnabled(false);
    }
    // Read once here, because Lay and Tick later overwrite these settings on the projectors
    // themselves.
    if (const PawnPart<IBloodDecalProjector>& first = _decals[0]) {
        _fieldOfView = first->FieldOfView();
        _farClipPlane = first->FarClipPlane();
        _offset = first->Transform().GetLocalPosition();
    }
}

void BloodDecalRing::Clear() {
    for (PawnPart<IBloodDecalProjector>& decal : _decals) decal.reset();
}

void BloodDecalRing::Lay(engine::Vector3 position, engine::Quaternion rotation, BloodDecalType type,
                         double now) {
    const int i = _lastCreated;
    IBloodDecalProjector* decal = _decals[i].get();
    if (decal == nullptr) return;
    _spawnTime[i] = now;
    const DecalShape shape = ShapeOf(type);
    // With a template of 40 degrees, a floor spill gets 32 and a backsplash 48.
    decal->SetFieldOfView(_fieldOfView * shape.FieldOfView);
    engine::Transform& transform = decal->Transform();
    // The depth comes from the decal's type and the template's offset; position.z is ignored.
    transform.SetPosition({position.x + _offset.x, position.y + _offset.y, shape.Depth + _offset.z});
    // Tipped 10 degrees about its own left axis.
    transform.SetLocalRotation(rotation * engine::Quaternion::AngleAxis(10.0f, {-1.0f, 0.0f, 0.0f}));
    // Enabled only after the transform is set, since BloodDecalPart reads its rotation at that
    // moment.
    decal->SetEnabled(true);
    decal->SetActive(true);
    // Starts invisible; the following ticks fade it in.
    decal->SetFarClipPlane(0.0f);
    _lastCreated = NextSlot(i);
}

void BloodDecalRing::Tick(double now) {
    if (!Made()) return;
    // More decals than may stay were counted last tick: retire the next ones in ring order.
    while (_active > MinDecals) {
        // A count of 5 retires two slots, leaving the 3 of MinDecals.
        --_active;
        _lastDestroyed = NextSlot(_lastDestroyed);
        // Makes the age exactly FadeOutStartTime, so the loop below starts this slot's fade-out in
        // the same tick.
        _spawnTime[_lastDestroyed] = now - FadeOutStartTime;
    }
    _active = 0;
    const float full = _farClipPlane;
    for (int slot = 0; slot < MaxDecals; ++slot) {
        IBloodDecalProjector* decal = _decals[slot].get();
        const double age = now - _spawnTime[slot];
        if (decal == nullptr || !decal->IsEnabled() || age >= TickHorizon) continue;
        if (age < FadeOutStartTime) {
            ++_active;
            // With a full distance of 2, an age of 0.05 s gives 0.05 * 2 / 0.1 = 1, half shown.
            decal->SetFarClipPlane(age < FadeInDuration ? static_cast<float>(age) * full / FadeInDuration
                                                        : full);
            continue;
        }
        // At age 3.5 the factor is 1 - 0.5, so half the full distance; from age 4 it is held at 0
        // and the slot is switched off below.
        decal->SetFarClipPlane(std::max(0.0f, static_cast<float>(1.0 - (age - FadeOutStartTime)) * full));
        if (age >= FadeOutStartTime + FadeOutDuration) {
            decal->SetEnabled(false);
            decal->SetActive(false);
            _lastDestroyed = slot;
        }
    }
}

}  // namespace skyrend::presentation
