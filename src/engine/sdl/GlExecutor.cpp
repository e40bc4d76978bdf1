/*
 * Replays a recorded render frame through OpenGL. The constructor builds the shader programs,
 * shared buffers and placeholder images; Execute then uploads the frame's geometry once, runs its
 * passes and blits in recorded order, serves a pending capture and frees idle textures. Draws go
 * through ProgramFor, SetUniforms and ApplyState, while Resolve mirrors engine textures as GL
 * objects on first use and again when their version changes. GL state carries over from one
 * command to the next, so the order of binds and masks matters. Construction, Execute and
 * destruction need the GL context current.
 */
#include "engine/sdl/GlExecutor.h"

#include <algorithm>
#include <cstddef>
#include <variant>

#include "engine/Material.h"
#include "engine/Shader.h"
#include "engine/sdl/GlShaders.h"

namespace engine {

namespace {

// Textures the frame stopped using are freed after this many frames.
constexpr std::int64_t TextureKeepFrames = 120;

// Maps a stencil compare number to GL by table position: 3 gives GL_EQUAL, 0 and 8 both give
// GL_ALWAYS. Larger values are clamped to 8, so they pass the test instead of reading beyond the
// table.
GLenum CompareOf(std::uint8_t compare) {
    static constexpr GLenum Table[] = {GL_ALWAYS,  GL_NEVER,    GL_LESS,   GL_EQUAL, GL_LEQUAL,
                                       GL_GREATER, GL_NOTEQUAL, GL_GEQUAL, GL_ALWAYS};
    return Table[std::min<std::uint8_t>(compare, 8)];
}

// Same scheme for the stencil operation: 2 gives GL_REPLACE, and anything above 7 is clamped to
// GL_DECR_WRAP.
GLenum OperationOf(std::uint8_t op) {
    static constexpr GLenum Table[] = {GL_KEEP, GL_ZERO,   GL_REPLACE,   GL_INCR,
                                       GL_DECR, GL_INVERT, GL_INCR_WRAP, GL_DECR_WRAP};
    return Table[std::min<std::uint8_t>(op, 7)];
}

}  // namespace

GlExecutor::GlExecutor(const gl::Functions& gl) : _gl(gl), _copy(Shader::Find("Hidden/BlitCopy")) {
    BuildPrograms();
    _gl.GenVertexArrays(1, &_vao);
    _gl.GenBuffers(1, &_vbo);
    _gl.GenBuffers(1, &_ibo);
    // Records the Vertex layout in a vertex array object. The array object has to be bound first,
    // since it stores the attribute setup and the index buffer binding, and each attribute pointer
    // captures the array buffer bound at that moment. All three stay bound on return.
    auto layout = [&](GLuint vao, GLuint vbo, GLuint ibo) {
        _gl.BindVertexArray(vao);
        _gl.BindBuffer(GL_ARRAY_BUFFER, vbo);
        _gl.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo);
        _gl.EnableVertexAttribArray(0);
        _gl.VertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                                reinterpret_cast<void*>(offsetof(Vertex, x)));
        _gl.EnableVertexAttribArray(1);
        _gl.VertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                                reinterpret_cast<void*>(offsetof(Vertex, u)));
        _gl.EnableVertexAttribArray(2);
        // GL_TRUE normalises the colour bytes, so 255 reaches the shader as 1.0.
        _gl.VertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex),
                                reinterpret_cast<void*>(offsetof(Vertex, color)));
    };
    layout(_vao, _vbo, _ibo);

    // The full-screen quad blits draw, in clip space.
    _gl.GenVertexArrays(1, &_quadVao);
    _gl.GenBuffers(1, &_quadVbo);
    _gl.GenBuffers(1, &_quadIbo);
    layout(_quadVao, _quadVbo, _quadIbo);
    const std::uint32_t white = Color::White().ToRgba8();
    const Vertex quad[4] = {
        {-1, -1, 0, 0, 0, white}, {1, -1, 0, 1, 0, white}, {1, 1, 0, 1, 1, white}, {-1, 1, 0, 0, 1, white}};
    const std::uint32_t indices[6] = {0, 1, 2, 0, 2, 3};
    // Both uploads land in the quad's buffers because layout left them bound.
    _gl.BufferData(GL_ARRAY_BUFFER, sizeof(quad), quad, GL_STATIC_DRAW);
    _gl.BufferData(GL_ELEMENT_ARRAY_BUFFER, sizeof(indices), indices, GL_STATIC_DRAW);
    // Unbinding keeps later index buffer binds from changing the quad's array object.
    _gl.BindVertexArray(0);

    // Makes a 1x1 texture that TextureId hands out in place of a missing image. Whatever the
    // texture coordinate, it samples as the one colour.
    auto solid = [&](std::uint32_t rgba) {
        GLuint id = 0;
        _gl.GenTextures(1, &id);
        _gl.BindTexture(GL_TEXTURE_2D, id);
        _gl.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, &rgba);
        _gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        _gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        return id;
    };
    _white = solid(0xffffffffu);
    // On a little-endian machine the bytes are 00 00 00 ff in RGBA order: black, fully opaque.
    _black = solid(0xff000000u);
}

