#pragma once
// The pilot of the menus: a model view (drag, spin, return to rest) that holds a weapon model at a hand's
// prop anchor and plays its warp-in, warp-out, landing and take-off through its body and effect animators.
//
// Weapon requests carry this avatar's own request number: a completion for an older request of the same
// avatar (superseded) is given back at once and leaves IsLoadingWeapon set for the newer one; a completion
// that arrives while the avatar is not active and enabled, or after it was destroyed, is given back too. So
// every model is given back exactly once, and one avatar's requests never drop another avatar's weapon.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/ObjectRef.h"
#include "ui/showcase/MenuModelView.h"

namespace engine {
class Animator;
class GameObject;
}  // namespace engine
namespace skyrend::app {
class IVisualDataService;
class LandingAnimationCompleteSignal;
}  // namespace skyrend::app
namespace skyrend::presentation {
class IPawnBones;
}

namespace skyrend::ui {

// The menu models of weapons: a copy of the weapon's model, the caller's until it is given back.
class IMenuWeaponModels {
public:
    using Arrived = std::function<void(engine::GameObject& model)>;
    virtual ~IMenuWeaponModels() = default;
    // False when nothing was asked for (no record); a model that cannot load logs and never arrives.
    virtual bool LoadWeaponModel(std::int32_t weaponID, Arrived arrived) = 0;
    // Destroys the copy and gives its bundle reference back.
    virtual void ReleaseWeaponModel(std::int32_t weaponID, engine::GameObject* model) = 0;
};

// The game's own weapon drawings (the in-game weapon templates the match draws) as the menu models, from the
// visual data catalogue; the pilots whose rig draws the weapon itself hold theirs another way.
class VisualDataWeaponModels final : public IMenuWeaponModels {
public:
    explicit VisualDataWeaponModels(std::shared_ptr<app::IVisualDataService> visuals)
        : _visuals(std::move(visuals)) {}
    bool LoadWeaponModel(std::int32_t weaponID, Arrived arrived) override;
    void ReleaseWeaponModel(std::int32_t weaponID, engine::GameObject* model) override;

private:
    std::shared_ptr<app::IVisualDataService> _visuals;
};

// What the avatar knows of a weapon record.
struct MenuWeapon {
    std::int32_t ID = 0;
    std::int32_t WeaponTypeID = 0;
    std::string Name;
};

class MenuAvatar final : public MenuModelView {
public:
    // Designer references; any may be missing (logged when created).
    engine::Animator* EffectAnimator = nullptr;
    engine::Animator* MainAnimator = nullptr;
    presentation::IPawnBones* PlayerBones = nullptr;
    float WeaponScale = 1.0f;
    bool AttachWeaponToProp2 = false;
    bool OverrideRightArm = false;
    bool OverrideLeftArm = false;

    // Injected.
    std::shared_ptr<IMenuWeaponModels> Models;
    std::shared_ptr<app::LandingAnimationCompleteSignal> LandingAnimationCompleteSignal;

    void Initialize();

    // Asks for the weapon's model; `hasVisualData` says whether the weapon has a presentation record.
    void LoadWeapon(const std::optional<MenuWeapon>& weapon, bool hasVisualData);
    void ReleaseWeapon();
    void SetWeaponPose();
    void SetArmOverrides(bool newOverride);
    void WarpIn(bool skipWarpInAnimation);
    void WarpOut();
    void WarpInWeapon();
    void ShowWarpInAnimation(bool skipAvatarWarpinAnimation);
    void ShowWeaponWarpOutAnimation();
    void ShowLandAnimation();
    void ToggleWeapon(bool enableWeapon);
    void SetInPilotScreenParam(bool inPilotScreen);
    void Land();
    void Takeoff();
    void ShowAsLoading();
    void PlayJetTrail();  // the jet-trail idle
    void StopJetTrail();  // the flight-suit idle
    // The end of the landing clip.
    void OnLandingAnimationComplete();
    void SetReadyToAnimate() { _readyToAnimate = true; }

    bool IsLoadingWeapon = false;
    bool InPilotScreen = false;
    bool IsVisible = false;

    engine::GameObject* Weapon() const { return _weaponModel.Get(); }
    const std::optional<MenuWeapon>& WeaponData() const { return _weaponData; }
    std::int32_t WeaponRequest() const { return _weaponRequest; }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

private:
    void WeaponArrived(std::int32_t request, const MenuWeapon& weapon, engine::GameObject& model);
    void SetWeaponParam(const char* name, bool value);
    void FireWeaponTrigger(const char* name);

    engine::ObjectRef<engine::GameObject> _weaponModel;
    std::optional<MenuWeapon> _weaponData;
    bool _geoLoaded = false;
    bool _readyToAnimate = false;
    std::int32_t _weaponRequest = 0;
};

}  // namespace skyrend::ui
