#pragma once
// The pawn view's ring of blood decals: a fixed set of projectors laid in turn where blood falls. Each
// fades in, stays, then fades out on the view's clock; past MinDecals fully shown ones, the oldest start
// fading at once.

#include <array>

#include "engine/Math.h"
#include "presentation/pawns/PawnViewParts.h"

namespace skyrend::presentation {

class BloodDecalRing {
public:
    static constexpr int MinDecals = 3;
    static constexpr int MaxDecals = 6;
    static constexpr float FadeInDuration = 0.1f;
    static constexpr float FadeOutStartTime = 3.0f;
    static constexpr float FadeOutDuration = 1.0f;

    // Makes the ring's projectors through `parts`, hidden; the first one's field of view, depth and offset
    // are the template's. Without projectors the ring lays nothing.
    void Make(IPawnViewParts& parts);
    // Gives every projector back.
    void Clear();
    bool Made() const { return static_cast<bool>(_decals[0]); }
    // Lays the ring's next decal at `now`; nothing when its slot has no projector.
    void Lay(engine::Vector3 position, engine::Quaternion rotation, BloodDecalType type, double now);
    // Fades the decals as they stand at `now`.
    void Tick(double now);
    IBloodDecalProjector* Decal(int slot) const { return _decals.at(slot).get(); }

private:
    std::array<PawnPart<IBloodDecalProjector>, MaxDecals> _decals;
    std::array<double, MaxDecals> _spawnTime{};
    int _lastCreated = 0;
    int _lastDestroyed = 0;
    int _active = 0;
    float _fieldOfView = 0.0f;
    float _farClipPlane = 0.0f;
    engine::Vector3 _offset;
};

}  // namespace skyrend::presentation
