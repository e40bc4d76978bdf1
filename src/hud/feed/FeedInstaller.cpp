/*
 * Puts the combat feed on the HUD and wires it to the match. Build lays the feed's layout onto the
 * HUD root and gathers the resulting parts in a FeedObjects; InstallBindings then takes that
 * object, fills the parts with tweens, sounds and signals, and binds them with the controllers
 * that drive them. The client, sounds, audio and colours are fetched once at the start and shared,
 * while most signals are fetched when a controller is made. Parts the layout left out are skipped.
 */
#include "hud/feed/FeedInstaller.h"

#include <string>
#include <string_view>

#include "app/audio/AudioEventLibrary.h"
#include "app/boot/BootUi.h"
#include "app/content/IVisualDataService.h"
#include "engine/text/TextLayout.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "foundation/di/BindHelpers.h"
#include "foundation/util/Tweeners.h"
#include "hud/feed/HudLabel.h"
#include "hud/feed/KillAnnouncer.h"
#include "hud/feed/MedalFeed.h"
#include "hud/feed/ScreenFlash.h"
#include "hud/feed/ScrollingKillLog.h"
#include "hud/gameplay/HudLayouts.h"
#include "hud/overlays/KillStreakView.h"
#include "hud/state/HudSkin.h"
#include "online/client/ISkyrendClientService.h"
#include "ui/layout/UiLayoutBuilder.h"

