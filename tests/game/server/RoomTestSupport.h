#pragma once
// A game server whose rooms run in virtual time: the static data, arenas and entity templates of a small
// match (the stand-in mode, pawn and bot of the core tests), a room clock the test advances step by step,
// and helpers that connect stand-in clients, run work on a room's thread and read the room's messages.

#include <algorithm>
#include <functional>
#include <future>
#include <memory>
#include <string>
#include <vector>

#include "game/core/CoreTestSupport.h"
#include "game/server/ServerTestSupport.h"
#include "game/server/SkyrendRoom.h"
#include "support/GameTestSupport.h"

namespace skyrend::game::server_test {

// The room-service calls of every room of a fixture, as one line each (room thread writes, test reads).
class ServiceCalls {
public:
    void Add(std::string call) {
        std::lock_guard lock(_mutex);
        _calls.push_back(std::move(call));
    }
    int Count(const std::string& call) const {
        std::lock_guard lock(_mutex);
        return int(std::count(_calls.begin(), _calls.end(), call));
    }

private:
    mutable std::mutex _mutex;
    std::vector<std::string> _calls;
};

class RecordingServices final : public IRoomServices {
public:
    explicit RecordingServices(std::shared_ptr<ServiceCalls> calls) : _calls(std::move(calls)) {}
    void SpawnPlaceholderPlayers(SkyrendRoom&) override { _calls->Add("SpawnPlaceholderPlayers"); }
    void FillBots(SkyrendRoom&) override { _calls->Add("FillBots"); }
    void RemoveBotForPlayer(SkyrendRoom&, GameTeam team) override {
        _calls->Add("RemoveBotForPlayer " + std::to_string(int(team)));
    }
    void CreateReplacementBot(SkyrendRoom&, PlayerEntity& player) override {
        _calls->Add("ReplacementBot " + player.PlayerName);
    }
    void SubmitScores(SkyrendRoom&) override { _calls->Add("SubmitScores"); }
    void SetPlayerLoadoutAndSpawn(SkyrendRoom&, PlayerEntity& player, std::int32_t index) override {
        _calls->Add("LoadoutAndSpawn " + player.PlayerName + " " + std::to_string(index));
    }
    void ScheduleBounties(SkyrendRoom&) override { _calls->Add("ScheduleBounties"); }
    void ScheduleBounty(SkyrendRoom&, PlayerEntity& player) override {
        _calls->Add("ScheduleBounty " + player.PlayerName);
    }
    void BroadcastScheduledPickupSpawns(SkyrendRoom&, GameState state) override {
        _calls->Add("PickupSpawns " + std::to_string(int(state)));
    }
    void ProcessRoundEnd(SkyrendRoom&) override { _calls->Add("ProcessRoundEnd"); }

private:
    std::shared_ptr<ServiceCalls> _calls;
};

// Game modes of the fixture: 2 and 4 play the stand-in mode, 7 is the PvE mode; maps 3, 7 and 12 have
// arenas; stage 5 is on map 12; playlist 3 allows two spectators.
struct RoomFixture {
    static constexpr std::int32_t PvEModeID = 7;
    static constexpr double Step = 1.0 / 30.0;

    explicit RoomFixture(bool offline = true, bool skillz = false, bool inProcess = false)
        : f(offline, skillz, [this, inProcess](SkyrendServerSettings& s) {
              s.DataService = data;
              s.Arenas = arenas;
              s.IsInProcess = inProcess;
              s.RoomClockFactory = [this] { return clock; };
              s.RoomServicesFactory = [this]() -> std::unique_ptr<IRoomServices> {
                  if (ServicesFactory) return ServicesFactory();
                  return std::make_unique<RecordingServices>(calls);
              };
          }) {
        auto config = std::make_shared<data::RoomConfig>();
        config->ID = 0;
        config->WeaponForceScale = 1.0f;
        config->PlayerSize = 0.5f;
        data->Add(&data::StaticData::Configs, config);
        auto versus = std::make_shared<data::Playlist>();
        versus->ID = SkyrendServer::DefaultVersusPlaylistID;
        versus->MinPlayers = 1;
        versus->MaxSpectators = 2;
        data->Add(&data::StaticData::Playlists, versus);
        data->AddGameMode(2, "TestMode", "TDM", 5);
        data->AddGameMode(4, "TestMode", "FF", 5);
        data->AddGameMode(PvEModeID, "PvEMode", "SV", 0);
        for (std::int32_t id : {3, 7, 12}) {
            auto map = std::make_shared<data::Map>();
            map->ID = id;
            data->Add(&data::StaticData::Maps, map);
            (*arenas)[id] = std::make_shared<test::TestArena>();
        }
        auto stage = std::make_shared<data::Stage>();
        stage->ID = 5;
        stage->MapID = 12;
        data->Add(&data::StaticData::Stages, stage);
        for (std::int32_t i = 1; i <= 3; ++i) {
            auto bot = std::make_shared<data::BotData>();
            bot->UserID = -i;
            bot->Name = "bot" + std::to_string(i);
            data->Add(&data::StaticData::Bots, bot);
        }

        AddTemplate<SessionEntity>("SessionEntity");
        AddTemplate<test::StubPawn>("Pawn");
        AddTemplate<PlayerEntity>("Player");
        AddTemplate<test::TestBot>("Bot");
        // Rounds are driven by the tests, never by the mode's own timers.
        AddTemplate<test::TestMode>("TestMode")->Settings.AutoStartFromSkirmish = false;
        auto* pve = AddTemplate<test::TestMode>("PvEMode");
        pve->Settings.PvE = true;
        pve->Settings.AutoStartFromSkirmish = false;
    }

