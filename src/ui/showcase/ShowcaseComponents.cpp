/*
 * Tells the UI builder how to fill the showcase components from a layout. Each Describe function
 * lists the layout names, the members they set and the services to inject, with build steps where
 * a plain member assignment is not enough; RegisterShowcaseComponents ties these functions to
 * component names. The layouts refer to those strings, so renaming one here means changing the
 * layouts too. The pilot stage takes the longest path: its build step installs a function that
 * reads the player's profile later, when the stage asks for a pilot.
 */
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
#include "ui/composition/OverlaysInstaller.h"
#include "ui/layout/UiDeclaration.h"
#include "ui/overlays/AutoRefreshingAlertUI.h"
#include "ui/overlays/EnterAliasName.h"
#include "ui/overlays/PlayerRows.h"
#include "ui/overlays/Spinner.h"
#include "ui/showcase/CardView.h"
#include "ui/showcase/ItemSpriteLoader.h"
#include "ui/showcase/MenuAvatarView.h"
#include "ui/showcase/MenuBackdrop.h"
#include "ui/showcase/MenuModelView.h"
#include "ui/showcase/MenuPilotStage.h"
#include "ui/showcase/WeaponCard.h"
#include "ui/widgets/PressedButton.h"

namespace skyrend::ui {

namespace {

using json = nlohmann::json;

// The size is written out and has to grow with the list: an extra row does not compile, while a
// size set too high leaves empty rows at the end. Names are compared exactly, including case.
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
    // "Weapon, Perk" splits into "Weapon" and " Perk", and trimming makes the second one match. A
    // name given twice is added twice.
    std::vector<data::AlertType> types;
    std::stringstream list(names);
    for (std::string name; std::getline(list, name, ',');) {
        // For a piece of blanks only, the search gives npos and everything is erased; in the next
        // line npos + 1 wraps to 0, which is harmless on the empty string. Only spaces are
        // trimmed, not tabs.
        name.erase(0, name.find_first_not_of(' '));
        name.erase(name.find_last_not_of(' ') + 1);
        for (const auto& [known, type] : AlertNames)
            if (known == name) types.push_back(type);
    }
    return types;
}

void DescribeCardView(LayoutOf<CardView>& t) {
    t.Field("Placeholder", &CardView::SpritePlaceholder);
    t.Inject(&CardView::Visuals);
    t.Inject(&CardView::Items);
    t.Field("Image", &CardView::CardImage);
    t.Field("Background", &CardView::Background);
    t.Field("Name", &CardView::Name);
    t.Field("TypeIcon", &CardView::TypeIcon);
    t.Field("CategoryName", &CardView::CategoryName);
}

void DescribeItemSpriteLoader(LayoutOf<ItemSpriteLoader>& t) {
    // Init takes both services in one call, so a build step hands them over instead of two Inject
    // entries.
    t.OnBuild([](ItemSpriteLoader& loader, UiBuildContext& context) {
        loader.Init(context.Injected<app::IVisualDataService>(), context.Injected<IMenuItems>());
    });
}

void DescribeModelView(LayoutOf<MenuModelView>& t) {
    t.Custom("IdleSpin", "bool", [](MenuModelView& model, const json& value, UiBuildContext&) {
        // False leaves the model as it is rather than stopping a spin; both flags of ModelSpin
        // start out false.
        if (value.get<bool>()) model.StartShowCaseSpin();
    });
    t.Custom("Weave", "bool", [](MenuModelView& model, const json& value, UiBuildContext&) {
        if (value.get<bool>()) model.StartWeaving();
    });
}

void DescribeAlertBadge(LayoutOf<AutoRefreshingAlertUI>& t) {
    t.Custom("Alerts", "string!", [](AutoRefreshingAlertUI& badge, const json& value, UiBuildContext&) {
        // Replaces the badge's whole list, so a text with no known name leaves it empty.
        badge.AlertTypes = AlertTypes(value.get<std::string>());
    });
    t.Field("Badge", &AutoRefreshingAlertUI::AlertLayout);
    t.Inject(&AutoRefreshingAlertUI::AlertService);
}

// The services every avatar showcase draws its pilots with.
void DescribeShowcaseServices(LayoutOf<MenuAvatarShowcase>& t) {
    t.Inject(&MenuAvatarShowcase::Pilots);
    t.Inject(&MenuAvatarShowcase::Routines);
}

// A showcase declared on its own takes its root from the layout. The one inside a pilot stage gets
// RootTransform from MenuPilotStage::Awake, which is why DescribePilotStage uses only the shared
// services.
void DescribeAvatarShowcase(LayoutOf<MenuAvatarShowcase>& t) {
    t.Field("Root", &MenuAvatarShowcase::RootTransform).Required();
    t.Include(&DescribeShowcaseServices);
}

void DescribeWeaponCard(LayoutOf<WeaponCard>& t) {
    t.Inject(&WeaponCard::Items);
    t.Inject(&WeaponCard::Visuals);
    t.Inject(&WeaponCard::CustomColors);
    t.Field("CardView", &WeaponCard::CardViewRef).Required();
    t.Field("FamilyName", &WeaponCard::WeaponFamilyName);
    t.Field("ModName", &WeaponCard::WeaponModName);
    t.Field("NameBar", &WeaponCard::FamilyNameBar);
    t.Field("Stroke", &WeaponCard::CardStroke);
}

// The three buttons are marked required and the cards are not, so code using the group has to
// allow for a missing card.
void DescribePerkCardGroup(LayoutOf<PerkCardGroupView>& t) {
    t.Field("Button1", &PerkCardGroupView::Button1).Required();
    t.Field("Button2", &PerkCardGroupView::Button2).Required();
    t.Field("Button3", &PerkCardGroupView::Button3).Required();
    t.Field("Card1", &PerkCardGroupView::Card1);
    t.Field("Card2", &PerkCardGroupView::Card2);
    t.Field("Card3", &PerkCardGroupView::Card3);
}

void DescribeFriendUI(LayoutOf<FriendUI>& t) {
    // The row holds the palette const, which the container does not hand out: set from the mutable one.
    t.OnBuild([](FriendUI& row, UiBuildContext& context) {
        row.CustomColors = context.Injected<zarvo::CustomColors>();
    });
    t.Field("Badge", &FriendUI::BadgeImage);
    t.Field("OnlineStatus", &FriendUI::OnlineStatusImage);
    t.Field("RarityFrame", &FriendUI::RarityFrame);
    t.Field("Name", &FriendUI::NameText);
    t.Field("PlayerID", &FriendUI::PlayerID);
}

void DescribeEnterAliasName(LayoutOf<EnterAliasName>& t) {
    t.Inject(&EnterAliasName::APIService);
    t.Inject(&EnterAliasName::PlayerCache);
    t.Inject(&EnterAliasName::NameChangedSignal);
    t.Inject(&EnterAliasName::Message);
    t.Field("OkSpinner", &EnterAliasName::OkSpinner);
    // The OK button's request spins the overlay layer's busy spinner over it, with its input blocker.
    t.OnLinked([](EnterAliasName& popup, UiBuildContext& context) {
        // The popup holds the layer weakly and the target through an ObjectRef, so this callback
        // keeps neither alive. OkSpinner is read right here, so the step has to run after that
        // field is set.
        popup.Spinner = [layer = std::weak_ptr<OverlayLayer>(context.Injected<OverlayLayer>()),
                         target = engine::ObjectRef<SpinnerTarget>(popup.OkSpinner)](bool spinning) {
            const auto held = layer.lock();
            Spinner* spinner = held ? held->BusySpinner : nullptr;
            // A destroyed spinner can leave a non-null pointer behind, hence the IsAlive test
            // besides the null test.
            if (spinner != nullptr && engine::IsAlive(spinner))
                spinner->SetIsSpinning(spinning, target.Get(), true);
        };
    });
    t.Field("Title", &EnterAliasName::TitleText);
    t.Field("Description", &EnterAliasName::DescriptionText);
    t.Field("Ok", &EnterAliasName::OkButton).Required();
    t.Field("Input", &EnterAliasName::InputField).Required();
}

// The profile's pilot with the primary weapon of its first loadout; a profile without loadouts (an offline
// start) holds the first weapon the pilots can draw. None before the profile is known.
std::optional<StagePilot> ProfilePilot(const data::PlayerCache& cache, const data::IDataService* data,
                                       const IMenuPilots* pilots) {
    // The copied pointer keeps this user data alive until the function returns, even if the cache
    // replaces its own meanwhile.
    const std::shared_ptr<data::UserData> user = cache.UserData;
    if (!user || !user->Profile) return std::nullopt;
    StagePilot pilot{.AvatarID = user->Profile->AvatarID};
    // Only the first loadout counts. An empty list, a null first entry or a PrimaryID of 0 all
    // lead to the search below, even when a second loadout has a weapon.
    if (user->Loadouts && !user->Loadouts->empty() && user->Loadouts->front() &&
        user->Loadouts->front()->PrimaryID > 0) {
        pilot.WeaponID = user->Loadouts->front()->PrimaryID;
    } else if (data != nullptr && pilots != nullptr) {
        if (const auto weapons = data->Weapons()) {
            for (const auto& weapon : *weapons) {
                // Takes the first match in the order of the data service. If none matches,
                // WeaponID stays -1 and the pilot is still returned, without a weapon.
                if (weapon && pilots->HasWeaponVisual(weapon->ID)) {
                    pilot.WeaponID = weapon->ID;
                    break;
                }
            }
        }
    }
    return pilot;
}

// Adds to the shared stage description what a stage following the menu screens needs: the menu
// signal and a source for the pilot.
void DescribeScreenPilotStage(LayoutOf<MenuPilotStage>& t) {
    t.Include(&DescribePilotStage);
    t.Inject(&MenuPilotStage::MenuChangedSignal);
    t.OnBuild([](MenuPilotStage& stage, UiBuildContext& context) {
        const auto cache = context.Injected<data::PlayerCache>();
        // Without a cache ProfilePilot stays empty, and MenuPilotStage::OnMenuChanged then loads
        // nothing.
        if (!cache) return;
        // The profile is read at the time of the call and not at build time, so one that arrives
        // later is still found. Weak pointers keep the stage from prolonging the services' lives.
        // The showcase part must already exist here, since its Pilots member is read.
        stage.ProfilePilot =
            [weak = std::weak_ptr<data::PlayerCache>(cache),
             data = std::weak_ptr<data::IDataService>(context.Injected<data::IDataService>()),
             pilots = std::weak_ptr<IMenuPilots>(stage.Showcase->Pilots)]() -> std::optional<StagePilot> {
            const auto held = weak.lock();
            // The locked temporaries live until the end of this full expression, so the raw
            // pointers stay valid throughout the call. A lost data service or pilot source only
            // rules out the weapon search; a lost cache gives no pilot.
            return held ? ProfilePilot(*held, data.lock().get(), pilots.lock().get()) : std::nullopt;
        };
    });
}

}  // namespace

