/*
 * Each medal signal becomes two things: an event queued in the EventProcessor base and a badge
 * appended to _medalList. OnGameEventMedal does both and adds the score to _medalBonus;
 * OnEventReady later moves the row and pays out what has collected. The front badge leaves the
 * list as soon as the row moves, but goes back to the factory only when its own ShiftFinished
 * arrives. Initialize connects the medal signal, and Dispose undoes that connection and the badge
 * handlers.
 */
#include "hud/feed/MedalFeed.h"

#include "data/staticdata/Medal.h"
#include "engine/text/TextLayout.h"
#include "localization/catalogue/Loc.h"

namespace skyrend::hud {

namespace {
constexpr engine::Vector3 ScaledUp{1.5f, 1.5f, 1.5f};
constexpr engine::Vector3 DefaultSize{1.0f, 1.0f, 1.0f};
}  // namespace

AwardManager::AwardManager(engine::Transform* awardTransform, AwardScore* awardScore,
                           std::shared_ptr<const app::AudioEvent> defaultMedalAudio,
                           std::optional<std::vector<AwardAudio>> awardAudio, float presentDelay,
                           float endDelay, float startDelay, std::shared_ptr<const app::MedalsAtlas> medals)
    : EventProcessor(presentDelay, endDelay, startDelay),
      _transform(awardTransform),
      _awardScore(awardScore),
      _defaultMedalAudio(std::move(defaultMedalAudio)),
      _awardAudio(std::move(awardAudio)),
      _medals(std::move(medals)) {
    _medalList.reserve(AwardMedalFactory::PoolSize);
}

void AwardManager::Log(bool error, const char* text, std::string_view argument) const {
    if (!Logger) return;
    const std::string line = std::string(text) + std::string(argument);
    if (error) {
        Logger->LogError(line, {});
    } else {
        Logger->LogWarning(line, {});
    }
}

void AwardManager::Initialize() {
    if (_initialized) return;
    _initialized = true;
    EventProcessor::Initialize();
    if (GameMedalSignal) GameMedalSignal->Register(this, &AwardManager::OnGameEventMedal);
    // The medal signal is already registered here, so missing audio costs only the per-medal
    // sounds: the map stays empty and PlaySoundEffects uses the default.
    if (!_awardAudio) {
        Log(true, "awardAudio not found!");
        return;
    }
    for (const AwardAudio& entry : *_awardAudio) {
        // emplace keeps the first entry for a medal type; a later one is reported and ignored.
        if (!_awardAudioMap.emplace(entry.MedalType, entry).second)
            Log(false, "Duplicate medal defined in the AwardManagerInstaller: ",
                std::to_string(static_cast<int>(entry.MedalType)));
    }
}

void AwardManager::Dispose() {
    if (!_initialized) return;
    _initialized = false;
    EventProcessor::Dispose();
    if (GameMedalSignal) GameMedalSignal->UnRegister(this, &AwardManager::OnGameEventMedal);
    for (AwardMedal* badge : _medalList) {
        if (engine::IsAlive(badge)) badge->ShiftFinished.Remove(this, &AwardManager::OnShiftFinished);
    }
}

void AwardManager::OnGameEventMedal(const game::AwardMedalType& medalType, const std::int32_t& score) {
    _medalBonus += score;
    // Queued before the lookups in ProcessMedal, so a medal without data or sprite still gets its
    // presentation and its points, only no badge. MoveMedals therefore has to accept an empty
    // list.
    AddEvent(AwardEventArgs(medalType, score));
    ProcessMedal(medalType);
}

void AwardManager::ProcessMedal(game::AwardMedalType medalType) {
    std::shared_ptr<const data::Medal> medal =
        DataService ? DataService->GetMedal(static_cast<std::int32_t>(medalType)) : nullptr;
    if (!medal) {
        Log(true, "No Medal DataFound");
        return;
    }
    std::shared_ptr<engine::Sprite> sprite = _medals ? _medals->GetSprite(medal->Asset) : nullptr;
    if (!sprite) {
        Log(true, "No MedalSprite DataFound");
        return;
    }
    if (!AwardFactory) return;
    AwardMedal* badge = AwardFactory->Spawn();
    if (badge == nullptr) return;
    if (engine::Transform* parent = _transform.Get()) badge->GetTransform().SetParent(parent, false);
    // The position is the list size before the push: 0 for a badge entering an empty row, 2 for
    // the third.
    badge->Initialize(std::move(sprite), engine::EscapeMarkup(Loc::TranslateOrKey(medal->Name)),
                      static_cast<int>(_medalList.size()), medalType);
    badge->ShiftFinished.Add(this, &AwardManager::OnShiftFinished);
    _medalList.push_back(badge);
    // Only a badge that lands in an empty row sounds now; the others sound in MoveMedals when they
    // reach the front.
    if (_medalList.size() == 1) PlaySoundEffects(medalType);
}

void AwardManager::PlaySoundEffects(game::AwardMedalType medalType) {
    if (AudioService == nullptr) return;
    const app::AudioEvent* sound = _defaultMedalAudio.get();
    const app::AudioEvent* voice = nullptr;
    if (auto it = _awardAudioMap.find(medalType); it != _awardAudioMap.end()) {
        // An entry without its own medal sound keeps the default, while a missing voice line has
        // no substitute.
        if (it->second.MedalAudio) sound = it->second.MedalAudio.get();
        voice = it->second.VoiceAudio.get();
    }
    if (sound != nullptr) AudioService->Play(sound, nullptr, false);
    if (voice != nullptr) AudioService->Play(voice, nullptr, false);
}

void AwardManager::MoveMedals() {
    if (_medalList.empty()) return;
    for (AwardMedal* badge : _medalList) {
        if (engine::IsAlive(badge)) badge->Move();
    }
    // Erased after the loop so that the leaving badge moves too. It stays subscribed, and
    // OnShiftFinished collects it.
    _medalList.erase(_medalList.begin());
    if (!_medalList.empty() && engine::IsAlive(_medalList.front()))
        PlaySoundEffects(_medalList.front()->Type());
}

void AwardManager::OnEventReady(const AwardEventArgs&) {
    MoveMedals();
    if (_medalBonus < 1) return;
    // Copied and cleared before firing, so points added by a listener count towards the next
    // payout. Medals of 10 and 15 that arrive before one presentation pay 25 there, and the second
    // presentation finds 0 and pays nothing.
    const std::int32_t bonus = _medalBonus;
    _medalBonus = 0;
    if (GameKilledAward) GameKilledAward->Fire(game::AwardActionType::MedalBonus, bonus, 0);
    if (AwardScore* counter = _awardScore.Get()) counter->Enter(bonus, ScaledUp, DefaultSize, AnimationTime);
}

void AwardManager::OnEventQueueEmpty() {
    if (!_medalList.empty()) Log(false, "Queue should be empty");
}

void AwardManager::KillEvents() {
    if (engine::Transform* row = _transform.Get()) row->GetGameObject().SetActive(false);
}

void AwardManager::OnShiftFinished(AwardMedal* badge) {
    if (badge == nullptr || badge->QueuePosition() != -1) return;
    // Badges are pooled and ProcessMedal subscribes at every spawn, so a handler left on would run
    // twice after reuse.
    badge->ShiftFinished.Remove(this, &AwardManager::OnShiftFinished);
    if (AwardFactory) AwardFactory->Despawn(badge);
}

}  // namespace skyrend::hud
