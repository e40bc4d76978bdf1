#pragma once
// The netcode engine's self-test suite: scenarios that build real servers and clients of the engine inside
// the process, talking over UDP on the loopback address, and test what they see with Assert. A scenario is a
// resumable routine (`co_yield Wait` is a wait point); BeginRunTest wraps it with a guaranteed teardown and
// RunTest steps that wrapper to its end on the calling thread. No part of the shipped flow runs the suite: a
// developer's host does.
//
// Every server and token factory of one suite uses the suite's private key, drawn at random when the suite
// is made (never a configured key). Servers and clients a scenario creates go into the suite's registries,
// which own them; Cleanup stops every server before it disconnects any client. Objects that the engine's
// worker threads call (listeners, approval handlers) are held by the suite until that Cleanup, so they
// outlive the workers even when a scenario fails half-way.
//
// Threads: scenarios and the wrapper run on the thread that steps the wrapper. Listeners and handlers run
// on the engine's workers; a failure raised there is caught, written to the console as an error line and
// recorded (WorkerFailures), and ends neither that thread nor the scenario. A failure raised on the stepping
// thread itself (a connection refused inside Connect) fails the scenario like an assertion.

#include <any>
#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "engine/Routine.h"
#include "foundation/logging/IZarvoLog.h"
#include "netcode/client/GameClient.h"
#include "netcode/connection/Defines.h"
#include "netcode/connection/TokenFactory.h"
#include "netcode/server/GameServer.h"

namespace vireo::debug {

// The scenarios and the wrapper are the engine's resumable routines: MoveNext runs one step and tells
// whether it stopped at a wait point (true) or ended (false); a failure of the step leaves MoveNext.
using Routine = engine::Routine;
// What every wait point of the suite carries: nothing (a host stepping once per frame waits one frame).
inline const std::any Wait{};

// What Assert raises: its text is the assertion's message (possibly empty).
class SelfTestFailure : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Endpoint-simulator values of a scenario: latency and jitter in milliseconds, loss and duplication in
// percent. A scenario without values leaves the simulators disabled.
struct SimulatorValues {
    int BaseLatency = 0;
    int PingJitter = 0;
    int PacketLoss = 0;
    int PacketDuplication = 0;

    bool Any() const {
        return BaseLatency != 0 || PingJitter != 0 || PacketLoss != 0 || PacketDuplication != 0;
    }
};

// Wall-clock stopwatch of the timed waits.
class Stopwatch {
public:
    void Restart() {
        _start = std::chrono::steady_clock::now();
        _running = true;
    }
    void Reset() { _running = false; }
    double Seconds() const {
        return _running ? std::chrono::duration<double>(std::chrono::steady_clock::now() - _start).count()
                        : 0.0;
    }

private:
    std::chrono::steady_clock::time_point _start{};
    bool _running = false;
};

// Base of the objects the suite keeps alive for the engine's workers until the next Cleanup.
class Held {
public:
    virtual ~Held() = default;
};

class Tests {
public:
    static constexpr std::uint64_t TEST_PROTOCOL_ID = 0x1122334455667788ULL;
    static constexpr std::uint16_t TEST_MESSAGE_TYPE_0 = 8;
    static constexpr std::uint16_t TEST_MESSAGE_TYPE_1 = 9;
    static constexpr const char* LoopbackAddress = "127.0.0.1";

    struct Options {
        // Where the suite's own lines go; a console logger when none.
        std::shared_ptr<zarvo::IZarvoLog> Console;
        // Seed of the first endpoint simulator a scenario configures; each next one takes the next number,
        // so a run's loss, duplication and delay draws repeat.
        std::uint64_t SimulatorSeed = 0x5EED;
    };

    Tests();
    explicit Tests(Options options);
    // Tears down whatever a scenario left.
    ~Tests();
    Tests(const Tests&) = delete;
    Tests& operator=(const Tests&) = delete;

    // The scenario with a guaranteed teardown: a scenario with k wait points makes it stop k + 2 times.
    Routine BeginRunTest(Routine test);
    // Steps BeginRunTest(test) to its end without pausing; a failed scenario raises its failure here.
    void RunTest(Routine test);
    static void Assert(bool condition, std::string_view message);
    // Stops every registered server, in order, then disconnects every registered client, in order; then
    // empties both registries and drops what the suite held for the workers.
    void Cleanup();

    std::size_t ServerCount() const { return _servers.size(); }
    std::size_t ClientCount() const { return _clients.size(); }
    // Failures raised on the engine's workers since the suite was made (or the last ClearWorkerFailures).
    std::vector<std::string> WorkerFailures() const;
    void ClearWorkerFailures();
    zarvo::IZarvoLog& Console() const { return *_console; }

