/*
 * Checks how a session entity is filled from configuration, how it crosses the wire and what a
 * reset leaves behind. The builder writes straight into the session it was given, so the tests
 * apply room, mode, server or dynamic values and then read the session's fields. Order matters:
 * the mutator already on the session steers what later calls write, and dynamic parameters come
 * last because they override. The net state tests pack a state, read it back and copy a server
 * session into a client one.
 */
#include <gtest/gtest.h>

#include "game/core/CoreTestSupport.h"
#include "game/core/SessionBuilder.h"
#include "game/core/SessionEntity.h"
#include "netcode/io/DataWriteMeasurer.h"

namespace skyrend::game {
namespace {

// The builder keeps working on the session passed to its constructor, so session has to be
// declared before builder: members are initialised in declaration order, and the reverse would
// hand over an unset pointer.
class SessionBuilderTest : public ::testing::Test {
protected:
    SessionBuilderTest() : session(vireo::ObjectPool<SessionEntity>::Get()), builder(session.get()) {
        config.ID = 4;
        config.RunForce = 11;
        config.ShieldMax = 75;
        config.PlayerSize = 0.6f;
        config.WeaponForceScale = 1.1f;
        config.Gravity = -20;
        mode.ID = 3;
        mode.Key = "DUEL";
        mode.TimeLimit = 5;
        mode.GoalLimit = 15;
        mode.MaxRounds = 3;
    }
    vireo::Pooled<SessionEntity> session;
    SessionBuilder builder;
    data::RoomConfig config;
    data::GameMode mode;
};

// The mode's limit of 5 is in minutes and the session counts seconds, hence 5 * 60 = 300.
TEST_F(SessionBuilderTest, RoomConfigurationAndModeRecord) {
    builder.ApplyRoomConfig(config);
    builder.ApplyModeInfo(mode);
    EXPECT_EQ(session->RoomConfigID, 4);
    EXPECT_EQ(session->RunForce, 11.0f);
    EXPECT_EQ(session->ShieldMax, 75.0f);
    EXPECT_EQ(session->PlayerRadius, 0.6f);
    EXPECT_EQ(session->WeaponForceScale, 1.1f);
    EXPECT_EQ(session->PerkChargeMultiplier, 1);
    EXPECT_EQ(session->ModeID, 3);
    EXPECT_EQ(session->TimeLimitSeconds, 300);
    EXPECT_EQ(session->GoalLimit, 15);
    EXPECT_EQ(session->MaxRounds, 3);
    // The fixture assigns no fuel cap, powerup setting or goal type, so these three values pin
    // what the builder leaves on the session when the inputs don't set them.
    EXPECT_EQ(session->FuelCap, 25);
    EXPECT_EQ(session->PowerupSetting, PowerupSetting::DefensiveOnly);
    EXPECT_EQ(session->GoalType, GameModeGoalType::Kills);
}

TEST_F(SessionBuilderTest, FillBotsFollowsCustomUnlessOverridden) {
    // Both passes reuse one session, so the second has to overwrite the first one's result. The
    // loop ends on custom = true with FillBots false, which means the later true can only come
    // from the dynamic flag.
    for (bool custom : {false, true}) {
        builder.ApplyServerParameters(
            RoomParameters{.IsCustom = custom, .Tickrate = 60, .Timestep = 1.0f / 60});
        EXPECT_EQ(session->FillBots, !custom);
        EXPECT_EQ(session->Tickrate, 60);
    }
    DynamicSessionParameters dynamic;
    dynamic.HasFillBots = true;
    dynamic.FillBots = true;
    builder.ApplyDynamicParameters(dynamic);
    EXPECT_TRUE(session->FillBots);
}

// The forced scale has to win on two routes: with the mutator already on the session when the room
// config is applied, and with the mutator arriving afterwards through dynamic parameters.
TEST_F(SessionBuilderTest, MicroForcesTheWeaponForceScale) {
    session->MutatorType = MutatorType::Micro;
    builder.ApplyRoomConfig(config);
    EXPECT_EQ(session->WeaponForceScale, SessionBuilder::MicroWeaponForceScale);

    // Going back to None and reapplying the config puts the plain 1.1 back first. Without this
    // step the 1.4 expected below could be left over from the first half.
    session->MutatorType = MutatorType::None;
    builder.ApplyRoomConfig(config);
    DynamicSessionParameters dynamic;
    dynamic.HasMutatorType = true;
    dynamic.MutatorType = MutatorType::Micro;
    builder.ApplyDynamicParameters(dynamic);
    EXPECT_EQ(session->WeaponForceScale, 1.4f);
    EXPECT_EQ(session->MutatorType, MutatorType::Micro);
}

TEST_F(SessionBuilderTest, MutatorFiltersThePowerupSetting) {
    struct Case {
        MutatorType Mutator;
        const char* Key;
        PowerupSetting Expected;
    };
    // Camouflaged appears twice because the result depends on the mode key as well: FFA keeps
    // defensive powerups while SV ends with none. The session is shared by the cases, so the
    // setting must be worked out afresh on each ApplyModeInfo.
    for (const Case& c : {Case{MutatorType::Instagib, "FFA", PowerupSetting::AllOff},
                          Case{MutatorType::Transfusion, "BB", PowerupSetting::AllOff},
                          Case{MutatorType::Camouflaged, "FFA", PowerupSetting::DefensiveOnly},
                          Case{MutatorType::Camouflaged, "SV", PowerupSetting::AllOff},
                          Case{MutatorType::None, "TDM", PowerupSetting::AllOn}}) {
        // The mutator must be on the session before ApplyModeInfo runs, since that call reads it
        // while choosing the powerup setting.
        session->MutatorType = c.Mutator;
        mode.Key = c.Key;
        builder.ApplyModeInfo(mode);
        EXPECT_EQ(session->PowerupSetting, c.Expected) << c.Key;
    }
}

TEST_F(SessionBuilderTest, DynamicParametersOverrideWhatTheyFlag) {
    builder.ApplyModeInfo(mode);
    session->Skillz = true;
    session->Seed = 77;
    session->PauseOnDisconnect = true;
    // A default-constructed parameter set carries no flags. Fields guarded by a flag survive it,
    // while unguarded ones such as the seed are overwritten with defaults, so 77 becomes 0.
    builder.ApplyDynamicParameters(DynamicSessionParameters{});
    EXPECT_EQ(session->TimeLimitSeconds, 300);  // not flagged: kept
    EXPECT_FALSE(session->Skillz);              // copied whatever the flags say
    EXPECT_EQ(session->Seed, 0);
    EXPECT_FALSE(session->PauseOnDisconnect);

    DynamicSessionParameters dynamic;
    dynamic.HasDurationSeconds = true;
    dynamic.DurationSeconds = 90;
    dynamic.HasPowerupSetting = true;
    dynamic.PowerupSetting = PowerupSetting::OffensiveOnly;
    dynamic.MutatorType = MutatorType::Camouflaged;  // not flagged, still filters the powerups
    dynamic.HasKillScoreMultiplier = true;
    dynamic.KillScoreMultiplier = 2.5f;
    dynamic.Seed = 12;
    // OffensiveOnly is requested, but Camouflaged filters it down to DefensiveOnly. The mutator
    // itself isn't flagged, so the session still reports None afterwards.
    builder.ApplyDynamicParameters(dynamic);
    EXPECT_EQ(session->TimeLimitSeconds, 90);
    EXPECT_EQ(session->PowerupSetting, PowerupSetting::DefensiveOnly);
    EXPECT_EQ(session->MutatorType, MutatorType::None);
    EXPECT_EQ(session->KillScoreMultiplier, 2.5f);
    EXPECT_EQ(session->Seed, 12);
}

TEST(SessionEntityNetStateTest, WireFormsRoundTrip) {
    SessionEntityNetState state;
    state.IsCustom = true;
    state.Tickrate = 30;
    state.SetTimestep(1.0f / 30.0f);
    state.ModeID = 3;
    state.MapID = -2;
    // The timestep travels as a whole number of ten-thousandths of a second: 1/30 s is 333.3 and
    // is stored as 333, which reads back as 0.0333.
    EXPECT_EQ(state._Timestep, 333);
    EXPECT_FLOAT_EQ(state.Timestep(), 0.0333f);
    SessionEntityNetState sixty;
    sixty.SetTimestep(1.0f / 60.0f);
    // 1/60 s is 166.7 units, so 167 shows rounding to the nearest unit; truncation would give 166.
    EXPECT_EQ(sixty._Timestep, 167);

    const auto full = test::WrittenBytes([&](vireo::IDataWriter& w) { state.Serialize(w); });
    auto reader = vireo::DataReader::Get(full, static_cast<std::int32_t>(full.size()));
    SessionEntityNetState read;
    read.Deserialize(*reader);
    EXPECT_TRUE(read.IsCustom);
    EXPECT_EQ(read._Timestep, 333);
    EXPECT_EQ(read.MapID, -2);

    vireo::DataWriteMeasurer measurer;
    // Passing the state as its own baseline means no field differs, which gives the size of a
    // delta with nothing to report.
    state.DeltaSerialize(static_cast<const vireo::ISerializable&>(state), measurer);
    EXPECT_EQ(measurer.BitsWritten(), 16);  // 3 bools and 13 unchanged bits
}

TEST(SessionEntityTest, ClientTakesTheReplicatedFields) {
    auto server = vireo::ObjectPool<SessionEntity>::Get();
    server->MaxPlayers = 8;
    server->Timestep = 1.0f / 30.0f;
    server->MutatorType = MutatorType::Submerged;
    server->TimeLimitSeconds = 420;
    server->RunForce = 99;  // a tunable: not replicated
    const vireo::Pooled<vireo::ISerializable> state = server->GetState(nullptr, true);
    auto client = vireo::ObjectPool<SessionEntity>::Get();
    // SetState receives the snapshot by reference, so the pooled handle above has to stay alive
    // across this call.
    client->SetState(*state, 0.0);
    EXPECT_EQ(client->MaxPlayers, 8);
    EXPECT_EQ(client->MutatorType, MutatorType::Submerged);
    EXPECT_EQ(client->TimeLimitSeconds, 420);
    // The client gets the rounded wire value, so its timestep is 0.0333 and not exactly the
    // server's 1/30.
    EXPECT_FLOAT_EQ(client->Timestep, 0.0333f);
    EXPECT_EQ(client->RunForce, 0.0f);
}

}  // namespace
}  // namespace skyrend::game

namespace skyrend::game {
namespace {

TEST(SessionEntityTest, APooledSessionForgetsItsMatch) {
    auto session = vireo::ObjectPool<SessionEntity>::Get();
    session->MutatorType = MutatorType::Transfusion;
    session->WeaponForceScale = 1.4f;
    session->TimeLimitSeconds = 60;
    session->Reset();  // what the pool does when the session comes back
    EXPECT_EQ(session->MutatorType, MutatorType::None);
    EXPECT_EQ(session->WeaponForceScale, 0.0f);
    EXPECT_EQ(session->TimeLimitSeconds, 0);
    // A multiplier resets to 1, the neutral factor, where the other numbers here go back to 0.
    EXPECT_EQ(session->KillScoreMultiplier, 1.0f);
}

}  // namespace
}  // namespace skyrend::game
