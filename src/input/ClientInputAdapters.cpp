#include "input/ClientInputAdapters.h"

#include "engine/Screen.h"

namespace skyrend::input {

std::optional<game::Vector2D> GameplayCamerasViewport::ViewportPoint(game::Vector2D world) const {
    const int width = engine::Screen::Width();
    const int height = engine::Screen::Height();
    if (_cameras == nullptr || width <= 0 || height <= 0) return std::nullopt;
    const engine::Vector3 screen = _cameras->WorldToScreen({world.X, world.Y, 0.0f});
    return game::Vector2D{screen.x / static_cast<float>(width), screen.y / static_cast<float>(height)};
}

}  // namespace skyrend::input
