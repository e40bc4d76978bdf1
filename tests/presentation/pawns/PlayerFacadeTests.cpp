// The player facade turns the ready flag and the loadouts into signals on the snapshot that carries each
// change, comparing the previous state with the entity after the new state was applied.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/ObjectRef.h"
#include "foundation/logging/GlobalLogger.h"
#include "game/ai/BotPlayerEntity.h"
#include "game/entities/PawnEntity.h"
#include "presentation/pawns/PlayerFacade.h"
#include "presentation/world/ClientMatch.h"
#include "support/NullVireoService.h"
#include "support/RecordingLog.h"

namespace skyrend::presentation::test {
namespace {

// Drives a player facade through spawn, snapshots, despawn and scene teardown, and checks which
// signals it raises and in what order. The fixture registers a journal on the two signals, so an
// expectation is a list of short words in firing order. A snapshot takes three steps: hand over
// the previous state, change the entity, then tell the facade the snapshot has arrived. The tests
// share no state, as gtest builds a new fixture for each.
struct Journal {
    std::vector<std::string> Seen;
    void Readiness() { Seen.push_back("ready"); }
    void Loadout(game::PlayerEntity* const& player) {
        // A null player gets a different word, so a signal raised without its player fails the
        // list comparison instead of passing unnoticed.
        Seen.push_back(player != nullptr ? "loadout" : "loadout?");
    }
};

game::WeaponRef Weapon(std::int32_t id) {
    auto weapon = std::make_shared<data::Weapon>();
    weapon->ID = id;
    return weapon;
}

class PlayerFacadeTest : public ::testing::Test {
protected:
    // The journal is registered before SetEntity, so a signal raised while the entity is being
    // attached would be recorded too. The loadouts are filled in last, straight on the entity the
    // facade already holds.
    PlayerFacadeTest() {
        player = &match.AddPlayer(3, game::GameTeam::Team1);
        facade = &engine::GameObject::Create("Player").AddComponent<PlayerFacade>();
        facade->PlayerReadinessesChangedSignal = readiness;
        facade->LoadoutChangedSignal = loadouts;
        readiness->Register(&journal, &Journal::Readiness);
        loadouts->Register(&journal, &Journal::Loadout);
        facade->SetEntity(*player);
        SetLoadouts({1, 2, 3, 4, 5, 6});
    }
    ~PlayerFacadeTest() override {
        readiness->UnRegister(&journal, &Journal::Readiness);
        loadouts->UnRegister(&journal, &Journal::Loadout);
    }

    // Ids are taken in pairs, one pair per loadout: {1, 2, 3, 4} gives two loadouts, and an odd id
    // at the end is dropped.
    void SetLoadouts(const std::vector<std::int32_t>& ids) {
        player->Loadouts.clear();
        for (std::size_t i = 0; i + 1 < ids.size(); i += 2)
            player->Loadouts.push_back({Weapon(ids[i]), Weapon(ids[i + 1])});
    }

    // One snapshot: the previous state handed over, the entity changed as the new state would, then the
    // snapshot call.
    std::vector<std::string> Snapshot(const std::optional<game::PlayerEntityNetState>& previous,
                                      bool readyNow, const std::vector<std::int32_t>& loadoutsNow) {
        // Cleared first because the table of cases runs on one fixture; words left from the case
        // before would otherwise count here.
        journal.Seen.clear();
        // Stays at its defaults: the new values reach the facade through the entity alone.
        game::PlayerEntityNetState next;
        facade->OnPreSnapshotReceived(previous ? &*previous : nullptr, next);
        player->SetIsReady(readyNow);
        SetLoadouts(loadoutsNow);
        facade->OnSnapshotReceived();
        return journal.Seen;
    }

    // The six ids follow the order of SetLoadouts, so loadout i has its weapons at 2i and 2i + 1.
    static game::PlayerEntityNetState State(bool ready, std::array<std::uint16_t, 6> ids) {
        game::PlayerEntityNetState state;
        state.IsReady = ready;
        state.LoadoutWeaponIDs = ids;
        return state;
    }

