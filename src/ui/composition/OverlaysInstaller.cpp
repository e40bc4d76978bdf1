/*
 * Builds the overlay layer that holds the pop-ups, spinner, blocker and blocking message, and
 * binds its parts one by one. OverlayLayer::Make instantiates a single layout, finds the parts in
 * it, fills in their services and initialises them. A missing engine or layout gives a layer with
 * null parts instead of a failure, so users of the layer test what they take from it. The helper
 * functions hold the layer weakly and do nothing, or return null, once it is gone.
 */
#include "ui/composition/OverlaysInstaller.h"

#include "app/audio/AudioEventLibrary.h"
#include "app/audio/AudioService.h"
#include "app/boot/BootUi.h"
#include "app/boot/MessageBox.h"
#include "data/caches/ApplicationSignals.h"
#include "data/caches/UserSettingsData.h"
#include "data/webservices/OfflineAPIService.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/text/TextLayout.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "foundation/di/BindHelpers.h"
#include "foundation/di/ContainerRef.h"
#include "foundation/di/IContainer.h"
#include "foundation/util/ILocalization.h"
#include "hud/ingamemenu/InGameMenu.h"
#include "netcode/service/IBlockingMessage.h"
#include "netcode/service/ISceneLoader.h"
#include "online/matchmaking/MatcherSignals.h"
#include "ui/account/AccountComponents.h"
#include "ui/composition/UiLayoutsInstaller.h"
#include "ui/home/HowToPlay.h"
#include "ui/home/LobbyComponents.h"
#include "ui/layout/UiLayouts.h"
#include "ui/overlays/BlockingMessage.h"
#include "ui/overlays/EnterAliasName.h"
#include "ui/overlays/MessageBoxView.h"
#include "ui/overlays/OtherMenuSystem.h"
#include "ui/overlays/OverlayCanvas.h"
#include "ui/overlays/Spinner.h"
#include "ui/social/SquadComponents.h"

