/*
 * Records drawing commands into a list, and hands finished lists and blits to the current render
 * system. Recording only appends a Command, so nothing is drawn or cleared until
 * ExecuteCommandBuffer passes the list on.
 */
#include "engine/Graphics.h"

#include "engine/detail/RenderSystem.h"

namespace engine {

void CommandBuffer::ClearRenderTarget(bool clearDepth, bool clearColor, Color color) {
    Command c;
    c.type = Command::Type::Clear;
    c.clearDepth = clearDepth;
    c.clearColor = clearColor;
    c.color = color;
    _commands.push_back(std::move(c));
}

void CommandBuffer::SetRenderTarget(std::shared_ptr<RenderTexture> target) {
    Command c;
    c.type = Command::Type::SetTarget;
    c.target = std::move(target);
    _commands.push_back(std::move(c));
}

void CommandBuffer::DrawRenderer(Renderer& renderer, std::shared_ptr<Material> material) {
    Command c;
    c.type = Command::Type::DrawRenderer;
    // A plain pointer, unlike the shared target and material: the renderer has to stay alive until
    // the buffer has run for the last time or is cleared.
    c.renderer = &renderer;
    c.material = std::move(material);
    _commands.push_back(std::move(c));
}

void Graphics::Blit(const std::shared_ptr<Texture>& source, const std::shared_ptr<RenderTexture>& destination,
                    const Material* material) {
    detail::RenderSystem::Current().Blit(source.get(), destination.get(), material);
}

void Graphics::ExecuteCommandBuffer(const CommandBuffer& buffer, const Camera* view) {
    detail::RenderSystem::Current().ExecuteCommandBuffer(buffer, view);
}

}  // namespace engine
