#pragma once
// For the mode tests: a floor arena with the anchors a test needs, a bot player that keeps the configuration
// it is given, and match rules that make such bots (and drone players) the way a room does and record every
// bot request and goal report.

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "game/arena/Arena.h"
#include "game/arena/ArenaTestSupport.h"
#include "game/arena/PlayerSpawnAnchor.h"
#include "game/core/CoreTestSupport.h"
#include "game/core/IMatchRules.h"
#include "game/core/SkyrendGameCore.h"
#include "game/entities/IBotPlayer.h"
#include "game/entities/PlayerEntity.h"
#include "game/modes/BotConfig.h"
#include "game/modes/IGameMode.h"

namespace skyrend::game::test {

// A prepared arena: a floor whose top is y = 0 over x -100..100, the given anchors, then player spawn anchors
// standing on the floor at `spawnXs`.
inline std::shared_ptr<Arena> MakeFloorArena(zarvo::IZarvoLog& log,
                                             std::vector<std::unique_ptr<SceneAnchor>> anchors,
                                             std::initializer_list<float> spawnXs) {
    SceneInfo info;
    info.Bounds = AABB2D::FromMinMax({-120, -20}, {120, 60});
    info.StaticCollision.push_back(EdgeSet({Box(-100, -5, 100, 0)}));
    info.Anchors = std::move(anchors);
    for (float x : spawnXs) {
        auto spawn = std::make_unique<PlayerSpawnAnchor>();
        spawn->Position = {x, 0.5f};
        info.Anchors.push_back(std::move(spawn));
    }
    auto arena = std::make_shared<Arena>(log);
    arena->LoadSceneInfo(info.ToBytes());
    arena->PrepareArena();
    return arena;
}

class ConfigBot final : public PlayerEntity, public IBotPlayer {
public:
    BotConfig Config;
    std::vector<BotConfig> ConfigsSet;
    bool Replacement = false;

    bool IsHuman() const override { return false; }
    std::shared_ptr<const data::BotData> SourceBot() const override { return nullptr; }
    BotAdvantage Advantage() const override { return BotAdvantage::None; }
    void SetAdvantage(BotAdvantage) override {}
    bool IsReplacementForDisconnectedHuman() const override { return Replacement; }
    BotPawnSettings PawnSettings() const override {
        return {Config.MaxHealth, Config.CanHealthRecharge, Config.CanDamageItself, Config.SuppressSpawns,
                Config.CanCollectPickups};
    }
    BotConfig GetBotConfig() const override { return Config; }
    void SetBotConfig(const BotConfig& config) override {
        Config = config;
        ConfigsSet.push_back(config);
    }

    void Reset() override {
        PlayerEntity::Reset();
        Config = {};
        ConfigsSet.clear();
        Replacement = false;
    }

protected:
    vireo::Pooled<PlayerEntity> CloneEntity() const override {
        vireo::Pooled<ConfigBot> clone = vireo::ObjectPool<ConfigBot>::Get();
        clone->SetName(Name());
        return vireo::PooledCast<PlayerEntity>(std::move(clone));
    }
};

// Needs the "ModeBot" template (a ConfigBot) in the core's entity table.
class BotRoomRules final : public IMatchRules {
public:
    static constexpr const char* BotTemplateName = "ModeBot";

    struct BotRequest {
        const PlayerSpawnAnchor* SpawnPoint = nullptr;
        BotConfig Config;
        bool Drone = false;
    };
    std::vector<BotRequest> Requests;
    std::vector<ConfigBot*> Made;
    std::vector<std::string> Calls;
    // Off: the rules record the request and make no bot (a room without free identities).
    bool MakeBots = true;

    PlayerEntity* CreateBot(SkyrendGameCore& core, const PlayerSpawnAnchor* spawnPoint,
                            const BotConfig& config) override {
        Requests.push_back({spawnPoint, config, false});
        return MakeBots ? &Make(core, config, config.Name.empty() ? "bot" : config.Name, true) : nullptr;
    }
    PlayerEntity* CreateSuicideRobotPlayer(SkyrendGameCore& core, const BotConfig& config) override {
        Requests.push_back({nullptr, config, true});
        if (!MakeBots) return nullptr;
        BotConfig drone = config;
        drone.Team = GameTeam::Team2;
        return &Make(core, drone, "DRONE", false);
    }
    void ProcessGoalScored(SkyrendGameCore&, PlayerEntity& scorer, float distSqr, bool bounced) override {
        Calls.push_back("goal " + scorer.PlayerName + " " + std::to_string(static_cast<int>(distSqr + 0.5f)) +
                        (bounced ? " bounced" : ""));
    }
    void ProcessGoalAssist(SkyrendGameCore&, PlayerEntity& assistant) override {
        Calls.push_back("assist " + assistant.PlayerName);
    }

private:
    ConfigBot& Make(SkyrendGameCore& core, const BotConfig& config, const std::string& name, bool withPawn) {
        const auto* botTemplate = core.Engine().EntityTable().FindByName<ConfigBot>(BotTemplateName);
        const GameTeam team = config.Team == GameTeam::None ? core.AutoAssignTeam() : config.Team;
        ConfigBot& bot = core.CreatePlayer(botTemplate, name, 5, 1, 0, team, nullptr);
        bot.SetBotConfig(config);
        bot.ConfigsSet.clear();
        core.Spawn(bot);
        core.Bots.push_back(&bot);
        const IGameMode* mode = core.GameMode();
        if (withPawn && mode != nullptr && GameStateExtensions::IsGameplay(mode->State()))
            core.CreatePawn(bot, std::nullopt);
        Made.push_back(&bot);
        return bot;
    }
};

}  // namespace skyrend::game::test