namespace skyrend::ui {

// The toast can be gone in two ways, with the layer released or with the engine object destroyed
// while the layer remains. Both give null.
BlockingMessage* OverlayToast(const std::weak_ptr<OverlayLayer>& overlays) {
    const std::shared_ptr<OverlayLayer> layer = overlays.lock();
    return layer ? engine::AliveOrNull(layer->Message) : nullptr;
}

// Prefers the layouts already bound. Otherwise it makes a private set in which any font name gives
// the default font. That set keeps a pointer to the container, which must therefore outlive it.
std::shared_ptr<UiLayouts> OverlayLayouts(zarvo::IContainer& container) {
    if (auto bound = container.Get<UiLayouts>()) return bound;
    UiBuildServices services;
    services.Fonts = [](std::string_view) { return engine::Font::Default(); };
    services.Container = &container;
    auto layouts = std::make_shared<UiLayouts>(std::move(services));
    RegisterComposedUiComponents(layouts->Registry(), container);
    return layouts;
}

namespace {

// The published events the message box's answers play.
constexpr std::string_view ConfirmSound = "UiConfirm";
constexpr std::string_view CancelSound = "UiBack";

}  // namespace

// Returns a layer in every case, filled as far as the build got: nothing without an engine, only
// Layouts when the overlay layout fails, and otherwise whichever parts the layout contains.
std::shared_ptr<OverlayLayer> OverlayLayer::Make(zarvo::IContainer& container) {
    auto layer = std::make_shared<OverlayLayer>();
    if (engine::Engine::Current() == nullptr) return layer;
    layer->Layouts = OverlayLayouts(container);

    // The one message box is drawn from its layout from its first Show on.
    if (const auto box = container.Get<app::MessageBox>()) {
        // The maker shares ownership of the layouts, so they last as long as the box may still
        // need to build its view.
        box->SetViewMaker([layouts = layer->Layouts](const std::shared_ptr<app::MessageBox>& shown) {
            return static_cast<app::MessageBoxView*>(MessageBoxView::Build(shown, *layouts));
        });
        // A box shown before the maker was set gets its view now, without waiting for another
        // Show.
        if (box->Shown()) box->EnsureView();
        const auto audio = container.Get<app::AudioService>();
        const auto events = container.Get<app::AudioEventLibrary>();
        if (audio && events) {
            // The two events are looked up once, here. One that was not found stays null, and that
            // answer is then silent.
            box->SetAnswerSound(
                [audio, ok = events->Find(ConfirmSound), cancel = events->Find(CancelSound)](bool confirm) {
                    if (const auto& sound = confirm ? ok : cancel) audio->Play(sound.get(), nullptr, false);
                });
        }
    }

    engine::GameObject& canvas = MakeOverlayCanvas("Overlays", SortingOrder);
    engine::GameObject* root = layer->Layouts->Instantiate(Layout, canvas.GetTransform());
    if (root == nullptr) return layer;

    const auto localization = container.Get<zarvo::ILocalization>();
    const auto reload = container.Get<data::ApplicationReloadSignal>();
    const auto scenes = container.Get<vireo::ISceneLoader>();
    layer->Menus = root->GetComponentInChildren<OtherMenuSystem>(true);
    layer->BusySpinner = root->GetComponentInChildren<Spinner>(true);
    layer->Blocker = root->GetComponentInChildren<SpinnerBlocker>(true);
    layer->Message = root->GetComponentInChildren<BlockingMessage>(true);
    if (OtherMenuSystem* menus = layer->Menus) {
        menus->OpenedSignal = container.Get<OtherMenuOpenedSignal>();
        menus->ClosedSignal = container.Get<OtherMenuClosedSignal>();
        menus->ApplicationReloadSignal = reload;
        menus->SceneLoader = scenes;
        // A plain pointer, so the layer's shared Layouts must stay alive for as long as the pop-up
        // system uses it.
        menus->Layouts = layer->Layouts.get();
        // The pop-ups this build has, each by its class.
        menus->RegisterMenu<EnterAliasName>("EnterAliasName");
        RegisterAccountPopups(*menus);
        // Comes last, after the signals, the layouts and the pop-up classes are in place. The
        // parts below follow the same order, fields first and Initialize after.
        menus->Initialize();
    }
    if (BlockingMessage* message = layer->Message) {
        message->Localization = localization;
        message->RequestingGameFailedSignal = container.Get<online::RequestingGameFailedSignal>();
        message->SceneLoader = scenes;
        message->Initialize();
    }
    if (SpinnerBlocker* blocker = layer->Blocker) {
        blocker->Localization = localization;
        blocker->SceneLoader = scenes;
        blocker->Initialize();
    }
    if (Spinner* spinner = layer->BusySpinner) {
        spinner->ApplicationReloadSignal = reload;
        spinner->SceneLoader = scenes;
        spinner->Localization = localization;
        // The message was initialised above, before the spinner receives it. It is null when the
        // layout has no blocking message.
        spinner->Message = layer->Message;
        spinner->Initialize();
    }
    return layer;
}

namespace {

// A part of the layer, bound without ownership (the layer's objects live for the whole run).
template <class T>
void BindPart(zarvo::IContainer& container, T* OverlayLayer::*part) {
    // The member pointer picks the part, and T follows from it: &OverlayLayer::Menus binds
    // OtherMenuSystem. Asking for a part builds the layer if needed, and a part the layout lacks
    // resolves to null. The pointer handed out does not delete the object.
    zarvo::BindMade<T>(container, [part](zarvo::IContainer& c) -> std::shared_ptr<T> {
        T* object = (*c.Build<OverlayLayer>()).*part;
        return object != nullptr ? zarvo::Unowned(*object) : nullptr;
    });
}

}  // namespace

std::function<void(bool, SpinnerTarget*)> OverlaySpinner(std::weak_ptr<OverlayLayer> overlays) {
    return [overlays = std::move(overlays)](bool spinning, SpinnerTarget* target) {
        // The layer is locked anew on each call, so the returned function may outlive it; calls
        // made after the layer or the spinner is gone do nothing.
        const auto held = overlays.lock();
        Spinner* spinner = held ? held->BusySpinner : nullptr;
        if (spinner != nullptr && engine::IsAlive(spinner)) spinner->SetIsSpinning(spinning, target, true);
    };
}

std::function<bool()> BackendAvailable(const std::shared_ptr<data::IAPIService>& api,
                                       std::shared_ptr<data::UserSettingsData> settings) {
    // Whether there is a backend is settled once, here, while OfflineMode is read on each call.
    // With an online service the function gives true, then false as soon as the player turns
    // OfflineMode on. With no service or the offline one it stays false, and missing settings
    // count as not offline.
    const bool backend = api && dynamic_cast<const data::OfflineAPIService*>(api.get()) == nullptr;
    return
        [backend, settings = std::move(settings)] { return backend && !(settings && settings->OfflineMode); };
}

namespace {

// The in-match bar's how-to-play button opens the menus' guide on the run's pop-up layer.
class OverlayHowToPlay final : public hud::IHowToPlayPopup {
public:
    explicit OverlayHowToPlay(zarvo::IContainer& container) : _container(container) {}
    void OpenHowToPlay() override {
        // Does nothing when the container yields no pop-up system.
        if (const auto popups = Popups(_container)) popups->Open<HowToPlayTutorialPopup>();
    }

private:
    zarvo::IContainer& _container;  // the project's, which outlives the binding
};

}  // namespace

void OverlaysInstaller::InstallBindings(zarvo::IContainer& container) {
    // Both signals are bound ahead of the layer, because Make fetches them from the container for
    // the pop-up system.
    container.Bind<OtherMenuOpenedSignal>().AsSingle(std::make_shared<OtherMenuOpenedSignal>());
    container.Bind<OtherMenuClosedSignal>().AsSingle(std::make_shared<OtherMenuClosedSignal>());
    InstallSquadProjectBindings(container);
    zarvo::BindMade<OverlayLayer>(container, [](zarvo::IContainer& c) {
        return OverlayLayer::Make(c);
    }).NonLazy();
    BindPart(container, &OverlayLayer::Menus);
    BindPart(container, &OverlayLayer::BusySpinner);
    BindPart(container, &OverlayLayer::Blocker);
    BindPart(container, &OverlayLayer::Message);
    // The interface resolves to the same object as BlockingMessage, not to a second one.
    zarvo::BindAlias<vireo::IBlockingMessage, BlockingMessage>(container);
    zarvo::BindMade<hud::IHowToPlayPopup>(
        container, [project = &container](zarvo::IContainer&) -> std::shared_ptr<hud::IHowToPlayPopup> {
            // Uses the container these bindings are installed in and ignores the one passed to the
            // factory.
            return std::make_shared<OverlayHowToPlay>(*project);
        });
}

}  // namespace skyrend::ui