    ~RoomFixture() { f.server->Stop(); }

    template <class T>
    T* AddTemplate(const std::string& name) {
        vireo::Pooled<T> entity = vireo::ObjectPool<T>::Get();
        entity->SetName(name);
        T* raw = entity.get();
        f.server->Server().EntityTable().RegisterEntityTemplate(
            vireo::PooledCast<vireo::INetworkedEntity>(std::move(entity)));
        return raw;
    }

    static data::ServerInfo Record(std::vector<std::pair<std::string, nlohmann::json>> criteria,
                                   std::string uid = "srv-1") {
        data::ServerInfo info;
        info.UID = std::move(uid);
        info.ShortCode = "ABCD";
        for (auto& [name, value] : criteria) info.Criteria.push_back({name, value});
        return info;
    }
    static data::ServerInfo Custom(std::int32_t mode = 2, std::int32_t map = 3,
                                   std::vector<std::pair<std::string, nlohmann::json>> extra = {}) {
        extra.insert(extra.begin(), {{"Playlist", 0}, {"GameMode", mode}, {"Map", map}});
        data::ServerInfo info = Record(std::move(extra));
        info.HostUID = 11;
        return info;
    }

    // Creates the room and lets its thread park.
    std::shared_ptr<SkyrendRoom> Create(const data::ServerInfo& info) {
        if (!f.server->IsRunning()) f.server->Start(false);
        if (!f.server->CreateRoom(info)) return nullptr;
        auto room = std::dynamic_pointer_cast<SkyrendRoom>(f.server->Server().Rooms().back());
        clock->WaitParked();
        return room;
    }

    void Advance(int steps = 1) {
        for (int i = 0; i < steps; ++i) clock->Advance(Step);
    }
    void AdvanceSeconds(double seconds) {
        for (double done = 0.0; done < seconds - 1e-9; done += 0.25) clock->Advance(0.25);
    }

    // Approves and connects a client as the server would (online: the backend's record with `alias`;
    // offline and tournament: no user data unless an alias is given), then lets the room take it in.
    std::shared_ptr<FakeClient> Connect(std::uint32_t userID, const std::string& alias = "") {
        const bool online = !f.server->IsOfflineMode() && !f.server->IsSkillzServer();
        auto client =
            std::make_shared<FakeClient>(userID, TokenData(std::int32_t(userID), online ? "x.y.z" : ""));
        const std::size_t asked = f.api->Requests().size();
        const auto approval = f.Approve(client);  // held until the backend's answer is handled
        if (online) {
            // The backend vouches for the user.
            FakeAPIService::Answer(f.api->Requests().at(asked), 200,
                                   nlohmann::json::array({{{"user_id", userID}, {"alias", alias}}}));
            f.dispatcher.Update();
        } else if (!alias.empty()) {
            auto record = std::make_shared<data::ServerUserData>();
            record->UserID = std::int32_t(userID);
            record->Alias = alias;
            f.server->AdoptUserData(*client, record);
        }
        f.server->ServerOnClientConnected(client);
        Advance(2);
        return client;
    }
    void Leave(const std::shared_ptr<FakeClient>& client) {
        if (auto* room = client->Room()) room->RemoveClient(client);
        Advance(1);
        f.server->ServerOnClientDisconnected(client);
    }

