#include "ui/showcase/ShowcaseComponents.h"

#include <array>
#include <sstream>
#include <string_view>
#include <utility>

#include "app/scenes/SceneSignals.h"
#include "data/caches/AlertService.h"
#include "data/caches/PlayerCache.h"
#include "data/caches/PlayerCacheSignals.h"
#include "data/staticdata/IDataService.h"
#include "data/staticdata/Weapon.h"
#include "data/webservices/ClientAPIService.h"
#include "data/webservices/ProfileData.h"
#include "data/webservices/UserData.h"
#include "engine/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "foundation/di/IContainer.h"
#include "foundation/di/Installers.h"
#include "foundation/util/CustomColors.h"
#include "ui/layout/UiLayoutBuilder.h"
#include "ui/overlays/AutoRefreshingAlertUI.h"
#include "ui/overlays/EnterAliasName.h"
#include "ui/overlays/OverlaysInstaller.h"
#include "ui/overlays/PlayerRows.h"
#include "ui/overlays/Spinner.h"
#include "ui/showcase/CardView.h"
#include "ui/showcase/ItemSpriteLoader.h"
#include "ui/showcase/MenuAvatarView.h"
#include "ui/showcase/MenuModelView.h"
#include "ui/showcase/MenuPilotStage.h"
#include "ui/showcase/WeaponCard.h"
#include "ui/widgets/PressedButton.h"

