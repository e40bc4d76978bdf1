/*
 * Holds the signal list as a macro that takes another macro, and expands it into a struct with one
 * shared handle per row. Code that must treat the signals alike defines a small macro for one row,
 * passes it to the list and undefines it again, as the struct below does for its members. A row is
 * therefore the single place to add or remove a signal. The first column has to name a complete
 * signal class wherever the list is used to create objects, which is why the signal headers are
 * included here.
 */
#pragma once
// The signals the client game service fires or listens to, listed once: the list makes the service's set of
// signal handles, the installer's bindings and the tests' full set. Any handle may be empty; the service
// then skips that signal.

#include <memory>

#include "data/caches/ApplicationSignals.h"
#include "netcode/service/VireoSignals.h"
#include "online/client/GameSignals.h"

namespace zarvo {
// A declaration is enough, because the container is only passed by reference here; the source that
// calls it includes the full header.
class IContainer;
}

// X(signal class, member name)
#define SKYREND_CLIENT_SERVICE_SIGNALS(X)                                       \
    X(vireo::JoinedRoomSignal, JoinedRoom)                                      \
    X(vireo::LeftRoomSignal, LeftRoom)                                          \
    X(vireo::EntitySpawnedSignal, EntitySpawned)                                \
    X(vireo::EntityFacadeRemovedSignal, EntityFacadeRemoved)                    \
    X(vireo::PostEntitySpawnedSignal, PostEntitySpawned)                        \
    X(vireo::PostFacadeSpawnedSignal, PostFacadeSpawned)                        \
    X(vireo::RequestJoinSignal, RequestJoin)                                    \
    X(RequestSpectateSignal, RequestSpectate)                                   \
    X(RequestTeamChangeSignal, RequestTeamChange)                               \
    X(vireo::RequestLoadoutSignal, RequestLoadout)                              \
    X(vireo::SendChatMessageSignal, SendChatMessage)                            \
    X(SendChatWindowToggledSignal, SendChatWindowToggled)                       \
    X(vireo::DisconnectedSignal, Disconnected)                                  \
    X(data::ApplicationReloadSignal, ApplicationReload)                         \
    X(MapChangedSignal, MapChanged)                                             \
    X(SendMapVoteCandidateRequestSignal, SendMapVoteCandidateRequest)           \
    X(SendMapVoteSignal, SendMapVote)                                           \
    X(vireo::CozyBarPressedSignal, CozyBarPressed)                              \
    X(GameStateChangedSignal, GameStateChanged)                                 \
    X(InGameAnimatedEmojiButtonPressedSignal, InGameAnimatedEmojiButtonPressed) \
    X(PostGameTickSignal, PostGameTick)                                         \
    X(PickupSpawnScheduledSignal, PickupSpawnScheduled)                         \
    X(PostJoinRoomSignal, PostJoinRoom)                                         \
    X(SpectateListChangedSignal, SpectateListChanged)                           \
    X(ChatMessageReceivedSignal, ChatMessageReceived)                           \
    X(JoinRequestDeniedSignal, JoinRequestDenied)                               \
    X(JoinRequestGrantedSignal, JoinRequestGranted)                             \
    X(SpectateRequestDeniedSignal, SpectateRequestDenied)                       \
    X(SpectateRequestGrantedSignal, SpectateRequestGranted)                     \
    X(GameKillAwardSignal, GameKillAward)                                       \
    X(GameMedalSignal, GameMedal)                                               \
    X(SpreeStartedSignal, SpreeStarted)                                         \
    X(SpreeEndedSignal, SpreeEnded)                                             \
    X(PawnKilledSignal, PawnKilled)                                             \
    X(PawnDamagedSignal, PawnDamaged)                                           \
    X(PickupDespawnedSignal, PickupDespawned)                                   \
    X(ChatWindowToggledSignal, ChatWindowToggled)                               \
    X(JumperHitSignal, JumperHit)                                               \
    X(AirstrikeStartedSignal, AirstrikeStarted)                                 \
    X(MapVoteCandidateResponseSignal, MapVoteCandidateResponse)                 \
    X(MapVotesUpdatedSignal, MapVotesUpdated)                                   \
    X(BountyCompletedSignal, BountyCompleted)                                   \
    X(BountyLostSignal, BountyLost)                                             \
    X(BountyAvailableSignal, BountyAvailable)                                   \
    X(PerkActivatedSignal, PerkActivated)                                       \
    X(PickupSpawnsCancelledSignal, PickupSpawnsCancelled)                       \
    X(BombPickedUpSignal, BombPickedUp)                                         \
    X(BombDroppedSignal, BombDropped)                                           \
    X(BombResetSignal, BombReset)                                               \
    X(BombExplodedSignal, BombExploded)                                         \
    X(BombScoredSignal, BombScored)                                             \
    X(LoadoutUsedSignal, LoadoutUsed)                                           \
    X(OptInVotesUpdatedSignal, OptInVotesUpdated)                               \
    X(EmojiMessageReceivedSignal, EmojiMessageReceived)                         \
    X(ChallengeProgressGameplaySignal, ChallengeProgressGameplay)               \
    X(PortalEnterSignal, PortalEnter)                                           \
    X(PortalExitSignal, PortalExit)                                             \
    X(LocalPawnCreatedSignal, LocalPawnCreated)                                 \
    X(PawnFacadeCreatedSignal, PawnFacadeCreated)                               \
    X(PickupSpawnedSignal, PickupSpawned)                                       \
    X(PlayerCreatedSignal, PlayerCreated)                                       \
    X(LocalPawnDestroyedSignal, LocalPawnDestroyed)                             \
    X(PlayerDestroyedSignal, PlayerDestroyed)                                   \
    X(PredictedProjectileSpawnedSignal, PredictedProjectileSpawned)             \
    X(vireo::ReconnectingSignal, Reconnecting)                                  \
    X(vireo::ReconnectedSignal, Reconnected)                                    \
    X(RoundStatsReceivedSignal, RoundStatsReceived)                             \
    X(ManualPauseRequestedSignal, ManualPauseRequested)                         \
    X(ManualResumeRequestedSignal, ManualResumeRequested)

namespace skyrend::online {

// A default-constructed set has every handle empty, so a caller can fill in just the signals it
// needs. Copying the struct copies the shared pointers, not the signals: both copies then fire and
// listen on the same objects, and a signal lives until its last holder lets go of it.
struct ClientServiceSignals {
// Turns one row into one member. The row X(vireo::JoinedRoomSignal, JoinedRoom) becomes
// std::shared_ptr<vireo::JoinedRoomSignal> JoinedRoom. Member names must be unique within the list
// or the struct does not compile.
#define SKYREND_SIGNAL_MEMBER(Type, Name) std::shared_ptr<Type> Name;
    // Rows without a prefix, such as RequestSpectateSignal, are looked up where the list is
    // expanded, so it has to be expanded inside this namespace or where those names are visible.
    // Row order sets the order of the members, and with it the order of values in any positional
    // initialiser, so adding a row at the end disturbs the least. Every row but the last needs its
    // trailing backslash, since the macro ends at the first line without one.
    SKYREND_CLIENT_SERVICE_SIGNALS(SKYREND_SIGNAL_MEMBER)
#undef SKYREND_SIGNAL_MEMBER

    // Every signal made anew (tests and stand-alone use).
    static ClientServiceSignals MakeAll();
    // The ones bound in `container`.
    static ClientServiceSignals Resolve(zarvo::IContainer& container);
};

}  // namespace skyrend::online