    // Runs `work` on the room's thread in its next tick and returns its result.
    template <class F>
    auto OnRoom(SkyrendRoom& room, F work) -> decltype(work()) {
        using R = decltype(work());
        auto task = std::make_shared<std::packaged_task<R()>>(std::move(work));
        std::future<R> result = task->get_future();
        room.Dispatcher().Dispatch([task] { (*task)(); });
        while (result.wait_for(std::chrono::milliseconds(0)) != std::future_status::ready) {
            if (!clock->Advance(Step)) break;
        }
        return result.get();
    }

    std::shared_ptr<ServiceCalls> calls = std::make_shared<ServiceCalls>();
    // The services of the rooms created from now on; the recording services when empty.
    std::function<std::unique_ptr<IRoomServices>()> ServicesFactory;
    std::shared_ptr<test::TestStaticData> data = std::make_shared<test::TestStaticData>();
    std::shared_ptr<ArenaCache> arenas = std::make_shared<ArenaCache>();
    std::shared_ptr<vireo::test::ManualRoomClock> clock = std::make_shared<vireo::test::ManualRoomClock>();
    ServerFixture f;
};

// Message 11 as a client writes it: the team, then on an offline or tournament server its user record,
// then on a tournament server the match parameters.
inline std::function<void(vireo::DataWriter&)> JoinBody(GameTeam team,
                                                        const data::ServerUserData* user = nullptr,
                                                        const data::SkillzMatchData* match = nullptr) {
    return [team, user = user ? std::optional(*user) : std::nullopt,
            match = match ? std::optional(*match) : std::nullopt](vireo::DataWriter& w) {
        w.WriteBits(static_cast<std::uint32_t>(team), 4);
        if (user) {
            w.WriteInt32(user->IsAdmin);
            w.WriteInt32(user->UserID);
            w.WriteString(user->Alias);
            for (std::int32_t value :
                 {user->LevelID, user->XP, user->LeagueID, user->Valor, user->BadgeID, user->AvatarID,
                  user->AvatarTypeUpgradeLevelID, user->JetID, user->Perk1ID, user->Perk2ID, user->Perk3ID,
                  user->BountyRarity, user->BountyTime, user->TotalGames, user->PlayShards}) {
                w.WriteInt32(value);
            }
            const auto& loadouts = user->Loadout ? *user->Loadout : std::vector<data::UserLoadoutData>{};
            w.WriteInt32(std::int32_t(loadouts.size()));
            for (const auto& l : loadouts) {
                for (std::int32_t value :
                     {l.ID, l.PrimaryID, l.PrimaryUpgradeLevelID, l.SecondaryID, l.SecondaryUpgradeLevelID}) {
                    w.WriteInt32(value);
                }
            }
        }
        if (match) {
            w.WriteInt32(match->MapID);
            w.WriteInt32(match->ModeID);
            w.WriteInt32(match->Duration);
        }
    };
}

// Message 13: granted, then the player id or the refusal status.
struct JoinResponse {
    bool Granted = false;
    std::uint8_t Status = 0;
    std::uint16_t PlayerID = 0;
};

// Each reader takes a whole message as FakeClient::Received gives it (type first).
inline vireo::Pooled<vireo::DataReader> MessageReader(const std::vector<std::uint8_t>& message) {
    vireo::Pooled<vireo::DataReader> r = vireo::DataReader::Get(message, std::int32_t(message.size()));
    r->ReadUInt16();
    return r;
}

inline JoinResponse ReadJoinResponse(const std::vector<std::uint8_t>& message) {
    vireo::Pooled<vireo::DataReader> r = MessageReader(message);
    JoinResponse response;
    response.Granted = r->ReadBool();
    if (response.Granted) {
        response.PlayerID = r->ReadUInt16();
    } else {
        response.Status = r->ReadByte();
    }
    return response;
}

inline bool ReadGranted(const std::vector<std::uint8_t>& message) {
    return MessageReader(message)->ReadBool();
}

inline std::vector<std::string> ReadSpectatorList(const std::vector<std::uint8_t>& message) {
    vireo::Pooled<vireo::DataReader> r = MessageReader(message);
    std::vector<std::string> names(r->ReadVarUInt16());
    for (auto& name : names) name = r->ReadString();
    return names;
}

inline data::ServerUserData User(std::int32_t id, std::string alias) {
    data::ServerUserData user;
    user.UserID = id;
    user.Alias = std::move(alias);
    user.AvatarID = 5;
    return user;
}

}  // namespace skyrend::game::server_test
