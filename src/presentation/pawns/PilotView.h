#pragma once
// The pilot's body as a scene object made from its rig: one bone transform per rig bone (named as the
// bone, at its idle offset), one sprite renderer per body-part slot on its bone, the two weapon slots
// (PilotWeapon: the primary's drawing in the primary hand, the secondary's in the other), the pawn
// view over it all and PilotPose, which turns the arms and the weapons toward the aim and faces the pilot
// the way it aims. The model carries the body's animator (the published pilot controller on the rig's
// bones), which the pawn's PawnAnimator feeds. The object carries its own context
// (injected when the facade attaches the view), listing the animator's installer, the view and the pose.

#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "app/audio/ISoundPlayer.h"
#include "app/content/AssetReference.h"
#include "effects/RagdollGibSettings.h"
#include "engine/ObjectRef.h"
#include "engine/Prefab.h"
#include "engine/SpriteRenderer.h"
#include "engine/Transform.h"
#include "foundation/di/IDisposable.h"
#include "foundation/di/Lifecycle.h"
#include "foundation/di/ZarvoBehaviour.h"
#include "foundation/tickers/ITickable.h"
#include "presentation/pawns/IPawnView.h"
#include "presentation/pawns/PawnSignals.h"
#include "presentation/pawns/PawnViewParts.h"
#include "presentation/pawns/PilotContent.h"
#include "presentation/pawns/VisualWeapon.h"
#include "presentation/robots/RobotWeapon.h"

namespace engine {
class Animator;
class AnimatorController;
}  // namespace engine
namespace zarvo {
class CustomColors;
class IContainer;
}  // namespace zarvo
namespace skyrend::app {
class AssetReference;
class VisualEffectData;
}  // namespace skyrend::app

namespace skyrend::presentation {

class BaseProjectileTrail;
class IProjectileEffects;
class ITrailRaycaster;
class LightningBolt;
class PawnView;

// The drawing of a weapon type and its muzzle, in units from the drawing's pivot (y up).
struct WeaponDrawing {
    std::shared_ptr<engine::Sprite> Sprite;
    engine::Vector2 BarrelTip;
};

// Weapon type id to its drawing.
using WeaponSpriteTable = std::map<int, WeaponDrawing>;

// The frames of the two muzzle flash looks, each played once per shot.
struct MuzzleFlashFrames {
    std::vector<std::shared_ptr<engine::Sprite>> Flame;
    std::vector<std::shared_ptr<engine::Sprite>> Energy;
};

// One weapon slot of the pilot: the drawing of its weapon type in a hand (its model, a VisualWeapon, carries
// the glows of the power-ups, the charge particles and the XP flash), the muzzle flash at the drawing's
// barrel tip and the weapon's sounds from its visual record (fire with the one-shot cooldown and the loop,
// charge, charge cancel, decay, cooldown, cooldown complete), each one that the record names. The skin
// record's id picks the drawing's tint; invisibility keeps that tint and takes the alpha of its own. The
// power-up, charge and invisibility states set before a model is drawn are applied when it is. The
// drawings are decoded with the pilot, so a load is done at once. The flash plays its frames
// over the record's effect duration by the clock, switching sprites of one renderer: nothing is made per
// shot. The pose ticks the slot. Main thread only.
class PilotWeapon final : public IPawnWeapon {
    friend class MatchTrailRaycaster;

public:
    static constexpr float DefaultFlashSeconds = 0.08f;
    // Where the breach sits along the line from the grip to the barrel tip.
    static constexpr float BreachFraction = 1.0f / 3.0f;
    // The muzzle flash record that picks the energy look; any other picks the flame.
    static constexpr const char* EnergyFlash = "MuzzleFlashEnergy";

    // The slot's scene parts, made by the pilot's recipe; any may be missing.
    struct Model {
        engine::SpriteRenderer* Drawing = nullptr;
        engine::Transform* BarrelTip = nullptr;
        engine::SpriteRenderer* Flash = nullptr;
        VisualWeapon* Visual = nullptr;
        // The rig's two props: the weapon hangs on the second, unless it is a primary or a thrown one.
        engine::Transform* Prop1 = nullptr;
        engine::Transform* Prop2 = nullptr;
    };
    // Thrown weapons (grenades, mines, blades) are held in the primary hand.
    static constexpr int ThrowStanceID = 2;

