/*
 * Builds the perk button from its layout, adds a particle effect to it, and binds the button and
 * the two weapon images into the container. Build comes first and returns the made objects in a
 * HudButtonObjects, which InstallBindings then fills with signals and services. At run time
 * PerkReadySparks drives the particle system by hand each frame, from the button's availability.
 */
#include "hud/controls/HudButtons.h"

#include <algorithm>

#include "app/audio/ISoundPlayer.h"
#include "app/content/AnimatorControllerContent.h"
#include "app/content/IVisualDataService.h"
#include "app/content/ResourceService.h"
#include "data/staticdata/IDataService.h"
#include "effects/EmitterLook.h"
#include "engine/Console.h"
#include "engine/Time.h"
#include "engine/animation/Animator.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "foundation/di/BindHelpers.h"
#include "foundation/di/Installers.h"
#include "foundation/logging/IZarvoLog.h"
#include "hud/gameplay/HudLayouts.h"
#include "online/client/ISkyrendClientService.h"
#include "ui/layout/UiLayoutBuilder.h"

namespace skyrend::hud {

namespace {

// The button's animator plays the published controller of the effects bundle (its two flags; the look
// follows the images, not the animator).
constexpr const char* PerkControllerBundle = "vfx";
constexpr const char* PerkControllerName = "PerkButtonController";

// The perk-ready sparks: small squares born inside the button's rim that fly out past it and fade, pale
// gold against the blue fill (the graphic's tint; the particles start white).
effects::EmitterLook PerkReadySparksLook() {
    const float rim = HudButtons::PerkButtonSize * 0.5f;
    return {.lifetimeMin = 0.5f,
            .lifetimeMax = 0.9f,
            .speedMin = 70.0f,
            .speedMax = 130.0f,
            .sizeMin = 4.0f,
            .sizeMax = 9.0f,
            .loop = true,
            .duration = 1.0f,
            .rate = 36.0f,
            .arcDegrees = 360.0f,
            .radius = rim - 4.0f,
            .maxParticles = 48,
            .alpha = {{1.0f, 0.0f}, {1.0f, 0.55f}, {0.0f, 1.0f}}};
}
constexpr engine::Color SparksTint{1.0f, 0.9f, 0.55f, 1.0f};

// The effect on the button, drawn over it by the UI in the button's own space.
engine::ParticleSystem& BuildPerkReadyEffect(engine::GameObject& object, HudButtonObjects& made) {
    auto& effect = object.AddComponent<engine::ParticleSystem>();
    effects::ApplyLook(effect, PerkReadySparksLook());
    // These overrides come after ApplyLook so that they hold whatever the look sets. The effect
    // starts from PerkReadySparks, not on its own.
    effect.playOnAwake = false;
    effect.useWorldSpace = false;
    // Emitted by the sparks' driver at the rect's centre, and drawn only by the UI.
    effect.emissionEnabled = false;
    effect.SetEnabled(false);
    auto& drawn = object.AddComponent<engine::ui::UIParticles>();
    drawn.particleSystem = &effect;
    drawn.color = SparksTint;
    auto& sparks = object.AddComponent<PerkReadySparks>();
    sparks.System = &effect;
    sparks.Button = made.PerkButton;
    made.Sparks = &sparks;
    return effect;
}

}  // namespace

void PerkReadySparks::Update() {
    if (System == nullptr) return;
    // No button means ready, but a button that has been destroyed means not ready; IsAlive is
    // tested first so that a dead button is not asked.
    const bool ready = Button == nullptr || (engine::IsAlive(Button) && Button->IsAvailable());
    // Play and Stop are called only when the state changes. The debt is reset so that a fraction
    // left from the last run does not bring the first spark forward.
    if (ready && !System->IsEmitting()) {
        System->Play(false);
        _emitDebt = 0.0f;
    } else if (!ready && System->IsEmitting()) {
        System->Stop(false);
    }
    const float dt = engine::Time::DeltaTime();
    // Runs before the emitting test, so sparks already in flight finish after a stop. New ones are
    // emitted after this step and so start the frame at age zero.
    System->Simulate(dt);
    if (!System->IsEmitting()) return;
    // Carries the fraction of a spark over to later frames, which keeps the rate independent of
    // the frame rate. At 36 per second and 60 frames per second each frame adds 0.6: the first
    // emits none, the second reaches 1.2, emits one and keeps 0.2. A negative frame time adds
    // nothing.
    _emitDebt += System->rateOverTime * std::max(dt, 0.0f) * System->simulationSpeed;
    const int whole = static_cast<int>(_emitDebt);
    _emitDebt -= static_cast<float>(whole);
    if (whole > 0) System->EmitAt({}, whole);
}

// Either slot may have no image, so each is tested separately.
void EquippedWeaponImages::Initialize() {
    if (_primary) _primary->Initialize();
    if (_secondary) _secondary->Initialize();
}

void EquippedWeaponImages::Dispose() {
    if (_primary) _primary->Dispose();
    if (_secondary) _secondary->Dispose();
}

// The weapon images are stored before anything can fail, so they are returned even when the perk
// button cannot be made.
HudButtonObjects HudButtons::Build(engine::GameObject& hudRoot, const HudLayouts& layouts,
                                   EquippedWeaponImage* primaryImage, EquippedWeaponImage* secondaryImage) {
    HudButtonObjects made;
    made.PrimaryImage = primaryImage;
    made.SecondaryImage = secondaryImage;
    engine::GameObject* button = layouts.Instantiate(PerkButtonLayout, hudRoot.GetTransform());
    made.PerkButton = button != nullptr ? button->GetComponent<PerkButtonDisplay>() : nullptr;
    // Covers two cases: no object from the layout, which is not logged here, and an object without
    // the display component, which is.
    if (made.PerkButton == nullptr) {
        if (button != nullptr)
            engine::Console::LogError(std::string("HUD: the layout ") + PerkButtonLayout +
                                      " has no PerkButtonDisplay");
        return made;
    }
    // A layout without the effect node still gives a working button; PerkReadyVfx and Sparks then
    // stay null.
    if (engine::GameObject* effect = ui::FindUiNode(*button, PerkReadyEffectNode))
        made.PerkReadyVfx = &BuildPerkReadyEffect(*effect, made);
    return made;
}

// Without a button, an animator or the resource service this returns quietly and the animator is
// left as it is.
void HudButtons::LoadPerkButtonController(const HudButtonObjects& objects,
                                          std::shared_ptr<app::ResourceService> resources,
                                          zarvo::CoroutineStarter& routines,
                                          std::shared_ptr<zarvo::IZarvoLog> logger) {
    if (objects.PerkButton == nullptr || objects.PerkButton->Animator == nullptr || !resources) return;
    app::LoadAnimatorController(std::move(resources), routines, PerkControllerBundle, PerkControllerName,
                                std::move(logger), *objects.PerkButton->Animator);
}

void HudButtons::InstallBindings(zarvo::IContainer& container, const HudButtonObjects& o) {
    // Bound first because the perk button asks the container for this signal a few lines below.
    container.BindSelf<presentation::PawnPerkChargeChangedSignal>();
    std::shared_ptr<online::ISkyrendClientService> client = container.Get<online::ISkyrendClientService>();
    std::shared_ptr<app::IVisualDataService> visuals = container.Get<app::IVisualDataService>();
    if (o.PerkButton != nullptr) {
        PerkButtonDisplay& perk = *o.PerkButton;
        perk.PawnPerkChargeChangedSignal = container.Get<presentation::PawnPerkChargeChangedSignal>();
        perk.GameplayUIStateChangeSignal = container.Get<GameplayUIStateChangeSignal>();
        perk.GameStateChanged = container.Get<online::GameStateChangedSignal>();
        perk.UpdatePerkDataSignal = container.Get<UpdatePerkDataSignal>();
        perk.SetPerkIconSignal = container.Get<SetPerkIconSignal>();
        perk.PerkActivatedSignal = container.Get<online::PerkActivatedSignal>();
        perk.Client = client;
        perk.Visuals = visuals;
        perk.Sounds = container.Get<app::ISoundPlayer>();
        // Bound only after its members are filled, so the container never holds a half-wired
        // button.
        container.Bind<PerkButtonDisplay>().AsSingle(perk).NonLazy();
        // Without a coroutine starter the button is still bound, only its controller is not
        // loaded.
        if (auto routines = container.Get<zarvo::CoroutineStarter>())
            LoadPerkButtonController(o, container.Get<app::ResourceService>(), *routines,
                                     container.Get<zarvo::IZarvoLog>());
    }
    for (EquippedWeaponImage* image : {o.PrimaryImage, o.SecondaryImage}) {
        if (image == nullptr) continue;
        image->UpdateWeaponImageSignal = container.Get<UpdateWeaponImageSignal>();
        image->Visuals = visuals;
        image->Client = client;
        image->Data = container.Get<data::IDataService>();
    }
    // The lambda copies the struct, since o is a reference to the caller's object and the factory
    // may run after this call has returned. The pair is bound even when both images are null.
    zarvo::BindMade<EquippedWeaponImages>(container, [o](zarvo::IContainer&) {
        return std::make_shared<EquippedWeaponImages>(o.PrimaryImage, o.SecondaryImage);
    }).NonLazy();
}

}  // namespace skyrend::hud
