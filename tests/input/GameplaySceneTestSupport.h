#pragma once
// The gameplay scene as the input sees it, for the scene-input tests of the input and the HUD: a headless
// engine whose scripted events reach an input system, a scene container with a client service and the
// match's signals, and a local pawn's facade presenting the client pawn.

#include <initializer_list>
#include <memory>
#include <typeindex>

#include "engine/Engine.h"
#include "engine/headless/HeadlessBackend.h"
#include "engine/input/InputSlot.h"
#include "engine/input/InputSystem.h"
#include "foundation/di/Container.h"
#include "input/GameplayInputInstaller.h"
#include "input/InputTestSupport.h"
#include "online/client/ClientServiceSignals.h"
#include "online/client/SkyrendClientService.h"
#include "support/RecordingLog.h"
#include "support/online/FakeClientService.h"

namespace skyrend::input::test {

// The local pawn as the client service announces it.
using PawnFacadeDouble = online::test::FakeClientPawn;

class GameplayInputScene {
public:
    engine::InputSystem input;
    engine::HeadlessBackend* backend = nullptr;
    // Before the container, which needs a running engine.
    std::unique_ptr<engine::Engine> engine = MakeEngine();
    std::shared_ptr<skyrend::test::RecordingLog> log = std::make_shared<skyrend::test::RecordingLog>();
    zarvo::Container container;
    std::shared_ptr<online::SkyrendClientService> service =
        std::make_shared<online::SkyrendClientService>(online::ClientServiceSignals::MakeAll());
    // The HUD's menu visibility, as the scene binds it.
    std::shared_ptr<test::FakeMenus> menus = std::make_shared<test::FakeMenus>();

    GameplayInputScene() {
        container.Bind<zarvo::IZarvoLog>().AsSingle(std::shared_ptr<zarvo::IZarvoLog>(log));
        container.Bind<online::ISkyrendClientService>().AsSingle(
            std::shared_ptr<online::ISkyrendClientService>(service));
        container.BindSelf<online::LocalPawnCreatedSignal>();
        container.BindSelf<online::LocalPawnDestroyedSignal>();
        container.BindSelf<online::PauseStateChangedSignal>();
        container.Bind<IMenuVisibility>().AsSingle(std::shared_ptr<IMenuVisibility>(menus));
        container.BindSelf<GameplayUIPhaseSignal>();
    }

    template <class S, class... A>
    void Fire(const A&... args) {
        container.Get<S>()->Fire(args...);
    }
    void Frame(std::initializer_list<engine::PlatformEvent> events = {}) {
        for (const engine::PlatformEvent& e : events) backend->QueueEvent(e);
        engine->Step(1.0f / 60.0f);
    }

private:
    std::unique_ptr<engine::Engine> MakeEngine() {
        auto headless =
            std::make_unique<engine::HeadlessBackend>(engine::HeadlessBackend::Options{1280, 720, true});
        backend = headless.get();
        backend->SetInputDevices(std::make_unique<engine::InputSystemSlot>(input));
        engine::EngineConfig config;
        config.backend = std::move(headless);
        return std::make_unique<engine::Engine>(std::move(config));
    }
};

}  // namespace skyrend::input::test
