#pragma once
// An avatar view owns one menu pilot: it loads the pilot of an avatar id with the weapon of a weapon id,
// keeps it shrunk to nothing while its weapon loads, puts it under its root, warps it in (the view's first
// pilot shows at once) and gives it back. Only the latest load can set the pilot: a new request with other
// ids stops the running one, and a pilot that still arrives for an older request is given back at once.
// MenuAvatarShowcase is the menus' main pilot stage: a pose per menu screen (asked for before a pilot is
// shown, it waits for the pilot), the home, pilot, pilot-selection and jet-trail poses, the landing, and
// drag turning locked for a moment after a landing. ReferenceCounter tells list entries that a model they
// asked for still loads.
//
// IMenuPilots makes the pilots: PawnVisualsMenuPilots builds the game's own pilot rig, the same view the
// match draws, and holds it in a MenuAvatar whose weapon hand is the rig's prop anchor.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/Event.h"
#include "engine/ObjectRef.h"
#include "foundation/di/ZarvoBehaviour.h"
#include "foundation/di/ZarvoCoroutine.h"
#include "ui/showcase/MenuAvatar.h"

namespace engine {
class Animator;
class Routine;
}  // namespace engine
namespace zarvo {
class CoroutineStarter;
}
namespace skyrend::data {
class IDataService;
}
namespace skyrend::presentation {
class IPawnVisuals;
class IPawnView;
}  // namespace skyrend::presentation

namespace skyrend::ui {

class ReferenceCounter {
public:
    // Raised with true when the count leaves 0 and with false when it returns to 0.
    engine::Event<bool> StateToggled;

    void Increment();
    void Decrement();
    void Reset();
    bool HasReference() const { return _count > 0; }
    int ReferenceCount() const { return _count; }

private:
    int _count = 0;
};

class IMenuPilots {
public:
    using Loaded = std::function<void(MenuAvatar* avatar, bool fullyLoaded)>;
    virtual ~IMenuPilots() = default;
    // The avatar has a presentation record to load.
    virtual bool HasAvatar(std::int32_t avatarID) const = 0;
    // A pilot that cannot load logs and never arrives.
    virtual void LoadAvatarMenu(std::int32_t avatarID, Loaded loaded) = 0;
    // Destroys the pilot and gives its content back.
    virtual void ReleaseMenuAvatar(std::int32_t avatarID, MenuAvatar* avatar) = 0;
    virtual std::optional<MenuWeapon> Weapon(std::int32_t weaponID) const = 0;
    virtual bool HasWeaponVisual(std::int32_t weaponID) const = 0;
};

// The match's pilot rigs as menu pilots.
class PawnVisualsMenuPilots final : public IMenuPilots {
public:
    PawnVisualsMenuPilots(std::shared_ptr<presentation::IPawnVisuals> pilots,
                          std::shared_ptr<data::IDataService> data,
                          std::shared_ptr<IMenuWeaponModels> weapons);
    bool HasAvatar(std::int32_t avatarID) const override;
    void LoadAvatarMenu(std::int32_t avatarID, Loaded loaded) override;
    void ReleaseMenuAvatar(std::int32_t avatarID, MenuAvatar* avatar) override;
    std::optional<MenuWeapon> Weapon(std::int32_t weaponID) const override;
    bool HasWeaponVisual(std::int32_t weaponID) const override;

private:
    std::shared_ptr<presentation::IPawnVisuals> _pilots;
    std::shared_ptr<data::IDataService> _data;
    std::shared_ptr<IMenuWeaponModels> _weapons;
};

using AvatarLoadedHandler = std::function<void(MenuAvatar& avatar)>;

class BaseMenuAvatarView : public zarvo::ZarvoBehaviour {
public:
    // Designer reference: the pilot's place; whether it is active is the view's visibility.
    engine::Transform* RootTransform = nullptr;
    // Injected.
    std::shared_ptr<IMenuPilots> Pilots;
    std::shared_ptr<zarvo::CoroutineStarter> Routines;

    // `weaponID` −1: no weapon. The handler and the counter may be absent.
    void SetAvatarAndWeapon(std::int32_t avatarID, std::int32_t weaponID, AvatarLoadedHandler onAvatarLoaded,
                            ReferenceCounter* counter, bool skipWarpinAnimation);
    void ReleaseAvatar();
    void CleanUpAvatar();
    void CleanUp();
    void Dispose() { CleanUp(); }
    void SetVisible(bool isVisible);

    MenuAvatar* Avatar() const { return _avatar.Get(); }
    bool Loading() const { return _loadAvatarRoutine && _loadAvatarRoutine->IsRunning(); }

protected:
    void OnDestroy() override;
    virtual void OnMenuAvatarLoaded(std::int32_t routine, std::int32_t avatarID, MenuAvatar* avatar,
                                    bool fullyLoaded);
    void Adopt(MenuAvatar* avatar) { _avatar = avatar; }

private:
    engine::Routine LoadRoutine(std::int32_t routine, std::int32_t avatarID, std::int32_t weaponID,
                                AvatarLoadedHandler onAvatarLoaded, ReferenceCounter* counter, bool skip);
    void StopRoutine();

    engine::ObjectRef<MenuAvatar> _avatar;
    std::int32_t _shownAvatarID = 0;  // the avatar the shown pilot was made for
    std::int32_t _lastAvatarID = 0;
    std::int32_t _lastWeaponID = 0;
    bool _isFirstLoad = true;
    std::int32_t _loadRoutineID = 1;
    std::optional<zarvo::ZarvoCoroutine> _loadAvatarRoutine;
};

class MenuAvatarShowcase final : public BaseMenuAvatarView {
public:
    static constexpr float ResetDuration = 0.3f;
    static constexpr float LandingDragDisableDuration = 2.8f;

    // Designer reference: the stage's camera poses.
    engine::Animator* MenuTransitionAnimator = nullptr;

    // `screen` is the screen's name: its reset trigger is "Reset" followed by it.
    void SnapToScreenPose(std::string_view screen, bool warpIn);
    void SetScreenPose(std::string_view screen, bool warpIn);
    void SetTrigger(std::string_view trigger);
    void AnimateHomePose();
    void AnimatePilotSelectionPose();
    void AnimatePilotPose();
    void AnimateJetTrailPose();
    void ChangeJetTrail(std::int32_t) {}
    void Show();
    void Hide();
    void Land();
    void BeginVisualRotation(engine::Vector3 position);
    void DragVisualRotation(engine::Vector3 position);
    void EndVisalRotation();
    // A direct spin speed (the screen passes the right stick times 3, negated).
    void DirectRotate(float rotation);
    bool IsDragEnabled() const;

    const std::optional<std::string>& PendingPose() const { return _pendingScreen; }

protected:
    void OnMenuAvatarLoaded(std::int32_t routine, std::int32_t avatarID, MenuAvatar* avatar,
                            bool fullyLoaded) override;

private:
    bool RootActive() const;

    float _landingTimestamp = 0.0f;
    std::optional<std::string> _pendingScreen;
    bool _pendingWarpIn = false;
};

}  // namespace skyrend::ui
