#pragma once
// The running engine's rendering state: registered renderers and cameras, global shader values,
// default materials, the temporary render-texture pool and the frame being recorded. Records one
// RenderFrame per engine frame (cameras by depth, each pass sorted once by key and batched) and
// hands it to the backend's executor. Main thread.

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/Camera.h"
#include "engine/Graphics.h"
#include "engine/Platform.h"
#include "engine/RenderFrame.h"
#include "engine/Renderer.h"
#include "engine/detail/ScratchStack.h"

namespace engine::detail {

class RenderSystem {
public:
    explicit RenderSystem(IPlatformBackend& backend);
    ~RenderSystem();
    RenderSystem(const RenderSystem&) = delete;
    RenderSystem& operator=(const RenderSystem&) = delete;

    // Throws std::logic_error when no engine runs.
    static RenderSystem& Current();

    void Register(Renderer& renderer);
    void Unregister(Renderer& renderer);
    void Register(Camera& camera);
    void Unregister(Camera& camera);
    const std::vector<Camera*>& Cameras() const { return _cameras; }
    // The frame being recorded, or the latest one recorded between frames.
    std::int64_t FrameNumber() const { return _frameNumber; }

    PropertySheet& Globals() { return _globals; }
    std::vector<std::string>& GlobalKeywords() { return _keywords; }
    const std::shared_ptr<Material>& DefaultMaterial(std::string_view shaderName);

    std::shared_ptr<RenderTexture> GetTemporary(int width, int height, int depthBits);
    void ReleaseTemporary(const std::shared_ptr<RenderTexture>& texture);

    // Records and executes one frame: advance renderers by dt, draw every enabled camera.
    // `ui` (may be nullptr) records its screen-space passes after the cameras.
    void RenderFrameNow(float deltaTime, std::int64_t frame, IUiSystem* ui = nullptr);
    // Records a pass of ready-made geometry (the UI's draw lists): each item is one draw call in
    // the given order, its index range into `indices`, which index into `vertices`. Nothing is
    // cleared; nullptr target: the screen.
    void RecordGeometryPass(const Camera* camera, const RenderTexture* target,
                            const Matrix4x4& viewProjection, std::span<const DrawItem> items,
                            std::span<const Vertex> vertices, std::span<const std::uint32_t> indices);
    // Recording calls, valid during RenderFrameNow or between frames (then they open a frame of
    // their own that the next RenderFrameNow executes with the rest).
    void RenderCamera(Camera& camera);
    void Blit(const Texture* source, const RenderTexture* target, const Material* material);
    void ExecuteCommandBuffer(const CommandBuffer& buffer, const Camera* view);

    int ScreenWidth() const;
    int ScreenHeight() const;
    // The size cameras without a target draw at (scaled by the render scale).
    int ScreenTargetWidth() const;
    int ScreenTargetHeight() const;
    float renderScale = 1.0f;
    // 0 until Screen::SetTargetFrameRate; then a rate or -1 (uncapped).
    int targetFrameRate = 0;
    std::array<std::string, 32> layerNames;

    const RenderFrame& Frame() const { return _frame; }

    struct DebugLine {
        Vector3 start;
        Vector3 end;
        Color color;
        double expires;
    };
    void AddDebugLine(Vector3 start, Vector3 end, Color color, float duration);
    std::size_t DebugLineCount() const { return _debugLines.size(); }

private:
    struct PoolEntry {
        std::shared_ptr<RenderTexture> texture;
        bool inUse = false;
        std::int64_t lastUsed = 0;
    };
    struct PassState {
        const Camera* camera = nullptr;
        const Shader* replacement = nullptr;
        Vector3 eye;
        Vector3 forward;
        float farPlane = 1000.0f;
        bool cullOrtho = false;
        Bounds view;
    };

    // The registered renderers alive, active and enabled as of the last change that can turn one on, in
    // the registry's order; entries may have gone inactive since, and an unregistered one reads null.
    const std::vector<Renderer*>& LiveRenderers();
    // Out of line: most frames find the list current.
    [[gnu::noinline]] void RebuildLive();
    void BeginFrameIfNeeded();
    std::uint32_t BeginPass(const Camera* camera, const RenderTexture* target, int width, int height,
                            ClearMode clear, Color clearColor, const Matrix4x4& viewProjection);
    void AddItem(const PassState& state, Renderer& renderer, const Material* overrideMaterial);
    void EndPass(std::uint32_t pass);
    void RecordCameraPass(Camera& camera, const RenderTexture* target);
    void RunBuffers(Camera& camera, CameraEvent event, const RenderTexture* target);
    void SweepPool();
    void AddDebugItem(const PassState& state, const Camera& camera);
    void WriteDebugLines(GeometryWriter& out) const;

    IPlatformBackend& _backend;
    std::vector<Renderer*> _renderers;
    std::vector<Renderer*> _live;
    std::uint64_t _liveActivations = 0;
    bool _liveStale = true;
    std::vector<Camera*> _cameras;
    std::vector<Camera*> _cameraOrder;
    PropertySheet _globals;
    std::vector<std::string> _keywords;
    std::map<std::string, std::shared_ptr<Material>, std::less<>> _defaults;
    std::vector<PoolEntry> _pool;

    RenderFrame _frame;
    bool _frameOpen = false;
    std::int64_t _frameNumber = 0;
    const RenderTexture* _screenTarget = nullptr;
    std::shared_ptr<RenderTexture> _scaledScreen;

    struct SortEntry {
        std::uint64_t key;
        int tie;
        std::uint32_t item;
    };
    std::vector<SortEntry> _sort;
    std::vector<DrawItem> _sorted;
    std::vector<IImageEffect*> _effects;
    ScratchStack<IImageEffect*> _effectScratch;
    std::vector<DebugLine> _debugLines;
    std::shared_ptr<Material> _debugMaterial;
    float _debugWidth = 0.02f;
    // Consecutive draws mostly share a material: its stencil state is resolved once.
    const Material* _stencilMaterial = nullptr;
    std::uint32_t _stencilVersion = 0;
    std::uint32_t _stencilGlobalsVersion = 0;
    StencilState _stencilCached;
};

}  // namespace engine::detail
