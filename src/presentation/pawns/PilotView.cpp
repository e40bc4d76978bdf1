/*
 * Builds a pilot's object tree from a rig and runs its aiming pose and two weapon slots.
 * PilotViewRecipe returns a prefab whose function creates the bones, drawings, slots, effects and
 * ragdoll and lists the components with the object's context. On injection PilotPose hands the
 * services and the clock to both slots; from then on the angle signal turns the arms through Aim,
 * and LateTick keeps the drawings in step with the main renderer and ticks the slots. A weapon
 * change stores its records with ConfigureWeapon and puts them on the model with LoadWeapon. Trail
 * and lightning copies may arrive later, so a request counter and a life token decide whether an
 * arriving copy is still wanted.
 */
#include "presentation/pawns/PilotView.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <string>
#include <utility>

#include "app/audio/AudioEventLibrary.h"
#include "app/audio/AudioSlots.h"
#include "app/content/IVisualDataService.h"
#include "app/content/VisualDataRecords.h"
#include "data/staticdata/Weapon.h"
#include "effects/AE_BurstParticles.h"
#include "effects/EmitterLook.h"
#include "effects/VisualEffectService.h"
#include "engine/GameObject.h"
#include "engine/Material.h"
#include "engine/ParticleSystem.h"
#include "engine/Texture.h"
#include "engine/Time.h"
#include "engine/animation/Animator.h"
#include "foundation/di/GameObjectContext.h"
#include "foundation/logging/GlobalLogger.h"
#include "foundation/signals/FireIfBound.h"
#include "foundation/util/CustomColors.h"
#include "foundation/util/MathUtility.h"
#include "game/core/HitQueries.h"
#include "game/entities/IOwnableEntity.h"
#include "game/entities/PawnEntity.h"
#include "presentation/pawns/AnimatedLights.h"
#include "presentation/pawns/PawnAnimator.h"
#include "presentation/pawns/PawnBones.h"
#include "presentation/pawns/PawnView.h"
#include "presentation/pawns/Ragdoll.h"
#include "presentation/projectiles/LightningBolt.h"
#include "presentation/projectiles/ProjectileAssets.h"
#include "presentation/projectiles/ProjectileTrails.h"
#include "presentation/world/PawnViewInstaller.h"
#include "presentation/world/WorldSprites.h"
#include "rendering/Lights.h"
#include "rendering/PostEffects.h"

namespace skyrend::presentation {

namespace {

constexpr float DegreesPerRadian = 57.29577951308232f;
constexpr const char* MainBodyPart = "Chest";
constexpr const char* WeaponHand = "Prop1";
constexpr const char* OtherHand = "Prop2";
// The rig's bones of the ragdoll's parts, in part order.
constexpr std::array<const char*, effects::GibCount> PilotRagdollBones{"Torso",   "Head",     "LeftArm",
                                                                       "LeftLeg", "RightLeg", "RightArm"};

// Leaves mass and shape at the descriptor's own values; the ragdoll set-up further down changes
// them where it needs to.
engine::RigidBodyDesc BoxBody(engine::Vector3 halfExtents, float friction, float restitution,
                              float angularDamping) {
    engine::RigidBodyDesc desc;
    desc.halfExtents = halfExtents;
    desc.friction = friction;
    desc.restitution = restitution;
    desc.angularDamping = angularDamping;
    return desc;
}

engine::Quaternion AboutZ(float degrees) {
    return engine::Quaternion::Euler(0.0f, 0.0f, degrees);
}

constexpr engine::Color MuzzleGlowColor{1.0f, 0.7f, 0.35f, 1.0f};

// A warm point light at the barrel tip, dark until a shot flashes it; it fades out by itself.
AnimatedPointLight& AddMuzzleLight(engine::Transform& tip) {
    return AddAnimatedPointLight(tip, "MuzzleLight",
                                 {.Range = 2.5f,
                                  .MaxIntensity = 2.0f,
                                  .Start = {1.0f, 0.8f, 0.45f, 1.0f},
                                  .End = {1.0f, 0.55f, 0.2f, 1.0f}});
}

// The furthest a beam's ray scans the match: past the beam's own reach a hit changes nothing.
constexpr float BeamScanReach = 64.0f;

}  // namespace

// The beam's rays are the match's own shot scan from the barrel: the arena, and what the holder may hit.
class MatchTrailRaycaster final : public ITrailRaycaster {
public:
    // Keeps a plain reference to the slot, so it may be asked for a ray only while that slot
    // lives.
    explicit MatchTrailRaycaster(const PilotWeapon& weapon) : _weapon(weapon) {}

