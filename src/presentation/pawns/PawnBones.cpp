/*
 * Checks the five anchors when the model wakes and logs an error with the object's name for each
 * null one. Nothing is stopped or replaced, so the accessors can still return null afterwards.
 */
#include "presentation/pawns/PawnBones.h"

#include "engine/GameObject.h"

namespace skyrend::presentation {

void PawnBones::Awake() {
    ZarvoBehaviour::Awake();
    const std::string& name = GetGameObject().GetName();
    if (_hips == nullptr) LogError("Hip reference not set! GameObject: {0}", name);
    if (_prop1 == nullptr) LogError("Prop 1 reference not set! GameObject: {0}", name);
    if (_prop2 == nullptr) LogError("Prop 2 reference not set! GameObject: {0}", name);
    if (_backpack == nullptr) LogError("Backpack reference not set! GameObject: {0}", name);
    if (_spine == nullptr) LogError("Spine reference not set! GameObject: {0}", name);
}

}  // namespace skyrend::presentation