// Textures still in the map are freed here together with the framebuffer and depth buffer that
// only render targets have. The placeholders live outside the map and are deleted separately.
GlExecutor::~GlExecutor() {
    for (auto& [id, t] : _textures) {
        _gl.DeleteTextures(1, &t.texture);
        if (t.framebuffer != 0) {
            _gl.DeleteFramebuffers(1, &t.framebuffer);
        }
        if (t.depth != 0) {
            _gl.DeleteRenderbuffers(1, &t.depth);
        }
    }
    for (auto& [name, program] : _programs) {
        _gl.DeleteProgram(program.id);
    }
    const GLuint textures[2] = {_white, _black};
    _gl.DeleteTextures(2, textures);
    const GLuint buffers[4] = {_vbo, _ibo, _quadVbo, _quadIbo};
    _gl.DeleteBuffers(4, buffers);
    const GLuint arrays[2] = {_vao, _quadVao};
    _gl.DeleteVertexArrays(2, arrays);
}

// False when any shader failed to compile or link during construction; error then holds all the
// collected logs. On success error is cleared.
bool GlExecutor::Ready(std::string& error) const {
    error = _error;
    return _error.empty();
}

// Builds one program per registered shader, all sharing one vertex source. A failure is appended
// to _error and the loop goes on, so a single run reports every broken shader.
void GlExecutor::BuildPrograms() {
    auto compile = [&](GLenum stage, std::string_view source, const std::string& name) -> GLuint {
        const GLuint shader = _gl.CreateShader(stage);
        const char* text = source.data();
        // The length is passed explicitly because a string_view need not end in a null character.
        const auto length = static_cast<GLint>(source.size());
        _gl.ShaderSource(shader, 1, &text, &length);
        _gl.CompileShader(shader);
        GLint ok = 0;
        _gl.GetShaderiv(shader, GL_COMPILE_STATUS, &ok);
        if (ok == 0) {
            char log[1024] = {};
            _gl.GetShaderInfoLog(shader, sizeof(log), nullptr, log);
            _error += "shader '" + name + "': " + log + "\n";
        }
        // Returned even after a failed compile: the link then fails as well and adds its own
        // message.
        return shader;
    };
    for (const Shader* shader : Shader::All()) {
        std::string fragment = gl::FragmentSource(shader->Name());
        if (fragment.empty()) {
            // A shader without its own fragment source draws like the default sprite, but is still
            // stored under its own name.
            fragment = gl::FragmentSource("Sprites/Default");
        }
        const GLuint vs = compile(GL_VERTEX_SHADER, gl::VertexSource(), shader->Name());
        const GLuint fs = compile(GL_FRAGMENT_SHADER, fragment, shader->Name());
        Program program;
        program.id = _gl.CreateProgram();
        _gl.AttachShader(program.id, vs);
        _gl.AttachShader(program.id, fs);
        _gl.LinkProgram(program.id);
        // GL only marks an attached shader for deletion; it is released when the program goes.
        _gl.DeleteShader(vs);
        _gl.DeleteShader(fs);
        GLint ok = 0;
        _gl.GetProgramiv(program.id, GL_LINK_STATUS, &ok);
        if (ok == 0) {
            char log[1024] = {};
            _gl.GetProgramInfoLog(program.id, sizeof(log), nullptr, log);
            _error += "program '" + shader->Name() + "': " + log + "\n";
        }
        GLint count = 0;
        _gl.GetProgramiv(program.id, GL_ACTIVE_UNIFORMS, &count);
        for (GLint i = 0; i < count; ++i) {
            char name[128] = {};
            GLint size = 0;
            GLenum type = 0;
            _gl.GetActiveUniform(program.id, static_cast<GLuint>(i), sizeof(name), nullptr, &size, &type,
                                 name);
            std::string uniformName(name);
            // GL reports an array as its first element, so "_Values[0]" is cut to "_Values" to
            // match the property name. The location is still asked for with the full reported
            // name.
            if (const auto bracket = uniformName.find('['); bracket != std::string::npos) {
                uniformName.resize(bracket);
            }
            const GLint location = _gl.GetUniformLocation(program.id, name);
            // Kept apart from the material properties because the pass or blit supplies it.
            if (uniformName == "uViewProjection") {
                program.viewProjection = location;
            } else {
                program.uniforms.push_back({uniformName, type, location, size});
            }
        }
        _programs.emplace(shader->Name(), std::move(program));
    }
}

