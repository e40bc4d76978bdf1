/*
 * Binds what the project's UI is built from and how back input reaches the overlays. The factories
 * feed one another: the parts (two fonts and the message box's place in the back chain) go into
 * the layouts, the overlay layer is built from the layouts, and its menus and spinner then take
 * their places in the same MenuBackInput. The gamepad cursor has its own installer but is
 * instantiated from those same layouts. Lookups of the message box, the back input, the layer and
 * the log allow for one that is not bound and leave out the piece that needed it.
 */
#include "ui/composition/UiLayoutsInstaller.h"

#include <memory>
#include <string>

#include "app/boot/MessageBox.h"
#include "app/content/Atlases.h"
#include "app/content/TestSettingsRecords.h"
#include "engine/GameObject.h"
#include "engine/text/TextLayout.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "foundation/di/BindHelpers.h"
#include "foundation/di/Installers.h"
#include "foundation/logging/IZarvoLog.h"
#include "hud/gameplay/HudComponents.h"
#include "localization/catalogue/Loc.h"
#include "ui/account/AccountComponents.h"
#include "ui/armory/ArmoryComponents.h"
#include "ui/composition/OverlaysInstaller.h"
#include "ui/endround/EndRoundComponents.h"
#include "ui/home/HomeComponents.h"
#include "ui/home/LobbyComponents.h"
#include "ui/layout/UiLayouts.h"
#include "ui/leaderboard/LeaderboardComponents.h"
#include "ui/menus/CanvasFitting.h"
#include "ui/menus/MenuBackInput.h"
#include "ui/menus/MenuComponents.h"
#include "ui/overlays/OtherMenuSystem.h"
#include "ui/overlays/OverlayComponents.h"
#include "ui/overlays/Spinner.h"
#include "ui/profile/ProfileComponents.h"
#include "ui/progression/ProgressionComponents.h"
#include "ui/purchase/PurchaseComponents.h"
#include "ui/rewards/RewardsComponents.h"
#include "ui/settings/SettingsComponents.h"
#include "ui/showcase/ShowcaseComponents.h"
#include "ui/social/SocialComponents.h"
#include "ui/social/SocialScreenComponents.h"
#include "ui/social/SquadComponents.h"
#include "ui/store/StoreComponents.h"
#include "ui/tutorial/MenuTutorialPopups.h"
#include "ui/widgets/MouseCursor.h"
#include "ui/widgets/WidgetComponents.h"

