/*
 * Records each engine frame as a list of passes, draw calls, blits and texture commands, then
 * hands the whole list to the backend in one go. Renderers and cameras register themselves; per
 * camera, the live renderers become draw items, which are sorted by key, turned into geometry and
 * merged into calls when the pass ends. Recording calls share one open frame, started by whichever
 * of them comes first and closed by RenderFrameNow. A pass owns the items added between its begin
 * and its end, so one pass must be finished before the next starts. Commands run in the order they
 * were pushed.
 */
#include "engine/detail/RenderSystem.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/Console.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/LineRenderer.h"
#include "engine/Shader.h"
#include "engine/Time.h"
#include "engine/detail/Activations.h"
#include "engine/detail/World.h"

namespace engine::detail {

namespace {
// Only ever counts up. Live lists compare it for difference, so its absolute value carries no
// meaning.
std::uint64_t activations = 0;
}  // namespace

void NoteActivation() noexcept {
    ++activations;
}

std::uint64_t Activations() noexcept {
    return activations;
}

namespace {
// Temporary targets left unused this many frames are dropped.
constexpr std::int64_t PoolKeepFrames = 3;
// The draw items (and their sort entries, calls and quads) a frame has room for before it grows.
constexpr std::size_t FrameItemRoom = 2048;
}  // namespace

RenderSystem::RenderSystem(IPlatformBackend& backend) : _backend(backend) {
    layerNames[0] = "Default";
    layerNames[1] = "TransparentFX";
    layerNames[2] = "Ignore Raycast";
    layerNames[4] = "Water";
    layerNames[5] = "UI";
    // Room for a busy match's frame from the start, so its lists grow only past it.
    _frame.items.reserve(FrameItemRoom);
    _frame.calls.reserve(FrameItemRoom);
    // Sized for quads: four vertices and six indices an item, so 2048 items give 8192 vertices and
    // 12288 indices.
    _frame.vertices.reserve(4 * FrameItemRoom);
    _frame.indices.reserve(6 * FrameItemRoom);
    _sort.reserve(FrameItemRoom);
    _sorted.reserve(FrameItemRoom);
}

// Renderers and cameras are not owned here and may outlive the system, so their back pointers are
// cleared rather than left dangling.
RenderSystem::~RenderSystem() {
    for (Renderer* renderer : _renderers) {
        renderer->_system = nullptr;
    }
    for (Camera* camera : _cameras) {
        camera->_system = nullptr;
    }
}

RenderSystem& RenderSystem::Current() {
    return World::Current().Render();
}

void RenderSystem::Register(Renderer& renderer) {
    renderer._system = this;
    // The renderer remembers its slot, which lets Unregister find it without a search.
    renderer._registryIndex = _renderers.size();
    _renderers.push_back(&renderer);
    // Keeps the live list's capacity level with the registry's, so RebuildLive can push every
    // renderer without reallocating.
    if (_live.capacity() < _renderers.capacity()) _live.reserve(_renderers.capacity());
    _liveStale = true;
    // A material assigned before registration is kept; only a renderer without one gets the shared
    // default.
    if (!renderer._material) {
        renderer._material = DefaultMaterial(renderer.DefaultShaderName());
    }
}

void RenderSystem::Unregister(Renderer& renderer) {
    const std::size_t index = renderer._registryIndex;
    // The slot must really hold this renderer. Otherwise the registry is left alone and only the
    // steps below run.
    if (index < _renderers.size() && _renderers[index] == &renderer) {
        // Swap and pop: removing B from [A, B, C] gives [A, C], and C's stored index becomes 1.
        // When the renderer is itself the last entry, it is copied onto itself and then popped.
        _renderers[index] = _renderers.back();
        _renderers[index]->_registryIndex = index;
        _renderers.pop_back();
    }
    // The registry's order changed: the live list is made again from it before it is next read.
    std::replace(_live.begin(), _live.end(), &renderer, static_cast<Renderer*>(nullptr));
    _liveStale = true;
    renderer._system = nullptr;
}

const std::vector<Renderer*>& RenderSystem::LiveRenderers() {
    // Rebuilds after a registry change or any activation since the last build. The result refers
    // to the member list, which a later call may refill in place, so callers walk it by index and
    // check each entry again.
    if (_liveStale || _liveActivations != Activations()) RebuildLive();
    return _live;
}

void RenderSystem::RebuildLive() {
    _live.clear();
    for (Renderer* renderer : _renderers) {
        if (renderer->IsAlive() && renderer->IsActiveAndEnabled()) _live.push_back(renderer);
    }
    // Remembers the count this list was built from, so the next activation anywhere makes it out
    // of date.
    _liveActivations = Activations();
    _liveStale = false;
}

void RenderSystem::Register(Camera& camera) {
    camera._system = this;
    _cameras.push_back(&camera);
}

void RenderSystem::Unregister(Camera& camera) {
    std::erase(_cameras, &camera);
    camera._system = nullptr;
}

// Makes one material per shader name on first request and shares it from then on, so changing a
// default material affects every renderer that uses it. The returned reference survives later
// insertions because std::map does not move its nodes.
const std::shared_ptr<Material>& RenderSystem::DefaultMaterial(std::string_view shaderName) {
    auto it = _defaults.find(shaderName);
    if (it == _defaults.end()) {
        const Shader* shader = Shader::Find(shaderName);
        if (shader == nullptr) {
            shader = Shader::Find("Sprites/Default");
        }
        auto material = std::make_shared<Material>(shader);
        material->name = "Default-" + std::string(shaderName);
        // Stored under the requested name even when the fallback shader was used, so the lookup is
        // not repeated for that name.
        it = _defaults.emplace(std::string(shaderName), std::move(material)).first;
    }
    return it->second;
}

// ---- temporaries ---------------------------------------------------------------------------

std::shared_ptr<RenderTexture> RenderSystem::GetTemporary(int width, int height, int depthBits) {
    // Must come first: opening a frame clears its lists, which would wipe an Allocate command
    // pushed earlier.
    BeginFrameIfNeeded();
    width = std::max(width, 1);
    height = std::max(height, 1);
    for (PoolEntry& entry : _pool) {
        const RenderTexture& t = *entry.texture;
        // Size and depth must match exactly; a larger free texture is not handed out in place of a
        // smaller one.
        if (!entry.inUse && t.Width() == width && t.Height() == height && t.DepthBits() == depthBits) {
            entry.inUse = true;
            entry.lastUsed = _frameNumber;
            return entry.texture;
        }
    }
    // Only a newly made texture records an Allocate command. One reused from the pool returns
    // above without any.
    auto texture = std::make_shared<RenderTexture>(width, height, depthBits);
    texture->name = "TempBuffer";
    _pool.push_back({texture, true, _frameNumber});
    _frame.allocations.push_back({texture.get(), width, height, depthBits, true});
    // Commands hold a position in their list rather than a pointer, so they stay valid when the
    // list grows.
    _frame.commands.push_back(
        {RenderCommand::Type::Allocate, static_cast<std::uint32_t>(_frame.allocations.size() - 1)});
    return texture;
}

// Hands a texture back to the pool without destroying it. Null, a texture from elsewhere, or one
// already released matches no entry in use, and nothing happens.
void RenderSystem::ReleaseTemporary(const std::shared_ptr<RenderTexture>& texture) {
    for (PoolEntry& entry : _pool) {
        if (entry.texture == texture && entry.inUse) {
            entry.inUse = false;
            // The idle time that SweepPool measures starts here, at the release, not at the
            // request.
            entry.lastUsed = _frameNumber;
            BeginFrameIfNeeded();
            _frame.allocations.push_back(
                {texture.get(), texture->Width(), texture->Height(), texture->DepthBits(), true});
            _frame.commands.push_back(
                {RenderCommand::Type::Release, static_cast<std::uint32_t>(_frame.allocations.size() - 1)});
            return;
        }
    }
}

// With a limit of 3, a texture last used in frame 10 is kept through frame 13 (13 - 10 = 3) and
// dropped in frame 14. Textures in use are kept however old they are. Dropping an entry gives up
// the pool's reference only.
void RenderSystem::SweepPool() {
    std::erase_if(_pool,
                  [&](const PoolEntry& e) { return !e.inUse && _frameNumber - e.lastUsed > PoolKeepFrames; });
}

// ---- frame ---------------------------------------------------------------------------------

int RenderSystem::ScreenWidth() const {
    // A display that reports a zero size still yields one pixel, so targets and viewports are
    // never empty.
    return std::max(_backend.Display().Width(), 1);
}

int RenderSystem::ScreenHeight() const {
    return std::max(_backend.Display().Height(), 1);
}

// While the cameras of a scaled frame are drawn this is the reduced size; at other times it equals
// the display's.
int RenderSystem::ScreenTargetWidth() const {
    return _screenTarget != nullptr ? _screenTarget->Width() : ScreenWidth();
}

int RenderSystem::ScreenTargetHeight() const {
    return _screenTarget != nullptr ? _screenTarget->Height() : ScreenHeight();
}

void RenderSystem::BeginFrameIfNeeded() {
    // Anything recorded between frames has already opened one, and its commands must survive until
    // RenderFrameNow executes them.
    if (_frameOpen) {
        return;
    }
    _frameOpen = true;
    _frame.Clear();
    _frame.frame = _frameNumber;
    _frame.screenWidth = ScreenWidth();
    _frame.screenHeight = ScreenHeight();
    // Held by address, so the executor reads the global values as they stand at execution, not as
    // they were when each pass was recorded.
    _frame.globals = &_globals;
}

void RenderSystem::RenderFrameNow(float deltaTime, std::int64_t frame, IUiSystem* ui) {
    _frameNumber = frame;
    BeginFrameIfNeeded();
    // Closed however this ends, so a throwing component cannot make frames pile up.
    struct CloseFrame {
        bool& open;
        ~CloseFrame() { open = false; }
    } closeFrame{_frameOpen};
    // Set again because a frame opened between engine frames still carries the number that was
    // current then.
    _frame.frame = frame;
    if (!_pool.empty()) SweepPool();

    // Advance what moves by itself (particles, trails) once, whichever cameras see it.
    const std::vector<Renderer*>& live = LiveRenderers();
    // Advance may unregister renderers or cause the list to be rebuilt, so the size is read on
    // every turn, and a slot whose renderer has gone reads null.
    for (std::size_t i = 0; i < live.size(); ++i) {
        Renderer* renderer = live[i];
        if (renderer != nullptr && renderer->IsAlive() && renderer->IsActiveAndEnabled()) {
            renderer->Advance(deltaTime);
        }
    }

    // Limits the factor to between a quarter and one. On a 1920 by 1080 display, 0.5 gives 960 by
    // 540, while 0.1 is raised to 0.25 and gives 480 by 270.
    const float scale = std::clamp(renderScale, 0.25f, 1.0f);
    if (scale < 1.0f) {
        const int w = std::max(1, static_cast<int>(std::lround(ScreenWidth() * scale)));
        const int h = std::max(1, static_cast<int>(std::lround(ScreenHeight() * scale)));
        _scaledScreen = GetTemporary(w, h, 24);
        // From here on a null target means this texture instead of the display, for cameras, blits
        // and command buffers alike.
        _screenTarget = _scaledScreen.get();
    }

    _cameraOrder.clear();
    for (Camera* camera : _cameras) {
        if (camera->IsAlive() && camera->IsActiveAndEnabled()) {
            _cameraOrder.push_back(camera);
        }
    }
    // By depth, keeping the order of registration among equals. Cameras are few: an insertion sort,
    // which unlike std::stable_sort needs no buffer.
    for (std::size_t i = 1; i < _cameraOrder.size(); ++i) {
        Camera* const camera = _cameraOrder[i];
        std::size_t at = i;
        // The strict comparison stops at an equal depth. With depths 0, 1, 0 the third camera
        // moves ahead of the second but stays behind the first.
        for (; at > 0 && camera->depth < _cameraOrder[at - 1]->depth; --at) {
            _cameraOrder[at] = _cameraOrder[at - 1];
        }
        _cameraOrder[at] = camera;
    }
    for (std::size_t i = 0; i < _cameraOrder.size(); ++i) {
        Camera* camera = _cameraOrder[i];
        if (camera->IsAlive()) {
            RenderCamera(*camera);
        }
    }

    if (_scaledScreen) {
        // Reset before the UI records, so that its null target means the display again.
        _screenTarget = nullptr;
        // The upscaling blit of the resolution scaler.
        _frame.blits.push_back({_scaledScreen.get(), nullptr, nullptr, ScreenWidth(), ScreenHeight()});
        _frame.commands.push_back(
            {RenderCommand::Type::Blit, static_cast<std::uint32_t>(_frame.blits.size() - 1)});
        // Released after the blit has been pushed, so the Release command follows the last use of
        // the texture.
        ReleaseTemporary(_scaledScreen);
        _scaledScreen.reset();
    }
    if (ui != nullptr) {
        // Screen-space UI draws at the full resolution, over the upscaled cameras.
        ui->Render();
    }

    // The frame is still open here; the guard closes it on return, and the next recording call
    // then starts with empty lists.
    _backend.Renderer().Execute(_frame);
    _backend.Renderer().Present();
    // A line lives through the frames that end before it expires, and always through one.
    if (!_debugLines.empty()) {
        const double now = Time::UnscaledTime();
        // A line added at time 5 for 0.5 seconds expires at 5.5: frames before that keep it, and
        // the first at or past 5.5 draws it a last time and removes it. The small margin absorbs
        // rounding in the summed time.
        std::erase_if(_debugLines, [&](const DebugLine& line) { return line.expires <= now + 1e-9; });
    }
}

void RenderSystem::AddDebugLine(Vector3 start, Vector3 end, Color color, float duration) {
    // A negative duration counts as zero, which shows the line for a single frame.
    _debugLines.push_back({start, end, color, Time::UnscaledTime() + std::max(duration, 0.0f)});
}

// Adds one item that stands for all debug lines together. It has no renderer, and EndPass takes
// that as the sign to call WriteDebugLines for its geometry.
void RenderSystem::AddDebugItem(const PassState& state, const Camera& camera) {
    if (_debugLines.empty()) {
        return;
    }
    if (!_debugMaterial) {
        _debugMaterial = DefaultMaterial("Sprites/Default");
    }
    DrawItem item;
    item.kind = DrawKind::Line;
    item.object = &camera.GetGameObject();
    item.sortingLayer = SortingLayer::NameToID("Debug");
    item.material = _debugMaterial.get();
    item.shader = &_debugMaterial->GetShader();
    item.renderQueue = _debugMaterial->GetRenderQueue();
    item.depth = 0.0f;
    item.sortKey = MakeSortKey(item.sortingLayer, 32767, item.renderQueue, 0.0f, state.farPlane);
    // Starts as a point on the first line, so that growing the box does not pull in the world
    // origin.
    item.bounds = {_debugLines.front().start, {}};
    for (const DebugLine& line : _debugLines) {
        item.bounds.Encapsulate(line.start);
        item.bounds.Encapsulate(line.end);
    }
    // Two pixels at the camera's scale.
    _debugWidth =
        camera.VisibleSizeAt(10.0f).y / static_cast<float>(std::max(camera.PixelHeight(), 1)) * 2.0f;
    _frame.items.push_back(item);
}

// Uses the width AddDebugItem has just worked out for this pass's camera. For a visible height of
// 10 units over 1000 pixels that is 10 / 1000 * 2 = 0.02 units.
void RenderSystem::WriteDebugLines(GeometryWriter& out) const {
    for (const DebugLine& line : _debugLines) {
        const Vector3 points[2] = {line.start, line.end};
        WriteRibbon(out, points, line.color, line.color, _debugWidth, _debugWidth);
    }
}

void RenderSystem::RenderCamera(Camera& camera) {
    BeginFrameIfNeeded();
    // The camera's own texture wins, then the scaled screen. Null after both means the display
    // itself.
    const RenderTexture* finalTarget = camera.targetTexture ? camera.targetTexture.get() : _screenTarget;

    _effects.clear();
    camera.GetGameObject().ForEachComponent<IImageEffect>([&](IImageEffect& effect) {
        auto* behaviour = dynamic_cast<Behaviour*>(&effect);
        // An effect that is not a Behaviour has no enabled state to ask for, so it takes part
        // unconditionally.
        if (behaviour == nullptr || behaviour->IsActiveAndEnabled()) {
            _effects.push_back(&effect);
        }
    });
    if (_effects.empty()) {
        RecordCameraPass(camera, finalTarget);
        RunBuffers(camera, CameraEvent::BeforeImageEffects, finalTarget);
        RunBuffers(camera, CameraEvent::AfterEverything, finalTarget);
        return;
    }

    // Effects run on an off-screen image; the last one writes the camera's real target.
    const int width = camera.PixelWidth();
    const int height = camera.PixelHeight();
    std::shared_ptr<RenderTexture> source = GetTemporary(width, height, 24);
    RecordCameraPass(camera, source.get());
    RunBuffers(camera, CameraEvent::BeforeImageEffects, source.get());
    // Copied: an effect may start another camera's rendering, which refills _effects.
    const auto effects = _effectScratch.Of(_effects);
    // Each effect reads the previous result and writes the next. With three effects, the camera
    // draws into A, the first writes B and A is released, the second can get A back from the pool,
    // and the third writes the real target. Two temporaries are therefore enough for a chain of
    // any length, unless an effect takes some itself.
    for (std::size_t i = 0; i < effects.size(); ++i) {
        const bool last = i + 1 == effects.size();
        std::shared_ptr<RenderTexture> destination;
        if (!last) {
            destination = GetTemporary(width, height, 24);
        } else if (camera.targetTexture) {
            destination = camera.targetTexture;
        } else if (_scaledScreen) {
            destination = _scaledScreen;
        }
        // A destination left null tells the last effect to write to the display.
        effects[i]->OnRenderImage(source, destination);
        // Must follow the effect's call: while the source is still in use, the pool cannot return
        // it as the destination.
        ReleaseTemporary(source);
        source = destination;
    }
    RunBuffers(camera, CameraEvent::AfterEverything, finalTarget);
}

void RenderSystem::RunBuffers(Camera& camera, CameraEvent event, const RenderTexture* target) {
    for (const Camera::Attached& attached : camera._buffers) {
        if (attached.event == event) {
            (void)target;
            ExecuteCommandBuffer(*attached.buffer, &camera);
        }
    }
}

// Draws one camera into the given target, null being the display. Opens the pass, adds each live
// renderer its mask admits, then the debug lines, and lets EndPass sort and batch the lot.
void RenderSystem::RecordCameraPass(Camera& camera, const RenderTexture* target) {
    const int width = target != nullptr ? target->Width() : ScreenWidth();
    const int height = target != nullptr ? target->Height() : ScreenHeight();
    ClearMode clear = ClearMode::ColorAndDepth;
    if (camera.clearFlags == CameraClearFlags::Depth) {
        clear = ClearMode::DepthOnly;
    } else if (camera.clearFlags == CameraClearFlags::Nothing) {
        clear = ClearMode::None;
    }
    const std::uint32_t pass =
        BeginPass(&camera, target, width, height, clear, camera.backgroundColor, camera.ViewProjection());

    PassState state;
    state.camera = &camera;
    state.replacement = camera._replacement;
    const Transform& t = camera.GetTransform();
    state.eye = t.GetPosition();
    state.forward = t.GetRotation() * Vector3::Forward();
    state.farPlane = camera.farClipPlane;
    // Only a plain orthographic camera sets up a cull box. With a perspective or custom
    // projection, AddItem rejects nothing by bounds.
    if (camera.orthographic && !camera.HasCustomProjection()) {
        const Vector2 size = camera.VisibleSizeAt(0.0f);
        state.cullOrtho = true;
        // Built from half sizes: a visible area of 20 by 10 gives extents of 10 and 5. The huge z
        // extent leaves the decision to x and y.
        state.view = {Vector3{state.eye.x, state.eye.y, 0.0f}, Vector3{size.x * 0.5f, size.y * 0.5f, 1e9f}};
    }
    const std::vector<Renderer*>& live = LiveRenderers();
    for (std::size_t i = 0; i < live.size(); ++i) {
        if (live[i] == nullptr) {
            continue;
        }
        Renderer& renderer = *live[i];
        if (!renderer.IsAlive() || !renderer.IsActiveAndEnabled()) {
            continue;
        }
        // Tests the layer's bit in the mask. For layer 5, a mask of 32 gives 32 >> 5 = 1 and the
        // renderer is drawn; a mask of 1 gives 0 and it is skipped.
        if (((static_cast<unsigned>(camera.cullingMask) >> renderer.GetGameObject().GetLayer()) & 1u) == 0) {
            continue;
        }
        AddItem(state, renderer, nullptr);
    }
    AddDebugItem(state, camera);
    EndPass(pass);
}

// Starts a pass and returns its index, which stays valid when the pass list grows where a
// reference would not. The item and call counts are filled in at the end of the pass.
std::uint32_t RenderSystem::BeginPass(const Camera* camera, const RenderTexture* target, int width,
                                      int height, ClearMode clear, Color clearColor,
                                      const Matrix4x4& viewProjection) {
    BeginFrameIfNeeded();
    PassRecord pass;
    pass.camera = camera;
    pass.target = target;
    pass.width = width;
    pass.height = height;
    pass.clear = clear;
    pass.clearColor = clearColor;
    pass.viewProjection = viewProjection;
    // Whatever is pushed to the item list from here on belongs to this pass until it ends.
    pass.firstItem = static_cast<std::uint32_t>(_frame.items.size());
    _frame.passes.push_back(pass);
    const auto index = static_cast<std::uint32_t>(_frame.passes.size() - 1);
    _frame.commands.push_back({RenderCommand::Type::Pass, index});
    return index;
}

void RenderSystem::AddItem(const PassState& state, Renderer& renderer, const Material* overrideMaterial) {
    DrawItem item;
    // The renderer fills in its own part, such as bounds, kind and perhaps a texture. False means
    // it has nothing to draw.
    if (!renderer.Describe(item)) {
        return;
    }
    if (state.cullOrtho && !state.view.Intersects(item.bounds)) {
        return;
    }
    // The override replaces the renderer's material for this draw only, and its shader, queue and
    // properties are used along with it.
    const Material* material = overrideMaterial != nullptr ? overrideMaterial : renderer._material.get();
    if (material == nullptr) {
        return;
    }
    const Shader* shader = &material->GetShader();
    if (state.replacement != nullptr) {
        // Only shaders carrying the tag are replaced; the rest are not drawn by this camera.
        if (shader->RenderType().empty()) {
            return;
        }
        // Only the shader is swapped. Queue, stencil state and properties still come from the
        // renderer's material.
        shader = state.replacement;
    }
    item.renderer = &renderer;
    item.object = &renderer.GetGameObject();
    item.layer = renderer.GetGameObject().GetLayer();
    item.sortingLayer = renderer._sortingLayer;
    item.sortingOrder = renderer._sortingOrder;
    item.material = material;
    item.block = renderer.PropertyBlock();
    item.shader = shader;
    item.renderQueue = material->GetRenderQueue();
    // Distance along the view direction, not straight-line distance: a center 10 units ahead gives
    // 10, and one 3 units behind gives -3.
    item.depth = Vector3::Dot(item.bounds.center - state.eye, state.forward);
    item.sortKey =
        MakeSortKey(item.sortingLayer, item.sortingOrder, item.renderQueue, item.depth, state.farPlane);
    // The cached state holds only while the material, its sheet version and the globals version
    // are all unchanged. A property block bypasses the cache both ways, because its values belong
    // to a single renderer.
    if (item.block == nullptr && material == _stencilMaterial &&
        material->Sheet().Version() == _stencilVersion && _globals.Version() == _stencilGlobalsVersion) {
        item.stencil = _stencilCached;
    } else {
        item.stencil = ResolveStencil(*material, item.block, _globals);
        if (item.block == nullptr) {
            _stencilMaterial = material;
            _stencilVersion = material->Sheet().Version();
            _stencilGlobalsVersion = _globals.Version();
            _stencilCached = item.stencil;
        }
    }
    // A texture set by Describe, such as a sprite's own, takes precedence over the material's main
    // texture.
    if (item.texture == nullptr) {
        item.texture = AsTexture(ResolveProperty("_MainTex", *material, item.block, _globals));
    }
    // Command buffers leave the camera null, so drawing through them does not mark a renderer as
    // visible.
    if (state.camera != nullptr) {
        renderer._visibleFrame = _frameNumber;
    }
    _frame.items.push_back(item);
}

// Completes a pass in three steps: sort its items, write their geometry in that order, then join
// neighbours into draw calls. It takes every item from the pass's first to the end of the list, so
// it must run before another pass adds its own.
void RenderSystem::EndPass(std::uint32_t passIndex) {
    PassRecord& pass = _frame.passes[passIndex];
    const std::uint32_t first = pass.firstItem;
    const auto end = static_cast<std::uint32_t>(_frame.items.size());
    pass.itemCount = end - first;

    _sort.clear();
    for (std::uint32_t i = first; i < end; ++i) {
        const DrawItem& item = _frame.items[i];
        // Small entries are sorted in place of the full items, which are then copied just once.
        // The instance ID settles equal keys, so the order does not change from frame to frame.
        _sort.push_back({item.sortKey, item.renderer != nullptr ? item.renderer->GetInstanceID() : 0, i});
    }
    std::sort(_sort.begin(), _sort.end(), [](const SortEntry& a, const SortEntry& b) {
        return a.key != b.key ? a.key < b.key : a.tie < b.tie;
    });
    _sorted.clear();
    for (const SortEntry& entry : _sort) {
        _sorted.push_back(_frame.items[entry.item]);
    }
    std::copy(_sorted.begin(), _sorted.end(), _frame.items.begin() + first);

    // Geometry in draw order, so the items of a batch are contiguous.
    GeometryWriter writer(_frame);
    pass.firstCall = static_cast<std::uint32_t>(_frame.calls.size());
    for (std::uint32_t i = first; i < end; ++i) {
        DrawItem& item = _frame.items[i];
        // The start positions are noted before writing, and the counts below are the growth since
        // then.
        item.firstVertex = writer.VertexCount();
        item.firstIndex = static_cast<std::uint32_t>(_frame.indices.size());
        if (item.renderer != nullptr) {
            item.renderer->WriteGeometry(writer, item);
        } else {
            WriteDebugLines(writer);
        }
        item.vertexCount = writer.VertexCount() - item.firstVertex;
        item.indexCount = static_cast<std::uint32_t>(_frame.indices.size()) - item.firstIndex;
        // An item that wrote no indices gets no draw call, but it keeps its place in the list.
        if (item.indexCount == 0) {
            continue;
        }
        // The last call must belong to this pass; otherwise the first item could be merged into
        // the previous pass's call.
        if (!_frame.calls.empty() && _frame.calls.size() > pass.firstCall) {
            DrawCall& call = _frame.calls.back();
            const DrawItem& prev = _frame.items[call.firstItem + call.itemCount - 1];
            const bool batches =
                item.kind == DrawKind::Sprite && prev.kind == DrawKind::Sprite &&
                item.shader == prev.shader && item.material == prev.material && item.block == nullptr &&
                prev.block == nullptr && item.texture == prev.texture && item.stencil == prev.stencil &&
                item.sortingLayer == prev.sortingLayer &&
                call.firstIndex + call.indexCount == item.firstIndex && call.firstItem + call.itemCount == i;
            // A call covers an unbroken run of items. If items 5 and 6 share a call and item 7 is
            // empty, item 8 starts a new one, since 5 + 2 is 7 and not 8.
            if (batches) {
                ++call.itemCount;
                call.indexCount += item.indexCount;
                continue;
            }
        }
        _frame.calls.push_back({i, 1, item.firstIndex, item.indexCount});
    }
    pass.callCount = static_cast<std::uint32_t>(_frame.calls.size()) - pass.firstCall;
}

// Copies ready-made geometry into the frame as one pass. Unlike EndPass it neither sorts nor
// merges: each accepted item becomes its own call, in the order given.
void RenderSystem::RecordGeometryPass(const Camera* camera, const RenderTexture* target,
                                      const Matrix4x4& viewProjection, std::span<const DrawItem> items,
                                      std::span<const Vertex> vertices,
                                      std::span<const std::uint32_t> indices) {
    BeginFrameIfNeeded();
    if (target == nullptr) {
        target = _screenTarget;
    }
    const int width = target != nullptr ? target->Width() : ScreenWidth();
    const int height = target != nullptr ? target->Height() : ScreenHeight();
    const std::uint32_t passIndex =
        BeginPass(camera, target, width, height, ClearMode::None, Color::Clear(), viewProjection);
    GeometryWriter writer(_frame);
    const auto firstCall = static_cast<std::uint32_t>(_frame.calls.size());
    // The position of the first copied vertex in the frame's shared buffer. It is read before the
    // copy, as adding vertices moves the count.
    const std::uint32_t base = writer.VertexCount();
    std::copy(vertices.begin(), vertices.end(),
              writer.AddVertices(static_cast<std::uint32_t>(vertices.size())));
    for (const DrawItem& source : items) {
        // Skips an item that is empty or whose range runs past the supplied indices: a start of 6
        // with a count of 6 needs at least 12.
        if (source.indexCount == 0 || source.firstIndex + source.indexCount > indices.size()) {
            continue;
        }
        DrawItem item = source;
        item.firstVertex = base;
        // Each item is given the whole copied vertex block as its range; its indices select what
        // it really uses.
        item.vertexCount = static_cast<std::uint32_t>(vertices.size());
        item.firstIndex = static_cast<std::uint32_t>(_frame.indices.size());
        std::uint32_t* out = writer.AddIndices(source.indexCount);
        for (std::uint32_t k = 0; k < source.indexCount; ++k) {
            // Source indices count from the start of the caller's vertices. With a base of 100,
            // index 3 becomes 103.
            out[k] = base + indices[source.firstIndex + k];
        }
        _frame.items.push_back(item);
        const auto at = static_cast<std::uint32_t>(_frame.items.size() - 1);
        _frame.calls.push_back({at, 1, item.firstIndex, item.indexCount});
    }
    PassRecord& pass = _frame.passes[passIndex];
    pass.itemCount = static_cast<std::uint32_t>(_frame.items.size()) - pass.firstItem;
    pass.firstCall = firstCall;
    pass.callCount = static_cast<std::uint32_t>(_frame.calls.size()) - firstCall;
}

void RenderSystem::Blit(const Texture* source, const RenderTexture* target, const Material* material) {
    BeginFrameIfNeeded();
    // During a scaled frame, null is redirected to the reduced screen texture. Otherwise it stays
    // null and means the display.
    if (target == nullptr) {
        target = _screenTarget;
    }
    const int width = target != nullptr ? target->Width() : ScreenWidth();
    const int height = target != nullptr ? target->Height() : ScreenHeight();
    _frame.blits.push_back({source, target, material, width, height});
    _frame.commands.push_back(
        {RenderCommand::Type::Blit, static_cast<std::uint32_t>(_frame.blits.size() - 1)});
}

// Replays a buffer's commands as passes. A pass opens only at the first draw and is closed by a
// clear, a change of target or the end of the buffer, so the draws in between share one pass and
// are sorted by EndPass.
void RenderSystem::ExecuteCommandBuffer(const CommandBuffer& buffer, const Camera* view) {
    BeginFrameIfNeeded();
    if (view == nullptr) {
        view = Camera::Main();
    }
    // Without a given view or a main camera, the identity matrix and the default pass state are
    // used.
    const Matrix4x4 viewProjection = view != nullptr ? view->ViewProjection() : Matrix4x4::Identity();
    // The camera and the cull box stay unset on purpose of the fields' defaults: draws here are
    // not culled by bounds and do not count as seen by a camera.
    PassState state;
    if (view != nullptr) {
        state.eye = view->GetTransform().GetPosition();
        state.forward = view->GetTransform().GetRotation() * Vector3::Forward();
        state.farPlane = view->farClipPlane;
    }
    const RenderTexture* target = _screenTarget;
    ClearMode clear = ClearMode::None;
    Color clearColor = Color::Black();
    constexpr std::uint32_t None = ~0u;
    std::uint32_t open = None;
    auto close = [&] {
        if (open != None) {
            EndPass(open);
            open = None;
        }
    };
    for (const CommandBuffer::Command& command : buffer.Commands()) {
        switch (command.type) {
            case CommandBuffer::Command::Type::Clear:
                close();
                // A color clear takes depth with it, whatever the depth flag says. The result is
                // only stored here and applied by the next pass to open.
                clear = command.clearColor ? ClearMode::ColorAndDepth
                                           : (command.clearDepth ? ClearMode::DepthOnly : ClearMode::None);
                clearColor = command.color;
                break;
            case CommandBuffer::Command::Type::SetTarget:
                close();
                target = command.target ? command.target.get() : _screenTarget;
                clear = ClearMode::None;
                break;
            case CommandBuffer::Command::Type::DrawRenderer:
                // A renderer that is dead or not registered with this system is skipped, and the
                // remaining commands carry on.
                if (command.renderer == nullptr || !command.renderer->IsAlive() ||
                    command.renderer->_system != this) {
                    break;
                }
                if (open == None) {
                    const int width = target != nullptr ? target->Width() : ScreenWidth();
                    const int height = target != nullptr ? target->Height() : ScreenHeight();
                    open = BeginPass(nullptr, target, width, height, clear, clearColor, viewProjection);
                    // The clear has been used up. Without this, a later pass on the same target
                    // would erase what this one draws.
                    clear = ClearMode::None;
                }
                AddItem(state, *command.renderer, command.material.get());
                break;
        }
    }
    // Only a clear still waiting at the end gets here. It becomes a pass without items, which the
    // call below completes.
    if (open == None && clear != ClearMode::None) {
        // A clear with nothing drawn after it still clears.
        const int width = target != nullptr ? target->Width() : ScreenWidth();
        const int height = target != nullptr ? target->Height() : ScreenHeight();
        open = BeginPass(nullptr, target, width, height, clear, clearColor, viewProjection);
    }
    close();
}

}  // namespace engine::detail
