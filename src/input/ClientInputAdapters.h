#pragma once
// What the auto-aim reads besides the client game service: the gameplay camera's view of the screen.

#include <optional>

#include "input/DesktopInputDevice.h"
#include "online/client/IArenaQueries.h"

namespace skyrend::input {

// Where a world point falls on the screen the gameplay camera draws; none without cameras or a screen.
class GameplayCamerasViewport final : public online::IViewportProjection {
public:
    explicit GameplayCamerasViewport(const IGameplayCameras* cameras) : _cameras(cameras) {}
    std::optional<game::Vector2D> ViewportPoint(game::Vector2D world) const override;

private:
    const IGameplayCameras* _cameras;
};

}  // namespace skyrend::input