    // The standard set-up shared by the network scenarios.
    // A server for "127.0.0.1" on a port the system picks, started and registered; the simulator values
    // are set right after the start, or right before it with `simulatorBeforeStart`.
    GameServer& StartServer(const SimulatorValues& simulator = {}, std::int32_t maxConnections = 32,
                            bool simulatorBeforeStart = false);
    std::unique_ptr<connection::TokenFactory> MakeTokenFactory() const;
    // A token for "127.0.0.1" at `port` with 256 zero bytes of user data.
    static connection::ConnectTokenBytes IssueToken(const connection::TokenFactory& factory,
                                                    std::int32_t port, int expirySeconds,
                                                    std::int32_t serverTimeout, std::uint64_t sequence,
                                                    std::uint64_t clientID);
    // A client that pumps itself, registered; with handlers it writes "Client connected!" when connected and
    // raises "{message} ({status})" when its connection fails.
    GameClient& CreateClient(const SimulatorValues& simulator = {}, bool withHandlers = true);
    // While the client is connecting, stops at a wait point; then asserts that it is connected.
    Routine ConnectionWait(GameClient& client);
    // A timed wait of 1 second until the server lists a client; then asserts that it lists exactly one.
    Routine RemoteClientWait(GameServer& server, Stopwatch& sw);
    // Fills `clients` one after the other: makes slot i's client with `makeClient`, connects it with a
    // token of `serverTimeout` seconds (sequence and client id i) and waits while it connects, writing how
    // long that took. Then asserts that all are connected and, after a timed wait of 1 second, that the
    // server lists exactly them.
    Routine ConnectInTurn(GameServer& server, std::span<GameClient*> clients, std::int32_t serverTimeout,
                          std::function<GameClient&(std::size_t slot)> makeClient);
    // Restarts `sw`; stops at wait points while `condition` is false and less than `limitSeconds` have
    // passed; then resets `sw`. Never fails by itself.
    static Routine TimedWait(Stopwatch& sw, double limitSeconds, std::function<bool()> condition);

    // Runs `work` (a listener's or a handler's body): a failure on a worker thread is recorded and kept
    // there; one on the stepping thread goes on to the scenario.
    template <class Work>
    void OnWorker(Work&& work) {
        try {
            std::forward<Work>(work)();
        } catch (const std::exception& e) {
            PassOrRecord(e.what());
        } catch (...) {
            PassOrRecord("unknown failure");
        }
    }

    // Keeps a new T alive until the next Cleanup.
    template <class T, class... Args>
    T& Hold(Args&&... args) {
        auto held = std::make_unique<T>(std::forward<Args>(args)...);
        T& result = *held;
        _held.push_back(std::move(held));
        return result;
    }

    // Connection and transport scenarios.
    Routine TestCreateServer();
    Routine TestRapidStartStop();
    Routine TestConnectSingleClient();
    Routine TestApproval();
    Routine TestMultipleClientSingleServer();
    Routine TestBasicReliable();
    Routine TestBasicPacketLoss();
    Routine TestBasicLatencyJitter();
    Routine TestBasicReliableFull();
    Routine TestBasicReliableFragmenting();
    Routine TestReliableFragmentingPacketLoss();
    Routine TestReliableFragmentingRandomLatency();
    Routine TestReliableFragmentingFull();
    Routine TestNetworkSimulator();
    // Codec, message, snapshot and queue scenarios.
    Routine TestBasicDataWriter();
    Routine TestBitPacking();
    Routine TestVarInts();
    Routine TestSingles();
    Routine TestAccumulatingDelta();
    Routine TestMeasureWriter();
    Routine TestBasicMessageAPI();
    Routine TestBasicMessageTypeHandling();
    Routine TestServerMessageTargets();
    Routine TestSnapshotBufferQueries();
    Routine TestPriorityQueue();

private:
    // The connected and connection-failure handlers of every standard client.
    class ConnectionHandlers {
    public:
        explicit ConnectionHandlers(Tests& suite) : _suite(suite) {}
        void Connected();
        void Failed(ConnectionStatus status, const std::string& message);

    private:
        Tests& _suite;
    };

    Routine Exchange(SimulatorValues simulator, bool fragmenting);
    void ApplySimulator(EndpointSimulator& simulator, const SimulatorValues& values);
    void PassOrRecord(std::string text);
    void ClearRegistries();

    Options _options;
    std::shared_ptr<zarvo::IZarvoLog> _console;
    connection::NetcodeKey _testPrivateKey{};
    std::uint64_t _nextSeed;
    std::vector<std::unique_ptr<GameServer>> _servers;
    std::vector<std::unique_ptr<GameClient>> _clients;
    std::vector<std::unique_ptr<Held>> _held;
    ConnectionHandlers _connectionHandlers{*this};
    // The thread stepping the wrapper: failures raised on it are the scenario's own.
    std::atomic<std::thread::id> _steppingThread{};
    mutable std::mutex _failuresMutex;
    std::vector<std::string> _workerFailures;
};

}  // namespace vireo::debug
