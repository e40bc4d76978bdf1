#pragma once
// The application signals the remote cache listens to or fires.
//  - RTNEventReceivedSignal: one real-time notification, with its event name and the payload decoded into
//    the type registered for that name, held as std::shared_ptr<T> (empty when decoding failed).
//  - ApplicationPausedSignal, ApplicationReloadSignal: the lifecycle signals (ApplicationSignals.h).
//  - ChallengeProgressChangedSignal: the challenge views refresh on it.

#include <any>
#include <string>

#include "data/caches/ApplicationSignals.h"
#include "foundation/signals/Signal.h"

namespace skyrend::data {

class RTNEventReceivedSignal : public zarvo::Signal<std::string, std::any> {};
class ChallengeProgressChangedSignal : public zarvo::Signal<> {};

}  // namespace skyrend::data
