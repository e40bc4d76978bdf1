/*
 * Shows a networked bomb on the client and plays its explosion effect. Simulation positions are
 * sampled into an interpolator after each game tick and read back once per frame in LateUpdate, so
 * drawn motion is decoupled from the tick rate. The same tick handler drives the last-seconds
 * countdown, while signals and snapshots drive the team colour. Dependencies must be pulled before
 * Initialize, which subscribes to the signals, and an entity must be set before its spawn
 * callback. The explosion controller shares only the exploded signal with the facade, so the
 * effect does not depend on a facade object being alive or active.
 */
#include "presentation/world/BombFacade.h"

#include <cmath>
#include <string>
#include <string_view>
#include <typeinfo>

#include "app/audio/AudioEvent.h"
#include "app/audio/AudioEventLibrary.h"
#include "app/content/VisualDataRecords.h"
#include "effects/VisualEffectService.h"
#include "engine/GameObject.h"
#include "engine/Prefab.h"
#include "engine/Sprite.h"
#include "engine/Transform.h"
#include "foundation/util/CustomColors.h"
#include "game/core/SkyrendGameCore.h"
#include "game/entities/BombEntity.h"
#include "game/entities/PlayerEntity.h"
#include "game/netstate/BombEntityNetState.h"
#include "presentation/world/WorldSprites.h"

