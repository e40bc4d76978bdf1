#include "game/server/MatchServices.h"

#include "data/webservices/ServerEndpoints.h"
#include "game/server/ChallengeManager.h"
#include "game/server/RoomBounties.h"
#include "game/server/SkyrendMatchRules.h"
#include "game/server/SkyrendRoom.h"
#include "game/server/SkyrendServer.h"

namespace skyrend::game {
namespace {

// The server's record of the client that owns a player, read as a copy under the server's lock.
std::shared_ptr<const data::ServerUserData> UserDataOf(SkyrendRoom& room, const PlayerEntity& player) {
    if (room.GameServer() == nullptr || player.OwnerClient == nullptr) return nullptr;
    const std::optional<ServerUser> user = room.GameServer()->GetUserData(*player.OwnerClient);
    return user ? user->Data : nullptr;
}

// Runs `work` on the room thread if the services still exist when the reply comes.
template <class Work>
void OnRoomThread(const std::weak_ptr<MatchServices*>& self, zarvo::CallbackDispatcher& dispatcher, Work work) {
    if (self.expired()) return;
    dispatcher.Dispatch([self, work = std::move(work)]() mutable {
        if (const auto alive = self.lock()) work(**alive);
    });
}

}  // namespace

MatchServices::MatchServices() : _self(std::make_shared<MatchServices*>(this)) {}
MatchServices::~MatchServices() = default;

void MatchServices::OnGameCreated(SkyrendRoom& room, SkyrendGameCore& core) {
    _loadouts.emplace(core, [&room](const PlayerEntity& player) { return UserDataOf(room, player); });
    _loadouts->SetRandomizeLoadouts(room.RandomizeLoadouts);

    auto rules = std::make_unique<SkyrendMatchRules>(core);
    const std::weak_ptr<MatchServices*> self = _self;
    RematchTicket::Context ticket;
    ticket.Server = &room.GetServerInfo();
    ticket.Dispatch = [self, &room](std::function<void()> work) {
        if (!self.expired()) room.Dispatcher().Dispatch(std::move(work));
    };
    ticket.Disconnect = [](const vireo::IServerClient& client, const std::string& reason) {
        const_cast<vireo::IServerClient&>(client).Disconnect(reason);
    };
    if (const auto& api = room.APIService()) {
        ticket.Post = [api](const CreateTicketRequest& request, std::function<void(std::optional<std::string>)> done) {
            api->APIPost<CreateTicketRequest, nlohmann::json>(
                RematchTicket::TicketsPath, request,
                [done](const data::APIResponse<nlohmann::json>& response) {
                    if (response.Success() && response.Data->contains("uid") && (*response.Data)["uid"].is_string()) {
                        done((*response.Data)["uid"].get<std::string>());
                    } else {
                        done(std::nullopt);
                    }
                },
                true);
        };
    }
    rules->SetTicketContext(std::move(ticket));
    core.SetRules(std::move(rules));
}

void MatchServices::Tick(SkyrendRoom& room) {
    if (SkyrendGameCore* core = room.GameInstance()) _ledger.Update(*core);
}

void MatchServices::AddScoreEvent(SkyrendRoom& room, const ScoreAward& award) {
    if (SkyrendGameCore* core = room.GameInstance()) _ledger.AddScoreEvent(*core, award);
}

void MatchServices::SubmitScores(SkyrendRoom& room) {
    SkyrendGameCore* core = room.GameInstance();
    if (core == nullptr) return;
    ScoreLedger::SubmitContext context;
    context.ServerID = room.ServerID();
    if (const SkyrendServer* server = room.GameServer()) {
        context.Region = server->Region();
        context.GameVersion = server->GameVersion();
    }
    context.Quits.assign(room.QuitPlayers().begin(), room.QuitPlayers().end());
    ScoreLedger::Submitter submitter;
    const auto& api = room.APIService();
    if (api && !api->JWTAuthToken().empty()) {
        const std::weak_ptr<MatchServices*> self = _self;
        submitter = [api, self, &room](const data::ServerSubmitScoresPayload& payload, ScoreLedger::ReplyHandler handler) {
            api->APIPost<data::ServerSubmitScoresPayload, std::vector<data::ServerScoreResponseUserData>>(
                data::ServerEndpoints::SubmitScores, payload,
                [self, &room, handler](const ScoreLedger::ScoreReply& reply) {
                    OnRoomThread(self, room.Dispatcher(), [handler, reply](MatchServices&) { handler(reply); });
                },
                true);
        };
    }
    _ledger.SubmitScores(*core, context, std::move(submitter));
}

void MatchServices::InitPlayerLoadouts(SkyrendRoom&, PlayerEntity& player) {
    if (_loadouts) _loadouts->InitLoadouts(player);
}

void MatchServices::SetPlayerLoadoutAndSpawn(SkyrendRoom&, PlayerEntity& player, std::int32_t loadout) {
    if (_loadouts) _loadouts->SetPlayerLoadoutAndSpawn(player, loadout);
}

void MatchServices::HandleMsgSetActiveLoadout(SkyrendRoom&, vireo::IServerClient& sender, vireo::DataReader& reader) {
    if (_loadouts) _loadouts->HandleMsgSetActiveLoadout(sender, reader);
}

void MatchServices::UpdateBounties(SkyrendRoom& room) {
    SkyrendGameCore* core = room.GameInstance();
    if (core == nullptr) return;
    RoomBounties::UpdateBounties(
        *core, [&room](const PlayerEntity& player) { return UserDataOf(room, player); }, core->NetworkTime());
}

void MatchServices::ScheduleBounties(SkyrendRoom& room) {
    if (SkyrendGameCore* core = room.GameInstance()) {
        RoomBounties::ScheduleBounties(*core, [&room](const PlayerEntity& player) { return UserDataOf(room, player); });
    }
}

void MatchServices::ScheduleBounty(SkyrendRoom& room, PlayerEntity& player) {
    if (SkyrendGameCore* core = room.GameInstance()) RoomBounties::ScheduleBounty(*core, player);
}

void MatchServices::BroadcastScheduledPickupSpawns(SkyrendRoom& room, GameState state) {
    if (SkyrendGameCore* core = room.GameInstance()) RoomBounties::BroadcastScheduledPickupSpawns(*core, state);
}

void MatchServices::ProcessRoundEnd(SkyrendRoom& room) {
    if (SkyrendGameCore* core = room.GameInstance()) ChallengeManager::ProcessRoundEnd(*core);
}

}  // namespace skyrend::game