    // What the slot reaches in the scene, each of which may be absent: the effects that play the shells, the
    // preload of the record's effects, the match the lightning bolt scans, the palette of its colours and
    // the load of a copy of an in-game effect template (the muzzle lightning).
    struct Services {
        using EffectLoaded = std::function<void(engine::GameObject& copy)>;
        std::shared_ptr<IProjectileEffects> Effects;
        std::function<void(const std::shared_ptr<app::VisualEffectData>&)> Preload;
        std::shared_ptr<online::ISkyrendClientService> Match;
        std::shared_ptr<const zarvo::CustomColors> Colours;
        std::function<void(const app::AssetReference&, EffectLoaded)> LoadEffect;
        // Gives back what a load of `LoadEffect` took, once its copy is destroyed.
        std::function<void(const app::AssetReference&)> ReleaseEffect;
    };
    // From the view's context: the visual effect service, the match, the palette and the visual data.
    static Services ServicesFrom(zarvo::IContainer& container);

    PilotWeapon() = default;
    // `sounds` and `clock` may be absent (no clock: the engine's scaled time).
    PilotWeapon(Model model, std::shared_ptr<const WeaponSpriteTable> drawings,
                std::shared_ptr<const MuzzleFlashFrames> flashes, std::shared_ptr<app::ISoundPlayer> sounds,
                std::shared_ptr<IPresentationClock> clock = nullptr);
    ~PilotWeapon() override;
    PilotWeapon(const PilotWeapon&) = delete;
    PilotWeapon& operator=(const PilotWeapon&) = delete;

    bool ConfigureWeapon(const WeaponRecord& weapon, const WeaponVisualRecord& visual,
                         game::GameTeam team) override;
    // Draws the weapon type in the hand, then raises WeaponLoaded and MaterialLoaded (the drawing's own
    // material). A weapon whose record names a muzzle lightning raises WeaponLoaded once a copy of the
    // lightning has arrived; any other drops the bolt of a weapon before it. The trail the record names
    // is loaded beside it (and one of a weapon before it dropped): a copy in the scene that the slot
    // places at its barrel tip, along the aim, every frame.
    void LoadWeapon() override;
    void ShowWeapon(bool visible) override;
    void UpdateFiringTrailEffect(bool on) override;
    void FireMuzzleFlash(float angle, bool isLocalPlayer, bool friendly) override;
    void CancelChargeSound() override;
    void SetTrailFriendly(bool friendly) override;
    void SetOwner(game::PawnEntity* owner) override { _owner = owner; }
    engine::Event<>& WeaponLoaded() override { return _loaded; }
    engine::Event<engine::Material&>* MaterialLoaded() override { return &_materialLoaded; }
    bool IsChargeWeapon() const override;
    void PlayChargeEffect(bool isLocalPlayer) override;
    void PlayChargeCancelSoundEffect(bool isLocalPlayer) override;
    void PlayDecaySoundEffect(bool isLocalPlayer) override;
    void PlayCooldownEffect(bool isLocalPlayer) override;
    void PlayCooldownCompleteEffect(bool isLocalPlayer) override;
    void SetDoubleDamageEffect(bool active, bool isInvisible) override;
    void SetTriggerHappyEffect(bool active) override;
    void SetTint(const engine::Color& tint) override;
    void ResetColor() override;
    void PlayXPEffect() override;
    void SetIsInvisible(bool invisible) override { _isInvisible = invisible; }
    void SetIsDoubleDamage(bool doubleDamage) override { _isDoubleDamage = doubleDamage; }
    // The skin's tint goes on the drawing; a missing record keeps the look and the record held.
    void LoadWeaponSkin(const WeaponVisualRecord& visual) override;

    // The flash and the muzzle light show, at the barrel tip, when the visual record has a muzzle flash;
    // the shells leave the breach when it has shell casings. The fire sound plays when it names one.
    void DisplayMuzzleEffect(bool isLocalPlayer = false);
    // The bolt of a weapon with a muzzle lightning, from the barrel tip along `angle` (y-up degrees) to
    // what it hits, in the friendly or the enemy alias colour.
    void DisplayLightningEffect(float angle, bool friendly);
    // Whether the bolt may strike `collider` for a member of `team` (the holder's player is the shooter).
    bool PlayerHitScanFilter(game::ICollider& collider, game::GameTeam team) const;
    void PlayFireSoundEffect(bool isLocalPlayer);
    // Per frame: the flash's frame, the loop's end two shot intervals after the last shot, and the trail:
    // at the barrel tip along the barrel, a tracer stretched as far as the last shot has flown, its frame.
    void Tick();
    // Shows the drawing of `weapon`'s type; none without a weapon or a drawing.
    void Draw(const WeaponRecord& weapon);
    // Hangs the drawing on the prop the weapon's type is held by (both props known, a typed weapon).
    void HangInHand();

