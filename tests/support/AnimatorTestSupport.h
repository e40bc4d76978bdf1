#pragma once
// An animator controller of one empty state with the given parameters, standing in for the authored ones.

#include <memory>
#include <utility>
#include <vector>

#include "engine/animation/AnimatorController.h"

namespace skyrend::test {

inline std::shared_ptr<engine::AnimatorController> ControllerWith(
    const std::vector<std::pair<const char*, engine::AnimatorParameterType>>& parameters) {
    auto controller = std::make_shared<engine::AnimatorController>();
    for (const auto& [name, type] : parameters) {
        engine::AnimatorParameter parameter;
        parameter.name = name;
        parameter.hash = engine::AnimatorHash(name);
        parameter.type = type;
        controller->parameters.push_back(parameter);
    }
    engine::AnimatorState idle;
    idle.name = "Idle";
    idle.hash = engine::AnimatorHash(idle.name);
    controller->states.push_back(idle);
    return controller;
}

}  // namespace skyrend::test
