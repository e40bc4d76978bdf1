/*
 * Fires the pickup signals at a PickupService and compares the lines written by a recording sound
 * service with the sounds expected. The fixture keeps shared pointers to the signals, the log and
 * the sounds, so a test fires and reads the same objects it handed to the service. One service
 * goes through a table of cases and is then disposed, after which the signals must stay silent.
 * The second test passes null collaborators and reads the reports in the log.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/audio/AudioEvent.h"
#include "app/content/VisualDataRecords.h"
#include "game/entities/PlayerEntity.h"
#include "presentation/world/PickupService.h"
#include "support/FakeVisualData.h"
#include "support/RecordingLog.h"
#include "support/RecordingSounds.h"

namespace skyrend::presentation::test {
namespace {

using game::SpawnItemType;
using Trace = std::vector<std::string>;

using skyrend::test::RecordingSounds;

// The health pickup's record with its four sounds; no other pickup has one.
std::shared_ptr<skyrend::test::FakeVisualData> HealthRecord() {
    auto visuals = std::make_shared<skyrend::test::FakeVisualData>();
    // The key is the enum value as an int, so a lookup for another kind, such as Shields, finds
    // nothing.
    visuals->Pickups[static_cast<int>(SpawnItemType::Health)] =
        std::make_shared<app::PickupVisualData>(app::ParseVisualRecord<app::PickupVisualData>(
            R"({"_pickUpType": 0, "_name": "Health", "_pickupSpawned": {"_name": "spawned"},
                "_pickupDropped": {"_name": "dropped"}, "_pickupGrabbed": {"_name": "grabbed"},
                "_pickupDespawned": {"_name": "despawned"}})"));
    return visuals;
}

class PickupServiceTest : public ::testing::Test {
protected:
    std::shared_ptr<skyrend::test::RecordingLog> _log = std::make_shared<skyrend::test::RecordingLog>();
    std::shared_ptr<online::PickupDespawnedSignal> _despawned =
        std::make_shared<online::PickupDespawnedSignal>();
    std::shared_ptr<online::PickupSpawnedSignal> _spawned = std::make_shared<online::PickupSpawnedSignal>();
    std::shared_ptr<RecordingSounds> _sounds = std::make_shared<RecordingSounds>();
    game::PlayerEntity _player;
};

// A trace line holds the sound's name, the position and, when the local flag is set, a last word:
// {5, 6} with the flag true gives "play grabbed at 5,6 local".
TEST_F(PickupServiceTest, SoundsFollowWhoTookThePickup) {
    PickupService service(_log, _despawned, _spawned, _sounds, HealthRecord());
    const struct {
        const char* name;
        std::function<void()> fire;
        Trace played;
    } cases[] = {
        {"a fresh pickup",
         [&] {
             _spawned->Fire(SpawnItemType::Health, {3.0f, 4.0f}, false);
         },
         {"play spawned at 3,4"}},
        {"a dropped pickup",
         [&] {
             _spawned->Fire(SpawnItemType::Health, {3.0f, 4.0f}, true);
         },
         {"play dropped at 3,4"}},
        {"taken by the local player",
         [&] {
             _despawned->Fire({&_player, SpawnItemType::Health, true, {5.0f, 6.0f}, 0});
         },
         {"play grabbed at 5,6 local"}},
        {"taken by another player",
         [&] {
             // With a player given, the flag decides: true plays the grabbed sound, false plays
             // nothing.
             _despawned->Fire({&_player, SpawnItemType::Health, false, {5.0f, 6.0f}, 0});
         },
         {}},
        {"expired",
         [&] {
             // A null player means nobody took the pickup, so the despawned sound plays whatever
             // the flag says; the flag only marks it as local.
             _despawned->Fire({nullptr, SpawnItemType::Health, false, {7.0f, 8.0f}, 0});
         },
         {"play despawned at 7,8"}},
        {"expired near the local player",
         [&] {
             _despawned->Fire({nullptr, SpawnItemType::Health, true, {7.0f, 8.0f}, 0});
         },
         {"play despawned at 7,8 local"}},
        {"a pickup without a record",
         [&] {
             _spawned->Fire(SpawnItemType::Shields, {0.0f, 0.0f}, false);
         },
         {}},
    };
    for (const auto& c : cases) {
        // The cases share one recording, so the lines of the case before must go first.
        _sounds->Clear();
        c.fire();
        EXPECT_EQ(_sounds->Lines(), c.played) << c.name;
    }

    // The signals outlive this call and are fired again below, so silence shows that both
    // subscriptions ended.
    service.Dispose();
    _sounds->Clear();
    _spawned->Fire(SpawnItemType::Health, {3.0f, 4.0f}, false);
    _despawned->Fire({nullptr, SpawnItemType::Health, false, {7.0f, 8.0f}, 0});
    EXPECT_TRUE(_sounds->Lines().empty()) << "no longer listening";
}

TEST_F(PickupServiceTest, MissingCollaboratorsAreReported) {
    PickupService service(_log, nullptr, nullptr, nullptr, HealthRecord());
    // The texts are compared as a sequence: one for each null argument, in this order.
    EXPECT_EQ(_log->Texts(), (Trace{"Pickup signal not found!", "Pickup spawned signal not found!",
                                    "Audio service not found!"}));
}

}  // namespace
}  // namespace skyrend::presentation::test
