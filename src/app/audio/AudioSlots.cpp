/*
 * Collects pairs of slot name and field address while an object is being built, then writes the
 * matching audio events through those addresses when the container injects the component.
 */
#include "app/audio/AudioSlots.h"

#include "app/audio/AudioEventLibrary.h"
#include "engine/GameObject.h"
#include "foundation/di/Context.h"
#include "foundation/di/IContainer.h"

namespace skyrend::app {

AudioSlots& AudioSlots::AddTo(engine::GameObject& object, zarvo::Context& context) {
    auto& slots = object.AddComponent<AudioSlots>();
    context.ListComponent(&slots);
    return slots;
}

AudioSlots& AudioSlots::Give(std::string slot, Field& field) {
    // Keeps the field's address, not its value, so the field must not move between this call and
    // Fill.
    _slots.emplace_back(std::move(slot), &field);
    return *this;
}

void AudioSlots::Fill(const AudioEventLibrary& events) const {
    for (const auto& [slot, field] : _slots) {
        if (Field event = events.Assigned(slot)) *field = std::move(event);
    }
}

void AudioSlots::PullInject(zarvo::IContainer& container) {
    if (const std::shared_ptr<AudioEventLibrary> events = container.Get<AudioEventLibrary>()) Fill(*events);
}

}  // namespace skyrend::app
