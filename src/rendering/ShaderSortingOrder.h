#pragma once
// Sorting orders handed out by shader name: within one layer, renderers of the same shader share one
// order (first come first served, from -100 upward), so they batch. The owner keeps one map for the
// run, so a shader keeps its order across matches.

#include <string>
#include <unordered_map>

#include "engine/Renderer.h"
#include "foundation/logging/IZarvoLog.h"

namespace skyrend::presentation {

class ShaderSortingOrder {
public:
    static constexpr int FirstOrder = -100;

    explicit ShaderSortingOrder(zarvo::IZarvoLog* logger = nullptr) : _logger(logger) {}

    // The renderer's order by the shader of `material`; a missing renderer is logged, and it or a
    // missing material leaves the order unchanged.
    void UpdateRendererSort(engine::Renderer* renderer, const engine::Material* material);
    // Moves the running order on by one (after each new template's renderers).
    void Advance() { ++_orderInLayer; }
    int OrderInLayer() const { return _orderInLayer; }

private:
    zarvo::IZarvoLog* _logger;
    // Ordinal comparison of shader names.
    std::unordered_map<std::string, int> _sortingMap;
    int _orderInLayer = FirstOrder;
};

}  // namespace skyrend::presentation
