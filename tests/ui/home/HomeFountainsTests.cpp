// The home screen's fountains after a match: the valor fountain from the pilot to the valor meter, then the
// shard fountain from the play shards to the season meter, each meter counting up at its first arrival, over
// the menus' fountain pool and the engine stepped with a fixed frame time.

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "data/caches/AccruedPlayerStats.h"
#include "data/caches/PlayerCache.h"
#include "data/webservices/PlayerItemData.h"
#include "data/webservices/ProfileData.h"
#include "data/webservices/UserData.h"
#include "effects/ParticleAttractor.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/headless/HeadlessBackend.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "hud/feed/CoinFountainFactory.h"
#include "hud/feed/MenuFountainPool.h"
#include "ui/home/HomeMeters.h"
#include "ui/home/HomeScreens.h"

namespace skyrend::ui {
namespace {

using Particle = presentation::ParticleAttractor::ParticleType;
// Each Step call below passes this frame time, so frame counts convert to game time: 120 frames
// are 4 seconds, 600 are 20.
constexpr float Dt = 1.0f / 30.0f;

std::unique_ptr<engine::Engine> HeadlessEngine() {
    engine::EngineConfig config;
    config.backend =
        std::make_unique<engine::HeadlessBackend>(engine::HeadlessBackend::Options{64, 64, true});
    return std::make_unique<engine::Engine>(std::move(config));
}

// The position is set after parenting, so it decides where the child ends up. Label passes the
// parent's own position to put the text on top of its parent.
engine::GameObject& Child(engine::GameObject& parent, const char* name, engine::Vector3 position) {
    engine::GameObject& child = engine::GameObject::Create(name);
    engine::ui::EnsureRectTransform(child);
    child.GetTransform().SetParent(&parent.GetTransform(), false);
    child.GetTransform().SetPosition(position);
    return child;
}

engine::ui::Text& Label(engine::GameObject& parent, const char* name) {
    return Child(parent, name, parent.GetTransform().GetPosition()).AddComponent<engine::ui::Text>();
}

// The home screen after a match won 120 valor (300 now, highest 180 before) and 35 season shards (135 now).
struct HomeRig {
    // Members initialise in declaration order, so the engine has to stay first: the game objects
    // below are created while it exists, and it is destroyed after the other members.
    std::unique_ptr<engine::Engine> engine = HeadlessEngine();
    engine::GameObject& canvas = engine::GameObject::Create("Canvas");
    engine::GameObject& layer = Child(canvas, hud::CoinFactoryInstaller::MenuLayerName, {});
    engine::GameObject& screen = Child(canvas, "Home", {960, 540, 0});
    // The pool gets this same signal in the constructor, which is how the rig hears of each
    // particle the fountains deliver.
    std::shared_ptr<presentation::ParticleAttractor::ParticleLifetimeCompleteSignal> arrivals =
        std::make_shared<presentation::ParticleAttractor::ParticleLifetimeCompleteSignal>();
    std::shared_ptr<app::RequestActiveMenuSignal> menus = std::make_shared<app::RequestActiveMenuSignal>();
    std::shared_ptr<hud::CoinFountainFactory> fountains;
    std::shared_ptr<data::PlayerCache> cache = std::make_shared<data::PlayerCache>();
    std::shared_ptr<data::AccruedPlayerStats> accrued = std::make_shared<data::AccruedPlayerStats>();
    HomeView* home = nullptr;
    engine::ui::Text* valorLabel = nullptr;
    engine::ui::Text* shardLabel = nullptr;
    // Kept in order of arrival, so a test can check both how many particles landed and which kind
    // came first.
    std::vector<Particle> arrived;

    void OnArrival(Particle type) { arrived.push_back(type); }

