#include "hud/gameplay/GameplayHud.h"

#include <memory>
#include <string>

#include "app/boot/BootUi.h"
#include "app/content/AnimatorControllerContent.h"
#include "app/content/GameSettings.h"
#include "app/content/ResourceService.h"
#include "app/content/SpriteAtlasReader.h"
#include "app/content/VisualDataService.h"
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
#include "hud/chat/ChatMenuView.h"
#include "hud/controls/AimRingTemplate.h"
#include "hud/controls/GameplayChallengeView.h"
#include "hud/controls/HudButtons.h"
#include "hud/controls/LocalWeaponCharge.h"
#include "hud/controls/TouchHUDPackage.h"
#include "hud/feed/DamageNumbers.h"
#include "hud/feed/FeedInstaller.h"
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
#include "hud/overlays/CozyBar.h"
#include "hud/overlays/EmojiBubble.h"
#include "hud/overlays/HUDView.h"
#include "hud/overlays/HealthHudView.h"
#include "hud/overlays/KillStreakView.h"
#include "hud/overlays/PlayerCard.h"
#include "hud/overlays/SeekerInstallers.h"
#include "hud/roundstate/FFRoundStateBar.h"
#include "hud/roundstate/GameModeUIController.h"
#include "hud/roundstate/RoundStateInstaller.h"
#include "hud/scoreboard/ScoreboardInstaller.h"
#include "hud/state/ClientHudMatch.h"
#include "hud/state/GameplayUISignalInstaller.h"
#include "hud/state/HudSkin.h"
#include "hud/state/InGameRespawn.h"
#include "input/GameplayInputInstaller.h"
#include "localization/catalogue/Loc.h"
#include "online/client/ISkyrendClientService.h"
#include "presentation/pawns/NameTagView.h"

