/*
 * Resolves the data and content folders from environment variables with fallbacks, and forwards
 * quit and play-state queries to the current Engine. The environment is read again on each call,
 * so nothing is cached between calls.
 */
#include "engine/Application.h"
#include "BuildPaths.h"

#include <cstdlib>
#include <string>
#include <system_error>

#include "engine/Console.h"
#include "engine/Engine.h"

namespace engine {

namespace {

// Non-empty environment value, or nullptr.
const char* Env(const char* name) {
    // The result points into the process environment, so callers copy it into a path at once.
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0' ? value : nullptr;
}

std::filesystem::path ChooseDataPath() {
    // Taken as it is, with no subfolder added, unlike the choices below.
    if (const char* dir = Env("SKYREND_DATA_DIR")) {
        return dir;
    }
    // The base-directory convention ignores relative values.
    if (const char* xdg = Env("XDG_DATA_HOME"); xdg != nullptr && std::filesystem::path(xdg).is_absolute()) {
        return std::filesystem::path(xdg) / "skyrend";
    }
    if (const char* home = Env("HOME")) {
        return std::filesystem::path(home) / ".local" / "share" / "skyrend";
    }
    // The error_code overload reports failure without throwing, so /tmp can step in.
    std::error_code error;
    std::filesystem::path temp = std::filesystem::temp_directory_path(error);
    return (error ? std::filesystem::path("/tmp") : temp) / "skyrend";
}

}  // namespace

std::filesystem::path Application::PersistentDataPath() {
    std::filesystem::path path = ChooseDataPath();
    std::error_code error;
    std::filesystem::create_directories(path, error);
    // An existing folder is not an error. After a real failure the path is still returned, so
    // callers must expect file operations in it to fail.
    if (error) {
        Console::LogError("Cannot create the data folder " + path.string() + ": " + error.message());
    }
    return path;
}

std::filesystem::path Application::ContentPath() {
    if (const char* dir = Env("SKYREND_CONTENT_DIR")) {
        return dir;
    }
    // Here the name is a compile-time macro; the string above is the environment variable of the
    // same name.
    return SKYREND_CONTENT_DIR;
}

void Application::Quit() {
    // Without a current engine the request is dropped.
    if (Engine* engine = Engine::Current()) {
        engine->RequestQuit();
    }
}

bool Application::IsPlaying() {
    return Engine::Current() != nullptr;
}

}  // namespace engine
