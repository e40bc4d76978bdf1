#pragma once
// Doubles for the world-object and robot tests: the running match as the facades read it, sound records
// and named audio events.

#include <memory>
#include <string>
#include <vector>

#include "app/audio/AudioEvent.h"
#include "game/core/SkyrendGameCore.h"
#include "presentation/pawns/IPawnView.h"
#include "presentation/world/PickupService.h"
#include "support/RecordingSounds.h"
#include "support/online/FakeClientService.h"

namespace skyrend::presentation::test {

using skyrend::test::RecordingSounds;

inline std::shared_ptr<const app::AudioEvent> Sound(const char* name) {
    auto event = std::make_shared<app::AudioEvent>();
    event->_name = name;
    return event;
}

}  // namespace skyrend::presentation::test
