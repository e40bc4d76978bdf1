/*
 * Static wrappers that hold no state: display and system-service calls go to the backend of the
 * current World, looked up again on each call, so nothing is cached in between. The frame-rate
 * target and the render scale are the exception: they are fields of the current RenderSystem, and
 * their setters bring them into range before storing them.
 */
#include "engine/Screen.h"

#include <algorithm>

#include "engine/detail/RenderSystem.h"
#include "engine/detail/World.h"

namespace engine {

namespace {
IPlatformBackend& Backend() {
    return detail::World::Current().Backend();
}
}  // namespace

int Screen::Width() {
    return Backend().Display().Width();
}
int Screen::Height() {
    return Backend().Display().Height();
}
Rect Screen::SafeArea() {
    return Backend().Display().SafeArea();
}
std::vector<DisplayMode> Screen::Resolutions() {
    return Backend().Display().Modes();
}
void Screen::SetResolution(int width, int height, FullScreenMode mode) {
    Backend().Display().SetMode(width, height, mode);
}
FullScreenMode Screen::GetFullScreenMode() {
    return Backend().Display().Mode();
}
void Screen::SetVSync(bool on) {
    Backend().Display().SetVSync(on);
}
bool Screen::VSync() {
    return Backend().Display().VSync();
}
void Screen::SetKeepAwake(bool on) {
    Backend().Display().SetKeepAwake(on);
}
bool Screen::KeepAwake() {
    return Backend().Display().KeepAwake();
}
void Screen::SetTargetFrameRate(int fps) {
    // Zero and negative rates are stored as -1: 60 stays 60, while 0 and -5 both become -1.
    detail::RenderSystem::Current().targetFrameRate = fps > 0 ? fps : -1;
}
int Screen::TargetFrameRate() {
    // The setter never stores 0, so a 0 found here was not set through it; it also reads as -1.
    const int set = detail::RenderSystem::Current().targetFrameRate;
    return set != 0 ? set : -1;
}
void Screen::SetRenderScale(float scale) {
    // Clamped on the way in, so RenderScale returns the field as it is: 0.1 is stored as 0.25 and
    // 2 as 1.
    detail::RenderSystem::Current().renderScale = std::clamp(scale, 0.25f, 1.0f);
}
float Screen::RenderScale() {
    return detail::RenderSystem::Current().renderScale;
}

bool Platform::OpenUrl(const std::string& url) {
    return Backend().Services().OpenUrl(url);
}
std::string Platform::GetClipboard() {
    return Backend().Services().GetClipboard();
}
bool Platform::SetClipboard(const std::string& text) {
    return Backend().Services().SetClipboard(text);
}
bool Platform::ShowMessageBox(const std::string& title, const std::string& message) {
    return Backend().Services().ShowMessageBox(title, message);
}
std::string Platform::Name() {
    return Backend().Services().PlatformName();
}
bool Platform::IsMobile() {
    return Backend().Services().IsMobile();
}

}  // namespace engine
