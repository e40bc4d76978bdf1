/*
 * Connects one room to its match helpers: loadouts, bots, rules, score ledger, console commands,
 * bounties and chat. OnGameCreated has to come first, because it builds the loadouts, then the
 * bots that use them, then the rules with their ticket context, and gives the rules to the core.
 * Until then the loadout and bot calls do nothing, and the calls that work on the core do nothing
 * while the room has none. Score replies from the backend return as work on the room's dispatcher,
 * guarded by a weak handle to these services.
 */
#include "game/server/MatchServices.h"

#include <algorithm>
#include <string_view>

#include "data/webservices/ServerEndpoints.h"
#include "game/ai/BotPlayerEntity.h"
#include "game/server/ChallengeManager.h"
#include "game/server/RoomBounties.h"
#include "game/server/RoomChat.h"
#include "game/server/SkyrendMatchRules.h"
#include "game/server/SkyrendRoom.h"
#include "game/server/SkyrendServer.h"

namespace skyrend::game {
namespace {

// Statistics whose name starts otherwise are not region pings and pass the ticket filter
// untouched.
constexpr std::string_view PingStatisticPrefix = "ping:";

// The server's record of the client that owns a player, read as a copy under the server's lock.
std::shared_ptr<const data::ServerUserData> UserDataOf(SkyrendRoom& room, const PlayerEntity& player) {
    // Null comes back for a player without a client, a room without a server or a client the
    // server has no record of, so code that uses this lookup must expect null.
    if (room.GameServer() == nullptr || player.OwnerClient == nullptr) return nullptr;
    const std::optional<ServerUser> user = room.GameServer()->GetUserData(*player.OwnerClient);
    return user ? user->Data : nullptr;
}

// Runs `work` on the room thread if the services still exist when the reply comes.
template <class Work>
void OnRoomThread(const std::weak_ptr<MatchServices*>& self, zarvo::CallbackDispatcher& dispatcher,
                  Work work) {
    if (self.expired()) return;
    dispatcher.Dispatch([self, work = std::move(work)]() mutable {
        // Checked again when the work runs, because the services can go away while it waits in the
        // queue. Locking keeps only the pointer cell alive, not the services themselves.
        if (const auto alive = self.lock()) work(**alive);
    });
}

}  // namespace

// Both shared pointers move into the returned function, so the API and the static data live at
// least as long as the poster does.
decltype(RematchTicket::Context::Post) MatchServices::TicketPoster(
    std::shared_ptr<data::IAPIService> api, std::shared_ptr<const data::IDataService> data) {
    return
        [api = std::move(api), data = std::move(data)](const data::CreateTicketRequest& request,
                                                       std::function<void(std::optional<std::string>)> done) {
            // The request is const, so the filter works on a copy and that copy is what gets
            // posted.
            data::CreateTicketRequest checked = request;
            // The region table is asked for at each ticket, not once when the poster is built.
            const auto regions = data != nullptr ? data->Regions() : nullptr;
            // True means the statistic is removed. With the regions "eu" and "us", "ping:eu"
            // stays, "ping:moon" goes and "skill" stays; without a table both pings go and "skill"
            // still stays.
            std::erase_if(checked.Statistics, [&](const data::MatchmakingParameter& statistic) {
                const std::string_view name = statistic.Name;
                if (!name.starts_with(PingStatisticPrefix)) return false;
                const std::string_view region = name.substr(PingStatisticPrefix.size());
                return regions == nullptr ||
                       std::none_of(regions->begin(), regions->end(),
                                    [&](const data::Region& known) { return known.Name == region; });
            });
            api->APIPost<data::CreateTicketRequest, nlohmann::json>(
                RematchTicket::TicketsPath, checked,
                [done](const data::APIResponse<nlohmann::json>& response) {
                    // The order of the tests matters: Data is only read after success, contains is
                    // false for JSON that is not an object, and the type test keeps get from
                    // throwing on a uid that is not a string.
                    if (response.Success() && response.Data->contains("uid") &&
                        (*response.Data)["uid"].is_string()) {
                        done((*response.Data)["uid"].get<std::string>());
                    } else {
                        // A failed or odd reply still calls done, so the ticket code hears of
                        // either outcome.
                        done(std::nullopt);
                    }
                },
                true);
        };
}

// The cell holds this object's address and is owned here alone, so weak handles made from it
// expire with the object.
MatchServices::MatchServices() : _self(std::make_shared<MatchServices*>(this)) {}
// Members go in reverse order of declaration: _self is the last one and is destroyed first, so the
// handles have expired before the commands, bots, loadouts and ledger go.
MatchServices::~MatchServices() = default;

void MatchServices::OnGameCreated(SkyrendRoom& room, SkyrendGameCore& core) {
    _loadouts.emplace(core, [&room](const PlayerEntity& player) { return UserDataOf(room, player); });
    // The room's flag is copied once here; this class does not pass on a later change.
    _loadouts->SetRandomizeLoadouts(room.RandomizeLoadouts);

    // The bots receive the address of the loadouts inside the optional, so the optional must be
    // filled before this line.
    _bots = std::make_unique<RoomBots>(room, &*_loadouts);
    auto rules = std::make_unique<SkyrendMatchRules>(core);
    rules->SetBots(_bots.get());
    const std::weak_ptr<MatchServices*> self = _self;
    RematchTicket::Context ticket;
    ticket.Server = &room.GetServerInfo();
    ticket.Dispatch = [self, &room](std::function<void()> work) {
        // The room is held by reference, so the handle is tested before the room is touched.
        if (!self.expired()) room.Dispatcher().Dispatch(std::move(work));
    };
    ticket.Disconnect = [](const vireo::IServerClient& client, const std::string& reason) {
        // The ticket passes the client as const, but Disconnect cannot be called on a const
        // client, hence the cast.
        const_cast<vireo::IServerClient&>(client).Disconnect(reason);
    };
    // Without an API service Post stays empty. With an API but no server the poster gets no static
    // data and drops the ping statistics.
    if (const auto& api = room.APIService()) {
        ticket.Post =
            TicketPoster(api, room.GameServer() != nullptr ? room.GameServer()->DataService() : nullptr);
    }
    rules->SetTicketContext(std::move(ticket));
    // Comes last because the pointer is empty after the move; bots and ticket context have to be
    // set before it.
    core.SetRules(std::move(rules));
}

void MatchServices::Tick(SkyrendRoom& room) {
    if (SkyrendGameCore* core = room.GameInstance()) _ledger.Update(*core);
}

void MatchServices::AddScoreEvent(SkyrendRoom& room, const ScoreAward& award) {
    if (SkyrendGameCore* core = room.GameInstance()) _ledger.AddScoreEvent(*core, award);
}

// Collects what the ledger cannot see from the core: server ID, region, game version and the
// players who quit. Without a server, region and version keep their defaults.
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
    // Without an API or a login token the submitter stays empty; the ledger is still called and
    // receives that empty function.
    if (api && !api->JWTAuthToken().empty()) {
        const std::weak_ptr<MatchServices*> self = _self;
        submitter = [api, self, &room](const data::ServerSubmitScoresPayload& payload,
                                       ScoreLedger::ReplyHandler handler) {
            api->APIPost<data::ServerSubmitScoresPayload, std::vector<data::ServerScoreResponseUserData>>(
                data::ServerEndpoints::SubmitScores, payload,
                [self, &room, handler](const ScoreLedger::ScoreReply& reply) {
                    // Handler and reply are copied into the work, since it runs after this
                    // callback has returned and the reply is only a reference here.
                    OnRoomThread(self, room.Dispatcher(),
                                 [handler, reply](MatchServices&) { handler(reply); });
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

void MatchServices::HandleMsgSetActiveLoadout(SkyrendRoom&, vireo::IServerClient& sender,
                                              vireo::DataReader& reader) {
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
        RoomBounties::ScheduleBounties(
            *core, [&room](const PlayerEntity& player) { return UserDataOf(room, player); });
    }
}

void MatchServices::ScheduleBounty(SkyrendRoom& room, PlayerEntity& player) {
    if (SkyrendGameCore* core = room.GameInstance()) RoomBounties::ScheduleBounty(*core, player);
}

void MatchServices::BroadcastScheduledPickupSpawns(SkyrendRoom& room, GameState state) {
    if (SkyrendGameCore* core = room.GameInstance())
        RoomBounties::BroadcastScheduledPickupSpawns(*core, state);
}

void MatchServices::ProcessRoundEnd(SkyrendRoom& room) {
    if (SkyrendGameCore* core = room.GameInstance()) ChallengeManager::ProcessRoundEnd(*core);
}

void MatchServices::SpawnPlaceholderPlayers(SkyrendRoom&) {
    if (_bots) _bots->SpawnPlaceholderPlayers();
}

void MatchServices::FillBots(SkyrendRoom&) {
    if (_bots) _bots->FillBots();
}

void MatchServices::RecalculateBotDifficulties(SkyrendRoom&) {
    if (_bots) _bots->RecalculateBotDifficulties();
}

void MatchServices::RemoveBotForPlayer(SkyrendRoom&, GameTeam team) {
    if (_bots) _bots->RemoveBotForPlayer(team);
}

// Uses the CreateBot overload that takes a player; the console commands below use the other two.
void MatchServices::CreateReplacementBot(SkyrendRoom&, PlayerEntity& player) {
    if (_bots) _bots->CreateBot(player);
}

void MatchServices::HandleMsgPlayerChat(SkyrendRoom& room, vireo::IServerClient& sender,
                                        vireo::DataReader& reader) {
    RoomChat::HandleMsgPlayerChat(room, sender, reader);
}

void MatchServices::HandleMessageEmoji(SkyrendRoom& room, vireo::IServerClient& sender,
                                       vireo::DataReader& reader) {
    RoomChat::HandleMessageEmoji(room, sender, reader);
}

void MatchServices::BindCommands(SkyrendRoom& room, vireo::GameEngine& engine) {
    SkyrendGameCore* core = room.GameInstance();
    // Binding happens once. A call before the core exists changes nothing, so a later call can
    // still bind; after the first success, further calls return here.
    if (core == nullptr || _commands) return;
    RoomCommands::Context context;
    SkyrendServer* server = room.GameServer();
    if (server != nullptr) {
        context.Arenas = server->GetArenaCache();
        // The server is captured as a plain pointer, so it must outlive the commands.
        context.RefreshStaticData = [server] { server->UpdateStaticData(); };
        context.UpdateUser = [server](const vireo::IServerClient& client,
                                      const std::function<void(ServerUser&)>& visit) {
            return server->UpdateUser(client, visit);
        };
    }
    context.Disconnect = [&room](const vireo::IServerClient& target, const std::string& reason) {
        // The target is looked up by address among the room's present clients, so a client that is
        // no longer in the room is left alone.
        const auto clients = room.Clients();
        const auto found =
            std::find_if(clients.begin(), clients.end(), [&](const auto& c) { return c.get() == &target; });
        // The temporary shared pointer keeps the client alive for the whole call, even if the room
        // drops it meanwhile.
        if (found != clients.end()) std::shared_ptr<vireo::IServerClient>(*found)->Disconnect(reason);
    };
    // This callback and the ones below capture the services and test the helper when the command
    // runs, not when it is bound.
    context.SetPlayerLoadoutAndSpawn = [this](PlayerEntity& player, std::int32_t loadout) {
        if (_loadouts) _loadouts->SetPlayerLoadoutAndSpawn(player, loadout);
    };
    context.RefreshLoadouts = [this] {
        if (_loadouts) _loadouts->RefreshLoadouts();
    };
    // Gives null while there are no bots, so the command has to allow for that.
    context.CreateBot = [this]() -> PlayerEntity* { return _bots ? _bots->CreateBot() : nullptr; };
    context.CreateBotAt = [this](const std::string& spawnName, bool facingRight, std::int32_t health,
                                 bool allowHealthRecharge, bool suppressSpawns, bool disableSelfDamage,
                                 const std::optional<std::string>& nameOverride) {
        if (_bots) {
            _bots->CreateBot(spawnName, facingRight, health, allowHealthRecharge, suppressSpawns,
                             disableSelfDamage, nameOverride);
        }
    };
    _commands = std::make_unique<RoomCommands>(*core, std::move(context));
    engine.BindCommands(*_commands);
}

}  // namespace skyrend::game
