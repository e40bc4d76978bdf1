#pragma once
// Drawing outside cameras: blits through materials into render textures (or the screen) and
// small command buffers, recorded into the current frame in call order.

#include <memory>
#include <vector>

#include "engine/Color.h"
#include "engine/Material.h"
#include "engine/Texture.h"

namespace engine {

class Camera;
class Renderer;

class CommandBuffer {
public:
    std::string name;
    // Keeps the list's storage for the next recording.
    void Clear() { _commands.clear(); }
    void Reserve(std::size_t commands) { _commands.reserve(commands); }
    void ClearRenderTarget(bool clearDepth, bool clearColor, Color color);
    // nullptr: the screen.
    void SetRenderTarget(std::shared_ptr<RenderTexture> target);
    // Draws the renderer with `material` (nullptr: its own) and its property block.
    void DrawRenderer(Renderer& renderer, std::shared_ptr<Material> material = nullptr);
    std::size_t Size() const { return _commands.size(); }

    struct Command {
        enum class Type { Clear, SetTarget, DrawRenderer };
        Type type = Type::Clear;
        bool clearDepth = false;
        bool clearColor = false;
        Color color;
        std::shared_ptr<RenderTexture> target;
        Renderer* renderer = nullptr;
        std::shared_ptr<Material> material;
    };
    const std::vector<Command>& Commands() const { return _commands; }

private:
    std::vector<Command> _commands;
};

class Graphics {
public:
    // Draws `source` over the whole of `destination` (nullptr: the screen) through `material`
    // ("_MainTex" = source), or a plain copy without one.
    static void Blit(const std::shared_ptr<Texture>& source,
                     const std::shared_ptr<RenderTexture>& destination, const Material* material = nullptr);
    // Runs the buffer now with the camera's view (nullptr: the main camera's, or identity).
    static void ExecuteCommandBuffer(const CommandBuffer& buffer, const Camera* view = nullptr);
};

}  // namespace engine
