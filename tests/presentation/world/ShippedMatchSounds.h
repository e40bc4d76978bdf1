#pragma once
// The published audio events with the match's sound table, as the game ships them (the content tool's
// output).

#include <fstream>
#include <memory>

#include <nlohmann/json.hpp>

#include "BuildPaths.h"
#include "app/audio/AudioEventLibrary.h"

namespace skyrend::presentation::test {

inline std::shared_ptr<app::AudioEventLibrary> ShippedMatchSounds() {
    std::ifstream file(SKYREND_GENERATED_CONTENT_DIR "/Audio/AudioEvents.json");
    return std::make_shared<app::AudioEventLibrary>(nlohmann::json::parse(file));
}

}  // namespace skyrend::presentation::test
