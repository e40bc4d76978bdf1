#include "hud/gameplay/GameplayHud.h"

#include <memory>
#include <string>

#include "app/content/AnimatorControllerContent.h"
#include "app/content/GameSettings.h"
#include "app/content/ResourceService.h"
#include "app/content/SpriteAtlasReader.h"
#include "engine/Screen.h"
#include "engine/Sprite.h"
#include "engine/Time.h"
#include "engine/animation/Animator.h"
#include "engine/text/TextLayout.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "foundation/di/BindHelpers.h"
#include "foundation/di/IContainer.h"
#include "foundation/di/SceneContext.h"
#include "hud/chat/AnimatedChatEntry.h"
#include "hud/chat/ChatEntry.h"
#include "hud/chat/ChatLines.h"
#include "hud/chat/ChatMenuController.h"
#include "hud/chat/ChatMenuView.h"
#include "hud/controls/AimRingTemplate.h"
#include "hud/controls/GameplayChallengeView.h"
#include "hud/controls/HudButtons.h"
#include "hud/controls/LocalWeaponCharge.h"
#include "hud/controls/TouchHUDPackage.h"
#include "hud/feed/DamageNumbers.h"
#include "hud/feed/FeedInstaller.h"
#include "hud/gameplay/HudLayouts.h"
#include "hud/gameplay/HudPawnParts.h"
#include "hud/ingamemenu/EmojiRadialMenu.h"
#include "hud/ingamemenu/InGameMenu.h"
#include "hud/ingamemenu/InGameMenuInstaller.h"
#include "hud/loadout/LoadoutInstaller.h"
#include "hud/overlay/ChargeIndicator.h"
#include "hud/overlay/EdgeIndicator.h"
#include "hud/overlay/JoinButtonView.h"
#include "hud/overlay/PawnWorldWidgets.h"
#include "hud/overlay/PowerUpHUD.h"
#include "hud/overlays/CountdownTimerInstaller.h"
#include "hud/overlays/CountdownTimerView.h"
#include "hud/overlays/CozyBar.h"
#include "hud/overlays/EmojiBubble.h"
#include "hud/overlays/HUDView.h"
#include "hud/overlays/HealthHudView.h"
#include "hud/overlays/KillStreakView.h"
#include "hud/overlays/PlayerCard.h"
#include "hud/overlays/SeekerInstallers.h"
#include "hud/roundstate/FFRoundStateBar.h"
#include "hud/roundstate/GameModeUIController.h"
#include "hud/roundstate/ModeIntroView.h"
#include "hud/roundstate/RoundStateInstaller.h"
#include "hud/roundstate/TeamCountdownView.h"
#include "hud/scoreboard/ScoreboardInstaller.h"
#include "hud/scoreboard/ScoreboardViewV2.h"
#include "hud/state/GameplayUISignalInstaller.h"
#include "hud/state/HudSkin.h"
#include "hud/state/InGameRespawn.h"
#include "input/GameplayInputInstaller.h"
#include "localization/catalogue/Loc.h"
#include "online/client/ISkyrendClientService.h"
#include "presentation/pawns/NameTagView.h"
#include "ui/layout/UiLayoutBuilder.h"
#include "ui/layout/UiLayouts.h"

