/*
 * Drives a scenario step by step inside a teardown wrapper, and supplies the servers, clients,
 * tokens and waits that scenarios build on. RunTest steps the wrapper, which steps the scenario;
 * when that ends or fails, servers are stopped, clients disconnected and held objects dropped.
 * Servers and clients made here land in the suite's registries, so the references handed out stay
 * good until that teardown. Failures in engine callbacks end in PassOrRecord, which compares the
 * current thread with the stepping thread noted by the wrapper and then rethrows or records.
 */
#include "devtools/netcode_checks/Tests.h"

#include <algorithm>
#include <optional>

#include "netcode/commands/ConsoleLogger.h"
#include "netcode/connection/Endpoint.h"
#include "netcode/connection/KeyUtils.h"

namespace vireo::debug {

Tests::Tests() : Tests(Options{}) {}

// Members initialise in declaration order, so _options already holds the moved-in value when
// _console and _nextSeed read it; `options` itself has been moved from by then.
Tests::Tests(Options options)
    : _options(std::move(options)),
      _console(_options.Console ? _options.Console : std::make_shared<ConsoleLogger>()),
      _nextSeed(_options.SimulatorSeed) {
    connection::KeyUtils::GenerateKey(_testPrivateKey);
}

Tests::~Tests() {
    // Clearing in the body destroys the clients while _connectionHandlers, the failure list and
    // its mutex still exist. Members are destroyed in reverse order of declaration, which would
    // take those first.
    ClearRegistries();
    _testPrivateKey.fill(0);
}

// The step that ends the scenario also yields once, and the teardown yields once more: with 3 wait
// points the wrapper stops 3 + 1 + 1 = 5 times. A failing step yields nothing; it tears down and
// leaves through the wrapper's MoveNext.
Routine Tests::BeginRunTest(Routine test) {
    _steppingThread = std::this_thread::get_id();
    ClearRegistries();
    bool canContinue = true;
    while (canContinue) {
        // Noted again before each step because a host may resume from another thread than last
        // time; PassOrRecord would then take the scenario's own failure for a worker's.
        _steppingThread = std::this_thread::get_id();
        try {
            canContinue = test.MoveNext();
        } catch (...) {
            Cleanup();
            throw;
        }
        co_yield test.Current();
    }
    _steppingThread = std::this_thread::get_id();
    Cleanup();
    co_yield Wait;
}

void Tests::RunTest(Routine test) {
    Routine wrapper = BeginRunTest(std::move(test));
    while (wrapper.MoveNext()) {
    }
}

void Tests::Assert(bool condition, std::string_view message) {
    if (!condition) throw SelfTestFailure(std::string(message));
}

void Tests::Cleanup() {
    for (const auto& server : _servers) server->Stop();
    for (const auto& client : _clients) client->Disconnect();
    ClearRegistries();
}

void Tests::ClearRegistries() {
    _servers.clear();
    _clients.clear();
    // Only now that no worker runs any more.
    _held.clear();
}

std::vector<std::string> Tests::WorkerFailures() const {
    std::lock_guard lock(_failuresMutex);
    return _workerFailures;
}

void Tests::ClearWorkerFailures() {
    std::lock_guard lock(_failuresMutex);
    _workerFailures.clear();
}

// Called only from OnWorker's handlers, so `throw;` passes on the failure being handled.
void Tests::PassOrRecord(std::string text) {
    if (std::this_thread::get_id() == _steppingThread.load()) throw;
    _console->LogError("Self-test failure on a worker thread: {0}", text);
    std::lock_guard lock(_failuresMutex);
    _workerFailures.push_back(std::move(text));
}

void Tests::ApplySimulator(EndpointSimulator& simulator, const SimulatorValues& values) {
    // All-zero values return before a seed is taken, so an endpoint without simulation does not
    // shift the seeds of later ones: the first configured gets SimulatorSeed, the second
    // SimulatorSeed + 1.
    if (!values.Any()) return;
    simulator.SetEnabled(true);
    simulator.Seed(_nextSeed++);
    simulator.SetBaseLatency(values.BaseLatency);
    simulator.SetPingJitter(values.PingJitter);
    simulator.SetPacketLoss(values.PacketLoss);
    simulator.SetPacketDuplication(values.PacketDuplication);
}

GameServer& Tests::StartServer(const SimulatorValues& simulator, std::int32_t maxConnections,
                               bool simulatorBeforeStart) {
    auto server = std::make_unique<GameServer>(maxConnections, LoopbackAddress, 0, 0, TEST_PROTOCOL_ID,
                                               _testPrivateKey);
    if (simulatorBeforeStart) ApplySimulator(server->Simulator(), simulator);
    server->Start();
    // The server stays where it is on the heap when its owning pointer moves into the registry, so
    // this reference outlasts the move and any growth of the vector.
    GameServer& started = *server;
    _servers.push_back(std::move(server));
    if (!simulatorBeforeStart) ApplySimulator(started.Simulator(), simulator);
    return started;
}

std::unique_ptr<connection::TokenFactory> Tests::MakeTokenFactory() const {
    return std::make_unique<connection::TokenFactory>(TEST_PROTOCOL_ID, _testPrivateKey);
}

connection::ConnectTokenBytes Tests::IssueToken(const connection::TokenFactory& factory, std::int32_t port,
                                                int expirySeconds, std::int32_t serverTimeout,
                                                std::uint64_t sequence, std::uint64_t clientID) {
    const std::optional<connection::Endpoint> endpoint =
        connection::Endpoint::Parse(LoopbackAddress, std::uint16_t(port));
    const std::array<connection::Endpoint, 1> addressList{*endpoint};
    const std::array<std::uint8_t, 256> userData{};
    return factory.GenerateConnectToken(addressList, expirySeconds, serverTimeout, sequence, clientID,
                                        userData);
}

GameClient& Tests::CreateClient(const SimulatorValues& simulator, bool withHandlers) {
    auto client = std::make_unique<GameClient>(true, std::make_shared<ConsoleLogger>());
    GameClient& created = *client;
    _clients.push_back(std::move(client));
    if (withHandlers) {
        created.OnConnected().Add(&_connectionHandlers, &ConnectionHandlers::Connected);
        created.OnConnectionFailed().Add(&_connectionHandlers, &ConnectionHandlers::Failed);
    }
    ApplySimulator(created.Simulator(), simulator);
    return created;
}

void Tests::ConnectionHandlers::Connected() {
    _suite.OnWorker([this] { _suite.Console().Log("Client connected!"); });
}

void Tests::ConnectionHandlers::Failed(ConnectionStatus status, const std::string& message) {
    _suite.OnWorker([&] { throw SelfTestFailure(message + " (" + ToString(status) + ")"); });
}

Routine Tests::ConnectionWait(GameClient& client) {
    while (client.Status() == ConnectionStatus::Connecting) co_yield Wait;
    Assert(client.Status() == ConnectionStatus::Connected, "Client is not connected to server");
}

Routine Tests::RemoteClientWait(GameServer& server, Stopwatch& sw) {
    // The inner routine is stepped by hand so that each of its wait points becomes one of this
    // routine's. Running out of time is no failure in itself; the size check afterwards decides,
    // and 0 or 2 clients fail it.
    for (Routine wait = TimedWait(sw, 1.0, [&] { return !server.RemoteClients().empty(); });
         wait.MoveNext();) {
        co_yield Wait;
    }
    Assert(server.RemoteClients().size() == 1, "Server client collection incorrect");
}

Routine Tests::ConnectInTurn(GameServer& server, std::span<GameClient*> clients, std::int32_t serverTimeout,
                             std::function<GameClient&(std::size_t slot)> makeClient) {
    const auto tokenFactory = MakeTokenFactory();
    std::uint64_t nextTokenSequence = 0;
    std::uint64_t nextClientID = 0;
    for (std::size_t slot = 0; slot < clients.size(); ++slot) {
        GameClient& client = makeClient(slot);
        clients[slot] = &client;
        client.Connect(
            IssueToken(*tokenFactory, server.Port(), 30, serverTimeout, nextTokenSequence++, nextClientID++));
        Stopwatch connectTimer;
        connectTimer.Restart();
        while (client.Status() == ConnectionStatus::Connecting) co_yield Wait;
        Console().Log("Client connection took: {0}ms", std::int64_t(connectTimer.Seconds() * 1000.0));
    }
    Assert(std::all_of(clients.begin(), clients.end(),
                       [](const GameClient* c) { return c->Status() == ConnectionStatus::Connected; }),
           "Some clients failed to connect");
    Stopwatch sw;
    // The wait also ends on a surplus, which the equality check then rejects: with 4 slots, 5
    // listed clients stop the wait at once but fail the assertion.
    for (Routine wait = TimedWait(sw, 1.0, [&] { return server.RemoteClients().size() >= clients.size(); });
         wait.MoveNext();) {
        co_yield Wait;
    }
    Assert(server.RemoteClients().size() == clients.size(), "Server client collection incorrect");
}

// The condition is tested before the clock, so one that already holds costs no wait point. `sw` is
// held by reference and must outlive the routine; once the wait is over it reads 0, not the time
// taken.
Routine Tests::TimedWait(Stopwatch& sw, double limitSeconds, std::function<bool()> condition) {
    sw.Restart();
    while (!condition() && sw.Seconds() < limitSeconds) co_yield Wait;
    sw.Reset();
}

}  // namespace vireo::debug
