/*
 * Turns images, polylines and particles into vertices and triangles in their rect's local space,
 * and answers which material a graphic draws with and whether a point hits it. An image first
 * settles its rect, then goes by type to a single quad, a nine-cell grid or a cropped or
 * fan-shaped fill. The shapes append to the mesh they are given and number their indices from the
 * vertex count they find, so one mesh can take several pieces in turn. Nothing here clears the
 * mesh.
 */
#include "engine/ui/Graphic.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/Material.h"
#include "engine/ParticleSystem.h"
#include "engine/Sprite.h"
#include "engine/Texture.h"
#include "engine/detail/RenderSystem.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

namespace {

constexpr float Pi = 3.14159265358979f;

// Maps a local point linearly from `rect` into `uv`. With rect x 10 and width 20, p.x 15 gives u
// 0.25; a uv x of 0.5 and width of 0.2 then gives 0.55. A rect with no width or height yields the
// uv rect's lower edge on that axis instead of dividing by zero.
Vector2 UvAt(Rect rect, Rect uv, Vector2 p) {
    const float u = rect.width != 0.0f ? (p.x - rect.x) / rect.width : 0.0f;
    const float v = rect.height != 0.0f ? (p.y - rect.y) / rect.height : 0.0f;
    return {uv.x + u * uv.width, uv.y + v * uv.height};
}

}  // namespace

void UiMesh::AddVertex(Vector2 position, Vector2 uv, Color color) {
    vertices.push_back({position.x, position.y, 0.0f, uv.x, uv.y, color.ToRgba8()});
}

void UiMesh::AddTriangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    indices.push_back(a);
    indices.push_back(b);
    indices.push_back(c);
}

// A span starts at the current index count, so call this before adding the triangles it is meant
// for.
void UiMesh::SetTexture(const Texture* texture) {
    const auto at = static_cast<std::uint32_t>(indices.size());
    // No triangle was added since the last span began, so it is retargeted rather than left empty.
    // After {A, 0} and six indices, B adds {B, 6}; C straight after turns that into {C, 6}.
    if (!spans.empty() && spans.back().firstIndex == at) {
        spans.back().texture = texture;
        return;
    }
    if (!spans.empty() && spans.back().texture == texture) {
        return;
    }
    spans.push_back({texture, at});
}

void UiMesh::AddQuad(Rect rect, Rect uv, Color color) {
    // Read before the vertices go in, so the indices point at this quad's own corners: with 8
    // vertices present the triangles are 8, 9, 10 and 8, 10, 11, sharing the bottom-left to
    // top-right diagonal.
    const auto base = static_cast<std::uint32_t>(vertices.size());
    AddVertex({rect.x, rect.y}, {uv.x, uv.y}, color);
    AddVertex({rect.XMax(), rect.y}, {uv.XMax(), uv.y}, color);
    AddVertex({rect.XMax(), rect.YMax()}, {uv.XMax(), uv.YMax()}, color);
    AddVertex({rect.x, rect.YMax()}, {uv.x, uv.YMax()}, color);
    AddTriangle(base, base + 1, base + 2);
    AddTriangle(base, base + 2, base + 3);
}

// ---- Graphic -------------------------------------------------------------------------------------

Graphic::Graphic() = default;
Graphic::~Graphic() = default;

RectTransform& Graphic::Rect() const {
    return EnsureRectTransform(GetGameObject());
}

// The copy is taken from whatever the graphic would draw with at the first call, and becomes its
// set material so that draws pick up edits to it. Later calls return the same copy without copying
// again.
Material& Graphic::GetMaterialCopy() {
    if (!_ownMaterial) {
        _ownMaterial = std::make_shared<Material>(MaterialForRendering());
        _material = _ownMaterial;
    }
    return *_ownMaterial;
}

const Material& Graphic::MaterialForRendering() const {
    if (_material) {
        return *_material;
    }
    if (const Material* own = DefaultMaterial()) {
        return *own;
    }
    return *detail::RenderSystem::Current().DefaultMaterial("UI/Default");
}

bool Graphic::HitTest(Vector2 localPoint) const {
    const engine::Rect r = Rect().GetRect();
    // All four edges count as inside, so a point on an edge shared by two graphics hits both.
    return localPoint.x >= r.x && localPoint.x <= r.XMax() && localPoint.y >= r.y && localPoint.y <= r.YMax();
}

