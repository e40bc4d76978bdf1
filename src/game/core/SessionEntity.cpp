/*
 * Carries the session's settings through its life: cleared when the entity is reset, announced to
 * the core on start, and copied to and from the net state for replication. The two copy methods
 * must cover the same fields, or a client would keep an old value for the one left out.
 */
#include "game/core/SessionEntity.h"

#include "game/core/SkyrendGameCore.h"

namespace skyrend::game {

void SessionEntity::Reset() {
    // Assigning through the base reference replaces just the settings part of the object and also
    // restores defaults that are not zero, such as KillScoreMultiplier at 1.0. The entity part is
    // left to the base Reset.
    static_cast<SessionSettings&>(*this) = SessionSettings{};
    LogicalEntity::Reset();
}

void SessionEntity::OnStart() {
    LogicalEntity::OnStart();
    if (SkyrendGameCore* core = GameInstance()) core->RegisterSession(*this);
}

vireo::Pooled<SessionEntityNetState> SessionEntity::GetEntityState(const vireo::IServerClient* client,
                                                                   bool isInitialState) {
    vireo::Pooled<SessionEntityNetState> state = LogicalEntity::GetEntityState(client, isInitialState);
    state->MinPlayers = MinPlayers;
    state->MaxPlayers = MaxPlayers;
    state->MaxSpectators = MaxSpectators;
    state->IsCustom = IsCustom;
    state->IsPrivate = IsPrivate;
    state->AllowSpectatorsPastSkirmish = AllowSpectatorsPastSkirmish;
    state->Tickrate = Tickrate;
    // The setter stores an encoded integer, so the receiver gets the step at the precision of that
    // encoding.
    state->SetTimestep(Timestep);
    state->CustomGameHostUserID = CustomGameHostUserID;
    state->ModeID = ModeID;
    state->MaxRounds = MaxRounds;
    state->TimeLimitSeconds = TimeLimitSeconds;
    state->GoalLimit = GoalLimit;
    state->GoalType = static_cast<std::int32_t>(GoalType);
    state->MapID = MapID;
    state->MutatorID = static_cast<std::int32_t>(MutatorType);
    return state;
}

void SessionEntity::SetEntityState(const SessionEntityNetState& state, double timestamp) {
    LogicalEntity::SetEntityState(state, timestamp);
    MinPlayers = state.MinPlayers;
    MaxPlayers = state.MaxPlayers;
    MaxSpectators = state.MaxSpectators;
    IsCustom = state.IsCustom;
    IsPrivate = state.IsPrivate;
    AllowSpectatorsPastSkirmish = state.AllowSpectatorsPastSkirmish;
    Tickrate = state.Tickrate;
    Timestep = state.Timestep();
    CustomGameHostUserID = state.CustomGameHostUserID;
    ModeID = state.ModeID;
    MaxRounds = state.MaxRounds;
    TimeLimitSeconds = state.TimeLimitSeconds;
    GoalLimit = state.GoalLimit;
    GoalType = static_cast<GameModeGoalType>(state.GoalType);
    MapID = state.MapID;
    // The enum keyword is needed because the member MutatorType hides the type of the same name
    // inside this class.
    MutatorType = static_cast<enum MutatorType>(state.MutatorID);
}

}  // namespace skyrend::game