    HomeRig() {
        arrivals->Register(this, &HomeRig::OnArrival);
        fountains = hud::test::MenuFountainPool(&layer.GetTransform(), arrivals, menus);

        cache->UserData = std::make_shared<data::UserData>();
        cache->UserData->Profile = std::make_shared<data::ProfileData>();
        // The totals already include the match: 300 less the 120 accrued gives the 180 that the
        // valor label starts from, and 135 shards less 35 leaves 100.
        cache->UserData->Profile->Valor = 300;
        cache->UserData->Profile->ValorHighest = 300;
        auto season = std::make_shared<data::PlayerSeasonData>();
        season->ProgressAmount = 135;
        cache->UserData->Seasons.emplace({season});
        accrued->AccruedValor = 120;
        accrued->AccruedShards = 35;
        accrued->OldHighestValor = 180;

        // The screen stays inactive while its components are added and wired, and is activated
        // only when the references are set, so no component is active with half of them missing.
        screen.SetActive(false);
        home = &screen.AddComponent<HomeView>();
        home->PlayerCache = cache;
        home->AccruedPlayerStats = accrued;
        home->CoinFountainFactory = std::make_shared<hud::SceneCoinFountains>();
        // The home screen plays its fountains from the pool the rig holds, so GetTotalActive on
        // that pool counts what the screen started.
        home->CoinFountainFactory->Fixed = fountains;
        home->_valorFountainSource = &Child(screen, "Pilot", {960, 400, 0});
        engine::GameObject& valor = Child(screen, "Valor", {200, 1000, 0});
        home->_valorView = &valor.AddComponent<ValorView>();
        home->_valorView->PlayerCache = cache;
        valorLabel = home->_valorView->_valor = &Label(valor, "Count");
        engine::GameObject& meter = Child(screen, "ShardMeter", {700, 1000, 0});
        home->_shardMeter = &meter.AddComponent<ShardMeter>();
        home->_shardMeter->PlayerCache = cache;
        shardLabel = home->_shardMeter->_shardText = &Label(meter, "Shards");
        home->_playShardView = &Child(screen, "PlayShards", {1600, 300, 0}).AddComponent<PlayShardView>();
        screen.SetActive(true);
        engine->Step(Dt);
    }
    // The destructor body runs before any member is destroyed, so the pool is disposed while the
    // engine and its layer still exist.
    ~HomeRig() { fountains->Dispose(); }

