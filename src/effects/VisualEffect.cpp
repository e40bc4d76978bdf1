/*
 * Builds, plays and takes down pooled visual effects whose parts arrive through asset callbacks.
 * Configure creates a container object, requests the light and decal, and spawns a SubEmitter for
 * each emitter record, which loads its own particle system under the container. Play shows the
 * container and starts the parts, Tick fades the decal and hides everything when the time is up,
 * and Release takes it all down. Since a callback may come after its wrapper was reused or
 * destroyed, both classes compare a use number and hold a weak life token before touching their
 * members.
 */
#include "effects/VisualEffect.h"

#include "app/content/ResourceService.h"
#include "engine/GameObject.h"
#include "engine/Light.h"
#include "engine/ParticleSystem.h"
#include "engine/Resources.h"
#include "engine/Time.h"
#include "foundation/logging/IZarvoLog.h"

namespace skyrend::effects {

using engine::GameObject;
using engine::Vector3;

// Position and rotation are set relative to the parent, and any rotation stored in the template is
// discarded; the scale is left alone. The pointer does not own the copy, which belongs to the
// scene.
engine::GameObject* InstantiateTemplate(const app::BundleAsset& asset, engine::Transform* parent,
                                        Vector3 position) {
    const engine::Prefab* prefab = engine::Resources::LoadPrefab(asset.Name);
    if (prefab == nullptr) return nullptr;
    GameObject& copy = engine::Object::Instantiate(*prefab, parent);
    copy.GetTransform().SetLocalPosition(position);
    copy.GetTransform().SetLocalRotation(engine::Quaternion::Identity());
    return &copy;
}

namespace {

// Destroys the game object the component sits on, not just the component.
void DestroyObjectOf(engine::Component* component) {
    if (engine::IsAlive(component)) engine::Object::Destroy(component->GetGameObject());
}

}  // namespace

// --- sub-emitter ---

SubEmitter::SubEmitter(std::shared_ptr<zarvo::IZarvoLog> logger,
                       std::shared_ptr<app::ResourceService> resourceService)
    : _logger(std::move(logger)), _resourceService(std::move(resourceService)) {}

// Destroying the members drops _life, which expires the weak tokens held by pending loads, so
// their callbacks return without using this object.
SubEmitter::~SubEmitter() = default;

void SubEmitter::Describe(zarvo::TypeBuilder<SubEmitter>& t) {
    t.Name("Skyrend.SubEmitter");
    t.Constructor<std::shared_ptr<zarvo::IZarvoLog>, std::shared_ptr<app::ResourceService>>();
}

// Nullptr until the load has answered, and again once the particle system is gone, so callers
// check on each use.
engine::ParticleSystem* SubEmitter::Emitter() const {
    return _particleSystem.Get();
}

void SubEmitter::CreateEmitter(const app::SubEmitterData& data, engine::Transform* parent) {
    DestroyEmitter();
    // Copied, because the load callback, Emit and SetEnemy need the record after this call has
    // returned.
    _data = data;
    _parent = parent;
    // Numbers this request. If a second CreateEmitter raises _use from 1 to 2 while the first load
    // is pending, that callback still carries 1 and is dropped.
    const std::uint32_t use = ++_use;
    if (_parent) _parent->GetGameObject().SetActive(false);
    if (!_resourceService) {
        if (_logger) _logger->LogError("Resource service not injecetd!", {});
        return;
    }
    const std::weak_ptr<int> alive = _life;
    _resourceService->GetAsset(
        _data.ParticleSystem(), [this, alive, use](const app::BundleAsset& asset, bool) {
            // The life token has to be tested first, as the other conditions read members of this
            // object.
            if (alive.expired() || use != _use || !Active() || !_parent) return;
            // The copy waits at the far-off spawn position until the first Emit brings it to the
            // parent's origin.
            GameObject* copy = InstantiateTemplate(asset, _parent.Get(), InitialSpawnPosition);
            _particleSystem =
                copy != nullptr ? copy->GetComponentInChildren<engine::ParticleSystem>(true) : nullptr;
            // A template without a particle system is of no use here, so its copy is removed
            // rather than left under the parent.
            if (!_particleSystem) {
                if (copy != nullptr) engine::Object::Destroy(*copy);
                if (_logger) {
                    _logger->LogError("SubEmitter effect could not be loaded for {0}",
                                      {_parent->GetGameObject().GetName()});
                }
            }
        });
}

// A burst requested before the emitter has loaded is lost, not queued. The transform is reset each
// time, which also brings a new emitter in from its spawn position.
void SubEmitter::Emit() {
    engine::ParticleSystem* emitter = Emitter();
    if (emitter == nullptr) return;
    engine::Transform& transform = emitter->GetTransform();
    transform.SetLocalPosition(Vector3::Zero());
    transform.SetLocalRotation(engine::Quaternion::Identity());
    transform.SetLocalScale(Vector3::One());
    emitter->Emit(_data.EmissionCount());
}

// Has no effect before the emitter has loaded and is not remembered, so it must be called again
// afterwards. Equal minimum and maximum give a single colour.
void SubEmitter::SetEnemy(bool isEnemy) {
    engine::ParticleSystem* emitter = Emitter();
    if (!_data.IsColorized() || emitter == nullptr) return;
    const engine::Color colour = isEnemy ? _data.EnemyColor() : _data.FriendlyColor();
    emitter->startColor.kind = engine::StartColor::Kind::Color;
    emitter->startColor.colorMin = colour;
    emitter->startColor.colorMax = colour;
}

void SubEmitter::DestroyEmitter() {
    DestroyObjectOf(_particleSystem.Get());
    _particleSystem = nullptr;
}

void SubEmitter::Release() {
    Poolable::Release();
    // Makes loads still in flight stale, so they can't add an emitter to a released wrapper.
    ++_use;
    DestroyEmitter();
}

void SubEmitter::Dispose() {
    // Runs before the references are dropped. With the service and logger gone, a later
    // CreateEmitter would load nothing and log nothing.
    Release();
    _parent = nullptr;
    _resourceService.reset();
    _logger.reset();
}

// --- wrapper ---

VisualEffect::VisualEffect(std::shared_ptr<zarvo::IZarvoLog> logger,
                           std::shared_ptr<app::ResourceService> resourceService,
                           std::shared_ptr<zarvo::IFactory<SubEmitter>> subEmitterFactory)
    : _logger(std::move(logger)),
      _resourceService(std::move(resourceService)),
      _subEmitterFactory(std::move(subEmitterFactory)) {}

VisualEffect::~VisualEffect() = default;

void VisualEffect::Describe(zarvo::TypeBuilder<VisualEffect>& t) {
    t.Name("Skyrend.VisualEffect");
    t.Constructor<std::shared_ptr<zarvo::IZarvoLog>, std::shared_ptr<app::ResourceService>,
                  std::shared_ptr<zarvo::IFactory<SubEmitter>>>();
}

// This and the two accessors below return nullptr when the part was never loaded or the scene has
// already destroyed it.
engine::GameObject* VisualEffect::Container() const {
    return _visualEffectContainer.Get();
}
engine::Light* VisualEffect::ExplosionLight() const {
    return _explosionLightInstance.Get();
}
engine::Projector* VisualEffect::Decal() const {
    return _decalInstance.Get();
}

// Loads one optional part under the container. onLoaded stores the component it wants and returns
// false if the copy lacks it; the copy is then destroyed and the failure logged. An invalid
// reference means the record has no such part and passes silently. The failure text is kept as a
// bare pointer until the callback, so pass a string literal.
template <class Part>
void VisualEffect::LoadPart(const app::AssetReference& reference, const char* failure, Part onLoaded) {
    if (!reference.IsValid(true)) return;
    if (!_resourceService) {
        if (_logger) _logger->LogError("Resource service not injected!", {});
        return;
    }
    const std::weak_ptr<int> alive = _life;
    // Read but not raised, so the light and decal of one Configure share a number and neither
    // cancels the other.
    const std::uint32_t use = _use;
    _resourceService->GetAsset(
        reference, [this, alive, use, failure, onLoaded](const app::BundleAsset& asset, bool) {
            // A wrapper released or configured anew since the request no longer wants this part.
            if (alive.expired() || use != _use || Container() == nullptr) return;
            GameObject* copy = InstantiateTemplate(asset, _visualEffectTransform.Get(), Vector3::Zero());
            if (copy == nullptr || !onLoaded(*copy)) {
                if (copy != nullptr) engine::Object::Destroy(*copy);
                if (_logger) _logger->LogError("{0}{1}", {failure, _effect->Name()});
            }
        });
}

void VisualEffect::Configure(std::shared_ptr<app::VisualEffectData> effect) {
    // Must come before the new record is set up, since it hands the old emitters back to the
    // factory. A null record therefore leaves an empty wrapper.
    DestroyParts();
    ++_use;
    _effect = std::move(effect);
    _emitters.clear();
    if (!_effect) return;
    // The container has to exist before LoadPart is called, because the callbacks attach to it and
    // give up without it.
    _visualEffectContainer = &GameObject::Create("VisualEffect " + _effect->Name());
    _visualEffectTransform = &_visualEffectContainer->GetTransform();
    LoadPart(_effect->ExplosionLight(), "Explosion light could not be loaded for ", [this](GameObject& copy) {
        _explosionLightInstance = copy.GetComponentInChildren<engine::Light>(true);
        return static_cast<bool>(_explosionLightInstance);
    });
    LoadPart(_effect->Decal(), "Decal could not be loaded for ", [this](GameObject& copy) {
        _decalInstance = copy.GetComponentInChildren<engine::Projector>(true);
        if (!_decalInstance) return false;
        // Stays hidden until Play. The far clip plane is remembered because the fade in Tick
        // overwrites it.
        _decalInstance->GetGameObject().SetActive(false);
        _originalDecalFarClipPlane = _decalInstance->farClipPlane;
        return true;
    });
    // Checked only now, so a missing factory costs the particles but not the light and decal.
    if (!_subEmitterFactory) {
        if (_logger) _logger->LogError("Sub emitter factory reference not injected!", {});
        return;
    }
    for (const app::SubEmitterData& data : _effect->Emitters()) {
        SubEmitter* emitter = _subEmitterFactory->Spawn();
        if (emitter == nullptr) continue;
        emitter->CreateEmitter(data, _visualEffectTransform.Get());
        _emitters.push_back(emitter);
    }
}

// Does nothing without a container, so the wrapper does not count as playing. Calling it during a
// play starts the time and the bursts afresh.
void VisualEffect::Play(Vector3 localPosition, engine::Quaternion localRotation) {
    GameObject* container = Container();
    if (container == nullptr) return;
    _isPlaying = true;
    container->SetActive(true);
    _visualEffectTransform->SetLocalPosition(localPosition);
    _visualEffectTransform->SetLocalRotation(localRotation);
    for (SubEmitter* emitter : _emitters) emitter->Emit();
    if (engine::Light* light = ExplosionLight()) {
        // The light's offset follows the container's rotation. Unrotated it is (1.8, 1.8, 0);
        // after a quarter turn about z, right.x and up.y are both 0 and the light sits at the
        // container's origin.
        const Vector3 right = _visualEffectTransform->GetRotation() * Vector3::Right();
        const Vector3 up = _visualEffectTransform->GetRotation() * Vector3::Up();
        light->GetTransform().SetLocalPosition({1.8f * right.x, 1.8f * up.y, 0.0f});
        light->SetEnabled(true);
    }
    if (engine::Projector* decal = Decal()) {
        // Undoes the fade of the previous play, which leaves the plane close to zero.
        decal->farClipPlane = _originalDecalFarClipPlane;
        decal->GetGameObject().SetActive(true);
    }
    _startTime = engine::Time::ScaledTime();
}

void VisualEffect::Tick() {
    if (!_isPlaying || !_effect) return;
    // A record without a duration shows for one second.
    const float duration = _effect->EffectDuration() > 0.0f ? _effect->EffectDuration() : 1.0f;
    // Share of the duration that has passed: 1.5 seconds into a 2-second effect gives 0.75.
    const float f = (engine::Time::ScaledTime() - _startTime) / duration;
    engine::Projector* decal = Decal();
    // The light and decal are also switched off themselves, not just hidden with the container;
    // Play turns each on again.
    if (f >= 1.0f) {
        if (GameObject* container = Container()) container->SetActive(false);
        if (decal != nullptr) decal->GetGameObject().SetActive(false);
        if (engine::Light* light = ExplosionLight()) light->SetEnabled(false);
        _isPlaying = false;
    } else if (f > DecalFadeOutAtDurationPercent && decal != nullptr) {
        // Shrinks the projection depth evenly over the last fifth of the duration. At f = 0.9 the
        // factor is 1 - 0.1 / 0.2 = 0.5, so a plane of 10 becomes 5.
        decal->farClipPlane =
            _originalDecalFarClipPlane *
            (1.0f - (f - DecalFadeOutAtDurationPercent) / (1.0f - DecalFadeOutAtDurationPercent));
    }
}

void VisualEffect::DestroyParts() {
    if (GameObject* container = Container()) engine::Object::Destroy(*container);
    _visualEffectContainer = nullptr;
    _visualEffectTransform = nullptr;
    // Emitters come only from this factory, so without one the list is empty. Once despawned they
    // belong to the pool again, which is why the pointers are cleared below.
    if (_subEmitterFactory) {
        for (SubEmitter* emitter : _emitters) _subEmitterFactory->Despawn(emitter);
    }
    _emitters.clear();
    // The light and decal lie under the container and go with it.
    _explosionLightInstance = nullptr;
    _decalInstance = nullptr;
}

void VisualEffect::Release() {
    Poolable::Release();
    // Raised so that a light or decal still loading is dropped when it arrives. The record itself
    // is kept, and Effect returns it until the next Configure.
    ++_use;
    DestroyParts();
    _isPlaying = false;
}

}  // namespace skyrend::effects
