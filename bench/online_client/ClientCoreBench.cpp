// The client side of a 8-pilot team match (the loopback connect's room size) against the in-process server on
// loopback UDP: the local client core's prediction, the others' interpolation and the snapshots' apply,
// stepped at the wall clock's pace (the room runs in real time on its own thread). Counters: the main
// thread's CPU per simulated second (the client: netcode service, client service and core), and the rest of
// the process (the server's threads and the room) per simulated second, beside it.

#include <benchmark/benchmark.h>
#include <sodium.h>
#include <sys/resource.h>
#include <time.h>

#include <chrono>
#include <functional>
#include <thread>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "foundation/di/Container.h"
#include "foundation/util/CallbackDispatcher.h"
#include "game/core/SkyrendGameCore.h"
#include "game/server/ServerContent.h"
#include "netcode/service/VireoService.h"
#include "netcode/service/VireoServiceInstaller.h"
#include "netcode/service/VireoSignals.h"
#include "online/client/ArenaCache.h"
#include "online/client/ClientLinks.h"
#include "online/client/LoopbackService.h"
#include "online/client/LoopbackTestSupport.h"
#include "online/client/RoundEndStats.h"
#include "online/client/SkyrendClientService.h"
#include "online/client/SkyrendServiceInstaller.h"

namespace {

using namespace skyrend;
using namespace skyrend::online;

double ThreadCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

double ProcessCpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1e-6;
}

// The pieces of the whole-match test: the bindings' signals, the services made with their collaborators.
struct LoopbackClient {
    LoopbackClient() {
        auto user = std::make_shared<data::UserData>();
        user->Profile = std::make_shared<data::ProfileData>();
        user->Profile->UserID = 4242;
        user->Loadouts.emplace();
        for (std::int32_t id = 1; id <= data::LoadoutData::Count; ++id) {
            auto loadout = std::make_shared<data::LoadoutData>();
            loadout->ID = id;
            loadout->PrimaryID = 1;
            loadout->SecondaryID = 2;
            user->Loadouts->push_back(std::move(loadout));
        }
        playerCache->UserData = user;
        build->LoopbackGameMode = data::LoopbackGameMode::TeamDeathmatch;
        build->LoopbackMap = data::LoopbackMap(3);
        build->DynamicSessionParameters = nlohmann::json{{"DurationSeconds", 600}, {"FillBots", 1}};
        container.Bind<zarvo::IZarvoLog>().AsSingle(std::shared_ptr<zarvo::IZarvoLog>(content.log));
        auto& object = engine::GameObject::Create("Project");
        object.AddComponent<vireo::VireoServiceInstaller>().InstallBindings(container);
        object.AddComponent<SkyrendServiceInstaller>().InstallBindings(container);
        arenas->LoadArenas(*content.data, *content.storage);
        loopback = std::make_shared<SkyrendLoopbackService>(
            content.log, settings, playerCache, content.data, arenas, dispatcher, build,
            container.Get<vireo::LoopbackServerShutdownSignal>());
        game::ServerContent::RegisterEntityTemplates(client->EntityTable());
        netcode = std::make_shared<vireo::VireoService>(client, content.log, settings,
                                                        container.Get<vireo::VireoServiceSignals>(), nullptr,
                                                        nullptr, loopback, build, nullptr, nullptr);
        netcode->PlayerCache = playerCache;
        service = std::make_shared<SkyrendClientService>(ClientServiceSignals::Resolve(container));
        service->Logger = content.log;
        service->Client = std::make_shared<GameClientLink>(client);
        service->VireoService = netcode;
        service->VireoSettings = settings;
        service->LoopbackService = loopback;
        service->PlayerCache = playerCache;
        service->DataService = content.data;
        service->RoundStats = std::make_shared<RoundEndStats>();
        netcode->Initialize();
        service->Initialize();
    }
    ~LoopbackClient() {
        service->Dispose();
        netcode->Dispose();
        loopback->EarlyDispose();
        container.Dispose();
    }

    // One frame at the wall clock's pace; the client's own CPU of it goes to `clientCpu`.
    void Frame() {
        std::this_thread::sleep_for(std::chrono::milliseconds(4));
        const auto now = std::chrono::steady_clock::now();
        const double start = ThreadCpuSeconds();
        engine.Step(std::chrono::duration<float>(now - last).count());
        last = now;
        netcode->Tick();
        service->Tick();
        dispatcher->Update();
        clientCpu += ThreadCpuSeconds() - start;
    }
    bool FrameUntil(const std::function<bool()>& done, double limitSeconds) {
        const auto start = std::chrono::steady_clock::now();
        while (!done()) {
            if (std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() >
                limitSeconds)
                return false;
            Frame();
        }
        return true;
    }
    bool InState(game::GameState state) const {
        return service->GameModeState() == static_cast<std::int32_t>(state);
    }

    online::test::LoopbackContent content;
    engine::Engine engine;
    zarvo::Container container;
    std::shared_ptr<data::PlayerCache> playerCache = std::make_shared<data::PlayerCache>();
    std::shared_ptr<zarvo::CallbackDispatcher> dispatcher = std::make_shared<zarvo::CallbackDispatcher>();
    std::shared_ptr<data::BuildSettings> build = std::make_shared<data::BuildSettings>();
    std::shared_ptr<vireo::VireoSettings> settings = std::make_shared<vireo::VireoSettings>();
    std::shared_ptr<ArenaCache> arenas = std::make_shared<ArenaCache>(content.log);
    std::shared_ptr<vireo::GameClient> client = std::make_shared<vireo::GameClient>(false, content.log);
    std::shared_ptr<SkyrendLoopbackService> loopback;
    std::shared_ptr<vireo::VireoService> netcode;
    std::shared_ptr<SkyrendClientService> service;
    std::chrono::steady_clock::time_point last = std::chrono::steady_clock::now();
    double clientCpu = 0;
};

void BM_LoopbackClientCore8Pilots(benchmark::State& state) {
    LoopbackClient match;
    match.netcode->ConnectToLoopback();
    const bool started = match.FrameUntil([&] { return match.InState(game::GameState::Skirmish); }, 30);
    if (started) match.service->OnCozyBarPressed();
    if (!started || !match.FrameUntil([&] { return match.InState(game::GameState::Progress); }, 30)) {
        state.SkipWithError("the match did not start");
        return;
    }
    double simulated = 0, clientCpu = 0, processCpu = 0;
    for (auto _ : state) {
        const double clientStart = match.clientCpu, processStart = ProcessCpuSeconds();
        const float timeStart = engine::Time::UnscaledTime();
        match.FrameUntil([&] { return engine::Time::UnscaledTime() - timeStart >= 1.0f; }, 5);
        simulated += engine::Time::UnscaledTime() - timeStart;
        clientCpu += match.clientCpu - clientStart;
        processCpu += ProcessCpuSeconds() - processStart;
    }
    state.counters["pilots"] = double(match.service->Pawns().size());
    state.counters["client_cpu_ms_per_sim_s"] = 1e3 * clientCpu / simulated;
    state.counters["server_cpu_ms_per_sim_s"] = 1e3 * (processCpu - clientCpu) / simulated;
}
BENCHMARK(BM_LoopbackClientCore8Pilots)->Iterations(10)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