namespace skyrend::ui {

namespace {

using json = nlohmann::json;

constexpr std::array<std::pair<std::string_view, data::AlertType>, 9> AlertNames{{
    {"WeaponType", data::AlertType::WeaponType},
    {"Weapon", data::AlertType::Weapon},
    {"Avatar", data::AlertType::Avatar},
    {"JetTrail", data::AlertType::JetTrail},
    {"Perk", data::AlertType::Perk},
    {"Badge", data::AlertType::Badge},
    {"Skin", data::AlertType::Skin},
    {"SquadChatMessage", data::AlertType::SquadChatMessage},
    {"Medal", data::AlertType::Medal},
}};

// "Weapon,Perk": the kinds in order; an unknown name is left out.
std::vector<data::AlertType> AlertTypes(const std::string& names) {
    std::vector<data::AlertType> types;
    std::stringstream list(names);
    for (std::string name; std::getline(list, name, ',');) {
        name.erase(0, name.find_first_not_of(' '));
        name.erase(name.find_last_not_of(' ') + 1);
        for (const auto& [known, type] : AlertNames)
            if (known == name) types.push_back(type);
    }
    return types;
}

void BuildCardView(engine::GameObject& object, const json& fields, UiBuildContext& context) {
    auto& card = object.AddComponent<CardView>();
    card.SpritePlaceholder = context.Sprite(fields, "Placeholder");
    card.Visuals = context.Injected<app::IVisualDataService>();
    card.Items = context.Injected<IMenuItems>();
    context.Defer([&card, &context, fields] {
        card.CardImage = context.ComponentField<engine::ui::Image>(fields, "Image");
        card.Background = context.ComponentField<engine::ui::Image>(fields, "Background");
        card.Name = context.ComponentField<engine::ui::Text>(fields, "Name");
        card.TypeIcon = context.ComponentField<engine::ui::Image>(fields, "TypeIcon");
        card.CategoryName = context.ComponentField<engine::ui::Text>(fields, "CategoryName");
    });
}

void BuildWeaponCard(engine::GameObject& object, const json& fields, UiBuildContext& context) {
    auto& card = object.AddComponent<WeaponCard>();
    card.Items = context.Injected<IMenuItems>();
    card.Visuals = context.Injected<app::IVisualDataService>();
    card.CustomColors = context.Injected<zarvo::CustomColors>();
    context.Defer([&card, &context, fields] {
        card.CardViewRef = context.ComponentField<CardView>(fields, "CardView");
        card.WeaponFamilyName = context.ComponentField<engine::ui::Text>(fields, "FamilyName");
        card.WeaponModName = context.ComponentField<engine::ui::Text>(fields, "ModName");
        card.FamilyNameBar = context.ComponentField<engine::ui::Image>(fields, "NameBar");
        card.CardStroke = context.ComponentField<engine::ui::Image>(fields, "Stroke");
    });
}

void BuildPerkCardGroup(engine::GameObject& object, const json& fields, UiBuildContext& context) {
    auto& group = object.AddComponent<PerkCardGroupView>();
    context.Defer([&group, &context, fields] {
        group.Button1 = context.ComponentField<PressedButton>(fields, "Button1");
        group.Button2 = context.ComponentField<PressedButton>(fields, "Button2");
        group.Button3 = context.ComponentField<PressedButton>(fields, "Button3");
        group.Card1 = context.ComponentField<CardView>(fields, "Card1");
        group.Card2 = context.ComponentField<CardView>(fields, "Card2");
        group.Card3 = context.ComponentField<CardView>(fields, "Card3");
    });
}

void BuildFriendUI(engine::GameObject& object, const json& fields, UiBuildContext& context) {
    auto& row = object.AddComponent<FriendUI>();
    row.CustomColors = context.Injected<zarvo::CustomColors>();
    context.Defer([&row, &context, fields] {
        row.BadgeImage = context.ComponentField<engine::ui::Image>(fields, "Badge");
        row.OnlineStatusImage = context.ComponentField<engine::ui::Image>(fields, "OnlineStatus");
        row.RarityFrame = context.ComponentField<engine::ui::Image>(fields, "RarityFrame");
        row.NameText = context.ComponentField<engine::ui::Text>(fields, "Name");
        row.PlayerID = context.ComponentField<engine::ui::Text>(fields, "PlayerID");
    });
}

void BuildEnterAliasName(engine::GameObject& object, const json& fields, UiBuildContext& context) {
    auto& popup = object.AddComponent<EnterAliasName>();
    popup.APIService = context.Injected<data::ClientAPIService>();
    popup.PlayerCache = context.Injected<data::PlayerCache>();
    popup.NameChangedSignal = context.Injected<data::NameChangedSignal>();
    popup.Message = context.Injected<IMenuToast>();
    context.Defer(
        [&popup, &context, fields, layer = std::weak_ptr<OverlayLayer>(context.Injected<OverlayLayer>())] {
            // The OK button's request spins the overlay layer's busy spinner over it, with its input blocker.
            popup.Spinner = [layer,
                             target = engine::ObjectRef<SpinnerTarget>(
                                 context.ComponentField<SpinnerTarget>(fields, "OkSpinner"))](bool spinning) {
                const auto held = layer.lock();
                Spinner* spinner = held ? held->BusySpinner : nullptr;
                if (spinner != nullptr && engine::IsAlive(spinner))
                    spinner->SetIsSpinning(spinning, target.Get(), true);
            };
            popup.TitleText = context.ComponentField<engine::ui::Text>(fields, "Title");
            popup.DescriptionText = context.ComponentField<engine::ui::Text>(fields, "Description");
            popup.OkButton = context.ComponentField<engine::ui::Button>(fields, "Ok");
            popup.InputField = context.ComponentField<engine::ui::InputField>(fields, "Input");
        });
}

// The profile's pilot with the primary weapon of its first loadout; a profile without loadouts (an offline
// start) holds the first weapon the pilots can draw. None before the profile is known.
std::optional<StagePilot> ProfilePilot(const data::PlayerCache& cache, const data::IDataService* data,
                                       const IMenuPilots* pilots) {
    const std::shared_ptr<data::UserData> user = cache.UserData;
    if (!user || !user->Profile) return std::nullopt;
    StagePilot pilot{.AvatarID = user->Profile->AvatarID};
    if (user->Loadouts && !user->Loadouts->empty() && user->Loadouts->front() &&
        user->Loadouts->front()->PrimaryID > 0) {
        pilot.WeaponID = user->Loadouts->front()->PrimaryID;
    } else if (data != nullptr && pilots != nullptr) {
        if (const auto weapons = data->Weapons()) {
            for (const auto& weapon : *weapons) {
                if (weapon && pilots->HasWeaponVisual(weapon->ID)) {
                    pilot.WeaponID = weapon->ID;
                    break;
                }
            }
        }
    }
    return pilot;
}

void BuildPilotStage(engine::GameObject& object, const json& fields, UiBuildContext& context) {
    MenuPilotStage& stage = AddPilotStage(object, fields, context);
    MenuAvatarShowcase& showcase = *stage.Showcase;
    stage.MenuChangedSignal = context.Injected<app::MenuChangedSignal>();
    if (const auto cache = context.Injected<data::PlayerCache>())
        stage.ProfilePilot =
            [weak = std::weak_ptr<data::PlayerCache>(cache),
             data = std::weak_ptr<data::IDataService>(context.Injected<data::IDataService>()),
             pilots = std::weak_ptr<IMenuPilots>(showcase.Pilots)]() -> std::optional<StagePilot> {
            const auto held = weak.lock();
            return held ? ProfilePilot(*held, data.lock().get(), pilots.lock().get()) : std::nullopt;
        };
}

}  // namespace

MenuPilotStage& AddPilotStage(engine::GameObject& object, const json& fields, UiBuildContext& context) {
    auto& showcase = object.AddComponent<MenuAvatarShowcase>();
    showcase.Pilots = context.Injected<IMenuPilots>();
    showcase.Routines = context.Injected<zarvo::CoroutineStarter>();
    // Drags anywhere on the stage turn the pilot.
    object.AddComponent<engine::ui::InvisibleRaycastTarget>();
    auto& stage = object.AddComponent<MenuPilotStage>();
    stage.Showcase = &showcase;
    stage.StandHeight = UiBuildContext::Number(fields, "StandHeight", stage.StandHeight);
    if (engine::GameObject* floor = context.NodeField(fields, "Floor"))
        stage.Floor = floor->GetComponent<engine::ui::RectTransform>();
    return stage;
}

void RegisterShowcaseComponents(UiComponentRegistry& registry) {
    registry.Register("CardView", &BuildCardView);
    registry.Register("ItemSpriteLoader",
                      [](engine::GameObject& object, const json&, UiBuildContext& context) {
                          object.AddComponent<ItemSpriteLoader>().Init(
                              context.Injected<app::IVisualDataService>(), context.Injected<IMenuItems>());
                      });
    registry.Register("MenuModelView", [](engine::GameObject& object, const json& fields, UiBuildContext&) {
        auto& model = object.AddComponent<MenuModelView>();
        if (UiBuildContext::Bool(fields, "IdleSpin", false)) model.StartShowCaseSpin();
        if (UiBuildContext::Bool(fields, "Weave", false)) model.StartWeaving();
    });
    registry.Register("AlertBadge",
                      [](engine::GameObject& object, const json& fields, UiBuildContext& context) {
                          auto& badge = object.AddComponent<AutoRefreshingAlertUI>();
                          badge.AlertTypes = AlertTypes(UiBuildContext::String(fields, "Alerts"));
                          badge.AlertLayout = context.NodeField(fields, "Badge");
                          badge.AlertService = context.Injected<data::AlertService>();
                      });
    registry.Register("MenuAvatarShowcase",
                      [](engine::GameObject& object, const json& fields, UiBuildContext& context) {
                          auto& stage = object.AddComponent<MenuAvatarShowcase>();
                          engine::GameObject* root = context.NodeField(fields, "Root");
                          stage.RootTransform = root != nullptr ? &root->GetTransform() : nullptr;
                          stage.Pilots = context.Injected<IMenuPilots>();
                          stage.Routines = context.Injected<zarvo::CoroutineStarter>();
                      });
    registry.Register("MenuPilotStage", &BuildPilotStage);
    registry.Register("WeaponCard", &BuildWeaponCard);
    registry.Register("PerkCardGroupView", &BuildPerkCardGroup);
    registry.Register("FriendUI", &BuildFriendUI);
    registry.Register("EnterAliasName", &BuildEnterAliasName);
}

}  // namespace skyrend::ui
