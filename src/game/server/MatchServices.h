#pragma once
// The room services of a real match: the core's match rules (map vote, rematch opt-in and ticket, medals,
// round challenges), the score ledger and its submission, loadouts and message 16, bounties and the pickup
// schedule, chat and emotes (messages 10 and 51), the room's console commands and its bots. Room work
// thread only; backend replies come back through the room's dispatcher and are dropped
// once the room is gone.

#include <memory>
#include <optional>

#include "data/staticdata/IDataService.h"
#include "data/webservices/IAPIService.h"
#include "game/server/IRoomServices.h"
#include "game/server/RematchTicket.h"
#include "game/server/RoomBots.h"
#include "game/server/RoomCommands.h"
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
    void HandleMsgSetActiveLoadout(SkyrendRoom& room, vireo::IServerClient& sender,
                                   vireo::DataReader& reader) override;

    void UpdateBounties(SkyrendRoom& room) override;
    void ScheduleBounties(SkyrendRoom& room) override;
    void ScheduleBounty(SkyrendRoom& room, PlayerEntity& player) override;
    void BroadcastScheduledPickupSpawns(SkyrendRoom& room, GameState state) override;

    void ProcessRoundEnd(SkyrendRoom& room) override;

    void SpawnPlaceholderPlayers(SkyrendRoom& room) override;
    void FillBots(SkyrendRoom& room) override;
    void RecalculateBotDifficulties(SkyrendRoom& room) override;
    void RemoveBotForPlayer(SkyrendRoom& room, GameTeam team) override;
    void CreateReplacementBot(SkyrendRoom& room, PlayerEntity& player) override;

    void HandleMsgPlayerChat(SkyrendRoom& room, vireo::IServerClient& sender,
                             vireo::DataReader& reader) override;
    void HandleMessageEmoji(SkyrendRoom& room, vireo::IServerClient& sender,
                            vireo::DataReader& reader) override;
    // The commands live as long as these services, which outlive the room's core and its engine.
    void BindCommands(SkyrendRoom& room, vireo::GameEngine& engine) override;

    // Posts rematch tickets through `api`. The "ping:<region>" statistics come from what clients report, so
    // only regions the static data knows are sent (none without a region table).
    static decltype(RematchTicket::Context::Post) TicketPoster(
        std::shared_ptr<data::IAPIService> api, std::shared_ptr<const data::IDataService> data);

    ScoreLedger& Ledger() noexcept { return _ledger; }
    RoomLoadouts* Loadouts() noexcept { return _loadouts ? &*_loadouts : nullptr; }
    RoomBots* Bots() noexcept { return _bots.get(); }

private:
    ScoreLedger _ledger;
    std::optional<RoomLoadouts> _loadouts;
    // Declared after the loadouts it uses.
    std::unique_ptr<RoomBots> _bots;
    std::unique_ptr<RoomCommands> _commands;
    // Backend replies hold this weakly: a reply for a room that is gone finds it expired.
    std::shared_ptr<MatchServices*> _self;
};

}  // namespace skyrend::game
