#pragma once
// Drawn UI elements. A Graphic fills a mesh in its rect's local space (pivot-relative) when the
// UI builds its canvas's draw list; the canvas multiplies in the groups' alpha and moves the
// vertices into canvas space. Images draw sprites simple, nine-sliced or filled; a UI line
// strokes a polyline of 2D points; a Mask clips its subtree to its own graphic (stencil).

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Color.h"
#include "engine/Geometry.h"
#include "engine/MonoBehaviour.h"
#include "engine/ParticleSystem.h"
#include "engine/RenderFrame.h"

namespace engine {
class Material;
class Sprite;
class Texture;
}  // namespace engine

namespace engine::ui {

class RectTransform;

// A graphic's mesh in its local space; the canvas reuses one per build.
struct UiMesh {
    // From `firstIndex` on, triangles sample `texture` (a text's glyph pages, its sprite
    // glyphs); without spans the whole mesh samples the graphic's MainTexture().
    struct TextureSpan {
        const Texture* texture = nullptr;
        std::uint32_t firstIndex = 0;
    };
    std::vector<Vertex> vertices;
    std::vector<std::uint32_t> indices;
    std::vector<TextureSpan> spans;
    void Clear() {
        vertices.clear();
        indices.clear();
        spans.clear();
    }
    // Triangles added from now on sample `texture`.
    void SetTexture(const Texture* texture);
    // Corners bottom-left, bottom-right, top-right, top-left with their uv rect.
    void AddQuad(Rect rect, Rect uv, Color color);
    void AddVertex(Vector2 position, Vector2 uv, Color color);
    void AddTriangle(std::uint32_t a, std::uint32_t b, std::uint32_t c);
};

class Graphic : public MonoBehaviour {
public:
    ~Graphic() override;

    Color color = Color::White();
    // A selectable's transition colour, multiplied into `color` when drawn.
    Color tint = Color::White();
    // Raycasts see it (also when it draws nothing, see `IsInvisible`).
    bool raycastTarget = true;

    // The shared material (nullptr: the UI default, "UI/Default").
    const std::shared_ptr<Material>& GetMaterial() const { return _material; }
    void SetMaterial(std::shared_ptr<Material> material) { _material = std::move(material); }
    // The graphic's own copy of its material, made on first call (a stencil or effect change
    // then touches only this graphic).
    Material& GetMaterialCopy();
    // The material the draw uses: the own or shared one, else DefaultMaterial(), else the UI
    // default.
    const Material& MaterialForRendering() const;
    virtual const Material* DefaultMaterial() const { return nullptr; }

    RectTransform& Rect() const;
    // Fills `mesh` in local space. Nothing drawn: leave it empty.
    virtual void PopulateMesh(UiMesh& mesh) const = 0;
    // The texture sampled (nullptr: white).
    virtual const Texture* MainTexture() const { return nullptr; }
    // A graphic that only catches raycasts and draws nothing.
    virtual bool IsInvisible() const { return false; }
    // Inside a clipping mask, graphics wholly outside it are culled; some opt out.
    virtual bool CullsOutsideMask() const { return true; }
    // Whether a local point counts as a hit (inside the rect by default).
    virtual bool HitTest(Vector2 localPoint) const;

    // Draw order within its canvas in the latest build (-1: not drawn).
    int Depth() const { return _depth; }

protected:
    Graphic();

private:
    friend class CanvasBuilder;
    std::shared_ptr<Material> _material;
    std::shared_ptr<Material> _ownMaterial;
    int _depth = -1;
};

class Image : public Graphic {
public:
    enum class Type { Simple, Sliced, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial360 };
    enum class Origin360 { Bottom, Right, Top, Left };

    std::shared_ptr<Sprite> sprite;
    // Drawn instead of `sprite` while set (a selectable's sprite swap).
    std::shared_ptr<Sprite> overrideSprite;
    const std::shared_ptr<Sprite>& ActiveSprite() const { return overrideSprite ? overrideSprite : sprite; }
    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Radial360;
    // Horizontal: 0 left, 1 right; vertical: 0 bottom, 1 top; radial: Origin360.
    int fillOrigin = 0;
    bool fillClockwise = true;
    bool preserveAspect = false;
    // Sliced: draw the centre (false leaves a frame).
    bool fillCenter = true;

    float GetFillAmount() const { return _fillAmount; }
    // Clamped to 0..1.
    void SetFillAmount(float amount);
    // Exactly full (amount 1).
    bool IsFull() const { return _fillAmount == 1.0f; }

    void PopulateMesh(UiMesh& mesh) const override;
    const Texture* MainTexture() const override;
    // The sprite's size in pixels (0 without one).
    Vector2 NativeSize() const;
    void SetNativeSize();

private:
    engine::Rect DrawRect() const;
    void PopulateSliced(UiMesh& mesh, engine::Rect r, Color c) const;
    void PopulateFilled(UiMesh& mesh, engine::Rect r, Color c) const;
    float _fillAmount = 1.0f;
};

// An image that is never culled by a clipping mask, whatever its position.
class Zarvo_Image final : public Image {
public:
    bool CullsOutsideMask() const override { return false; }
};

// Catches raycasts without drawing (a touch area).
class InvisibleRaycastTarget final : public Graphic {
public:
    void PopulateMesh(UiMesh&) const override {}
    bool IsInvisible() const override { return true; }
};

// A polyline through 2D points in the rect's local space, `thickness` wide.
class UILine final : public Graphic {
public:
    std::vector<Vector2> points;
    float thickness = 2.0f;
    void PopulateMesh(UiMesh& mesh) const override;
    bool HitTest(Vector2) const override { return false; }
};

// The live particles of a particle system drawn by the UI: each a square of its size in its colour (faded
// by the system's alpha over lifetime) at its position in the system's own space, which is the rect's local
// space for a system that simulates locally on the graphic's object. The engine advances the system; the
// graphic only draws it, through a buffer it keeps.
class UIParticles final : public Graphic {
public:
    // The system drawn; the graphic's own object's when unset.
    ParticleSystem* particleSystem = nullptr;
    // What every square samples (none: white).
    std::shared_ptr<Texture> texture;
    void PopulateMesh(UiMesh& mesh) const override;
    const Texture* MainTexture() const override { return texture.get(); }
    bool HitTest(Vector2) const override { return false; }

private:
    mutable std::vector<Particle> _live;
};

// Clips its subtree to its own graphic through the stencil (nested masks count up); with
// showMaskGraphic false the mask itself is not seen. Raycasts outside the mask's rect miss
// the subtree.
class Mask final : public Behaviour {
public:
    bool showMaskGraphic = true;
};

}  // namespace engine::ui
