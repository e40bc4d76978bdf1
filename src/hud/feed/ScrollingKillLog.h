#pragma once
// The kill log: every kill of the match (shooter, weapon, victim, the names coloured as the local player
// sees them, a streak mark in front of a shooter on three kills or more), a player picking up double damage
// or invisibility, and a goal of the battle ball. New lines come in at the top and push the older ones down,
// sliding one place in TransitionInSeconds; each stays EntryLifeSeconds of game time fully visible, then
// fades over EntryFadeOutDuration and goes back to its pool. Names are player text, escaped and capped.
// KillLogController turns the match's signals into lines; the weapon's outline arrives asynchronously from
// the visual data catalogue (KillLogOutlines), and a line whose outline arrives after the scene went is never
// added.

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/content/IVisualDataService.h"
#include "engine/Color.h"
#include "engine/Prefab.h"
#include "engine/Sprite.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "foundation/di/Factories.h"
#include "foundation/di/IDisposable.h"
#include "foundation/di/Lifecycle.h"
#include "foundation/di/ZarvoBehaviour.h"
#include "foundation/logging/IZarvoLog.h"
#include "foundation/util/CustomColors.h"
#include "hud/feed/KillFeed.h"
#include "online/client/GameSignals.h"
#include "presentation/pawns/IPawnView.h"

namespace skyrend::hud {

class KillLogEntry final : public zarvo::MonoPoolable {
public:
    // Designer references, all optional. WeaponText, where the row has one, names the weapon.
    engine::ui::CanvasGroup* Group = nullptr;
    engine::ui::Text* KillerText = nullptr;  // the shooter, or a message line's text
    engine::ui::Image* WeaponImage = nullptr;
    engine::ui::Text* WeaponText = nullptr;
    engine::ui::Text* VictimText = nullptr;
    engine::ui::Image* PrefixImage = nullptr;

    // A kill: names as given (escaped here), the weapon's outline (shown only with one) and the prefix mark.
    void Init(std::string_view shooter, engine::Color shooterColor, std::string_view weapon,
              std::string_view victim, engine::Color victimColor,
              std::shared_ptr<engine::Sprite> weaponSprite, std::shared_ptr<engine::Sprite> prefix);
    // A message line: the text as given (already escaped), white, with its tinted prefix.
    void Init(std::string text, std::shared_ptr<engine::Sprite> prefix, engine::Color prefixTint);
    void ClearSprite();
    void SetAlpha(float alpha);
    float Alpha() const { return _alpha; }
    void Create() override;
    void Release() override;

private:
    float _alpha = 0.0f;
};

// Pools kill-log rows made from `rowTemplate` (whose recipe adds a KillLogEntry); rows are made on demand.
class KillLogEntryFactory final : public zarvo::MonoFactory<KillLogEntry> {
public:
    static constexpr int RowCount = 10;
    explicit KillLogEntryFactory(const engine::Prefab* rowTemplate)
        : MonoFactory<KillLogEntry>(rowTemplate, 0) {}
};

class ScrollingKillLog final : public zarvo::ZarvoBehaviour {
public:
    static constexpr float RowHeight = 36.0f;

    struct KillLogEntryTracker {
        KillLogEntry* Entry = nullptr;
        float SpawnTime = 0.0f;  // scaled seconds
    };

    // Designer values; a fade of 0 or less ends a line at the end of its life.
    float Spacing = 4.0f;
    float EntryLifeSeconds = 5.0f;
    float EntryFadeOutDuration = 1.0f;
    float TransitionInSeconds = 0.2f;

    // Injected; without a factory no line shows, without a clock the engine's game time is used.
    std::shared_ptr<KillLogEntryFactory> EntryFactory;
    std::shared_ptr<presentation::IPresentationClock> Clock;

