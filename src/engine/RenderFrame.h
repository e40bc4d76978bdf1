#pragma once
// One frame's recorded rendering: the command list both executors read. The engine rebuilds it
// every frame into the same buffers (cleared, capacity kept). Pointers in it stay valid until the
// next frame is recorded.
//
// Commands run in order. A Pass draws items (in sort order) through draw calls into a target
// (nullptr: the screen); Blit draws a source texture through a material into a target;
// Allocate/Release mark render-texture creation and return to the temporary pool.

#include <cstdint>
#include <vector>

#include "engine/Color.h"
#include "engine/Geometry.h"
#include "engine/Material.h"

namespace engine {

class Camera;
class GameObject;
class Renderer;
class Shader;
class Sprite;

struct Vertex {
    float x, y, z;
    float u, v;
    std::uint32_t color;  // RGBA8, R lowest
};

enum class DrawKind { Sprite, Mesh, Line, Trail, Particles, Quad };

// One renderer's draw as sorted: what decides its order and state.
struct DrawItem {
    const Renderer* renderer = nullptr;
    const GameObject* object = nullptr;
    DrawKind kind = DrawKind::Sprite;
    int layer = 0;
    int sortingLayer = 0;
    int sortingOrder = 0;
    int renderQueue = 0;
    float depth = 0.0f;  // view-space distance along the camera's forward axis
    std::uint64_t sortKey = 0;
    const Shader* shader = nullptr;
    const Material* material = nullptr;
    const MaterialPropertyBlock* block = nullptr;
    StencilState stencil;
    const Sprite* sprite = nullptr;
    const Texture* texture = nullptr;  // the "_MainTex" the draw samples (nullptr: white)
    Color color = Color::White();
    Bounds bounds;
    std::uint32_t firstVertex = 0;
    std::uint32_t vertexCount = 0;
    std::uint32_t firstIndex = 0;
    std::uint32_t indexCount = 0;
};

// Consecutive items drawn with one call: same shader, material, block, texture, stencil and
// sorting layer (sprites only; every other kind is a call of its own).
struct DrawCall {
    std::uint32_t firstItem = 0;
    std::uint32_t itemCount = 0;
    std::uint32_t firstIndex = 0;
    std::uint32_t indexCount = 0;
};

enum class ClearMode { None, DepthOnly, ColorAndDepth };

struct PassRecord {
    const Camera* camera = nullptr;         // nullptr for a command buffer's own pass
    const RenderTexture* target = nullptr;  // nullptr: the screen
    int width = 0;
    int height = 0;
    ClearMode clear = ClearMode::ColorAndDepth;
    Color clearColor = Color::Black();
    Matrix4x4 viewProjection;
    std::uint32_t firstItem = 0;
    std::uint32_t itemCount = 0;
    std::uint32_t firstCall = 0;
    std::uint32_t callCount = 0;
};

struct BlitRecord {
    const Texture* source = nullptr;
    const RenderTexture* target = nullptr;  // nullptr: the screen
    const Material* material = nullptr;     // nullptr: a plain copy
    int width = 0;                          // of the target
    int height = 0;
};

struct AllocationRecord {
    const RenderTexture* texture = nullptr;
    int width = 0;
    int height = 0;
    int depthBits = 0;
    bool temporary = false;
};

struct RenderCommand {
    enum class Type { Pass, Blit, Allocate, Release };
    Type type = Type::Pass;
    std::uint32_t index = 0;  // into passes, blits or allocations
};

struct RenderFrame {
    std::int64_t frame = 0;
    int screenWidth = 0;
    int screenHeight = 0;
    const PropertySheet* globals = nullptr;
    std::vector<RenderCommand> commands;
    std::vector<PassRecord> passes;
    std::vector<DrawItem> items;
    std::vector<DrawCall> calls;
    std::vector<BlitRecord> blits;
    std::vector<AllocationRecord> allocations;
    std::vector<Vertex> vertices;
    std::vector<std::uint32_t> indices;

    void Clear() {
        commands.clear();
        passes.clear();
        items.clear();
        calls.clear();
        blits.clear();
        allocations.clear();
        vertices.clear();
        indices.clear();
    }
    std::size_t DrawCallCount() const { return calls.size() + blits.size(); }
};

// The sort key: sorting layer, then order in layer, then render queue, then depth (far first).
std::uint64_t MakeSortKey(int sortingLayer, int sortingOrder, int renderQueue, float depth, float farPlane);

}  // namespace engine