    void SetClock(std::shared_ptr<IPresentationClock> clock) { _clock = std::move(clock); }
    void SetServices(Services services) { _services = std::move(services); }
    LightningBolt* LightningBoltEffect() const { return _lightningBolt; }
    BaseProjectileTrail* Trail() const { return _trail; }
    game::PawnEntity* Owner() const { return _owner; }
    bool IsShown() const { return _show; }
    bool IsCharging() const { return _isCharging; }
    bool IsInvisible() const { return _isInvisible; }
    bool IsDoubleDamage() const { return _isDoubleDamage; }
    const WeaponVisualRecord& VisualData() const { return _visualData; }
    bool IsFlashing() const { return _flashFrames != nullptr; }
    const Model& Parts() const { return _model; }

private:
    double Now() const;
    int PlaySound(const std::shared_ptr<app::AudioEvent>& sound, bool isLocalPlayer);
    void StopSound(int& handle);
    void HideFlash();
    // The drawing's colour arrived (a load or a skin): kept, and under invisibility given its alpha.
    void OnColorLoaded(const engine::Color& colour);
    // Asks for a copy of `reference` as the latest of `requests`; one answering a later request, or a slot
    // gone, is destroyed, the latest goes to `arrived`.
    void LoadCopy(const app::AssetReference& reference, int PilotWeapon::*requests,
                  void (PilotWeapon::*arrived)(engine::GameObject&), app::AssetReference PilotWeapon::*held);
    // Destroys a copy held and gives back what its load took.
    void PutAway(engine::ObjectRef<engine::GameObject>& copy, app::AssetReference& reference);
    // Asks for the record's muzzle lightning, or drops the bolt held; raises WeaponLoaded when done.
    void LoadLightning();
    void OnLightningLoaded(engine::GameObject& copy);
    void DropLightning();
    // Asks for the record's trail, or drops the trail held.
    void LoadTrail();
    void OnTrailLoaded(engine::GameObject& copy);
    void DropTrail();
    void DriveTrail(double now);

