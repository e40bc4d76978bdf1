#pragma once
// Signals of the matchmaking service.

#include <optional>
#include <string>

#include "foundation/signals/Signal.h"

namespace skyrend::online {

enum class MatcherState : std::int32_t {
    Idle = 0,
    InitialPinging = 1,
    WaitingForVireo = 2,
    WaitingForParty = 3,
    CreatingTicket = 4,
    Restoring = 5,
    Matching = 6,
    GettingServer = 7,
    Connecting = 8,
    CreatingCustomGameSession = 9,
    DeletingSelfFromTicket = 10,
};

class MatcherStateChangedSignal : public zarvo::Signal<MatcherState> {};
class MatcherTicketPolledSignal : public zarvo::Signal<> {};
// The translated reason, or none when the player cancelled.
class RequestingGameFailedSignal : public zarvo::Signal<std::optional<std::string>> {};
class MatchmakingExitButtonPressedSignal : public zarvo::Signal<> {};

}  // namespace skyrend::online
