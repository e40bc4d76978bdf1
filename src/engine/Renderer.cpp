/*
 * Holds the shared parts of drawing: sorting layer lookup, the packed sort key, appending geometry
 * to a frame, and each renderer's material and property block. Sorting layer ids are indices into
 * SortingLayer::Names, so the order of that array is also the draw order that MakeSortKey puts in
 * its top bits. The material starts out shared and becomes the renderer's own through GetMaterial.
 */
#include "engine/Renderer.h"

#include <algorithm>
#include <cmath>

#include "engine/detail/RenderSystem.h"

namespace engine {

int SortingLayer::NameToID(std::string_view name) {
    for (std::size_t i = 0; i < Names.size(); ++i) {
        if (Names[i] == name) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

std::string_view SortingLayer::IDToName(int id) {
    return id >= 0 && id < static_cast<int>(Names.size()) ? Names[static_cast<std::size_t>(id)]
                                                          : std::string_view{};
}

bool Renderer::IsVisible() const {
    // _visibleFrame starts at -1, so a renderer that was never marked visible answers false even
    // if the frame number is not positive yet.
    return _system != nullptr && _visibleFrame >= 0 && _visibleFrame >= _system->FrameNumber();
}

std::uint64_t MakeSortKey(int sortingLayer, int sortingOrder, int renderQueue, float depth, float farPlane) {
    // 5 bits layer | 16 bits order | 13 bits queue | 30 bits inverted depth (far first).
    const auto layer = static_cast<std::uint64_t>(std::clamp(sortingLayer, 0, 31));
    // Shifts the signed order into 0..65535 so that negative orders compare lower: -1 becomes
    // 32767 and 0 becomes 32768.
    const auto order = static_cast<std::uint64_t>(std::clamp(sortingOrder, -32768, 32767) + 32768);
    const auto queue = static_cast<std::uint64_t>(std::clamp(renderQueue, 0, 8191));
    constexpr std::uint64_t DepthMax = (1ull << 30) - 1;
    const float range = farPlane > 0.0f ? farPlane : 1.0f;
    // A non-finite depth counts as the far plane, because converting NaN to an integer below would
    // be undefined.
    const float fraction = std::isfinite(depth) ? std::clamp(depth / range, 0.0f, 1.0f) : 1.0f;
    // Multiplied as double: a float would round DepthMax up to 2^30, and at fraction 1 the
    // subtraction below would wrap and overwrite the higher fields.
    const auto quantised = static_cast<std::uint64_t>(static_cast<double>(fraction) * DepthMax);
    return layer << 59 | order << 43 | queue << 30 | (DepthMax - quantised);
}

Vertex* GeometryWriter::AddVertices(std::uint32_t count) {
    // Kept as an index because resize may move the buffer; the pointer is taken only afterwards.
    const std::size_t at = _frame.vertices.size();
    _frame.vertices.resize(at + count);
    return _frame.vertices.data() + at;
}

std::uint32_t* GeometryWriter::AddIndices(std::uint32_t count) {
    const std::size_t at = _frame.indices.size();
    _frame.indices.resize(at + count);
    return _frame.indices.data() + at;
}

// Base counts from the start of the frame's vertices; base 8 gives 8, 9, 10 and 8, 10, 11.
void GeometryWriter::AddQuadIndices(std::uint32_t base) {
    std::uint32_t* i = AddIndices(6);
    i[0] = base;
    i[1] = base + 1;
    i[2] = base + 2;
    i[3] = base;
    i[4] = base + 2;
    i[5] = base + 3;
}

Renderer::Renderer() {
    _block.Reserve(BlockRoom);
}

Renderer::~Renderer() {
    if (_system != nullptr) {
        _system->Unregister(*this);
    }
}

void Renderer::SetSortingLayerName(std::string_view name) {
    const int id = SortingLayer::NameToID(name);
    _sortingLayer = id >= 0 ? id : SortingLayer::DefaultId;
}

void Renderer::SetSortingLayerID(int id) {
    _sortingLayer = SortingLayer::IDToName(id).empty() ? SortingLayer::DefaultId : id;
}

void Renderer::SetSharedMaterial(std::shared_ptr<Material> material) {
    _material = std::move(material);
    // Clearing the flag makes the next GetMaterial copy the new material instead of letting
    // callers edit the shared one.
    _ownsMaterial = false;
    if (!_material && _system != nullptr) {
        _material = _system->DefaultMaterial(DefaultShaderName());
    }
}

Material& Renderer::GetMaterial() {
    if (!_ownsMaterial) {
        if (!_material) {
            _material = detail::RenderSystem::Current().DefaultMaterial(DefaultShaderName());
        }
        auto copy = std::make_shared<Material>(*_material);
        copy->name = _material->name + " (Instance)";
        _material = std::move(copy);
        _ownsMaterial = true;
    }
    return *_material;
}

void Renderer::SetPropertyBlock(const MaterialPropertyBlock& block) {
    _block.CopyFrom(block);
    _hasBlock = !block.IsEmpty();
}

void Renderer::GetPropertyBlock(MaterialPropertyBlock& block) const {
    if (_hasBlock) {
        block.CopyFrom(_block);
    } else {
        block.Clear();
    }
}

}  // namespace engine