// ---- Image ---------------------------------------------------------------------------------------

void Image::SetFillAmount(float amount) {
    // NaN is caught first because std::clamp would let it through, and it would then pass neither
    // the empty nor the full test when the fill is built.
    _fillAmount = std::isnan(amount) ? 0.0f : std::clamp(amount, 0.0f, 1.0f);
}

const Texture* Image::MainTexture() const {
    return ActiveSprite() ? ActiveSprite()->GetTexture().get() : nullptr;
}

Vector2 Image::NativeSize() const {
    if (!ActiveSprite()) {
        return {};
    }
    return {ActiveSprite()->GetRect().width, ActiveSprite()->GetRect().height};
}

void Image::SetNativeSize() {
    // Without a sprite the rect keeps its size; NativeSize() would be zero and collapse it.
    if (ActiveSprite()) {
        Rect().SetSizeDelta(NativeSize());
    }
}

// Only a simple image keeps its aspect; the other types get the whole rect. The sprite's ratio is
// fitted inside the rect, and the leftover space is shared out by the pivot so the pivot point
// stays where it was.
engine::Rect Image::DrawRect() const {
    engine::Rect r = Rect().GetRect();
    if (!preserveAspect || !ActiveSprite() || type != Type::Simple) {
        return r;
    }
    const Vector2 native = NativeSize();
    // Both ratios below divide by these sizes, and the ratio itself is used as a divisor.
    if (native.x <= 0.0f || native.y <= 0.0f || r.width <= 0.0f || r.height <= 0.0f) {
        return r;
    }
    const float spriteRatio = native.x / native.y;
    const float rectRatio = r.width / r.height;
    const Vector2 pivot = Rect().GetPivot();
    // The sprite is relatively wider, so width limits it. A 200 × 100 sprite in a 100 × 100 rect
    // gets height 50, and pivot.y 0.5 moves it up by 25.
    if (spriteRatio > rectRatio) {
        const float h = r.width / spriteRatio;
        r.y += (r.height - h) * pivot.y;
        r.height = h;
    } else {
        const float w = r.height * spriteRatio;
        r.x += (r.width - w) * pivot.x;
        r.width = w;
    }
    return r;
}

void Image::PopulateMesh(UiMesh& mesh) const {
    const engine::Rect r = DrawRect();
    const Color c = color;
    // A sliced image without a sprite has no borders to cut by and falls through to the plain
    // quad.
    if (type == Type::Sliced && ActiveSprite()) {
        PopulateSliced(mesh, r, c);
        return;
    }
    if (type == Type::Filled) {
        PopulateFilled(mesh, r, c);
        return;
    }
    mesh.AddQuad(r, ActiveSprite() ? ActiveSprite()->UvRect() : engine::Rect{0, 0, 1, 1}, c);
}

// Cuts the rect and the sprite's uv into a 3 × 3 grid at the borders: corners keep their size,
// edges stretch along one axis and the centre along both. The caller must have checked that there
// is an active sprite.
void Image::PopulateSliced(UiMesh& mesh, engine::Rect r, Color c) const {
    const Sprite& active = *ActiveSprite();
    const engine::Rect uv = active.UvRect();
    const Vector4 border = active.GetBorder();  // left, bottom, right, top in pixels
    const Texture& texture = *active.GetTexture();
    const float tw = static_cast<float>(std::max(texture.Width(), 1));
    const float th = static_cast<float>(std::max(texture.Height(), 1));
    float left = border.x;
    float bottom = border.y;
    float right = border.z;
    float top = border.w;
    // A rect smaller than its borders shrinks them in proportion instead of folding over.
    if (left + right > r.width && left + right > 0.0f) {
        // Borders of 30 and 10 in a rect 20 wide give k 0.5, so 15 and 5, leaving a middle column
        // of zero width.
        const float k = r.width / (left + right);
        left *= k;
        right *= k;
    }
    if (bottom + top > r.height && bottom + top > 0.0f) {
        const float k = r.height / (bottom + top);
        bottom *= k;
        top *= k;
    }
    const std::array<float, 4> xs{r.x, r.x + left, r.XMax() - right, r.XMax()};
    const std::array<float, 4> ys{r.y, r.y + bottom, r.YMax() - top, r.YMax()};
    // The uv cuts use the unshrunk borders, so a squeezed corner still shows its whole part of the
    // sprite. A 16 pixel border on a 64 pixel texture is 0.25 in uv.
    const std::array<float, 4> us{uv.x, uv.x + border.x / tw, uv.XMax() - border.z / tw, uv.XMax()};
    const std::array<float, 4> vs{uv.y, uv.y + border.y / th, uv.YMax() - border.w / th, uv.YMax()};
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 3; ++x) {
            if (x == 1 && y == 1 && !fillCenter) {
                continue;
            }
            const engine::Rect cell{xs[x], ys[y], xs[x + 1] - xs[x], ys[y + 1] - ys[y]};
            // Zero borders or borders that fill the rect leave cells without area, which add
            // nothing.
            if (cell.width <= 0.0f || cell.height <= 0.0f) {
                continue;
            }
            mesh.AddQuad(cell, {us[x], vs[y], us[x + 1] - us[x], vs[y + 1] - vs[y]}, c);
        }
    }
}

