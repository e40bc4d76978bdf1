#pragma once
// Project context: the menu framework's signals, the start-screen and home contexts and the scene loader
// (non-lazy, also as vireo::ISceneLoader), with the loader's links to the client game service and to
// telemetry when nothing else binds them.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "app/scenes/SceneLoader.h"
#include "foundation/di/Installers.h"

namespace zarvo {
class IZarvoLog;
}

namespace skyrend::app {

// The scene events written to the log until a telemetry backend exists.
class LoggingSceneTelemetry final : public ISceneTelemetry {
public:
    std::shared_ptr<zarvo::IZarvoLog> Logger;  // injected

    void StartSceneLoad(const std::string& from, const std::string& to) override;
    void CompleteSceneLoad(const std::string& from, const std::string& to, std::int32_t ms) override;

    static void Describe(zarvo::BuilderOf<LoggingSceneTelemetry> auto& t) {
        t.Name("Skyrend.LoggingSceneTelemetry")
            .template Base<ISceneTelemetry>()
            .Inject("Logger", &LoggingSceneTelemetry::Logger);
    }
};

// The scene events handed to a telemetry looked up at each event, so that binding it makes nothing early.
class ForwardingSceneTelemetry final : public ISceneTelemetry {
public:
    explicit ForwardingSceneTelemetry(std::function<std::shared_ptr<ISceneTelemetry>()> target)
        : _target(std::move(target)) {}

    void StartSceneLoad(const std::string& from, const std::string& to) override {
        if (const auto target = _target()) target->StartSceneLoad(from, to);
    }
    void CompleteSceneLoad(const std::string& from, const std::string& to, std::int32_t ms) override {
        if (const auto target = _target()) target->CompleteSceneLoad(from, to, ms);
    }

private:
    std::function<std::shared_ptr<ISceneTelemetry>()> _target;
};

class SceneLoaderInstaller : public zarvo::MonoInstaller {
public:
    void InstallBindings(zarvo::IContainer& container) override;
};

}  // namespace skyrend::app
