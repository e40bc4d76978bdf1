// The round-stats message: the result, the record the end-of-round screens read, the profile as it was
// before the match's inventory updates, the accrued shards and valor, and the alert for a new medal.

#include <gtest/gtest.h>

#include "data/caches/Pathing.h"
#include "data/webservices/ProfileData.h"
#include "data/webservices/RemoteUserPreferences.h"
#include "data/webservices/UserData.h"
#include "online/client/ClientServiceTestSupport.h"
#include "online/client/SignalJournal.h"

namespace skyrend::online::test {
namespace {

using M = game::SkyrendNetworkMessages;

// One inventory change as it travels in the message: a path, a two-bit type code, then the amount.
// Nothing here ties the code to the width of the amount, so each test must pair them itself: code
// 0 goes with an Int32 and code 1 with a double.
struct Update {
    std::string path;
    std::uint32_t code;
    std::function<void(vireo::IDataWriter&)> amount;
};

struct StatsMessage {
    bool won = false, tied = false;
    std::int32_t lastWave = 0;
    std::vector<std::pair<std::int32_t, std::string>> codes;
    std::vector<Update> updates;
};

// Returns a callable that holds its own copy of the message, so it stays valid after the caller's
// temporary is gone. The stream carries no field names: order and width must mirror what the
// handler of MsgRoundStats reads, and one changed write would shift the values after it.
vireo::test::WriteOps Write(const StatsMessage& m) {
    return [m](vireo::IDataWriter& w) {
        w.WriteBool(m.won);
        w.WriteBool(m.tied);
        w.WriteInt32(m.lastWave);
        // Ten counters with the distinct values 10, 20 .. 100, so a value read from the wrong slot
        // is noticed: the first must arrive as Kills (10) and the last as EventBonus (100).
        for (std::int32_t i = 1; i <= 10; ++i) w.WriteInt32(i * 10);  // kills .. event bonus
        // Read back as HasBounty and KilledBounty, followed by 250 as FirstWinXP and 0.15 as
        // SquadSizeBonusXPPercent.
        w.WriteBool(true);
        w.WriteBool(false);
        w.WriteInt32(250);
        w.WriteSingle(0.15f);
        w.WriteSingle(0.05f);
        // Both lists are preceded by a one-byte count, so a test can send at most 255 entries in
        // each; beyond that the count would wrap and no longer match the entries.
        w.WriteByte(std::uint8_t(m.codes.size()));
        for (const auto& [user, code] : m.codes) {
            w.WriteInt32(user);
            w.WriteString(code);
        }
        w.WriteByte(std::uint8_t(m.updates.size()));
        for (const Update& u : m.updates) {
            w.WriteString(u.path);
            w.WriteBits(u.code, 2);
            // An empty function writes nothing after the two bits of the code, which is how an
            // update with an unknown type is sent.
            if (u.amount) u.amount(w);
        }
    };
}

class RoundResultTest : public ::testing::TestWithParam<std::tuple<bool, bool, std::int32_t, RoundResult>> {};

// (won, tied, last wave) -> result
TEST_P(RoundResultTest, WavesThenTiesThenWins) {
    const auto [won, tied, wave, result] = GetParam();
    ClientServiceFixture f;
    f.JoinRoom();
    // The record starts as Invalid, so the result checked afterwards can only come from the
    // message.
    EXPECT_EQ(f.roundStats->RoundResult, RoundResult::Invalid);
    f.vireo->Deliver(game::MessageId(M::MsgRoundStats), Write({won, tied, wave, {}, {}}));
    EXPECT_EQ(f.roundStats->RoundResult, result);
}

// The rows show which input wins: tied together with won gives Tied, and a last wave of 3 together
// with won gives WaveComplete. With no wave and no tie, won alone decides.
INSTANTIATE_TEST_SUITE_P(Results, RoundResultTest,
                         ::testing::Values(std::tuple{true, false, 0, RoundResult::Won},
                                           std::tuple{false, false, 0, RoundResult::Lost},
                                           std::tuple{true, true, 0, RoundResult::Tied},
                                           std::tuple{true, false, 3, RoundResult::WaveComplete}));

// Keeps the ids of medal alerts in order of arrival and drops alerts of other types, so a test can
// compare the whole list.
class AlertCounter {
public:
    std::vector<std::int32_t> Medals;
    void OnAlert(const data::AlertType& type, const std::int32_t& id) {
        if (type == data::AlertType::Medal) Medals.push_back(id);
    }
};

// Joins a room with a profile whose starting values differ from those the messages carry, so old
// and new values can be told apart. The alert service and the client service share one PlayerCache
// and therefore look at the same user data.
class RoundStatsTest : public ::testing::Test {
protected:
    RoundStatsTest() {
        auto user = std::make_shared<data::UserData>();
        user->Profile = std::make_shared<data::ProfileData>();
        user->Profile->Shards = 10;
        user->Profile->Valor = 100;
        user->Profile->Gold = 70;
        user->Profile->BestKills = 12;
        user->Preferences = std::make_shared<data::RemoteUserPreferences>();
        auto medal = [](std::int32_t id, std::int32_t amount) {
            auto m = std::make_shared<data::UserMedalData>();
            m->ID = id;
            m->Amount = amount;
            return m;
        };
        user->Medals = std::vector<std::shared_ptr<data::UserMedalData>>{medal(26, 0), medal(8, 2)};
        cache->UserData = user;
        alerts->PlayerCache = cache;
        alerts->AddAlertAdded(data::AlertService::AlertHandler(&counter, &AlertCounter::OnAlert));
        f.service->PlayerCache = cache;
        f.service->AlertService = alerts;
        f.JoinRoom();
    }
    // Disposing in the body happens while counter still exists. Members are destroyed in reverse
    // order, so counter would otherwise go before the service that was given its address.
    ~RoundStatsTest() override { alerts->Dispose(); }