// Falls back to the default sprite program for a null or unknown shader, and so relies on that
// program having been built.
const GlExecutor::Program& GlExecutor::ProgramFor(const Shader* shader) {
    // Looked up by the shader's own name: a conditional with the literal would copy it into a temporary
    // string on every draw.
    auto it = shader != nullptr ? _programs.find(shader->Name()) : _programs.end();
    if (it == _programs.end()) {
        it = _programs.find("Sprites/Default");
    }
    return it->second;
}

// Returns the GL side of a texture, uploading only when it is new or its version has changed. An
// unchanged render target therefore keeps its contents between frames.
GlExecutor::GpuTexture& GlExecutor::Resolve(const Texture& texture) {
    GpuTexture& gpu = _textures[texture.Id()];
    // Stamped before the early return, so that a texture in use without changes is not swept.
    gpu.lastUsed = _frame;
    if (gpu.texture != 0 && gpu.version == texture.Version()) {
        return gpu;
    }
    if (gpu.texture == 0) {
        _gl.GenTextures(1, &gpu.texture);
    }
    gpu.version = texture.Version();
    _gl.BindTexture(GL_TEXTURE_2D, gpu.texture);
    const GLint filter = texture.GetFilterMode() == FilterMode::Point ? GL_NEAREST : GL_LINEAR;
    // GL's default minifying filter expects mipmaps. Only level 0 is uploaded, so without this the
    // texture would be incomplete and not sample properly.
    _gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    _gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    _gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    _gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    _gl.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    if (const auto* image = dynamic_cast<const Texture2D*>(&texture)) {
        _gl.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, image->Width(), image->Height(), 0, GL_RGBA,
                       GL_UNSIGNED_BYTE, image->Pixels().data());
    } else if (const auto* target = dynamic_cast<const RenderTexture*>(&texture)) {
        // Null data reserves storage only; the pixels are undefined until a pass or blit writes
        // them.
        _gl.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, target->Width(), target->Height(), 0, GL_RGBA,
                       GL_UNSIGNED_BYTE, nullptr);
        if (gpu.framebuffer == 0) {
            _gl.GenFramebuffers(1, &gpu.framebuffer);
        }
        _gl.BindFramebuffer(GL_FRAMEBUFFER, gpu.framebuffer);
        _gl.FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, gpu.texture, 0);
        if (target->DepthBits() > 0) {
            // Depth always comes with a stencil, so masks work off-screen too.
            if (gpu.depth == 0) {
                _gl.GenRenderbuffers(1, &gpu.depth);
            }
            _gl.BindRenderbuffer(GL_RENDERBUFFER, gpu.depth);
            _gl.RenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, target->Width(), target->Height());
            _gl.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                                        gpu.depth);
        }
    }
    return gpu;
}

GLuint GlExecutor::TextureId(const Texture* texture, bool blackWhenMissing) {
    if (texture == nullptr) {
        return blackWhenMissing ? _black : _white;
    }
    return Resolve(*texture).texture;
}

