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
#include "netcode/connection/ConnectionTestSupport.h"
#include "netcode/connection/EndpointSimulator.h"
#include "netcode/entities/RecordingLog.h"
#include "netcode/io/NetcodeError.h"
#include "netcode/server/IServerClient.h"
#include "netcode/server/ServerClientApproval.h"
#include "netcode/server/ServerRoomBase.h"

namespace skyrend::game::server_test {

using vireo::test::RecordingLog;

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

class FakeClient final : public vireo::IServerClient {
public:
    explicit FakeClient(std::uint32_t id, vireo::connection::UserDataBytes userData = {})
        : _id(id), _userData(userData) {}

    MessageReceivedEvent& OnMessageReceived() override { return _event; }
    bool Approved() const override { return true; }
    void SetApproved(bool) override {}
    std::span<const std::uint8_t> UserData() const override { return _userData; }
    vireo::IServerRoom* Room() const override { return _room; }
    void SetRoom(vireo::IServerRoom* room) override { _room = room; }
    std::uint32_t ClientID() const override { return _id; }
    void SetClientID(std::uint32_t id) override { _id = id; }
    std::optional<vireo::connection::Endpoint> ClientEndpoint() const override { return std::nullopt; }
    vireo::EndpointSimulator& EndpointSim() override { return _sim; }
    vireo::SequenceNumber LastAckedSnapshotSequence() const override { return {}; }
    void SetLastAckedSnapshotSequence(vireo::SequenceNumber) override {}
    const vireo::WorldSnapshot* LastAckedSnapshot() const override { return nullptr; }
    const vireo::WorldSnapshot* NewestSentSnapshot() const override { return nullptr; }
    float RTT() const override { return 0; }
    void SetRTT(float) override {}
    std::int32_t CongestionControlLevel() const override { return 0; }
    void SetCongestionControlLevel(std::int32_t) override {}
    double TimeSinceLastSnapshot() const override { return 0; }
    void SetTimeSinceLastSnapshot(double) override {}
    float PacketLoss() const override { return 0; }
    void SendPayload(std::span<const std::uint8_t> bytes, std::int32_t size, vireo::QoSChannel) override {
        std::lock_guard lock(_mutex);
        _sent.emplace_back(bytes.begin(), bytes.begin() + size);
    }
    void ReceivePacket(std::span<const std::uint8_t>) override {}
    // Runs on the thread that pumps the client (its room's), as a real client's endpoint does.
    void UpdateEndpoint() override {
        std::vector<std::vector<std::uint8_t>> inbound;
        {
            std::lock_guard lock(_mutex);
            inbound.swap(_inbound);
        }
        for (const auto& payload : inbound) {
            vireo::IServerRoom* room = _room.load();
            if (room == nullptr) continue;
            vireo::Pooled<vireo::DataReader> reader =
                vireo::DataReader::Get(payload, static_cast<std::int32_t>(payload.size()));
            const std::uint16_t type = reader->ReadUInt16();
            try {
                room->HandleMessage(*this, type, *reader);
            } catch (const vireo::NetcodeError&) {
                ++MalformedDropped;
            }
        }
    }
    void AddSnapshot(vireo::Pooled<vireo::WorldSnapshot>) override {}
    void PushEntityOntoQueue(vireo::INetworkedEntity*, bool) override {}
    void RemoveEntityFromQueue(vireo::INetworkedEntity*) override {}
    void UpdateQueue() override {}
    bool DequeueEntity(vireo::INetworkedEntity*& entity) override {
        entity = nullptr;
        return false;
    }
    vireo::EntityPriorityQueue& EntityUpdateQueue() override { return _queue; }
    void ResetReplication() override {}
    void Disconnect(const std::string& reason) override {
        std::lock_guard lock(_mutex);
        _disconnectReasons.push_back(reason);
    }

    // Queues a game message (type, acknowledged snapshot 0, then the body `write` fills) for the room.
    void Send(std::uint16_t type, const std::function<void(vireo::DataWriter&)>& write = {}) {
        vireo::Pooled<vireo::DataWriter> writer = vireo::DataWriter::Get();
        writer->WriteUInt16(type);
        writer->WriteUInt16(0);
        if (write) write(*writer);
        writer->Flush();
        const auto bytes = writer->Buffer().Bytes();
        std::lock_guard lock(_mutex);
        _inbound.emplace_back(bytes.begin(), bytes.end());
    }
    // The messages of that type the server sent, oldest first, each with its type in front.
    std::vector<std::vector<std::uint8_t>> Received(std::uint16_t type) {
        std::vector<std::vector<std::uint8_t>> out;
        std::lock_guard lock(_mutex);
        for (const auto& payload : _sent) {
            vireo::Pooled<vireo::DataReader> reader =
                vireo::DataReader::Get(payload, static_cast<std::int32_t>(payload.size()));
            if (reader->BitsRemaining() >= 16 && reader->ReadUInt16() == type) out.push_back(payload);
        }
        return out;
    }
    std::vector<std::string> DisconnectReasons() {
        std::lock_guard lock(_mutex);
        return _disconnectReasons;
    }

    std::atomic<int> MalformedDropped{0};

private:
    std::uint32_t _id;
    vireo::connection::UserDataBytes _userData;
    MessageReceivedEvent _event;
    std::atomic<vireo::IServerRoom*> _room{nullptr};
    vireo::EndpointSimulator _sim;
    std::mutex _mutex;
    std::vector<std::vector<std::uint8_t>> _sent;
    std::vector<std::vector<std::uint8_t>> _inbound;
    std::vector<std::string> _disconnectReasons;
    vireo::EntityPriorityQueue _queue;
};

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