// Stands outside the unnamed namespace so that other code can include it. It sets neither the menu
// signal nor ProfilePilot, so a stage described by this alone has to get them elsewhere or be
// driven directly.
void DescribePilotStage(LayoutOf<MenuPilotStage>& t) {
    t.Part(&MenuPilotStage::Showcase, &DescribeShowcaseServices);
    // Drags anywhere on the stage turn the pilot.
    t.Part(&MenuPilotStage::DragArea);
    t.Field("StandHeight", &MenuPilotStage::StandHeight);
    // Required because MenuPilotStage::Place returns early without a floor, and the pilot would
    // never be positioned.
    t.Field("Floor", &MenuPilotStage::Floor).Required();
}

namespace {

void DescribeMenuBackdrop(LayoutOf<MenuBackdrop>& t) {
    t.Field("Sky", &MenuBackdrop::Sky);
    t.Field("Far", &MenuBackdrop::Far);
    t.Field("Mid", &MenuBackdrop::Mid);
    t.Field("Near", &MenuBackdrop::Near);
    t.Field("Tint", &MenuBackdrop::Tint);
}

}  // namespace

// Has to run before a layout that uses these names is built.
void RegisterShowcaseComponents(UiComponentRegistry& registry) {
    registry.Declare<CardView>("CardView", &DescribeCardView);
    registry.Declare<ItemSpriteLoader>("ItemSpriteLoader", &DescribeItemSpriteLoader);
    registry.Declare<MenuModelView>("MenuModelView", &DescribeModelView);
    // The layout name differs from the class name here, so searching the layouts for the class
    // finds nothing.
    registry.Declare<AutoRefreshingAlertUI>("AlertBadge", &DescribeAlertBadge);
    registry.Declare<MenuAvatarShowcase>("MenuAvatarShowcase", &DescribeAvatarShowcase);
    // Registers the fuller description, which includes DescribePilotStage, so layouts get a stage
    // that follows the menus.
    registry.Declare<MenuPilotStage>("MenuPilotStage", &DescribeScreenPilotStage);
    registry.Declare<WeaponCard>("WeaponCard", &DescribeWeaponCard);
    registry.Declare<PerkCardGroupView>("PerkCardGroupView", &DescribePerkCardGroup);
    registry.Declare<FriendUI>("FriendUI", &DescribeFriendUI);
    registry.Declare<EnterAliasName>("EnterAliasName", &DescribeEnterAliasName);
    registry.Declare<MenuBackdrop>("MenuBackdrop", &DescribeMenuBackdrop);
}

}  // namespace skyrend::ui
