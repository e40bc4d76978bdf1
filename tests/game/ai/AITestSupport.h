#pragma once
// A server match for the AI tests: real pawns over the pawn tests' arena (or a shipped one), a bot whose
// engine is under test, and an owner whose judgement the test scripts.

#include <algorithm>
#include <map>
#include <memory>
#include <vector>

#include "game/ai/AIEngine.h"
#include "game/ai/ITargetter.h"
#include "game/arena/ArenaTestSupport.h"
#include "game/core/AnglePIDController.h"
#include "game/entities/PawnTestSupport.h"

namespace skyrend::game::test {

// Base aggro per candidate (DefaultBaseAggro for the others); takes the highest record above the threshold.
class ScriptedTargetter final : public ITargetter {
public:
    std::map<const IMoveableEntity*, float> BaseAggro;
    float DefaultBaseAggro = 0.0f;
    std::vector<float> Thresholds;

    TargetAggro ChooseTarget(std::span<const TargetAggro> aggro, float minAggroNeeded) override {
        Thresholds.push_back(minAggroNeeded);
        const TargetAggro* best = nullptr;
        for (const TargetAggro& record : aggro) {
            if (record.Aggro > minAggroNeeded && (best == nullptr || record.Aggro > best->Aggro))
                best = &record;
        }
        return best != nullptr ? *best : TargetAggro{};
    }
    float GetBaseAggro(IMoveableEntity& entity) override {
        const auto found = BaseAggro.find(&entity);
        return found != BaseAggro.end() ? found->second : DefaultBaseAggro;
    }
};

struct AIWorld {
    PawnWorld World;
    AnglePIDController Aim{10.0f, 0.0f, 0.0f};
    ScriptedTargetter Owner;
    std::shared_ptr<data::Weapon> Gun;

    explicit AIWorld(CombatFactories combat = {}) : World(true, {}, std::move(combat)) {
        Gun = World.Data->AddWeapon(50, 5);
        Gun->Force = 20.0f;
        Gun->ForceGravity = 10.0f;
        Gun->ExplodeTime = 2.0f;
    }

    // A live pawn of `owner` held exactly at `position` (not settled onto the ground).
    PawnEntity& PlacePawn(PlayerEntity& owner, Vector2D position) {
        PawnEntity& pawn = World.Core->Instantiate<PawnEntity>("Pawn");
        pawn.SetOwner(&owner);
        pawn.PlaceAt(position, 0.0f);
        pawn.SetHealth(100.0f);
        owner.Control(&pawn);
        return pawn;
    }
    // A bot of `team` at `position` carrying the test gun.
    PawnEntity& PlaceArmedBot(GameTeam team, Vector2D position) {
        TestBot& bot = World.AddBot("Bot", team);
        PawnEntity& pawn = PlacePawn(bot, position);
        pawn.SetPrimaryWeapon(Gun);
        return pawn;
    }
    // An engine of `settings` for the bot that controls `body`.
    AIEngine EngineFor(PawnEntity& body, const AIEngineSettings& settings) {
        PlayerEntity& player = *body.Owner();
        return AIEngine(
            player, AIEngineBinding{&player, &body, &Owner, World.Core.get(), &Aim, [this] { return Gun; }},
            settings);
    }
    // A pickup from the template `name` (registered first when missing) lying at `at`.
    template <class T>
    T& SpawnPickup(const std::string& name, Vector2D at) {
        if (World.Table.FindByName<T>(name) == nullptr) World.AddTemplate<T>(name);
        T& pickup = World.Core->Instantiate<T>(name);
        pickup.PlaceAt(at);
        return pickup;
    }
    void LoadShippedArena(const std::string& name) {
        World.Core->LoadSceneFromRaw(ReadBytes(ContentDir() / "Arena" / (name + ".dat")));
    }
    void Advance(double seconds) { World.Core->Engine().NetworkTime += seconds; }
};

}  // namespace skyrend::game::test
