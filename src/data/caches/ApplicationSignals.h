#pragma once
// The application's lifecycle signals, one type each for every layer that fires or hears them.
//  - ApplicationPausedSignal: true when the application is suspended (sent to the background, its window
//    minimised), false when it resumes.
//  - ApplicationReloadSignal: firing it restarts the application softly from its boot scene.

#include "foundation/signals/Signal.h"

namespace skyrend::data {

class ApplicationPausedSignal : public zarvo::Signal<bool> {};
class ApplicationReloadSignal : public zarvo::Signal<> {};

}  // namespace skyrend::data
