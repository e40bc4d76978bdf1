// A whole match in one process, composed the way the application composes it: the netcode and client
// bindings in one container, the in-process server on loopback UDP, a short team match against bots, played
// from the connect through the join and the host's start, with scripted input for the local pilot, to the
// end of the game.

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "foundation/di/Container.h"
#include "foundation/util/CallbackDispatcher.h"
#include "game/core/SessionEntity.h"
#include "game/core/SkyrendGameCore.h"
#include "game/entities/PawnEntity.h"
#include "game/server/ServerContent.h"
#include "netcode/service/VireoService.h"
#include "netcode/service/VireoServiceInstaller.h"
#include "netcode/service/VireoSignals.h"
#include "online/client/ArenaCache.h"
#include "online/client/ClientLinks.h"
#include "online/client/GameSignals.h"
#include "online/client/LoopbackService.h"
#include "online/client/LoopbackTestSupport.h"
#include "online/client/RoundEndStats.h"
#include "online/client/SkyrendClientService.h"
#include "online/client/SkyrendServiceInstaller.h"

namespace skyrend::online::test {
namespace {

// Sweeps left and right, aiming around and firing, so that the pawn moves, shoots and meets the bots.
class ScriptedInput final : public game::IInputController {
public:
    game::PlayerInputState CurrentInput() const override {
        const float t = engine::Time::UnscaledTime();
        game::PlayerInputState input;
        const bool right = static_cast<int>(t / 1.5f) % 2 == 0;
        input.MoveRight = right;
        input.MoveLeft = !right;
        input.MoveUp = static_cast<int>(t / 0.7f) % 3 == 0;
        input.Fire = true;
        input.Angle = static_cast<float>(static_cast<int>(t * 90.0f) % 360);
        return input;
    }
};

class LoopbackMatchTest : public ::testing::Test {
protected:
    LoopbackMatchTest() {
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
        build->LoopbackMap = data::LoopbackMap(3);  // a map with an arena file
        build->DynamicSessionParameters = nlohmann::json{{"DurationSeconds", 6}, {"FillBots", 1}};

        // The signals come from the two installers, so the netcode service fires what the client service
        // hears; the services themselves are made here with the collaborators the bindings would give them
        // (the player cache's own bindings need the whole backend client).
        container.Bind<zarvo::IZarvoLog>().AsSingle(std::shared_ptr<zarvo::IZarvoLog>(content.log));
        auto& object = engine::GameObject::Create("Project");
        object.AddComponent<vireo::VireoServiceInstaller>().InstallBindings(container);
        object.AddComponent<SkyrendServiceInstaller>().InstallBindings(container);

        EXPECT_TRUE(arenas->LoadArenas(*content.data, *content.storage));
        loopback = std::make_shared<SkyrendLoopbackService>(
            content.log, settings, playerCache, content.data, arenas, dispatcher, build,
            container.Get<vireo::LoopbackServerShutdownSignal>());
        // The client's templates in the server's order, as the netcode bindings' template hook gives them.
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
        service->InputController = &input;
        container.Get<PawnKilledSignal>()->Register(this, &LoopbackMatchTest::OnPawnKilled);
        container.Get<vireo::LoopbackServerShutdownSignal>()->Register(this, &LoopbackMatchTest::OnShutdown);
        netcode->Initialize();
        service->Initialize();
    }
    ~LoopbackMatchTest() override {
        service->Dispose();
        netcode->Dispose();
        loopback->EarlyDispose();
        container.Dispose();
    }

    void OnPawnKilled(PlayerEntity*, PlayerEntity*, KillInfo) { ++kills; }
    void OnShutdown(bool userTriggered) { shutdowns.push_back(userTriggered); }

    game::PawnEntity* LocalPawn() const {
        auto* core = service->GameInstance();
        auto* player = core != nullptr ? core->LocalPlayer() : nullptr;
        return player != nullptr ? dynamic_cast<game::PawnEntity*>(player->ControlledEntity()) : nullptr;
    }

    // Frames at the wall clock's pace (the server runs in real time on its own thread) until `done`.
    bool PlayUntil(const std::function<bool()>& done, double limitSeconds) {
        using Clock = std::chrono::steady_clock;
        const auto start = Clock::now();
        auto last = start;
        while (!done()) {
            if (std::chrono::duration<double>(Clock::now() - start).count() > limitSeconds) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(4));
            const auto now = Clock::now();
            engine.Step(std::chrono::duration<float>(now - last).count());
            last = now;
            netcode->Tick();
            service->Tick();
            dispatcher->Update();
            if (game::PawnEntity* pawn = LocalPawn()) {
                const bool correcting = pawn->IsSimulatingCorrection();
                if (correcting && !wasCorrecting) ++corrections;
                wasCorrecting = correcting;
                ++framesWithPawn;
            }
        }
        return true;
    }

    LoopbackContent content;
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
    ScriptedInput input;
    int kills = 0;
    int corrections = 0;
    int framesWithPawn = 0;
    bool wasCorrecting = false;
    std::vector<bool> shutdowns;
};

bool IsState(const SkyrendClientService& service, game::GameState state) {
    return service.GameModeState() == static_cast<std::int32_t>(state);
}

TEST_F(LoopbackMatchTest, AShortTeamMatchIsJoinedAndPlayedWithTheLocalPlayerToGameOver) {
    netcode->ConnectToLoopback();
    ASSERT_TRUE(PlayUntil([&] { return service->LocalPlayerHasJoined(); }, 20))
        << ::testing::PrintToString(content.log->Lines());
    // The client core follows the room: the local player and the bots' pawns replicate into it.
    ASSERT_TRUE(PlayUntil(
        [&] {
            auto* core = service->GameInstance();
            return core != nullptr && core->LocalPlayer() != nullptr && service->Pawns().size() >= 2;
        },
        20))
        << ::testing::PrintToString(content.log->Lines());
    service->DelayedInitialize();  // the gameplay scene's start hands the core its input
    // The in-process room is a custom game hosted by the local player, who starts it from the cozy bar.
    ASSERT_TRUE(PlayUntil([&] { return IsState(*service, game::GameState::Skirmish); }, 20));
    service->OnCozyBarPressed();
    ASSERT_TRUE(PlayUntil([&] { return IsState(*service, game::GameState::Progress); }, 30))
        << "state " << service->GameModeState().value_or(-1);
    ASSERT_TRUE(PlayUntil([&] { return IsState(*service, game::GameState::GameOver); }, 60))
        << "state " << service->GameModeState().value_or(-1);
    EXPECT_EQ(service->GameInstance()->LocalPlayer()->UserID, 4242);
    // Every death the players' replicated records count was reported through the kill signal (how many
    // there are depends on the bots' fight, so the two counts are compared once the last records are in).
    const auto deaths = [&] {
        int sum = 0;
        for (game::PlayerEntity* player : service->GameInstance()->Players()) sum += player->Deaths;
        return sum;
    };
    EXPECT_TRUE(PlayUntil([&] { return kills == deaths(); }, 5))
        << kills << " kills, " << deaths() << " deaths";
    // The server's view rarely had to correct the local pawn's prediction.
    ASSERT_GT(framesWithPawn, 0);
    EXPECT_LT(corrections * 20, framesWithPawn) << corrections << " corrections in " << framesWithPawn;

    loopback->Stop();
    EXPECT_EQ(shutdowns, std::vector<bool>{true});
}

}  // namespace
}  // namespace skyrend::online::test
