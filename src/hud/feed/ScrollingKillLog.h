#pragma once
// The kill log: one row per kill (killer, weapon, victim), oldest on top. Each row stays LifeTime seconds
// of game time, then fades out over FadeTime and goes back to its pool; when every row is in use the
// oldest makes room for the newest. Names are player text, escaped and capped.

#include <memory>
#include <string>
#include <vector>

#include "engine/Prefab.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "foundation/di/Factories.h"
#include "foundation/di/ZarvoBehaviour.h"
#include "online/client/GameSignals.h"
#include "presentation/pawns/IPawnView.h"

namespace skyrend::hud {

class KillLogEntry final : public zarvo::MonoPoolable {
public:
    // Designer references, all optional.
    engine::ui::CanvasGroup* Group = nullptr;
    engine::ui::Text* KillerText = nullptr;
    engine::ui::Text* WeaponText = nullptr;
    engine::ui::Text* VictimText = nullptr;

    // An empty killer (a death without one) leaves the killer's label empty.
    void SetKill(std::string_view killer, std::string_view weapon, std::string_view victim);
    void SetAlpha(float alpha);
    float Alpha() const { return _alpha; }

private:
    float _alpha = 1.0f;
};

// Pools kill-log rows made from `rowTemplate` (whose recipe adds a KillLogEntry).
class KillLogEntryFactory final : public zarvo::MonoFactory<KillLogEntry> {
public:
    static constexpr int RowCount = 10;
    explicit KillLogEntryFactory(const engine::Prefab* rowTemplate)
        : MonoFactory<KillLogEntry>(rowTemplate, RowCount) {}
};

class ScrollingKillLog final : public zarvo::ZarvoBehaviour {
public:
    static constexpr float RowHeight = 36.0f;

    struct KillLogEntryTracker {
        KillLogEntry* Entry = nullptr;
        float SpawnTime = 0.0f;  // scaled seconds
    };

    // Designer values.
    float LifeTime = 4.0f;
    float FadeTime = 1.0f;
    int MaxRows = KillLogEntryFactory::RowCount;

    // Injected; without a factory no row shows, without a clock the engine's game time is used.
    std::shared_ptr<online::PawnKilledSignal> PawnKilledSignal;
    std::shared_ptr<KillLogEntryFactory> EntryFactory;
    std::shared_ptr<presentation::IPresentationClock> Clock;

    void OnPawnKilled(game::PlayerEntity* const& victim, game::PlayerEntity* const& killer,
                      const online::KillInfo& info);
    void AddEntry(std::string_view killer, std::string_view weapon, std::string_view victim);
    const std::vector<KillLogEntryTracker>& Entries() const { return _entries; }

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    float Now() const;
    void RemoveAt(std::size_t index);
    void Layout();

    std::vector<KillLogEntryTracker> _entries;
};

}  // namespace skyrend::hud