// A null target means the window's framebuffer. Otherwise Resolve creates the target's framebuffer
// on first use, so no separate allocation step is needed.
void GlExecutor::BindTarget(const RenderTexture* target, int width, int height) {
    if (target == nullptr) {
        _gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
    } else {
        GpuTexture& gpu = Resolve(*target);
        _gl.BindFramebuffer(GL_FRAMEBUFFER, gpu.framebuffer);
    }
    _gl.Viewport(0, 0, width, height);
}

void GlExecutor::ApplyState(const Shader& shader, const StencilState& stencil) {
    switch (shader.Blend()) {
        case BlendMode::Opaque:
            _gl.Disable(GL_BLEND);
            break;
        case BlendMode::Alpha:
            _gl.Enable(GL_BLEND);
            // Alpha has its own factors so that coverage accumulates: 0.5 drawn over 0.5 gives 0.5
            // + 0.5 * 0.5 = 0.75. With the colour factors it would be 0.25 + 0.25 = 0.5.
            _gl.BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            break;
        case BlendMode::Additive:
            _gl.Enable(GL_BLEND);
            // Adds colour scaled by source alpha and leaves the target's alpha as it was.
            _gl.BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
            break;
    }
    if (stencil.Enabled()) {
        _gl.Enable(GL_STENCIL_TEST);
        _gl.StencilFunc(CompareOf(stencil.compare), stencil.reference, stencil.readMask);
        // This mask also limits glClear and outlives the draw, which is why RunPass resets it
        // before clearing.
        _gl.StencilMask(stencil.writeMask);
        // The stencil changes only where the test passes; failing pixels keep their value.
        _gl.StencilOp(GL_KEEP, GL_KEEP, OperationOf(stencil.passOperation));
    } else {
        _gl.Disable(GL_STENCIL_TEST);
    }
}

// Sets the program's uniforms from the resolved properties. Uniform values persist in a GL program
// between draws, so missing scalars, vectors and matrices get explicit defaults instead of keeping
// an earlier draw's value.
void GlExecutor::SetUniforms(const Program& program, const Material& material,
                             const MaterialPropertyBlock* block, const PropertySheet& globals,
                             const Texture* mainTexture) {
    GLint unit = 0;
    for (const Uniform& uniform : program.uniforms) {
        const PropertyValue* value = ResolveProperty(uniform.name, material, block, globals);
        switch (uniform.type) {
            case GL_SAMPLER_2D: {
                // The texture given by the draw item or blit source takes precedence over the
                // material's "_MainTex".
                const Texture* texture =
                    uniform.name == "_MainTex" && mainTexture != nullptr ? mainTexture : AsTexture(value);
                // A missing glow image adds nothing; every other missing image is white.
                const GLuint id = TextureId(texture, uniform.name == "_SourceTex");
                _gl.ActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
                _gl.BindTexture(GL_TEXTURE_2D, id);
                _gl.Uniform1i(uniform.location, unit);
                ++unit;
                break;
            }
            case GL_FLOAT: {
                if (uniform.size > 1) {
                    const auto* array = value != nullptr ? std::get_if<std::vector<float>>(value) : nullptr;
                    if (array != nullptr) {
                        // Writes no more than either side holds: with 16 slots, 9 values write 9
                        // and 20 values write the first 16.
                        _gl.Uniform1fv(uniform.location,
                                       std::min<GLint>(uniform.size, static_cast<GLint>(array->size())),
                                       array->data());
                    }
                    break;
                }
                const float f = AsFloat(value).value_or(0.0f);
                _gl.Uniform1fv(uniform.location, 1, &f);
                break;
            }
            case GL_FLOAT_VEC4: {
                if (uniform.size > 1) {
                    const auto* array = value != nullptr ? std::get_if<std::vector<Vector4>>(value) : nullptr;
                    // front() is undefined on an empty vector, so the check must come first. The
                    // upload reads the Vector4 elements as one continuous run of floats.
                    if (array != nullptr && !array->empty()) {
                        _gl.Uniform4fv(uniform.location,
                                       std::min<GLint>(uniform.size, static_cast<GLint>(array->size())),
                                       &array->front().x);
                    }
                    break;
                }
                Vector4 v = AsVector(value).value_or(Vector4{});
                // An unset tiling and offset must be scale 1, offset 0; the general zero default
                // would collapse all texture coordinates to one point.
                if (value == nullptr && uniform.name == "_MainTex_ST") {
                    v = {1, 1, 0, 0};
                }
                _gl.Uniform4fv(uniform.location, 1, &v.x);
                break;
            }
            case GL_FLOAT_MAT4: {
                const auto* m = value != nullptr ? std::get_if<Matrix4x4>(value) : nullptr;
                const Matrix4x4 matrix = m != nullptr ? *m : Matrix4x4::Identity();
                // GL_FALSE means no transposition: the array is read column by column.
                _gl.UniformMatrix4fv(uniform.location, 1, GL_FALSE, matrix.m.data());
                break;
            }
            case GL_INT: {
                // Integers travel as floats and are cut towards zero, so 2.9 becomes 2.
                _gl.Uniform1i(uniform.location, static_cast<GLint>(AsFloat(value).value_or(0.0f)));
                break;
            }
            default:
                break;
        }
    }
}

