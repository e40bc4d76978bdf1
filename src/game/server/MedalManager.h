#pragma once
// Turns deaths into medals on the server: first blood, spree begin/end (messages 18 and 19) and streaks, long
// shots, assist streaks, sticky and multi-victim projectile medals, from-the-grave, mind-the-gap, nemesis and
// payback, too-soon and incendiary triples; and closes multi-kill chains. Awards go through the core's
// GiveMedal. One per match core; room work thread only (the scratch lists make it non-reentrant).

#include <cstdint>
#include <vector>

#include "game/core/PlayerDeathInfo.h"
#include "game/entities/PlayerEntity.h"
#include "game/server/AwardMedalType.h"

namespace skyrend::game {

class SkyrendGameCore;

class MedalManager {
public:
    static constexpr float ConsecutiveKillInterval = 3.0f;
    static constexpr float LongshotDistanceSqr = 784.0f;

    explicit MedalManager(SkyrendGameCore& gameInstance);

    // A new round gets its own first blood.
    void Reset() noexcept { _firstBlood = false; }
    void OnPlayerDied(const PlayerDeathInfo& info);
    // True when the chain is closed (3 s without a kill); awards its medal for 2 to 7 kills.
    bool CheckAndAwardConsecutiveKills(PlayerEntity& player, std::int32_t killCount, double lastKillTime);

private:
    void Give(PlayerEntity& player, AwardMedalType medal);
    void FirstBlood(const PlayerDeathInfo& info);
    void SpreeBegin(PlayerEntity& instigator);
    void SpreeEnd(PlayerEntity& victim, PlayerEntity* instigator);
    void ProjectileMedals(const PlayerDeathInfo& info);
    void AssistStreaks(const PlayerDeathInfo& info);
    void Nemesis(PlayerEntity& victim, PlayerEntity& instigator);
    void IncendiaryKills(PlayerEntity& instigator);

    SkyrendGameCore& _gameInstance;
    std::vector<PlayerEntity*> _tempRecentKillers;
    std::vector<PlayerEntity::DamagerInfo> _tempRecentAssistants;
    std::vector<PlayerEntity::PlayerKillInfo> _tempRecentKills;
    bool _firstBlood = false;
};

}  // namespace skyrend::game
