/*
 * Stress-tests DataService by letting reader threads query it while the main thread keeps
 * switching between two documents. The readers compare what they get with the values that either
 * document could give and count mismatches in atomics, which are judged after the threads have
 * joined. A single lookup must be consistent in itself, but two successive lookups may come from
 * different documents.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

#include "data/staticdata/DataService.h"
#include "data/staticdata/DataServiceFixture.h"

namespace skyrend::data {
namespace {

// Room threads read the service every tick while the main thread configures it: every answer must come
// whole from one document or the other.
TEST(DataServiceConcurrencyTest, EightReadersSeeConsistentTablesWhileConfigureRuns) {
    constexpr int ReaderCount = 8;
    constexpr int ConfigureRounds = 300;
    // Differs from the fixture wherever the readers look: stock damage 70 instead of 50, three
    // maps instead of two, two map IDs for mode 2 instead of three, and another badge name.
    constexpr const char* Other = R"({
        "weapontypes": [{"id": 100, "is_primary": true}],
        "weapons": [{"id": 1, "weapon_type_id": 100, "rarity_id": 0, "damage": 70},
                    {"id": 2, "weapon_type_id": 100, "rarity_id": 3}],
        "gamemodes": [{"id": 2, "map_list": "8,9"}],
        "maps": [{"id": 8}, {"id": 9}, {"id": 10}],
        "badges": [{"id": 5, "name": "other"}]
    })";

    DataService service(std::make_shared<skyrend::test::RecordingLog>());
    auto fixture = test::ParseFixture();
    service.Configure(fixture);

    std::atomic<bool> done{false};
    std::atomic<int> inconsistencies{0};
    std::atomic<long> reads{0};
    std::vector<std::thread> readers;
    for (int r = 0; r < ReaderCount; ++r) {
        readers.emplace_back([&] {
            while (!done.load(std::memory_order_relaxed)) {
                if (auto weapon = service.GetWeapon(2)) {
                    const int damage = weapon->ApplyUpgrades(3)->Damage;
                    // Weapon 2 takes its damage from its stock weapon, so level 3 gives 50 * 1.3 =
                    // 65 or 70 * 1.3 = 91. Another number would mean a row that is only half
                    // linked.
                    if (damage != 65 && damage != 91) ++inconsistencies;
                }
                if (auto weapons = service.Weapons()) {
                    for (const auto& weapon : *weapons) {
                        // Type 100 has a rarity-0 weapon in both documents, so a missing stock
                        // link would mean that the list became visible before its links were set.
                        if (weapon && weapon->WeaponTypeID == 100 && !weapon->StockWeapon())
                            ++inconsistencies;
                    }
                }
                if (auto mode = service.GetGameMode(2)) {
                    if (mode->ParsedMapIDs.size() != 3 && mode->ParsedMapIDs.size() != 2) ++inconsistencies;
                }
                if (auto maps = service.Maps()) {
                    if (maps->size() != 2 && maps->size() != 3) ++inconsistencies;
                }
                if (auto badge = service.GetBadge(5)) {
                    if (badge->Name != "first" && badge->Name != "other") ++inconsistencies;
                }
                ++reads;
            }
        });
    }

    for (int round = 0; round < ConfigureRounds; ++round) {
        switch (round % 3) {
            case 0:
                // Passing the same object again makes the service process rows that readers may be
                // holding at that moment.
                service.Configure(fixture);
                break;  // the document in force, again
            case 1:
                service.Configure(ParseRecord<StaticData>(Other));
                break;
            default:
                service.Configure(test::ParseFixture());
                break;
        }
    }
    // Relaxed loads are enough for this flag because it guards no data; the joins make the counts
    // visible below.
    done = true;
    for (auto& reader : readers) reader.join();

    EXPECT_EQ(inconsistencies.load(), 0);
    EXPECT_GT(reads.load(), 0);
}

}  // namespace
}  // namespace skyrend::data
