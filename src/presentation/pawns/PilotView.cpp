#include "presentation/pawns/PilotView.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <string>

#include "data/staticdata/Weapon.h"
#include "engine/GameObject.h"
#include "foundation/di/GameObjectContext.h"
#include "presentation/pawns/FireIfBound.h"
#include "presentation/pawns/PawnBones.h"
#include "presentation/pawns/PawnView.h"

namespace skyrend::presentation {

namespace {

constexpr float DegreesPerRadian = 57.29577951308232f;
constexpr const char* MainBodyPart = "Chest";
constexpr const char* WeaponHand = "Prop1";

engine::Quaternion AboutZ(float degrees) {
    return engine::Quaternion::Euler(0.0f, 0.0f, degrees);
}

}  // namespace

// ---- the pose ----

PilotPose::Pose PilotPose::PoseFor(float aimDegrees, float idleArmDegrees, bool facingRight) {
    const float radians = aimDegrees / DegreesPerRadian;
    const float x = std::sin(radians), y = std::cos(radians);
    constexpr float vertical = 1.0e-4f;
    const bool right = std::fabs(x) < vertical ? facingRight : x > 0.0f;
    // In the model's own frame the pilot always aims to the right: the mirror does the rest.
    const float aim = std::atan2(y, std::fabs(x)) * DegreesPerRadian;
    return {right, aim - idleArmDegrees};
}

void PilotPose::PullInject(zarvo::IContainer& container) {
    ActorAngleChanged = container.Get<ActorAngleChangedSignal>();
    PawnWeaponChanged = container.Get<PawnWeaponChangedSignal>();
}

void PilotPose::Initialize() {
    Listen(true);
}

void PilotPose::Dispose() {
    Listen(false);
    ActorAngleChanged.reset();
    PawnWeaponChanged.reset();
    _primary.reset();
    _secondary.reset();
}

void PilotPose::Listen(bool add) {
    if (add == _listening) return;
    _listening = add;
    ListenIfBound(ActorAngleChanged, {this, &PilotPose::OnAngleChanged}, add);
    ListenIfBound(PawnWeaponChanged, {this, &PilotPose::OnWeaponChanged}, add);
}

void PilotPose::Aim(float aimDegrees) {
    const Pose pose = PoseFor(aimDegrees, _idleArmDegrees, _facingRight);
    _facingRight = pose.FacingRight;
    if (_model != nullptr) {
        engine::Vector3 scale = _model->GetLocalScale();
        scale.x = std::fabs(scale.x) * (_facingRight ? 1.0f : -1.0f);
        _model->SetLocalScale(scale);
    }
    // The engine scales a child's offset in the child's own frame, so a mirrored model turns its parts
    // the other way round: a turn of A under the mirror is a turn of -A.
    const float turn = _facingRight ? 1.0f : -1.0f;
    for (engine::Transform* arm : _arms)
        if (arm != nullptr) arm->SetLocalRotation(AboutZ(turn * pose.ArmDegrees));
    if (_weapon != nullptr) _weapon->GetTransform().SetLocalRotation(AboutZ(turn * _idleArmDegrees));
}

void PilotPose::Hold(const WeaponRecord& weapon) {
    if (_weapon == nullptr) return;
    std::shared_ptr<engine::Sprite> sprite;
    if (weapon && _weaponSprites) {
        const auto it = _weaponSprites->find(weapon->WeaponTypeID);
        if (it != _weaponSprites->end()) sprite = it->second;
    }
    _weapon->SetSprite(std::move(sprite));
}

void PilotPose::OnWeaponChanged(const bool& primary, const WeaponRecord& weapon, const WeaponVisualRecord&) {
    Hold(weapon);
    if (const std::shared_ptr<PilotWeapon>& slot = primary ? _primary : _secondary) slot->Equipped();
}

void PilotPose::LateTick() {
    if (_mainRenderer == nullptr) return;
    // The view shows and hides the pilot through its main renderer; the other parts go with it.
    const bool shown = _mainRenderer->IsEnabled();
    for (engine::SpriteRenderer* part : _bodyParts)
        if (part != nullptr && part != _mainRenderer) part->SetEnabled(shown);
    if (_weapon != nullptr) _weapon->SetEnabled(shown);
}

// ---- the recipe ----

engine::Prefab PilotViewRecipe(const PilotParts& parts) {
    const PilotRig* rig = parts.Rig;
    std::shared_ptr<engine::SpriteAtlas> atlas = parts.Atlas;
    std::shared_ptr<const WeaponSpriteTable> weapons = parts.WeaponSprites;
    const std::string name = "Pilot_" + (rig != nullptr ? rig->Type + "_" + rig->Skin : std::string("None"));
    return engine::Prefab(name, [rig, atlas, weapons](engine::GameObject& root) {
        if (rig == nullptr) return;
        // Listed below; the facade injects the context when it attaches the view.
        auto& context = root.AddComponent<zarvo::GameObjectContext>(true);
        engine::GameObject& model = engine::GameObject::Create("Model");
        model.GetTransform().SetParent(&root.GetTransform(), false);
        engine::GameObject& ui = engine::GameObject::Create("UI");
        ui.GetTransform().SetParent(&root.GetTransform(), false);

        std::map<std::string, engine::Transform*, std::less<>> bones;
        for (const PilotBone& bone : rig->Bones) {
            engine::GameObject& object = engine::GameObject::Create(bone.Name);
            engine::Transform* parent = bone.Parent.empty() ? &model.GetTransform() : bones.at(bone.Parent);
            object.GetTransform().SetParent(parent, false);
            const engine::Vector3 base = bone.Parent.empty() ? PilotHipsOffset : engine::Vector3{};
            object.GetTransform().SetLocalPosition(
                {base.x + bone.Position.x, base.y + bone.Position.y, 0.0f});
            bones[bone.Name] = &object.GetTransform();
        }
        const auto boneNamed = [&bones](const char* boneName) -> engine::Transform* {
            const auto it = bones.find(boneName);
            return it != bones.end() ? it->second : nullptr;
        };

        auto& pose = root.AddComponent<PilotPose>();
        pose._model = &model.GetTransform();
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
            if (part.BodyPart == MainBodyPart || main == nullptr) main = &renderer;
        }

        engine::Transform* hand = boneNamed(WeaponHand);
        for (const char* arm : {"LeftArm", "RightArm"})
            if (engine::Transform* t = boneNamed(arm)) pose._arms.push_back(t);
        if (hand != nullptr) {
            // The hand hangs from its arm; the weapon is turned so that it points where the arm points.
            const engine::Vector3 hang = hand->GetLocalPosition();
            pose._idleArmDegrees = std::atan2(hang.y, hang.x) * DegreesPerRadian;
            engine::GameObject& weapon = engine::GameObject::Create("Weapon");
            weapon.GetTransform().SetParent(hand, false);
            weapon.GetTransform().SetLocalRotation(AboutZ(pose._idleArmDegrees));
            pose._weapon = &weapon.AddComponent<engine::SpriteRenderer>();
            int top = 0;
            for (const PilotBodyPart& part : rig->BodyParts) top = std::max(top, part.Order);
            pose._weapon->SetSortingOrder(PilotSortingOrderBase + top + 1);
        }
        pose._weaponSprites = weapons;
        pose._mainRenderer = main;

        auto& bonesComponent = root.AddComponent<PawnBones>();
        bonesComponent._hips = boneNamed(PilotRig::RootBone);
        bonesComponent._prop1 = hand;
        bonesComponent._prop2 = boneNamed("Prop2");
        bonesComponent._backpack = boneNamed("Backpack");
        bonesComponent._spine = boneNamed("Spine");

        auto& view = root.AddComponent<PawnView>();
        view.Renderer = main;
        view._uiContainer = &ui.GetTransform();
        view.PlayerBones = std::shared_ptr<const IPawnBones>(std::shared_ptr<void>(), &bonesComponent);
        pose._primary = std::make_shared<PilotWeapon>();
        pose._secondary = std::make_shared<PilotWeapon>();
        view.PrimaryWeapon = pose._primary;
        view.SecondaryWeapon = pose._secondary;
        pose.Aim(90.0f);

        context.ListComponent(&view);
        context.ListComponent(&pose);
    });
}

}  // namespace skyrend::presentation
