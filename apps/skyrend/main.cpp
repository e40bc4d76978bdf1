// The game's entry: registers the composition (the project context built from its resource, the
// scenes), starts on "Boot" and runs the frame loop in real time until the player quits (Escape outside a
// match or a message box, closing the window, Ctrl-C) or the given number of frames has run. Opens a window
// when a display is there; without one, or with --headless, it runs on the headless backend. Its content is
// the installed folder the packer publishes, unless SKYREND_CONTENT_DIR names another. A deep link given with
// --link goes to a game already running (through its link socket, and this start ends), else through the
// game's strict link parser once the project is up, and is carried out when the menus arrive home. The
// running game takes the links of later starts the same way. With --netcode-selftest it runs the netcode
// engine's self-tests instead of the game and exits with their result; --preview NAME starts on a
// developer scene instead of "Boot", and an unknown name is refused with the known ones.

#include <atomic>
#include <charconv>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "BuildPaths.h"
#include "app/audio/PublishedAudio.h"
#include "devtools/netcode_checks/SelfTestRun.h"
#include "devtools/previews/Previews.h"
#include "effects/GamePhysics.h"
#include "engine/Application.h"
#include "engine/Console.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/SceneManager.h"
#include "engine/animation/AnimationSlot.h"
#include "engine/audio/AudioSlot.h"
#include "engine/audio/AudioSystem.h"
#include "engine/headless/HeadlessBackend.h"
#include "engine/input/InputSlot.h"
#include "engine/physics/PhysicsSlot.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/sdl/SdlBackend.h"
#include "engine/ui/UiSystem.h"
#include "foundation/di/IContainer.h"
#include "foundation/di/ProjectContext.h"
#include "platform/deeplinks/LinkSocket.h"
#include "skyrend/composition/Composition.h"
#include "skyrend/composition/RunControl.h"
#include "skyrend/composition/ShippedBundleData.h"
#include "ui/overlays/DeepLinkController.h"

namespace {

std::atomic<bool> g_interrupted{false};

extern "C" void OnInterrupt(int) {
    g_interrupted.store(true);
}

constexpr const char* Usage =
    "usage: skyrend [--frames N] [--headless] [--link URI] [--netcode-selftest [NAME]] [--preview NAME]\n"
    "  --frames N   stop cleanly after N frames (0 or absent: run until quit)\n"
    "  --headless   no window (the game falls back to it by itself without a display)\n"
    "  --link URI   a deep link to carry out in the menus (skyrend://...)\n"
    "  --netcode-selftest [NAME]  run the netcode self-test NAME (all without one) over loopback UDP\n"
    "               and exit, non-zero when one fails\n"
    "  --preview NAME  open a developer preview or test scene instead of the game\n"
    "  --help       this text\n";

struct Options {
    long frames = 0;
    bool headless = false;
    bool help = false;
    std::optional<std::string> link;
    bool netcodeSelfTest = false;
    std::optional<std::string> netcodeSelfTestName;
    std::optional<std::string> preview;
};

// The command line, or the reason it was refused.
std::optional<Options> ParseOptions(int argc, char** argv, std::string& error) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg(argv[i]);
        if (arg == "--help" || arg == "-h") {
            options.help = true;
        } else if (arg == "--headless") {
            options.headless = true;
        } else if (arg == "--frames") {
            const std::string_view value = i + 1 < argc ? std::string_view(argv[++i]) : std::string_view();
            const auto [end, status] =
                std::from_chars(value.data(), value.data() + value.size(), options.frames);
            if (value.empty() || status != std::errc() || end != value.data() + value.size() ||
                options.frames < 0) {
                error = "--frames needs a whole number of frames, 0 or more";
                return std::nullopt;
            }
        } else if (arg == "--link") {
            if (i + 1 >= argc || *argv[i + 1] == '\0') {
                error = "--link needs a link";
                return std::nullopt;
            }
            options.link = argv[++i];
        } else if (arg == "--netcode-selftest") {
            options.netcodeSelfTest = true;
            if (i + 1 < argc && !std::string_view(argv[i + 1]).starts_with("--"))
                options.netcodeSelfTestName = argv[++i];
        } else if (arg == "--preview") {
            if (i + 1 >= argc || *argv[i + 1] == '\0') {
                error = "--preview needs a name";
                return std::nullopt;
            }
            options.preview = argv[++i];
        } else {
            error = "unknown option: " + std::string(arg);
            return std::nullopt;
        }
    }
    return options;
}

// Once the project is built: listens for the links of later starts and hands the launch's deep link (if
// any) to the project's link controller, which checks it and logs a refusal; then goes.
class LaunchLink final : public engine::MonoBehaviour {
public:
    explicit LaunchLink(std::optional<std::string> link) : _link(std::move(link)) {}

protected:
    void Update() override {
        if (!zarvo::ProjectContext::Ready()) return;
        if (const auto links =
                zarvo::ProjectContext::ProjectContainer().Get<skyrend::ui::DeepLinkController>()) {
            links->ListenForSecondStarts(
                skyrend::platform::LinkSocket::PathIn(skyrend::platform::LinkSocket::DefaultFolder()));
            if (_link) links->ProcessDeepLink(*_link);
        }
        engine::Object::Destroy(GetGameObject());
    }

private:
    std::optional<std::string> _link;
};

