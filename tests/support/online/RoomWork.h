/*
 * Carries closures from one thread to another through a locked queue that is emptied once per room
 * tick. The services class forwards each call of the room unchanged to the match services it owns,
 * and its tick then runs the queued work. Test and services share the queue by shared pointer, so
 * it lives as long as either holds it.
 */
#pragma once
// The in-process room's own services with one addition: work handed in from the test's thread runs on the
// room's work thread at its next tick (the room refuses calls from other threads).

#include <functional>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

#include "game/server/IRoomServices.h"
#include "game/server/MatchServices.h"

namespace skyrend::online::test {

// Steps run in the order they were posted. Whatever a step captures by reference must stay valid
// until the tick that runs it, since Post returns without waiting.
class RoomWork {
public:
    using Work = std::function<void(game::SkyrendRoom&)>;

    void Post(Work work) {
        std::lock_guard lock(_mutex);
        _pending.push_back(std::move(work));
    }
    void Run(game::SkyrendRoom& room) {
        std::vector<Work> work;
        {
            std::lock_guard lock(_mutex);
            // Swapping takes the whole batch in one short lock and leaves the queue empty. The
            // steps then run unlocked, so a step may itself call Post without deadlocking on the
            // non-recursive mutex; what it posts waits for the next Run.
            work.swap(_pending);
        }
        for (Work& step : work) step(room);
    }

private:
    std::mutex _mutex;
    std::vector<Work> _pending;
};

class RoomWorkServices final : public game::IRoomServices {
public:
    // The pointer must not be null: Tick uses it without a check.
    explicit RoomWorkServices(std::shared_ptr<RoomWork> work) : _work(std::move(work)) {}

    void OnGameCreated(game::SkyrendRoom& r, game::SkyrendGameCore& c) override {
        _inner.OnGameCreated(r, c);
    }
    // The match's own tick comes first, so posted work sees the room as this tick left it, and its
    // changes meet the match services' Tick one tick later.
    void Tick(game::SkyrendRoom& r) override {
        _inner.Tick(r);
        _work->Run(r);
    }
    void SpawnPlaceholderPlayers(game::SkyrendRoom& r) override { _inner.SpawnPlaceholderPlayers(r); }
    void FillBots(game::SkyrendRoom& r) override { _inner.FillBots(r); }
    void RecalculateBotDifficulties(game::SkyrendRoom& r) override { _inner.RecalculateBotDifficulties(r); }
    void RemoveBotForPlayer(game::SkyrendRoom& r, game::GameTeam t) override {
        _inner.RemoveBotForPlayer(r, t);
    }
    void CreateReplacementBot(game::SkyrendRoom& r, game::PlayerEntity& p) override {
        _inner.CreateReplacementBot(r, p);
    }
    void AddScoreEvent(game::SkyrendRoom& r, const game::ScoreAward& a) override {
        _inner.AddScoreEvent(r, a);
    }
    void SubmitScores(game::SkyrendRoom& r) override { _inner.SubmitScores(r); }
    void InitPlayerLoadouts(game::SkyrendRoom& r, game::PlayerEntity& p) override {
        _inner.InitPlayerLoadouts(r, p);
    }
    void SetPlayerLoadoutAndSpawn(game::SkyrendRoom& r, game::PlayerEntity& p, std::int32_t i) override {
        _inner.SetPlayerLoadoutAndSpawn(r, p, i);
    }
    void UpdateBounties(game::SkyrendRoom& r) override { _inner.UpdateBounties(r); }
    void ScheduleBounties(game::SkyrendRoom& r) override { _inner.ScheduleBounties(r); }
    void ScheduleBounty(game::SkyrendRoom& r, game::PlayerEntity& p) override { _inner.ScheduleBounty(r, p); }
    void BroadcastScheduledPickupSpawns(game::SkyrendRoom& r, game::GameState s) override {
        _inner.BroadcastScheduledPickupSpawns(r, s);
    }
    void ProcessRoundEnd(game::SkyrendRoom& r) override { _inner.ProcessRoundEnd(r); }
    void HandleMsgPlayerChat(game::SkyrendRoom& r, vireo::IServerClient& c, vireo::DataReader& d) override {
        _inner.HandleMsgPlayerChat(r, c, d);
    }
    void HandleMessageEmoji(game::SkyrendRoom& r, vireo::IServerClient& c, vireo::DataReader& d) override {
        _inner.HandleMessageEmoji(r, c, d);
    }
    void HandleMsgSetActiveLoadout(game::SkyrendRoom& r, vireo::IServerClient& c,
                                   vireo::DataReader& d) override {
        _inner.HandleMsgSetActiveLoadout(r, c, d);
    }
    void BindCommands(game::SkyrendRoom& r, vireo::GameEngine& e) override { _inner.BindCommands(r, e); }

private:
    // Held by value, so whatever state the match services keep belongs to this one object and ends
    // with it.
    game::MatchServices _inner;
    std::shared_ptr<RoomWork> _work;
};

}  // namespace skyrend::online::test
