// The game's composition root: builds the project context from its resource, boots the first scene
// and runs the frame loop until the player quits (Escape, closing the window, Ctrl-C) or the given
// number of frames has run. Opens a window when a display is there; without one, or with
// --headless, it runs on the headless backend.

#include <atomic>
#include <csignal>
#include <cstdlib>
#include <functional>
#include <iostream>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/Application.h"
#include "engine/Console.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Prefab.h"
#include "engine/Resources.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"
#include "engine/headless/HeadlessBackend.h"
#include "engine/input/InputSlot.h"
#include "engine/sdl/SdlBackend.h"
#include "foundation/di/Installers.h"
#include "foundation/di/ProjectContext.h"
#include "foundation/di/SceneContext.h"
#include "foundation/logging/EngineLogger.h"
#include "foundation/logging/LogSettings.h"
#include "foundation/logging/NullCoreLogger.h"
#include "foundation/tickers/ITickable.h"

namespace {

std::atomic<bool> g_interrupted{false};

extern "C" void OnInterrupt(int) {
    g_interrupted.store(true);
}

// Binds the crash-reporting sink and the engine logger, built at install time.
class LoggerInstaller : public zarvo::MonoInstaller {
public:
    void InstallBindings(zarvo::IContainer& container) override {
        auto settings = std::make_shared<zarvo::LogSettings>();
        if (auto build = engine::Resources::LoadJson("Settings/BuildSettings")) {
            auto log = build->find("LogSettings");
            if (log != build->end() && log->is_object()) {
                settings->LogLevel = static_cast<zarvo::LogLevel>(log->value("LogLevel", 15));
                settings->PrintStackTrace = log->value("PrintStackTrace", true);
            }
        }
        auto core = std::make_shared<zarvo::NullCoreLogger>();
        container.Bind<zarvo::ILogSettings>().AsSingle(settings);
        container.Bind<zarvo::ICoreLogger>().AsSingle(core);
        container.Bind<zarvo::IZarvoLog>()
            .AsSingle(std::make_shared<zarvo::EngineLogger>(settings.get(), core.get()))
            .NonLazy();
    }
};

// The closed set of installers the project-context resource may name.
const std::map<std::string, std::function<zarvo::MonoInstaller&(engine::GameObject&)>, std::less<>>&
Installers() {
    static const std::map<std::string, std::function<zarvo::MonoInstaller&(engine::GameObject&)>, std::less<>>
        table{
            {"LoggerInstaller",
             [](engine::GameObject& o) -> zarvo::MonoInstaller& {
                 return o.AddComponent<LoggerInstaller>();
             }},
        };
    return table;
}

void RegisterProjectContext() {
    engine::Resources::RegisterPrefab(
        zarvo::ProjectContext::ProjectContextPath,
        engine::Prefab("ProjectContext", [](engine::GameObject& object) {
            auto& context = object.AddComponent<zarvo::ProjectContext>();
            auto document = engine::Resources::LoadJson(zarvo::ProjectContext::ProjectContextPath);
            if (!document || !document->contains("installers") || !(*document)["installers"].is_array()) {
                engine::Console::LogError("Context/ProjectContext: expected an \"installers\" array");
                return;
            }
            for (const auto& name : (*document)["installers"]) {
                auto entry =
                    name.is_string() ? Installers().find(name.get<std::string>()) : Installers().end();
                if (entry == Installers().end()) {
                    engine::Console::LogError("Context/ProjectContext: unknown installer " + name.dump());
                    context.ListInstaller(nullptr);
                    continue;
                }
                context.ListInstaller(&entry->second(object));
            }
        }));
}

// Ends the run on Ctrl-C or after a number of frames, and reports progress once a second.
class RunControl : public zarvo::ZarvoBehaviour {
public:
    RunControl(long frameLimit, const engine::InputSystem& input) : _frameLimit(frameLimit), _input(input) {}

protected:
    void Update() override {
        ++_frames;
        _sinceReport += engine::Time::UnscaledDeltaTime();
        if (_sinceReport >= 1.0f) {
            _sinceReport = 0;
            Log("Running: {0} frames", _frames);
        }
        if (_input.GetKeyDown(engine::KeyCode::Escape) || g_interrupted.load() ||
            (_frameLimit > 0 && _frames >= _frameLimit)) {
            Log("Stopping after {0} frames", _frames);
            engine::Application::Quit();
        }
    }

private:
    long _frameLimit;
    const engine::InputSystem& _input;
    long _frames = 0;
    float _sinceReport = 0;
};

long ParseFrames(int argc, char** argv) {
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::string_view(argv[i]) == "--frames") return std::strtol(argv[i + 1], nullptr, 10);
    }
    return 0;
}

bool HasFlag(int argc, char** argv, std::string_view flag) {
    for (int i = 1; i < argc; ++i) {
        if (std::string_view(argv[i]) == flag) return true;
    }
    return false;
}

// The headless backend, driving `input` from its (scripted) events.
std::unique_ptr<engine::IPlatformBackend> Headless(engine::InputSystem& input) {
    auto backend = std::make_unique<engine::HeadlessBackend>();
    backend->SetInputDevices(std::make_unique<engine::InputSystemSlot>(input));
    return backend;
}

// The window backend when a display can be opened, else the headless one (said so on the console).
// Either feeds `input`.
std::unique_ptr<engine::IPlatformBackend> ChooseBackend(bool forceHeadless, engine::InputSystem& input) {
    if (forceHeadless) {
        engine::Console::Log("Running headless (--headless): no window");
        return Headless(input);
    }
    std::string error;
    if (auto window = engine::SdlBackend::Create({}, error)) {
        window->AttachInput(input);
        engine::Console::Log("Opened a " + std::to_string(window->Width()) + "x" +
                             std::to_string(window->Height()) + " window (" + std::string(window->Name()) +
                             ")");
        return window;
    }
    engine::Console::LogWarning("No display available (" + error + "); running headless without a window");
    return Headless(input);
}

}  // namespace

int main(int argc, char** argv) {
    std::signal(SIGINT, OnInterrupt);
    std::signal(SIGTERM, OnInterrupt);
    const long frames = ParseFrames(argc, argv);

    engine::InputSystem input;  // outlives the engine and its backend
    engine::EngineConfig config;
    config.backend = ChooseBackend(HasFlag(argc, argv, "--headless"), input);
    engine::Engine engine(std::move(config));
    RegisterProjectContext();
    engine::SceneManager::RegisterScene("Boot", [frames, &input](engine::Scene& scene) {
        auto& object = engine::GameObject::Create("SceneContext", scene);
        object.AddComponent<zarvo::SceneContext>();
        object.AddComponent<RunControl>(frames, input);
    });
    engine::SceneManager::LoadScene("Boot");
    engine.RunRealtime(60);
    return 0;
}