namespace skyrend::presentation {

void BombFacade::PullInject(zarvo::IContainer& container) {
    BombDropped = container.Get<online::BombDroppedSignal>();
    BombExploded = container.Get<online::BombExplodedSignal>();
    CustomColors = container.Get<zarvo::CustomColors>();
    PostGameTick = container.Get<online::PostGameTickSignal>();
    ClientService = container.Get<online::ISkyrendClientService>();
    VireoService = container.Get<vireo::IVireoService>();
    AudioService = container.Get<app::ISoundPlayer>();
    // The library is only needed here: the facade keeps the events it was given, not the library.
    if (const auto events = container.Get<app::AudioEventLibrary>()) GiveBombSounds(*this, *events);
}

namespace {

// White, fading from 0.8 alpha at the centre to none at the rim; shared by every highlight.
std::shared_ptr<engine::Sprite> HighlightDisc() {
    // Built at the first call and kept for the rest of the program, so further highlights reuse
    // one sprite and differ only in their renderer's colour.
    static const std::shared_ptr<engine::Sprite> disc = SoftOvalSprite(32, 32, {1.0f, 1.0f, 1.0f, 0.8f});
    return disc;
}

engine::GameObject& ChildNamed(engine::Transform& parent, const char* name) {
    engine::GameObject& child = engine::GameObject::Create(name);
    child.GetTransform().SetParent(&parent, false);
    return child;
}

}  // namespace

BombHighlight& AddBombHighlight(engine::Transform& parent, engine::Vector3 localPosition, float size,
                                int sortingOrder) {
    engine::GameObject& object = ChildNamed(parent, "Highlight");
    object.GetTransform().SetLocalPosition(localPosition);
    object.GetTransform().SetLocalScale({size, size, 1.0f});
    auto& image = object.AddComponent<engine::SpriteRenderer>();
    image.SetSprite(HighlightDisc());
    image.SetSortingOrder(sortingOrder);
    auto& highlight = object.AddComponent<BombHighlight>();
    // Without this reference SetColor does nothing and the disc stays as it was created.
    highlight._image = &image;
    return highlight;
}

void GiveBombSounds(BombFacade& facade, const app::AudioEventLibrary& events) {
    const auto give = [&events](AudioEventRef& field, std::string_view name) {
        // Fills empty fields only, so a sound assigned beforehand wins over the published one and
        // a repeated call changes nothing already set.
        if (!field) field = events.Find(name);
    };
    give(facade._bombSpawnAudio, "BombSpawn");
    give(facade._bombBounceAudio, "BombBounce");
    give(facade._bomb3SecondsAudio, "Bomb3Seconds");
    give(facade._bomb2SecondsAudio, "Bomb2Seconds");
    give(facade._bomb1SecondsAudio, "Bomb1Seconds");
}

void BombFacade::Initialize() {
    // The flag keeps a second call from adding the listeners twice; Dispose clears it, so
    // listening can be started again.
    if (!_listening) {
        _listening = true;
        if (PostGameTick) PostGameTick->AddListener({this, &BombFacade::OnPostGameTick});
        if (BombExploded) BombExploded->AddListener({this, &BombFacade::OnBombExploded});
        if (BombDropped) BombDropped->AddListener({this, &BombFacade::OnBombDropped});
    }
    // The step must come from the running match because frames are appended once per game tick;
    // without a client service it is zero.
    _interpolator = Interpolator<PickupFrame>(ClientService ? ClientService->Timestep() : 0.0f);
    // Without a template there is no model: the position, tint and countdown label still work, but
    // the model's triggers and the spawn sound are skipped.
    if (VisualTemplate == nullptr) return;
    engine::GameObject& visual = engine::Object::Instantiate(*VisualTemplate, &Transform());
    _visualController = visual.GetComponent<PickupVisualController>();
    _bombModel = visual.GetComponentInChildren<BombModel>(true);
    // A model that brings its own animator or renderer keeps it; only the missing ones fall back
    // to the facade's.
    if (BombModel* model = _bombModel.Get()) {
        if (!model->_animator) model->_animator = _modelAnimator;
        if (!model->_renderer) model->_renderer = _renderer;
    }
}

void BombFacade::Dispose() {
    if (!_listening) return;
    _listening = false;
    if (PostGameTick) PostGameTick->RemoveListener({this, &BombFacade::OnPostGameTick});
    if (BombExploded) BombExploded->RemoveListener({this, &BombFacade::OnBombExploded});
    if (BombDropped) BombDropped->RemoveListener({this, &BombFacade::OnBombDropped});
}

bool BombFacade::SupportsEntityType(std::type_index entityType) const {
    return entityType == typeid(game::BombEntity);
}

// Reached through the entity reference: a bomb that is gone, or pooled again (its events are made anew),
// holds no listener of this facade any more.
void BombFacade::ListenToBounces(bool on) {
    // Makes repeated calls harmless, so teardown paths may each switch listening off without
    // checking first.
    if (on == _listeningToBounces) return;
    auto* bomb = dynamic_cast<game::BombEntity*>(_entityReference.Get());
    // Stays false when no bomb resolves, so a later call with `on` can still subscribe.
    _listeningToBounces = on && bomb != nullptr;
    if (bomb == nullptr) return;
    const zarvo::Signal<game::Vector2D>::ListenerType listener(this, &BombFacade::OnBounced);
    if (on)
        bomb->Events().OnClientBombBounced.AddListener(listener);
    else
        bomb->Events().OnClientBombBounced.RemoveListener(listener);
}

void BombFacade::SetEntity(vireo::INetworkedEntity& entity) {
    // Must come before the reference is replaced, since the old bomb is reached through it;
    // otherwise its listener would remain.
    ListenToBounces(false);
    _entity = dynamic_cast<game::BombEntity*>(&entity);
    _entityReference = vireo::GameEntityReference<vireo::GameEntity>(_entity);
    ListenToBounces(true);
}

double BombFacade::NetworkTime() const {
    const game::SkyrendGameCore* core = _entity != nullptr ? _entity->GameInstance() : nullptr;
    // Reads as 0 without an entity or a game, in which case a time left equals the whole
    // SelfDestructTime.
    return core != nullptr ? core->NetworkTime() : 0.0;
}

double BombFacade::ResetTimeLeft() const {
    return _entity != nullptr ? _entity->SelfDestructTime - NetworkTime() : 0.0;
}

game::GameTeam BombFacade::Team() const {
    return _entity != nullptr ? _entity->Team : game::GameTeam::None;
}

engine::Renderer* BombFacade::Renderer() const {
    const BombModel* model = _bombModel.Get();
    return model != nullptr ? model->Renderer() : nullptr;
}

void BombFacade::PlaceAt(game::Vector2D position) {
    // Only x and y follow the simulation; the depth set on the transform is kept.
    engine::Vector3 at = Transform().GetPosition();
    at.x = position.X;
    at.y = position.Y;
    Transform().SetPosition(at);
}

void BombFacade::Play(const AudioEventRef& audio) const {
    if (!audio || !AudioService || _entity == nullptr) return;
    // Sounds start at the simulated position, not at the interpolated one being drawn.
    const game::Vector2D at = _entity->Position();
    AudioService->PlayAt(*audio, {at.X, at.Y, 0.0f}, false);
}

void BombFacade::OnEntitySpawned() {
    if (_entity == nullptr) return;
    // Seeds the interpolator with the spawn point, so the first LateUpdate has a frame to read and
    // does not blend from an earlier position.
    _interpolator.Init({_entity->Position()});
    PlaceAt(_entity->Position());
    UpdateColor(_entity->Team);
    _lastTimeShown = 0;
    // A bomb that was dropped rather than freshly spawned appears without the reset animation and
    // the spawn sound.
    if (BombModel* model = _bombModel.Get(); model != nullptr && !_entity->WasDropped()) {
        model->Reset();
        Play(_bombSpawnAudio);
    }
}

void BombFacade::OnPostGameTick(const float&) {
    if (_entity == nullptr) return;
    _interpolator.AppendFrame({_entity->Position()});
    Countdown();
}

void BombFacade::LateUpdate() {
    if (_entity == nullptr) return;
    PlaceAt(_interpolator.Interpolate().Pos);
}

void BombFacade::OnPreSnapshotReceived(const vireo::ISerializable* previous,
                                       const vireo::ISerializable& next) {
    const auto* to = dynamic_cast<const game::BombEntityNetState*>(&next);
    if (to == nullptr) return;
    const auto* from = dynamic_cast<const game::BombEntityNetState*>(previous);
    // The first snapshot has no previous state, so the cast yields null and the colour is applied.
    // Later ones recolour only on a team change, taking the team from the incoming state rather
    // than from the entity.
    if (from == nullptr || from->Team != to->Team) UpdateColor(static_cast<game::GameTeam>(to->Team));
}

void BombFacade::OnBounced(const game::Vector2D&) {
    Play(_bombBounceAudio);
}

void BombFacade::OnBombDropped(const std::uint16_t&, const game::GameTeam& team) {
    UpdateColor(team);
}

void BombFacade::OnBombExploded(const game::Vector2D&) {
    UpdateColor(game::GameTeam::None);
    // Hides the bomb at once but keeps the object and its entity; destruction follows when the
    // entity despawns.
    GetGameObject().SetActive(false);
}

void BombFacade::UpdateColor(game::GameTeam team) {
    // Recorded before the early return, so ShownTeam is current even when nothing is tinted.
    _gameTeam = team;
    if (!_renderer) return;
    engine::Color colour = engine::Color::White();
    const game::SkyrendGameCore* core = _entity != nullptr ? _entity->GameInstance() : nullptr;
    const game::PlayerEntity* local = core != nullptr ? core->LocalPlayer() : nullptr;
    // Colours are relative to the viewer: the local player's team gets the first scoreboard
    // colour, any other team the second. A bomb without a team, or a client without a local
    // player, gets white.
    if (team != game::GameTeam::None && local != nullptr && CustomColors) {
        colour = team == local->Team ? CustomColors->ScoreboardTeam1() : CustomColors->ScoreboardTeam2();
        colour.a = 1.0f;
    }
    if (BombHighlight* highlight = _bombHighlight.Get())
        highlight->SetColor({colour.r, colour.g, colour.b, colour.a});
}

void BombFacade::Countdown() {
    engine::ui::Text* label = _countdownText.Get();
    if (label == nullptr || _entity == nullptr) return;
    const auto left = static_cast<float>(_entity->SelfDestructTime - NetworkTime());
    // Rounds up, so 2.3 seconds left shows 3 and 0.4 shows 1, while 3.2 gives 4 and is not
    // displayed.
    const auto shown = static_cast<std::int32_t>(std::ceil(left));
    BombModel* model = _bombModel.Get();
    // Checked before the unchanged-number return, because the 0.8 second mark falls while the
    // number is still 1.
    if (left > 0.0f && left < DetonateAnimationTime && model != nullptr) model->Detonate();
    if (shown == _lastTimeShown) return;
    // Stored even for numbers outside 1 to 3, so the label, triggers and sound fire once per
    // change of number, not on each tick.
    _lastTimeShown = shown;
    if (shown < 1 || shown > MinCountdownTime) return;
    if (engine::Animator* animator = _countdownAnimator.Get()) animator->SetTrigger("Count");
    label->SetText(std::to_string(shown));
    if (model != nullptr) model->Countdown();
    Play(shown == 3 ? _bomb3SecondsAudio : shown == 2 ? _bomb2SecondsAudio : _bomb1SecondsAudio);
}

void BombFacade::OnEntityDespawned() {
    // Needs the entity reference, so it precedes the clearing below.
    ListenToBounces(false);
    _entity = nullptr;
    _entityReference = {};
    engine::Object::Destroy(GetGameObject());
}

void BombFacade::OnDestroy() {
    // Unregisters only when the object is destroyed while still bound to a living entity. After a
    // regular despawn `_entity` is already null and this is skipped.
    if (vireo::GameEntity* entity = _entityReference.Get();
        entity != nullptr && _entity != nullptr && VireoService)
        VireoService->UnregisterFacade(*entity);
    ListenToBounces(false);
    _entity = nullptr;
    _entityReference = {};
    Dispose();
    ZarvoBehaviour::OnDestroy();
}

void BombExplosionController::PullInject(zarvo::IContainer& container) {
    VisualEffectService = container.Get<effects::VisualEffectService>();
    BombExploded = container.Get<online::BombExplodedSignal>();
}

void BombExplosionController::Initialize() {
    // Loads an assigned effect ahead of the first explosion; one known only by name is looked up
    // later in Explosion().
    if (VisualEffectService && _explosion) VisualEffectService->Load(_explosion);
    if (BombExploded && !_listening) {
        _listening = true;
        BombExploded->AddListener({this, &BombExplosionController::OnBombExploded});
    }
}

void BombExplosionController::Dispose() {
    if (!_listening) return;
    _listening = false;
    // No null check is needed, as `_listening` is set only when the signal exists.
    BombExploded->RemoveListener({this, &BombExplosionController::OnBombExploded});
}

const std::shared_ptr<app::VisualEffectData>& BombExplosionController::Explosion() {
    // An effect already assigned or found is returned directly. If no record matches the name, the
    // result stays null and the next explosion searches again.
    if (_explosion || _explosionName.empty() || !VisualEffectService) return _explosion;
    for (const std::shared_ptr<app::VisualEffectData>& record : VisualEffectService->Effects()) {
        if (record && record->Name() == _explosionName) {
            _explosion = record;
            VisualEffectService->Load(_explosion);
            break;
        }
    }
    return _explosion;
}

void BombExplosionController::OnBombExploded(const game::Vector2D& position) {
    if (!VisualEffectService) return;
    // A null effect skips playback, so an explosion whose record has not arrived passes without an
    // effect.
    if (const std::shared_ptr<app::VisualEffectData>& explosion = Explosion())
        VisualEffectService->Play(explosion, {position.X, position.Y, 0.0f}, false, false);
}

void BombExplosionController::OnDestroy() {
    Dispose();
    ZarvoBehaviour::OnDestroy();
}

}  // namespace skyrend::presentation
