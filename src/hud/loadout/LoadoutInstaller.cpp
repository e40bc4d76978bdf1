#include "hud/loadout/LoadoutInstaller.h"

#include <string>
#include <vector>

#include "app/boot/BootUi.h"
#include "app/boot/Telemetry.h"
#include "data/caches/PlayerCache.h"
#include "data/staticdata/IDataService.h"
#include "engine/Time.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiSystem.h"
#include "foundation/di/BindHelpers.h"
#include "game/entities/PlayerEntity.h"
#include "hud/loadout/JoinLoadoutPick.h"
#include "hud/loadout/LoadoutSlotView.h"
#include "hud/loadout/LoadoutView.h"
#include "hud/overlays/AnimatedWeaponCard.h"
#include "hud/state/HudSkin.h"
#include "online/client/ISkyrendClientService.h"

namespace skyrend::hud {

namespace {

using app::bootui::Child;

constexpr engine::Color CardColour{0.3f, 0.38f, 0.58f, 1.0f};
constexpr engine::Color SelectedColour{1.0f, 0.82f, 0.2f, 1.0f};
constexpr engine::Color HighlightColour{0.45f, 0.8f, 1.0f, 1.0f};

// A frame drawn behind the slot's face, shown for a look the slot has no animation for.
engine::GameObject& Frame(engine::GameObject& slot, const char* name, engine::Vector2 size,
                          engine::Color colour) {
    engine::GameObject& frame = Child(slot, name, {0.5f, 0.5f}, size, {});
    auto& image = Skinned(frame.AddComponent<engine::ui::Image>(), "HudPanel");
    image.color = colour;
    image.raycastTarget = false;
    frame.SetActive(false);
    return frame;
}

// One weapon's card on its button: the weapon's name and type.
WeaponCard& Card(engine::GameObject& slot, const char* name, float y, engine::ui::Button*& button) {
    engine::GameObject& object = Child(slot, name, {0.5f, 0.5f}, {300.0f, 110.0f}, {0.0f, y});
    auto& backing = Skinned(object.AddComponent<engine::ui::Image>(), "Button");
    backing.color = CardColour;
    button = &object.AddComponent<engine::ui::Button>();
    button->targetGraphic = &backing;
    auto& card = object.AddComponent<WeaponCard>();
    card.NameText = &app::bootui::Label(object, "Name", {290.0f, 60.0f}, {0.0f, 18.0f}, 32);
    card.TypeText = &app::bootui::Label(object, "Type", {290.0f, 40.0f}, {0.0f, -30.0f}, 22);
    return card;
}

}  // namespace

void LoadoutInstaller::InstallBindings(zarvo::IContainer& container, engine::GameObject& hudRoot) {
    engine::GameObject& panel =
        Child(hudRoot, "LoadoutPanel", {0.5f, 0.0f}, {1040.0f, 280.0f}, {0.0f, 200.0f});
    engine::ui::CanvasGroup* group = &panel.AddComponent<engine::ui::CanvasGroup>();
    group->alpha = 0.0f;
    group->blocksRaycasts = false;
    LoadoutCollection collection;
    std::vector<WeaponCard*> cards;
    for (int i = 0; i < SlotCount; ++i) {
        const std::string name = "LoadoutSlot" + std::to_string(i);
        engine::GameObject& object =
            Child(panel, name.c_str(), {0.5f, 0.5f}, {320.0f, 260.0f}, {(i - 1) * 340.0f, 0.0f});
        object.SetActive(false);
        engine::GameObject& selected = Frame(object, "Selected", {336.0f, 276.0f}, SelectedColour);
        engine::GameObject& highlighted = Frame(object, "Highlighted", {328.0f, 268.0f}, HighlightColour);
        auto& face = SkinnedPanel(
            Child(object, "Face", {0.5f, 0.5f}, {320.0f, 260.0f}, {}).AddComponent<engine::ui::Image>());
        auto& slot = object.AddComponent<LoadoutSlotView>();
        slot.SlotButton = &face.GetGameObject().AddComponent<engine::ui::Button>();
        slot.SlotButton->targetGraphic = &face;
        face.GetGameObject().AddComponent<LoadoutSlotHover>().Slot = &slot;
        slot.PrimaryWeaponCard = &Card(object, "Primary", 62.0f, slot.PrimaryButton);
        slot.SecondaryWeaponCard = &Card(object, "Secondary", -62.0f, slot.SecondaryButton);
        cards.push_back(slot.PrimaryWeaponCard);
        cards.push_back(slot.SecondaryWeaponCard);
        slot.SelectedFrame = &selected;
        slot.HighlightedFrame = &highlighted;
        object.SetActive(true);
        collection.Slots.push_back(&slot);
    }

    zarvo::BindMade<LoadoutView>(container, [collection, cards, group](zarvo::IContainer& c) {
        auto view = std::make_shared<LoadoutView>();
        view->Collection = collection;
        view->PanelGroup = group;
        std::shared_ptr<data::IDataService> staticData = c.Get<data::IDataService>();
        for (WeaponCard* card : cards) card->DataService = staticData;
        std::shared_ptr<online::ISkyrendClientService> client = c.Get<online::ISkyrendClientService>();
        view->Match = c.Get<online::ISkyrendClientService>();
        view->GameplayUIStateChanged = c.Get<GameplayUIStateChangeSignal>();
        view->RequestLoadoutSignal = c.Get<vireo::RequestLoadoutSignal>();
        view->RoundChangedSignal = c.Get<online::RoundChangedSignal>();
        view->LoadoutUsedSignal = c.Get<online::LoadoutUsedSignal>();
        view->LoadoutChangedSignal = c.Get<online::LoadoutChangedSignal>();
        view->InGameMenuToggledSignal = c.Get<online::InGameMenuToggledSignal>();
        view->TouchInput = c.Get<input::ITouchInputService>();
        view->LocalPlayer = [client]() -> std::optional<LoadoutView::LocalLoadouts> {
            const game::PlayerEntity* local = client ? client->LocalPlayer() : nullptr;
            if (local == nullptr) return std::nullopt;
            LoadoutView::LocalLoadouts loadouts;
            loadouts.PlayerID = local->PlayerID;
            for (const game::LoadoutInfo& loadout : local->Loadouts)
                loadouts.Loadouts.emplace_back(loadout.PrimaryWeapon.get(), loadout.SecondaryWeapon.get());
            return loadouts;
        };
        std::shared_ptr<engine::ui::UIInputController> ui = c.Get<engine::ui::UIInputController>();
        view->GamepadDrivesUI = [ui] {
            return ui && ui->ActiveInput() == engine::ui::UIInputController::InputType::Gamepad;
        };
        const engine::ui::UiSystem* uiSystem = engine::ui::UiSystem::Current();
        const engine::InputSystem* input = uiSystem != nullptr ? uiSystem->Input() : nullptr;
        view->Gamepad = [input]() -> std::optional<LoadoutView::GamepadReading> {
            const engine::Gamepad* pad = input != nullptr ? input->CurrentGamepad() : nullptr;
            if (pad == nullptr) return std::nullopt;
            return LoadoutView::GamepadReading{pad->LeftStick().x, pad->Dpad().x,
                                               pad->WasPressedThisFrame(engine::GamepadButton::South)};
        };
        view->GameTime = [] { return engine::Time::ScaledTime(); };
        view->Telemetry = c.Get<app::ITelemetryService>();
        view->TotalGames = [cache = c.Get<data::PlayerCache>()]() -> std::int32_t {
            const data::UserData* user = cache ? cache->UserData.get() : nullptr;
            return user != nullptr && user->Profile ? user->Profile->TotalGames : 0;
        };
        return view;
    }).NonLazy();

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