    // No frame is stepped in here, so whatever a test checks straight after Enter was done within
    // these two calls.
    void Enter() {
        app::MenuChangeData change;
        change.NewScreen = ScreenId::Home;
        home->TransitionIn(change);
        home->OnHomeMenuEventsFinished();  // no pop-up waits
    }
    // As the menus leave a screen: the request first (which ends the fountains asked to stop on one).
    void Leave() {
        // This is the signal the pool was built with, so the request reaches the fountains before
        // the screen itself transitions out.
        menus->Fire(app::ScreenTransitionType::Push, ScreenId::Store, nullptr);
        app::MenuChangeData change;
        change.OldScreen = ScreenId::Home;
        change.NewScreen = ScreenId::Store;
        home->TransitionOut(change);
    }
};

TEST(HomeFountains, TheValorFountainPlaysFirstThenTheShardsEachMeterCountingAtItsFirstArrival) {
    HomeRig rig;
    rig.Enter();
    EXPECT_EQ(rig.valorLabel->GetText(), "180") << "the valor before the match";
    // Only a change from this text is checked later, so the test does not depend on how the meter
    // formats its number.
    const std::string shardsBefore = rig.shardLabel->GetText();
    EXPECT_EQ(rig.accrued->AccruedValor, 0) << "the earnings are consumed at once";
    EXPECT_EQ(rig.accrued->AccruedShards, 0);
    EXPECT_EQ(rig.accrued->OldHighestValor, 300);

    std::size_t valorArrivals = 0;
    bool shardsStarted = false;
    // The loop ends at 26 arrivals, 16 valor plus 10 shards. The frame limit turns a fountain that
    // never delivers into a failed count instead of an endless loop.
    for (int frame = 0; frame < 600 && rig.arrived.size() < 26; ++frame) {
        ASSERT_LE(rig.fountains->GetTotalActive(), 1) << "one fountain at a time, frame " << frame;
        const std::size_t before = rig.arrived.size();
        rig.engine->Step(Dt);
        // One step can deliver several particles. If the list grows from 14 to 17, entries 14, 15
        // and 16 are checked in order, so a valor particle behind a shard is caught even within
        // one frame.
        for (std::size_t i = before; i < rig.arrived.size(); ++i) {
            if (rig.arrived[i] == Particle::Valor) {
                EXPECT_FALSE(shardsStarted) << "every valor particle arrives before the shards fly";
                ++valorArrivals;
            } else {
                EXPECT_EQ(rig.arrived[i], Particle::Shard);
                shardsStarted = true;
            }
        }
        // Checked after this step's arrivals are counted, so the label is free to change in the
        // very frame the first particle lands.
        if (valorArrivals == 0) {
            EXPECT_EQ(rig.valorLabel->GetText(), "180") << "frame " << frame;
        }
        if (!shardsStarted) {
            EXPECT_EQ(rig.shardLabel->GetText(), shardsBefore) << "frame " << frame;
        }
    }
    EXPECT_EQ(valorArrivals, 16u) << "120 valor fly as 16 particles";
    ASSERT_EQ(rig.arrived.size(), 26u) << "then 35 shards as 10";
    // Counting starts at the first arrival and may outlast the last one, so the meters get 4 more
    // seconds before their final text is read.
    for (int i = 0; i < 120; ++i) rig.engine->Step(Dt);
    EXPECT_EQ(rig.valorLabel->GetText(), "300");
    EXPECT_NE(rig.shardLabel->GetText(), shardsBefore);
    EXPECT_FALSE(rig.home->FountainsPlaying());
    EXPECT_EQ(rig.fountains->GetTotalActive(), 0);
}

TEST(HomeFountains, NoFountainFliesWithoutEarningsOrWhenTheTutorialTookThemOverAndLeavingStopsThem) {
    struct Case {
        const char* name;
        int valor, shards;
        bool autoPlay;
        bool flies;
    };
    // The tutorial and earned rows have the same earnings and differ only in the autoplay flag, so
    // that flag alone decides whether a fountain flies.
    for (const Case c : {Case{"nothing earned", 0, 0, true, false}, Case{"tutorial", 120, 35, false, false},
                         Case{"earned", 120, 35, true, true}}) {
        SCOPED_TRACE(c.name);
        HomeRig rig;
        // The earnings and the flag are set before Enter, because Enter consumes the earnings at
        // once and later values would come too late.
        rig.accrued->AccruedValor = c.valor;
        rig.accrued->AccruedShards = c.shards;
        rig.home->AutoPlayFountains = c.autoPlay;
        rig.Enter();
        EXPECT_EQ(rig.accrued->AccruedValor, 0) << "consumed in every case";
        EXPECT_EQ(rig.accrued->AccruedShards, 0);
        rig.engine->Step(Dt);
        // With both kinds earned the count is still 1, since the shard fountain waits for the
        // valor one.
        EXPECT_EQ(rig.fountains->GetTotalActive(), c.flies ? 1 : 0);
        rig.Leave();
        EXPECT_TRUE(rig.home->AutoPlayFountains) << "leaving hands the fountains back";
        // Over 6 seconds of frames give a leftover valor particle, or the shard fountain due after
        // it, time to show up in the arrivals.
        for (int i = 0; i < 200; ++i) rig.engine->Step(Dt);
        EXPECT_TRUE(rig.arrived.empty()) << "nothing arrives once the screen is left";
        EXPECT_FALSE(rig.home->FountainsPlaying());
        EXPECT_EQ(rig.fountains->GetTotalActive(), 0);
    }
}

}  // namespace
}  // namespace skyrend::ui