    ClientServiceFixture f;
    std::shared_ptr<data::PlayerCache> cache =
        std::make_shared<data::PlayerCache>(f.log, std::make_shared<data::Pathing>(f.log), f.dataService);
    std::shared_ptr<data::AlertService> alerts = std::make_shared<data::AlertService>();
    AlertCounter counter;
};

TEST_F(RoundStatsTest, TheRecordKeepsTheProfileFromBeforeTheMatchsUpdates) {
    SignalJournal journal;
    journal.Watch(f.signals.RoundStatsReceived, "RoundStats");
    StatsMessage m;
    m.won = true;
    // User 5 appears twice: the record maps each user to one code, and the later one, CCC,
    // replaces AAA.
    m.codes = {{5, "AAA"}, {6, "BBB"}, {5, "CCC"}};
    m.updates = {
        {"profile.shards", 0, [](vireo::IDataWriter& w) { w.WriteInt32(4); }},
        {"profile.valor", 0, [](vireo::IDataWriter& w) { w.WriteInt32(130); }},
        {"profile.avg_score", 1, [](vireo::IDataWriter& w) { w.WriteDouble(2.5); }},
        {"medals(26).amount", 0, [](vireo::IDataWriter& w) { w.WriteInt32(1); }},
        {"medals(8).amount", 0, [](vireo::IDataWriter& w) { w.WriteInt32(3); }},
    };
    f.vireo->Deliver(game::MessageId(M::MsgRoundStats), Write(m));

    const RoundEndStats& s = *f.roundStats;
    EXPECT_EQ(s.RoundResult, RoundResult::Won);
    EXPECT_EQ(s.Kills, 10);
    EXPECT_EQ(s.EventBonus, 100);
    EXPECT_TRUE(s.HasBounty);
    EXPECT_FALSE(s.KilledBounty);
    EXPECT_EQ(s.FirstWinXP, 250);
    EXPECT_FLOAT_EQ(s.SquadSizeBonusXPPercent, 0.15f);
    EXPECT_EQ(s.PartyInviteCodes, (std::map<std::int32_t, std::string>{{5, "CCC"}, {6, "BBB"}}));
    // The record has to be filled before the updates are applied. The same message sets the shards
    // to 4, yet the previous value must still read 10.
    EXPECT_EQ(s.PreviousShards, 10);
    EXPECT_EQ(s.PreviousGold, 70);
    EXPECT_EQ(s.PreviousBestKills, 12);
    // The double of type code 1 reaches the profile as the float 2.5.
    EXPECT_FLOAT_EQ(cache->UserData->Profile->AverageScore, 2.5f);
    // Amounts in the message are new totals, not increments: 4 replaces the earlier 10.
    EXPECT_EQ(cache->UserData->Profile->Shards, 4);
    // Shards spent during the match lower the accrued count.
    EXPECT_EQ(f.accrued->AccruedShards, -6);
    // Accrued amounts are new total minus old total: 130 - 100 = 30 for valor, and 4 - 10 = -6 for
    // shards.
    EXPECT_EQ(f.accrued->AccruedValor, 30);
    // Medal 26 is new (0 before), medal 8 only went from 2 to 3.
    EXPECT_EQ(counter.Medals, (std::vector<std::int32_t>{26}));
    EXPECT_EQ(journal.Lines, (std::vector<std::string>{"RoundStats ptr"}));
}

// Code 3 is the largest value two bits can hold. The bad update sets the shards from 10 to 0 but
// does not stop the message: with no win, tie or wave, the result is still worked out as Lost.
TEST_F(RoundStatsTest, AnUnknownTypeCodeIsLoggedAndAppliedAsZero) {
    StatsMessage m;
    m.updates = {{"profile.shards", 3, {}}};
    f.vireo->Deliver(game::MessageId(M::MsgRoundStats), Write(m));
    EXPECT_EQ(f.log->Count(zarvo::LogLevel::Error, "Unexpected type code: 3 in item path: profile.shards"),
              1);
    EXPECT_EQ(cache->UserData->Profile->Shards, 0);
    EXPECT_EQ(f.roundStats->RoundResult, RoundResult::Lost);
}

TEST(PlayShardsTest, RefillsByWholeIntervalsUpToTheLimit) {
    // (seconds passed, last, maximum, amount, interval) -> now
    EXPECT_EQ(SkyrendClientService::PlayShards(0, 3, 10, 2, 60), 3);
    // 119 seconds hold one whole interval of 60, so the result is 3 + 1 * 2 = 5; the remaining 59
    // seconds add nothing.
    EXPECT_EQ(SkyrendClientService::PlayShards(119, 3, 10, 2, 60), 5);
    // 100 intervals would give 3 + 200 = 203, which is cut to the maximum of 10.
    EXPECT_EQ(SkyrendClientService::PlayShards(6000, 3, 10, 2, 60), 10);
    // An interval of zero returns the last amount unchanged instead of dividing by it.
    EXPECT_EQ(SkyrendClientService::PlayShards(6000, 3, 10, 2, 0), 3);
}

}  // namespace
}  // namespace skyrend::online::test
