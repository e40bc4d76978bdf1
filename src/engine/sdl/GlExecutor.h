#pragma once
// Executes recorded frames with OpenGL 3.3 core: one vertex and index upload per frame, a
// program per built-in shader with its uniforms bound by name from the resolved properties,
// textures and render targets created on first use (and again when their version changes).

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/Material.h"
#include "engine/Platform.h"
#include "engine/RenderFrame.h"
#include "engine/sdl/GlFunctions.h"

namespace engine {

class GlExecutor final : public IRenderExecutor {
public:
    // `gl` must be loaded and its context current for the executor's whole life.
    explicit GlExecutor(const gl::Functions& gl);
    ~GlExecutor() override;
    GlExecutor(const GlExecutor&) = delete;
    GlExecutor& operator=(const GlExecutor&) = delete;

    // False (with the reason) when a shader failed to build.
    bool Ready(std::string& error) const;
    void Execute(const RenderFrame& frame) override;
    // Presenting is the window's job; see SdlBackend.
    void Present() override {}

    // After the next Execute, the screen's pixels (RGBA8, bottom row first) are kept here.
    void RequestCapture() { _captureRequested = true; }
    bool TakeCapture(int& width, int& height, std::vector<std::uint8_t>& rgba);
    std::size_t DrawCallsLastFrame() const { return _drawCalls; }

private:
    struct Uniform {
        std::string name;
        GLenum type;
        GLint location;
        GLint size;
    };
    struct Program {
        GLuint id = 0;
        std::vector<Uniform> uniforms;
        GLint viewProjection = -1;
    };
    struct GpuTexture {
        GLuint texture = 0;
        GLuint framebuffer = 0;
        GLuint depth = 0;
        std::uint32_t version = 0;
        std::int64_t lastUsed = 0;
    };

    void BuildPrograms();
    const Program& ProgramFor(const Shader* shader);
    GpuTexture& Resolve(const Texture& texture);
    GLuint TextureId(const Texture* texture, bool blackWhenMissing);
    void BindTarget(const RenderTexture* target, int width, int height);
    void ApplyState(const Shader& shader, const StencilState& stencil);
    void SetUniforms(const Program& program, const Material& material, const MaterialPropertyBlock* block,
                     const PropertySheet& globals, const Texture* mainTexture);
    void RunPass(const RenderFrame& frame, const PassRecord& pass);
    void RunBlit(const RenderFrame& frame, const BlitRecord& blit);
    void Sweep(std::int64_t frame);

    const gl::Functions& _gl;
    std::unordered_map<std::string, Program> _programs;
    std::string _error;
    std::unordered_map<std::uint64_t, GpuTexture> _textures;
    GLuint _vao = 0;
    GLuint _vbo = 0;
    GLuint _ibo = 0;
    std::size_t _vboBytes = 0;
    std::size_t _iboBytes = 0;
    GLuint _quadVao = 0;
    GLuint _quadVbo = 0;
    GLuint _quadIbo = 0;
    GLuint _white = 0;
    GLuint _black = 0;
    std::int64_t _frame = 0;
    std::size_t _drawCalls = 0;
    bool _captureRequested = false;
    bool _captured = false;
    int _captureWidth = 0;
    int _captureHeight = 0;
    std::vector<std::uint8_t> _capture;
    Material _copy;  // plain blits
};

}  // namespace engine
