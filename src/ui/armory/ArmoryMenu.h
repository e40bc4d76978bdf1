#pragma once
// The loadout screen (screen Armory): one loadout at a time with its two weapon cards (the survival
// loadout's at each weapon type's upgrade level), the three perk tier cards, the equipped pilot and jet
// trail with their icons and names, a mark per slot for new items, and the menu pilot holding the
// loadout's primary weapon. Its content shows once both icons have arrived. Each part opens the screen that
// chooses it, after writing the shared ArmoryContext; the loadout tabs (absent in survival-only builds)
// switch the loadout shown and remember it in LastMenuLoadout.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "app/scenes/SceneSignals.h"
#include "data/caches/AlertService.h"
#include "engine/Event.h"
#include "ui/armory/ArmoryContext.h"
#include "ui/menus/MenuView.h"
#include "ui/showcase/MenuVisuals.h"

namespace engine {
class GameObject;
class Sprite;
}  // namespace engine
namespace engine::ui {
class Button;
class Image;
class Text;
}  // namespace engine::ui
namespace skyrend::app {
class IVisualDataService;
}
namespace skyrend::data {
class BuildSettings;
class IDataService;
class PlayerCache;
}  // namespace skyrend::data
namespace skyrend::effects {
class AvatarPedestal;
}
namespace skyrend::hud {
class LoadoutSlotView;
}
namespace zarvo {
class CustomColors;
class ILocalization;
}  // namespace zarvo

namespace skyrend::ui {

class MenuAvatar;
class MenuAvatarShowcase;
class PerkCardGroupView;
class PressedButton;
class UiAnimator;
class ZarvoToggleGroup;

class ArmoryMenu final : public MenuView {
public:
    static constexpr int LoadCountToWaitOn = 2;
    static constexpr const char* ShowParam = "Show";
    static constexpr const char* SwapParam = "Swap";
    // Seconds of real time after which an icon not yet arrived counts as arrived, without its picture.
    static constexpr double IconTimeout = 3.0;

    // Designer references; any may be missing (a missing one skips only what needs it).
    // The loadout slot in its armory form.
    hud::LoadoutSlotView* _loadoutSlotView = nullptr;
    PerkCardGroupView* _perkCardGroupView = nullptr;
    UiAnimator* _animator = nullptr;
    // Shown with "Show": the content that waits for the icons.
    engine::GameObject* _content = nullptr;
    ZarvoToggleGroup* _loadoutToggleGroup = nullptr;
    PressedButton* _flightSuitButton = nullptr;
    PressedButton* _jetTrailsButton = nullptr;
    PressedButton* _avatarButton = nullptr;
    std::function<void()> _loadoutToggleAudioEvent;
    std::function<void()> _pilotButtonAudioEvent;
    engine::GameObject* _primaryAlert = nullptr;
    engine::GameObject* _secondaryAlert = nullptr;
    engine::GameObject* _perkAlert = nullptr;
    engine::GameObject* _pilotAlert = nullptr;
    engine::GameObject* _jetTrailAlert = nullptr;
    engine::ui::Image* _pilotIcon = nullptr;
    engine::ui::Image* _pilotIconFrame = nullptr;
    engine::ui::Image* _jetTrailIcon = nullptr;
    engine::ui::Image* _jetTrailIconFrame = nullptr;
    engine::ui::Text* _pilotName = nullptr;
    engine::ui::Text* _jetTrailName = nullptr;
    engine::ui::Text* _pilotFamilyName = nullptr;
    effects::AvatarPedestal* _pedestal = nullptr;
    // The menus' pilot showcase (the pilot stage's).
    MenuAvatarShowcase* _showcase = nullptr;

    // Injected.
    std::shared_ptr<data::PlayerCache> PlayerCache;
    std::shared_ptr<ArmoryContext> Context;
    std::shared_ptr<app::LastMenuLoadout> LastMenuLoadout;
    std::shared_ptr<data::BuildSettings> BuildSettings;
    std::shared_ptr<data::AlertService> AlertService;
    std::shared_ptr<app::IVisualDataService> VisualDataService;
    std::shared_ptr<zarvo::CustomColors> CustomColors;
    std::shared_ptr<data::IDataService> DataService;
    std::shared_ptr<zarvo::ILocalization> Localization;
    // Seconds of real time; the engine's unscaled time when unset.
    std::function<double()> Clock;

    // Handlers (also reached by tests through the layout's buttons).
    void OnPrimarySelected(hud::LoadoutSlotView& slot);
    void OnSecondarySelected(hud::LoadoutSlotView& slot);
    void OnPerkSelected(int tier);
    void OnEditPilotPressed();
    void OnAvatarButtonPressed();
    void OnJetTrailsPressed();
    void OnTogglePressed(int tab);

    void SetArmoryContext(ArmorySelectionType type, std::int32_t id, std::int32_t slot);
    void SetUILoadout(int loadoutIndex);
    void RefreshAlerts(data::AlertType alertType);
    void SetAvatarLoadout(int loadoutIndex, bool resetPosition);
    void IncrementLoadedCountAndShowIfAllLoaded();

    int LoadedAmountCount() const { return _loadedAmountCount; }
    bool ContentShown() const { return _shown; }

protected:
    void Awake() override;
    void OnDestroy() override;
    void Initialize() override;
    using MenuView::OnMenuTransitionIn;
    void OnMenuTransitionIn(const void* menuContext) override;
    void OnMenuTransitionOut() override;
    void OnMenuActive() override;
    void OnMenuDeactivated() override;
    void Update() override;

private:
    std::shared_ptr<data::UserData> User() const;
    void Push(ScreenId screen);
    void SetShow(bool show);
    void OnAvatarLoaded(MenuAvatar& avatar);
    void OnAlertAddedOrRemoved(data::AlertType type, std::int32_t itemID);
    void FillPerkCards();
    void LoadIcons();
    void IconArrived(MenuSprite kind, std::int32_t id, std::shared_ptr<engine::Sprite> sprite);
    void ReleaseIcons();
    void ListenToAlerts(bool listen);

    std::int32_t _primaryWeaponID = 0;
    std::int32_t _secondaryWeaponID = 0;
    int _loadedAmountCount = 0;
    bool _shown = false;
    bool _listeningToAlerts = false;
    bool _pilotArrived = false;
    bool _jetArrived = false;
    double _iconsAskedAt = 0.0;
    // Each icon request takes a number; one arriving for an older request is given back.
    std::int32_t _iconRequest = 0;
    struct HeldIcon {
        std::shared_ptr<engine::Sprite> Sprite;
        std::int32_t RecordID = 0;
        bool Held = false;
    };
    HeldIcon _pilotSprite;
    HeldIcon _jetSprite;
    engine::EventToken _primaryToken = 0, _secondaryToken = 0, _toggleToken = 0, _avatarToken = 0,
                       _jetToken = 0, _perkToken = 0, _flightSuitToken = 0;
};

// The context object every armory sub-screen is pushed with (the sub-screens ignore it).
const bool* ArmoryScreenContext();

}  // namespace skyrend::ui
