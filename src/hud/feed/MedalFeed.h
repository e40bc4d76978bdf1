#pragma once
// The medal feed: the medals the server awards the local player show at once as a row of pooled badges
// (AwardMedal), the first showcased with its sound and voice line. The queue (its delays are the
// installer's) shifts the row one place left per presentation, the showcased badge leaves and the next is
// showcased; at each shift the points of the medals not yet handed on go to the kill feed as one MedalBonus
// award and pop the running score. Game over hides the row for the rest of the scene.

#include <map>
#include <memory>
#include <vector>

#include "app/audio/AudioEvent.h"
#include "app/audio/AudioService.h"
#include "app/content/Atlases.h"
#include "data/staticdata/IDataService.h"
#include "engine/ObjectRef.h"
#include "engine/Transform.h"
#include "foundation/logging/IZarvoLog.h"
#include "hud/feed/AwardMedal.h"
#include "hud/feed/KillFeed.h"

namespace skyrend::hud {

// A medal's sounds, designer data; either may be missing.
struct AwardAudio {
    game::AwardMedalType MedalType = game::AwardMedalType::Invalid;
    std::shared_ptr<const app::AudioEvent> MedalAudio;
    std::shared_ptr<const app::AudioEvent> VoiceAudio;
};

class AwardMedalFactory final : public zarvo::MonoFactory<AwardMedal> {
public:
    static constexpr int PoolSize = 6;
    explicit AwardMedalFactory(const engine::Prefab* badgeTemplate) : MonoFactory(badgeTemplate, PoolSize) {}
};

class AwardManager final : public EventProcessor<AwardEventArgs> {
public:
    static constexpr float AnimationTime = 0.5f;

    // Scene objects (not owned); any may be missing. Without `awardAudio` the default sound serves all.
    AwardManager(engine::Transform* awardTransform, AwardScore* awardScore,
                 std::shared_ptr<const app::AudioEvent> defaultMedalAudio,
                 std::optional<std::vector<AwardAudio>> awardAudio, float presentDelay, float endDelay,
                 float startDelay, std::shared_ptr<const app::MedalsAtlas> medals);

    // Injected; any may be missing.
    std::shared_ptr<zarvo::IZarvoLog> Logger;
    std::shared_ptr<const data::IDataService> DataService;
    std::shared_ptr<online::GameKillAwardSignal> GameKilledAward;
    std::shared_ptr<online::GameMedalSignal> GameMedalSignal;
    app::AudioService* AudioService = nullptr;
    std::shared_ptr<AwardMedalFactory> AwardFactory;

    void Initialize() override;
    void Dispose() override;

    void OnGameEventMedal(const game::AwardMedalType& medalType, const std::int32_t& score);
    void OnShiftFinished(AwardMedal* badge);
    int GetMedalListCount() const { return static_cast<int>(_medalList.size()); }
    const std::vector<AwardMedal*>& Medals() const { return _medalList; }
    std::int32_t PendingBonus() const { return _medalBonus; }
    const std::shared_ptr<const app::AudioEvent>& DefaultMedalAudio() const { return _defaultMedalAudio; }

protected:
    void KillEvents() override;
    void OnEventReady(const AwardEventArgs& gameEvent) override;
    void OnEventQueueEmpty() override;

private:
    void ProcessMedal(game::AwardMedalType medalType);
    void PlaySoundEffects(game::AwardMedalType medalType);
    void MoveMedals();
    void Log(bool error, const char* text, std::string_view argument = {}) const;

    engine::ObjectRef<engine::Transform> _transform;
    engine::ObjectRef<AwardScore> _awardScore;
    std::shared_ptr<const app::AudioEvent> _defaultMedalAudio;
    std::optional<std::vector<AwardAudio>> _awardAudio;
    std::shared_ptr<const app::MedalsAtlas> _medals;
    std::map<game::AwardMedalType, AwardAudio> _awardAudioMap;
    std::vector<AwardMedal*> _medalList;
    std::int32_t _medalBonus = 0;
    bool _initialized = false;
};

}  // namespace skyrend::hud