    // Reports at most one hit, in hits[0]. The direction is first turned into degrees clockwise
    // from up, so (1, 0) gives 90 and (0, 1) gives 0, and then into the match's own angle. Without
    // a running match, or with no room for a result, it reports none.
    int Raycast(engine::Vector2 origin, engine::Vector2 direction, float distance, int /*layerMask*/,
                std::span<TrailRayHit> hits) override {
        game::SkyrendGameCore* core =
            _weapon._services.Match ? _weapon._services.Match->GameInstance() : nullptr;
        if (core == nullptr || hits.empty()) return 0;
        // The view's angle (y-up, clockwise from up), then the simulation's.
        const float angle = zarvo::MathUtility::ConvertVireoToYUpAngle(std::atan2(direction.x, direction.y) *
                                                                       DegreesPerRadian);
        // The scan is as wide as the weapon's projectile; without a weapon it is a thin line.
        const float radius = _weapon._weapon ? _weapon._weapon->ProjectileSize : 0.0f;
        const auto filter = [this](game::ICollider& collider, game::GameTeam team) {
            return _weapon.PlayerHitScanFilter(collider, team);
        };
        game::Vector2D end;
        game::RayHit2D hit;
        if (!game::HitQueries(*core).ProjectileScanForPlayersAndEnvironment(
                {origin.x, origin.y}, angle, std::min(distance, BeamScanReach), radius, end, hit,
                _weapon._team, filter))
            return 0;
        const engine::Vector2 point{hit.Point.X, hit.Point.Y};
        // The distance is measured from the beam's origin to the hit point, not taken from the
        // scan.
        hits[0] = {point, (point - origin).Magnitude()};
        return 1;
    }

private:
    const PilotWeapon& _weapon;
};

// ---- a weapon slot ----

PilotWeapon::PilotWeapon(Model model, std::shared_ptr<const WeaponSpriteTable> drawings,
                         std::shared_ptr<const MuzzleFlashFrames> flashes,
                         std::shared_ptr<app::ISoundPlayer> sounds, std::shared_ptr<IPresentationClock> clock)
    : _model(model),
      _drawings(std::move(drawings)),
      _flashes(std::move(flashes)),
      _sounds(std::move(sounds)),
      _clock(std::move(clock)) {
    // Starts the flash renderer switched off, since a new slot has nothing to flash.
    HideFlash();
}

// Ends the slot's sounds and gives back its copies. A load still on its way is not cancelled: its
// callback finds the life token expired and disposes of the copy itself.
PilotWeapon::~PilotWeapon() {
    StopSound(_loopingEffectId);
    StopSound(_chargeId);
    DropLightning();
    // The model may have gone before the slot: only the copy is put away.
    PutAway(_trailObject, _trailReference);
}

// A service the container lacks leaves its field empty, and the slot checks a field before using
// it, so a pilot still works with some of them missing.
PilotWeapon::Services PilotWeapon::ServicesFrom(zarvo::IContainer& container) {
    Services services;
    services.Effects = container.Get<IProjectileEffects>();
    if (auto effects = container.Get<effects::VisualEffectService>()) {
        // An effects player registered in the container wins; the wrapper around the visual effect
        // service is used when there is none.
        if (!services.Effects) services.Effects = std::make_shared<VisualEffectProjectileEffects>(effects);
        services.Preload = [effects](const std::shared_ptr<app::VisualEffectData>& record) {
            effects->Load(record);
        };
    }
    services.Match = container.Get<online::ISkyrendClientService>();
    services.Colours = container.Get<zarvo::CustomColors>();
    if (std::shared_ptr<app::IVisualDataService> records = container.Get<app::IVisualDataService>()) {
        // The function keeps its own share of the record service, so it stays usable after the
        // container has let go of it. The flag that comes with the copy is dropped.
        services.LoadEffect = [records](const app::AssetReference& reference, Services::EffectLoaded loaded) {
            records->LoadWeaponInGameEffect(
                reference, [loaded = std::move(loaded)](engine::GameObject& copy, bool) { loaded(copy); });
        };
        services.ReleaseEffect = [records](const app::AssetReference& reference) {
            records->ReleaseWeaponInGameEffect(reference);
        };
    }
    return services;
}

double PilotWeapon::Now() const {
    // Without an injected clock the slot runs on the engine's scaled time.
    return _clock ? _clock->ScaledTime() : static_cast<double>(engine::Time::ScaledTime());
}

// The sound follows the weapon's drawing. A missing sound, player or drawing gives NoSound, which
// StopSound accepts, so callers can store the result unchecked.
int PilotWeapon::PlaySound(const std::shared_ptr<app::AudioEvent>& sound, bool isLocalPlayer) {
    engine::Transform* follow = _model.Drawing != nullptr ? &_model.Drawing->GetTransform() : nullptr;
    if (!sound || !_sounds || follow == nullptr) return app::ISoundPlayer::NoSound;
    return _sounds->Play(*sound, *follow, isLocalPlayer);
}

// Clears the caller's handle through the reference, so a second call does nothing and the field
// can again mean that no sound is running.
void PilotWeapon::StopSound(int& handle) {
    if (handle != app::ISoundPlayer::NoSound && _sounds) _sounds->Stop(handle);
    handle = app::ISoundPlayer::NoSound;
}

void PilotWeapon::HideFlash() {
    _flashFrames = nullptr;
    if (_model.Flash != nullptr) _model.Flash->SetEnabled(false);
}

// Stores the new records and ends what the old weapon was playing, but draws nothing: LoadWeapon
// does that. Gives false, with everything left running, when both records are the ones already
// held.
bool PilotWeapon::ConfigureWeapon(const WeaponRecord& weapon, const WeaponVisualRecord& visual,
                                  game::GameTeam team) {
    if (weapon == _weapon && visual == _visualData) return false;
    _team = team;
    // The sounds of the weapon going out end with it.
    StopSound(_loopingEffectId);
    StopSound(_chargeId);
    HideFlash();
    _weapon = weapon;
    _visualData = visual;
    // A ShootInterval of 1.5 makes a one-shot weapon, whose cooldown sound is played along with
    // its shot; exactly 1.0 does not.
    _oneShot = _weapon && _weapon->ShootInterval > 1.0f;
    return true;
}

// Puts the stored records on the model and applies again what the slot remembers across weapons:
// double damage, invisibility, visibility and a charge in progress. It relies on ConfigureWeapon
// having stored the records.
void PilotWeapon::LoadWeapon() {
    HangInHand();
    Draw(_weapon);
    if (_model.Visual != nullptr) _model.Visual->SetPowerUpEffect(_isDoubleDamage, _isInvisible);
    ShowWeapon(_show);
    if (_isCharging && _model.Visual != nullptr) _model.Visual->PlayChargeEffect();
    if (_visualData && _services.Preload) {
        // These effects are asked for ahead of their first use; a weapon may lack some of them,
        // hence the test for each.
        for (const auto* effect :
             {&_visualData->MuzzleFlash(), &_visualData->ShellCasings(), &_visualData->KillEffect()})
            if (*effect) _services.Preload(*effect);
    }
    LoadTrail();
    UpdateFiringTrailEffect(false);
    LoadLightning();
    OnColorLoaded(WeaponSkinTint(_visualData ? _visualData->ID() : 0));
    if (_model.Drawing != nullptr) _materialLoaded.Invoke(_model.Drawing->GetMaterial());
}

void PilotWeapon::HangInHand() {
    if (_model.Drawing == nullptr || _model.Prop1 == nullptr || _model.Prop2 == nullptr || !_weapon ||
        !_weapon->WeaponType)
        return;
    const data::WeaponType& type = *_weapon->WeaponType;
    // The weapon's type picks the hand, not the slot: primaries and weapons of the throwing stance
    // hang from Prop1, others from Prop2, whichever slot holds them.
    engine::Transform* hand = type.IsPrimary || type.StanceID == ThrowStanceID ? _model.Prop1 : _model.Prop2;
    engine::Transform& weapon = _model.Drawing->GetTransform();
    // Keeps the slot's local pose: the pose turns the arms, not the weapon.
    if (weapon.GetParent() != hand) weapon.SetParent(hand, false);
}

// Shared loader for the trail and the lightning; the member pointers name the request counter, the
// arrival handler and the field for the held reference. The callers check that LoadEffect is set
// before they come here.
void PilotWeapon::LoadCopy(const app::AssetReference& reference, int PilotWeapon::*requests,
                           void (PilotWeapon::*arrived)(engine::GameObject&),
                           app::AssetReference PilotWeapon::*held) {
    // Makes earlier requests stale. If request 1 is still loading when the weapon changes, the
    // counter becomes 2, and the copy that arrives for 1 is destroyed and its reference released.
    const int request = ++(this->*requests);
    _services.LoadEffect(reference, [this, life = std::weak_ptr<int>(_life), request, requests, arrived, held,
                                     reference, release = _services.ReleaseEffect](engine::GameObject& copy) {
        // The life token is tested first: once the slot is gone, reading the counter through this
        // would touch freed memory. The release function was captured by value for the same
        // reason.
        if (life.expired() || request != this->*requests) {
            engine::Object::Destroy(copy);
            if (release) release(reference);
            return;
        }
        (this->*arrived)(copy);
        // Set after the handler, because the handler puts away the previous copy together with the
        // reference in this field. Set earlier, the new reference would be released and blanked
        // there.
        this->*held = reference;
    });
}

void PilotWeapon::LoadLightning() {
    if (!_visualData || !_visualData->MuzzleLightning().IsValid(true) || !_services.LoadEffect) {
        // Turns away a bolt still loading for the weapon before.
        ++_lightningRequest;
        // A weapon without a bolt draws none, also when the weapon before it had one.
        DropLightning();
        _loaded.Invoke();
        return;
    }
    LoadCopy(_visualData->MuzzleLightning(), &PilotWeapon::_lightningRequest, &PilotWeapon::OnLightningLoaded,
             &PilotWeapon::_lightningReference);
}

// Replaces the previous bolt. A copy without the component is logged but kept as the held object,
// so that DropLightning can put it away later. _loaded fires either way, so those waiting for the
// weapon are not left hanging.
void PilotWeapon::OnLightningLoaded(engine::GameObject& copy) {
    DropLightning();
    _lightningObject = &copy;
    _lightningBolt = copy.GetComponent<LightningBolt>();
    if (_lightningBolt == nullptr) {
        if (zarvo::IZarvoLog* logger = zarvo::GlobalLogger::Get())
            logger->LogError("No {0} found on Instance: {1}", "LightningBolt", copy.GetName());
    }
    _loaded.Invoke();
}

// The object may already have been destroyed elsewhere; the reference is then still released. Both
// arguments end up empty, so putting away twice is harmless.
void PilotWeapon::PutAway(engine::ObjectRef<engine::GameObject>& copy, app::AssetReference& reference) {
    if (engine::GameObject* object = copy.Get()) engine::Object::Destroy(*object);
    copy = nullptr;
    if (reference.IsValid(true) && _services.ReleaseEffect) _services.ReleaseEffect(reference);
    reference = {};
}

void PilotWeapon::DropLightning() {
    PutAway(_lightningObject, _lightningReference);
    // The bolt is a component of the copy just destroyed, so the plain pointer must not outlive
    // it.
    _lightningBolt = nullptr;
}

// The trail of the weapon before stays until the new copy arrives and OnTrailLoaded drops it; a
// weapon without a trail drops it at once.
void PilotWeapon::LoadTrail() {
    if (!_visualData || !_visualData->ProjectileTrail().IsValid(true) || !_services.LoadEffect) {
        ++_trailRequest;
        DropTrail();
        return;
    }
    LoadCopy(_visualData->ProjectileTrail(), &PilotWeapon::_trailRequest, &PilotWeapon::OnTrailLoaded,
             &PilotWeapon::_trailReference);
}

void PilotWeapon::OnTrailLoaded(engine::GameObject& copy) {
    // Must come before the fields take the new copy, or it would put away the one that has just
    // arrived.
    DropTrail();
    _trailObject = &copy;
    _trail = copy.GetComponent<BaseProjectileTrail>();
    if (_trail == nullptr) {
        if (zarvo::IZarvoLog* logger = zarvo::GlobalLogger::Get())
            logger->LogError("No {0} found on Instance: {1}", "BaseProjectileTrail", copy.GetName());
        return;
    }
    // In the scene, not the hand: the slot places it every frame, unmirrored.
    _trail->AttachTrailToProjectile(nullptr);
    if (auto* beam = dynamic_cast<LightningTrail*>(_trail)) {
        // Made once and then shared by later beams; it reads the slot's current weapon and team at
        // each cast, so a weapon change needs no new one.
        if (!_trailRaycaster) _trailRaycaster = std::make_shared<MatchTrailRaycaster>(*this);
        beam->Raycaster = _trailRaycaster;
    }
    // The slot may have been hidden while the copy was loading.
    copy.SetActive(_show);
    // The next two calls go through the visual, so it has to know the trail first. The side is
    // applied again because it may have been set before the trail existed.
    if (_model.Visual != nullptr) _model.Visual->_projectileTrail = _trail;
    UpdateFiringTrailEffect(false);
    SetTrailFriendly(_trailFriendly);
}

// The visual's pointer is cleared before the copy is destroyed, and just when it is this very
// trail, so another one given to the visual is left alone.
void PilotWeapon::DropTrail() {
    if (_model.Visual != nullptr && _model.Visual->_projectileTrail == _trail)
        _model.Visual->_projectileTrail = nullptr;
    PutAway(_trailObject, _trailReference);
    _trail = nullptr;
}

void PilotWeapon::DriveTrail(double now) {
    engine::Transform* tip = _model.BarrelTip;
    // _trail is a plain pointer into the copy, so the object reference is asked whether the copy
    // still exists before _trail is used.
    if (_trail == nullptr || tip == nullptr || !_show || _trailObject.Get() == nullptr) return;
    const engine::Vector3 at = tip->GetPosition();
    // The barrel's way in the world, mirrored with the pilot.
    const engine::Vector3 ahead = tip->TransformPoint({1.0f, 0.0f, 0.0f}) - at;
    // Since it is measured in world space, the angle already includes the mirror. A barrel
    // pointing left gives (-1, 0), so 180 degrees, and the trail is turned by 180 - 90 = 90.
    const float degrees = std::atan2(ahead.y, ahead.x) * DegreesPerRadian;
    _trail->SetStartPosition({at.x, at.y});
    _trail->SetTrailPosition(at);
    // The trails run along their up axis (the beam turns its own a quarter back).
    _trail->SetTrailRotation({0.0f, 0.0f, degrees - 90.0f});
    // The distance is the projectile's speed times the time since the last shot: a Force of 20
    // gives 2 units after 0.1 seconds. A clock that has gone back counts as no time.
    if (_trail->UpdatingTrail() && _weapon)
        _trail->Travel(_weapon->Force * static_cast<float>(std::max(0.0, now - _lastShotTime)), nullptr, {});
    _trail->UpdateTrail();
}

// An invisible pilot's weapon takes the new colour but keeps its present transparency; otherwise
// the full colour is applied.
void PilotWeapon::OnColorLoaded(const engine::Color& colour) {
    _originalColor = colour;
    if (_isInvisible)
        SetTint(_tint);
    else
        ResetColor();
}

// Swaps the visual record and the colour alone. Drawing, trail and running sounds stay, and an
// empty record is ignored.
void PilotWeapon::LoadWeaponSkin(const WeaponVisualRecord& visual) {
    if (!visual) return;
    _visualData = visual;
    OnColorLoaded(WeaponSkinTint(visual->ID()));
}

// Of the tint just the alpha is applied; red, green and blue come from the weapon's own colour.
// The whole tint is kept so that OnColorLoaded can apply it again.
void PilotWeapon::SetTint(const engine::Color& tint) {
    _tint = tint;
    if (_model.Visual != nullptr)
        _model.Visual->SetTint({_originalColor.r, _originalColor.g, _originalColor.b, tint.a});
}

void PilotWeapon::ResetColor() {
    if (_model.Visual != nullptr) _model.Visual->SetTint(_originalColor);
}

void PilotWeapon::SetDoubleDamageEffect(bool active, bool isInvisible) {
    if (_model.Visual != nullptr) _model.Visual->SetPowerUpEffect(active, isInvisible);
}

void PilotWeapon::SetTriggerHappyEffect(bool active) {
    if (_model.Visual != nullptr) _model.Visual->SetRapidFireEffect(active);
}

void PilotWeapon::PlayXPEffect() {
    // Makes the next Tick count from the start of the flash; otherwise time that passed before it
    // would be taken off its first step.
    _lastTickTime = Now();
    if (_model.Visual != nullptr) _model.Visual->PlayXPEffect();
}

void PilotWeapon::UpdateFiringTrailEffect(bool on) {
    if (_model.Visual != nullptr) _model.Visual->UpdateFiringTrailEffect(on);
}

void PilotWeapon::SetTrailFriendly(bool friendly) {
    // Remembered for a trail that has not arrived yet.
    _trailFriendly = friendly;
    if (_model.Visual != nullptr) _model.Visual->SetTrailFriendly(friendly);
}

// An empty record or a type without a drawing clears the sprite and leaves the barrel tip and
// breach where they were.
void PilotWeapon::Draw(const WeaponRecord& weapon) {
    if (_model.Drawing == nullptr) return;
    const WeaponDrawing* drawing = nullptr;
    if (weapon && _drawings) {
        const auto it = _drawings->find(weapon->WeaponTypeID);
        if (it != _drawings->end()) drawing = &it->second;
    }
    std::shared_ptr<engine::Sprite> sprite = drawing != nullptr ? drawing->Sprite : nullptr;
    if (_model.Visual != nullptr)
        _model.Visual->SetDrawing(sprite);
    else
        _model.Drawing->SetSprite(std::move(sprite));
    if (drawing == nullptr) return;
    if (_model.BarrelTip != nullptr)
        _model.BarrelTip->SetLocalPosition({drawing->BarrelTip.x, drawing->BarrelTip.y, 0.0f});
    // The shells leave a third of the way from the grip to the muzzle.
    if (engine::Transform* breach = _model.Visual != nullptr ? _model.Visual->Breach() : nullptr)
        breach->SetLocalPosition({drawing->BarrelTip.x * BreachFraction, drawing->BarrelTip.y, 0.0f});
}

void PilotWeapon::ShowWeapon(bool visible) {
    // Remembered because LoadWeapon, a trail that arrives late and PilotPose::LateTick all read
    // it.
    _show = visible;
    if (_model.Visual != nullptr) _model.Visual->Show(visible);
    if (_model.Drawing != nullptr) _model.Drawing->SetEnabled(visible);
    if (engine::GameObject* trail = _trailObject.Get()) trail->SetActive(visible);
    if (!visible) HideFlash();
}

void PilotWeapon::FireMuzzleFlash(float angle, bool isLocalPlayer, bool friendly) {
    // The flash hangs from the barrel tip, which the pose turns along the aim.
    DisplayMuzzleEffect(isLocalPlayer);
    PlayFireSoundEffect(isLocalPlayer);
    DisplayLightningEffect(angle, friendly);
}

// A hidden weapon shows neither shells nor flash. The shells come before the muzzle test, so a
// weapon without a muzzle flash still ejects them.
void PilotWeapon::DisplayMuzzleEffect(bool isLocalPlayer) {
    // Without a drawing there is no barrel tip to flash at, nor a breach.
    if (!_visualData || _model.Drawing == nullptr || !_model.Drawing->GetSprite() || !_show) return;
    engine::Transform* breach = _model.Visual != nullptr ? _model.Visual->Breach() : nullptr;
    if (_visualData->ShellCasings() && breach != nullptr && _services.Effects)
        _services.Effects->Play(_visualData->ShellCasings(), breach->GetPosition(),
                                engine::Quaternion::Euler(-90.0f, 180.0f, 0.0f), isLocalPlayer, false);
    if (!_visualData->MuzzleFlash() || _model.BarrelTip == nullptr) return;
    if (_model.Visual != nullptr) _model.Visual->DisplayMuzzleFlash();
    if (!_flashes || _model.Flash == nullptr) return;
    const app::VisualEffectData& effect = *_visualData->MuzzleFlash();
    const auto& frames = effect.Name() == EnergyFlash ? _flashes->Energy : _flashes->Flame;
    if (frames.empty()) return;
    // Points into the table held through _flashes, so the frames stay valid while the flash runs.
    _flashFrames = &frames;
    _flashStart = Now();
    // A duration of zero or less is replaced, because Tick divides the elapsed time by the length
    // of a frame.
    _flashSeconds = effect.EffectDuration() > 0.0f ? effect.EffectDuration() : DefaultFlashSeconds;
    _model.Flash->SetSprite(frames.front());
    _model.Flash->SetEnabled(true);
}

void PilotWeapon::DisplayLightningEffect(float angle, bool friendly) {
    game::SkyrendGameCore* core = _services.Match ? _services.Match->GameInstance() : nullptr;
    if (!_visualData || _lightningBolt == nullptr || _model.BarrelTip == nullptr || !_weapon ||
        core == nullptr)
        return;
    // White stays when no colour service is present.
    engine::Color colour = engine::Color::White();
    if (_services.Colours)
        colour = friendly ? _services.Colours->FriendlyAlias().Text : _services.Colours->EnemyAlias().Text;
    // An owner that is absent or cannot be owned gives a null player, and the bolt is drawn all
    // the same.
    auto* owned = dynamic_cast<game::IOwnableEntity*>(_owner);
    DisplayWeaponBolt(*_lightningBolt, *core, *_weapon, _model.BarrelTip->GetPosition(), angle, _team,
                      owned != nullptr ? owned->Owner() : nullptr,
                      engine::Color{colour.r, colour.g, colour.b, colour.a});
}

// Decides for the beam's rays what the holder may hit. It takes the owner at the moment of the
// call, so a change of owner needs no other update.
bool PilotWeapon::PlayerHitScanFilter(game::ICollider& collider, game::GameTeam team) const {
    auto* owned = dynamic_cast<game::IOwnableEntity*>(_owner);
    return BoltMayHit(collider, team, owned != nullptr ? owned->Owner() : nullptr,
                      _services.Match ? _services.Match->GameInstance() : nullptr);
}

void PilotWeapon::PlayFireSoundEffect(bool isLocalPlayer) {
    // Recorded before the early return: while the loop is playing no new sound starts, yet the
    // shot still has to keep the loop alive in Tick and restart the trail's travel.
    _lastShotTime = Now();
    if (!_visualData || !_sounds || _model.Drawing == nullptr ||
        _loopingEffectId != app::ISoundPlayer::NoSound)
        return;
    if (_oneShot) PlaySound(_visualData->AudioCooldown(), isLocalPlayer);
    PlaySound(_visualData->AudioStart(), isLocalPlayer);
    // The handle marks the loop as running. Weapons without a loop sound leave it at NoSound, so
    // they play their start sound with each shot.
    if (_visualData->AudioLoop()) _loopingEffectId = PlaySound(_visualData->AudioLoop(), isLocalPlayer);
}

// Advances the visual, the flash, the firing loop and the trail. PilotPose calls it for hidden
// weapons too, so their loops still come to an end.
void PilotWeapon::Tick() {
    const double now = Now();
    // Skipped when the clock stands still or has gone back, so the visual never gets a step of
    // zero or less.
    if (_model.Visual != nullptr && now > _lastTickTime)
        _model.Visual->LateTick(static_cast<float>(now - _lastTickTime));
    _lastTickTime = now;
    if (_flashFrames != nullptr) {
        // Four frames over 0.2 seconds last 0.05 each: after 0.12 seconds frame 2 is drawn, and
        // from 0.2 on the index is 4 and the flash is hidden.
        const double frameSeconds = _flashSeconds / static_cast<double>(_flashFrames->size());
        const auto frame = static_cast<std::size_t>((now - _flashStart) / frameSeconds);
        if (frame >= _flashFrames->size())
            HideFlash();
        else if (_model.Flash != nullptr)
            _model.Flash->SetSprite((*_flashFrames)[frame]);
    }
    // The loop outlives one missed shot: with a ShootInterval of 0.1 it stops once 0.2 seconds
    // have passed since the last shot.
    if (_loopingEffectId != app::ISoundPlayer::NoSound && _weapon &&
        now - _lastShotTime >= 2.0 * static_cast<double>(_weapon->ShootInterval))
        StopSound(_loopingEffectId);
    DriveTrail(now);
}

bool PilotWeapon::IsChargeWeapon() const {
    return _weapon && _weapon->ShootCharge > 0.0f;
}

void PilotWeapon::PlayChargeEffect(bool isLocalPlayer) {
    // Set even without a visual record, so that LoadWeapon starts the charge effect once the
    // weapon is put on the model.
    _isCharging = true;
    if (!_visualData) return;
    // Repeated calls during one charge do not start a second sound.
    if (_chargeId == app::ISoundPlayer::NoSound)
        _chargeId = PlaySound(_visualData->AudioCharge(), isLocalPlayer);
    if (_model.Visual != nullptr) _model.Visual->PlayChargeEffect();
}

// Ends the sound and the remembered charge; the visual's charge effect is stopped by
// PlayChargeCancelSoundEffect.
void PilotWeapon::CancelChargeSound() {
    _isCharging = false;
    StopSound(_chargeId);
}

// Plays the cancel sound and stops the visual effect but leaves the charge sound's handle alone;
// CancelChargeSound ends that sound.
void PilotWeapon::PlayChargeCancelSoundEffect(bool isLocalPlayer) {
    _isCharging = false;
    if (_visualData) PlaySound(_visualData->AudioChargeCancel(), isLocalPlayer);
    if (_model.Visual != nullptr) _model.Visual->StopChargeEffect();
}

void PilotWeapon::PlayDecaySoundEffect(bool isLocalPlayer) {
    if (_visualData) PlaySound(_visualData->AudioEnd(), isLocalPlayer);
}

void PilotWeapon::PlayCooldownEffect(bool isLocalPlayer) {
    if (_visualData) PlaySound(_visualData->AudioCooldown(), isLocalPlayer);
}

void PilotWeapon::PlayCooldownCompleteEffect(bool isLocalPlayer) {
    if (_visualData) PlaySound(_visualData->AudioCooldownComplete(), isLocalPlayer);
}

// ---- the pose ----

PilotPose::Pose PilotPose::PoseFor(float aimDegrees, float idleArmDegrees, bool facingRight) {
    // The aim is measured clockwise from up. With an idle arm at -60, an aim of 45 gives facing
    // right and an arm turn of 45 + 60 = 105; an aim of 315 gives the same turn, facing left.
    const float radians = aimDegrees / DegreesPerRadian;
    const float x = std::sin(radians), y = std::cos(radians);
    constexpr float vertical = 1.0e-4f;
    // Straight up or down has no side, and rounding could make the sign of x flip, so the pilot
    // keeps the way he faced.
    const bool right = std::fabs(x) < vertical ? facingRight : x > 0.0f;
    // In the model's own frame the pilot always aims to the right: the mirror does the rest.
    const float aim = std::atan2(y, std::fabs(x)) * DegreesPerRadian;
    return {right, aim - idleArmDegrees};
}

// The slots already exist when the context is injected, because the recipe makes them. Without a
// clock in the container they stay on the engine's time.
void PilotPose::PullInject(zarvo::IContainer& container) {
    ActorAngleChanged = container.Get<ActorAngleChangedSignal>();
    const PilotWeapon::Services services = PilotWeapon::ServicesFrom(container);
    for (PilotWeapon* slot : {_primary.get(), _secondary.get()})
        if (slot != nullptr) slot->SetServices(services);
    if (auto clock = container.Get<IPresentationClock>()) {
        if (_primary) _primary->SetClock(clock);
        if (_secondary) _secondary->SetClock(clock);
    }
}

void PilotPose::Initialize() {
    Listen(true);
}

void PilotPose::Dispose() {
    // Has to come before the signal is let go, or the listener could no longer be taken off.
    Listen(false);
    ActorAngleChanged.reset();
    _primary.reset();
    _secondary.reset();
}

void PilotPose::Listen(bool add) {
    // Keeps a repeated call from adding or removing the listener twice.
    if (add == _listening) return;
    _listening = add;
    zarvo::ListenIfBound(ActorAngleChanged, {this, &PilotPose::OnAngleChanged}, add);
}

void PilotPose::Aim(float aimDegrees) {
    const Pose pose = PoseFor(aimDegrees, _idleArmDegrees, _facingRight);
    _facingRight = pose.FacingRight;
    if (_model != nullptr) {
        engine::Vector3 scale = _model->GetLocalScale();
        // Starting from the absolute value makes repeated calls safe: facing left twice gives -1
        // both times instead of flipping back.
        scale.x = std::fabs(scale.x) * (_facingRight ? 1.0f : -1.0f);
        _model->SetLocalScale(scale);
    }
    // The engine scales a child's offset in the child's own frame, so a mirrored model turns its parts
    // the other way round: a turn of A under the mirror is a turn of -A.
    const float turn = _facingRight ? 1.0f : -1.0f;
    for (engine::Transform* arm : _arms)
        if (arm != nullptr) arm->SetLocalRotation(AboutZ(turn * pose.ArmDegrees));
    // The arm's turn and the weapon's add up to the aim: with an idle arm at -80 and an aim of 10
    // above the horizontal, the arm turns by 90 and the weapon by -80, which leaves 10.
    for (engine::SpriteRenderer* weapon : {_weapon, _secondaryWeapon})
        if (weapon != nullptr) weapon->GetTransform().SetLocalRotation(AboutZ(turn * _idleArmDegrees));
}

// Changes the drawing alone; the slot's stored weapon, sounds and effects are not touched.
void PilotPose::Hold(const WeaponRecord& weapon) {
    if (_primary) _primary->Draw(weapon);
}

void PilotPose::LateTick() {
    // Without a main renderer nothing tells whether the pilot is shown, and the slots are not
    // ticked either.
    if (_mainRenderer == nullptr) return;
    // The view shows and hides the pilot through its main renderer; the other parts go with it.
    const bool shown = _mainRenderer->IsEnabled();
    for (engine::SpriteRenderer* part : _bodyParts)
        if (part != nullptr && part != _mainRenderer) part->SetEnabled(shown);
    // Each slot's drawing also follows whether the view shows that slot.
    for (PilotWeapon* slot : {_primary.get(), _secondary.get()}) {
        if (slot == nullptr) continue;
        if (engine::SpriteRenderer* drawing = slot->Parts().Drawing)
            drawing->SetEnabled(shown && slot->IsShown());
        slot->Tick();
    }
}

// ---- the footstep ----

namespace {

constexpr const char* FootstepAudio = "Footstep";
// The soles of the standing pilot, below the pawn's centre.
constexpr engine::Vector3 FeetOffset{0.0f, -1.0f, 0.0f};
// In front of the boots it rises from and the weapons, behind the status effects.
constexpr int FootstepDustSortingOrder = PilotSortingOrderBase + 20;
// Behind the body's drawings.
constexpr int KillStreakSortingOrder = PilotSortingOrderBase - 1;

// Gives the footstep its published sound when the pilot's context is injected; without the project's
// events the footstep only raises dust.
class FootstepAudioGiver final : public zarvo::ZarvoBehaviour, public zarvo::IPullInject {
public:
    engine::ObjectRef<effects::AE_BurstParticles> _footstep;

