/*
 * Measures the UI camera's view at construction and answers position questions against it. The
 * constructor fills the bounds and sizes that the const methods read, so these never go back to
 * the UI camera. Points given to the two tests must be in the units GetScreenPosition returns.
 */
#include "foundation/util/ZarvoScreenRect.h"

#include "foundation/util/ISceneCameras.h"

namespace zarvo {

namespace {

// With bounds -5 to 5 and padding 1, 4.5 gives 0.5, -6 gives -2 and 4 gives 0.
float Overflow(float value, float min, float max, float padding) {
    if (value > max - padding) return value - (max - padding);
    if (value < min + padding) return value - (min + padding);
    return 0.0f;
}

}  // namespace

ZarvoScreenRect::ZarvoScreenRect(std::shared_ptr<ISceneCameras> sceneCameras)
    : _sceneCameras(std::move(sceneCameras)) {
    const ICamera* camera = _sceneCameras ? _sceneCameras->UICamera() : nullptr;
    if (camera == nullptr) {
        return;
    }
    _currentHeight = camera->OrthographicSize();
    _currentWidth = camera->Aspect() * _currentHeight;
    _xMin = -_currentWidth;
    _xMax = _currentWidth;
    _yMin = -_currentHeight;
    _yMax = _currentHeight;
    _sizeDeltaX = _currentWidth * 2.0f;
    _sizeDeltaY = _currentHeight * 2.0f;
}

engine::Vector2 ZarvoScreenRect::GetScreenPosition(engine::Vector3 worldPosition,
                                                   const ICamera& camera) const {
    const engine::Vector3 viewport = camera.WorldToViewportPoint(worldPosition);
    // Viewport coordinates run from 0 to 1, so 0.5 lands on the centre: with a half width of 5,
    // 0.75 gives 7.5 - 5 = 2.5. The depth in viewport.z is dropped.
    return engine::Vector2{viewport.x * _sizeDeltaX - _currentWidth,
                           viewport.y * _sizeDeltaY - _currentHeight};
}

bool ZarvoScreenRect::IsOffScreen(engine::Vector2 screenPosition) const {
    return screenPosition.x > _xMax || screenPosition.x < _xMin || screenPosition.y > _yMax ||
           screenPosition.y < _yMin;
}

engine::Vector2 ZarvoScreenRect::GetScreenOverflow(engine::Vector2 screenPosition, float padding) const {
    return engine::Vector2{Overflow(screenPosition.x, _xMin, _xMax, padding),
                           Overflow(screenPosition.y, _yMin, _yMax, padding)};
}

}  // namespace zarvo