namespace skyrend::hud {

namespace {

using app::bootui::Child;

constexpr int HudSortingOrder = 10;
constexpr int CozyBarSortingOrder = 20;
// The skin's tints (its sprites are greys: the rim takes the tint, the body a darker shade of it).
constexpr engine::Color PanelColour = HudPanelTint;
constexpr engine::Color AccentColour{1.0f, 0.69f, 0.24f, 1.0f};
constexpr engine::Color ButtonColour{0.38f, 0.5f, 0.78f, 1.0f};
constexpr engine::Color BarColour{0.55f, 0.63f, 0.85f, 0.9f};
// The cozy bar's face under the pointer and while pressed, and the ink of its key hint.
// The face is opaque: the frame behind it would show through.
constexpr engine::Color CozyBarFaceColour{PanelColour.r, PanelColour.g, PanelColour.b, 1.0f};
constexpr engine::Color CozyBarHoverColour{0.5f, 0.62f, 0.95f, 1.0f};
constexpr engine::Color CozyBarPressedColour{1.0f, 0.62f, 0.18f, 1.0f};
constexpr engine::Color HintInkColour{0.1f, 0.1f, 0.12f, 1.0f};
constexpr engine::Vector2 CozyBarSize{900.0f, 170.0f};

constexpr const char* StreakTerm = "game.streak";
constexpr const char* TapToRespawnText = "Tap to respawn";
constexpr const char* ClickToRespawnTerm = "game.clicktorespawn";
constexpr const char* ClickToRespawnText = "Click to respawn";  // without a catalogue

// The countdown number's animator plays the published controller of the effects bundle: each "Count"
// shows the number and fades it out before the next one.
constexpr const char* CountdownBundle = "vfx";
constexpr const char* CountdownControllerName = "CountdownController";

engine::ui::Text& Label(engine::GameObject& parent, const char* name, engine::Vector2 anchor,
                        engine::Vector2 size, engine::Vector2 position, int fontSize,
                        const std::string& text = {}) {
    auto& label = Child(parent, name, anchor, size, position).AddComponent<engine::ui::Text>();
    label.settings.font = engine::Font::Default();
    label.settings.fontSize = fontSize;
    label.settings.alignment = engine::TextAnchor::MiddleCenter;
    label.SetText(text);
    return label;
}

// The label keeps its size where the text fits and shrinks down to `minSize` where it does not.
void FitToRect(engine::ui::Text& label, int minSize) {
    label.settings.autoSize = true;
    label.settings.maxSize = label.settings.fontSize;
    label.settings.minSize = minSize;
}

engine::ui::Image& Panel(engine::GameObject& object, engine::Color colour) {
    auto& image = object.AddComponent<engine::ui::Image>();
    image.color = colour;
    return image;
}

engine::ui::Image& HudPanel(engine::GameObject& object) {
    return SkinnedPanel(object.AddComponent<engine::ui::Image>());
}

engine::ui::Button& LabelledButton(engine::GameObject& parent, const char* name, const std::string& text,
                                   engine::Vector2 anchor, engine::Vector2 size, engine::Vector2 position) {
    engine::GameObject& object = Child(parent, name, anchor, size, position);
    auto& image = Skinned(Panel(object, ButtonColour), "Button");
    auto& button = object.AddComponent<engine::ui::Button>();
    button.targetGraphic = &image;
    if (image.sprite) {
        button.transition = engine::ui::Selectable::Transition::SpriteSwap;
        button.spriteState.highlightedSprite = button.spriteState.selectedSprite =
            HudSkinSprite("ButtonHover");
        button.spriteState.pressedSprite = HudSkinSprite("ButtonPressed");
        button.spriteState.disabledSprite = HudSkinSprite("ButtonDisabled");
    }
    Label(object, "Label", {0.5f, 0.5f}, size, {0.0f, 2.0f}, 30, text);
    return button;
}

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

// `target` shows while `flag` of `animator` holds.
void ShowOnFlag(engine::GameObject& holder, engine::Animator& animator, const char* flag,
                engine::GameObject& target) {
    auto& look = holder.AddComponent<AnimatorFlagObject>();
    look.Animator = &animator;
    look.Parameter = engine::Animator::StringToHash(flag);
    look.Target = &target;
}

// The kill streak badge, above the perk button: the number of kills over the word for a streak, shown while
// the badge's "Show" holds; the flash copy of the number and the flame have no look of their own yet.
KillStreakView& KillStreakBadge(engine::GameObject& parent) {
    engine::GameObject& object =
        Child(parent, "KillStreak", {1.0f, 0.0f}, {180.0f, 120.0f}, {-330.0f, 500.0f});
    engine::GameObject& badge = Child(object, "Badge", {0.5f, 0.5f}, {180.0f, 120.0f}, {});
    HudPanel(badge).raycastTarget = false;
    engine::ui::Text& number = Label(badge, "Number", {0.5f, 0.5f}, {170.0f, 70.0f}, {0.0f, 16.0f}, 60);
    number.color = AccentColour;
    engine::ui::Text& flash = Label(badge, "FlashNumber", {0.5f, 0.5f}, {170.0f, 70.0f}, {0.0f, 16.0f}, 60);
    flash.color = {AccentColour.r, AccentColour.g, AccentColour.b, 0.0f};
    engine::ui::Text& word = Label(badge, "Word", {0.5f, 0.5f}, {170.0f, 36.0f}, {0.0f, -38.0f}, 26,
                                   std::string(Loc::Translate(StreakTerm).value_or(StreakTerm)));
    FitToRect(word, 16);
    badge.SetActive(false);
    auto& animator = object.AddComponent<engine::Animator>();
    animator.SetController(FlagController({"Show", {"Count", engine::AnimatorParameterType::Trigger}}));
    ShowOnFlag(object, animator, "Show", badge);
    engine::GameObject& flame = Child(badge, "Flame", {0.5f, 0.5f}, {180.0f, 120.0f}, {});
    auto& flameAnimator = flame.AddComponent<engine::Animator>();
    flameAnimator.SetController(FlagController({{"KillCount", engine::AnimatorParameterType::Int},
                                                {"Change", engine::AnimatorParameterType::Trigger}}));
    auto& view = object.AddComponent<KillStreakView>();
    view.KillStreakAnimator = &animator;
    view.KillStreakNumber = &number;
    view.KillStreakFlashNumber = &flash;
    view.KillStreakFlameAnimator = &flameAnimator;
    return view;
}

// The bomb's mark over the secondary gauge, shown while the animator's "BattleBall" holds.
engine::Animator& CarryingBombIndicator(engine::GameObject& gauge) {
    engine::GameObject& object = Child(gauge, "CarryingBomb", {0.5f, 1.0f}, {120.0f, 40.0f}, {0.0f, 26.0f});
    engine::GameObject& mark = Child(object, "Mark", {0.5f, 0.5f}, {120.0f, 40.0f}, {});
    Skinned(Panel(mark, AccentColour), "Button").raycastTarget = false;
    Label(mark, "Label", {0.5f, 0.5f}, {120.0f, 40.0f}, {}, 26, "BOMB").color = HintInkColour;
    mark.SetActive(false);
    auto& animator = object.AddComponent<engine::Animator>();
    animator.SetController(FlagController({"BattleBall"}));
    ShowOnFlag(object, animator, "BattleBall", mark);
    return animator;
}

// The daily challenges panel, left of centre: the title and one row per challenge (description, a
// progress bar with its text and a mark once complete). The panel shows while its "Show" holds, a row
// while its "Visible" does.
GameplayChallengeView& ChallengesPanel(engine::GameObject& parent) {
    constexpr engine::Vector2 PanelSize{620.0f, 430.0f};
    constexpr float RowHeight = 110.0f;
    engine::GameObject& object = Child(parent, "GameplayChallenges", {0.22f, 0.55f}, PanelSize, {});
    engine::GameObject& content = Child(object, "ChallengesPanel", {0.5f, 0.5f}, PanelSize, {});
    HudPanel(content).raycastTarget = false;
    engine::ui::Text& header =
        Label(content, "Header", {0.5f, 1.0f}, {PanelSize.x - 20.0f, 56.0f}, {0.0f, -36.0f}, 38);
    header.color = AccentColour;
    std::vector<GameplayChallengeListEntry*> rows;
    for (int i = 0; i < GameplayHudBuilder::ChallengeRows; ++i) {
        const std::string name = "Challenge" + std::to_string(i + 1);
        engine::GameObject& row = Child(content, name.c_str(), {0.5f, 1.0f}, {PanelSize.x - 30.0f, RowHeight},
                                        {0.0f, -120.0f - RowHeight * static_cast<float>(i)});
        engine::GameObject& shown = Child(row, "Row", {0.5f, 0.5f}, {PanelSize.x - 30.0f, RowHeight}, {});
        engine::ui::Text& description =
            Label(shown, "Description", {0.5f, 0.5f}, {PanelSize.x - 40.0f, 44.0f}, {0.0f, 24.0f}, 28);
        description.settings.alignment = engine::TextAnchor::MiddleLeft;
        FitToRect(description, 18);
        engine::GameObject& bar =
            Child(shown, "Progress", {0.5f, 0.5f}, {PanelSize.x - 200.0f, 22.0f}, {-80.0f, -22.0f});
        Skinned(Panel(bar, BarColour), "HudBar").raycastTarget = false;
        engine::GameObject& fill = Child(bar, "Fill", {0.0f, 0.5f}, {0.0f, 0.0f}, {});
        Skinned(Panel(fill, AccentColour), "HudBarFill").raycastTarget = false;
        auto& slider = bar.AddComponent<engine::ui::Slider>();
        slider.fillRect = fill.GetComponent<engine::ui::RectTransform>();
        slider.SetInteractable(false);
        engine::ui::Text& progress =
            Label(shown, "ProgressText", {0.5f, 0.5f}, {150.0f, 36.0f}, {215.0f, -22.0f}, 24);
        FitToRect(progress, 14);
        engine::GameObject& done = Child(shown, "Complete", {0.5f, 0.5f}, {PanelSize.x - 30.0f, 4.0f},
                                         {0.0f, -RowHeight / 2.0f + 6.0f});
        Panel(done, AccentColour).raycastTarget = false;
        done.SetActive(false);
        shown.SetActive(false);
        auto& animator = row.AddComponent<engine::Animator>();
        animator.SetController(FlagController({"Complete", "Visible"}));
        ShowOnFlag(row, animator, "Visible", shown);
        ShowOnFlag(row, animator, "Complete", done);
        auto& entry = row.AddComponent<GameplayChallengeListEntry>();
        entry.ChallengeDescriptionText = &description;
        entry.ProgressBarText = &progress;
        entry.ProgressSlider = &slider;
        entry.Animator = &animator;
        rows.push_back(&entry);
    }
    content.SetActive(false);
    auto& animator = object.AddComponent<engine::Animator>();
    animator.SetController(FlagController({"Show"}));
    ShowOnFlag(object, animator, "Show", content);
    auto& view = object.AddComponent<GameplayChallengeView>();
    view.HeaderText = &header;
    view.ChallengeEntries = std::move(rows);
    view.Animator = &animator;
    return view;
}

// The chat's history, left above the input (placed from the chat's centre): a list of lines, newest at the
// foot, each line a label made on demand.
engine::GameObject& ChatHistoryList(engine::GameObject& chat, ChatMenuController& controller) {
    constexpr engine::Vector2 LineSize{900.0f, 40.0f};
    engine::GameObject& history =
        Child(chat, "ChatHistory", {0.5f, 0.5f}, {LineSize.x, 420.0f}, {-480.0f, -60.0f});
    auto& list = history.AddComponent<engine::ui::VerticalLayoutGroup>();
    list.childAlignment = engine::TextAnchor::LowerLeft;
    list.childControlWidth = false;
    list.childControlHeight = false;
    list.spacing = 4.0f;
    controller.ChatEntryInitialWidth = LineSize.x;
    controller.MakeEntry = [&history, LineSize]() -> ChatEntry* {
        engine::GameObject& line = Child(history, "ChatEntry", {0.0f, 0.0f}, LineSize, {});
        engine::ui::Text& text = Label(line, "Text", {0.5f, 0.5f}, LineSize, {}, 30);
        text.settings.alignment = engine::TextAnchor::MiddleLeft;
        text.raycastTarget = false;
        auto& entry = line.AddComponent<ChatEntry>();
        entry.ChatText = &text;
        line.SetActive(false);
        return &entry;
    };
    // An emoji line: the sender's name, then the emoji on a small badge (its label: no emoji has a picture).
    controller.MakeAnimatedEntry = [&history, LineSize]() -> AnimatedChatEntry* {
        constexpr float NameWidth = 330.0f;
        constexpr engine::Vector2 BadgeSize{96.0f, 36.0f};
        const float left = -LineSize.x * 0.5f;
        engine::GameObject& line = Child(history, "EmojiChatEntry", {0.0f, 0.0f}, LineSize, {});
        engine::ui::Text& name =
            Label(line, "Text", {0.5f, 0.5f}, {NameWidth, LineSize.y}, {left + NameWidth * 0.5f, 0.0f}, 30);
        name.settings.alignment = engine::TextAnchor::MiddleRight;
        name.raycastTarget = false;
        FitToRect(name, 18);
        engine::GameObject& badge = Child(line, "Emoji", {0.5f, 0.5f}, BadgeSize,
                                          {left + NameWidth + 8.0f + BadgeSize.x * 0.5f, 0.0f});
        engine::ui::Image& picture = Panel(badge, AccentColour);
        picture.raycastTarget = false;
        engine::ui::Text& label = Label(badge, "Label", {0.5f, 0.5f}, BadgeSize, {}, 24);
        label.color = {0.1f, 0.1f, 0.12f, 1.0f};
        label.raycastTarget = false;
        auto& entry = line.AddComponent<AnimatedChatEntry>();
        entry.ChatText = &name;
        entry.Image = &picture;
        entry.EmojiLabel = &label;
        line.SetActive(false);
        return &entry;
    };
    return history;
}

// The chat's emoji by id: its label, as no emoji has a picture yet; none for an id without one.
std::shared_ptr<const AnimatedEmoji> ChatEmoji(std::int32_t emojiID) {
    static const std::vector<std::shared_ptr<const AnimatedEmoji>> emojis = [] {
        std::vector<std::shared_ptr<const AnimatedEmoji>> made;
        for (std::int32_t id = 1; const std::optional<std::string_view> label = EmojiLabel(id); ++id)
            made.push_back(
                std::make_shared<const AnimatedEmoji>(AnimatedEmoji{id, nullptr, std::string(*label)}));
        return made;
    }();
    if (emojiID < 1 || static_cast<std::size_t>(emojiID) > emojis.size()) return nullptr;
    return emojis[static_cast<std::size_t>(emojiID) - 1];
}

// The object covers its parent.
void Stretch(engine::GameObject& object) {
    auto& rect = *object.GetComponent<engine::ui::RectTransform>();
    rect.SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
    rect.SetSizeDelta({0.0f, 0.0f});
}

// A round gauge: backing, radial fill and its name under it.
ChargeIndicator& Gauge(engine::GameObject& parent, const char* name, const char* caption, float size,
                       engine::Vector2 position) {
    engine::GameObject& object = Child(parent, name, {1.0f, 0.0f}, {size, size}, position);
    auto& backing = Panel(object, {0.32f, 0.4f, 0.63f, 0.85f});
    backing.sprite = HudSkinSprite("HudDisc");
    engine::GameObject& fillObject = Child(object, "Fill", {0.5f, 0.5f}, {size - 16.0f, size - 16.0f}, {});
    auto& fill = Panel(fillObject, AccentColour);
    fill.sprite = HudSkinSprite("HudDiscFill");
    fill.type = engine::ui::Image::Type::Filled;
    fill.fillMethod = engine::ui::Image::FillMethod::Radial360;
    Label(object, "Caption", {0.5f, 0.0f}, {size + 60.0f, 32.0f}, {0.0f, -22.0f}, 22, caption);
    auto& gauge = object.AddComponent<ChargeIndicator>();
    gauge.FillImage = &fill;
    gauge.BackgroundImage = nullptr;
    gauge.FullColor = AccentColour;
    (void)backing;
    return gauge;
}

// One side of the fuel frenzy bar: the score, its cell icon and the row of cell segments, mirrored for the
// enemy (`direction` -1).
FFRoundStateBar::Side RoundBarSide(engine::GameObject& bar, const char* name, float direction,
                                   engine::Color colour) {
    FFRoundStateBar::Side side;
    engine::GameObject& root = Child(bar, name, {0.5f, 0.5f}, {420.0f, 80.0f}, {direction * 230.0f, 0.0f});
    engine::ui::Text& score =
        Label(root, "Score", {0.5f, 0.5f}, {90.0f, 70.0f}, {direction * -160.0f, 0.0f}, 48);
    score.color = colour;
    side.Score = &score;
    side.ScoreAnimator = &score.GetGameObject().AddComponent<engine::Animator>();
    engine::GameObject& cell =
        Child(root, "FuelCell", {0.5f, 0.5f}, {40.0f, 56.0f}, {direction * -95.0f, 0.0f});
    Panel(cell, colour);
    side.FuelCellAnimator = &cell.AddComponent<engine::Animator>();
    engine::GameObject& cells =
        Child(root, "Cells", {0.5f, 0.5f}, {300.0f, 40.0f}, {direction * 55.0f, 0.0f});
    Skinned(Panel(cells, BarColour), "HudBar");
    side.BarAnimator = &cells.AddComponent<engine::Animator>();
    for (int i = 0; i < GameplayHudBuilder::RoundBarSegments; ++i) {
        engine::GameObject& segment = Child(cells, "Segment", {0.5f, 0.5f}, {24.0f, 30.0f},
                                            {direction * (-132.0f + 29.0f * static_cast<float>(i)), 0.0f});
        // A cell slot; its animator's "Visible" tells whether the cell is held.
        Skinned(Panel(segment, {colour.r, colour.g, colour.b, 0.35f}), "HudBarFill");
        side.Bars.push_back(&segment.AddComponent<engine::Animator>());
    }
    return side;
}

}  // namespace

FFRoundStateBar& BuildRoundStateBar(engine::GameObject& parent) {
    engine::GameObject& bar = Child(parent, "FFRoundStateBar", {0.5f, 1.0f}, {900.0f, 90.0f}, {0.0f, -70.0f});
    HudPanel(bar);
    auto& animator = bar.AddComponent<engine::Animator>();
    const FFRoundStateBar::Side friendly = RoundBarSide(bar, "Friendly", -1.0f, {0.25f, 0.6f, 1.0f, 1.0f});
    const FFRoundStateBar::Side enemy = RoundBarSide(bar, "Enemy", 1.0f, {1.0f, 0.3f, 0.25f, 1.0f});
    auto& view = bar.AddComponent<FFRoundStateBar>();
    view.Animator = &animator;
    view.Friendly = friendly;
    view.Enemy = enemy;
    return view;
}

GameplayHudObjects GameplayHudBuilder::Build(engine::Scene& scene) {
    return Build(scene, engine::Platform::IsMobile());
}

GameplayHudObjects GameplayHudBuilder::Build(engine::Scene& scene, bool touchControls) {
    // Held while the HUD is built, so the skin's atlas is read once for all its parts.
    const std::shared_ptr<engine::SpriteAtlas> skin = app::ShippedSpriteAtlas("Skin");
    GameplayHudObjects made;
    engine::GameObject& root = ScaledCanvas(engine::GameObject::Create(RootName, scene), HudSortingOrder);
    made.Root = &root;

    // Weapon and dodge gauges, bottom right; hidden until the phase shows them.
    engine::GameObject& buttons = Child(root, "WeaponButtons", {0.0f, 0.0f}, {}, {});
    Stretch(buttons);
    auto& group = buttons.AddComponent<engine::ui::CanvasGroup>();
    group.alpha = 0.0f;
    group.interactable = false;
    group.blocksRaycasts = false;
    made.PrimaryGauge = &Gauge(buttons, "PrimaryCharge", "PRIMARY", 150.0f, {-140.0f, 150.0f});
    made.SecondaryGauge = &Gauge(buttons, "SecondaryCharge", "SECONDARY", 110.0f, {-330.0f, 120.0f});
    made.DodgeGauge = &Gauge(buttons, "DodgeCharge", "DODGE", 100.0f, {-140.0f, 340.0f});

    engine::GameObject& hudObject = Child(root, "HUDView", {0.5f, 0.5f}, {}, {});
    root.SetActive(false);
    made.Hud = &hudObject.AddComponent<HUDView>();
    made.Hud->WeaponButtonsRootCanvas = &group;
    made.Hud->PrimaryCharge = made.PrimaryGauge;
    made.Hud->SecondaryCharge = made.SecondaryGauge;
    made.Hud->DodgeCharge = made.DodgeGauge;
    made.Hud->CarryingBombAnimator = &CarryingBombIndicator(made.SecondaryGauge->GetGameObject());
    made.KillStreak = &KillStreakBadge(root);
    made.Hud->KillStreakView = made.KillStreak;
    // The health overlay over the whole screen: its animator holds the "Dead" flag the overlay follows;
    // the health images are a screen tint, hidden until shown.
    engine::GameObject& health = Child(root, "HealthHUD", {0.0f, 0.0f}, {}, {});
    Stretch(health);
    engine::GameObject& tintObject = Child(health, "Tint", {0.0f, 0.0f}, {}, {});
    Stretch(tintObject);
    engine::ui::Image& tint = Panel(tintObject, {0.45f, 0.02f, 0.02f, 0.35f});
    tint.raycastTarget = false;
    tint.SetEnabled(false);
    engine::GameObject& deadObject = Child(health, "DeadTint", {0.0f, 0.0f}, {}, {});
    Stretch(deadObject);
    engine::ui::Image& deadTint = Panel(deadObject, {0.08f, 0.0f, 0.02f, 0.0f});
    deadTint.raycastTarget = false;
    deadTint.SetEnabled(false);
    auto& overlay = health.AddComponent<engine::Animator>();
    overlay.SetController(FlagController({"Dead"}));
    overlay.SetEnabled(false);
    auto& deadLook = health.AddComponent<DeadOverlayTint>();
    deadLook.Animator = &overlay;
    deadLook.Tint = &deadTint;
    made.Health = &health.AddComponent<HealthHudView>();
    made.Health->Animator = &overlay;
    made.HealthImages = &health.AddComponent<PlayerHealthDisplay>();
    made.HealthImages->Images.push_back(&tint);

    // The countdown number and fight banner, centre.
    engine::GameObject& countdown = Child(root, "Countdown", {0.5f, 0.5f}, {600.0f, 300.0f}, {0.0f, 120.0f});
    engine::ui::Text& number = Label(countdown, "Number", {0.5f, 0.5f}, {600.0f, 220.0f}, {}, 180);
    number.color = AccentColour;
    engine::GameObject& fight =
        Child(countdown, "FightBanner", {0.5f, 0.5f}, {900.0f, 160.0f}, {0.0f, -40.0f});
    Label(fight, "Text", {0.5f, 0.5f}, {900.0f, 160.0f}, {}, 120, "FIGHT!").color = AccentColour;
    fight.SetActive(false);
    made.Countdown = &countdown.AddComponent<CountdownTimerView>();
    made.Countdown->TimerText = &number;
    // Its controller arrives with the content (LoadCountdownController); without it the last number would
    // stay on screen.
    auto& counter = countdown.AddComponent<engine::Animator>();
    counter.BindFloat("Number", "alpha", [&number](float alpha) { number.color.a = alpha; });
    made.Countdown->CounterAnimator = &counter;
    made.Countdown->FightBannerRoot = &fight;

    // The team countdown and mode intro cards, switched on when they play.
    engine::GameObject& teamCard =
        Child(root, "TeamCountdownCard", {0.5f, 0.5f}, {900.0f, 180.0f}, {0.0f, 260.0f});
    HudPanel(teamCard);
    engine::ui::Text& teamTitle = Label(teamCard, "Title", {0.5f, 0.5f}, {880.0f, 80.0f}, {0.0f, 36.0f}, 56);
    engine::ui::Text& teamText =
        Label(teamCard, "Description", {0.5f, 0.5f}, {880.0f, 60.0f}, {0.0f, -44.0f}, 32);
    teamCard.SetActive(false);
    made.TeamCountdown =
        &Child(root, "TeamCountdown", {0.5f, 0.5f}, {}, {}).AddComponent<TeamCountdownView>();
    made.TeamCountdown->Card = &teamCard;
    made.TeamCountdown->TitleText = &teamTitle;
    made.TeamCountdown->DescriptionText = &teamText;

    engine::GameObject& introCard =
        Child(root, "ModeIntroCard", {0.5f, 0.5f}, {1000.0f, 270.0f}, {0.0f, 230.0f});
    HudPanel(introCard);
    engine::ui::Text& introTitle =
        Label(introCard, "Title", {0.5f, 0.5f}, {980.0f, 90.0f}, {0.0f, 80.0f}, 64);
    // The goal line wraps onto a second line, and shrinks where even two lines would not hold it.
    engine::ui::Text& introText =
        Label(introCard, "Description", {0.5f, 0.5f}, {960.0f, 96.0f}, {0.0f, -14.0f}, 32);
    FitToRect(introText, 22);
    engine::GameObject& mutatorBacking =
        Child(introCard, "MutatorBackground", {0.5f, 0.5f}, {520.0f, 44.0f}, {0.0f, -100.0f});
    auto& mutatorImage = Panel(mutatorBacking, AccentColour);
    mutatorImage.SetEnabled(false);
    engine::ui::Text& introMutator =
        Label(introCard, "Mutator", {0.5f, 0.5f}, {980.0f, 40.0f}, {0.0f, -100.0f}, 26);
    introMutator.color = {0.1f, 0.1f, 0.12f, 1.0f};
    introCard.SetActive(false);
    made.ModeIntro = &Child(root, "ModeIntro", {0.5f, 0.5f}, {}, {}).AddComponent<ModeIntroView>();
    made.ModeIntro->Card = &introCard;
    made.ModeIntro->TitleText = &introTitle;
    made.ModeIntro->DescriptionText = &introText;
    made.ModeIntro->MutatorText = &introMutator;
    made.ModeIntro->MutatorBackground = &mutatorImage;

    // The respawn prompt, lower centre; its routine runs on the always-active parent.
    // A touch screen taps anywhere; the desktop clicks off the interface, and says so.
    engine::GameObject& prompt = Child(root, "RespawnPrompt", {0.5f, 0.25f}, {800.0f, 80.0f}, {});
    const std::string promptWords =
        touchControls
            ? std::string(TapToRespawnText)
            : std::string(Loc::Translate(ClickToRespawnTerm).value_or(std::string_view(ClickToRespawnText)));
    engine::ui::Text& promptText =
        Label(prompt, "RespawnText", {0.5f, 0.5f}, {800.0f, 80.0f}, {}, 44, promptWords);
    promptText.GetGameObject().SetActive(false);
    made.Respawn = &prompt.AddComponent<InGameRespawn>();
    made.Respawn->RespawnTextObject = &promptText.GetGameObject();
    made.Respawn->RespawnAnimator = &prompt.AddComponent<engine::Animator>();
    if (!touchControls) {
        const engine::ui::UiSystem* ui = engine::ui::UiSystem::Current();
        made.Respawn->Pointer = ui != nullptr ? ui->Input() : nullptr;
    }

    // The daily challenges, shown while the loadout is picked.
    made.Challenges = &ChallengesPanel(root);

    // The killer's card, right of centre.
    engine::GameObject& cardRoot = Child(root, "PlayerCard", {0.5f, 0.5f}, {}, {});
    engine::GameObject& card = Child(cardRoot, "Card", {0.75f, 0.6f}, {460.0f, 220.0f}, {});
    HudPanel(card);
    Label(card, "KilledBy", {0.5f, 0.5f}, {440.0f, 40.0f}, {0.0f, 80.0f}, 26, "Killed by");
    engine::ui::Text& cardName = Label(card, "Name", {0.5f, 0.5f}, {440.0f, 56.0f}, {0.0f, 30.0f}, 44);
    engine::ui::Text& cardClan = Label(card, "ClanTag", {0.5f, 0.5f}, {200.0f, 36.0f}, {-110.0f, -24.0f}, 28);
    engine::ui::Text& cardLevel = Label(card, "Level", {0.5f, 0.5f}, {200.0f, 36.0f}, {110.0f, -24.0f}, 28);
    // The killer's badge, top left; shown once a badge has arrived.
    engine::GameObject& badge = Child(card, "Badge", {0.0f, 1.0f}, {64.0f, 64.0f}, {44.0f, -44.0f});
    auto& badgeImage = badge.AddComponent<engine::ui::Image>();
    badgeImage.raycastTarget = false;
    badgeImage.preserveAspect = true;
    badge.SetActive(false);
    // The weapon of the kill: its card under the killer's, with the weapon's name, rarity and type.
    engine::GameObject& weapon = Child(card, "WeaponCard", {0.5f, 0.0f}, {440.0f, 100.0f}, {0.0f, -60.0f});
    HudPanel(weapon);
    engine::ui::Text& weaponName = Label(weapon, "Name", {0.5f, 0.5f}, {420.0f, 44.0f}, {0.0f, 20.0f}, 32);
    weaponName.color = AccentColour;
    FitToRect(weaponName, 20);
    engine::ui::Text& weaponRarity =
        Label(weapon, "Rarity", {0.5f, 0.5f}, {200.0f, 32.0f}, {-105.0f, -26.0f}, 24);
    engine::ui::Text& weaponType = Label(weapon, "Type", {0.5f, 0.5f}, {200.0f, 32.0f}, {105.0f, -26.0f}, 24);
    weapon.SetActive(false);
    card.SetActive(false);
    made.PlayerCard = &cardRoot.AddComponent<PlayerCardView>();
    made.PlayerCard->Card = &card;
    made.PlayerCard->NameText = &cardName;
    made.PlayerCard->ClanTagText = &cardClan;
    made.PlayerCard->LevelText = &cardLevel;
    made.PlayerCard->BadgeImage = &badgeImage;
    made.PlayerCard->WeaponCardView = &weapon.AddComponent<WeaponCard>();
    made.PlayerCard->WeaponCardView->NameText = &weaponName;
    made.PlayerCard->WeaponCardView->RarityText = &weaponRarity;
    made.PlayerCard->WeaponCardView->TypeText = &weaponType;

    // The menu, chat and emoji buttons, top left, and the pause panel, chat input and emoji picker they open.
    // Left of the cozy bar's panel, which slides in over the top centre.
    engine::GameObject& row = Child(root, "InGameMenu", {0.0f, 1.0f}, {480.0f, 80.0f}, {260.0f, -70.0f});
    auto& rowGroup = row.AddComponent<engine::ui::CanvasGroup>();
    engine::ui::Button& menuButton =
        LabelledButton(row, "MenuButton", "MENU", {0.5f, 0.5f}, {150.0f, 64.0f}, {-160.0f, 0.0f});
    engine::ui::Button& chatButton =
        LabelledButton(row, "ChatButton", "CHAT", {0.5f, 0.5f}, {150.0f, 64.0f}, {0.0f, 0.0f});
    engine::ui::Button& emojiButton =
        LabelledButton(row, "EmojiButton", "EMOJI", {0.5f, 0.5f}, {150.0f, 64.0f}, {160.0f, 0.0f});
    engine::GameObject& pause = Child(root, "NavigationBar", {0.5f, 0.5f}, {}, {});
    engine::GameObject& pausePanel = Child(pause, "Panel", {0.5f, 0.5f}, {640.0f, 520.0f}, {});
    HudPanel(pausePanel);
    Label(pausePanel, "Title", {0.5f, 0.5f}, {600.0f, 80.0f}, {0.0f, 180.0f}, 56, "Paused");
    engine::ui::Button& resume =
        LabelledButton(pausePanel, "Resume", "Resume", {0.5f, 0.5f}, {360.0f, 80.0f}, {0.0f, 60.0f});
    engine::ui::Button& settings =
        LabelledButton(pausePanel, "Settings", "Settings", {0.5f, 0.5f}, {360.0f, 80.0f}, {0.0f, -50.0f});
    engine::ui::Button& leave =
        LabelledButton(pausePanel, "Leave", "Leave match", {0.5f, 0.5f}, {360.0f, 80.0f}, {0.0f, -160.0f});
    made.MenuRow = &row.AddComponent<InGameMenuView>();
    made.MenuRow->CanvasGroup = &rowGroup;
    made.MenuRow->ScoreboardButton = &menuButton;
    made.MenuRow->ChatButton = &chatButton;
    made.MenuRow->EmojiButton = &emojiButton;
    made.PauseMenu = &pause.AddComponent<NavigationBar>();
    made.PauseMenu->Panel = &pausePanel;
    made.PauseMenu->BackButton = &resume;
    made.PauseMenu->QuitButton = &leave;
    made.PauseMenu->SettingsButton = &settings;

    // The chat input, lower centre: the line to type in and its close button.
    engine::GameObject& chat = Child(root, "ChatMenu", {0.5f, 0.5f}, {}, {});
    engine::GameObject& chatPanel = Child(chat, "Panel", {0.5f, 0.2f}, {1100.0f, 110.0f}, {});
    HudPanel(chatPanel);
    engine::GameObject& inputObject =
        Child(chatPanel, "ChatInput", {0.5f, 0.5f}, {860.0f, 72.0f}, {-100.0f, 0.0f});
    auto& inputBacking = Panel(inputObject, {0.95f, 0.95f, 0.97f, 1.0f});
    engine::ui::Text& inputText = Label(inputObject, "Text", {0.5f, 0.5f}, {830.0f, 64.0f}, {}, 30);
    inputText.settings.alignment = engine::TextAnchor::MiddleLeft;
    inputText.color = {0.1f, 0.1f, 0.12f, 1.0f};
    engine::ui::Text& inputHint =
        Label(inputObject, "Placeholder", {0.5f, 0.5f}, {830.0f, 64.0f}, {}, 30, "Say something");
    inputHint.settings.alignment = engine::TextAnchor::MiddleLeft;
    inputHint.color = {0.45f, 0.45f, 0.5f, 1.0f};
    auto& input = inputObject.AddComponent<engine::ui::InputField>();
    input.targetGraphic = &inputBacking;
    input.textComponent = &inputText;
    input.placeholder = &inputHint;
    engine::ui::Button& chatClose =
        LabelledButton(chatPanel, "ChatClose", "Close", {0.5f, 0.5f}, {170.0f, 72.0f}, {445.0f, 0.0f});
    made.ChatView = &chat.AddComponent<ChatMenuView>();
    made.ChatView->Panel = &chatPanel;
    made.ChatView->Input = &input;
    made.ChatView->CloseButton = &chatClose;
    made.Chat = &chat.AddComponent<ChatMenuController>();
    made.Chat->View = made.ChatView;
    made.ChatView->Content = &ChatHistoryList(chat, *made.Chat);

    // The emoji picker, below the row, over the area around it that closes it.
    engine::GameObject& emojiArea = Child(root, "EmojiTouchArea", {0.5f, 0.5f}, {}, {});
    Stretch(emojiArea);
    auto& areaGraphic = Panel(emojiArea, {0.0f, 0.0f, 0.0f, 0.0f});
    auto& area = emojiArea.AddComponent<engine::ui::Button>();
    area.targetGraphic = &areaGraphic;
    area.transition = engine::ui::Selectable::Transition::None;
    engine::GameObject& emoji = Child(root, "EmojiMenu", {0.0f, 1.0f}, {480.0f, 90.0f}, {260.0f, -165.0f});
    engine::GameObject& emojiPanel = Child(emoji, "Panel", {0.5f, 0.5f}, {480.0f, 90.0f}, {});
    HudPanel(emojiPanel);
    made.Emoji = &emoji.AddComponent<EmojiMenu>();
    made.Emoji->Panel = &emojiPanel;
    made.Emoji->ExternalTouchArea = &area;
    for (std::int32_t i = 0; i < static_cast<std::int32_t>(EmojiLabels.size()); ++i) {
        const std::string name = "Emoji" + std::to_string(i + 1);
        engine::ui::Button& pick =
            LabelledButton(emojiPanel, name.c_str(), std::string(*EmojiLabel(i + 1)), {0.5f, 0.5f},
                           {110.0f, 70.0f}, {-180.0f + 120.0f * static_cast<float>(i), 0.0f});
        made.Emoji->Choices.push_back({&pick, i + 1});
    }

    // Woken together, with their references in place.
    root.SetActive(true);

    // The desktop reticle: world-space sprites above the arena, placed by the desktop device.
    made.Reticle = &BuildAimRing(engine::GameObject::Create("AimRing", scene));
    if (touchControls) {
        made.Touch = &BuildTouchHud(root, [] { return engine::Time::ScaledTime(); });
        made.Touch->PrimaryCharge = made.PrimaryGauge;
        made.Touch->SecondaryCharge = made.SecondaryGauge;
    }
    return made;
}

// ---- cozy bar template ----

const engine::Prefab& CozyBarTemplate() {
    static const engine::Prefab prefab("CozyBar", [](engine::GameObject& root) {
        ScaledCanvas(root, CozyBarSortingOrder);
        const engine::ui::UiSystem* ui = engine::ui::UiSystem::Current();
        const engine::InputSystem* input = ui != nullptr ? ui->Input() : nullptr;
        // Placed by its locators: a plain object, so the layout leaves its position to the slide.
        engine::GameObject& panel = engine::GameObject::Create("Panel");
        panel.GetTransform().SetParent(&root.GetTransform(), false);
        engine::GameObject& content = engine::GameObject::Create("Content");
        content.GetTransform().SetParent(&panel.GetTransform(), false);
        engine::ui::RectTransform& contentRect = engine::ui::EnsureRectTransform(content);
        contentRect.SetSizeDelta(CozyBarSize);
        // A button's look: the accent frame around a face whose colour is the button's state tint.
        Skinned(Panel(content, AccentColour), "HudPanel");
        engine::GameObject& faceObject =
            Child(content, "Face", {0.5f, 0.5f}, {CozyBarSize.x - 8.0f, CozyBarSize.y - 8.0f}, {});
        auto& face = Skinned(Panel(faceObject, engine::Color::White()), "HudPanel");
        auto& button = content.AddComponent<engine::ui::Button>();
        button.targetGraphic = &face;
        button.colors.normalColor = CozyBarFaceColour;
        button.colors.highlightedColor = CozyBarHoverColour;
        button.colors.pressedColor = CozyBarPressedColour;
        button.colors.selectedColor = CozyBarFaceColour;  // a click selects it: no lasting highlight
        button.colors.disabledColor = CozyBarFaceColour;  // a bar without an action is a plain panel
        engine::ui::Text& title = Label(content, "Title", {0.5f, 0.5f}, {880.0f, 64.0f}, {0.0f, 44.0f}, 48);
        title.color = AccentColour;
        engine::ui::Text& subtitle =
            Label(content, "Subtitle", {0.5f, 0.5f}, {880.0f, 44.0f}, {0.0f, -8.0f}, 30);
        // Long lines ("The arena is ready…") shrink to fit the panel instead of losing their second line.
        FitToRect(title, 24);
        FitToRect(subtitle, 18);

        // What presses the bar: a click, or a gamepad hold of the east button with its fill.
        engine::GameObject& hint =
            Child(content, "ActionHint", {0.5f, 0.5f}, {880.0f, 44.0f}, {0.0f, -56.0f});
        engine::GameObject& pointer = Child(hint, "PointerHint", {0.5f, 0.5f}, {120.0f, 38.0f}, {});
        Skinned(Panel(pointer, AccentColour), "Button");
        Label(pointer, "Label", {0.5f, 0.5f}, {120.0f, 38.0f}, {}, 24, "Click").color = HintInkColour;
        engine::GameObject& prompt = Child(hint, "HoldPrompt", {0.5f, 0.5f}, {880.0f, 44.0f}, {});
        engine::ui::Text& before =
            Label(prompt, "Before", {0.5f, 0.5f}, {300.0f, 44.0f}, {-178.0f, 0.0f}, 28);
        before.settings.alignment = engine::TextAnchor::MiddleRight;
        engine::GameObject& glyph = Child(prompt, "Glyph", {0.5f, 0.5f}, {44.0f, 44.0f}, {});
        Panel(glyph, {0.32f, 0.4f, 0.63f, 1.0f}).sprite = HudSkinSprite("HudDisc");
        engine::GameObject& fillObject = Child(glyph, "Fill", {0.5f, 0.5f}, {44.0f, 44.0f}, {});
        auto& fill = Panel(fillObject, AccentColour);
        fill.sprite = HudSkinSprite("HudDiscFill");
        fill.type = engine::ui::Image::Type::Filled;
        fill.fillMethod = engine::ui::Image::FillMethod::Radial360;
        Label(glyph, "Button", {0.5f, 0.5f}, {44.0f, 44.0f}, {}, 26, "B");
        engine::ui::Text& after = Label(prompt, "After", {0.5f, 0.5f}, {300.0f, 44.0f}, {178.0f, 0.0f}, 28);
        after.settings.alignment = engine::TextAnchor::MiddleLeft;
        prompt.SetActive(false);

        // Anchored to the top edge, so the layout keeps them there on any screen.
        engine::GameObject& hidden = Child(root, "HiddenLocator", {0.5f, 1.0f}, {}, {0.0f, 110.0f});
        engine::GameObject& shown = Child(root, "ShownLocator", {0.5f, 1.0f}, {}, {0.0f, -110.0f});
        root.SetActive(false);
        auto& view = root.AddComponent<CozyBarView>();
        view.Panel = &panel.GetTransform();
        view.TitleText = &title;
        view.SubtitleText = &subtitle;
        view.Button = &button;
        view.ActionHint = &hint;
        view.Input = input;
        view.HiddenLocator = &hidden.GetTransform();
        view.ShownLocator = &shown.GetTransform();
        auto& holdPrompt = hint.AddComponent<CozyBarGamepadHoldIndicator>();
        holdPrompt.Container = &prompt;
        holdPrompt.PointerHint = &pointer;
        holdPrompt.RadialImage = &fill;
        holdPrompt.HoldToStartText1 = &before;
        holdPrompt.HoldToStartText2 = &after;
        holdPrompt.Input = input;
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
    if (auto visuals =
            std::dynamic_pointer_cast<app::VisualDataService>(container.Get<app::IVisualDataService>()))
        container.Bind<IVisualDataLookup>().AsSingle(std::make_shared<VisualDataServiceLookup>(visuals));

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
        ScoreboardInstaller::InstallBindings(container, ScoreboardInstaller::Build(*o.Root), client);
        FeedInstaller::InstallBindings(container, FeedInstaller::Build(*o.Root));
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
                                             FFRoundStateBar& bar = BuildRoundStateBar(parent);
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
    zarvo::BindMade<AnimatedEmojiController>(container, [client, chat = o.Chat](zarvo::IContainer& c) {
        auto controller = std::make_shared<AnimatedEmojiController>();
        controller->EmojiMessageReceived = c.Get<online::EmojiMessageReceivedSignal>();
        controller->Senders = ClientEmojiSenders(client);
        controller->GameSettings = c.Get<app::GameSettings>();
        // Each emoji is also a line of the chat's history.
        controller->ChatLine = [chat](const online::EmojiMessageReceivedInfo& info) {
            if (ChatMenuController* live = engine::AliveOrNull(chat))
                live->AddEmojiEntry(info.Player, info.Alias, ChatEmoji(info.EmojiID), info.UserID);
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
    if (o.Root != nullptr) {
        auto gauge = [](ChargeIndicator* g) { return g != nullptr ? &g->GetGameObject() : nullptr; };
        const HudButtonObjects buttons =
            HudButtons::Build(*o.Root, gauge(o.PrimaryGauge), gauge(o.SecondaryGauge));
        // The touch perk button counts a press only while the perk display shows it available.
        if (o.Touch != nullptr) o.Touch->PerkDisplay = buttons.PerkButton;
        if (o.Hud != nullptr) o.Hud->PerkReadyVfx = buttons.PerkReadyVfx;
        HudButtons::InstallBindings(container, buttons);
    }
    // The power-up icons of the living local pilot.
    if (o.Root != nullptr) PowerUpHudInstaller::InstallBindings(container, *o.Root);
    // The join button and the spectating notice of a client that watches.
    if (o.Root != nullptr) JoinButtonInstaller::InstallBindings(container, *o.Root);
    // The arrow at the screen's edge towards an off-screen objective.
    if (o.Root != nullptr) EdgeIndicatorInstaller::InstallBindings(container, *o.Root);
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
    if (o.Root != nullptr)
        EmojiRadialMenuInstaller::InstallBindings(container, EmojiRadialMenuInstaller::Build(*o.Root));
    // The loadout panel of a dead local pilot, and the joining player's first pick.
    if (o.Root != nullptr) LoadoutInstaller::InstallBindings(container, *o.Root);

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
