/*
 * Binds the scene's countdown parts under the interfaces the controller asks for, then binds the
 * controller through a provider that builds it and fills its fields from the same container. The
 * order of these bindings does not matter to the provider, which looks them up only when Create
 * runs.
 */
#include "hud/overlays/CountdownTimerInstaller.h"

#include "foundation/di/Providers.h"
#include "hud/overlays/CountdownTimerController.h"

namespace skyrend::hud {

namespace {

class ControllerProvider final
    : public zarvo::ProviderBase<CountdownTimerController, CountdownTimerController> {
public:
    // Keeps a plain pointer, so the container has to outlive the provider.
    explicit ControllerProvider(zarvo::IContainer& container) : _container(&container) {}
    zarvo::ProviderType Type() const override { return zarvo::ProviderType::AsSingle; }
    bool HasInstance() const override { return false; }
    // The fields are filled before the controller is handed out, because Initialize registers only
    // with the signals it finds set.
    zarvo::ObjectRef Create() override {
        zarvo::IContainer& c = *_container;
        auto controller = std::make_shared<CountdownTimerController>();
        controller->Logger = c.Get<zarvo::IZarvoLog>();
        controller->View = c.Get<ICountdownTimerView>();
        controller->GameTimerChangedSignal = c.Get<online::GameTimerChangedSignal>();
        controller->GameStateChanged = c.Get<online::GameStateChangedSignal>();
        controller->Match = c.Get<online::ISkyrendClientService>();
        controller->TeamCountdownView = c.Get<ITeamCountdown>();
        controller->ModeIntroView = c.Get<IModeIntro>();
        return zarvo::ObjectRef::From<CountdownTimerController>(std::move(controller));
    }

private:
    zarvo::IContainer* _container;
};

}  // namespace

void CountdownTimerInstaller::InstallBindings(zarvo::IContainer& container) {
    if (CountdownView != nullptr) container.Bind<ICountdownTimerView>().AsSingle(*CountdownView);
    if (TeamCountdown != nullptr) container.Bind<ITeamCountdown>().AsSingle(*TeamCountdown);
    if (ModeIntro != nullptr) container.Bind<IModeIntro>().AsSingle(*ModeIntro);
    // Nothing in this installer asks for the controller, so a lazy binding could leave the timer
    // and state signals without a listener.
    container.Bind<CountdownTimerController>()
        .ToFactory<CountdownTimerController>(std::make_shared<ControllerProvider>(container))
        .NonLazy();
}

}  // namespace skyrend::hud
