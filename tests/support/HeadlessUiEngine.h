#pragma once
// A headless engine whose backend and UI read one input system, for tests that press the interface.

#include <memory>

#include "engine/Engine.h"
#include "engine/headless/HeadlessBackend.h"
#include "engine/input/InputSlot.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/UiSystem.h"

namespace engine::test {

// `backend`, when given, is set to the engine's backend.
inline std::unique_ptr<Engine> MakeUiEngine(InputSystem& input, HeadlessBackend::Options options,
                                            HeadlessBackend** backend = nullptr) {
    auto made = std::make_unique<HeadlessBackend>(options);
    made->SetInputDevices(std::make_unique<InputSystemSlot>(input));
    if (backend != nullptr) *backend = made.get();
    auto ui = std::make_unique<ui::UiSystem>();
    ui->SetInput(&input);
    EngineConfig config;
    config.backend = std::move(made);
    config.ui = std::move(ui);
    return std::make_unique<Engine>(std::move(config));
}

}  // namespace engine::test
