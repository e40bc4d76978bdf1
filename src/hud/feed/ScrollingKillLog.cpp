#include "hud/feed/ScrollingKillLog.h"

#include <algorithm>

#include "data/staticdata/Weapon.h"
#include "engine/Time.h"
#include "engine/ui/RectTransform.h"
#include "foundation/util/PlayerText.h"
#include "game/entities/PlayerEntity.h"
#include "localization/catalogue/Loc.h"

namespace skyrend::hud {

namespace {
void SetText(engine::ui::Text* label, std::string text) {
    if (label != nullptr) label->SetText(std::move(text));
}
}  // namespace

void KillLogEntry::SetKill(std::string_view killer, std::string_view weapon, std::string_view victim) {
    SetText(KillerText, zarvo::PlayerText::Name(killer));
    SetText(WeaponText, zarvo::PlayerText::Name(weapon));
    SetText(VictimText, zarvo::PlayerText::Name(victim));
    SetAlpha(1.0f);
}

void KillLogEntry::SetAlpha(float alpha) {
    _alpha = alpha;
    if (Group != nullptr) Group->alpha = alpha;
}

void ScrollingKillLog::Start() {
    _entries.reserve(static_cast<std::size_t>(std::max(MaxRows, 0)));
    if (PawnKilledSignal) PawnKilledSignal->Register(this, &ScrollingKillLog::OnPawnKilled);
}

void ScrollingKillLog::OnDestroy() {
    if (PawnKilledSignal) PawnKilledSignal->UnRegister(this, &ScrollingKillLog::OnPawnKilled);
    ZarvoBehaviour::OnDestroy();
}

float ScrollingKillLog::Now() const {
    return Clock ? static_cast<float>(Clock->ScaledTime()) : engine::Time::ScaledTime();
}

void ScrollingKillLog::OnPawnKilled(game::PlayerEntity* const& victim, game::PlayerEntity* const& killer,
                                    const online::KillInfo& info) {
    if (victim == nullptr) return;
    // The record names its weapon by a catalogue term.
    const std::string_view weapon =
        info.Weapon ? Loc::Translate(info.Weapon->Name).value_or(info.Weapon->Name) : std::string_view();
    AddEntry(
        killer != nullptr && killer != victim ? std::string_view(killer->PlayerName) : std::string_view(),
        weapon, victim->PlayerName);
}

void ScrollingKillLog::AddEntry(std::string_view killer, std::string_view weapon, std::string_view victim) {
    if (!EntryFactory || MaxRows <= 0) return;
    if (static_cast<int>(_entries.size()) >= MaxRows) RemoveAt(0);
    KillLogEntry* entry = EntryFactory->Spawn();
    if (entry == nullptr) return;
    entry->GetTransform().SetParent(&GetTransform(), false);
    entry->SetKill(killer, weapon, victim);
    _entries.push_back({entry, Now()});
    Layout();
}

void ScrollingKillLog::RemoveAt(std::size_t index) {
    EntryFactory->Despawn(_entries[index].Entry);
    _entries.erase(_entries.begin() + static_cast<std::ptrdiff_t>(index));
}

void ScrollingKillLog::Layout() {
    for (std::size_t i = 0; i < _entries.size(); ++i) {
        engine::ui::EnsureRectTransform(_entries[i].Entry->GetGameObject())
            .SetAnchoredPosition({0.0f, -RowHeight * static_cast<float>(i)});
    }
}

void ScrollingKillLog::Update() {
    if (_entries.empty()) return;
    const float now = Now();
    bool removed = false;
    for (std::size_t i = _entries.size(); i-- > 0;) {
        KillLogEntryTracker& tracker = _entries[i];
        if (!engine::IsAlive(tracker.Entry)) {
            _entries.erase(_entries.begin() + static_cast<std::ptrdiff_t>(i));
            removed = true;
            continue;
        }
        const float fading = now - tracker.SpawnTime - LifeTime;
        if (fading <= 0.0f) continue;
        // A fade time of 0 (or less) ends the row at once.
        if (FadeTime <= 0.0f || fading >= FadeTime) {
            RemoveAt(i);
            removed = true;
        } else {
            tracker.Entry->SetAlpha(1.0f - fading / FadeTime);
        }
    }
    if (removed) Layout();
}

}  // namespace skyrend::hud
