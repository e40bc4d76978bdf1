#include "hud/feed/FeedInstaller.h"

#include <map>
#include <string>
#include <string_view>

#include "app/audio/AudioEventLibrary.h"
#include "app/boot/BootUi.h"
#include "app/content/VisualDataService.h"
#include "data/staticdata/Weapon.h"
#include "engine/text/TextLayout.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "foundation/di/BindHelpers.h"
#include "foundation/util/Tweeners.h"
#include "hud/controls/HudButtonSources.h"
#include "hud/feed/HudLabel.h"
#include "hud/feed/KillAnnouncer.h"
#include "hud/feed/MedalFeed.h"
#include "hud/feed/ScreenFlash.h"
#include "hud/feed/ScrollingKillLog.h"
#include "hud/overlays/KillStreakView.h"
#include "hud/state/HudSkin.h"
#include "online/client/IClientPawn.h"
#include "online/client/ISkyrendClientService.h"

namespace skyrend::hud {

namespace {

using app::bootui::Child;

constexpr engine::Color AccentColour{0.95f, 0.6f, 0.1f, 1.0f};
constexpr engine::Color LineColour{0.06f, 0.07f, 0.11f, 0.7f};
constexpr engine::Vector2 LineSize{620.0f, 44.0f};
constexpr engine::Vector2 MedalSize{90.0f, 90.0f};

std::shared_ptr<const app::AudioEvent> Slot(const std::shared_ptr<app::AudioEventLibrary>& sounds,
                                            std::string_view slot) {
    return sounds ? sounds->Assigned(slot) : nullptr;
}

}  // namespace

// The weapons' outlines through the HUD's outline loads; each weapon type's is decoded once and kept for the
// scene. A special weapon's card has no outline here: its line shows the weapon's name alone.
class ClientKillLogVisuals final : public IKillLogVisuals {
public:
    ClientKillLogVisuals(std::shared_ptr<app::VisualDataService> visuals,
                         std::shared_ptr<HudButtonVisuals> outlines)
        : _visuals(std::move(visuals)), _outlines(std::move(outlines)) {}

    Outline Find(const data::Weapon& weapon) const override {
        if (weapon.WeaponTypeID != 0)
            return _outlines->GetWeaponType(weapon.WeaponTypeID) != nullptr ? Outline::WeaponType
                                                                            : Outline::MissingWeaponType;
        const app::WeaponVisualData* record = _visuals->GetWeapon(weapon.ID);
        if (record == nullptr) return Outline::None;
        if (record->GetPerkVisualData()) return Outline::Perk;
        return record->CardSprite().IsValid(false) ? Outline::SpecialCard : Outline::None;
    }

    void Load(const data::Weapon& weapon, Outline outline, Loaded loaded) override {
        if (outline == Outline::WeaponType) {
            const auto cached = _typeOutlines->find(weapon.WeaponTypeID);
            if (cached != _typeOutlines->end()) {
                loaded(cached->second, true);
                return;
            }
            const app::WeaponTypeVisualData* type = _outlines->GetWeaponType(weapon.WeaponTypeID);
            if (type == nullptr) return;
            _outlines->LoadWeaponOutline(
                *type, [cache = _typeOutlines, id = weapon.WeaponTypeID, loaded = std::move(loaded)](
                           std::shared_ptr<engine::Sprite> sprite, bool) {
                    if (sprite) (*cache)[id] = sprite;
                    loaded(std::move(sprite), true);
                });
            return;
        }
        const app::WeaponVisualData* record = _visuals->GetWeapon(weapon.ID);
        if (outline == Outline::Perk && record != nullptr && record->GetPerkVisualData()) {
            _outlines->LoadPerkOutline(
                *record->GetPerkVisualData(),
                [loaded = std::move(loaded)](std::shared_ptr<engine::Sprite> sprite, bool full) {
                    if (full) loaded(std::move(sprite), true);
                });
            return;
        }
        loaded(nullptr, true);
    }

