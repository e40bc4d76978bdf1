/*
 * Game signals become rows of text and icons that slide in, age and return to a pool.
 * KillLogController decides what a row says, and KillLogOutlines finds the weapon picture when one
 * player kills another. ScrollingKillLog takes a pooled line for the row, and its Update places,
 * fades and releases the lines. A picture may finish loading after its signal, so the row is added
 * from the load's callback, and the shared _initialized flag tells that callback whether the
 * controller still runs. _entries is kept oldest to newest, and the placement in Update relies on
 * that order.
 */
#include "hud/feed/ScrollingKillLog.h"

#include <algorithm>

#include "app/content/VisualDataRecords.h"
#include "data/staticdata/Weapon.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/ui/RectTransform.h"
#include "foundation/util/PlayerText.h"
#include "game/entities/PlayerEntity.h"
#include "hud/controls/HudButtonSources.h"
#include "localization/catalogue/Loc.h"

namespace skyrend::hud {

namespace {

engine::Color ToEngine(const engine::Color& c) {
    return {c.r, c.g, c.b, c.a};
}

void ShowImage(engine::ui::Image* image, std::shared_ptr<engine::Sprite> sprite, engine::Color tint) {
    if (image == nullptr) return;
    // Read before the move below, which leaves the pointer empty. A null sprite hides the whole
    // image object.
    const bool shown = sprite != nullptr;
    image->sprite = std::move(sprite);
    image->color = tint;
    image->GetGameObject().SetActive(shown);
}

void SetLabel(engine::ui::Text* label, std::string text, engine::Color colour) {
    if (label == nullptr) return;
    label->SetText(std::move(text));
    label->color = colour;
}

}  // namespace

// ---- line ----

void KillLogEntry::Init(std::string_view shooter, engine::Color shooterColor, std::string_view weapon,
                        std::string_view victim, engine::Color victimColor,
                        std::shared_ptr<engine::Sprite> weaponSprite,
                        std::shared_ptr<engine::Sprite> prefix) {
    SetLabel(KillerText, zarvo::PlayerText::Name(shooter), shooterColor);
    // Lines are reused, and the text-only Init hides the victim and weapon labels, so they have to
    // be switched on again here.
    if (VictimText != nullptr) {
        VictimText->GetGameObject().SetActive(true);
        SetLabel(VictimText, zarvo::PlayerText::Name(victim), victimColor);
    }
    if (WeaponText != nullptr) {
        WeaponText->GetGameObject().SetActive(true);
        WeaponText->SetText(zarvo::PlayerText::Name(weapon));
    }
    ShowImage(WeaponImage, std::move(weaponSprite), engine::Color::White());
    ShowImage(PrefixImage, std::move(prefix), engine::Color::White());
}

void KillLogEntry::Init(std::string text, std::shared_ptr<engine::Sprite> prefix, engine::Color prefixTint) {
    // The whole sentence goes into the killer label. It is white because the callers put the name
    // colours into the text itself.
    SetLabel(KillerText, std::move(text), engine::Color::White());
    // Hides what an earlier kill row on the same pooled line may have left showing.
    if (VictimText != nullptr) VictimText->GetGameObject().SetActive(false);
    if (WeaponText != nullptr) WeaponText->GetGameObject().SetActive(false);
    if (WeaponImage != nullptr) WeaponImage->GetGameObject().SetActive(false);
    ShowImage(PrefixImage, std::move(prefix), prefixTint);
}

void KillLogEntry::ClearSprite() {
    // Drops this line's hold on the weapon sprite, so a line waiting in the pool does not keep it
    // loaded.
    if (WeaponImage != nullptr) WeaponImage->sprite = nullptr;
}

void KillLogEntry::SetAlpha(float alpha) {
    _alpha = alpha;
    if (Group != nullptr) Group->alpha = alpha;
}

// The line's object stays active: a free line is only transparent.
void KillLogEntry::Create() {
    SetActive(true);
    SetAlpha(0.0f);
}

void KillLogEntry::Release() {
    SetActive(false);
    SetAlpha(0.0f);
}

// ---- log ----

void ScrollingKillLog::Start() {
    _entries.reserve(KillLogEntryFactory::RowCount);
}

float ScrollingKillLog::Now() const {
    // Spawn times and ages both come from here, so they stay on one clock whichever source is
    // present.
    return Clock ? static_cast<float>(Clock->ScaledTime()) : engine::Time::ScaledTime();
}

// Spawns a line, attaches it and starts its age, but leaves its content to the AddEntry that
// called. Returns null, with nothing recorded, when there is no factory or it gives no line.
KillLogEntry* ScrollingKillLog::Take() {
    if (!EntryFactory) return nullptr;
    KillLogEntry* entry = EntryFactory->Spawn();
    if (entry == nullptr) return nullptr;
    entry->GetTransform().SetParent(&GetTransform(), false);
    // Appended at the back, which makes the last element the newest, as Update expects.
    _entries.push_back({entry, Now()});
    const engine::ui::RectTransform* rect = entry->GetGameObject().GetComponent<engine::ui::RectTransform>();
    // One height serves all rows: the newest line's height replaces the previous value, also for
    // the lines already shown.
    _entryHeight = rect != nullptr ? rect->GetSizeDelta().y : RowHeight;
    // Raises the whole stack by one row so that nothing jumps. With a height of 30 and a spacing
    // of 5, the new line starts at 35, while the former newest is placed at -35 + 35 = 0, where it
    // already was. Two lines added in one frame add up to 70.
    _currentOffset += _entryHeight + Spacing;
    return entry;
}

KillLogEntry* ScrollingKillLog::AddEntry(std::string_view shooter, engine::Color shooterColor,
                                         std::string_view weapon, std::string_view victim,
                                         engine::Color victimColor,
                                         std::shared_ptr<engine::Sprite> weaponSprite,
                                         std::shared_ptr<engine::Sprite> prefix) {
    KillLogEntry* entry = Take();
    if (entry != nullptr)
        entry->Init(shooter, shooterColor, weapon, victim, victimColor, std::move(weaponSprite),
                    std::move(prefix));
    return entry;
}

KillLogEntry* ScrollingKillLog::AddEntry(std::string text, std::shared_ptr<engine::Sprite> prefix,
                                         engine::Color prefixTint) {
    KillLogEntry* entry = Take();
    if (entry != nullptr) entry->Init(std::move(text), std::move(prefix), prefixTint);
    return entry;
}

void ScrollingKillLog::Update() {
    const float now = Now();
    float y = 0.0f;
    // Newest first: it rests at the locator, the older ones below it; a line past its fade goes back.
    for (std::size_t i = _entries.size(); i-- > 0;) {
        KillLogEntryTracker& tracker = _entries[i];
        // A destroyed line is dropped before y is stepped, so it leaves no gap and is not handed
        // to the factory.
        if (!engine::IsAlive(tracker.Entry)) {
            _entries.erase(_entries.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        engine::ui::EnsureRectTransform(tracker.Entry->GetGameObject())
            .SetAnchoredPosition({0.0f, y + _currentOffset});
        y -= _entryHeight + Spacing;
        const float age = now - tracker.SpawnTime;
        float alpha = 1.0f;
        // Handled apart because the formula below divides by the fade duration. Here a line shows
        // fully up to and including its life time and then vanishes.
        if (EntryFadeOutDuration <= 0.0f) {
            alpha = age <= EntryLifeSeconds ? 1.0f : 0.0f;
        } else if (age > EntryLifeSeconds - EntryFadeOutDuration) {
            // The clamp holds alpha at 1 until the age passes EntryLifeSeconds, and the fade runs
            // after that. With a life of 5 and a fade of 2, an age of 6 gives 0.5 and an age of 7
            // gives 0, which releases the line.
            alpha = 1.0f - std::clamp((age - EntryLifeSeconds) / EntryFadeOutDuration, 0.0f, 1.0f);
        }
        if (alpha > 0.0f) {
            tracker.Entry->SetAlpha(alpha);
            continue;
        }
        // The sprite is cleared while the line is still ours; after Despawn the factory may hand
        // it out again.
        tracker.Entry->ClearSprite();
        if (EntryFactory) EntryFactory->Despawn(tracker.Entry);
        _entries.erase(_entries.begin() + static_cast<std::ptrdiff_t>(i));
    }
    if (_currentOffset > 0.0f) {
        // One row's height is covered in TransitionInSeconds, so two waiting rows take twice as
        // long. With a row step of 35, a transition of 0.5 and a frame of 0.1 seconds, the stack
        // moves 7. A transition of zero or less finishes in a single frame and avoids the
        // division.
        const float slide = TransitionInSeconds > 0.0f
                                ? (Spacing + _entryHeight) * (engine::Time::DeltaTime() / TransitionInSeconds)
                                : _currentOffset;
        // The floor at 0 keeps a long frame from pushing the stack past its resting place.
        _currentOffset = std::max(0.0f, _currentOffset - slide);
    }
}

// ---- outlines ----

KillLogOutlines::Outline KillLogOutlines::Find(const app::IVisualDataService& visuals,
                                               const data::Weapon& weapon) {
    // A weapon with a type is judged by that type alone: if the type has no visuals the answer is
    // MissingWeaponType, and the weapon's own record is not tried.
    if (weapon.WeaponTypeID != 0)
        return visuals.GetWeaponType(weapon.WeaponTypeID) != nullptr ? Outline::WeaponType
                                                                     : Outline::MissingWeaponType;
    const app::WeaponVisualData* record = visuals.GetWeapon(weapon.ID);
    if (record == nullptr) return Outline::None;
    // Perk visuals are checked before the card sprite, so a record that has both counts as a perk.
    if (record->GetPerkVisualData()) return Outline::Perk;
    return record->CardSprite().IsValid(false) ? Outline::SpecialCard : Outline::None;
}

// Gets the picture for an outline that Find has chosen. The callback may run before Load returns,
// as on a cache hit, or later, and on some paths it does not run at all, so a caller must not
// depend on being called.
void KillLogOutlines::Load(app::IVisualDataService& visuals, const data::Weapon& weapon, Outline outline,
                           Loaded loaded) {
    if (outline == Outline::WeaponType) {
        // Outlines are cached by weapon type, so weapons that share a type share one loaded
        // sprite.
        const auto cached = _typeOutlines->find(weapon.WeaponTypeID);
        if (cached != _typeOutlines->end()) {
            loaded(cached->second, true);
            return;
        }
        const app::WeaponTypeVisualData* type = visuals.GetWeaponType(weapon.WeaponTypeID);
        if (type == nullptr) return;
        // The callback takes its own copy of the cache pointer and the id instead of this, so it
        // does not need the KillLogOutlines object when the load ends.
        LoadWeaponOutline(visuals, *type,
                          [cache = _typeOutlines, id = weapon.WeaponTypeID, loaded = std::move(loaded)](
                              std::shared_ptr<engine::Sprite> sprite, bool) {
                              // Only a real sprite is stored, so a load that gave none is tried
                              // again at the next kill. The row is still added, and ShowImage
                              // hides its weapon picture.
                              if (sprite) (*cache)[id] = sprite;
                              loaded(std::move(sprite), true);
                          });
        return;
    }
    const app::WeaponVisualData* record = visuals.GetWeapon(weapon.ID);
    if (outline == Outline::Perk && record != nullptr && record->GetPerkVisualData()) {
        LoadPerkOutline(visuals, *record->GetPerkVisualData(),
                        [loaded = std::move(loaded)](std::shared_ptr<engine::Sprite> sprite, bool full) {
                            // The callback passes on only a result marked full; with any other, no
                            // row is added from here.
                            if (full) loaded(std::move(sprite), true);
                        });
        return;
    }
    loaded(nullptr, true);
}

// ---- controller ----

KillLogController::KillLogController(std::shared_ptr<engine::Sprite> deathIcon,
                                     std::shared_ptr<engine::Sprite> killStreakIcon,
                                     std::shared_ptr<engine::Sprite> invisibilityIcon,
                                     std::shared_ptr<engine::Sprite> doubleDamageIcon,
                                     std::shared_ptr<engine::Sprite> bombIcon)
    : _deathIcon(std::move(deathIcon)),
      _killStreakIcon(std::move(killStreakIcon)),
      _invisibilityIcon(std::move(invisibilityIcon)),
      _doubleDamageIcon(std::move(doubleDamageIcon)),
      _bombIcon(std::move(bombIcon)) {}

KillLogController::~KillLogController() {
    // The signals hold handlers that point at this object, so they must be gone before it is.
    // Dispose does nothing if it has already run.
    Dispose();
}

void KillLogController::Initialize() {
    // The flag sits behind a shared pointer because pending outline loads watch it too. It also
    // keeps the handlers from being registered twice.
    if (*_initialized) return;
    if (PawnKilledSignal) PawnKilledSignal->Register(this, &KillLogController::OnPawnKilled);
    if (PickupDespawnedSignal) PickupDespawnedSignal->Register(this, &KillLogController::OnPickupDespawned);
    if (BombScoredSignal) BombScoredSignal->Register(this, &KillLogController::OnBombScored);
    *_initialized = true;
}

void KillLogController::Dispose() {
    if (!*_initialized) return;
    *_initialized = false;
    if (PawnKilledSignal) PawnKilledSignal->UnRegister(this, &KillLogController::OnPawnKilled);
    if (PickupDespawnedSignal) PickupDespawnedSignal->UnRegister(this, &KillLogController::OnPickupDespawned);
    if (BombScoredSignal) BombScoredSignal->UnRegister(this, &KillLogController::OnBombScored);
}

void KillLogController::Error(const std::string& text) const {
    if (Logger) Logger->LogError(text, {});
}

engine::Color KillLogController::TextColor(const game::PlayerEntity* player) const {
    // Fully transparent when there is no player or no palette to choose from.
    if (player == nullptr || !CustomColors) return {0.0f, 0.0f, 0.0f, 0.0f};
    return PlayerTextColor(Client.get(), *CustomColors, player);
}

void KillLogController::OnPawnKilled(game::PlayerEntity* const& victim, game::PlayerEntity* const& instigator,
                                     const online::KillInfo& info) {
    if (KillLog == nullptr || !engine::IsAlive(KillLog)) return;
    const engine::Color shooterColour = ToEngine(TextColor(instigator));
    const engine::Color victimColour = ToEngine(TextColor(victim));
    const std::string shooter = instigator != nullptr ? instigator->PlayerName : std::string();
    const std::string target = victim != nullptr ? victim->PlayerName : std::string();
    // A missing player is allowed and leaves that side of the row blank, but a player who is
    // present without a name drops the row.
    if ((victim != nullptr && target.empty()) || (instigator != nullptr && shooter.empty())) return;
    std::shared_ptr<engine::Sprite> prefix =
        info.InstigatorsKillStreak >= StreakPrefixFrom ? _killStreakIcon : nullptr;
    const data::Weapon* weapon = info.Weapon.get();
    const std::string weaponName = weapon != nullptr ? Loc::TranslateOrKey(weapon->Name) : std::string();
    // A weapon picture is looked up only when one player kills a different one with a known weapon
    // other than the bomb explosion. Other cases, such as a player killing themselves, get the
    // death icon at once.
    const bool loads = victim != nullptr && instigator != nullptr &&
                       victim->PlayerID != instigator->PlayerID && weapon != nullptr &&
                       weapon->ID != BombExplosionID && Visuals;
    if (!loads) {
        KillLog->AddEntry(shooter, shooterColour, weaponName, target, victimColour, _deathIcon, prefix);
        return;
    }
    const KillLogOutlines::Outline outline = KillLogOutlines::Find(*Visuals, *weapon);
    switch (outline) {
        // A missing type still gives a row, with the death icon, whereas None below logs the error
        // and adds no row.
        case KillLogOutlines::Outline::MissingWeaponType:
            Error("Missing visuals for WeaponID: " + std::to_string(weapon->ID));
            KillLog->AddEntry(shooter, shooterColour, weaponName, target, victimColour, _deathIcon, prefix);
            return;
        case KillLogOutlines::Outline::None:
            Error("No valid KillLog outline to display for WeaponID: " + std::to_string(weapon->ID));
            return;
        default:
            break;
    }
    ScrollingKillLog* log = KillLog;
    // A weak pointer tells two endings apart: it has expired once the controller is destroyed, and
    // it points at false after Dispose. The callback stops in both cases.
    std::weak_ptr<bool> alive = _initialized;
    // Names, colours and prefix are copied because the players may be gone when the load ends. The
    // row's age starts when it is added, and rows appear in the order their loads finish, which
    // need not be the order of the kills.
    _outlines.Load(*Visuals, *weapon, outline,
                   [log, alive, shooter, shooterColour, weaponName, target, victimColour, prefix](
                       std::shared_ptr<engine::Sprite> sprite, bool success) {
                       // Not after the scene went, nor for a failed load.
                       const std::shared_ptr<bool> initialized = alive.lock();
                       if (!success || !initialized || !*initialized || !engine::IsAlive(log)) return;
                       log->AddEntry(shooter, shooterColour, weaponName, target, victimColour,
                                     std::move(sprite), prefix);
                   });
}

void KillLogController::OnPickupDespawned(const online::PickupDespawnInfo& info) {
    if (info.Player == nullptr || KillLog == nullptr || !engine::IsAlive(KillLog) || !CustomColors) return;
    const bool doubleDamage = info.SpawnItemType == game::SpawnItemType::DoubleDamage;
    // Only double damage and invisibility are logged; other pickups end here.
    if (!doubleDamage && info.SpawnItemType != game::SpawnItemType::Invisibility) return;
    const app::PickupVisualData* record =
        Visuals ? Visuals->GetPickup(static_cast<int>(info.SpawnItemType)) : nullptr;
    // The pickup's name comes from its visual record, so without one there is no row.
    if (record == nullptr) return;
    const std::string& name = record->Name();
    const engine::Color colour =
        doubleDamage ? CustomColors->DoubleDamageText() : CustomColors->InvisibilityText();
    // The player and the pickup share one white label, so each carries its own colour inside the
    // text.
    const std::string player =
        Coloured(TextColor(info.Player), zarvo::PlayerText::Name(info.Player->PlayerName));
    const std::string pickup = Coloured(colour, Loc::TranslateOrKey(name));
    // If the translation is missing, the row falls back to the two coloured names with a space
    // between them. The icon is tinted like the pickup's name.
    KillLog->AddEntry(
        Loc::Translate("game.pickeduppowerup", {player, pickup}).value_or(player + " " + pickup),
        doubleDamage ? _doubleDamageIcon : _invisibilityIcon, ToEngine(colour));
}

void KillLogController::OnBombScored(game::PlayerEntity* const& player) {
    if (player == nullptr || KillLog == nullptr || !engine::IsAlive(KillLog)) return;
    const std::string name = Coloured(TextColor(player), zarvo::PlayerText::Name(player->PlayerName));
    // Without a translation the row shows only the coloured name beside the bomb icon.
    KillLog->AddEntry(Loc::Translate("game.scoredgoal", {name}).value_or(name), _bombIcon,
                      engine::Color::White());
}

}  // namespace skyrend::hud
