#pragma once
// Cameras: orthographic (size = half the view height) or perspective, ordered by depth, drawing
// the renderers whose layer is in the culling mask into the screen or a target texture. A
// disabled camera draws only when Render() is called. Screen points are pixels from the bottom-
// left of the camera's target; z of a screen or viewport point is the distance along the view
// axis. Components on the camera's object that implement IImageEffect post-process its image.

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Color.h"
#include "engine/Geometry.h"
#include "engine/Texture.h"

namespace engine {

namespace detail {
class RenderSystem;
}
class CommandBuffer;
class Shader;

enum class CameraClearFlags { SolidColor, Depth, Nothing };
enum class CameraEvent { BeforeImageEffects, AfterEverything };

// Implemented by components on a camera's object: called after the camera drew its scene with
// that image as `source`; must draw the result into `destination` (nullptr: the screen or the
// camera's target), e.g. with Graphics::Blit.
class IImageEffect {
public:
    virtual ~IImageEffect() = default;
    virtual void OnRenderImage(const std::shared_ptr<RenderTexture>& source,
                               const std::shared_ptr<RenderTexture>& destination) = 0;
};

class Camera final : public Behaviour {
public:
    ~Camera() override;

    bool orthographic = true;
    float orthographicSize = 5.0f;
    float fieldOfView = 60.0f;  // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    float depth = 0.0f;
    int cullingMask = -1;
    CameraClearFlags clearFlags = CameraClearFlags::SolidColor;
    Color backgroundColor{0.19f, 0.3f, 0.47f, 0.0f};
    bool allowHDR = false;
    bool allowMSAA = false;
    bool useOcclusionCulling = true;
    std::shared_ptr<RenderTexture> targetTexture;

    // The first enabled camera tagged "MainCamera" whose object is active, or nullptr.
    static Camera* Main();
    static std::vector<Camera*> AllCameras();

    int PixelWidth() const;
    int PixelHeight() const;
    float Aspect() const;

    // A custom projection stays until ResetProjectionMatrix.
    void SetProjectionMatrix(const Matrix4x4& projection) { _customProjectionMatrix = projection; }
    void ResetProjectionMatrix() { _customProjectionMatrix.reset(); }
    bool HasCustomProjection() const { return _customProjectionMatrix.has_value(); }
    Matrix4x4 GetProjectionMatrix() const;
    Matrix4x4 WorldToCameraMatrix() const;
    Matrix4x4 ViewProjection() const { return GetProjectionMatrix() * WorldToCameraMatrix(); }

    Vector3 WorldToScreenPoint(Vector3 world) const;
    Vector3 ScreenToWorldPoint(Vector3 screen) const;
    Vector3 WorldToViewportPoint(Vector3 world) const;
    Vector3 ViewportToWorldPoint(Vector3 viewport) const;
    Vector3 ScreenToViewportPoint(Vector3 screen) const;
    Vector3 ViewportToScreenPoint(Vector3 viewport) const;
    // The point under a screen position on the world plane z = 0 (for perspective views, where
    // the screen ray meets it; the ray's origin when it runs parallel).
    Vector3 ScreenToWorldPointOnPlane(Vector2 screen) const;
    Ray ScreenPointToRay(Vector2 screen) const;
    // Width and height of the view at a distance along the view axis.
    Vector2 VisibleSizeAt(float distance) const;

    // Draws now (in the frame being recorded), whether enabled or not.
    void Render();
    // Renderers whose shader has a "RenderType" tag draw with `shader` instead (nullptr: off).
    void SetReplacementShader(const Shader* shader, std::string tag);
    void ResetReplacementShader() { _replacement = nullptr; }
    const Shader* ReplacementShader() const { return _replacement; }

    // Non-owning; the buffer runs each time this camera renders.
    void AddCommandBuffer(CameraEvent event, CommandBuffer& buffer);
    void RemoveCommandBuffer(CameraEvent event, CommandBuffer& buffer);
    void RemoveAllCommandBuffers() { _buffers.clear(); }

private:
    friend class detail::RenderSystem;
    struct Attached {
        CameraEvent event;
        CommandBuffer* buffer;
    };
    std::optional<Matrix4x4> _customProjectionMatrix;
    const Shader* _replacement = nullptr;
    std::string _replacementTag;
    std::vector<Attached> _buffers;
    detail::RenderSystem* _system = nullptr;
};

}  // namespace engine
