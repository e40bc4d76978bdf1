#pragma once
// Base of everything drawn: sorting layer and order, material (shared or the renderer's own
// copy), property block, enabled flag, bounds. The engine finds renderers when they are added to
// a GameObject; a renderer draws while it is enabled and its object active in the hierarchy.

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string_view>

#include "engine/Behaviour.h"
#include "engine/Material.h"
#include "engine/RenderFrame.h"

namespace engine {

namespace detail {
class RenderSystem;
}

// The project's sorting layers, back to front.
class SortingLayer {
public:
    static constexpr std::array<std::string_view, 16> Names{"Landscape",        "Background",
                                                            "Powerups",         "Default",
                                                            "BackgroundProp",   "Avatars",
                                                            "Projectiles",      "ForegroundProp",
                                                            "ProjectileTrails", "VisualEffects",
                                                            "Foreground",       "MuzzleFlash",
                                                            "AvatarUI",         "UI",
                                                            "JetpackFX",        "Debug"};
    static constexpr int DefaultId = 3;
    // -1 for an unknown name.
    static int NameToID(std::string_view name);
    // "" for an unknown id.
    static std::string_view IDToName(int id);
};

// Appends a draw's vertices and indices (world space) to the frame being recorded.
class GeometryWriter {
public:
    explicit GeometryWriter(RenderFrame& frame) : _frame(frame) {}
    std::uint32_t VertexCount() const { return static_cast<std::uint32_t>(_frame.vertices.size()); }
    // Writable until the next call.
    Vertex* AddVertices(std::uint32_t count);
    std::uint32_t* AddIndices(std::uint32_t count);
    // Two triangles over vertices base..base+3 in quad order (bottom-left, bottom-right,
    // top-right, top-left).
    void AddQuadIndices(std::uint32_t base);

private:
    RenderFrame& _frame;
};

class Renderer : public Behaviour {
public:
    ~Renderer() override;

    int GetSortingLayerID() const { return _sortingLayer; }
    std::string_view GetSortingLayerName() const { return SortingLayer::IDToName(_sortingLayer); }
    // Unknown names and ids fall back to "Default".
    void SetSortingLayerName(std::string_view name);
    void SetSortingLayerID(int id);
    int GetSortingOrder() const { return _sortingOrder; }
    void SetSortingOrder(int order) { _sortingOrder = order; }

    const std::shared_ptr<Material>& GetSharedMaterial() const { return _material; }
    void SetSharedMaterial(std::shared_ptr<Material> material);
    // The renderer's own copy, made from the shared material on first use.
    Material& GetMaterial();

    // Copies the block in; an empty block removes it.
    // Every renderer has room for BlockRoom values (the glow colour and an effect's value) from the start,
    // so the first block set on it mid-match allocates nothing.
    static constexpr std::size_t BlockRoom = 2;
    void SetPropertyBlock(const MaterialPropertyBlock& block);
    void GetPropertyBlock(MaterialPropertyBlock& block) const;
    bool HasPropertyBlock() const { return _hasBlock; }
    const MaterialPropertyBlock* PropertyBlock() const { return _hasBlock ? &_block : nullptr; }

    // World-space bounds of what it draws now.
    virtual Bounds GetBounds() const = 0;
    // Drawn by some camera in the latest recorded frame (draws of command buffers do not count).
    bool IsVisible() const;

protected:
    Renderer();
    // Fills kind, texture, sprite, colour and bounds of the item; false when nothing is drawn.
    virtual bool Describe(DrawItem& item) const = 0;
    virtual void WriteGeometry(GeometryWriter& out, const DrawItem& item) const = 0;
    // Once per frame before drawing, with the scaled frame time (trails sample, particles move).
    virtual void Advance(float deltaTime) { (void)deltaTime; }
    // Shader of the engine's shared default material for this kind of renderer.
    virtual std::string_view DefaultShaderName() const { return "Sprites/Default"; }

private:
    friend class detail::RenderSystem;
    std::shared_ptr<Material> _material;
    bool _ownsMaterial = false;
    MaterialPropertyBlock _block;
    bool _hasBlock = false;
    int _sortingLayer = SortingLayer::DefaultId;
    int _sortingOrder = 0;
    std::int64_t _visibleFrame = -1;
    detail::RenderSystem* _system = nullptr;
    std::size_t _registryIndex = 0;
};

}  // namespace engine
