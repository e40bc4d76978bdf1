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

namespace skyrend::presentation::test {

// The client core of a test match (or none) at a fixed step of 1/30 s.
class CoreMatch final : public IPawnMatch {
public:
    game::SkyrendGameCore* Core = nullptr;
    game::SkyrendGameCore* GameInstance() const override { return Core; }
    float Timestep() const override { return 1.0f / 30.0f; }
    void SetLocalPawnFacade(vireo::IEntityFacade*) override {}
};

// Records the name of every sound played, marked when it goes to the local player's output.
class WorldSoundRecorder final : public IPickupSoundPlayer {
public:
    void Play(const app::AudioEvent* audioEvent, engine::Vector3, bool isLocalPlayerOutput) override {
        Played.push_back(audioEvent->Name() + (isLocalPlayerOutput ? " (local)" : ""));
    }
    std::vector<std::string> Played;
};

inline std::shared_ptr<const app::AudioEvent> Sound(const char* name) {
    auto event = std::make_shared<app::AudioEvent>();
    event->_name = name;
    return event;
}

}  // namespace skyrend::presentation::test