namespace skyrend::ui {

namespace {

// What the layouts draw with, kept as long as the layouts.
// The overlays' places in the back chain: a pop-up that may be left, and the busy spinner holding back
// input. Made after the layouts (the overlay layer builds from them).
struct OverlayBack {
    MenuBackInput::Registration PopUp;
    MenuBackInput::Registration Busy;
};

// The shipped bold face as a font of its own, for labels set in bold throughout; the regular face when
// the typeface has no bold file.
std::shared_ptr<engine::Font> BoldFace() {
    // A null default face is passed on as null, and a bold file that fails to load falls back to
    // the regular face, so the result is null only when there is no regular face.
    const std::shared_ptr<engine::Font> regular = engine::Font::Default();
    if (regular && !regular->BoldPath().empty()) {
        if (auto bold = engine::Font::Load(regular->BoldPath())) return bold;
    }
    return regular;
}

// The layouts' font lookup holds this object, which keeps the message box's registration alive
// along with the fonts.
struct UiLayoutParts {
    std::shared_ptr<engine::Font> Regular = engine::Font::Default();
    std::shared_ptr<engine::Font> Bold = BoldFace();
    MenuBackInput::Registration MessageBoxBack;
};

// The project's atlases by their tags (those a layout may name).
std::shared_ptr<engine::Sprite> AtlasSprite(zarvo::IContainer& container, std::string_view atlas,
                                            std::string_view name) {
    // The tag is compared exactly, case included, so "badges" leaves this null. A known tag whose
    // atlas is not bound does the same, and either way the caller gets no sprite.
    std::shared_ptr<app::IAtlas> found;
    if (atlas == "Badges")
        found = container.Get<app::BadgeAtlas>();
    else if (atlas == "Ranks")
        found = container.Get<app::RankAtlas>();
    else if (atlas == "Medals")
        found = container.Get<app::MedalsAtlas>();
    else if (atlas == "Clan")
        found = container.Get<app::ClanAtlas>();
    else if (atlas == "Leagues")
        found = container.Get<app::LeagueAtlas>();
    else if (atlas == "MapThumbs")
        found = container.Get<app::MapThumbAtlas>();
    else if (atlas == "ArmoryIcons")
        found = container.Get<app::WeaponTypeCategoryAtlas>();
    return found ? found->GetSprite(name) : nullptr;
}

}  // namespace

void GamepadCursorInstaller::InstallBindings(zarvo::IContainer& container) {
    zarvo::BindMade<GamepadCursor>(container, [](zarvo::IContainer& c) -> std::shared_ptr<GamepadCursor> {
        // Checked before the canvas is created, so a container without layouts leaves no empty
        // canvas behind.
        const auto layouts = c.Get<UiLayouts>();
        if (!layouts) return nullptr;
        engine::GameObject& canvas = engine::GameObject::Create("GamepadCursorCanvas");
        engine::ui::EnsureRectTransform(canvas);
        canvas.AddComponent<engine::ui::Canvas>().sortingOrder = SortingOrder;
        engine::Object::DontDestroyOnLoad(canvas);
        engine::GameObject* root = layouts->Instantiate(Layout, canvas.GetTransform());
        // The component is looked for on the layout's root object, not among its children. A
        // layout that cannot be built gives a null root and ends in the same null result.
        GamepadCursor* cursor = root != nullptr ? root->GetComponent<GamepadCursor>() : nullptr;
        if (cursor == nullptr) return nullptr;
        // A scene object: the container hands it out, the engine owns it.
        return std::shared_ptr<GamepadCursor>(cursor, [](GamepadCursor*) {});
    }).NonLazy();
}

// A new component library has to be added to this list, or layouts naming its types find no
// builder.
void RegisterGameUiComponents(UiComponentRegistry& registry) {
    RegisterMenuComponents(registry);
    RegisterOverlayComponents(registry);
    RegisterWidgetComponents(registry);
    RegisterShowcaseComponents(registry);
    RegisterHomeComponents(registry);
    RegisterLobbyComponents(registry);
    RegisterSettingsComponents(registry);
    RegisterEndRoundComponents(registry);
    RegisterRewardsComponents(registry);
    RegisterStoreComponents(registry);
    RegisterPurchaseComponents(registry);
    RegisterMenuTutorialComponents(registry);
    RegisterArmoryComponents(registry);
    RegisterLeaderboardComponents(registry);
    RegisterProfileComponents(registry);
    RegisterProgressionComponents(registry);
    RegisterSocialComponents(registry);
    RegisterAccountComponents(registry);
    RegisterSocialScreenComponents(registry);
    RegisterSquadComponents(registry);
    hud::RegisterHudComponents(registry);
}

// Extensions run in their listed order, into the same registry as the game's builders; with none
// bound, the game's set stands alone.
void RegisterComposedUiComponents(UiComponentRegistry& registry, zarvo::IContainer& container) {
    RegisterGameUiComponents(registry);
    if (const auto extensions = container.Get<UiComponentExtensions>())
        for (const auto& registrar : extensions->Registrars) registrar(registry);
}

void UiLayoutsInstaller::InstallBindings(zarvo::IContainer& container) {
    zarvo::BindMade<MenuBackInput>(container,
                                   [](zarvo::IContainer&) { return std::make_shared<MenuBackInput>(); });
    // The display settings re-confine the cursor through it after a resolution or full-screen change.
    zarvo::BindMade<MouseCursor>(container, [](zarvo::IContainer& c) {
        return std::make_shared<MouseCursor>(c.Get<zarvo::CoroutineStarter>(),
                                             c.Get<app::TestAccountSettings>());
    });
    zarvo::BindMade<UiLayoutParts>(container, [](zarvo::IContainer& c) {
        auto parts = std::make_shared<UiLayoutParts>();
        // The box may be bound by its class or by its interface. If another class implements the
        // interface, the cast gives null and no place is taken in the back chain.
        std::shared_ptr<app::MessageBox> box = c.Get<app::MessageBox>();
        if (!box) box = std::dynamic_pointer_cast<app::MessageBox>(c.Get<app::IMessageBox>());
        if (const auto back = c.Get<MenuBackInput>(); back && box) {
            // The weak reference keeps the chain from prolonging the box's life; once the box is
            // gone the callback answers false, as it does for a hidden one.
            parts->MessageBoxBack =
                back->Add(MenuBackInput::Order::MessageBox, [weak = std::weak_ptr<app::MessageBox>(box)] {
                    const auto shown = weak.lock();
                    return shown && shown->Shown();
                });
        }
        return parts;
    });
    zarvo::BindMade<UiLayouts>(container, [](zarvo::IContainer& c) {
        const std::shared_ptr<UiLayoutParts> parts = c.Get<UiLayoutParts>();
        UiBuildServices services;
        // A name other than "Bold" gets the regular face, so "Italic" does too.
        services.Fonts = [parts](std::string_view name) {
            return name == "Bold" && parts->Bold ? parts->Bold : parts->Regular;
        };
        // The container is captured by reference and its address is handed over below, so it must
        // outlive any building done with these layouts.
        services.Sprites = [&c](std::string_view atlas, std::string_view name) {
            return AtlasSprite(c, atlas, name);
        };
        services.Localizer = &UiCatalogueLocalizer();
        services.Container = &c;
        auto layouts = std::make_shared<UiLayouts>(std::move(services));
        RegisterComposedUiComponents(layouts->Registry(), c);
        // Has to follow the registration, since it checks the filled registry against the
        // component table. A mismatch is logged and the layouts are still returned.
        const UiRegistryMismatch mismatch = layouts->CheckRegistry();
        if (const auto logger = c.Get<zarvo::IZarvoLog>()) {
            for (const std::string& type : mismatch.WithoutBuilder)
                logger->LogError("UI layouts: the component table's {0} has no builder", type);
            for (const std::string& type : mismatch.NotInTable)
                logger->LogError("UI layouts: the builder of {0} is not in the component table", type);
            for (const std::string& type : mismatch.NotAsDeclared)
                logger->LogError("UI layouts: the component table's entry of {0} is not its declaration's",
                                 type);
        }
        return layouts;
    }).NonLazy();
    // Made eagerly: nothing here asks for OverlayBack by type, so without NonLazy the two places
    // would not be taken.
    zarvo::BindMade<OverlayBack>(container, [](zarvo::IContainer& c) {
        auto wiring = std::make_shared<OverlayBack>();
        const auto back = c.Get<MenuBackInput>();
        const auto layer = c.Get<OverlayLayer>();
        // Without a chain or a layer the object is still made, with both registrations empty.
        if (!back || !layer) return wiring;
        // The reference is asked again on each call, so menus that have gone since then answer
        // false.
        if (engine::ObjectRef<OtherMenuSystem> menus(layer->Menus); menus)
            wiring->PopUp = back->Add(MenuBackInput::Order::PopUp, [menus] {
                OtherMenuSystem* system = menus.Get();
                return system != nullptr && system->Back();
            });
        // Both conditions must hold at the moment of the call: a spinner that is spinning but
        // disabled does not block.
        if (engine::ObjectRef<Spinner> spinner(layer->BusySpinner); spinner)
            wiring->Busy = back->AddBlocker([spinner] {
                const Spinner* busy = spinner.Get();
                return busy != nullptr && busy->IsSpinning() && busy->IsEnabled();
            });
        return wiring;
    }).NonLazy();
}

}  // namespace skyrend::ui
