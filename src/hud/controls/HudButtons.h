#pragma once
// The HUD's perk button and the outline images of the two loadout slots on the weapon gauges, made from
// their layouts and bound with the match: the perk button follows the local player's perk charge and
// deployments, each image its slot's weapon. The button carries the perk-ready sparks: a particle system the
// UI draws (engine::ui::UIParticles), played while the perk is ready.

#include <memory>

#include "engine/GameObject.h"
#include "engine/MonoBehaviour.h"
#include "engine/ObjectRef.h"
#include "engine/ParticleSystem.h"
#include "foundation/di/IContainer.h"
#include "foundation/di/IDisposable.h"
#include "foundation/di/Lifecycle.h"
#include "hud/controls/EquippedWeaponImage.h"
#include "hud/controls/PerkButtonDisplay.h"

namespace zarvo {
class CoroutineStarter;
class IZarvoLog;
}  // namespace zarvo
namespace skyrend::app {
class ResourceService;
}

namespace skyrend::hud {

class PerkReadySparks;
class HudLayouts;

struct HudButtonObjects {
    PerkButtonDisplay* PerkButton = nullptr;
    engine::ParticleSystem* PerkReadyVfx = nullptr;  // on the perk button
    PerkReadySparks* Sparks = nullptr;               // plays PerkReadyVfx
    EquippedWeaponImage* PrimaryImage = nullptr;     // none without a primary gauge
    EquippedWeaponImage* SecondaryImage = nullptr;   // none without a secondary gauge
};

// Plays the perk-ready effect while the button's perk is ready and stops it otherwise (new sparks stop, the
// live ones run out). The system is switched off as a renderer, so no camera draws it: this advances it on
// the scaled frame time and emits at its rate at the centre of the button's rect, the space the UI draws
// it in. Its start colour is the HUD view's (white while the HUD shows, transparent while it does not).
class PerkReadySparks final : public engine::MonoBehaviour {
public:
    engine::ParticleSystem* System = nullptr;
    // None: always ready.
    const PerkButtonDisplay* Button = nullptr;

protected:
    void Update() override;

private:
    float _emitDebt = 0.0f;
};

// Both slots' images, initialised and disposed with the container that binds them.
class EquippedWeaponImages final : public zarvo::IInitialize, public zarvo::IDisposable {
public:
    EquippedWeaponImages(EquippedWeaponImage* primary, EquippedWeaponImage* secondary)
        : _primary(primary), _secondary(secondary) {}
    void Initialize() override;
    void Dispose() override;

private:
    engine::ObjectRef<EquippedWeaponImage> _primary;
    engine::ObjectRef<EquippedWeaponImage> _secondary;
};

class HudButtons {
public:
    static constexpr float PerkButtonSize = 130.0f;

    static constexpr const char* PerkButtonLayout = "HudPerkButton";
    static constexpr const char* PerkReadyEffectNode = "PerkReadyEffect";

    // The perk button (its layout) at the bottom right of `hudRoot`, left of the dodge gauge, with its
    // sparks on the layout's effect node, beside the gauges' weapon images the HUD's layout made; no
    // button (logged) when its layout cannot be read.
    static HudButtonObjects Build(engine::GameObject& hudRoot, const HudLayouts& layouts,
                                  EquippedWeaponImage* primaryImage, EquippedWeaponImage* secondaryImage);
    // Needs the HUD's signals bound first; binds the perk charge signal the pawn facades fire and, with
    // the scene's routines, loads the perk button's controller.
    static void InstallBindings(zarvo::IContainer& container, const HudButtonObjects& objects);
    // Gives the perk button's animator its published controller ("PerkButtonController" of "vfx") once it
    // has arrived; one that does not read is logged with its reason and the animator goes without it.
    static void LoadPerkButtonController(const HudButtonObjects& objects,
                                         std::shared_ptr<app::ResourceService> resources,
                                         zarvo::CoroutineStarter& routines,
                                         std::shared_ptr<zarvo::IZarvoLog> logger);
};

}  // namespace skyrend::hud