    std::optional<std::string> PickupName(game::SpawnItemType kind) const override {
        const app::PickupVisualData* record = _visuals->GetPickup(static_cast<int>(kind));
        if (record == nullptr) return std::nullopt;
        return record->Name();
    }

private:
    std::shared_ptr<app::VisualDataService> _visuals;
    std::shared_ptr<HudButtonVisuals> _outlines;
    std::shared_ptr<std::map<std::int32_t, std::shared_ptr<engine::Sprite>>> _typeOutlines =
        std::make_shared<std::map<std::int32_t, std::shared_ptr<engine::Sprite>>>();
};

const game::PlayerEntity* ClientFeedPlayers::GetPlayer(std::int32_t playerID) const {
    return _client ? _client->GetPlayer(playerID) : nullptr;
}

std::optional<zarvo::PlayerTeamInfo> ClientFeedPlayers::LocalPawn() const {
    const online::IClientPawn* pawn = _client ? _client->LocalPawnFacade() : nullptr;
    if (pawn == nullptr) return std::nullopt;
    return zarvo::PlayerTeamInfo{pawn->PlayerID(), static_cast<std::uint8_t>(pawn->OwnerTeam())};
}

const engine::Prefab& FeedInstaller::AwardLineTemplate() {
    static const engine::Prefab prefab("AwardKill", [](engine::GameObject& root) {
        engine::ui::EnsureRectTransform(root).SetSizeDelta(LineSize);
        auto& backing = root.AddComponent<engine::ui::Image>();
        backing.color = LineColour;
        backing.raycastTarget = false;
        engine::ui::Text& text = HudLabel(root, "Description", {0.5f, 0.5f}, {LineSize.x - 20.0f, LineSize.y},
                                          {}, 28, engine::TextAnchor::MiddleCenter);
        root.SetActive(false);
        root.AddComponent<AwardKill>()._description = &text;
        root.SetActive(true);
    });
    return prefab;
}

const engine::Prefab& FeedInstaller::MedalTemplate() {
    static const engine::Prefab prefab("AwardMedal", [](engine::GameObject& root) {
        engine::ui::RectTransform& rect = engine::ui::EnsureRectTransform(root);
        rect.SetAnchors({0.0f, 1.0f}, {0.0f, 1.0f});
        rect.SetSizeDelta(MedalSize);
        auto& icon = Child(root, "Icon", {0.5f, 0.5f}, MedalSize, {}).AddComponent<engine::ui::Image>();
        icon.preserveAspect = true;
        icon.raycastTarget = false;
        engine::ui::Text& title = HudLabel(root, "Title", {0.5f, 0.0f}, {180.0f, 30.0f}, {0.0f, -18.0f}, 20,
                                           engine::TextAnchor::MiddleCenter);
        title.color = AccentColour;
        auto& animator = root.AddComponent<engine::Animator>();
        animator.SetController(FlagController({{"Showcase", engine::AnimatorParameterType::Trigger},
                                               {"Move", engine::AnimatorParameterType::Trigger},
                                               {"Hide", engine::AnimatorParameterType::Trigger}}));
        root.SetActive(false);
        auto& medal = root.AddComponent<AwardMedal>();
        medal.Icon = &icon;
        medal.Title = &title;
        medal.Animator = &animator;
        root.SetActive(true);
    });
    return prefab;
}

const engine::Prefab& FeedInstaller::KillLogEntryTemplate() {
    static const engine::Prefab prefab("KillLogEntry", [](engine::GameObject& root) {
        engine::ui::RectTransform& rect = engine::ui::EnsureRectTransform(root);
        rect.SetAnchors({1.0f, 1.0f}, {1.0f, 1.0f});
        rect.SetPivot({1.0f, 1.0f});
        rect.SetSizeDelta({520.0f, ScrollingKillLog::RowHeight});
        auto& group = root.AddComponent<engine::ui::CanvasGroup>();
        engine::ui::Text& killer = HudLabel(root, "Killer", {0.0f, 0.5f}, {200.0f, 32.0f}, {100.0f, 0.0f}, 22,
                                            engine::TextAnchor::MiddleRight);
        engine::ui::Text& weapon = HudLabel(root, "Weapon", {0.5f, 0.5f}, {120.0f, 32.0f}, {0.0f, 0.0f}, 18,
                                            engine::TextAnchor::MiddleCenter);
        weapon.color = AccentColour;
        engine::ui::Text& victim = HudLabel(root, "Victim", {1.0f, 0.5f}, {200.0f, 32.0f}, {-100.0f, 0.0f},
                                            22, engine::TextAnchor::MiddleLeft);
        // The weapon's outline over its name, and the streak or pickup mark in front; shown with a sprite.
        auto& weaponImage = app::bootui::Child(root, "WeaponImage", {0.5f, 0.5f}, {90.0f, 30.0f}, {})
                                .AddComponent<engine::ui::Image>();
        weaponImage.preserveAspect = true;
        weaponImage.raycastTarget = false;
        weaponImage.GetGameObject().SetActive(false);
        auto& prefix = app::bootui::Child(root, "Prefix", {0.0f, 0.5f}, {30.0f, 30.0f}, {-10.0f, 0.0f})
                           .AddComponent<engine::ui::Image>();
        prefix.preserveAspect = true;
        prefix.raycastTarget = false;
        prefix.GetGameObject().SetActive(false);
        root.SetActive(false);
        auto& entry = root.AddComponent<KillLogEntry>();
        entry.Group = &group;
        entry.KillerText = &killer;
        entry.WeaponText = &weapon;
        entry.VictimText = &victim;
        entry.WeaponImage = &weaponImage;
        entry.PrefixImage = &prefix;
        root.SetActive(true);
    });
    return prefab;
}

FeedObjects FeedInstaller::Build(engine::GameObject& hudRoot) {
    FeedObjects made;
    // The tint first, so the HUD's own texts stay readable over it.
    engine::GameObject& flash = Child(hudRoot, "ScreenFlash", {0.0f, 0.0f}, {}, {});
    auto& flashRect = *flash.GetComponent<engine::ui::RectTransform>();
    flashRect.SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
    flashRect.SetSizeDelta({0.0f, 0.0f});
    flash.GetTransform().SetAsFirstSibling();
    auto& tint = flash.AddComponent<engine::ui::Image>();
    tint.raycastTarget = false;
    tint.color = {0.0f, 0.0f, 0.0f, 0.0f};
    made.Flash = &flash.AddComponent<ScreenFlash>();
    made.Flash->_flashImage = &tint;

    // The running score over the feed's lines, which stack downwards, newest last.
    engine::GameObject& feed = Child(hudRoot, "KillFeed", {0.5f, 0.74f}, {LineSize.x, 0.0f}, {0.0f, 0.0f});
    made.KillFeedGroup = &feed.AddComponent<engine::ui::CanvasGroup>();
    made.KillFeedGroup->alpha = 0.0f;
    made.KillFeedGroup->interactable = false;
    made.KillFeedGroup->blocksRaycasts = false;
    engine::GameObject& lines =
        Child(feed, "Lines", {0.5f, 1.0f}, {LineSize.x, LineSize.y * 3.0f + 8.0f}, {});
    lines.GetComponent<engine::ui::RectTransform>()->SetPivot({0.5f, 1.0f});
    auto& stack = lines.AddComponent<engine::ui::VerticalLayoutGroup>();
    stack.spacing = 4.0f;
    stack.childAlignment = engine::ui::Alignment::UpperCenter;
    stack.childControlWidth = false;
    stack.childControlHeight = false;
    stack.childForceExpandWidth = false;
    stack.childForceExpandHeight = false;
    made.KillFeed = &lines.GetTransform();
    engine::GameObject& score = Child(feed, "AwardScore", {0.5f, 1.0f}, {240.0f, 70.0f}, {0.0f, 44.0f});
    auto& scoreGroup = score.AddComponent<engine::ui::CanvasGroup>();
    scoreGroup.alpha = 0.0f;
    engine::ui::Text& number =
        HudLabel(score, "Score", {0.5f, 0.5f}, {240.0f, 70.0f}, {}, 56, engine::TextAnchor::MiddleCenter);
    number.color = AccentColour;
    made.Score = &score.AddComponent<AwardScore>();
    made.Score->CanvasGroup = &scoreGroup;
    made.Score->_text = &number;

    // The medal row above the feed, the showcased medal on the left.
    engine::GameObject& medals = Child(hudRoot, "MedalRow", {0.5f, 0.9f}, {600.0f, 0.0f}, {});
    made.MedalRow = &medals.GetTransform();

    made.KillLog =
        &Child(hudRoot, "KillLog", {1.0f, 1.0f}, {}, {-40.0f, -140.0f}).AddComponent<ScrollingKillLog>();
    made.Announcer = &Child(hudRoot, "KillAnnouncer", {0.5f, 0.5f}, {}, {}).AddComponent<KillAnnouncer>();
    return made;
}

void FeedInstaller::InstallBindings(zarvo::IContainer& container, const FeedObjects& o) {
    std::shared_ptr<online::ISkyrendClientService> client = container.Get<online::ISkyrendClientService>();
    std::shared_ptr<app::AudioEventLibrary> sounds = container.Get<app::AudioEventLibrary>();
    std::shared_ptr<app::AudioService> audio = container.Get<app::AudioService>();
    std::shared_ptr<IFeedPlayers> players = std::make_shared<ClientFeedPlayers>(client);
    std::shared_ptr<const zarvo::CustomColors> colours = container.Get<zarvo::CustomColors>();

    if (o.Score != nullptr) {
        o.Score->ScaleTween = std::make_shared<zarvo::Vector3Tweener>();
        o.Score->Fade = std::make_shared<zarvo::FloatTweener>();
        o.Score->PositionTween = std::make_shared<zarvo::Vector3Tweener>();
        o.Score->ScoreTweener = std::make_shared<zarvo::IntTweener>();
        container.Bind<AwardScore>().AsSingle(*o.Score).NonLazy();
    }
    auto lines = std::make_shared<AwardKillFactory>(&AwardLineTemplate());
    lines->Initialize();
    container.Bind<AwardKillFactory>().AsSingle(lines);
    zarvo::BindMade<KillManager>(container, [=](zarvo::IContainer& c) {
        auto feed = std::make_shared<KillManager>(o.KillFeed, o.Score, o.KillFeedGroup,
                                                  Slot(sounds, "Hud.KillConfirm"));
        feed->GameStateChangedSignal = c.Get<online::GameStateChangedSignal>();
        feed->Players = players;
        feed->AudioService = audio.get();
        feed->GameKilledAward = c.Get<online::GameKillAwardSignal>();
        feed->LocalPlayerCreatedSignal = c.Get<online::LocalPawnCreatedSignal>();
        feed->KillFactory = lines;
        feed->CustomColors = colours;
        // The scene may come up after the local pawn did.
        if (client && client->LocalPawnFacade() != nullptr) feed->OnPlayerCreated(client->LocalPawnFacade());
        return feed;
    }).NonLazy();

    auto badges = std::make_shared<AwardMedalFactory>(&MedalTemplate());
    badges->Initialize();
    container.Bind<AwardMedalFactory>().AsSingle(badges);
    zarvo::BindMade<AwardManager>(container, [=](zarvo::IContainer& c) {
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

    if (o.KillLog != nullptr) {
        auto killRows = std::make_shared<KillLogEntryFactory>(&KillLogEntryTemplate());
        killRows->Initialize();
        o.KillLog->EntryFactory = killRows;
        std::shared_ptr<IKillLogVisuals> outlines;
        if (auto visuals =
                std::dynamic_pointer_cast<app::VisualDataService>(container.Get<app::IVisualDataService>())) {
            outlines = std::make_shared<ClientKillLogVisuals>(
                visuals, std::make_shared<HudButtonVisuals>(visuals, container.Get<data::IDataService>(),
                                                            audio, client));
        }
        ScrollingKillLog* log = o.KillLog;
        zarvo::BindMade<KillLogController>(container, [=](zarvo::IContainer& c) {
            // The lines' icons are the skin's (Ui/Skin.atlas, "KillIcon_<kind>").
            const auto icon = [](std::string_view kind) {
                return HudSkinSprite("KillIcon_" + std::string(kind));
            };
            auto controller = std::make_shared<KillLogController>(
                icon("Death"), icon("Streak"), icon("Invisibility"), icon("DoubleDamage"), icon("Bomb"));
            controller->PawnKilledSignal = c.Get<online::PawnKilledSignal>();
            controller->PickupDespawnedSignal = c.Get<online::PickupDespawnedSignal>();
            controller->BombScoredSignal = c.Get<online::BombScoredSignal>();
            controller->CustomColors = colours;
            controller->Players = players;
            controller->Visuals = outlines;
            controller->Logger = c.Get<zarvo::IZarvoLog>();
            controller->KillLog = log;
            return controller;
        }).NonLazy();
    }
    if (o.Flash != nullptr) {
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
            return std::make_shared<GameplayInputRelay>(
                c.Get<input::InputStateContainer>(), c.Get<GameplayInputSignal>(), [client] {
                    return client && client->LocalPawnFacade() != nullptr &&
                           client->Match().LocalPlayerCanUsePerk;
                });
        }).NonLazy();
    }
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
