// The netcode test scene in the game's composition against the loopback match, stepped frame by frame: its
// log lines for the connection, the room and the join in that order, the spree and award lines with the
// match's own players, the test facades following their pawns, and the match's pawn template back once the
// scene is gone.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "devtools/previews/NetcodeTestScene.h"
#include "devtools/previews/Previews.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Prefab.h"
#include "engine/Resources.h"
#include "engine/SceneManager.h"
#include "engine/Transform.h"
#include "foundation/di/ProjectContext.h"
#include "game/core/KillScoring.h"
#include "game/entities/PawnEntity.h"
#include "game/entities/PlayerEntity.h"
#include "game/entities/ProjectileEntity.h"
#include "online/client/GameSignals.h"
#include "online/client/ISkyrendClientService.h"
#include "presentation/pawns/PawnTemplates.h"
#include "skyrend/composition/Composition.h"
#include "support/ComposedProject.h"
#include "support/EngineTestSupport.h"
#include "support/online/ComposedSteppedFrames.h"

namespace skyrend::devtools {
namespace {

class NetcodeTestSceneTest : public ::testing::Test {
protected:
    NetcodeTestSceneTest() { app::RegisterComposition({}, frames.Clocks()); }
    ~NetcodeTestSceneTest() override {
        // Back to a bare project context for the tests after this one.
        engine::Resources::RegisterPrefab(zarvo::ProjectContext::ProjectContextPath,
                                          engine::Prefab("ProjectContext", [](engine::GameObject& object) {
                                              object.AddComponent<zarvo::ProjectContext>();
                                          }));
    }

    // The captured lines of the given type, in order.
    std::vector<std::string> Lines(engine::LogType type) const {
        std::vector<std::string> lines;
        for (const auto& entry : log.Entries())
            if (entry.type == type) lines.push_back(entry.message);
        return lines;
    }
    static std::ptrdiff_t IndexOf(const std::vector<std::string>& lines, std::string_view line) {
        const auto found = std::find(lines.begin(), lines.end(), line);
        return found == lines.end() ? -1 : found - lines.begin();
    }
    bool Logged(std::string_view line) const { return IndexOf(Lines(engine::LogType::Log), line) >= 0; }

    engine::test::TempDir data;
    engine::test::ScopedEnv dataEnv{"SKYREND_DATA_DIR", data.Path().string()};
    online::test::ComposedSteppedFrames frames;
    // Outlives the engine, whose teardown still logs.
    engine::test::LogCapture log;
    engine::Engine engine;
};

TEST_F(NetcodeTestSceneTest, ItLogsTheLoopbackMatchsEventsAndItsFacadesFollowThePawns) {
    ASSERT_EQ(PreparePreview("NetcodeTest"), std::optional<std::string>(NetcodeTestScene));
    engine::SceneManager::LoadScene(NetcodeTestScene);
    std::shared_ptr<online::ISkyrendClientService> client;
    ASSERT_TRUE(frames.Until(
        engine,
        [&] {
            if (!client && zarvo::ProjectContext::Ready())
                client = zarvo::ProjectContext::ProjectContainer().Get<online::ISkyrendClientService>();
            return client && client->LocalPlayer() != nullptr &&
                   engine::FindObjectOfType<PlayerFacadeTest>() != nullptr;
        },
        60))
        << "the local player and a test facade";
    for (const std::string& error : Lines(engine::LogType::Error))
        EXPECT_EQ(error.find("not injected"), std::string::npos) << error;

    // The connection's lines, in the order the match made them.
    const std::vector<std::string> lines = Lines(engine::LogType::Log);
    const std::ptrdiff_t connected = IndexOf(lines, "Connected to server!");
    const std::ptrdiff_t joined = IndexOf(lines, "Joined room");
    const auto granted = std::find_if(lines.begin(), lines.end(), [](const std::string& line) {
        return line.starts_with("Join request granted. LocalPlayerID: ");
    });
    ASSERT_GE(connected, 0);
    EXPECT_GT(joined, connected);
    ASSERT_NE(granted, lines.end());
    EXPECT_GT(granted - lines.begin(), joined);
    game::PlayerEntity* local = client->LocalPlayer();
    EXPECT_EQ(*granted, "Join request granted. LocalPlayerID: " + std::to_string(local->PlayerID));

    // Spree and award lines name the match's players by their names.
    zarvo::IContainer& project = zarvo::ProjectContext::ProjectContainer();
    ASSERT_FALSE(local->PlayerName.empty());
    const std::string name = local->PlayerName;
    project.Get<online::SpreeStartedSignal>()->Fire(local, 3);
    EXPECT_TRUE(Logged(name + " started spree with kills: 3"));
    project.Get<online::SpreeEndedSignal>()->Fire(local, nullptr);
    EXPECT_TRUE(Logged("Player " + name + "'s spree ended"));
    project.Get<online::SpreeEndedSignal>()->Fire(local, local);
    EXPECT_TRUE(Logged(name + " ended " + name + "'s spree"));
    project.Get<online::GameKillAwardSignal>()->Fire(game::AwardActionType::Kill, 100, 7);
    EXPECT_TRUE(Logged("AWARD Kill VictimID: 7 +100")) << "the score is the last";

    // After a frame every test facade with a pawn sits at its pawn's position.
    frames.Frame(engine);
    int following = 0;
    for (PlayerFacadeTest* facade : engine::FindObjectsOfType<PlayerFacadeTest>()) {
        if (facade->Entity() == nullptr) continue;
        ++following;
        const game::Vector2D at = facade->Entity()->Position();
        const engine::Vector3 shown = facade->GetTransform().GetPosition();
        EXPECT_FLOAT_EQ(shown.x, at.X);
        EXPECT_FLOAT_EQ(shown.y, at.Y);
        EXPECT_FLOAT_EQ(shown.z, 0.0f);
    }
    EXPECT_GT(following, 0);
    // A facade holds only an entity of its own kind.
    PlayerFacadeTest* facade = engine::FindObjectOfType<PlayerFacadeTest>();
    EXPECT_TRUE(facade->SupportsEntityType(typeid(game::PawnEntity)));
    EXPECT_FALSE(facade->SupportsEntityType(typeid(game::ProjectileEntity)));
    auto& stray = engine::GameObject::Create("Stray").AddComponent<PlayerFacadeTest>();
    stray.SetEntity(*local);
    EXPECT_EQ(stray.Entity(), nullptr) << "a player is no pawn";
    engine::Object::Destroy(stray.GetGameObject());

    // Gone with its scene, the scene gives the match its own pawn template back.
    engine::Object::Destroy(engine::FindObjectOfType<VireoTest>()->GetGameObject());
    project.Get<vireo::IVireoService>()->Disconnect();
    engine::SceneManager::UnloadScene(NetcodeTestScene);
    frames.Frames(engine, 3);
    const engine::Prefab* pawn = engine::Resources::LoadPrefab(presentation::PawnTemplatePath);
    ASSERT_NE(pawn, nullptr);
    EXPECT_NE(pawn->GetName(), "PlayerFacadeTest");
}

}  // namespace
}  // namespace skyrend::devtools
