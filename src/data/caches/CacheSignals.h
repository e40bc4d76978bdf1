#pragma once
// The application signals the remote cache listens to or fires.
//  - RTNEventReceivedSignal: one real-time notification, with its event name and its decoded record
//    (monostate when its data did not fit), fired by the notification service.
//  - ApplicationPausedSignal, ApplicationReloadSignal: the lifecycle signals (ApplicationSignals.h).
//  - ChallengeProgressChangedSignal: the challenge views refresh on it.

#include <string>
#include <variant>

#include "data/caches/ApplicationSignals.h"
#include "data/webservices/InboxData.h"
#include "data/webservices/SquadPayloads.h"
#include "data/webservices/UserPresenceData.h"
#include "foundation/signals/Signal.h"

namespace skyrend::data {

// The decoded record of a notification; monostate when its data did not fit.
using RTNRecord =
    std::variant<std::monostate, UserPresenceUpdate, FriendRemovedData, InboxData, GameInviteExpiredData,
                 PartyInviteData, PartyInviteCancelledData, AskToJoinReceivedData, AskToJoinCancelledData,
                 ChallengeProgressChangedResponse, NewInstallReceivedData>;

class RTNEventReceivedSignal : public zarvo::Signal<std::string, RTNRecord> {};
class ChallengeProgressChangedSignal : public zarvo::Signal<> {};

}  // namespace skyrend::data
