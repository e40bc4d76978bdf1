#pragma once
// Pieces of the game-server tests: an API service that keeps every request for the test to answer, a
// stand-in netcode client with chosen connect-token user data (it keeps what the server sends it and hands
// the messages the test gives it to its room when the room pumps it), a room whose admission answer the
// test sets, and a started SkyrendServer on loopback around them.

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "data/staticdata/DataService.h"
#include "data/webservices/IAPIService.h"
#include "foundation/util/CallbackDispatcher.h"
#include "game/server/IAdmittingRoom.h"
#include "game/server/SkyrendServer.h"
#include "netcode/connection/ConnectTokenUserData.h"
#include "netcode/server/IServerClient.h"
#include "netcode/server/ServerClientApproval.h"
#include "netcode/server/ServerRoomBase.h"
#include "support/ConnectionTestSupport.h"
#include "support/FakeServerClient.h"
#include "support/RecordingLog.h"

namespace skyrend::game::server_test {

using skyrend::test::RecordingLog;

class FakeAPIService final : public data::IAPIService {
public:
    void AddPostError(const data::PostErrorHandler&) override {}
    void RemovePostError(const data::PostErrorHandler&) override {}
    void AddAPIRequestError(const data::APIRequestErrorHandler&) override {}
    void RemoveAPIRequestError(const data::APIRequestErrorHandler&) override {}
    const std::string& JWTAuthToken() const override { return _jwt; }
    void SetJWTAuthToken(std::string token) override { _jwt = std::move(token); }
    bool DebugFailNextRequest() const override { return false; }
    void SetDebugFailNextRequest(bool) override {}
    void GetStaticData(data::ResponseHandler<data::Response>, bool, bool) override { ++StaticDataRequests; }
    void ReloadSettings() override {}
    std::string GetCDNLocation() const override { return {}; }
    void RedirectPost(data::RedirectHandler, data::APIRedirectHandler) override {}
    void SendLegacy(data::LegacyRequest) override {}
    void SendAPI(data::APIRequest request) override {
        std::lock_guard lock(_mutex);
        _requests.push_back(std::move(request));
    }
    void PrepareLegacyReply(data::LegacyReply&, const std::string&, int) override {}
    void Dispose() override {}

    std::vector<data::APIRequest> Requests() {
        std::lock_guard lock(_mutex);
        return _requests;
    }
    // Answers request `index` with a 2xx body, or with a failure status and no data.
    static void Answer(const data::APIRequest& request, int status, const nlohmann::json& body = nullptr) {
        request.Reply->Reset();
        request.Reply->Get().StatusCode = status;
        request.Reply->Get().ResponseText = body.dump();
        if (status >= 200 && status <= 299) request.Reply->ReadData(body);
        request.Reply->Deliver();
    }

    std::atomic<int> StaticDataRequests{0};

private:
    std::string _jwt;
    std::mutex _mutex;
    std::vector<data::APIRequest> _requests;
};

// Keeps what the server sends it and hands the messages the test gives it to its room; takes no snapshots.
using FakeClient = vireo::test::FakeServerClient;

// A room that is never started; the test sets its admission answer.
class AdmittingRoom final : public vireo::ServerRoomBase, public IAdmittingRoom {
public:
    JoinGameStatus CanAddClient(const vireo::IServerClient&, GameTeam team) override {
        AskedTeams.push_back(team);
        return Status.load();
    }
    std::atomic<JoinGameStatus> Status{JoinGameStatus::Allowed};
    std::vector<GameTeam> AskedTeams;
};

inline vireo::connection::UserDataBytes TokenData(std::int32_t userID, std::string_view jwt,
                                                  std::string_view invite = "SQUAD1") {
    return vireo::connection::ConnectTokenUserData::Write(userID, jwt, invite);
}

struct ServerFixture {
    explicit ServerFixture(bool offline = false, bool skillz = false,
                           const std::function<void(SkyrendServerSettings&)>& adjust = {}) {
        SkyrendServerSettings settings;
        settings.MaxConnections = 4;
        settings.APIService = api;
        settings.DataService = std::make_shared<data::DataService>(std::make_shared<RecordingLog>());
        settings.OfflineMode = offline;
        settings.IsSkillzServer = skillz;
        settings.ProtocolID = vireo::connection::test::TestProtocolID;
        const auto key = vireo::connection::test::TestKey();
        settings.PrivateKey.assign(key.begin(), key.end());
        settings.CallbackDispatcher = &dispatcher;
        settings.Logger = log;
        if (adjust) adjust(settings);
        server = std::make_unique<SkyrendServer>(std::move(settings));
    }
    std::shared_ptr<AdmittingRoom> AddRoom(JoinGameStatus status = JoinGameStatus::Allowed) {
        auto room = server->Server().AddRoom<AdmittingRoom>(30, log, "");
        room->Status = status;
        return room;
    }
    // Runs the approval handler for a new client with that user data and returns its approval.
    std::shared_ptr<vireo::ServerClientApproval> Approve(const std::shared_ptr<FakeClient>& client) {
        auto approval = std::make_shared<vireo::ServerClientApproval>(client, 0);
        server->ServerOnApproveClient(approval);
        return approval;
    }

    std::shared_ptr<RecordingLog> log = std::make_shared<RecordingLog>();
    std::shared_ptr<FakeAPIService> api = std::make_shared<FakeAPIService>();
    zarvo::CallbackDispatcher dispatcher;
    std::unique_ptr<SkyrendServer> server;
};

}  // namespace skyrend::game::server_test
