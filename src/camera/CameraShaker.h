#pragma once
// Applies the controller's worked-out shakes to the rig as a view offset. A shake swings the view
// between waypoints on alternating sides (each turn about 180° from the last, spread by the
// randomness), the swing fading linearly to nothing at its end; shakes running at once add up. The
// shake's rotation turns the view with the swing, one way then the other.
//
// Main thread only. Plug into the rig with CameraRig::SetViewOffset; it advances by the rig's frame
// time (a shake asking to ignore the time scale gets the same: the rig runs on the frame's delta).

#include <array>
#include <cstdint>
#include <optional>
#include <random>

#include "camera/CameraController.h"
#include "camera/CameraRig.h"

namespace skyrend::presentation {

class CameraShaker final : public ICameraShaker, public ICameraViewOffset {
public:
    // A further shake replaces the one nearest its end.
    static constexpr std::size_t MaxShakes = 4;

    explicit CameraShaker(std::uint32_t seed = 1) : _random(seed) {}

    // A shake of no duration or no strength is ignored.
    void Shake(const CameraShake& shake) override;
    engine::Vector2 Advance(float deltaTime) override;

    engine::Vector2 Offset() const { return _offset; }
    // The summed rotation swing of this frame, degrees per axis.
    engine::Vector3 Rotation() const override { return _rotation; }
    bool IsShaking() const;
    void Stop();

private:
    struct Running {
        CameraShake Shake;
        float Elapsed = 0.0f;
        int Segments = 2;
        int Segment = 0;  // index of the waypoint being approached
        float Angle = 0.0f;
        engine::Vector2 From, To;
        float RotationFrom = 0.0f, RotationTo = 0.0f;
    };

    void NextWaypoint(Running& running);

    std::array<std::optional<Running>, MaxShakes> _running;
    std::minstd_rand _random;
    engine::Vector2 _offset;
    engine::Vector3 _rotation;
};

}  // namespace skyrend::presentation
