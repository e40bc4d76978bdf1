/*
 * Loads a pilot with its weapon, puts it under a root transform and moves it between menu poses.
 * PawnVisualsMenuPilots wraps a match rig in a holder with a MenuAvatar, and RigWeaponDrawing lets
 * that avatar hold the rig's own weapon drawing. BaseMenuAvatarView runs a coroutine for a change
 * of pilot or weapon, waits in it for both, and uses _loadRoutineID to tell the wanted pilot from
 * one that comes too late. MenuAvatarShowcase adds screen poses and dragging, and keeps a pose
 * asked for too early until OnMenuAvatarLoaded.
 */
#include "ui/showcase/MenuAvatarView.h"

#include "data/staticdata/IDataService.h"
#include "data/staticdata/Weapon.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/Screen.h"
#include "engine/Time.h"
#include "engine/WaitInstructions.h"
#include "engine/animation/Animator.h"
#include "foundation/di/Installers.h"
#include "presentation/pawns/IPawnView.h"
#include "presentation/pawns/PawnBones.h"
#include "presentation/pawns/PawnView.h"
#include "presentation/pawns/PilotView.h"
#include "presentation/pawns/Ragdoll.h"
#include "presentation/pawns/RagdollBlood.h"

namespace skyrend::ui {

// Only the step from 0 to 1 raises true and only the step back to 0 raises false, so two
// overlapping loads give one true and one false.
void ReferenceCounter::Increment() {
    if (_count++ == 0) StateToggled.Invoke(true);
}

void ReferenceCounter::Decrement() {
    // An extra Decrement is ignored, so the count cannot go below zero and the next Increment
    // still raises true.
    if (_count < 1) return;
    if (--_count == 0) StateToggled.Invoke(false);
}

void ReferenceCounter::Reset() {
    if (_count == 0) return;
    _count = 0;
    StateToggled.Invoke(false);
}

PawnVisualsMenuPilots::PawnVisualsMenuPilots(std::shared_ptr<presentation::IPawnVisuals> pilots,
                                             std::shared_ptr<data::IDataService> data,
                                             std::shared_ptr<IMenuWeaponModels> weapons)
    : _pilots(std::move(pilots)), _data(std::move(data)), _weapons(std::move(weapons)) {}

bool PawnVisualsMenuPilots::HasAvatar(std::int32_t avatarID) const {
    return _pilots != nullptr && (!_data || _data->GetAvatar(avatarID) != nullptr);
}

namespace {

// One pool of blood sprays for the menus' pilots.
std::shared_ptr<presentation::RagdollBloodFactory> MenuBloodFactory() {
    // A weak reference: the pool lives only as long as someone outside holds it, and the first
    // call after that makes a new one.
    static std::weak_ptr<presentation::RagdollBloodFactory> shared;
    if (auto held = shared.lock()) return held;
    auto made = std::make_shared<presentation::RagdollBloodFactory>(
        &presentation::RagdollBloodTemplate(), presentation::RagdollBloodFactory::PoolSize);
    shared = made;
    return made;
}

// The weapon a menu pilot holds is the rig's own drawing of it, as the match draws it: a model is a holder
// the avatar places in the hand; once it is taken, the rig's primary drawing moves under it (keeping its
// pose in the hand) and draws the weapon, so showing, hiding and releasing the holder show, hide and take
// back the drawing.
class RigWeaponDrawing final : public IMenuWeaponModels {
public:
    RigWeaponDrawing(presentation::PilotPose* pose, std::shared_ptr<data::IDataService> data)
        : _pose(pose), _data(std::move(data)) {}

    // Answers false, with no callback, when the rig, its weapon hand, its primary drawing, the
    // record or the callback is missing. Otherwise the model arrives inside this call, not on a
    // later frame.
    bool LoadWeaponModel(std::int32_t weaponID, Arrived arrived) override {
        presentation::PilotPose* pose = _pose.Get();
        const auto weapon = _data ? _data->GetWeapon(weaponID) : nullptr;
        if (pose == nullptr || pose->_weapon == nullptr || !pose->_primary || !weapon || !arrived)
            return false;
        engine::GameObject& holder = engine::GameObject::Create("MenuWeapon");
        engine::ObjectRef<engine::GameObject> held(&holder);
        arrived(holder);
        // Refused (superseded or late): the avatar gave it back already.
        if (held.Get() == nullptr || holder.GetTransform().GetParent() == nullptr) return true;
        // During the callback the avatar released its previous holder, if it had one, which
        // emptied the rig's drawing and moved it back to the hand. Attaching and drawing only now
        // lets the new weapon stand; done before the callback, that release would wipe it.
        pose->_weapon->GetTransform().SetParent(&holder.GetTransform(), false);
        pose->_primary->Draw(weapon);
        pose->_primary->ShowWeapon(true);
        return true;
    }