    void PullInject(zarvo::IContainer& container) override {
        effects::AE_BurstParticles* footstep = _footstep.Get();
        // Without the library the footstep's sound is left as it is.
        const std::shared_ptr<app::AudioEventLibrary> events = container.Get<app::AudioEventLibrary>();
        if (footstep != nullptr && events) footstep->_audio = events->Find(FootstepAudio);
    }
};

// A white disc fading to nothing at its rim: each dust particle's soft round shape, shared by every pilot.
std::shared_ptr<engine::Material> DustMaterial() {
    return SoftParticleMaterial("Particles/Alpha Blended");
}

// The dust the run clip's foot-downs raise (its BurstParticles events on the body's animator): a few
// short-lived grey-brown puffs at the feet, left behind in the world as the pilot runs on. The component
// sits on the animator's object and stays off until the view's first spawn.
effects::AE_BurstParticles& AddFootstepEffect(engine::GameObject& root, engine::Animator& body,
                                              zarvo::GameObjectContext& context) {
    // The feet hang from the root rather than the model, so the model's mirroring does not reach
    // them.
    engine::GameObject& feet = engine::GameObject::Create("Feet");
    feet.GetTransform().SetParent(&root.GetTransform(), false);
    feet.GetTransform().SetLocalPosition(FeetOffset);
    auto& dust = feet.AddComponent<engine::ParticleSystem>();
    dust.playOnAwake = false;
    dust.SetSharedMaterial(DustMaterial());
    effects::ApplyLook(dust, {.lifetimeMin = 0.25f,
                              .lifetimeMax = 0.45f,
                              .speedMin = 0.3f,
                              .speedMax = 0.9f,
                              .sizeMin = 0.14f,
                              .sizeMax = 0.24f,
                              .first = {0.66f, 0.6f, 0.5f, 0.9f},
                              .second = {0.8f, 0.75f, 0.66f, 0.75f},
                              .loop = false,
                              .duration = 1.0f,
                              .arcDegrees = 140.0f,
                              .radius = 0.15f,
                              .maxParticles = 24,
                              .alpha = {{1.0f, 0.0f}, {0.0f, 1.0f}},
                              .sortingOrder = FootstepDustSortingOrder});
    auto& footstep = body.GetGameObject().AddComponent<effects::AE_BurstParticles>();
    footstep._effectsGroups.push_back({&dust, &feet.GetTransform()});
    // The component is tied to the animator first and then switched off, ready for the view to
    // switch it on.
    footstep.ListenTo(body);
    footstep.SetEnabled(false);
    auto& audio = root.AddComponent<FootstepAudioGiver>();
    audio._footstep = &footstep;
    // Unless it is listed, the context does not know the component, and the sound would not be
    // given.
    context.ListComponent(&audio);
    return footstep;
}

// The perk-charge glow: warm embers rising around the pilot while his perk is charged. The view switches
// it on and off (and lengthens the embers' life with each charge point above the requirement); it starts
// off.
engine::ParticleSystem& AddKillStreakEmitter(engine::GameObject& root) {
    engine::GameObject& glow = engine::GameObject::Create("KillStreakGlow");
    glow.GetTransform().SetParent(&root.GetTransform(), false);
    auto& emitter = glow.AddComponent<engine::ParticleSystem>();
    emitter.SetSharedMaterial(DustMaterial());
    // At 18 embers a second living at most 0.8 seconds about 14 are alive at once, so the limit of
    // 48 leaves room for longer lives. They fade in over the first fifth of their life and out
    // over the rest.
    effects::ApplyLook(emitter, {.lifetimeMin = 0.5f,
                                 .lifetimeMax = 0.8f,
                                 .speedMin = 0.4f,
                                 .speedMax = 0.9f,
                                 .sizeMin = 0.08f,
                                 .sizeMax = 0.16f,
                                 .first = {1.0f, 0.78f, 0.25f, 0.9f},
                                 .second = {1.0f, 0.45f, 0.15f, 0.8f},
                                 .loop = true,
                                 .rate = 18.0f,
                                 .arcDegrees = 360.0f,
                                 .radius = 0.45f,
                                 .gravity = -0.3f,
                                 .maxParticles = 48,
                                 .alpha = {{0.0f, 0.0f}, {1.0f, 0.2f}, {0.0f, 1.0f}},
                                 .sortingOrder = KillStreakSortingOrder});
    glow.SetActive(false);
    return emitter;
}

// The flags whose state plays a looping sound while it is on, each named in the match's sound table as
// "Pawn.Flag.<flag>".
constexpr std::array<std::pair<PawnFlag, const char*>, 4> FlagSounds = {{
    {PawnFlag::OnFire, "Pawn.Flag.OnFire"},
    {PawnFlag::IsStunned, "Pawn.Flag.IsStunned"},
    {PawnFlag::IsSelfHeal, "Pawn.Flag.IsSelfHeal"},
    {PawnFlag::WeaponOverheating, "Pawn.Flag.WeaponOverheating"},
}};

// The view's and the ragdoll's sounds, filled from the match's sound table when the pilot's context is
// injected.
void GiveMatchSounds(engine::GameObject& root, PawnView& view, Ragdoll& ragdoll,
                     zarvo::GameObjectContext& context) {
    auto& slots = app::AudioSlots::AddTo(root, context);
    slots.Give("Pawn.LowDamage", view.Death._lowDamageAudio)
        .Give("Pawn.MediumDamage", view.Death._mediumDamageAudio)
        .Give("Pawn.HighDamage", view.Death._highDamageAudio)
        .Give("Pawn.HitConfirm", view.Death._hitConfirmAudio)
        .Give("Pawn.MeleeHit", view.Death._meleeHitAudio)
        .Give("Pawn.ShieldHit", view.Death._shieldHitAudio)
        .Give("Pawn.JetpackDeathVO", view.Death._jetpackDeathVOAudio)
        .Give("Pawn.JetpackDeathSFX", view.Death._jetpackDeathSFXAudio)
        .Give("Pawn.Xp", view.Seekers._xpAudio)
        .Give("Pawn.BountySeekerCollect", view.Seekers._bountySeekerCollectAudio);
    PawnStatusSounds& status = view.Status.StatusSounds;
    slots.Give("Pawn.BombToss", status.BombTossAudio)
        .Give("Pawn.BombPickedUpFriendly", status.BombPickedUpFriendlyAudio)
        .Give("Pawn.BombPickedUpEnemy", status.BombPickedUpEnemyAudio)
        .Give("Pawn.Shield", status.ShieldAudio)
        .Give("Pawn.ShieldBreak", status.ShieldBreakAudio)
        .Give("Pawn.SuperShield", status.SuperShieldAudio)
        .Give("Pawn.Spawn", status.SpawnAudio)
        .Give("Pawn.BountyActive", status.BountyActiveAudio)
        .Give("Pawn.BountyActiveVO", status.BountyActiveVOAudio)
        .Give("Pawn.BountyAcquired", status.BountyAcquiredAudio)
        .Give("Pawn.BountyAcquiredVO", status.BountyAcquiredVOAudio)
        .Give("Pawn.BountyLost", status.BountyLostAudio)
        .Give("Pawn.BountyLostVO", status.BountyLostVOAudio)
        .Give("Pawn.BountyExpired", status.BountyExpiredAudio)
        .Give("Pawn.BountyExpiredVO", status.BountyExpiredVOAudio);
    // Sized once, so the slots' fields stay where they are.
    view.Status._flaggedEffects.resize(FlagSounds.size());
    // The table and the resized list run in step: entry i supplies both the flag and the field its
    // sound is written to.
    for (std::size_t i = 0; i < FlagSounds.size(); ++i) {
        view.Status._flaggedEffects[i].Flag = FlagSounds[i].first;
        slots.Give(FlagSounds[i].second, view.Status._flaggedEffects[i].EffectAudio);
    }
    slots.Give("Ragdoll.Gib", ragdoll._gibAudioEvent).Give("Ragdoll.Limb", ragdoll._limbAudioEvent);
}

}  // namespace

// ---- the recipe ----

engine::Prefab PilotViewRecipe(const PilotParts& parts) {
    // The rig is held by a plain pointer that the prefab's function keeps, so it must outlive the
    // prefab. The other parts are shared and kept alive by the function itself.
    const PilotRig* rig = parts.Rig;
    std::shared_ptr<engine::SpriteAtlas> atlas = parts.Atlas;
    std::shared_ptr<const WeaponSpriteTable> weapons = parts.WeaponSprites;
    std::shared_ptr<const MuzzleFlashFrames> flashes = parts.MuzzleFlashes;
    std::shared_ptr<app::ISoundPlayer> sounds = parts.Sounds;
    std::shared_ptr<engine::AnimatorController> bodyController = parts.BodyController;
    std::shared_ptr<const effects::GibSettings> gibs = parts.Gibs;
    std::shared_ptr<engine::AnimatorController> weaponController = parts.WeaponModelController;
    const std::string name = "Pilot_" + (rig != nullptr ? rig->Type + "_" + rig->Skin : std::string("None"));
    return engine::Prefab(name, [rig, atlas, weapons, flashes, sounds, bodyController, gibs,
                                 weaponController](engine::GameObject& root) {
        // Without a rig the prefab makes a bare root with no view on it.
        if (rig == nullptr) return;
        // Listed below; the facade injects the context when it attaches the view.
        auto& context = root.AddComponent<zarvo::GameObjectContext>(true);
        // The model is what Aim mirrors and what the ragdoll takes over; the UI hangs beside it so
        // that it is not turned with the pilot.
        engine::GameObject& model = engine::GameObject::Create("Model");
        model.GetTransform().SetParent(&root.GetTransform(), false);
        engine::GameObject& ui = engine::GameObject::Create("UI");
        ui.GetTransform().SetParent(&root.GetTransform(), false);

        std::map<std::string, engine::Transform*, std::less<>> bones;
        for (const PilotBone& bone : rig->Bones) {
            engine::GameObject& object = engine::GameObject::Create(bone.Name);
            // Relies on parents coming before their children in the rig; at throws for a parent
            // that has not been made yet.
            engine::Transform* parent = bone.Parent.empty() ? &model.GetTransform() : bones.at(bone.Parent);
            object.GetTransform().SetParent(parent, false);
            // Just the root bone is shifted by the hips' offset; its children inherit the shift
            // through the tree.
            const engine::Vector3 base = bone.Parent.empty() ? PilotHipsOffset : engine::Vector3{};
            object.GetTransform().SetLocalPosition(
                {base.x + bone.Position.x, base.y + bone.Position.y, 0.0f});
            bones[bone.Name] = &object.GetTransform();
        }
        const auto boneNamed = [&bones](const char* boneName) -> engine::Transform* {
            const auto it = bones.find(boneName);
            // A bone the rig lacks gives null, and the set-up below then goes without it.
            return it != bones.end() ? it->second : nullptr;
        };

        // After the bones: the controller's curves are bound to them when it is set. Still (the rig's idle
        // pose) until the pawn's animator switches it on at the first spawn.
        auto& animator = model.AddComponent<engine::Animator>();
        model.AddComponent<AnimatorController>();
        if (bodyController) animator.SetController(bodyController);
        animator.SetEnabled(false);
        auto& viewInstaller = root.AddComponent<PawnViewInstaller>();
        viewInstaller._animator = &animator;

        auto& pose = root.AddComponent<PilotPose>();
        pose._model = &model.GetTransform();
        pose._bodyAnimator = &animator;
        engine::SpriteRenderer* main = nullptr;
        for (const PilotBodyPart& part : rig->BodyParts) {
            engine::GameObject& object =
                engine::GameObject::Create(part.BodyPart.empty() ? part.Sprite : part.BodyPart);
            object.GetTransform().SetParent(bones.at(part.Bone), false);
            object.GetTransform().SetLocalPosition({part.Offset.x, part.Offset.y, 0.0f});
            auto& renderer = object.AddComponent<engine::SpriteRenderer>();
            renderer.SetSprite(atlas ? atlas->GetSprite(part.Sprite) : nullptr);
            renderer.SetSortingOrder(PilotSortingOrderBase + part.Order);
            pose._bodyParts.push_back(&renderer);
            // The first part stands in until the chest is found, so a rig without a chest still
            // has a main renderer; a rig without parts has none.
            if (part.BodyPart == MainBodyPart || main == nullptr) main = &renderer;
        }

        engine::Transform* hand = boneNamed(WeaponHand);
        engine::Transform* otherHand = boneNamed(OtherHand);
        for (const char* arm : {"LeftArm", "RightArm"})
            if (engine::Transform* t = boneNamed(arm)) pose._arms.push_back(t);
        // The highest order of the body parts, at least 0. With 12, the glows lie at 12 above the
        // base order, the weapon at 13 and the muzzle flash at 14, so the weapon is in front of
        // the body.
        int top = 0;
        for (const PilotBodyPart& part : rig->BodyParts) top = std::max(top, part.Order);
        // A slot's drawing hangs from a hand, turned so that it points where the arm points; its barrel tip
        // (placed by the drawing) carries the muzzle flash.
        const auto makeSlot = [&pose, top, &weaponController](engine::Transform& at, const char* objectName) {
            PilotWeapon::Model slot;
            engine::GameObject& weapon = engine::GameObject::Create(objectName);
            weapon.GetTransform().SetParent(&at, false);
            // Reads the idle angle from the pose, so that angle has to be set before the first
            // slot is made.
            weapon.GetTransform().SetLocalRotation(AboutZ(pose._idleArmDegrees));
            slot.Drawing = &weapon.AddComponent<engine::SpriteRenderer>();
            slot.Drawing->SetSortingOrder(PilotSortingOrderBase + top + 1);
            engine::GameObject& tip = engine::GameObject::Create("BarrelTip");
            tip.GetTransform().SetParent(&weapon.GetTransform(), false);
            slot.BarrelTip = &tip.GetTransform();
            engine::GameObject& flash = engine::GameObject::Create("MuzzleFlash");
            flash.GetTransform().SetParent(slot.BarrelTip, false);
            slot.Flash = &flash.AddComponent<engine::SpriteRenderer>();
            slot.Flash->SetSortingOrder(PilotSortingOrderBase + top + 2);
            // The flash blooms while it shows (the glow lists it only while it is drawn).
            flash.AddComponent<EffectTarget>()._glowColor = MuzzleGlowColor;
            engine::GameObject& breach = engine::GameObject::Create("Breach");
            breach.GetTransform().SetParent(&weapon.GetTransform(), false);
            // The glows are copies of the drawing, larger and tinted, behind it (the XP flash over it).
            const auto glow = [&weapon](const char* glowName, engine::Color colour, float scale, int order) {
                engine::GameObject& object = engine::GameObject::Create(glowName);
                object.GetTransform().SetParent(&weapon.GetTransform(), false);
                object.GetTransform().SetLocalScale({scale, scale, 1.0f});
                auto& renderer = object.AddComponent<engine::SpriteRenderer>();
                renderer.color = colour;
                renderer.SetSortingOrder(order);
                // The glows start switched off and are handed to the visual weapon below.
                object.SetActive(false);
                return &object;
            };
            const int behind = PilotSortingOrderBase + top;
            engine::GameObject* powerUp = glow("PowerUp", {1.0f, 0.25f, 0.2f, 0.6f}, 1.2f, behind);
            engine::GameObject* powerUpInvisible =
                glow("PowerUpInvisible", {1.0f, 0.25f, 0.2f, 0.18f}, 1.2f, behind);
            engine::GameObject* rapidFire = glow("RapidFire", {1.0f, 0.82f, 0.2f, 0.5f}, 1.32f, behind);
            engine::GameObject* xpFlash =
                glow("XPFlash", {0.75f, 1.0f, 1.0f, 1.0f}, 1.06f, PilotSortingOrderBase + top + 2);
            // After the glows, so the controller's curves find the XP flash; the weapon runs it only while
            // the flash lasts.
            auto& animator = weapon.AddComponent<engine::Animator>();
            if (weaponController) animator.SetController(weaponController);
            auto& visual = weapon.AddComponent<VisualWeapon>();
            visual._weaponAsset = &weapon;
            visual._barrelTip = slot.BarrelTip;
            visual._breach = &breach.GetTransform();
            visual._light = &AddMuzzleLight(*slot.BarrelTip);
            visual._powerUpEffect = powerUp;
            visual._powerUpEffectInvisible = powerUpInvisible;
            visual._rapidFireEffect = rapidFire;
            visual._xpFlash = xpFlash;
            visual._animator = &animator;
            slot.Visual = &visual;
            return slot;
        };
        PilotWeapon::Model primarySlot, secondarySlot;
        if (hand != nullptr) {
            const engine::Vector3 hang = hand->GetLocalPosition();
            // The direction of the hand from its parent bone is the arm's idle angle: a hand at
            // (0, -0.5) gives -90 degrees. Aim later takes this angle off the arm's turn.
            pose._idleArmDegrees = std::atan2(hang.y, hang.x) * DegreesPerRadian;
            primarySlot = makeSlot(*hand, "Weapon");
            pose._weapon = primarySlot.Drawing;
        }
        // The second slot needs both hands. Without them the Prop fields stay null and HangInHand
        // leaves the weapon where it was made.
        if (otherHand != nullptr && hand != nullptr) {
            secondarySlot = makeSlot(*otherHand, "SecondaryWeapon");
            pose._secondaryWeapon = secondarySlot.Drawing;
            primarySlot.Prop1 = secondarySlot.Prop1 = hand;
            primarySlot.Prop2 = secondarySlot.Prop2 = otherHand;
        }
        pose._weaponSprites = weapons;
        pose._mainRenderer = main;

        auto& bonesComponent = root.AddComponent<PawnBones>();
        bonesComponent._hips = boneNamed(PilotRig::RootBone);
        bonesComponent._prop1 = hand;
        bonesComponent._prop2 = otherHand;
        bonesComponent._backpack = boneNamed("Backpack");
        bonesComponent._spine = boneNamed("Spine");

        auto& view = root.AddComponent<PawnView>();
        view.Renderer = main;
        view._uiContainer = &ui.GetTransform();
        view._footstepEffect = &AddFootstepEffect(root, animator, context);
        view.Status._killStreakEmitter = &AddKillStreakEmitter(root);
        // Both slots are made even when a hand is missing; such a slot has no parts and its
        // methods skip what needs them.
        pose._primary = std::make_shared<PilotWeapon>(primarySlot, weapons, flashes, sounds);
        pose._secondary = std::make_shared<PilotWeapon>(secondarySlot, weapons, flashes, sounds);
        // The view takes its bones and weapon views from its context when it is injected: the first two
        // weapons asked for are the primary and the secondary slot, any further one is a slot of no parts.
        viewInstaller._actorbones = &bonesComponent;
        // The counter lives in the function, so the order of the calls decides who gets which
        // slot. The pose is held by reference and read at the time of the call.
        viewInstaller._makeWeapon = [&pose, weapons, flashes, sounds, handedOut = 0]() mutable {
            std::shared_ptr<PilotWeapon> weapon = handedOut == 0   ? pose._primary
                                                  : handedOut == 1 ? pose._secondary
                                                                   : nullptr;
            ++handedOut;
            if (!weapon)
                weapon = std::make_shared<PilotWeapon>(PilotWeapon::Model{}, weapons, flashes, sounds);
            return std::shared_ptr<IPawnWeapon>(std::move(weapon));
        };
        // Takes up a level aim from the start. It needs the model, the arms, the weapons and the
        // idle angle, which are all set by now.
        pose.Aim(90.0f);

        // The model falls as the ragdoll; its bones place the severed parts, drawn by their slots.
        auto& ragdoll = root.AddComponent<Ragdoll>();
        ragdoll._ragDollRoot = &model.GetTransform();
        // Part p takes the bone at the same place in PilotRagdollBones, so the order of that table
        // must match the ragdoll's part ids.
        for (std::size_t p = 0; p < ragdoll._ragDollTransforms.size(); ++p)
            ragdoll._ragDollTransforms[p] = boneNamed(PilotRagdollBones[p]);
        for (std::size_t i = 0; i < rig->BodyParts.size() && i < pose._bodyParts.size(); ++i) {
            const int slot = rig->BodyParts[i].Slot;
            // The rig reader does not limit slot numbers. A part outside the range is still drawn
            // but belongs to no severable slot; several parts may share one slot.
            if (slot >= 0 && slot < Ragdoll::MaxBodyPartCount)
                ragdoll._bodyPartSlots[static_cast<std::size_t>(slot)].push_back(pose._bodyParts[i]);
        }
        // The fallen pilot: a torso box from the hips to the shoulders, the head and the four limbs hinged to
        // it.
        ragdoll._rootBodyDesc = BoxBody({0.16f, 0.34f, 0.1f}, 0.8f, 0.1f, 0.3f);
        // With a half height of 0.34 around 0.22, the box reaches from -0.12 to 0.56 in the hips'
        // frame.
        ragdoll._rootBodyCenter = {0.0f, 0.22f, 0.0f};
        // Takes the body by value, so the same arm or leg description serves both sides and just
        // the copy gets the mass.
        const auto limb = [](engine::RigidBodyDesc body, float mass, engine::Vector3 center,
                             float swingDegrees) {
            body.mass = mass;
            return RagdollLimb{body, center, swingDegrees};
        };
        engine::RigidBodyDesc head = BoxBody({}, 0.8f, 0.1f, 0.3f);
        // A sphere goes by its radius, which is why no half extents were given.
        head.shape = engine::ColliderShape::Sphere;
        head.radius = 0.14f;
        const engine::RigidBodyDesc arm = BoxBody({0.05f, 0.26f, 0.05f}, 0.8f, 0.1f, 0.3f);
        const engine::RigidBodyDesc leg = BoxBody({0.06f, 0.22f, 0.06f}, 0.8f, 0.1f, 0.3f);
        using effects::RagdollPartID;
        const auto at = [](RagdollPartID part) { return static_cast<std::size_t>(part); };
        ragdoll._limbs[at(RagdollPartID::Head)] = limb(head, 0.15f, {0.0f, 0.06f, 0.0f}, 25.0f);
        ragdoll._limbs[at(RagdollPartID::LeftArm)] = limb(arm, 0.1f, {0.08f, -0.25f, 0.0f}, 80.0f);
        ragdoll._limbs[at(RagdollPartID::RightArm)] = limb(arm, 0.1f, {0.08f, -0.25f, 0.0f}, 80.0f);
        // The centre lies one half height below the joint, so the leg's box runs from the hip at 0
        // down to -0.44.
        ragdoll._limbs[at(RagdollPartID::LeftLeg)] = limb(leg, 0.15f, {0.0f, -0.22f, 0.0f}, 60.0f);
        ragdoll._limbs[at(RagdollPartID::RightLeg)] = limb(leg, 0.15f, {0.0f, -0.22f, 0.0f}, 60.0f);
        ragdoll._gibBodyDesc = BoxBody({0.1f, 0.15f, 0.1f}, 0.6f, 0.3f, 0.2f);
        ragdoll.Gibs = gibs;
        // A burning kill dissolves every drawing of the body.
        auto& burning = root.AddComponent<effects::BurningDeath>();
        // Covers the body's parts; the weapons' drawings are not among them.
        for (engine::SpriteRenderer* part : pose._bodyParts) burning._renderers.emplace_back(part);
        ragdoll._burningDeathAnimation = &burning;
        view.Death._ragdoll = &ragdoll;
        GiveMatchSounds(root, view, ragdoll, context);

        // Done last, when the fields of the listed objects are filled in, since injection works on
        // this list.
        context.ListInstaller(&viewInstaller);
        context.ListComponent(&view);
        context.ListComponent(&pose);
        context.ListComponent(&ragdoll);
    });
}

}  // namespace skyrend::presentation
