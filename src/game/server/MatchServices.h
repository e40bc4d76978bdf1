#pragma once
// The room services of a real match: the core's match rules (map vote, rematch opt-in and ticket, medals,
// round challenges), the score ledger and its submission, loadouts and message 16, bounties and the pickup
// schedule. Bots and chat keep the room's defaults. Room work thread only; backend replies come back through
// the room's dispatcher and are dropped once the room is gone.

#include <memory>
#include <optional>

#include "game/server/IRoomServices.h"
#include "game/server/RoomLoadouts.h"
#include "game/server/ScoreLedger.h"

namespace skyrend::game {

class MatchServices final : public IRoomServices {
public:
    MatchServices();
    ~MatchServices() override;

    void OnGameCreated(SkyrendRoom& room, SkyrendGameCore& core) override;
    void Tick(SkyrendRoom& room) override;

    void AddScoreEvent(SkyrendRoom& room, const ScoreAward& award) override;
    void SubmitScores(SkyrendRoom& room) override;

    void InitPlayerLoadouts(SkyrendRoom& room, PlayerEntity& player) override;
    void SetPlayerLoadoutAndSpawn(SkyrendRoom& room, PlayerEntity& player, std::int32_t loadout) override;
    void HandleMsgSetActiveLoadout(SkyrendRoom& room, vireo::IServerClient& sender, vireo::DataReader& reader) override;

    void UpdateBounties(SkyrendRoom& room) override;
    void ScheduleBounties(SkyrendRoom& room) override;
    void ScheduleBounty(SkyrendRoom& room, PlayerEntity& player) override;
    void BroadcastScheduledPickupSpawns(SkyrendRoom& room, GameState state) override;

    void ProcessRoundEnd(SkyrendRoom& room) override;

    ScoreLedger& Ledger() noexcept { return _ledger; }
    RoomLoadouts* Loadouts() noexcept { return _loadouts ? &*_loadouts : nullptr; }

private:
    ScoreLedger _ledger;
    std::optional<RoomLoadouts> _loadouts;
    // Backend replies hold this weakly: a reply for a room that is gone finds it expired.
    std::shared_ptr<MatchServices*> _self;
};

}  // namespace skyrend::game