// The headless backend, driving `input` from its (scripted) events and running `audio`.
std::unique_ptr<engine::IPlatformBackend> Headless(engine::InputSystem& input, engine::AudioSystem& audio) {
    auto backend = std::make_unique<engine::HeadlessBackend>();
    backend->SetInputDevices(std::make_unique<engine::InputSystemSlot>(input));
    backend->SetAudioOutput(std::make_unique<engine::AudioSystemSlot>(audio));
    return backend;
}

// The window backend when a display can be opened, else the headless one (said so on the console).
// Either feeds `input`.
std::unique_ptr<engine::IPlatformBackend> ChooseBackend(bool forceHeadless, engine::InputSystem& input,
                                                        engine::AudioSystem& audio) {
    if (forceHeadless) {
        engine::Console::Log("Running headless (--headless): no window");
        return Headless(input, audio);
    }
    std::string error;
    if (auto window = engine::SdlBackend::Create({}, error)) {
        window->AttachInput(input);
        window->SetAudioOutput(std::make_unique<engine::AudioSystemSlot>(audio));
        engine::Console::Log("Opened a " + std::to_string(window->Width()) + "x" +
                             std::to_string(window->Height()) + " window (" + std::string(window->Name()) +
                             ")");
        return window;
    }
    engine::Console::LogWarning("No display available (" + error + "); running headless without a window");
    return Headless(input, audio);
}

// Why the content folder cannot be played from, or empty when it can.
std::string ContentProblem(const std::filesystem::path& folder) {
    std::error_code error;
    if (!std::filesystem::is_directory(folder, error)) return "is missing or not a folder";
    if (std::filesystem::is_empty(folder, error)) return "is empty";
    if (error) return "cannot be read (" + error.message() + ")";
    return {};
}

}  // namespace

int main(int argc, char** argv) {
    // Before anything reads the content root: the engine's own default is the source content folder.
    if (const char* content = std::getenv("SKYREND_CONTENT_DIR"); content == nullptr || *content == '\0') {
        setenv("SKYREND_CONTENT_DIR", SKYREND_INSTALLED_CONTENT_DIR, 1);
    }
    std::signal(SIGINT, OnInterrupt);
    std::signal(SIGTERM, OnInterrupt);
    std::string optionError;
    const std::optional<Options> options = ParseOptions(argc, argv, optionError);
    if (!options) {
        std::cerr << "skyrend: " << optionError << "\n" << Usage;
        return 2;
    }
    if (options->help) {
        std::cout << Usage;
        return 0;
    }
    if (options->netcodeSelfTest)
        return vireo::debug::RunNetcodeSelfTests(options->netcodeSelfTestName, std::cout, std::cerr);
    if (options->preview && !skyrend::devtools::IsPreviewName(*options->preview)) {
        std::cerr << "skyrend: " << skyrend::devtools::UnknownPreviewError(*options->preview) << "\n";
        return 2;
    }
    if (options->link &&
        skyrend::platform::LinkSocket::Send(
            skyrend::platform::LinkSocket::PathIn(skyrend::platform::LinkSocket::DefaultFolder()),
            *options->link)) {
        std::cout << "skyrend: the link went to the game already running\n";
        return 0;
    }
    const long frames = options->frames;
    const std::filesystem::path content = engine::Application::ContentPath();
    if (const std::string problem = ContentProblem(content); !problem.empty()) {
        std::cerr << "skyrend: the content folder " << content.string() << ' ' << problem << "\n";
        return 1;
    }

    engine::InputSystem input;  // outlives the engine and its backend
    const bool headless = options->headless;
    // Outlives the engine too; silent (no device) when headless.
    const std::unique_ptr<engine::AudioSystem> audio = skyrend::app::MakeGameAudio(headless);
    // Ragdolls and gibs fall in it; it outlives the engine, which steps it after each fixed update.
    engine::PhysicsWorld physics;
    // Every animator and director of the game; it outlives the engine, which advances it each frame.
    engine::AnimationSystem animation;
    engine::EngineConfig config;
    config.backend = ChooseBackend(headless, input, *audio);
    config.physics = std::make_unique<engine::PhysicsWorldSlot>(physics);
    config.animation = std::make_unique<engine::AnimationSystemSlot>(animation);
    auto ui = std::make_unique<engine::ui::UiSystem>();  // lays out and draws the canvases of every scene
    ui->SetInput(&input);                                // the UI's pointer and the game's keys
    config.ui = std::move(ui);
    engine::Engine engine(std::move(config));
    skyrend::app::SetEngineAudio(audio.get());
    skyrend::effects::SetGamePhysics(&physics);
    skyrend::app::RegisterComposition();
    auto& control = engine::GameObject::Create("RunControl");
    control.AddComponent<skyrend::app::RunControl>(frames, input, g_interrupted);
    engine::Object::DontDestroyOnLoad(control);
    auto& link = engine::GameObject::Create("LaunchLink");
    link.AddComponent<LaunchLink>(options->link);
    engine::Object::DontDestroyOnLoad(link);
    // A developer scene in place of the shipped flow, when one was asked for.
    const std::optional<std::string> preview =
        options->preview ? skyrend::devtools::PreparePreview(
                               *options->preview, {.BundlePlatform = skyrend::app::BundlePlatformName()})
                         : std::nullopt;
    engine::SceneManager::LoadScene(preview.value_or("Boot"));
    engine.RunRealtime(60);
    return 0;
}