namespace skyrend::hud {

namespace {

// Gives null without a sound library, so each sound taken through here may be missing.
std::shared_ptr<const app::AudioEvent> Slot(const std::shared_ptr<app::AudioEventLibrary>& sounds,
                                            std::string_view slot) {
    return sounds ? sounds->Assigned(slot) : nullptr;
}

}  // namespace

// Made on the first call and kept for the whole run. The row pools hold the address of their
// template, so it must not be a temporary.
const engine::Prefab& FeedInstaller::AwardLineTemplate() {
    static const engine::Prefab prefab = OwnRowTemplate(AwardLineLayout, AwardLineName);
    return prefab;
}

const engine::Prefab& FeedInstaller::MedalTemplate() {
    static const engine::Prefab prefab = OwnRowTemplate(MedalLayout, MedalName);
    return prefab;
}

const engine::Prefab& FeedInstaller::KillLogEntryTemplate() {
    static const engine::Prefab prefab = OwnRowTemplate(KillLogEntryLayout, KillLogEntryName);
    return prefab;
}

FeedObjects FeedInstaller::Build(engine::GameObject& hudRoot) {
    return Build(hudRoot, HudLayouts::Make());
}

// The layouts must not be null. They are stored before the build, so a failed build still returns
// them, with no parts taken from the HUD root.
FeedObjects FeedInstaller::Build(engine::GameObject& hudRoot, std::shared_ptr<HudLayouts> layouts) {
    FeedObjects made;
    made.Layouts = layouts;
    if (!layouts->BuildOnto(Layout, hudRoot)) return made;
    TakeParts<FeedParts>(hudRoot, made);
    // The tint first, so the HUD's own texts stay readable over it.
    if (made.Flash != nullptr) made.Flash->GetTransform().SetAsFirstSibling();
    return made;
}

void FeedInstaller::InstallBindings(zarvo::IContainer& container, const FeedObjects& o) {
    std::shared_ptr<online::ISkyrendClientService> client = container.Get<online::ISkyrendClientService>();
    std::shared_ptr<app::AudioEventLibrary> sounds = container.Get<app::AudioEventLibrary>();
    std::shared_ptr<app::AudioService> audio = container.Get<app::AudioService>();
    std::shared_ptr<const zarvo::CustomColors> colours = container.Get<zarvo::CustomColors>();

    // Four separate tweens, so that size, fade, position and the counted score can run at the same
    // time. They are set before the component is bound.
    if (o.Score != nullptr) {
        o.Score->ScaleTween = std::make_shared<zarvo::Vector3Tweener>();
        o.Score->Fade = std::make_shared<zarvo::FloatTweener>();
        o.Score->PositionTween = std::make_shared<zarvo::Vector3Tweener>();
        o.Score->ScoreTweener = std::make_shared<zarvo::IntTweener>();
        container.Bind<AwardScore>().AsSingle(*o.Score).NonLazy();
    }
    // The rows' templates live with the layouts, which `o` keeps in the bindings below.
    const auto row = [&o](const char* layout, const char* name,
                          const engine::Prefab& own) -> const engine::Prefab& {
        return o.Layouts ? o.Layouts->RowTemplate(layout, name) : own;
    };
    // The address of the returned prefab goes to the pool, which is why `row` spells out a
    // reference as its return type: a copy would be gone at once.
    auto lines =
        std::make_shared<AwardKillFactory>(&row(AwardLineLayout, AwardLineName, AwardLineTemplate()));
    // The pool is initialized by hand here, before it is bound and before a feed can draw from it.
    lines->Initialize();
    container.Bind<AwardKillFactory>().AsSingle(lines);
    // Capturing by value copies `o` whole, its Layouts pointer included, so the row templates stay
    // alive as long as this factory does.
    zarvo::BindMade<KillManager>(container, [=](zarvo::IContainer& c) {
        auto feed = std::make_shared<KillManager>(o.KillFeed, o.Score, o.KillFeedGroup,
                                                  Slot(sounds, "Hud.KillConfirm"));
        feed->GameStateChangedSignal = c.Get<online::GameStateChangedSignal>();
        feed->Client = client;
        // A raw pointer: the feed does not keep the audio service alive, so the service must
        // outlive it. The same goes for the medal feed and the announcer.
        feed->AudioService = audio.get();
        feed->GameKilledAward = c.Get<online::GameKillAwardSignal>();
        feed->LocalPlayerCreatedSignal = c.Get<online::LocalPawnCreatedSignal>();
        feed->KillFactory = lines;
        feed->CustomColors = colours;
        // The scene may come up after the local pawn did.
        if (client && client->LocalPawnFacade() != nullptr) feed->OnPlayerCreated(client->LocalPawnFacade());
        return feed;
    }).NonLazy();

    auto badges = std::make_shared<AwardMedalFactory>(&row(MedalLayout, MedalName, MedalTemplate()));
    badges->Initialize();
    container.Bind<AwardMedalFactory>().AsSingle(badges);
    // Listens to the same kill award signal as the kill feed and shares its score display, so one
    // kill can drive both.
    zarvo::BindMade<AwardManager>(container, [=](zarvo::IContainer& c) {
        // The AwardAudio list goes in empty, beside the single default medal sound.
        auto feed = std::make_shared<AwardManager>(o.MedalRow, o.Score, Slot(sounds, "Hud.MedalDefault"),
                                                   std::vector<AwardAudio>{}, MedalPresentDelay,
                                                   MedalEndDelay, MedalStartDelay, c.Get<app::MedalsAtlas>());
        feed->GameStateChangedSignal = c.Get<online::GameStateChangedSignal>();
        feed->Logger = c.Get<zarvo::IZarvoLog>();
        feed->DataService = c.Get<data::IDataService>();
        feed->GameKilledAward = c.Get<online::GameKillAwardSignal>();
        feed->GameMedalSignal = c.Get<online::GameMedalSignal>();
        feed->AudioService = audio.get();
        feed->AwardFactory = badges;
        return feed;
    }).NonLazy();

    // Without a log on the HUD neither the row pool nor the controller is made.
    if (o.KillLog != nullptr) {
        auto killRows = std::make_shared<KillLogEntryFactory>(
            &row(KillLogEntryLayout, KillLogEntryName, KillLogEntryTemplate()));
        killRows->Initialize();
        // The log gets its pool before the controller that writes to it is bound.
        o.KillLog->EntryFactory = killRows;
        std::shared_ptr<app::IVisualDataService> visuals = container.Get<app::IVisualDataService>();
        // A local copy of the pointer, so the factory below captures just this and not the whole
        // of `o`.
        ScrollingKillLog* log = o.KillLog;
        zarvo::BindMade<KillLogController>(container, [=](zarvo::IContainer& c) {
            // The lines' icons are the skin's (Ui/Skin.atlas, "KillIcon_<kind>").
            const auto icon = [](std::string_view kind) {
                // The kind completes the sprite's name: "Bomb" looks up "KillIcon_Bomb".
                return HudSkinSprite("KillIcon_" + std::string(kind));
            };
            // The five icons are told apart only by their position, so a swapped pair would still
            // compile and show the wrong picture.
            auto controller = std::make_shared<KillLogController>(
                icon("Death"), icon("Streak"), icon("Invisibility"), icon("DoubleDamage"), icon("Bomb"));
            controller->PawnKilledSignal = c.Get<online::PawnKilledSignal>();
            controller->PickupDespawnedSignal = c.Get<online::PickupDespawnedSignal>();
            controller->BombScoredSignal = c.Get<online::BombScoredSignal>();
            controller->CustomColors = colours;
            controller->Client = client;
            controller->Visuals = visuals;
            controller->Logger = c.Get<zarvo::IZarvoLog>();
            controller->KillLog = log;
            return controller;
        }).NonLazy();
    }
    if (o.Flash != nullptr) {
        // Bound before the lookup a few lines below, which gives the flash the signal that the
        // relay fires.
        container.BindSelf<GameplayInputSignal>();
        ScreenFlash& flash = *o.Flash;
        flash._customColours = colours;
        flash.Tween = std::make_shared<zarvo::ColorTweener>();
        flash.PawnKilledSignal = container.Get<online::PawnKilledSignal>();
        flash.GameplayInput = container.Get<GameplayInputSignal>();
        flash.PickupDespawnedSignal = container.Get<online::PickupDespawnedSignal>();
        flash.PredictedProjectileSpawnedSignal = container.Get<online::PredictedProjectileSpawnedSignal>();
        container.Bind<ScreenFlash>().AsSingle(flash).NonLazy();
        // The perk flash and the rest of the signal's listeners hear the local player's input actions.
        zarvo::BindMade<GameplayInputRelay>(container, [client](zarvo::IContainer& c) {
            // The condition is a callback and not a value, so it follows the match as the pawn
            // comes and goes. It tests the client, then the pawn, and only then reads the match's
            // perk flag.
            return std::make_shared<GameplayInputRelay>(
                c.Get<input::InputStateContainer>(), c.Get<GameplayInputSignal>(), [client] {
                    return client && client->LocalPawnFacade() != nullptr &&
                           client->Match().LocalPlayerCanUsePerk;
                });
        }).NonLazy();
    }
    // The announcer is a component of the layout, so it is filled in place. With no sound library
    // its nine clips are all null. The fields are set before the non-lazy binding at the end.
    if (o.Announcer != nullptr) {
        KillAnnouncer& announcer = *o.Announcer;
        announcer.AudioService = audio.get();
        announcer.Match = container.Get<online::ISkyrendClientService>();
        announcer.TeamScoreChangedSignal = container.Get<online::TeamScoreChangedSignal>();
        announcer._oneKillRemainingAudio = Slot(sounds, "Hud.OneKillRemaining");
        announcer._twoKillsRemainingAudio = Slot(sounds, "Hud.TwoKillsRemaining");
        announcer._threeKillsRemainingAudio = Slot(sounds, "Hud.ThreeKillsRemaining");
        announcer._oneCellRemainingAudio = Slot(sounds, "Hud.OneCellRemaining");
        announcer._twoCellsRemainingAudio = Slot(sounds, "Hud.TwoCellsRemaining");
        announcer._threeCellsRemainingAudio = Slot(sounds, "Hud.ThreeCellsRemaining");
        announcer._leadTakenAudio = Slot(sounds, "Hud.LeadTaken");
        announcer._leadTiedAudio = Slot(sounds, "Hud.LeadTied");
        announcer._leadLostAudio = Slot(sounds, "Hud.LeadLost");
        container.Bind<KillAnnouncer>().AsSingle(announcer).NonLazy();
    }
}

}  // namespace skyrend::hud