namespace skyrend::hud {

namespace {

constexpr int HudSortingOrder = 10;
constexpr int CozyBarSortingOrder = 20;
constexpr const char* TapToRespawnText = "Tap to respawn";
constexpr const char* ClickToRespawnTerm = "game.clicktorespawn";
constexpr const char* ClickToRespawnText = "Click to respawn";  // without a catalogue

// The countdown number's animator plays the published controller of the effects bundle: each "Count"
// shows the number and fades it out before the next one.
constexpr const char* CountdownBundle = "vfx";
constexpr const char* CountdownControllerName = "CountdownController";

engine::GameObject& ScaledCanvas(engine::GameObject& root, int sortingOrder) {
    // Sized as the reference until the first layout, so that children placed now start in place.
    engine::ui::EnsureRectTransform(root).SetSizeDelta(GameplayHudBuilder::ReferenceResolution);
    root.AddComponent<engine::ui::Canvas>().sortingOrder = sortingOrder;
    auto& scaler = root.AddComponent<engine::ui::CanvasScaler>();
    scaler.uiScaleMode = engine::ui::CanvasScaler::ScaleMode::ScaleWithScreenSize;
    scaler.referenceResolution = GameplayHudBuilder::ReferenceResolution;
    // Wider screens than the reference follow its height, narrower ones its width.
    auto& aspect = root.AddComponent<engine::ui::CanvasAspectRatio>();
    aspect._canvasScaler = &scaler;
    aspect.CheckAspectRatio();
    root.AddComponent<engine::ui::GraphicRaycaster>();
    return root;
}

// The chat's emojis with their pictures from the skin.
std::vector<std::shared_ptr<const AnimatedEmoji>> SkinEmojis(const HudLayouts* layouts) {
    return hud::ChatEmojis(layouts != nullptr ? layouts->Layouts().Services().Sprites : EmojiSprites{});
}

}  // namespace

FFRoundStateBar* BuildRoundStateBar(engine::GameObject& parent, const HudLayouts& layouts) {
    engine::GameObject* bar = layouts.Instantiate(GameplayHudBuilder::RoundBarLayout, parent.GetTransform());
    return bar != nullptr ? bar->GetComponent<FFRoundStateBar>() : nullptr;
}

GameplayHudObjects GameplayHudBuilder::Build(engine::Scene& scene) {
    return Build(scene, engine::Platform::IsMobile());
}

GameplayHudObjects GameplayHudBuilder::Build(engine::Scene& scene, bool touchControls) {
    return Build(scene, touchControls, HudLayouts::Make());
}

GameplayHudObjects GameplayHudBuilder::Build(engine::Scene& scene, bool touchControls,
                                             std::shared_ptr<HudLayouts> layouts) {
    GameplayHudObjects made;
    made.Layouts = layouts;
    engine::GameObject& root = ScaledCanvas(engine::GameObject::Create(RootName, scene), HudSortingOrder);
    made.Root = &root;
    // Woken together, with their references in place.
    root.SetActive(false);
    layouts->BuildOnto(Layout, root);
    TakeParts<GameplayHudParts>(root, made);

    // The countdown number fades as its controller, which arrives with the content (LoadCountdownController),
    // says; without it the last number would stay on screen.
    if (made.Countdown != nullptr && made.Countdown->CounterAnimator != nullptr &&
        made.Countdown->TimerText != nullptr) {
        engine::ui::Text* number = made.Countdown->TimerText;
        made.Countdown->CounterAnimator->BindFloat(number->GetGameObject().GetName(), "alpha",
                                                   [number](float alpha) { number->color.a = alpha; });
    }
    // A touch screen taps anywhere to respawn; the desktop clicks off the interface, and says so.
    if (made.Respawn != nullptr) {
        if (auto* prompt = ui::At<engine::ui::Text>(made.Respawn->RespawnTextObject))
            prompt->SetText(
                touchControls
                    ? std::string(TapToRespawnText)
                    : std::string(
                          Loc::Translate(ClickToRespawnTerm).value_or(std::string_view(ClickToRespawnText))));
        if (!touchControls) {
            const engine::ui::UiSystem* ui = engine::ui::UiSystem::Current();
            made.Respawn->Pointer = ui != nullptr ? ui->Input() : nullptr;
        }
    }
    if (made.Chat != nullptr && made.ChatView != nullptr)
        MakeChatLines(*made.Chat, layouts, made.ChatView->Content);
    root.SetActive(true);

    // The desktop reticle: world-space sprites above the arena, placed by the desktop device.
    made.Reticle = &BuildAimRing(engine::GameObject::Create("AimRing", scene));
    if (touchControls) made.Touch = BuildTouchHud(root, *layouts, [] { return engine::Time::ScaledTime(); });
    if (made.Touch != nullptr) {
        made.Touch->PrimaryCharge = made.PrimaryGauge;
        made.Touch->SecondaryCharge = made.SecondaryGauge;
    }
    return made;
}

// ---- cozy bar template ----

const engine::Prefab& CozyBarTemplate() {
    static const engine::Prefab prefab("CozyBar", [](engine::GameObject& root) {
        ScaledCanvas(root, CozyBarSortingOrder);
        // Woken together, with their references in place.
        root.SetActive(false);
        HudLayouts::Make()->BuildOnto(CozyBarLayout, root);
        root.SetActive(true);
    });
    return prefab;
}

void LoadCountdownController(const GameplayHudObjects& objects,
                             std::shared_ptr<app::ResourceService> resources,
                             zarvo::CoroutineStarter& routines, std::shared_ptr<zarvo::IZarvoLog> logger) {
    if (objects.Countdown == nullptr || objects.Countdown->CounterAnimator == nullptr || !resources) return;
    app::LoadAnimatorController(std::move(resources), routines, CountdownBundle, CountdownControllerName,
                                std::move(logger), *objects.Countdown->CounterAnimator);
}

// ---- installer ----

void GameplayHudInstaller::InstallBindings(zarvo::IContainer& container) {
    const GameplayHudObjects& o = Objects;
    std::shared_ptr<online::ISkyrendClientService> client = container.Get<online::ISkyrendClientService>();

    if (o.Root != nullptr) {
        auto& countdowns = o.Root->AddComponent<CountdownTimerInstaller>();
        countdowns.CountdownView = o.Countdown;
        countdowns.TeamCountdown = o.TeamCountdown;
        countdowns.ModeIntro = o.ModeIntro;
        countdowns.InstallBindings(container);
        o.Root->AddComponent<GameplayUISignalInstaller>().InstallBindings(container);
    }
    // The kill streak badge counts the kill awards; the challenges panel shows during the loadout choice.
    if (o.KillStreak != nullptr) {
        KillStreakView& streak = *o.KillStreak;
        streak.GameKilledAward = container.Get<online::GameKillAwardSignal>();
        streak.LocalPlayerCreatedSignal = container.Get<online::LocalPawnCreatedSignal>();
        container.Bind<KillStreakView>().AsSingle(streak).NonLazy();
        // The scene may come up after the local pawn did.
        if (client && client->LocalPawnFacade() != nullptr) streak.OnPlayerCreated(client->LocalPawnFacade());
    }
    if (o.Challenges != nullptr) {
        GameplayChallengeView& panel = *o.Challenges;
        panel.Logger = container.Get<zarvo::IZarvoLog>();
        panel.PlayerCache = container.Get<data::PlayerCache>();
        panel.ServerTime = container.Get<data::ServerTime>();
        panel.Match = container.Get<online::ISkyrendClientService>();
        panel.GameplayUIStateChange = container.Get<GameplayUIStateChangeSignal>();
        panel.ChallengeProgress = container.Get<online::ChallengeProgressGameplaySignal>();
        // The run's one formatter, when the menus' composition bound it.
        panel.ChallengeDescriptionFormatter = container.Get<IChallengeDescriptionFormatter>();
        container.Bind<GameplayChallengeView>().AsSingle(panel).NonLazy();
    }
    // The name tags take their colours once the local player's side is known, and again on spectating.
    zarvo::BindMade<presentation::AliasView>(container, [client](zarvo::IContainer& c) {
        auto view = std::make_shared<presentation::AliasView>();
        view->LocalPlayerCreated = c.Get<online::LocalPawnCreatedSignal>();
        view->SpectateRequestGrantedSignal = c.Get<online::SpectateRequestGrantedSignal>();
        view->SkyrendClientService = client;
        view->DataService = c.Get<data::IDataService>();
        view->Logger = c.Get<zarvo::IZarvoLog>();
        return view;
    }).NonLazy();
    // The scoreboard and the end-of-round banner; the combat feed.
    if (o.Root != nullptr) {
        const std::shared_ptr<HudLayouts> layouts = o.Layouts ? o.Layouts : HudLayouts::Make();
        const ScoreboardObjects scoreboard = ScoreboardInstaller::Build(*o.Root, layouts);
        // The scoreboard key opens the pause panel's bar too: the scoreboard takes the panel's place.
        if (o.PauseMenu != nullptr)
            o.PauseMenu->Covered = [board = scoreboard.View, survival = scoreboard.SurvivalView] {
                const auto shows = [](const auto* view) { return engine::IsAlive(view) && view->Visible(); };
                return shows(board) || shows(survival);
            };
        ScoreboardInstaller::InstallBindings(container, scoreboard, client);
        FeedInstaller::InstallBindings(container, FeedInstaller::Build(*o.Root, layouts));
    }
    std::shared_ptr<app::AudioService> audio = container.Get<app::AudioService>();
    if (o.ModeIntro != nullptr) {
        o.ModeIntro->SceneLoader = container.Get<vireo::ISceneLoader>();
        o.ModeIntro->AudioService = audio.get();
    }
    if (o.Countdown != nullptr) o.Countdown->AudioService = audio.get();
    // The mode's round bar, intro and scoreboard columns, set up once the arena is in.
    auto states = container.Get<online::GameStateChangedSignal>();
    auto scores = container.Get<online::TeamScoreChangedSignal>();
    auto players = container.Get<online::PlayerCreatedSignal>();
    auto phases = container.Get<GameplayUIStateChangeSignal>();
    auto cozy = container.Get<CozyBarActiveSignal>();
    RoundStateInstaller::InstallBindings(container, o.Root, o.ModeIntro, o.TeamCountdown,
                                         [=](engine::GameObject& parent) {
                                             FFRoundStateBar* made = BuildRoundStateBar(parent, *o.Layouts);
                                             if (made == nullptr) return made;
                                             FFRoundStateBar& bar = *made;
                                             bar.GameStateChangedSignal = states;
                                             bar.TeamScoreChangedSignal = scores;
                                             bar.PlayerCreatedSignal = players;
                                             bar.GameplayUIStateChangeSignal = phases;
                                             bar.CozyBarActiveSignal = cozy;
                                             bar.Match = client;
                                             bar.Initialize();
                                             return &bar;
                                         });
    // Emojis the server relays pop up over their senders' pilots.
    zarvo::BindMade<AnimatedEmojiController>(container, [client, chat = o.Chat,
                                                         emojis = SkinEmojis(o.Layouts.get())](
                                                            zarvo::IContainer& c) {
        auto controller = std::make_shared<AnimatedEmojiController>();
        controller->EmojiMessageReceived = c.Get<online::EmojiMessageReceivedSignal>();
        controller->Senders = ClientEmojiSenders(client);
        controller->GameSettings = c.Get<app::GameSettings>();
        controller->Pictures = [emojis](std::int32_t emojiID) -> std::shared_ptr<engine::Sprite> {
            const auto emoji = ChatEmoji(emojis, emojiID);
            return emoji ? emoji->DefaultSprite : nullptr;
        };
        // Each emoji is also a line of the chat's history.
        controller->ChatLine = [chat, emojis](const online::EmojiMessageReceivedInfo& info) {
            if (ChatMenuController* live = engine::AliveOrNull(chat))
                live->AddEmojiEntry(info.Player, info.Alias, ChatEmoji(emojis, info.EmojiID), info.UserID);
        };
        return controller;
    }).NonLazy();
    if (auto routines = container.Get<zarvo::CoroutineStarter>())
        LoadCountdownController(o, container.Get<app::ResourceService>(), *routines,
                                container.Get<zarvo::IZarvoLog>());

    // The reticle the desktop device drives, and the local pawn's weapon charge it and the pawn view show.
    container.BindSelf<presentation::WeaponChargeChangedSignal>();
    container.BindSelf<SetWeaponSelectionSignal>();
    if (o.Reticle != nullptr) container.Bind<input::IAimRing>().AsSingle(*o.Reticle);
    zarvo::BindMade<LocalWeaponCharge>(container, [client](zarvo::IContainer& c) {
        std::shared_ptr<const input::InputStateContainer> state = c.Get<input::InputStateContainer>();
        if (!state) state = std::make_shared<input::InputStateContainer>();
        WeaponChargeController::Signals fills{c.Get<presentation::WeaponChargeChangedSignal>(),
                                              c.Get<input::WeaponCooldownChangedSignal>(),
                                              c.Get<SetWeaponSelectionSignal>()};
        LocalWeaponCharge::Signals pawns{c.Get<online::LocalPawnCreatedSignal>(),
                                         c.Get<online::LocalPawnDestroyedSignal>()};
        auto charge = std::make_shared<LocalWeaponCharge>(
            std::move(state), std::move(fills), std::move(pawns), [] { return engine::Time::ScaledTime(); });
        // The scene may come up after the local pawn did.
        if (client && client->LocalPawnFacade() != nullptr)
            charge->OnLocalPawnCreated(client->LocalPawnFacade());
        return charge;
    }).NonLazy();
    // The perk button and the slots' weapon outlines on the gauges.
    if (o.Root != nullptr && o.Layouts) {
        const HudButtonObjects buttons =
            HudButtons::Build(*o.Root, *o.Layouts, o.PrimaryImage, o.SecondaryImage);
        // The touch perk button counts a press only while the perk display shows it available.
        if (o.Touch != nullptr) o.Touch->PerkDisplay = buttons.PerkButton;
        if (o.Hud != nullptr) o.Hud->PerkReadyVfx = buttons.PerkReadyVfx;
        HudButtons::InstallBindings(container, buttons);
    }
    // The power-up icons of the living local pilot.
    if (o.Root != nullptr && o.Layouts) PowerUpHudInstaller::InstallBindings(container, *o.Root, o.Layouts);
    // The join button and the spectating notice of a client that watches.
    if (o.Root != nullptr && o.Layouts) JoinButtonInstaller::InstallBindings(container, *o.Root, *o.Layouts);
    // The arrow at the screen's edge towards an off-screen objective.
    if (o.Root != nullptr && o.Layouts)
        EdgeIndicatorInstaller::InstallBindings(container, *o.Root, *o.Layouts);
    // The XP coins and bounty tokens the local pilot's pawn view flies to its pawn; the damage numbers.
    GetGameObject().AddComponent<XPCoinInstaller>().InstallBindings(container);
    GetGameObject().AddComponent<BountyIndicatorInstaller>().InstallBindings(container);
    GetGameObject().AddComponent<DamageNumberInstaller>().InstallBindings(container);
    GetGameObject().AddComponent<DustParticleInstaller>().InstallBindings(container);

    if (o.Hud != nullptr) container.Bind<HUDView>().AsSingle(*o.Hud).NonLazy();
    if (o.Health != nullptr) container.Bind<HealthHudView>().AsSingle(*o.Health).NonLazy();
    if (o.Respawn != nullptr) container.Bind<IInGameRespawn>().AsSingle(*o.Respawn).NonLazy();

    // The touch controls, and the scene's controls the local pilot's rings follow.
    if (o.Touch != nullptr) container.Bind<TouchHUDPackage>().AsSingle(*o.Touch).NonLazy();
    if (std::shared_ptr<PawnControlsLink> link = container.Get<PawnControlsLink>()) {
        TouchHUDPackage* touch = o.Touch;
        zarvo::BindMade<PawnControlsScope>(container, [link, touch](zarvo::IContainer& c) {
            std::shared_ptr<input::GameplayInput> input = c.Get<input::GameplayInput>();
            std::shared_ptr<input::GamepadInput> gamepad;
            if (input && input->Gamepad() != nullptr) gamepad = {input, input->Gamepad()};
            return std::make_shared<PawnControlsScope>(
                link, touch, std::move(gamepad), input ? input->Settings() : input::InputDeviceSettings{});
        }).NonLazy();
    }

    // The submerged mutator's water line.
    SubmergedHeightIndicatorInstaller::InstallBindings(container);
    // The arrow over the local pilot while a projectile is stuck to it.
    StuckIndicatorInstaller::InstallBindings(container);
    // The gamepad's emoji ring.
    if (o.Root != nullptr && o.Layouts)
        if (EmojiRadialMenu* ring = EmojiRadialMenuInstaller::Build(*o.Root, *o.Layouts))
            EmojiRadialMenuInstaller::InstallBindings(container, *ring);
    // The loadout panel of a dead local pilot, and the joining player's first pick.
    if (o.Root != nullptr && o.Layouts) LoadoutInstaller::InstallBindings(container, *o.Root, *o.Layouts);

    PlayerCardView* card = o.PlayerCard;
    zarvo::BindMade<PlayerCardController>(container, [card](zarvo::IContainer& c) {
        PlayerCardView* live = engine::AliveOrNull(card);
        auto controller = std::make_shared<PlayerCardController>(live);
        std::shared_ptr<data::IDataService> staticData = c.Get<data::IDataService>();
        controller->DataService = staticData;
        controller->BadgeAtlas = c.Get<app::BadgeAtlas>();
        if (live != nullptr && live->WeaponCardView != nullptr)
            live->WeaponCardView->DataService = staticData;
        controller->LocalPlayerKilledSignal = c.Get<online::LocalPlayerKilledSignal>();
        controller->GameplayUIStateChangeSignal = c.Get<GameplayUIStateChangeSignal>();
        controller->GameStateChangedSignal = c.Get<online::GameStateChangedSignal>();
        controller->InGameMenuToggledSignal = c.Get<InGameMenuToggledSignal>();
        controller->Match = c.Get<online::ISkyrendClientService>();
        return controller;
    }).NonLazy();

    // The menu, chat and emoji buttons with what they open.
    auto& menu = GetGameObject().AddComponent<InGameMenuInstaller>();
    menu.Objects = {o.MenuRow, o.PauseMenu, o.Chat, o.Emoji};
    menu.InstallBindings(container);
}

GameplayHudInstaller& InstallGameplayHud(engine::Scene& scene, engine::GameObject& sceneContextObject) {
    auto& installer = sceneContextObject.AddComponent<GameplayHudInstaller>();
    installer.Objects = GameplayHudBuilder::Build(scene);
    if (auto* context = sceneContextObject.GetComponent<zarvo::SceneContext>())
        context->ListInstaller(&installer);
    return installer;
}

}  // namespace skyrend::hud
