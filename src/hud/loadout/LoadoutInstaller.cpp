/*
 * Builds the loadout panel from its layout and binds the two objects that work with it,
 * LoadoutView and JoinLoadoutPick. The panel's parts are taken first, then the tweens are made
 * available, then the slots' own installers run, because their cards pull tweens from the
 * container. The view gets its signals and services from the container, and reads changing state
 * such as the local player, gamepad and time through small functions that ask afresh at each call.
 */
#include "hud/loadout/LoadoutInstaller.h"

#include <string>
#include <vector>

#include "app/boot/Telemetry.h"
#include "data/caches/PlayerCache.h"
#include "engine/Console.h"
#include "engine/Time.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiSystem.h"
#include "foundation/di/BindHelpers.h"
#include "foundation/util/ITween.h"
#include "foundation/util/TweenInstaller.h"
#include "game/entities/PlayerEntity.h"
#include "hud/gameplay/HudLayouts.h"
#include "hud/loadout/JoinLoadoutPick.h"
#include "hud/loadout/LoadoutSlotInstaller.h"
#include "hud/loadout/LoadoutSlotView.h"
#include "hud/loadout/LoadoutView.h"
#include "online/client/ISkyrendClientService.h"

namespace skyrend::hud {

void LoadoutInstaller::InstallBindings(zarvo::IContainer& container, engine::GameObject& hudRoot,
                                       const HudLayouts& layouts) {
    LoadoutCollection collection;
    engine::ui::CanvasGroup* group = nullptr;
    LoadoutPanelParts parts;
    // When the layout gives no panel or its parts cannot be taken, the collection stays empty and
    // the group null. The view is still bound below, with no slots.
    if (engine::GameObject* panel = layouts.Instantiate(Layout, hudRoot.GetTransform());
        panel != nullptr && TakeParts(*panel, parts)) {
        group = parts.Group;
        for (LoadoutSlotView* slot : parts.Slots) collection.Slots.push_back(slot);
    }
    // The slots' cards fade: each takes tweens of its own from the scene.
    if (!container.Get<zarvo::ITween<float>>())
        hudRoot.AddComponent<zarvo::TweenInstaller>().InstallBindings(container);
    // Runs after the tween binding above, since injecting a card resolves its services from the
    // container. A slot without an installer on its object is passed over.
    for (LoadoutSlotView* slot : collection.Slots)
        if (slot != nullptr)
            if (auto* installer = slot->GetGameObject().GetComponent<LoadoutSlotInstaller>())
                installer->InstallBindings(container);
    // A wrong count is only logged; the slots that were found stay in use.
    if (collection.Slots.size() != SlotCount)
        engine::Console::LogError(std::string("HUD: the layout ") + Layout + " gives " +
                                  std::to_string(collection.Slots.size()) + " loadout slots, not " +
                                  std::to_string(SlotCount));

    // The collection and group are captured by value because they are locals of this function and
    // the factory may run after it has returned.
    zarvo::BindMade<LoadoutView>(container, [collection, group](zarvo::IContainer& c) {
        auto view = std::make_shared<LoadoutView>();
        view->Collection = collection;
        view->PanelGroup = group;
        std::shared_ptr<online::ISkyrendClientService> client = c.Get<online::ISkyrendClientService>();
        view->Match = c.Get<online::ISkyrendClientService>();
        view->GameplayUIStateChanged = c.Get<GameplayUIStateChangeSignal>();
        view->RequestLoadoutSignal = c.Get<vireo::RequestLoadoutSignal>();
        view->RoundChangedSignal = c.Get<online::RoundChangedSignal>();
        view->LoadoutUsedSignal = c.Get<online::LoadoutUsedSignal>();
        view->LoadoutChangedSignal = c.Get<online::LoadoutChangedSignal>();
        view->InGameMenuToggledSignal = c.Get<online::InGameMenuToggledSignal>();
        view->TouchInput = c.Get<input::ITouchInputService>();
        // No value means there is no local player yet, which differs from a player whose loadout
        // list is empty.
        view->LocalPlayer = [client]() -> std::optional<LoadoutView::LocalLoadouts> {
            const game::PlayerEntity* local = client ? client->LocalPlayer() : nullptr;
            if (local == nullptr) return std::nullopt;
            LoadoutView::LocalLoadouts loadouts;
            loadouts.PlayerID = local->PlayerID;
            // The weapon pointers are borrowed from the player's loadouts and may be null, so a
            // reading should be used at once and not stored.
            for (const game::LoadoutInfo& loadout : local->Loadouts)
                loadouts.Loadouts.emplace_back(loadout.PrimaryWeapon.get(), loadout.SecondaryWeapon.get());
            return loadouts;
        };
        std::shared_ptr<engine::ui::UIInputController> ui = c.Get<engine::ui::UIInputController>();
        // Without an input controller the answer is false, so the gamepad is taken not to drive
        // the UI.
        view->GamepadDrivesUI = [ui] {
            return ui && ui->ActiveInput() == engine::ui::UIInputController::InputType::Gamepad;
        };
        // The input system is looked up once, when the view is made; if there is no UI system at
        // that moment, this view gets no gamepad readings later either. The current gamepad is
        // asked for at each call, so one plugged in during the match is found.
        const engine::ui::UiSystem* uiSystem = engine::ui::UiSystem::Current();
        const engine::InputSystem* input = uiSystem != nullptr ? uiSystem->Input() : nullptr;
        view->Gamepad = [input]() -> std::optional<LoadoutView::GamepadReading> {
            const engine::Gamepad* pad = input != nullptr ? input->CurrentGamepad() : nullptr;
            if (pad == nullptr) return std::nullopt;
            // Stick and d-pad are handed over separately, horizontal axis only, with South as a
            // press of this frame and not a held state.
            return LoadoutView::GamepadReading{pad->LeftStick().x, pad->Dpad().x,
                                               pad->WasPressedThisFrame(engine::GamepadButton::South)};
        };
        view->GameTime = [] { return engine::Time::ScaledTime(); };
        view->Telemetry = c.Get<app::ITelemetryService>();
        // Counts as 0 games while the cache, the user data or the profile is missing.
        view->TotalGames = [cache = c.Get<data::PlayerCache>()]() -> std::int32_t {
            const data::UserData* user = cache ? cache->UserData.get() : nullptr;
            return user != nullptr && user->Profile ? user->Profile->TotalGames : 0;
        };
        return view;
    }).NonLazy();

    // Nothing here asks for the pick by type, so it is bound non-lazy to exist and listen for the
    // granted join.
    zarvo::BindMade<JoinLoadoutPick>(container, [](zarvo::IContainer& c) {
        auto pick = std::make_shared<JoinLoadoutPick>();
        pick->RequestLoadoutSignal = c.Get<vireo::RequestLoadoutSignal>();
        pick->JoinRequestGrantedSignal = c.Get<online::JoinRequestGrantedSignal>();
        pick->PostGameTickSignal = c.Get<online::PostGameTickSignal>();
        pick->LoadoutIndex = JoinLoadoutPick::SelectedLoadoutOf(c.Get<online::ISkyrendClientService>());
        return pick;
    }).NonLazy();
}

}  // namespace skyrend::hud