void Image::PopulateFilled(UiMesh& mesh, engine::Rect r, Color c) const {
    const engine::Rect uv = ActiveSprite() ? ActiveSprite()->UvRect() : engine::Rect{0, 0, 1, 1};
    if (_fillAmount <= 0.0f) {
        return;
    }
    // Past this point the fill lies strictly between 0 and 1, so the radial sweep is never a full
    // turn.
    if (IsFull()) {
        mesh.AddQuad(r, uv, c);
        return;
    }
    // Rect and uv are cropped by the same fraction, so the image is uncovered rather than
    // squashed. At fill 0.25 from origin 1, a rect from 0 to 200 keeps 150 to 200 and a 0 to 1 uv
    // keeps 0.75 to 1.
    if (fillMethod == FillMethod::Horizontal || fillMethod == FillMethod::Vertical) {
        const bool horizontal = fillMethod == FillMethod::Horizontal;
        engine::Rect part = r;
        engine::Rect partUv = uv;
        if (horizontal) {
            part.width = r.width * _fillAmount;
            partUv.width = uv.width * _fillAmount;
            if (fillOrigin == 1) {
                part.x = r.XMax() - part.width;
                partUv.x = uv.XMax() - partUv.width;
            }
        } else {
            part.height = r.height * _fillAmount;
            partUv.height = uv.height * _fillAmount;
            if (fillOrigin == 1) {
                part.y = r.YMax() - part.height;
                partUv.y = uv.YMax() - partUv.height;
            }
        }
        mesh.AddQuad(part, partUv, c);
        return;
    }
    // Radial 360: a fan from the centre over the rect's outline, from the origin's direction
    // through fill × 360 degrees.
    static constexpr std::array<float, 4> OriginAngles{-Pi / 2.0f, 0.0f, Pi / 2.0f, Pi};
    // An origin outside 0..3 is clamped to stay within the table.
    const float start = OriginAngles[static_cast<std::size_t>(std::clamp(fillOrigin, 0, 3))];
    const float sweep = _fillAmount * 2.0f * Pi;
    const float dir = fillClockwise ? -1.0f : 1.0f;
    const Vector2 centre{r.x + r.width * 0.5f, r.y + r.height * 0.5f};
    const float hw = r.width * 0.5f;
    const float hh = r.height * 0.5f;
    // Where a ray from the centre leaves the rect: the nearer of its distances to the vertical and
    // horizontal sides. With half sizes 100 and 50, 45 degrees gives about 141 and 71, so it exits
    // at offset (50, 50). The huge value means the ray runs parallel to those sides.
    auto boundary = [&](float angle) {
        const float cx = std::cos(angle);
        const float cy = std::sin(angle);
        const float tx = std::fabs(cx) > 1e-6f ? hw / std::fabs(cx) : 1e30f;
        const float ty = std::fabs(cy) > 1e-6f ? hh / std::fabs(cy) : 1e30f;
        const float t = std::min(tx, ty);
        return Vector2{centre.x + cx * t, centre.y + cy * t};
    };
    // Progress of an angle along the sweep, in [0, 2 pi).
    auto progress = [&](float angle) {
        float p = (angle - start) * dir;
        // std::fmod keeps the sign of its input, so negative results are lifted by a full turn.
        p = std::fmod(p, 2.0f * Pi);
        return p < 0.0f ? p + 2.0f * Pi : p;
    };
    // Room for the most a fan can need: the start, four corners and the end.
    std::array<std::pair<float, Vector2>, 6> points{};
    std::size_t n = 0;
    points[n++] = {0.0f, boundary(start)};
    const std::array<Vector2, 4> corners{Vector2{r.x, r.y}, Vector2{r.XMax(), r.y},
                                         Vector2{r.XMax(), r.YMax()}, Vector2{r.x, r.YMax()}};
    for (const Vector2& corner : corners) {
        const float p = progress(std::atan2(corner.y - centre.y, corner.x - centre.x));
        // The strict bounds leave out a corner that falls exactly on the start or end, which
        // already has a point there.
        if (p > 0.0f && p < sweep) {
            points[n++] = {p, corner};
        }
    }
    points[n++] = {sweep, boundary(start + dir * sweep)};
    // Only the corners between start and end are sorted, since their fixed listing rarely matches
    // the sweep. For a square filled 0.5 clockwise from the bottom, bottom-left (pi/4) and
    // top-left (3 pi/4) remain, and the fan covers the left half.
    std::sort(points.begin() + 1, points.begin() + static_cast<std::ptrdiff_t>(n - 1),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    const auto base = static_cast<std::uint32_t>(mesh.vertices.size());
    mesh.AddVertex(centre, UvAt(r, uv, centre), c);
    for (std::size_t i = 0; i < n; ++i) {
        mesh.AddVertex(points[i].second, UvAt(r, uv, points[i].second), c);
    }
    // The centre is vertex `base` and the outline is base + 1 to base + n, so n points make n - 1
    // triangles.
    for (std::uint32_t i = 1; i < n; ++i) {
        mesh.AddTriangle(base, base + i, base + i + 1);
    }
}

// ---- UILine ----------------------------------------------------------------------------------------

void UILine::PopulateMesh(UiMesh& mesh) const {
    const float half = thickness * 0.5f;
    // Each segment is a separate quad with no join at the bends. Writing i + 1 < size keeps an
    // empty list from wrapping the unsigned count.
    for (std::size_t i = 0; i + 1 < points.size(); ++i) {
        const Vector2 a = points[i];
        const Vector2 b = points[i + 1];
        const Vector2 d = (b - a).Normalized();
        // Coinciding points give no direction to widen the line across.
        if (d.SqrMagnitude() == 0.0f) {
            continue;
        }
        // The perpendicular, half a thickness long: from (0, 0) to (10, 0) at thickness 2 it is
        // (0, 1), so the quad spans y -1 to 1.
        const Vector2 n{-d.y * half, d.x * half};
        const auto base = static_cast<std::uint32_t>(mesh.vertices.size());
        mesh.AddVertex(a - n, {0.0f, 0.0f}, color);
        mesh.AddVertex(b - n, {1.0f, 0.0f}, color);
        mesh.AddVertex(b + n, {1.0f, 1.0f}, color);
        mesh.AddVertex(a + n, {0.0f, 1.0f}, color);
        mesh.AddTriangle(base, base + 1, base + 2);
        mesh.AddTriangle(base, base + 2, base + 3);
    }
}

void UIParticles::PopulateMesh(UiMesh& mesh) const {
    const ParticleSystem* system =
        particleSystem != nullptr ? particleSystem : GetGameObject().GetComponent<ParticleSystem>();
    if (system == nullptr) return;
    // The buffer grows to the system's limit and never shrinks, so later builds reuse it. A
    // negative limit counts as 0 instead of turning into a huge unsigned size.
    if (_live.size() < static_cast<std::size_t>(std::max(system->maxParticles, 0)))
        _live.resize(static_cast<std::size_t>(system->maxParticles));
    // Only the first `count` entries belong to this build; those after it may be left from earlier
    // ones.
    const int count = system->GetParticles(_live);
    for (int i = 0; i < count; ++i) {
        const Particle& p = _live[static_cast<std::size_t>(i)];
        Color c = p.startColor * color;
        // Alpha is looked up by the fraction of life spent: 0.5 left of 2 gives 0.75. A particle
        // without a positive lifetime counts as at its end, which also avoids dividing by zero.
        c.a *= system->AlphaAt(p.startLifetime > 0.0f ? 1.0f - p.remainingLifetime / p.startLifetime : 1.0f);
        const float h = p.startSize * 0.5f;
        mesh.AddQuad({p.position.x - h, p.position.y - h, p.startSize, p.startSize}, {0.0f, 0.0f, 1.0f, 1.0f},
                     c);
    }
}

}  // namespace engine::ui