// Binds the target, clears it as asked, then issues the pass's calls in order. Any other clear
// mode keeps what the target already holds.
void GlExecutor::RunPass(const RenderFrame& frame, const PassRecord& pass) {
    BindTarget(pass.target, pass.width, pass.height);
    // glClear obeys the write masks, and the last stencilled draw may have narrowed this one; a
    // partial mask would leave old stencil bits behind.
    _gl.StencilMask(0xff);
    _gl.ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    if (pass.clear == ClearMode::ColorAndDepth) {
        _gl.ClearColor(pass.clearColor.r, pass.clearColor.g, pass.clearColor.b, pass.clearColor.a);
        _gl.ClearStencil(0);
        _gl.Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    } else if (pass.clear == ClearMode::DepthOnly) {
        _gl.Clear(GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    }
    // A preceding blit leaves the quad's array object bound.
    _gl.BindVertexArray(_vao);
    for (std::uint32_t c = 0; c < pass.callCount; ++c) {
        const DrawCall& call = frame.calls[pass.firstCall + c];
        // One call may cover several items but takes its shader, material, texture and stencil
        // from the first, so items merged into a call must agree on them.
        const DrawItem& item = frame.items[call.firstItem];
        const Program& program = ProgramFor(item.shader);
        _gl.UseProgram(program.id);
        _gl.UniformMatrix4fv(program.viewProjection, 1, GL_FALSE, pass.viewProjection.m.data());
        SetUniforms(program, *item.material, item.block, *frame.globals, item.texture);
        ApplyState(*item.shader, item.stencil);
        // The last argument is a byte offset into the index buffer: firstIndex 600 starts at byte
        // 2400. No base vertex is added, so indices count from the start of the frame's vertex
        // array.
        _gl.DrawElements(
            GL_TRIANGLES, static_cast<GLsizei>(call.indexCount), GL_UNSIGNED_INT,
            reinterpret_cast<void*>(static_cast<std::uintptr_t>(call.firstIndex) * sizeof(std::uint32_t)));
        ++_drawCalls;
    }
}

// Draws the source over the whole target with the blit's material, or a plain copy when it has
// none.
void GlExecutor::RunBlit(const RenderFrame& frame, const BlitRecord& blit) {
    const Material& material = blit.material != nullptr ? *blit.material : _copy;
    BindTarget(blit.target, blit.width, blit.height);
    const Program& program = ProgramFor(&material.GetShader());
    _gl.UseProgram(program.id);
    const Matrix4x4 identity;
    _gl.UniformMatrix4fv(program.viewProjection, 1, GL_FALSE, identity.m.data());
    SetUniforms(program, material, nullptr, *frame.globals, blit.source);
    // A blit replaces the target's pixels, whatever blend mode its shader declares. ApplyState
    // sets both states again for the next pass's draws.
    _gl.Disable(GL_BLEND);
    _gl.Disable(GL_STENCIL_TEST);
    _gl.BindVertexArray(_quadVao);
    _gl.DrawElements(GL_TRIANGLES, 6, GL_UNSIGNED_INT, nullptr);
    ++_drawCalls;
}

void GlExecutor::Execute(const RenderFrame& frame) {
    // Must precede the commands, since Resolve stamps textures with it and Sweep compares against
    // that stamp.
    _frame = frame.frame;
    _drawCalls = 0;
    // Without a depth test, later draws cover earlier ones, so the recorded order decides what is
    // on top.
    _gl.Disable(GL_DEPTH_TEST);
    _gl.Disable(GL_CULL_FACE);
    // Also brings in _ibo, whose binding belongs to the array object; the index uploads below
    // depend on it.
    _gl.BindVertexArray(_vao);
    // One upload per frame; the buffers grow and are reused.
    const std::size_t vertexBytes = frame.vertices.size() * sizeof(Vertex);
    const std::size_t indexBytes = frame.indices.size() * sizeof(std::uint32_t);
    _gl.BindBuffer(GL_ARRAY_BUFFER, _vbo);
    if (vertexBytes > _vboBytes) {
        // At least doubles, to keep reallocations rare: from 1000 bytes, a need of 1100 gives 2000
        // and a need of 5000 gives 5000.
        _vboBytes = std::max(vertexBytes, _vboBytes * 2);
        _gl.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(_vboBytes), nullptr, GL_STREAM_DRAW);
    }
    if (vertexBytes > 0) {
        _gl.BufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(vertexBytes), frame.vertices.data());
    }
    if (indexBytes > _iboBytes) {
        _iboBytes = std::max(indexBytes, _iboBytes * 2);
        _gl.BufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(_iboBytes), nullptr, GL_STREAM_DRAW);
    }
    if (indexBytes > 0) {
        _gl.BufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(indexBytes),
                          frame.indices.data());
    }
    // Order matters because a later command may sample what an earlier one drew.
    for (const RenderCommand& command : frame.commands) {
        switch (command.type) {
            case RenderCommand::Type::Pass:
                RunPass(frame, frame.passes[command.index]);
                break;
            case RenderCommand::Type::Blit:
                RunBlit(frame, frame.blits[command.index]);
                break;
            // Nothing to do: Resolve creates targets on first use and Sweep frees them once idle.
            case RenderCommand::Type::Allocate:
            case RenderCommand::Type::Release:
                break;
        }
    }
    // Read after all commands, so the picture is the finished window image. GL returns rows from
    // the bottom up, four bytes per pixel: 1920 x 1080 takes 8,294,400 bytes.
    if (_captureRequested) {
        _captureRequested = false;
        _gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
        _captureWidth = frame.screenWidth;
        _captureHeight = frame.screenHeight;
        _capture.resize(static_cast<std::size_t>(_captureWidth) * static_cast<std::size_t>(_captureHeight) *
                        4);
        _gl.PixelStorei(GL_PACK_ALIGNMENT, 1);
        _gl.ReadPixels(0, 0, _captureWidth, _captureHeight, GL_RGBA, GL_UNSIGNED_BYTE, _capture.data());
        _captured = true;
    }
    Sweep(frame.frame);
}

