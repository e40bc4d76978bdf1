/*
 * Creates the players of a room, human and bot, and keeps its free places filled with bots. The
 * bot paths end in one of the two CreatePlayer overloads and then put the bot on the core's Bots
 * list with its AI tasks enabled; a pawn follows at once only during gameplay. Filler bots and
 * drones draw an identity from the core's AvailableBots pool, while bots standing in for a human
 * carry that human's user id. SpawnPlaceholderPlayers asks the backend for the matchmade users and
 * continues in OnPlaceholderRecords on the room's dispatcher. Public entry points check Core() for
 * null first; the private helpers rely on that.
 */
#include "game/server/RoomBots.h"

#include <algorithm>
#include <unordered_map>
#include <utility>

#include <nlohmann/json.hpp>

#include "data/webservices/ServerEndpoints.h"
#include "game/ai/BotPlayerEntity.h"
#include "game/arena/Arena.h"
#include "game/arena/PlayerSpawnAnchor.h"
#include "game/core/GameState.h"
#include "game/core/SessionEntity.h"
#include "game/core/SkyrendGameCore.h"
#include "game/entities/IOwnableEntity.h"
#include "game/entities/IPlayableEntity.h"
#include "game/entities/PawnEntity.h"
#include "game/entities/PlayerEntity.h"
#include "game/modes/IGameMode.h"
#include "game/server/RoomCriteria.h"
#include "game/server/RoomLoadouts.h"
#include "game/server/SkyrendRoom.h"
#include "game/server/SkyrendServer.h"

namespace skyrend::game {

namespace {

// Without a game mode there is no advantage, so bots can be made before a mode runs.
BotAdvantage AdvantageFor(const SkyrendGameCore& core, GameTeam team) {
    const IGameMode* mode = core.GameMode();
    return mode != nullptr ? mode->GetTeamAdvantage(team) : BotAdvantage::None;
}

GameState StateOf(const SkyrendGameCore& core) {
    const IGameMode* mode = core.GameMode();
    return mode != nullptr ? mode->State() : GameState::Idle;
}

const char* TeamName(GameTeam team) {
    switch (team) {
        case GameTeam::Team1:
            return "Team1";
        case GameTeam::Team2:
            return "Team2";
        default:
            return "None";
    }
}

// An absent anchor becomes an empty position, which CreatePawn is then given instead of a place.
std::optional<Vector2D> PositionOf(const PlayerSpawnAnchor* anchor) {
    return anchor != nullptr ? std::optional<Vector2D>(anchor->Position) : std::nullopt;
}

// Yields null when the arena is not an Arena or no anchor has the name; of several anchors with
// the same name the first found wins.
const PlayerSpawnAnchor* SpawnAnchorNamed(const SkyrendGameCore& core, std::string_view name) {
    const auto* arena = dynamic_cast<const Arena*>(&core.GameArena());
    if (arena == nullptr) return nullptr;
    std::vector<PlayerSpawnAnchor*> anchors;
    arena->FindAnchorsOfType(anchors);
    const auto found = std::find_if(anchors.begin(), anchors.end(),
                                    [name](const PlayerSpawnAnchor* anchor) { return anchor->Name == name; });
    return found != anchors.end() ? *found : nullptr;
}

}  // namespace

// The matchmade users asked for, in request order, with the team each plays on.
struct RoomBots::Placeholders {
    std::vector<std::pair<std::int32_t, GameTeam>> Users;

