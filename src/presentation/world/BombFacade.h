#pragma once
// The battle-ball bomb's client presentation: the bomb model and the backpack a carrier wears, the bomb's
// facade (interpolated bomb, team highlight, the last seconds of a loose bomb counted down, spawn and bounce
// sounds) and the explosion controller that plays the explosion effect.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>

#include "engine/Math.h"
#include "engine/ObjectRef.h"
#include "engine/Renderer.h"
#include "engine/SpriteRenderer.h"
#include "engine/animation/Animator.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "foundation/di/IContainer.h"
#include "foundation/di/IDisposable.h"
#include "foundation/di/Lifecycle.h"
#include "foundation/di/ZarvoBehaviour.h"
#include "game/core/GameTeam.h"
#include "netcode/entities/GameEntityReference.h"
#include "netcode/service/IEntityFacade.h"
#include "netcode/service/IVireoService.h"
#include "online/client/GameSignals.h"
#include "presentation/Interpolator.h"
#include "presentation/pawns/IPawnView.h"
#include "presentation/world/PickupService.h"
#include "presentation/world/PickupVisualController.h"

namespace engine {
class Prefab;
}
namespace zarvo {
class CustomColors;
}
namespace skyrend::app {
class AudioEvent;
class AudioEventLibrary;
class VisualEffectData;
}  // namespace skyrend::app
namespace skyrend::effects {
class VisualEffectService;
}
namespace skyrend::game {
class BombEntity;
}

namespace skyrend::presentation {

// The bomb's model: its animation triggers and its renderer.
class BombModel final : public zarvo::ZarvoBehaviour {
public:
    // ---- designer references ----
    engine::ObjectRef<engine::Animator> _animator;
    engine::ObjectRef<engine::Renderer> _renderer;

    void Reset() { Trigger("Reset"); }
    void Detonate() { Trigger("Detonate"); }
    void Countdown() { Trigger("Countdown"); }
    void Pickup() { Trigger("Pickup"); }
    engine::Renderer* Renderer() const { return _renderer.Get(); }

private:
    void Trigger(const char* name) {
        if (engine::Animator* animator = _animator.Get()) animator->SetTrigger(name);
    }
};

// A bomb's team highlight: tints its image (a soft disc drawn behind the bomb) when it has one.
class BombHighlight final : public zarvo::ZarvoBehaviour {
public:
    // ---- designer reference ----
    engine::ObjectRef<engine::SpriteRenderer> _image;

    void SetColor(const engine::Color& colour) {
        if (engine::SpriteRenderer* image = _image.Get()) image->color = colour;
    }
    // The image's colour; white without one.
    engine::Color Color() const {
        const engine::SpriteRenderer* image = _image.Get();
        return image != nullptr ? image->color : engine::Color::White();
    }
};

// Worn by a pilot that carries the bomb; the pilot view shows it and triggers the model's Pickup.
class BombBackpack final : public zarvo::ZarvoBehaviour {
public:
    // ---- designer references ----
    engine::ObjectRef<BombHighlight> _bombHighlight;
    engine::ObjectRef<BombModel> _bombModel;

