#pragma once
// The gameplay HUD: the builder adds the HUD canvas to the gameplay scene (scaled from reference units) and
// builds its layout onto it (content/Ui/Hud.json: weapon and dodge gauges with the bomb's mark, the kill
// streak badge, the health overlay and its images, the countdown number, team countdown and mode intro cards,
// the respawn prompt, the daily challenges panel, the killer's card with the card of the weapon of the kill,
// the menu, chat and emoji buttons with the pause panel, the chat input and the emoji picker they open), then
// the desktop reticle and, on touch screens, the touch controls; the installer builds the scoreboard's and
// the combat feed's layouts onto the canvas too and binds it all with the gameplay UI state service, the
// HUD's signals, the name tags' colours and the adapters over the client service and the pawn facade. The
// cozy bar lives in the project context: its template is made here, for CozyBarInstaller.

#include <memory>

#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Prefab.h"
#include "engine/Scene.h"
#include "foundation/di/Installers.h"

namespace skyrend::app {
class ResourceService;
}  // namespace skyrend::app

namespace zarvo {
class IZarvoLog;
}  // namespace zarvo

namespace skyrend::hud {

class HUDView;
class ChargeIndicator;
class HealthHudView;
class PlayerHealthDisplay;
class CountdownTimerView;
class TeamCountdownView;
class ModeIntroView;
class InGameRespawn;
class InGameMenuView;
class NavigationBar;
class ChatMenuController;
class ChatMenuView;
class EmojiMenu;
class PlayerCardView;
class AimRing;
class TouchHUDPackage;
class FFRoundStateBar;
class KillStreakView;
class GameplayChallengeView;
class HudLayouts;
class EquippedWeaponImage;

// What the builder made; every pointer is set by Build.
// The HUD layout's views, declared on its root ("GameplayHudParts").
struct GameplayHudParts {
    HUDView* Hud = nullptr;
    ChargeIndicator* PrimaryGauge = nullptr;
    ChargeIndicator* SecondaryGauge = nullptr;
    ChargeIndicator* DodgeGauge = nullptr;
    EquippedWeaponImage* PrimaryImage = nullptr;  // the slots' weapon outlines, on their gauges
    EquippedWeaponImage* SecondaryImage = nullptr;
    HealthHudView* Health = nullptr;
    PlayerHealthDisplay* HealthImages = nullptr;
    CountdownTimerView* Countdown = nullptr;
    TeamCountdownView* TeamCountdown = nullptr;
    ModeIntroView* ModeIntro = nullptr;
    InGameRespawn* Respawn = nullptr;
    InGameMenuView* MenuRow = nullptr;
    NavigationBar* PauseMenu = nullptr;
    ChatMenuController* Chat = nullptr;  // the chat input, on the panel of ChatView
    ChatMenuView* ChatView = nullptr;
    EmojiMenu* Emoji = nullptr;
    PlayerCardView* PlayerCard = nullptr;
    KillStreakView* KillStreak = nullptr;
    GameplayChallengeView* Challenges = nullptr;
};

struct GameplayHudObjects : GameplayHudParts {
    engine::GameObject* Root = nullptr;   // the HUD canvas
    std::shared_ptr<HudLayouts> Layouts;  // what the HUD is built from, for the installer's parts and rows
    AimRing* Reticle = nullptr;           // the desktop device's aim ring, outside the canvas
    TouchHUDPackage* Touch = nullptr;     // the touch device's controls, on touch screens only
};

class GameplayHudBuilder {
public:
    static constexpr engine::Vector2 ReferenceResolution{1920.0f, 1080.0f};
    static constexpr const char* RootName = "GameplayHUD";
    static constexpr int RoundBarSegments = 10;  // cell segments per side of the fuel frenzy bar
    // The HUD's layout, built onto the canvas.
    static constexpr const char* Layout = "Hud";
    static constexpr const char* RoundBarLayout = "HudRoundStateBar";

    // The HUD's objects in `scene`; the touch controls where the platform is a touch device, or as asked. The
    // layouts are the project's, else the HUD's own (HudLayouts::Make).
    static GameplayHudObjects Build(engine::Scene& scene);
    static GameplayHudObjects Build(engine::Scene& scene, bool touchControls);
    static GameplayHudObjects Build(engine::Scene& scene, bool touchControls,
                                    std::shared_ptr<HudLayouts> layouts);
};

// The fuel frenzy bar (its layout) under `parent`: the friendly side's score, cell icon and segments on the
// left, the enemy's on the right; references set, signals not. Nullptr (logged) when the layout cannot be
// read.
FFRoundStateBar* BuildRoundStateBar(engine::GameObject& parent, const HudLayouts& layouts);

// The cozy bar's template: a canvas above the HUD onto which its layout builds the slide-in panel (title,
// subtitle, the panel as its button, the action hint) and its shown and hidden places at the top of the
// screen.
inline constexpr const char* CozyBarLayout = "HudCozyBar";
const engine::Prefab& CozyBarTemplate();

// Gives the countdown number's animator its published controller ("CountdownController" of "vfx") once it
// has arrived; one that does not read is logged with its reason and the animator goes without it.
void LoadCountdownController(const GameplayHudObjects& objects,
                             std::shared_ptr<app::ResourceService> resources,
                             zarvo::CoroutineStarter& routines, std::shared_ptr<zarvo::IZarvoLog> logger);

// The gameplay scene context's HUD bindings over the objects of Build.
class GameplayHudInstaller final : public zarvo::MonoInstaller {
public:
    GameplayHudObjects Objects;

    void InstallBindings(zarvo::IContainer& container) override;
};

// The one call for the gameplay scene: builds the HUD into `scene` and lists its installer with the scene
// context on `sceneContextObject`.
GameplayHudInstaller& InstallGameplayHud(engine::Scene& scene, engine::GameObject& sceneContextObject);

}  // namespace skyrend::hud
