#pragma once
// The seam a pawn view's jet trail comes through: a copy of the in-game trail the player chose, its
// JetpackEffect set up with the audio service, its published sounds and the colours, and the copy's release.

#include <cstdint>
#include <functional>
#include <memory>

namespace engine {
class GameObject;
}
namespace zarvo {
class CustomColors;
}
namespace skyrend::app {
class AudioEventLibrary;
class AudioService;
class VisualDataService;
}  // namespace skyrend::app

namespace skyrend::effects {
class JetpackEffect;
}

namespace skyrend::presentation {

// Gives the effect the published "LocalPlayerJetpack", "EnemyJetpack", "Dodge" and "MeleeDodge" where it
// names none of its own.
void GiveJetpackSounds(effects::JetpackEffect& effect, const app::AudioEventLibrary& events);

class IPawnJetTrails {
public:
    // The copy belongs to the caller until it is given back with ReleaseJetTrail.
    using Loaded = std::function<void(engine::GameObject& copy)>;
    virtual ~IPawnJetTrails() = default;
    // Whether the trail has a record to load from.
    virtual bool HasJetTrail(std::int32_t /*jetTrailId*/) const { return true; }
    // Answers once when the trail arrived; never when it cannot be had (the reason is logged).
    virtual void LoadJetTrail(std::int32_t jetTrailId, Loaded loaded) = 0;
    // Destroys the copy (when one is given) and gives the trail's assets back.
    virtual void ReleaseJetTrail(std::int32_t jetTrailId, engine::GameObject* copy) = 0;
};

// The visual data service's in-game jet trails; the audio service, the events and the colours may be
// missing. A copy's effect gets its sounds from the events (GiveJetpackSounds).
class VisualServicesJetTrails final : public IPawnJetTrails {
public:
    VisualServicesJetTrails(std::shared_ptr<app::VisualDataService> records,
                            std::shared_ptr<app::AudioService> audio,
                            std::shared_ptr<const zarvo::CustomColors> colours,
                            std::shared_ptr<const app::AudioEventLibrary> events = nullptr)
        : _records(std::move(records)),
          _audio(std::move(audio)),
          _colours(std::move(colours)),
          _events(std::move(events)) {}
    bool HasJetTrail(std::int32_t jetTrailId) const override;
    void LoadJetTrail(std::int32_t jetTrailId, Loaded loaded) override;
    void ReleaseJetTrail(std::int32_t jetTrailId, engine::GameObject* copy) override;

private:
    std::shared_ptr<app::VisualDataService> _records;
    std::shared_ptr<app::AudioService> _audio;
    std::shared_ptr<const zarvo::CustomColors> _colours;
    std::shared_ptr<const app::AudioEventLibrary> _events;
};

}  // namespace skyrend::presentation