    BombHighlight* Highlight() const { return _bombHighlight.Get(); }
    BombModel* Model() const { return _bombModel.Get(); }
};

using AudioEventRef = std::shared_ptr<const app::AudioEvent>;

class BombFacade final : public zarvo::ZarvoBehaviour,
                         public vireo::IEntityFacade,
                         public zarvo::IPullInject,
                         public zarvo::IInitialize,
                         public zarvo::IDisposable {
public:
    static constexpr float DetonateAnimationTime = 0.8f;
    static constexpr std::int32_t MinCountdownTime = 3;

    // ---- designer references ----
    // Its presence enables the team tint.
    engine::ObjectRef<engine::Renderer> _renderer;
    engine::ObjectRef<engine::Animator> _countdownAnimator;
    engine::ObjectRef<engine::ui::Text> _countdownText;
    // The bomb visual's template (its recipe adds a PickupVisualController and a BombModel).
    const engine::Prefab* VisualTemplate = nullptr;
    // The animator over the facade's drawn "Body": a model made without an animator or a renderer of its
    // own plays on it and answers the facade's renderer.
    engine::ObjectRef<engine::Animator> _modelAnimator;
    engine::ObjectRef<BombHighlight> _bombHighlight;
    AudioEventRef _bomb3SecondsAudio;
    AudioEventRef _bomb2SecondsAudio;
    AudioEventRef _bomb1SecondsAudio;
    AudioEventRef _bombSpawnAudio;
    AudioEventRef _bombBounceAudio;

    // ---- collaborators (pulled from the facade's context; any may be absent) ----
    std::shared_ptr<online::BombDroppedSignal> BombDropped;
    std::shared_ptr<online::BombExplodedSignal> BombExploded;
    std::shared_ptr<const zarvo::CustomColors> CustomColors;
    std::shared_ptr<online::PostGameTickSignal> PostGameTick;
    // The running match and its fixed step.
    std::shared_ptr<online::ISkyrendClientService> ClientService;
    std::shared_ptr<vireo::IVireoService> VireoService;
    std::shared_ptr<app::ISoundPlayer> AudioService;

    // Also gives the facade the published sounds (GiveBombSounds) when the container has them.
    void PullInject(zarvo::IContainer& container) override;
    void Initialize() override;
    void Dispose() override;

    bool SupportsEntityType(std::type_index entityType) const override;
    void SetEntity(vireo::INetworkedEntity& entity) override;
    void OnEntitySpawned() override;
    void OnPreSnapshotReceived(const vireo::ISerializable* previous,
                               const vireo::ISerializable& next) override;
    void OnSnapshotReceived() override {}
    void OnEntityDespawned() override;

    // Seconds until the bomb destroys itself.
    double ResetTimeLeft() const;
    game::GameTeam Team() const;
    // The model's renderer, or none.
    engine::Renderer* Renderer() const;
    game::BombEntity* Entity() const { return _entity; }
    BombModel* Model() const { return _bombModel.Get(); }
    // The team whose colour was last applied.
    game::GameTeam ShownTeam() const { return _gameTeam; }

protected:
    void LateUpdate() override;
    void OnDestroy() override;

private:
    void OnPostGameTick(const float& step);
    void OnBounced(const game::Vector2D& normal);
    void OnBombDropped(const std::uint16_t& playerID, const game::GameTeam& team);
    void OnBombExploded(const game::Vector2D& position);
    void UpdateColor(game::GameTeam team);
    void Countdown();
    void Play(const AudioEventRef& audio) const;
    void ListenToBounces(bool on);
    double NetworkTime() const;
    void PlaceAt(game::Vector2D position);

    game::GameTeam _gameTeam = game::GameTeam::None;
    game::BombEntity* _entity = nullptr;
    vireo::GameEntityReference<vireo::GameEntity> _entityReference;
    engine::ObjectRef<PickupVisualController> _visualController;
    engine::ObjectRef<BombModel> _bombModel;
    Interpolator<PickupFrame> _interpolator{0.0f};
    std::int32_t _lastTimeShown = 0;
    bool _listening = false;
    bool _listeningToBounces = false;
};

// The bombs' team highlight: a soft white disc `size` units wide drawn under `parent` at `localPosition` and
// `sortingOrder` (below the bomb's drawing); whoever shows the bomb sets its colour.
BombHighlight& AddBombHighlight(engine::Transform& parent, engine::Vector3 localPosition, float size,
                                int sortingOrder);

// Gives `facade` each of its five sounds it has not been given yet from the published events "BombSpawn",
// "BombBounce", "Bomb3Seconds", "Bomb2Seconds" and "Bomb1Seconds".
void GiveBombSounds(BombFacade& facade, const app::AudioEventLibrary& events);

// Plays the bomb's explosion effect where the bomb exploded (a scored bomb, a lost survival base).
class BombExplosionController final : public zarvo::ZarvoBehaviour,
                                      public zarvo::IPullInject,
                                      public zarvo::IInitialize,
                                      public zarvo::IDisposable {
public:
    // ---- designer references ----
    std::shared_ptr<app::VisualEffectData> _explosion;
    // Without `_explosion`: the name of the effect record the effect service has loaded, found at the
    // first explosion (the records may arrive after the scene).
    std::string _explosionName;

    // ---- collaborators ----
    std::shared_ptr<effects::VisualEffectService> VisualEffectService;
    std::shared_ptr<online::BombExplodedSignal> BombExploded;

    void PullInject(zarvo::IContainer& container) override;
    void Initialize() override;
    void Dispose() override;

protected:
    void OnDestroy() override;

private:
    void OnBombExploded(const game::Vector2D& position);
    const std::shared_ptr<app::VisualEffectData>& Explosion();
    bool _listening = false;
};

}  // namespace skyrend::presentation
