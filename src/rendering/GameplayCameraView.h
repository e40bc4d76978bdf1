#pragma once
// What the views below the gameplay camera read of it (the arena's parallax layers, the reveal
// triggers), and the one slot it is found in for the whole run.

#include <optional>

#include "engine/Math.h"

namespace skyrend::presentation {

class IGameplayCameraView {
public:
    virtual ~IGameplayCameraView() = default;
    // Where the point the camera follows for the local player is; none without one.
    virtual std::optional<engine::Vector3> PlayerTargetPosition() const = 0;
    // The map's centre once the camera has the arena's bounds; none before.
    virtual std::optional<engine::Vector2> MapBoundsCenter() const = 0;
    // How far the view at `orthographicSize` is zoomed against play; none without a play zoom level.
    virtual std::optional<float> ParallaxZoomRatio(float orthographicSize) const = 0;
};

// Bound once for the run: the running gameplay camera puts itself in and takes itself out when it goes,
// so a view that outlives the gameplay scene reads none instead of a gone camera. Main thread only.
class GameplayCameraSlot final : public IGameplayCameraView {
public:
    void Attach(const IGameplayCameraView& camera) { _camera = &camera; }
    // Only the attached camera takes itself out.
    void Detach(const IGameplayCameraView& camera) {
        if (_camera == &camera) _camera = nullptr;
    }
    const IGameplayCameraView* Attached() const { return _camera; }

    std::optional<engine::Vector3> PlayerTargetPosition() const override {
        return _camera != nullptr ? _camera->PlayerTargetPosition() : std::nullopt;
    }
    std::optional<engine::Vector2> MapBoundsCenter() const override {
        return _camera != nullptr ? _camera->MapBoundsCenter() : std::nullopt;
    }
    std::optional<float> ParallaxZoomRatio(float orthographicSize) const override {
        return _camera != nullptr ? _camera->ParallaxZoomRatio(orthographicSize) : std::nullopt;
    }

private:
    const IGameplayCameraView* _camera = nullptr;
};

}  // namespace skyrend::presentation
