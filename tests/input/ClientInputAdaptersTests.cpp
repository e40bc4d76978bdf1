#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "input/ClientInputAdapters.h"
#include "support/online/FakeClientPawn.h"

namespace skyrend::input {
namespace {

struct HeardLocks {
    std::vector<std::optional<std::int32_t>> ids;
    void OnLock(const std::optional<std::int32_t>& id) { ids.push_back(id); }
};

// Each lock the auto-aim announces goes out as the locked pawn's player id, and none as none.
TEST(ClientAutoAimPawnsTest, EachAnnouncedLockGoesOutAsThePlayerIdOfThePawn) {
    auto signal = std::make_shared<AutoAimTargetUpdatedSignal>();
    HeardLocks heard;
    signal->AddListener({&heard, &HeardLocks::OnLock});
    ClientAutoAimPawns world(nullptr, signal);
    online::test::FakeClientPawn enemy;
    enemy.Player = 6;

    world.AutoAimTargetUpdated(&enemy);
    EXPECT_EQ(world.Target(), &enemy);
    world.AutoAimTargetUpdated(nullptr);
    EXPECT_EQ(world.Target(), nullptr);
    EXPECT_EQ(heard.ids, (std::vector<std::optional<std::int32_t>>{6, std::nullopt}));

    ClientAutoAimPawns(nullptr).AutoAimTargetUpdated(&enemy);  // nobody to tell
    EXPECT_EQ(heard.ids.size(), 2u);
}

}  // namespace
}  // namespace skyrend::input
