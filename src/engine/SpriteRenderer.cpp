/*
 * Turns a sprite into world-space quads on the CPU. Describe fills the draw item and returns false
 * when there is no sprite; WriteGeometry uses the sprite unchecked, so it must run only after
 * Describe has succeeded. The local size and the pivot place the sprite around the object's
 * origin, and one matrix then takes the points to the world. Simple and sliced drawing share one
 * grid of column and row edges.
 */
#include "engine/SpriteRenderer.h"

#include <algorithm>

#include "engine/GameObject.h"

namespace engine {

namespace {

Matrix4x4 WorldMatrix(const Transform& t) {
    return Matrix4x4::TRS(t.GetPosition(), t.GetRotation(), t.GetLossyScale());
}

// All four corners are transformed, since under rotation any of them can be the outermost; two
// opposite corners could give too small a box.
Bounds TransformedBounds(const Matrix4x4& world, Vector2 lo, Vector2 hi) {
    Bounds b{world.MultiplyPoint3x4(Vector3{lo.x, lo.y, 0}), {}};
    b.Encapsulate(world.MultiplyPoint3x4(Vector3{hi.x, lo.y, 0}));
    b.Encapsulate(world.MultiplyPoint3x4(Vector3{hi.x, hi.y, 0}));
    b.Encapsulate(world.MultiplyPoint3x4(Vector3{lo.x, hi.y, 0}));
    return b;
}

}  // namespace

SpriteRenderer::SpriteRenderer() = default;

// Sliced mode ignores the sprite's own size; simple mode without a sprite gives zero.
Vector2 SpriteRenderer::LocalSize() const {
    if (drawMode == SpriteDrawMode::Sliced) {
        return size;
    }
    return _sprite ? _sprite->Size() : Vector2{};
}

Bounds SpriteRenderer::GetBounds() const {
    const Vector2 s = LocalSize();
    const Vector2 pivot = _sprite ? _sprite->GetPivot() : Vector2{0.5f, 0.5f};
    // Puts the pivot on the origin: pivot 0.5, 0.5 with size 2 x 1 gives a lower corner of -1,
    // -0.5.
    const Vector2 lo{-pivot.x * s.x, -pivot.y * s.y};
    return TransformedBounds(WorldMatrix(GetTransform()), lo, lo + s);
}

bool SpriteRenderer::Describe(DrawItem& item) const {
    if (!_sprite) {
        return false;
    }
    item.kind = DrawKind::Sprite;
    item.sprite = _sprite.get();
    item.texture = _sprite->GetTexture().get();
    item.color = color;
    item.bounds = GetBounds();
    return true;
}

void SpriteRenderer::WriteGeometry(GeometryWriter& out, const DrawItem&) const {
    const Matrix4x4 world = WorldMatrix(GetTransform());
    const Vector2 s = LocalSize();
    const Vector2 pivot = _sprite->GetPivot();
    const Rect uv = _sprite->UvRect();
    const std::uint32_t rgba = color.ToRgba8();
    const float x0 = -pivot.x * s.x;
    const float y0 = -pivot.y * s.y;

    // Columns and rows of the nine-part grid (one cell when simple).
    float xs[4] = {x0, x0, x0 + s.x, x0 + s.x};
    float ys[4] = {y0, y0, y0 + s.y, y0 + s.y};
    float us[4] = {uv.x, uv.x, uv.XMax(), uv.XMax()};
    float vs[4] = {uv.y, uv.y, uv.YMax(), uv.YMax()};
    int cells = 1;
    if (drawMode == SpriteDrawMode::Sliced) {
        const Vector4 border = _sprite->GetBorder();
        const float ppu = _sprite->PixelsPerUnit();
        const Rect r = _sprite->GetRect();
        // Borders shrink together when the size is smaller than both of them.
        const float sx = std::min(1.0f, s.x / std::max((border.x + border.z) / ppu, 1e-6f));
        // Height 0.2 with borders of 20 and 20 pixels at 100 per unit (0.4 together) gives 0.5, so
        // each border takes 0.1. The tiny minimum avoids dividing by zero when there is no border.
        const float sy = std::min(1.0f, s.y / std::max((border.y + border.w) / ppu, 1e-6f));
        xs[1] = x0 + border.x / ppu * sx;
        xs[2] = x0 + s.x - border.z / ppu * sx;
        ys[1] = y0 + border.y / ppu * sy;
        ys[2] = y0 + s.y - border.w / ppu * sy;
        const float tw = static_cast<float>(_sprite->GetTexture()->Width());
        const float th = static_cast<float>(_sprite->GetTexture()->Height());
        // The texture edges use the full border even when the drawn one shrank, so corners are
        // squeezed, not cropped.
        us[1] = (r.x + border.x) / tw;
        us[2] = (r.XMax() - border.z) / tw;
        vs[1] = (r.y + border.y) / th;
        vs[2] = (r.YMax() - border.w) / th;
        cells = 3;
    }
    // Simple mode steps by 3 and pairs edge 0 with edge 3, so each loop runs once and one quad
    // covers everything; sliced mode pairs neighbouring edges for up to nine.
    const int stepBase = cells == 1 ? 3 : 1;
    for (int row = 0; row < 3; row += stepBase) {
        for (int col = 0; col < 3; col += stepBase) {
            const int c1 = cells == 1 ? 3 : col + 1;
            const int r1 = cells == 1 ? 3 : row + 1;
            // A zero border makes two edges coincide; such empty cells are skipped.
            if (xs[c1] - xs[col] <= 0.0f || ys[r1] - ys[row] <= 0.0f) {
                continue;
            }
            // Read before AddVertices, so it is the index of the first of the four new vertices.
            const std::uint32_t base = out.VertexCount();
            Vertex* v = out.AddVertices(4);
            // Corners run bottom-left, bottom-right, top-right, top-left. Flipping negates only
            // the positions and leaves the texture coordinates alone, which is what mirrors the
            // picture.
            const float px[4] = {xs[col], xs[c1], xs[c1], xs[col]};
            const float py[4] = {ys[row], ys[row], ys[r1], ys[r1]};
            const float pu[4] = {us[col], us[c1], us[c1], us[col]};
            const float pv[4] = {vs[row], vs[row], vs[r1], vs[r1]};
            for (int k = 0; k < 4; ++k) {
                // Flipping mirrors the quad about the pivot (the object's origin).
                const float lx = flipX ? -px[k] : px[k];
                const float ly = flipY ? -py[k] : py[k];
                const Vector3 p = world.MultiplyPoint3x4(Vector3{lx, ly, 0.0f});
                v[k] = {p.x, p.y, p.z, pu[k], pv[k], rgba};
            }
            // Two flips amount to a half turn, which leaves the winding as it was, so only a
            // single flip needs the reversed order 0, 2, 1 and 0, 3, 2.
            if (flipX != flipY) {
                // Mirrored once: keep the triangles' winding.
                std::uint32_t* i = out.AddIndices(6);
                i[0] = base;
                i[1] = base + 2;
                i[2] = base + 1;
                i[3] = base;
                i[4] = base + 3;
                i[5] = base + 2;
            } else {
                out.AddQuadIndices(base);
            }
        }
    }
}

}  // namespace engine