    // Declared first so that it is destroyed last, after the match and the signals.
    engine::Engine engine;
    ClientMatch match;
    std::shared_ptr<online::PlayerReadinessesChangedSignal> readiness =
        std::make_shared<online::PlayerReadinessesChangedSignal>();
    std::shared_ptr<online::LoadoutChangedSignal> loadouts = std::make_shared<online::LoadoutChangedSignal>();
    game::PlayerEntity* player = nullptr;
    // Borrowed from its game object: once the object is destroyed and the engine has stepped, this
    // pointer must not be used.
    PlayerFacade* facade = nullptr;
    Journal journal;
};

TEST_F(PlayerFacadeTest, EachChangeFiresOnceOnTheSnapshotThatCarriesItReadinessFirst) {
    using Seen = std::vector<std::string>;
    const std::vector<std::int32_t> same{1, 2, 3, 4, 5, 6};
    // Each row differs from its previous state only in what it names. In "both", the flag goes
    // from false to true and the fourth id from 8 to 4, and readiness must come first.
    const struct {
        const char* what;
        std::optional<game::PlayerEntityNetState> previous;
        bool readyNow;
        std::vector<std::int32_t> loadoutsNow;
        Seen expected;
    } cases[] = {
        {"the first snapshot", std::nullopt, false, same, Seen{"ready", "loadout"}},
        {"nothing changed", State(false, {1, 2, 3, 4, 5, 6}), false, same, Seen{}},
        {"only the ready flag", State(false, {1, 2, 3, 4, 5, 6}), true, same, Seen{"ready"}},
        {"only the last weapon", State(true, {1, 2, 3, 4, 5, 9}), true, same, Seen{"loadout"}},
        {"only the first weapon", State(true, {7, 2, 3, 4, 5, 6}), true, same, Seen{"loadout"}},
        {"both", State(false, {1, 2, 3, 8, 5, 6}), true, same, Seen{"ready", "loadout"}},
        {"two loadouts only", State(false, {1, 2, 3, 4, 0, 0}), false, {1, 2, 3, 4}, Seen{"loadout"}},
        {"a weapon where the previous state had none", State(false, {1, 2, 3, 4, 5, 0}), false, same,
         Seen{"loadout"}},
    };
    // The row with two loadouts expects a signal although its last two previous ids are 0: a
    // loadout that is absent altogether is not treated like one whose weapon is null, which the
    // steps after this loop cover.
    for (const auto& c : cases)
        EXPECT_EQ(Snapshot(c.previous, c.readyNow, c.loadoutsNow), c.expected) << c.what;

    // A slot without a weapon record compares as id 0.
    journal.Seen.clear();
    game::PlayerEntityNetState next;
    const game::PlayerEntityNetState previous = State(false, {1, 2, 3, 4, 5, 0});
    facade->OnPreSnapshotReceived(&previous, next);
    player->SetIsReady(false);
    SetLoadouts({1, 2, 3, 4, 5, 6});
    // Snapshot() can't be used here, because the weapon has to be removed after the loadouts are
    // set and before the facade compares. Loadouts[2].SecondaryWeapon matches index 5 of the ids,
    // where the previous state holds 0, so nothing may fire.
    player->Loadouts[2].SecondaryWeapon = nullptr;
    facade->OnSnapshotReceived();
    EXPECT_TRUE(journal.Seen.empty());
}

TEST_F(PlayerFacadeTest, SpawnAndDespawnAnnounceReadinessAndTheFacadeGoesWithItsEntity) {
    facade->OnEntitySpawned();
    // The whole journal is compared without clearing it first, which also proves that attaching
    // the entity in the fixture raised nothing.
    EXPECT_EQ(journal.Seen, std::vector<std::string>{"ready"});
    EXPECT_TRUE(facade->IsReady() == player->IsReady());
    EXPECT_EQ(facade->Team(), game::GameTeam::Team1);

    // Taken while the object still exists, so that its end can be observed without touching the
    // facade pointer.
    const engine::ObjectRef<engine::GameObject> object(&facade->GetGameObject());
    journal.Seen.clear();
    facade->OnEntityDespawned();
    EXPECT_EQ(journal.Seen, std::vector<std::string>{"ready"});
    EXPECT_EQ(facade->Entity(), nullptr);
    EXPECT_FALSE(facade->IsReady());
    engine.Step(0.016f);
    EXPECT_FALSE(object);
}

TEST_F(PlayerFacadeTest, PlayersAndBotsAreItsEntitiesAndPawnsAreNot) {
    EXPECT_TRUE(facade->SupportsEntityType(typeid(game::PlayerEntity)));
    EXPECT_TRUE(facade->SupportsEntityType(typeid(game::BotPlayerEntity)));
    EXPECT_FALSE(facade->SupportsEntityType(typeid(game::PawnEntity)));
}

// The netcode service's table of facades, as far as a player facade touches it.
class FacadeTable final : public skyrend::test::NullVireoService {
public:
    void UnregisterFacade(vireo::INetworkedEntity& entity) override { Unregistered.push_back(&entity); }
    // Holds addresses for comparison only; they are never dereferenced, so an entity may be gone
    // by the time the list is checked.
    std::vector<const vireo::INetworkedEntity*> Unregistered;
};

TEST_F(PlayerFacadeTest, MissingServicesAreReportedAtInitialisation) {
    skyrend::test::RecordingLog log;
    zarvo::GlobalLogger::Set(&log);
    facade->Initialize();  // the fixture gives it its two signals only
    // Both the texts and their order are compared, so a report added or moved in Initialize shows
    // up here.
    EXPECT_EQ(log.Texts(), (std::vector<std::string>{"Vireo Service not injected!",
                                                     "SkyrendClientService not injected!"}));
    log.Clear();
    engine::GameObject::Create("Bare").AddComponent<PlayerFacade>().Initialize();
    EXPECT_EQ(log.Texts(), (std::vector<std::string>{"Vireo Service not injected!",
                                                     "PlayerReadinessesChangedSignal not injected!",
                                                     "SkyrendClientService not injected!"}));
    // The global logger holds the address of a local, so it has to be released before this scope
    // ends. The checks above are EXPECTs, which let the test run on to this line even when they
    // fail.
    zarvo::GlobalLogger::ClearIfCurrent(&log);
}

TEST_F(PlayerFacadeTest, AFacadeGoingWithItsSceneLeavesTheTableOnlyWhileItsEntityLives) {
    auto table = std::make_shared<FacadeTable>();
    facade->VireoService = table;
    auto gone = std::make_unique<game::PlayerEntity>();
    PlayerFacade& orphan = engine::GameObject::Create("Orphan").AddComponent<PlayerFacade>();
    orphan.VireoService = table;
    orphan.SetEntity(*gone);
    // The entity dies while the orphan is still attached to it, so the orphan's teardown must
    // notice this without reading the entity.
    gone.reset();  // the match went first

    engine::Object::Destroy(facade->GetGameObject());
    engine::Object::Destroy(orphan.GetGameObject());
    engine.Step(0.016f);
    // Both facades share one table, so a call from the orphan would add a second pointer and fail
    // the comparison.
    EXPECT_EQ(table->Unregistered, (std::vector<const vireo::INetworkedEntity*>{player}));
}

}  // namespace
}  // namespace skyrend::presentation::test