    Model _model;
    std::shared_ptr<const WeaponSpriteTable> _drawings;
    std::shared_ptr<const MuzzleFlashFrames> _flashes;
    std::shared_ptr<app::ISoundPlayer> _sounds;
    std::shared_ptr<IPresentationClock> _clock;
    WeaponRecord _weapon;
    WeaponVisualRecord _visualData;
    game::GameTeam _team = game::GameTeam::None;
    bool _oneShot = false;
    bool _show = true;
    bool _isCharging = false;
    bool _isInvisible = false;
    bool _isDoubleDamage = false;
    engine::Color _originalColor = engine::Color::White();
    // The last tint asked for; its alpha is kept while invisible.
    engine::Color _tint = engine::Color::White();
    double _lastTickTime = 0.0;
    int _loopingEffectId = app::ISoundPlayer::NoSound;
    int _chargeId = app::ISoundPlayer::NoSound;
    double _lastShotTime = 0.0;
    // The frames of the flash playing; none when no flash plays.
    const std::vector<std::shared_ptr<engine::Sprite>>* _flashFrames = nullptr;
    double _flashStart = 0.0;
    float _flashSeconds = DefaultFlashSeconds;
    game::PawnEntity* _owner = nullptr;
    engine::Event<> _loaded;
    engine::Event<engine::Material&> _materialLoaded;
    Services _services;
    // The copy of the muzzle lightning and its bolt; only the latest load's copy is kept.
    engine::ObjectRef<engine::GameObject> _lightningObject;
    app::AssetReference _lightningReference;
    LightningBolt* _lightningBolt = nullptr;
    int _lightningRequest = 0;
    // The copy of the trail, its component and what the beam scans the match with.
    engine::ObjectRef<engine::GameObject> _trailObject;
    app::AssetReference _trailReference;
    BaseProjectileTrail* _trail = nullptr;
    std::shared_ptr<ITrailRaycaster> _trailRaycaster;
    int _trailRequest = 0;
    bool _trailFriendly = false;
    // Loads answering after the slot is gone find this expired.
    std::shared_ptr<int> _life = std::make_shared<int>(0);
};

class PilotPose final : public zarvo::ZarvoBehaviour,
                        public zarvo::IPullInject,
                        public zarvo::IInitialize,
                        public zarvo::ILateTickable,
                        public zarvo::IDisposable {
public:
    struct Pose {
        bool FacingRight = true;
        // Rotation of both arms about their shoulders, degrees counter-clockwise in the model's frame.
        float ArmDegrees = 0.0f;
    };

    // The pose for an aim of `aimDegrees` (y-up, clockwise from up, as the actor angle signal carries it),
    // for arms whose hand hangs at `idleArmDegrees` (counter-clockwise from +x) in the rig's idle pose.
    // Straight up or down keeps the current facing.
    static Pose PoseFor(float aimDegrees, float idleArmDegrees, bool facingRight);

    // ---- designer references (set by the pilot's recipe) ----
    // Mirrored in x to face left.
    engine::Transform* _model = nullptr;
    std::vector<engine::Transform*> _arms;
    // The primary slot's drawing (in the primary hand) and the secondary slot's (in the other hand).
    engine::SpriteRenderer* _weapon = nullptr;
    engine::SpriteRenderer* _secondaryWeapon = nullptr;
    // Every body-part renderer; they follow the enabled state of the view's main renderer.
    std::vector<engine::SpriteRenderer*> _bodyParts;
    const engine::Renderer* _mainRenderer = nullptr;
    float _idleArmDegrees = 0.0f;
    std::shared_ptr<const WeaponSpriteTable> _weaponSprites;
    // The view's two weapon slots.
    std::shared_ptr<PilotWeapon> _primary;
    std::shared_ptr<PilotWeapon> _secondary;
    // The body's animator (the animation system advances it while the pawn's animator has it enabled,
    // from spawn to death); its clips never move the arms.
    engine::Animator* _bodyAnimator = nullptr;

    // ---- injected (any may be absent) ----
    std::shared_ptr<ActorAngleChangedSignal> ActorAngleChanged;

    void PullInject(zarvo::IContainer& container) override;
    void Initialize() override;
    void LateTick() override;
    void Dispose() override;

    void Aim(float aimDegrees);
    // Shows the drawing of `weapon`'s type in the primary hand; none without a weapon or a drawing.
    void Hold(const WeaponRecord& weapon);
    bool FacingRight() const { return _facingRight; }

private:
    void OnAngleChanged(const float& angle) { Aim(angle); }
    void Listen(bool add);

    bool _facingRight = true;
    bool _listening = false;
};

// The decoded content one pilot is built from.
struct PilotParts {
    const PilotRig* Rig = nullptr;
    std::shared_ptr<engine::SpriteAtlas> Atlas;
    std::shared_ptr<const WeaponSpriteTable> WeaponSprites;
    // The weapons' muzzle flashes and sounds; either may be absent.
    std::shared_ptr<const MuzzleFlashFrames> MuzzleFlashes;
    std::shared_ptr<app::ISoundPlayer> Sounds;
    // The body's state machine, shared by every pilot; absent: the body holds its idle pose.
    std::shared_ptr<engine::AnimatorController> BodyController;
    // Each part's gib body; absent: the recipe's own gib box.
    std::shared_ptr<const effects::GibSettings> Gibs;
    // The weapon models' state machine (their "XPFlash"); absent: the XP flash only fades.
    std::shared_ptr<engine::AnimatorController> WeaponModelController;
};

// Where the rig's root sits below the pawn's centre, so the feet meet the ground the pawn stands on.
inline constexpr engine::Vector3 PilotHipsOffset{0.0f, -0.25f, 0.0f};
// Pilots draw above the arena and below the world-space widgets.
inline constexpr int PilotSortingOrderBase = 100;

// The recipe of one pilot's view object; the parts must stay alive while objects are made from it.
engine::Prefab PilotViewRecipe(const PilotParts& parts);

}  // namespace skyrend::presentation
