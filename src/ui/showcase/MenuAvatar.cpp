/*
 * Holds one weapon model in the pilot's hand and drives the animators that go with it. LoadWeapon
 * asks Models for a copy, the callback checks that the request is still current, and WeaponArrived
 * swaps the copy in for the old one. Three flags gate the warp animations: _geoLoaded means a
 * weapon is attached, _readyToAnimate that a caller has allowed playing, and IsVisible that the
 * weapon counts as shown. A call that meets a shut gate is not remembered, so the flags have to be
 * set first.
 */
#include "ui/showcase/MenuAvatar.h"

#include <random>

#include "app/content/IVisualDataService.h"
#include "app/content/VisualDataRecords.h"
#include "app/scenes/SceneSignals.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/animation/Animator.h"
#include "presentation/pawns/PawnBones.h"
#include "presentation/world/PickupVisualController.h"

namespace skyrend::ui {

// Answers false without calling back when the catalogue or the record is missing; LoadWeapon then
// clears its loading flag.
bool VisualDataWeaponModels::LoadWeaponModel(std::int32_t weaponID, Arrived arrived) {
    const app::WeaponVisualData* weapon = _visuals ? _visuals->GetWeapon(weaponID) : nullptr;
    if (weapon == nullptr) return false;
    return _visuals->LoadWeaponInGame(*weapon,
                                      [arrived = std::move(arrived)](engine::GameObject& copy, bool) {
                                          if (arrived) arrived(copy);
                                      });
}

void VisualDataWeaponModels::ReleaseWeaponModel(std::int32_t weaponID, engine::GameObject* model) {
    if (_visuals) {
        presentation::ReleaseWeaponModel(*_visuals, weaponID, model);
    } else if (model != nullptr) {
        engine::Object::Destroy(*model);
    }
}

namespace {

float RandomIdleOffset() {
    thread_local std::minstd_rand random{std::random_device{}()};
    return std::uniform_real_distribution<float>(0.0f, 1.0f)(random);
}

std::string NameOrNull(const std::optional<MenuWeapon>& weapon) {
    return weapon ? weapon->Name : "NULL";
}
std::string IdOrNull(const std::optional<MenuWeapon>& weapon) {
    return weapon ? std::to_string(weapon->ID) : "NULL";
}

}  // namespace

void MenuAvatar::Awake() {
    MenuModelView::Awake();
    _resetAnchorRotation = false;
    const std::string name = GetGameObject().GetName();
    if (EffectAnimator == nullptr) LogError("No effect animator reference set! GameObject: {0}", name);
    if (PlayerBones == nullptr) LogError("Reference to the PlayerBones is null! GameObject: {0}", name);
    if (MainAnimator == nullptr) LogError("Animator reference not set! GameObject: {0}", name);
}

void MenuAvatar::Initialize() {
    if (!Models) LogError("VisualDataService failed to be injected into MenuAvatar");
}

void MenuAvatar::OnEnable() {
    MenuModelView::OnEnable();
    if (MainAnimator != nullptr) MainAnimator->SetFloat("IdleOffset", RandomIdleOffset());
}

void MenuAvatar::OnDestroy() {
    ++_weaponRequest;  // a model still on its way is given back when it arrives
    ReleaseWeapon();
    MenuModelView::OnDestroy();
}

// One message covers four causes: no weapon, no PlayerBones, no presentation record or no Models.
// An avatar that is not active and enabled drops the request silently and takes no number.
void MenuAvatar::LoadWeapon(const std::optional<MenuWeapon>& weapon, bool hasVisualData) {
    if (!weapon || PlayerBones == nullptr || !hasVisualData || !Models) {
        LogError("Unable to find in game asset! Name: {0} ID: {1}", NameOrNull(weapon), IdOrNull(weapon));
        return;
    }
    if (!IsActiveAndEnabled()) return;
    const std::int32_t request = ++_weaponRequest;
    // Set before the request because RigWeaponDrawing calls back inside LoadWeaponModel. Setting
    // it afterwards would leave it true for a weapon that has already arrived, and LoadRoutine
    // would keep waiting.
    IsLoadingWeapon = true;
    engine::ObjectRef<MenuAvatar> self(this);
    std::weak_ptr<IMenuWeaponModels> models = Models;
    // A copy, since the caller's record may be gone when the model arrives.
    const MenuWeapon record = *weapon;
    const bool asked =
        Models->LoadWeaponModel(record.ID, [self, models, request, record](engine::GameObject& model) {
            MenuAvatar* avatar = self.Get();
            if (avatar == nullptr || avatar->_weaponRequest != request || !avatar->IsActiveAndEnabled()) {
                if (avatar != nullptr && avatar->_weaponRequest == request) avatar->IsLoadingWeapon = false;
                // The release goes through the source that was asked, captured at request time,
                // because the avatar and its Models may no longer be there.
                if (const auto owner = models.lock()) owner->ReleaseWeaponModel(record.ID, &model);
                return;
            }
            avatar->WeaponArrived(request, record, model);
        });
    if (!asked) IsLoadingWeapon = false;
}

// Relies on LoadWeapon having checked PlayerBones and Models. Without an anchor the new model goes
// back and the weapon already held stays.
void MenuAvatar::WeaponArrived(std::int32_t, const MenuWeapon& weapon, engine::GameObject& model) {
    engine::Transform* anchor = AttachWeaponToProp2 ? PlayerBones->Prop2() : PlayerBones->Prop1();
    if (anchor == nullptr) {
        IsLoadingWeapon = false;
        Models->ReleaseWeaponModel(weapon.ID, &model);
        return;
    }
    // WarpInWeapon does nothing while IsVisible is true, so the flag is cleared to let the new
    // model warp in.
    if (!InPilotScreen) IsVisible = false;
    // Must come before _weaponData is overwritten: the old model is released under the old
    // weapon's id.
    ReleaseWeapon();
    _weaponData = weapon;
    if (MainAnimator != nullptr)
        MainAnimator->SetFloat("WeaponTypeID", static_cast<float>(weapon.WeaponTypeID));
    _weaponModel = &model;
    engine::Transform& t = model.GetTransform();
    // The parent is also the sign of acceptance: RigWeaponDrawing checks it after the callback and
    // draws only under a model that has one.
    t.SetParent(anchor, false);
    t.SetLocalPosition({});
    t.SetLocalRotation(engine::Quaternion::Identity());
    t.SetLocalScale({WeaponScale, WeaponScale, WeaponScale});
    model.SetActive(true);
    SetWeaponParam("Show", true);
    _geoLoaded = true;
    IsLoadingWeapon = false;
}

// A model already destroyed elsewhere is not released again, but the record and _geoLoaded are
// cleared all the same.
void MenuAvatar::ReleaseWeapon() {
    if (engine::GameObject* model = _weaponModel.Get(); model != nullptr && _weaponData && Models) {
        Models->ReleaseWeaponModel(_weaponData->ID, model);
    }
    _weaponModel = nullptr;
    _weaponData.reset();
    _geoLoaded = false;
}

void MenuAvatar::SetWeaponParam(const char* name, bool value) {
    engine::GameObject* model = _weaponModel.Get();
    if (auto* animator = model != nullptr ? model->GetComponentInChildren<engine::Animator>(true) : nullptr)
        animator->SetBool(name, value);
}

void MenuAvatar::FireWeaponTrigger(const char* name) {
    engine::GameObject* model = _weaponModel.Get();
    if (auto* animator = model != nullptr ? model->GetComponentInChildren<engine::Animator>(true) : nullptr)
        animator->SetTrigger(name);
}

void MenuAvatar::SetWeaponPose() {
    SetArmOverrides(true);
    if (_weaponData && MainAnimator != nullptr)
        MainAnimator->SetFloat("WeaponTypeID", static_cast<float>(_weaponData->WeaponTypeID));
}

// An arm whose designer flag is off is not written here, not even to clear it.
void MenuAvatar::SetArmOverrides(bool newOverride) {
    if (MainAnimator == nullptr) return;
    if (OverrideLeftArm) MainAnimator->SetBool("OverrideLeftArm", newOverride);
    if (OverrideRightArm) MainAnimator->SetBool("OverrideRightArm", newOverride);
}

void MenuAvatar::WarpIn(bool skipWarpInAnimation) {
    _readyToAnimate = true;
    ShowWarpInAnimation(skipWarpInAnimation);
}

void MenuAvatar::WarpOut() {
    _readyToAnimate = true;
    ShowWeaponWarpOutAnimation();
}

void MenuAvatar::WarpInWeapon() {
    if (!_weaponModel.Get() || IsVisible) return;
    SetWeaponParam("InPilotScreen", false);
    FireWeaponTrigger("WarpIn");
    SetArmOverrides(true);
    IsVisible = true;
}

// Passing true turns the loading effect off. In the pilot screen the weapon is left out and
// IsVisible stays false. The weapon type is written even when the gate is shut.
void MenuAvatar::ShowWarpInAnimation(bool skipAvatarWarpinAnimation) {
    if (_geoLoaded && _readyToAnimate && !IsVisible) {
        if (EffectAnimator != nullptr) EffectAnimator->SetBool("Loading", !skipAvatarWarpinAnimation);
        if (!InPilotScreen) WarpInWeapon();
    }
    if (_weaponData && MainAnimator != nullptr)
        MainAnimator->SetFloat("WeaponTypeID", static_cast<float>(_weaponData->WeaponTypeID));
}

void MenuAvatar::ShowWeaponWarpOutAnimation() {
    // Works only with InPilotScreen already true, so callers set it before asking.
    if (!_geoLoaded || !_readyToAnimate || !IsVisible || !InPilotScreen) return;
    if (_weaponModel.Get()) {
        SetWeaponParam("InPilotScreen", true);
        FireWeaponTrigger("WarpOut");
        SetArmOverrides(false);
    }
    IsVisible = false;
}

void MenuAvatar::ShowLandAnimation() {
    if (_geoLoaded && _readyToAnimate && MainAnimator != nullptr) MainAnimator->SetTrigger("Land");
}

void MenuAvatar::ToggleWeapon(bool enableWeapon) {
    if (engine::GameObject* model = _weaponModel.Get()) model->SetActive(enableWeapon);
}

void MenuAvatar::SetInPilotScreenParam(bool inPilotScreen) {
    SetWeaponParam("InPilotScreen", inPilotScreen);
}

void MenuAvatar::Land() {
    // Clearing IsVisible lets OnLandingAnimationComplete warp the weapon in again when the clip
    // ends.
    IsVisible = false;
    _readyToAnimate = true;
    Transform().SetLocalScale({1.0f, 1.0f, 1.0f});
    ShowLandAnimation();
}

void MenuAvatar::Takeoff() {
    if (_geoLoaded && _readyToAnimate && MainAnimator != nullptr && MainAnimator->IsActiveAndEnabled())
        MainAnimator->SetTrigger("Takeoff");
}

void MenuAvatar::ShowAsLoading() {
    if (EffectAnimator != nullptr) EffectAnimator->SetBool("Loading", true);
}

void MenuAvatar::PlayJetTrail() {
    if (MainAnimator != nullptr) MainAnimator->SetTrigger("Armory");
}

void MenuAvatar::StopJetTrail() {
    if (MainAnimator != nullptr) MainAnimator->SetTrigger("FlightSuit");
}

void MenuAvatar::OnLandingAnimationComplete() {
    if (LandingAnimationCompleteSignal) LandingAnimationCompleteSignal->Fire();
    // Needed apart from WarpInWeapon, which sets the arms only if it gets past its own checks. The
    // model is switched on before its warp-in trigger is fired.
    SetArmOverrides(true);
    ToggleWeapon(true);
    WarpInWeapon();
}

}  // namespace skyrend::ui