// Hands out a capture once; with none waiting it returns false and leaves the arguments untouched.
// A newer capture replaces one not yet taken.
bool GlExecutor::TakeCapture(int& width, int& height, std::vector<std::uint8_t>& rgba) {
    if (!_captured) {
        return false;
    }
    _captured = false;
    width = _captureWidth;
    height = _captureHeight;
    // Swapping avoids copying the pixels; the caller's old buffer stays here and is resized by the
    // next capture.
    rgba.swap(_capture);
    return true;
}

// Frees textures idle for more than TextureKeepFrames: one last used in frame 100 survives frame
// 220 and goes in 221. If used again, an image is uploaded anew, but a render target comes back
// with undefined contents.
void GlExecutor::Sweep(std::int64_t frame) {
    for (auto it = _textures.begin(); it != _textures.end();) {
        if (frame - it->second.lastUsed > TextureKeepFrames) {
            _gl.DeleteTextures(1, &it->second.texture);
            if (it->second.framebuffer != 0) {
                _gl.DeleteFramebuffers(1, &it->second.framebuffer);
            }
            if (it->second.depth != 0) {
                _gl.DeleteRenderbuffers(1, &it->second.depth);
            }
            // erase returns the following entry, so the loop advances by hand only when nothing
            // was removed.
            it = _textures.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace engine