    // An empty result tells the caller that the user was not part of the request, which
    // GameTeam::None would leave ambiguous.
    std::optional<GameTeam> TeamOf(std::int32_t userID) const {
        for (const auto& [user, team] : Users) {
            if (user == userID) return team;
        }
        return std::nullopt;
    }
};

// _self is a small shared holder of this pointer. Pending callbacks keep only a weak_ptr to it,
// which expires when this object is destroyed, so they can tell that there is nothing left to
// call.
RoomBots::RoomBots(SkyrendRoom& room, RoomLoadouts* loadouts)
    : _room(room), _loadouts(loadouts), _self(std::make_shared<RoomBots*>(this)) {}

RoomBots::~RoomBots() = default;

// Null once the room is torn down, even if the room still has a game instance.
SkyrendGameCore* RoomBots::Core() const {
    return _room.IsTornDown() ? nullptr : _room.GameInstance();
}

bool RoomBots::IsCustom() const {
    const SkyrendGameCore* core = Core();
    return core != nullptr && core->Session != nullptr && core->Session->IsCustom;
}

// ---- player creation ----

PlayerEntity* RoomBots::CreatePlayer(const data::ServerUserData& userData, std::string_view templateName,
                                     GameTeam preferredTeam, vireo::IServerClient* client) {
    SkyrendGameCore* core = Core();
    if (core == nullptr) return nullptr;
    const auto* source = core->Engine().EntityTable().FindByName<PlayerEntity>(templateName);
    if (source == nullptr) {
        core->Logger().LogError("[SERVER] No player template \"{0}\", cannot add {1}",
                                std::string(templateName), userData.Alias);
        return nullptr;
    }
    PlayerEntity& player = core->CreatePlayer(source, userData.Alias, userData.AvatarID, userData.JetID,
                                              userData.UserID, preferredTeam, client);
    // Loadouts, challenges and the client's link to the player are set up before Spawn, so the
    // entity enters the match complete. Keep new setup steps above the Spawn call.
    if (_loadouts != nullptr) _loadouts->InitLoadouts(player, userData);
    player.InitChallenges(userData.Challenges);
    if (client != nullptr) _room.SetClientPlayer(*client, player);
    core->Spawn(player);
    return &player;
}

PlayerEntity* RoomBots::CreatePlayer(const std::string& name, std::int32_t userID,
                                     std::string_view templateName, GameTeam preferredTeam,
                                     vireo::IServerClient* client) {
    SkyrendGameCore* core = Core();
    if (core == nullptr) return nullptr;
    const auto* source = core->Engine().EntityTable().FindByName<PlayerEntity>(templateName);
    if (source == nullptr) {
        core->Logger().LogError("[SERVER] No player template \"{0}\", cannot add {1}",
                                std::string(templateName), name);
        return nullptr;
    }
    // For players without a backend record: avatar and jet are 0, the loadouts are initialised
    // without user data, and no challenges are set.
    PlayerEntity& player = core->CreatePlayer(source, name, 0, 0, userID, preferredTeam, client);
    if (_loadouts != nullptr) _loadouts->InitLoadouts(player);
    if (client != nullptr) _room.SetClientPlayer(*client, player);
    core->Spawn(player);
    return &player;
}

BotPlayerEntity* RoomBots::CreateBotPlayer(const std::string& name, std::int32_t userID, GameTeam team) {
    PlayerEntity* player = CreatePlayer(name, userID, BotTemplateName, team, nullptr);
    // The cast also yields null when no player was made, so the check below separates a failed
    // creation from a template of the wrong class.
    auto* bot = dynamic_cast<BotPlayerEntity*>(player);
    if (player != nullptr && bot == nullptr) {
        // A template of the wrong class: the player must not stay in the match as a human without a client.
        Core()->Logger().LogError("[SERVER] The template \"{0}\" is not a bot player", BotTemplateName);
        Core()->RemovePlayer(*player);
    }
    return bot;
}

// ---- bots ----

std::shared_ptr<const data::BotData> RoomBots::TakeIdentity() {
    // Needs a live core. The identity leaves the pool here; a caller that fails to use it must put
    // it back.
    SkyrendGameCore& core = *Core();
    if (!core.AvailableBots.empty()) {
        std::shared_ptr<const data::BotData> identity = core.AvailableBots.front();
        core.AvailableBots.erase(core.AvailableBots.begin());
        return identity;
    }
    // More bots than the static data has identities: make one with a user id no player or pooled identity
    // holds (negative, so that it never meets a real user's id either).
    const auto taken = [&core](std::int32_t userID) {
        return core.FindPlayerByUserID(userID) != nullptr ||
               std::any_of(core.AvailableBots.begin(), core.AvailableBots.end(),
                           [userID](const auto& bot) { return bot && bot->UserID == userID; });
    };
    // The search goes on from the last number used. With the counter at 2 it tries -3 first; if
    // that is taken it tries -4 and makes "Bot4".
    std::int32_t number = _generatedIdentities;
    do {
        ++number;
    } while (taken(-number));
    _generatedIdentities = number;
    auto identity = std::make_shared<data::BotData>();
    identity->UserID = -number;
    identity->Name = "Bot" + std::to_string(number);
    core.Logger().LogWarning("[SERVER] The bot identity pool is empty; made the identity {0}",
                             identity->Name);
    return identity;
}

// The name comes from a callable because it may depend on the identity, which is not known until
// it is taken from the pool. Needs a live core.
template <class NameOf>
BotPlayerEntity* RoomBots::CreatePooledBot(const NameOf& name, GameTeam team, const BotConfig& config) {
    SkyrendGameCore& core = *Core();
    std::shared_ptr<const data::BotData> identity = TakeIdentity();
    BotPlayerEntity* bot = CreateBotPlayer(name(*identity), identity->UserID, team);
    if (bot == nullptr) {
        // Back to the front of the pool, so the next attempt draws the same identity and none is
        // lost.
        core.AvailableBots.insert(core.AvailableBots.begin(), identity);
        return nullptr;
    }
    bot->SetBotConfig(config);
    // The move empties the local pointer, so the name and user id have to be read before this.
    bot->SetSourceBot(std::move(identity));
    bot->SetAdvantage(AdvantageFor(core, config.Team));
    return bot;
}

// Registers the bot and answers where it should appear: the given anchor if there is one,
// otherwise the core's choice, which may be null.
const PlayerSpawnAnchor* RoomBots::ListBot(BotPlayerEntity& bot, const PlayerSpawnAnchor* spawnPoint) {
    SkyrendGameCore& core = *Core();
    core.Bots.push_back(&bot);
    core.EnableAITasks(bot);
    return spawnPoint != nullptr ? spawnPoint : core.GetSpawnPoint(bot);
}

bool RoomBots::InGameplay() const {
    return GameStateExtensions::IsGameplay(StateOf(*Core()));
}

void RoomBots::FillBots() {
    SkyrendGameCore* core = Core();
    if (core == nullptr || core->Session == nullptr) return;
    const IGameMode* mode = core->GameMode();
    if (mode == nullptr || !mode->AutoSpawnBots()) return;
    // The size is read again on each pass, as every created bot fills a place. With 3 players and
    // MaxPlayers 8, five bots are made.
    while (static_cast<std::int32_t>(core->Players().size()) < core->Session->MaxPlayers) {
        if (CreateBot() == nullptr) return;  // logged; trying again would fail the same way
    }
}

BotPlayerEntity* RoomBots::CreateBot() {
    return CreateBot(nullptr, BotConfig::FromDifficulty(BotDifficulty::Medium));
}

BotPlayerEntity* RoomBots::CreateBot(const PlayerSpawnAnchor* spawnPoint, BotConfig config) {
    SkyrendGameCore* core = Core();
    if (core == nullptr) return nullptr;
    // The team is settled before the bot is made, because both the player and its advantage are
    // taken from it.
    if (config.Team == GameTeam::None) {
        // A PvE mode makes its own enemies: a bot that fills the room stands with the humans.
        const IGameMode* mode = core->GameMode();
        config.Team = mode != nullptr && mode->IsPvE() ? GameTeam::Team1 : core->AutoAssignTeam();
    }
    const bool custom = IsCustom();
    BotPlayerEntity* bot = CreatePooledBot(
        [&](const data::BotData& identity) {
            // A configured name wins. Otherwise a custom room shows the id, so the identity with
            // user id 12 becomes "[BOT12]", and other rooms use the identity's own name.
            if (!config.Name.empty()) return config.Name;
            return custom ? "[BOT" + std::to_string(identity.UserID) + "]" : identity.Name;
        },
        config.Team, config);
    if (bot == nullptr) return nullptr;
    const PlayerSpawnAnchor* at = ListBot(*bot, spawnPoint);
    // Outside gameplay the bot is only listed and gets no pawn here, so the spawn angle is not
    // applied either.
    if (!InGameplay()) return bot;
    core->CreatePawn(*bot, PositionOf(at));
    if (auto* pawn = dynamic_cast<PawnEntity*>(bot->ControlledEntity())) pawn->SetAngle(config.SpawnAngle);
    return bot;
}

BotPlayerEntity* RoomBots::CreateBot(std::string_view spawnPointName, bool isFacingRight, std::int32_t health,
                                     bool allowHealthRecharge, bool suppressSpawns, bool disableSelfDamage,
                                     const std::optional<std::string>& nameOverride) {
    SkyrendGameCore* core = Core();
    if (core == nullptr) return nullptr;
    BotConfig config = BotConfig::FromDifficulty(BotDifficulty::Medium);
    config.SpawnAngle = isFacingRight ? PawnEntity::FacingRightAngle : PawnEntity::FacingLeftAngle;
    config.MaxHealth = health;
    config.CanHealthRecharge = allowHealthRecharge;
    config.SuppressSpawns = suppressSpawns;
    config.CanDamageItself = !disableSelfDamage;
    config.Name = nameOverride.value_or(std::string());
    // An unknown anchor name gives null here, and the bot then falls back to the core's spawn
    // point. The team was not set, so it is assigned in the overload called.
    return CreateBot(SpawnAnchorNamed(*core, spawnPointName), std::move(config));
}

BotPlayerEntity* RoomBots::CreateBot(PlayerEntity& replacing) {
    SkyrendGameCore* core = Core();
    if (core == nullptr) return nullptr;
    // The bot takes over the name, user id and team of the human, so a lookup by user id can meet
    // the bot as well. No pool identity is used up.
    BotPlayerEntity* bot = CreateBotPlayer(replacing.PlayerName, replacing.UserID, replacing.Team);
    if (bot == nullptr) return nullptr;
    bot->CopyFrom(replacing, true);
    bot->SetReplaceOnReconnect(true);
    bot->SetIsReplacementForDisconnectedHuman(true);
    bot->SetAdvantage(AdvantageFor(*core, replacing.Team));
    const PlayerSpawnAnchor* spawnPoint = ListBot(*bot, nullptr);
    if (!InGameplay()) return bot;
    // The pawn is remembered before EndControl, since the player is asked for it through the
    // control that ends there. The order is release, change of owner, then control by the bot.
    vireo::GameEntity* pawn = replacing.ControlledEntity();
    replacing.EndControl();
    if (pawn == nullptr) {
        // The human had no pawn at that moment, so the bot gets a new one.
        core->CreatePawn(*bot, PositionOf(spawnPoint));
    } else {
        if (auto* ownable = dynamic_cast<IOwnableEntity*>(pawn)) ownable->SetOwner(bot);
        bot->Control(pawn);
    }
    return bot;
}

BotPlayerEntity* RoomBots::CreateBotForPlayer(const data::ServerUserData& userData, GameTeam team) {
    SkyrendGameCore* core = Core();
    if (core == nullptr) return nullptr;
    auto* bot = dynamic_cast<BotPlayerEntity*>(CreatePlayer(userData, BotTemplateName, team, nullptr));
    if (bot == nullptr) return nullptr;
    // This bot stands for a matchmade user and has no pool identity behind it. Unlike the bot that
    // replaces a leaving player, it has the replace-on-reconnect flag off.
    bot->SetSourceBot(nullptr);
    bot->SetReplaceOnReconnect(false);
    bot->SetIsReplacementForDisconnectedHuman(true);
    bot->SetAdvantage(AdvantageFor(*core, team));
    // Keeps the user's party on the bot; a user without a party gets an empty code.
    bot->PartyCode = userData.PartyID.value_or(std::string());
    const PlayerSpawnAnchor* spawnPoint = ListBot(*bot, nullptr);
    if (InGameplay()) core->CreatePawn(*bot, PositionOf(spawnPoint));
    return bot;
}

BotPlayerEntity* RoomBots::CreateSuicideRobotPlayer(BotConfig config) {
    SkyrendGameCore* core = Core();
    if (core == nullptr) return nullptr;
    // The drone ignores the identity's name but still uses one up, since its user id comes from
    // there. It is placed on Team2 whatever the config says.
    BotPlayerEntity* bot =
        CreatePooledBot([](const data::BotData&) { return std::string(DroneName); }, GameTeam::Team2, config);
    if (bot == nullptr) return nullptr;
    // Listed directly instead of through ListBot, so no spawn point is chosen, and no pawn is
    // created here even during gameplay.
    core->Bots.push_back(bot);
    core->EnableAITasks(*bot);
    return bot;
}

void RoomBots::RemoveBotForPlayer(GameTeam team) {
    SkyrendGameCore* core = Core();
    if (core == nullptr || core->Bots.empty() || core->Session == nullptr) return;
    const IGameMode* mode = core->GameMode();
    if (mode == nullptr || !mode->AutoSpawnBots() || mode->IsPvE()) return;
    // A bot goes only when the room is full; with a free place the newcomer fits without it.
    if (static_cast<std::int32_t>(core->Players().size()) < core->Session->MaxPlayers) return;
    // The first bot is the fallback. A bot with no assassins on the wanted team is preferred, and
    // the first such one ends the search.
    PlayerEntity* chosen = core->Bots.front();
    for (PlayerEntity* bot : core->Bots) {
        if (bot->NumAssassins == 0 && GameTeamExtensions::Compare(bot->Team, team)) {
            chosen = bot;
            break;
        }
    }
    core->RemoveBot(*chosen);
}

void RoomBots::RecalculateBotDifficulties() {
    SkyrendGameCore* core = Core();
    if (core == nullptr || !IsCustom()) return;
    // Summed in 64 bits, so that many high values do not overflow.
    std::int64_t sum = 0;
    for (const PlayerEntity* player : core->Players()) {
        if (player->IsHuman()) sum += player->Valor;
    }
    const std::int32_t humans = core->HumanPlayerCount;
    // Testing for humans first avoids a division by zero. The division is an integer one: a sum of
    // 2101 over 2 humans gives 1050. Without humans the average is 0, and so is each bot's valor.
    const float average = humans < 1 ? 0.0f : static_cast<float>(sum / humans);
    for (PlayerEntity* player : core->Players()) {
        auto* bot = dynamic_cast<IBotPlayer*>(player);
        if (bot == nullptr) continue;
        const double r = core->RNG().NextDouble();
        // Maps the random number to a spread around the average. With an average of 1000, r = 0.5
        // adds nothing and r = 0.75 adds 500 times BotValorVariance; values below 0.5 subtract.
        const double spread = (2.0 * r - 1.0) * static_cast<double>(average * BotValorVariance);
        player->Valor = static_cast<std::int32_t>(average) + static_cast<std::int32_t>(spread);
        // The valor must be written first, as the difficulty is derived from it.
        bot->UpdateDifficultyBasedOnValor();
    }
}

// ---- placeholders ----

void RoomBots::SpawnPlaceholderPlayers() {
    if (Core() == nullptr) return;
    auto request = std::make_shared<Placeholders>();
    nlohmann::json entries = nlohmann::json::array();
    for (const data::MatchmakingTeam& team : _room.GetServerInfo().Teams) {
        // Team id 0 plays as Team1 and any other id as Team2.
        const GameTeam side = team.ID == 0 ? GameTeam::Team1 : GameTeam::Team2;
        for (const std::int32_t userID : team.Members) {
            entries.push_back({{"user_id", userID}, {"user_token", nullptr}});
            // The side is remembered here because the reply is matched by user id only.
            request->Users.emplace_back(userID, side);
        }
    }
    const std::shared_ptr<data::IAPIService>& api = _room.APIService();
    // Without a backend there are no records to wait for, so ordinary bots take the places.
    if (!api) {
        FillBots();
        return;
    }
    const std::weak_ptr<RoomBots*> self = _self;
    zarvo::CallbackDispatcher& dispatcher = _room.Dispatcher();
    api->APIPost<nlohmann::json, std::vector<data::ServerUserData>>(
        data::ServerEndpoints::UserData, nlohmann::json{{"data", std::move(entries)}},
        [self, &dispatcher, request](const data::APIResponse<std::vector<data::ServerUserData>>& response) {
            // An early way out that saves queueing work for a destroyed object. It does not
            // replace the check inside the dispatched work, since the object may go between the
            // two.
            if (self.expired()) return;
            dispatcher.Dispatch([self, request, response] {
                const auto alive = self.lock();
                if (!alive) return;
                RoomBots& bots = **alive;
                if (!response.Success() || !response.Data) {
                    if (SkyrendGameCore* core = bots.Core()) {
                        core->Logger().LogError("=== /server/user/data call failed: {0} ===",
                                                response.ErrorMessage);
                    }
                    bots.FillBots();
                    return;
                }
                bots.OnPlaceholderRecords(*response.Data, *request);
            });
        },
        true);
}

void RoomBots::OnPlaceholderRecords(const std::vector<data::ServerUserData>& users,
                                    const Placeholders& request) {
    // Asked again because the room may have been torn down while the request was under way.
    SkyrendGameCore* core = Core();
    if (core == nullptr) return;
    GameTeam lastTeam = GameTeam::None;
    for (const data::ServerUserData& user : users) {
        // A user who joined before the reply already has his player, and a second record of the
        // same user finds the bot made for the first.
        if (core->FindPlayerByUserID(user.UserID) != nullptr) continue;
        const std::optional<GameTeam> team = request.TeamOf(user.UserID);
        if (!team) {
            core->Logger().LogWarning(
                "[SERVER] The backend sent the record of user {0}, who was not asked for", user.UserID);
            continue;
        }
        core->Logger().Log("Creating placeholder bot for {0} (user ID {1}) on team {2}", user.Alias,
                           user.UserID, TeamName(*team));
        // Only a successful creation updates lastTeam, which below stands for the side of a lone
        // user. It stays None if that user had already joined.
        if (CreateBotForPlayer(user, *team) != nullptr) lastTeam = *team;
    }
    FillBots();
    // What follows concerns a match with a single user record. It runs after FillBots so that the
    // fill-up bots are on the list too.
    if (users.size() != 1) return;
    const data::ServerUserData& solo = users.front();
    if (solo.Valor <= NewPlayerMaxValor) {
        for (PlayerEntity* player : core->Bots) {
            auto* bot = dynamic_cast<IBotPlayer*>(player);
            if (bot != nullptr && GameTeamExtensions::Compare(player->Team, lastTeam))
                bot->SetDifficulty(BotDifficulty::Easy);
        }
    }
    // The map change needs both the new-player playlist and a user without any finished games
    // counted; low valor alone only makes the bots easier.
    if (RoomCriteria::GetInt(_room.GetServerInfo(), "Playlist") != NewPlayerPlaylistID ||
        solo.TotalGames != 0)
        return;
    core->SkipMapVote = true;
    IGameMode* mode = core->GameMode();
    const auto modeRecord = core->GameData().GetGameMode(SkipVoteModeID);
    const SkyrendServer* server = _room.GameServer();
    const auto arenas = server != nullptr ? server->GetArenaCache() : nullptr;
    if (mode == nullptr || !modeRecord) return;
    // Checked before the running mode goes: a server without that map keeps its match.
    if (!arenas || !arenas->contains(SkipVoteMapID)) {
        core->Logger().LogError(
            "[SERVER] Cannot load map {0} for a new player's first game; the room keeps its match",
            SkipVoteMapID);
        return;
    }
    // The old mode is torn down before its map is replaced, and the new mode is spawned last, so
    // it starts on the loaded map.
    mode->Teardown();
    core->LoadMap(SkipVoteMapID);
    core->SpawnGameMode(*modeRecord);
}

}  // namespace skyrend::game
