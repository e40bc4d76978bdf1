/*
 * Sets a renderer's sorting order from its material's shader name: a known shader reuses its
 * stored order, a new one takes the running order and moves it on.
 */
#include "rendering/ShaderSortingOrder.h"

#include "engine/Shader.h"

namespace skyrend::presentation {

void ShaderSortingOrder::UpdateRendererSort(engine::Renderer* renderer, const engine::Material* material) {
    if (renderer == nullptr) {
        if (_logger != nullptr) {
            _logger->LogError("renderer is null.");
        }
        return;
    }
    if (material == nullptr) {
        return;
    }
    const std::string& shader = material->GetShader().Name();
    const auto found = _sortingMap.find(shader);
    if (found != _sortingMap.end()) {
        renderer->SetSortingOrder(found->second);
        return;
    }
    // With a fresh map, shaders A, B, A get -100, -99, -100.
    renderer->SetSortingOrder(_orderInLayer);
    _sortingMap.emplace(shader, _orderInLayer);
    ++_orderInLayer;
}

}  // namespace skyrend::presentation
