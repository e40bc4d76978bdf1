#pragma once
// The bone anchors of a pilot model that weapons, props, the jet trail and the bomb backpack hang on, and
// the marker of the object that carries the pilot's animator. Both are components of the pilot model;
// the references are set by the model's template.

#include "engine/Transform.h"
#include "foundation/di/ZarvoBehaviour.h"

namespace skyrend::presentation {

class IPawnBones {
public:
    virtual ~IPawnBones() = default;
    virtual engine::Transform* Hips() const = 0;
    // Hand anchor of primary weapons and of stance-2 weapons.
    virtual engine::Transform* Prop1() const = 0;
    // Anchor of the other weapons.
    virtual engine::Transform* Prop2() const = 0;
    virtual engine::Transform* Backpack() const = 0;
    virtual engine::Transform* Spine() const = 0;
};

class PawnBones final : public zarvo::ZarvoBehaviour, public IPawnBones {
public:
    // ---- designer references ----
    engine::Transform* _hips = nullptr;
    engine::Transform* _prop1 = nullptr;
    engine::Transform* _prop2 = nullptr;
    engine::Transform* _backpack = nullptr;
    engine::Transform* _spine = nullptr;

    engine::Transform* Hips() const override { return _hips; }
    engine::Transform* Prop1() const override { return _prop1; }
    engine::Transform* Prop2() const override { return _prop2; }
    engine::Transform* Backpack() const override { return _backpack; }
    engine::Transform* Spine() const override { return _spine; }

protected:
    // Reports every anchor the template left unset.
    void Awake() override;
};

// Marks the object that carries the pilot's animator; no behaviour of its own.
class AnimatorController final : public zarvo::ZarvoBehaviour {};

}  // namespace skyrend::presentation