    void ReleaseWeaponModel(std::int32_t, engine::GameObject* model) override {
        if (model == nullptr) return;
        presentation::PilotPose* pose = _pose.Get();
        if (pose != nullptr && pose->_weapon != nullptr && pose->_primary) {
            // The drawing belongs to the rig, so it moves to the holder's own parent, the hand
            // anchor, before the holder is destroyed. If it hangs somewhere else, it stays there.
            engine::Transform& drawing = pose->_weapon->GetTransform();
            if (drawing.GetParent() == &model->GetTransform())
                drawing.SetParent(model->GetTransform().GetParent(), false);
            pose->_primary->Draw(nullptr);
            pose->_primary->ShowWeapon(false);
        }
        engine::Object::Destroy(*model);
    }

private:
    engine::ObjectRef<presentation::PilotPose> _pose;
    std::shared_ptr<data::IDataService> _data;
};

}  // namespace

void PawnVisualsMenuPilots::LoadAvatarMenu(std::int32_t avatarID, Loaded loaded) {
    if (!_pilots) return;
    auto weapons = _weapons;
    auto data = _data;
    _pilots->LoadInGameAvatar(
        avatarID, [loaded = std::move(loaded), weapons, data](presentation::IPawnView* view, bool ok) {
            if (!ok || view == nullptr) return;  // logged by the pilot visuals; the pilot never arrives
            // The rig goes under a holder that carries the menu pilot; the holder starts inactive and wakes
            // with its references set.
            engine::GameObject& holder = engine::GameObject::Create("MenuPilot");
            holder.SetActive(false);
            // The rig's ragdoll takes its blood sprays from the menus before it is injected (a menu pilot
            // has no pawn context to give them).
            if (auto* rig = dynamic_cast<presentation::PawnView*>(view))
                if (auto* ragdoll = rig->GetGameObject().GetComponentInChildren<presentation::Ragdoll>(true))
                    if (!ragdoll->BloodFactory) ragdoll->BloodFactory = MenuBloodFactory();
            // The rig has to hang under the holder before the searches below, which look for its
            // parts from the holder down.
            view->AttachTo(holder.GetTransform());
            auto& avatar = holder.AddComponent<MenuAvatar>();
            avatar.PlayerBones = holder.GetComponentInChildren<presentation::PawnBones>(true);
            // Looked up before the holder gets an Animator of its own, so the search cannot pick
            // that one instead of the rig's.
            avatar.MainAnimator = holder.GetComponentInChildren<engine::Animator>(true);
            // The menu pilot's own effects animator for its warp parameters (no warp states are drawn yet).
            avatar.EffectAnimator = &holder.AddComponent<engine::Animator>();
            // The rig draws its own weapon; a rig without a weapon hand takes the catalogue's models.
            auto* pose = holder.GetComponentInChildren<presentation::PilotPose>(true);
            if (pose != nullptr && pose->_weapon != nullptr)
                avatar.Models = std::make_shared<RigWeaponDrawing>(pose, data);
            else
                avatar.Models = weapons;
            // Woken before the handover, since MenuAvatar::LoadWeapon ignores an avatar that is
            // not active.
            holder.SetActive(true);
            if (loaded) loaded(&avatar, true);
        });
}

// The weapon goes first, while the rig and Models are still there; then the rig goes back to the
// pilot visuals, and only then is the holder destroyed.
void PawnVisualsMenuPilots::ReleaseMenuAvatar(std::int32_t avatarID, MenuAvatar* avatar) {
    if (avatar == nullptr) return;
    engine::GameObject& holder = avatar->GetGameObject();
    avatar->ReleaseWeapon();
    auto* view = holder.GetComponentInChildren<presentation::IPawnView>(true);
    if (_pilots && view != nullptr) _pilots->ReleaseInGameAvatar(avatarID, *view);
    engine::Object::Destroy(holder);
}

std::optional<MenuWeapon> PawnVisualsMenuPilots::Weapon(std::int32_t weaponID) const {
    const auto weapon = _data ? _data->GetWeapon(weaponID) : nullptr;
    if (!weapon) return std::nullopt;
    return MenuWeapon{.ID = weapon->ID, .WeaponTypeID = weapon->WeaponTypeID, .Name = weapon->Name};
}

bool PawnVisualsMenuPilots::HasWeaponVisual(std::int32_t weaponID) const {
    return _pilots != nullptr && _pilots->GetWeaponVisualData(weaponID) != nullptr;
}

void BaseMenuAvatarView::SetAvatarAndWeapon(std::int32_t avatarID, std::int32_t weaponID,
                                            AvatarLoadedHandler onAvatarLoaded, ReferenceCounter* counter,
                                            bool skipWarpinAnimation) {
    if (RootTransform != nullptr && !RootTransform->GetGameObject().ActiveSelf()) {
        LogError("Cannot set the avatar when the root transform is inactive");
        return;
    }
    // With the same pilot and weapon the handler runs at once, with no counter change and no new
    // warp-in.
    if (MenuAvatar* shown = Avatar();
        shown != nullptr && avatarID == _lastAvatarID && weaponID == _lastWeaponID) {
        if (onAvatarLoaded) onAvatarLoaded(*shown);
        return;
    }
    StopRoutine();
    if (MenuAvatar* shown = Avatar()) shown->ReleaseWeapon();
    // The new number turns a pilot still on its way for the stopped routine into a late one, which
    // OnMenuAvatarLoaded gives back.
    const std::int32_t routine = ++_loadRoutineID;
    if (!Routines) {
        LogError("Visual/Dataservice null in MenuAvatarView::SetAvatarAndWeaponCoroutine");
        return;
    }
    _loadAvatarRoutine = Routines->ZarvoStartCoroutine(
        LoadRoutine(routine, avatarID, weaponID, std::move(onAvatarLoaded), counter, skipWarpinAnimation));
}

// The arguments are taken by value because they are used after frames have passed; counter is a
// plain pointer, so what it points to must outlive the load.
engine::Routine BaseMenuAvatarView::LoadRoutine(std::int32_t routine, std::int32_t avatarID,
                                                std::int32_t weaponID, AvatarLoadedHandler onAvatarLoaded,
                                                ReferenceCounter* counter, bool skip) {
    if (!Pilots) {
        LogError("Visual/Dataservice null in MenuAvatarView::SetAvatarAndWeaponCoroutine");
        co_return;
    }
    // Kept before the fields are overwritten, since the choices below compare old with new.
    const std::int32_t previousAvatar = _lastAvatarID;
    const std::int32_t previousWeapon = _lastWeaponID;
    _lastAvatarID = avatarID;
    _lastWeaponID = weaponID;
    if (counter != nullptr) counter->Increment();

    // With pilot 5 and weapon 12 shown, a request for 5 and 20 keeps the pilot and loads the
    // weapon; 6 and 12 loads both, because a new pilot arrives without a weapon.
    const bool newPilot = Avatar() == nullptr || previousAvatar != avatarID;
    if (newPilot) {
        ReleaseAvatar();
        if (!Pilots->HasAvatar(avatarID)) {
            LogError("Avatar Visual Data was not found for ID {0}", avatarID);
            co_return;
        }
        engine::ObjectRef<BaseMenuAvatarView> self(this);
        std::weak_ptr<IMenuPilots> pilots = Pilots;
        // The captures are weak, so the callback can outlast the view. The pilot is handed to the
        // virtual OnMenuAvatarLoaded, where the showcase also applies its waiting pose; the
        // routine itself only watches for Avatar() to be set.
        Pilots->LoadAvatarMenu(
            avatarID, [self, pilots, routine, avatarID](MenuAvatar* avatar, bool fullyLoaded) {
                if (BaseMenuAvatarView* view = self.Get()) {
                    view->OnMenuAvatarLoaded(routine, avatarID, avatar, fullyLoaded);
                } else if (const auto owner = pilots.lock()) {
                    owner->ReleaseMenuAvatar(avatarID, avatar);  // the view is gone: nobody shows it
                }
            });
        while (Avatar() == nullptr) co_yield engine::WaitForNextFrame{};
        // Shrunk to nothing so the pilot is not seen out of place while its weapon loads; scale 1
        // returns once it is under the root.
        Avatar()->Transform().SetLocalScale({0.0f, 0.0f, 0.0f});
    }

    MenuAvatar* avatar = Avatar();
    if (weaponID == -1 || (!newPilot && weaponID == previousWeapon)) {
        co_yield engine::WaitForNextFrame{};
    } else {
        // The rig's own drawing answers within LoadWeapon, so the wait below ends before its first
        // frame; the catalogue's models may take longer.
        avatar->LoadWeapon(Pilots->Weapon(weaponID), Pilots->HasWeaponVisual(weaponID));
        while (Avatar() != nullptr && Avatar()->IsLoadingWeapon) co_yield engine::WaitForNextFrame{};
    }
    // Read again, because the pilot may have been taken away during the frames waited.
    avatar = Avatar();
    if (avatar == nullptr) co_return;

    if (newPilot) {
        engine::Transform& t = avatar->Transform();
        if (RootTransform != nullptr) t.SetParent(RootTransform, false);
        t.SetLocalPosition({});
        t.SetLocalRotation(engine::Quaternion::Identity());
        t.SetLocalScale({1.0f, 1.0f, 1.0f});
        if (!_isFirstLoad) {
            avatar->ShowAsLoading();
            // Switching off and on again runs MenuAvatar::OnEnable, which picks a new IdleOffset.
            avatar->GetGameObject().SetActive(false);
            avatar->GetGameObject().SetActive(true);
            avatar->SetInPilotScreenParam(avatar->InPilotScreen);
        }
    }
    // The first pilot counts as visible already and is shown without a warp-in. Later ones start
    // as not visible, which WarpInWeapon requires.
    avatar->IsVisible = _isFirstLoad;
    if (!_isFirstLoad) avatar->WarpIn(skip);
    _isFirstLoad = false;
    if (counter != nullptr) counter->Decrement();
    if (onAvatarLoaded) onAvatarLoaded(*avatar);
}

void BaseMenuAvatarView::OnMenuAvatarLoaded(std::int32_t routine, std::int32_t avatarID, MenuAvatar* avatar,
                                            bool) {
    if (avatar == nullptr) return;
    if (routine != _loadRoutineID) {
        if (Pilots) Pilots->ReleaseMenuAvatar(avatarID, avatar);  // against its own avatar
        return;
    }
    _avatar = avatar;
    // Kept apart from _lastAvatarID, which LoadRoutine has already moved on when it calls
    // ReleaseAvatar: going from pilot 3 to 7, the old one still goes back as 3.
    _shownAvatarID = avatarID;
}

void BaseMenuAvatarView::ReleaseAvatar() {
    MenuAvatar* avatar = Avatar();
    if (avatar == nullptr) return;
    _avatar = nullptr;
    if (Pilots) Pilots->ReleaseMenuAvatar(_shownAvatarID, avatar);
}

void BaseMenuAvatarView::StopRoutine() {
    if (_loadAvatarRoutine) _loadAvatarRoutine->Stop();
    _loadAvatarRoutine.reset();
}

void BaseMenuAvatarView::CleanUpAvatar() {
    ReleaseAvatar();
    StopRoutine();
    _lastAvatarID = _lastWeaponID = -1;
}

void BaseMenuAvatarView::CleanUp() {
    StopRoutine();
    ReleaseAvatar();
}

void BaseMenuAvatarView::SetVisible(bool isVisible) {
    if (RootTransform != nullptr) RootTransform->GetGameObject().SetActive(isVisible);
}

void BaseMenuAvatarView::OnDestroy() {
    ++_loadRoutineID;  // a pilot still on its way is given back when it arrives
    CleanUp();
    ZarvoBehaviour::OnDestroy();
}

// A missing root counts as active, so the poses still work without one.
bool MenuAvatarShowcase::RootActive() const {
    return RootTransform == nullptr || RootTransform->GetGameObject().ActiveSelf();
}

void MenuAvatarShowcase::SnapToScreenPose(std::string_view screen, bool warpIn) {
    if (RootTransform != nullptr) RootTransform->GetGameObject().SetActive(true);
    if (Avatar() != nullptr) {
        SetScreenPose(screen, warpIn);
        return;
    }
    // Without a pilot only the latest pose is remembered; a second call replaces it.
    _pendingScreen = std::string(screen);
    _pendingWarpIn = warpIn;
}

void MenuAvatarShowcase::SetScreenPose(std::string_view screen, bool warpIn) {
    SetTrigger("Reset" + std::string(screen));
    MenuAvatar* avatar = Avatar();
    if (avatar == nullptr) return;
    avatar->ForceResetRotation(0.0f, 0.0f);
    if (warpIn) {
        avatar->ShowAsLoading();
        // Has to precede ShowWarpInAnimation, whose gate stays shut without it.
        avatar->SetReadyToAnimate();
        avatar->ShowWarpInAnimation(false);
    }
}

void MenuAvatarShowcase::SetTrigger(std::string_view trigger) {
    if (MenuTransitionAnimator == nullptr) return;
    const int height = engine::Screen::Height();
    // 1024 by 768 is 1.33 and counts as a tablet; 1920 by 1080 is 1.78 and does not. A height of 0
    // is caught before the division and gives false.
    const bool tablet =
        height > 0 && static_cast<float>(engine::Screen::Width()) / static_cast<float>(height) <= 1.4545455f;
    MenuTransitionAnimator->SetBool("IPad", tablet);
    MenuTransitionAnimator->SetTrigger(trigger);
}

void MenuAvatarShowcase::OnMenuAvatarLoaded(std::int32_t routine, std::int32_t avatarID, MenuAvatar* avatar,
                                            bool fullyLoaded) {
    // The base stores or returns the pilot first. The comparison below then skips a late one that
    // was given back and leaves the pose waiting.
    BaseMenuAvatarView::OnMenuAvatarLoaded(routine, avatarID, avatar, fullyLoaded);
    if (Avatar() == nullptr || Avatar() != avatar || !_pendingScreen) return;
    const std::string screen = *std::exchange(_pendingScreen, std::nullopt);
    SetScreenPose(screen, _pendingWarpIn);
}

void MenuAvatarShowcase::AnimateHomePose() {
    if (!RootActive()) return;
    if (MenuAvatar* avatar = Avatar()) {
        avatar->ForceResetRotation(0.0f, ResetDuration);
        avatar->InPilotScreen = false;
    }
    SetTrigger("Home");
}

void MenuAvatarShowcase::AnimatePilotSelectionPose() {
    if (RootActive()) SetTrigger("Armory_PilotMenu");
}

void MenuAvatarShowcase::AnimatePilotPose() {
    if (!RootActive()) return;
    if (MenuAvatar* avatar = Avatar()) {
        avatar->ForceResetRotation(0.0f, ResetDuration);
        // This and the ready flag must be set before the warp-out, because
        // ShowWeaponWarpOutAnimation returns early without them.
        avatar->InPilotScreen = true;
        avatar->SetReadyToAnimate();
        avatar->ShowWeaponWarpOutAnimation();
    }
    SetTrigger("ArmoryPilot");
}

void MenuAvatarShowcase::AnimateJetTrailPose() {
    if (!RootActive()) return;
    if (MenuAvatar* avatar = Avatar()) {
        avatar->ForceResetRotation(0.0f, ResetDuration);
        avatar->PlayJetTrail();
        avatar->InPilotScreen = true;
        avatar->SetReadyToAnimate();
        avatar->ShowWeaponWarpOutAnimation();
    }
    SetTrigger("JetPack");
}

void MenuAvatarShowcase::Show() {
    if (RootTransform != nullptr) RootTransform->GetGameObject().SetActive(true);
}

void MenuAvatarShowcase::Hide() {
    if (RootTransform != nullptr) RootTransform->GetGameObject().SetActive(false);
    if (MenuAvatar* avatar = Avatar()) {
        // Both are cleared so that, after the next Show, a warp-in passes the IsVisible check and
        // includes the weapon.
        avatar->IsVisible = false;
        avatar->InPilotScreen = false;
    }
}

void MenuAvatarShowcase::Land() {
    if (MenuAvatar* avatar = Avatar()) avatar->Land();
    // Noted even without a pilot, so the drag pause also covers one that arrives in the meantime.
    _landingTimestamp = engine::Time::ScaledTime();
}

bool MenuAvatarShowcase::IsDragEnabled() const {
    // Strictly later: a landing at 10 with a pause of 2 keeps dragging off up to and including 12.
    return engine::Time::ScaledTime() > _landingTimestamp + LandingDragDisableDuration;
}

void MenuAvatarShowcase::BeginVisualRotation(engine::Vector3 position) {
    if (MenuAvatar* avatar = Avatar(); avatar != nullptr && IsDragEnabled())
        avatar->BeginVisualRotation(position);
}

void MenuAvatarShowcase::DragVisualRotation(engine::Vector3 position) {
    if (MenuAvatar* avatar = Avatar(); avatar != nullptr && IsDragEnabled())
        avatar->DragVisualRotation(position);
}

void MenuAvatarShowcase::EndVisalRotation() {
    if (MenuAvatar* avatar = Avatar(); avatar != nullptr && IsDragEnabled()) avatar->EndVisalRotation();
}

void MenuAvatarShowcase::DirectRotate(float rotation) {
    if (MenuAvatar* avatar = Avatar(); avatar != nullptr && IsDragEnabled()) avatar->DirectRotate(rotation);
}

}  // namespace skyrend::ui
