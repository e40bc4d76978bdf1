#pragma once
// Signals the client service fires after the challenge replies; it creates both itself.

#include "foundation/signals/Signal.h"

namespace skyrend::data {

class ChallengesChangedSignal : public zarvo::Signal<> {};
class ChallengeSkippedSignal : public zarvo::Signal<> {};

}  // namespace skyrend::data
