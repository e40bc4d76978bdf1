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

template <class T>
T* ComponentAt(UiBuildContext& context, const json& fields, std::string_view key) {
    engine::GameObject* node = context.NodeField(fields, key);
    return node != nullptr ? node->GetComponent<T>() : nullptr;
}

template <class T>
std::shared_ptr<T> Service(UiBuildContext& context) {
    zarvo::IContainer* container = context.Services().Container;
    return container != nullptr ? container->Get<T>() : nullptr;
}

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
    card.Visuals = Service<IMenuVisuals>(context);
    card.Items = Service<IMenuItems>(context);
    context.Defer([&card, &context, fields] {
        card.CardImage = ComponentAt<engine::ui::Image>(context, fields, "Image");
        card.Background = ComponentAt<engine::ui::Image>(context, fields, "Background");
        card.Name = ComponentAt<engine::ui::Text>(context, fields, "Name");
        card.TypeIcon = ComponentAt<engine::ui::Image>(context, fields, "TypeIcon");
        card.CategoryName = ComponentAt<engine::ui::Text>(context, fields, "CategoryName");
    });
}

void BuildWeaponCard(engine::GameObject& object, const json& fields, UiBuildContext& context) {
    auto& card = object.AddComponent<WeaponCard>();
    card.Items = Service<IMenuItems>(context);
    card.Visuals = Service<IMenuVisuals>(context);
    card.CustomColors = Service<zarvo::CustomColors>(context);
    context.Defer([&card, &context, fields] {
        card.CardViewRef = ComponentAt<CardView>(context, fields, "CardView");
        card.WeaponFamilyName = ComponentAt<engine::ui::Text>(context, fields, "FamilyName");
        card.WeaponModName = ComponentAt<engine::ui::Text>(context, fields, "ModName");
        card.FamilyNameBar = ComponentAt<engine::ui::Image>(context, fields, "NameBar");
        card.CardStroke = ComponentAt<engine::ui::Image>(context, fields, "Stroke");
    });
}

void BuildPerkCardGroup(engine::GameObject& object, const json& fields, UiBuildContext& context) {
    auto& group = object.AddComponent<PerkCardGroupView>();
    context.Defer([&group, &context, fields] {
        group.Button1 = ComponentAt<PressedButton>(context, fields, "Button1");
        group.Button2 = ComponentAt<PressedButton>(context, fields, "Button2");
        group.Button3 = ComponentAt<PressedButton>(context, fields, "Button3");
        group.Card1 = ComponentAt<CardView>(context, fields, "Card1");
        group.Card2 = ComponentAt<CardView>(context, fields, "Card2");
        group.Card3 = ComponentAt<CardView>(context, fields, "Card3");
    });
}

void BuildFriendUI(engine::GameObject& object, const json& fields, UiBuildContext& context) {
    auto& row = object.AddComponent<FriendUI>();
    row.CustomColors = Service<zarvo::CustomColors>(context);
    context.Defer([&row, &context, fields] {
        row.BadgeImage = ComponentAt<engine::ui::Image>(context, fields, "Badge");
        row.OnlineStatusImage = ComponentAt<engine::ui::Image>(context, fields, "OnlineStatus");
        row.RarityFrame = ComponentAt<engine::ui::Image>(context, fields, "RarityFrame");
        row.NameText = ComponentAt<engine::ui::Text>(context, fields, "Name");
        row.PlayerID = ComponentAt<engine::ui::Text>(context, fields, "PlayerID");
    });
}

void BuildEnterAliasName(engine::GameObject& object, const json& fields, UiBuildContext& context) {
    auto& popup = object.AddComponent<EnterAliasName>();
    popup.APIService = Service<data::ClientAPIService>(context);
    popup.PlayerCache = Service<data::PlayerCache>(context);
    popup.NameChangedSignal = Service<data::NameChangedSignal>(context);
    popup.Message = Service<IMenuToast>(context);
    context.Defer(
        [&popup, &context, fields, layer = std::weak_ptr<OverlayLayer>(Service<OverlayLayer>(context))] {
            // The OK button's request spins the overlay layer's busy spinner over it, with its input blocker.
            popup.Spinner = [layer, target = engine::ObjectRef<SpinnerTarget>(ComponentAt<SpinnerTarget>(
                                        context, fields, "OkSpinner"))](bool spinning) {
                const auto held = layer.lock();
                Spinner* spinner = held ? held->BusySpinner : nullptr;
                if (spinner != nullptr && engine::IsAlive(spinner))
                    spinner->SetIsSpinning(spinning, target.Get(), true);
            };
            popup.TitleText = ComponentAt<engine::ui::Text>(context, fields, "Title");
            popup.DescriptionText = ComponentAt<engine::ui::Text>(context, fields, "Description");
            popup.OkButton = ComponentAt<engine::ui::Button>(context, fields, "Ok");
            popup.InputField = ComponentAt<engine::ui::InputField>(context, fields, "Input");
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
    auto& showcase = object.AddComponent<MenuAvatarShowcase>();
    showcase.Pilots = Service<IMenuPilots>(context);
    showcase.Routines = Service<zarvo::CoroutineStarter>(context);
    // Drags anywhere on the stage turn the pilot.
    object.AddComponent<engine::ui::InvisibleRaycastTarget>();
    auto& stage = object.AddComponent<MenuPilotStage>();
    stage.Showcase = &showcase;
    stage.StandHeight = UiBuildContext::Number(fields, "StandHeight", stage.StandHeight);
    stage.MenuChangedSignal = Service<app::MenuChangedSignal>(context);
    if (const auto cache = Service<data::PlayerCache>(context))
        stage.ProfilePilot =
            [weak = std::weak_ptr<data::PlayerCache>(cache),
             data = std::weak_ptr<data::IDataService>(Service<data::IDataService>(context)),
             pilots = std::weak_ptr<IMenuPilots>(showcase.Pilots)]() -> std::optional<StagePilot> {
            const auto held = weak.lock();
            return held ? ProfilePilot(*held, data.lock().get(), pilots.lock().get()) : std::nullopt;
        };
    if (engine::GameObject* floor = context.NodeField(fields, "Floor"))
        stage.Floor = floor->GetComponent<engine::ui::RectTransform>();
}

}  // namespace

void RegisterShowcaseComponents(UiComponentRegistry& registry) {
    registry.Register("CardView", &BuildCardView);
    registry.Register("ItemSpriteLoader",
                      [](engine::GameObject& object, const json&, UiBuildContext& context) {
                          object.AddComponent<ItemSpriteLoader>().Init(Service<IMenuVisuals>(context),
                                                                       Service<IMenuItems>(context));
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
                          badge.AlertService = Service<data::AlertService>(context);
                      });
    registry.Register("MenuAvatarShowcase",
                      [](engine::GameObject& object, const json& fields, UiBuildContext& context) {
                          auto& stage = object.AddComponent<MenuAvatarShowcase>();
                          engine::GameObject* root = context.NodeField(fields, "Root");
                          stage.RootTransform = root != nullptr ? &root->GetTransform() : nullptr;
                          stage.Pilots = Service<IMenuPilots>(context);
                          stage.Routines = Service<zarvo::CoroutineStarter>(context);
                      });
    registry.Register("MenuPilotStage", &BuildPilotStage);
    registry.Register("WeaponCard", &BuildWeaponCard);
    registry.Register("PerkCardGroupView", &BuildPerkCardGroup);
    registry.Register("FriendUI", &BuildFriendUI);
    registry.Register("EnterAliasName", &BuildEnterAliasName);
}

}  // namespace skyrend::ui
