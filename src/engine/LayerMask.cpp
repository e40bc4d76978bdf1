/*
 * Translates between layer names and numbers through the name table of the current render system,
 * so a name set here is found by later lookups on that system.
 */
#include "engine/LayerMask.h"

#include "engine/detail/RenderSystem.h"

namespace engine {

int LayerMask::NameToLayer(std::string_view name) {
    const auto& names = detail::RenderSystem::Current().layerNames;
    for (std::size_t i = 0; i < names.size(); ++i) {
        // Unnamed slots are skipped, so an empty name gives -1 and not the first free layer.
        if (!names[i].empty() && names[i] == name) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

std::string LayerMask::LayerToName(int layer) {
    if (layer < 0 || layer > 31) {
        return {};
    }
    return detail::RenderSystem::Current().layerNames[static_cast<std::size_t>(layer)];
}

int LayerMask::GetMask(std::initializer_list<std::string_view> names) {
    unsigned mask = 0;
    for (std::string_view name : names) {
        const int layer = NameToLayer(name);
        if (layer >= 0) {
            // "Default" and "UI" give 1 | 32 = 33; repeating a name changes nothing.
            mask |= 1u << layer;
        }
    }
    return static_cast<int>(mask);
}

void LayerMask::SetLayerName(int layer, std::string name) {
    if (layer >= 0 && layer <= 31) {
        detail::RenderSystem::Current().layerNames[static_cast<std::size_t>(layer)] = std::move(name);
    }
}

}  // namespace engine