    KillLogEntry* AddEntry(std::string_view shooter, engine::Color shooterColor, std::string_view weapon,
                           std::string_view victim, engine::Color victimColor,
                           std::shared_ptr<engine::Sprite> weaponSprite,
                           std::shared_ptr<engine::Sprite> prefix);
    KillLogEntry* AddEntry(std::string text, std::shared_ptr<engine::Sprite> prefix,
                           engine::Color prefixTint);
    const std::vector<KillLogEntryTracker>& Entries() const { return _entries; }
    float CurrentOffset() const { return _currentOffset; }

protected:
    void Start() override;
    void Update() override;

private:
    float Now() const;
    KillLogEntry* Take();

    std::vector<KillLogEntryTracker> _entries;  // oldest first
    float _currentOffset = 0.0f;
    float _entryHeight = RowHeight;
};

// The weapons' outlines on the kill log's lines, from the visual data catalogue: each weapon type's is
// decoded once and kept for the scene. A special weapon's card has no outline here: its line shows the
// weapon's name alone.
class KillLogOutlines {
public:
    using Loaded = std::function<void(std::shared_ptr<engine::Sprite> sprite, bool success)>;
    enum class Outline { WeaponType, MissingWeaponType, Perk, SpecialCard, None };

    // Which outline `weapon` has: its weapon type's, none for a type without visuals, the perk's or the
    // special weapon's card for a weapon without a type, or none at all.
    static Outline Find(const app::IVisualDataService& visuals, const data::Weapon& weapon);
    // Loads the outline Find named; `loaded` runs on the main thread, later (at once for a kept one).
    void Load(app::IVisualDataService& visuals, const data::Weapon& weapon, Outline outline, Loaded loaded);

private:
    // Shared with the loads on their way.
    std::shared_ptr<std::map<std::int32_t, std::shared_ptr<engine::Sprite>>> _typeOutlines =
        std::make_shared<std::map<std::int32_t, std::shared_ptr<engine::Sprite>>>();
};

class KillLogController final : public zarvo::IInitialize, public zarvo::IDisposable {
public:
    static constexpr std::int32_t StreakPrefixFrom = 3;
    static constexpr std::int32_t BombExplosionID = 1013;

    // The icons, designer data; any may be missing.
    KillLogController(std::shared_ptr<engine::Sprite> deathIcon,
                      std::shared_ptr<engine::Sprite> killStreakIcon,
                      std::shared_ptr<engine::Sprite> invisibilityIcon,
                      std::shared_ptr<engine::Sprite> doubleDamageIcon,
                      std::shared_ptr<engine::Sprite> bombIcon);
    ~KillLogController() override;

    // Injected; any may be missing (no visuals: every kill shows the death icon at once).
    std::shared_ptr<online::PawnKilledSignal> PawnKilledSignal;
    std::shared_ptr<online::PickupDespawnedSignal> PickupDespawnedSignal;
    std::shared_ptr<online::BombScoredSignal> BombScoredSignal;
    std::shared_ptr<const zarvo::CustomColors> CustomColors;
    // The match's local pawn, for the names' colours.
    std::shared_ptr<const online::ISkyrendClientService> Client;
    std::shared_ptr<app::IVisualDataService> Visuals;
    std::shared_ptr<zarvo::IZarvoLog> Logger;
    ScrollingKillLog* KillLog = nullptr;

    void Initialize() override;
    void Dispose() override;

    void OnPawnKilled(game::PlayerEntity* const& victim, game::PlayerEntity* const& instigator,
                      const online::KillInfo& info);
    void OnPickupDespawned(const online::PickupDespawnInfo& info);
    void OnBombScored(game::PlayerEntity* const& player);

private:
    engine::Color TextColor(const game::PlayerEntity* player) const;
    void Error(const std::string& text) const;

    std::shared_ptr<engine::Sprite> _deathIcon, _killStreakIcon, _invisibilityIcon, _doubleDamageIcon,
        _bombIcon;
    KillLogOutlines _outlines;
    // Shared with the pending loads: false once disposed.
    std::shared_ptr<bool> _initialized = std::make_shared<bool>(false);
};

}  // namespace skyrend::hud
