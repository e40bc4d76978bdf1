/*
 * Turns the registered canvases into draw lists once they are laid out, and hands those lists to
 * the renderer. Each canvas has a slot holding its list; a build pass places the root, runs the
 * layout and walks the tree, and rendering later sorts the filled slots and records one geometry
 * pass for each. The tree walk carries group alpha, mask depth and a clip box down by value, so
 * siblings cannot affect one another. Platform events are gathered separately, with the frame's
 * text collected before the event system runs.
 */
#include "engine/ui/UiSystem.h"

#include <algorithm>
#include <functional>

#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Material.h"
#include "engine/Renderer.h"
#include "engine/Transform.h"
#include "engine/detail/RenderSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

// Walks a canvas's tree in draw order (parents before children, siblings in order) and fills
// its draw list.
class CanvasBuilder {
public:
    CanvasBuilder(CanvasDrawList& list, UiMesh& mesh) : _list(list), _mesh(mesh) {}

    void Build(Canvas& canvas) {
        _list.Clear();
        _depth = 0;
        // The root starts with default group values, mask depth 0 and no clip box.
        Visit(canvas.GetTransform(), GroupState{}, 0, std::nullopt);
    }

private:
    static constexpr std::uint8_t CompareAlways = 8;
    static constexpr std::uint8_t CompareEqual = 3;
    static constexpr std::uint8_t OpKeep = 0;
    static constexpr std::uint8_t OpIncrement = 3;
    static constexpr std::uint8_t OpDecrement = 4;

    void Visit(Transform& node, GroupState group, int maskDepth, std::optional<Rect> clip) {
        GameObject& object = node.GetGameObject();
        // An inactive object hides its whole subtree, whereas a disabled graphic further down
        // loses only its own drawing and its children are still visited.
        if (!object.ActiveInHierarchy()) {
            return;
        }
        // Two passes over the groups: the reset has to come before any multiplication, or a group
        // on this object listed ahead of the one that ignores its parents would lose its share.
        // With a parent alpha of 0.5 and an own alpha of 0.8 the result is 0.4, or 0.8 when
        // parents are ignored.
        bool reset = false;
        object.ForEachComponent<CanvasGroup>([&](CanvasGroup& g) {
            if (!g.IsEnabled()) {
                return;
            }
            if (g.ignoreParentGroups) {
                reset = true;
            }
        });
        if (reset) {
            group = GroupState{};
        }
        object.ForEachComponent<CanvasGroup>([&](CanvasGroup& g) {
            if (g.IsEnabled()) {
                group.alpha *= g.alpha;
                group.interactable = group.interactable && g.interactable;
                group.blocksRaycasts = group.blocksRaycasts && g.blocksRaycasts;
            }
        });

        Graphic* graphic = object.GetComponent<Graphic>();
        if (graphic != nullptr && !graphic->IsEnabled()) {
            graphic = nullptr;
        }
        const Mask* mask = object.GetComponent<Mask>();
        // A mask needs an enabled graphic on the same object, since that graphic's shape is what
        // gets written to the stencil.
        const bool masking = mask != nullptr && mask->IsEnabled() && graphic != nullptr;
        StencilState stencil;
        // Inside masks, content draws only where the stencil equals the number of masks around it.
        // At depth 0 the default state stays.
        if (maskDepth > 0) {
            stencil = {static_cast<std::uint8_t>(maskDepth), CompareEqual, OpKeep, 255, 255};
        }
        Matrix4x4 world;
        if (graphic != nullptr) {
            const Transform& t = graphic->GetTransform();
            world = Matrix4x4::TRS(t.GetPosition(), t.GetRotation(), t.GetLossyScale());
            // Depth counts up in draw order, so a higher number lies in front. The graphic is
            // listed even if it is invisible and emits no quads, together with its group's raycast
            // flag and clip box.
            graphic->_depth = _depth++;
            _list.graphics.push_back(
                {graphic, group.blocksRaycasts, clip.has_value(), clip.value_or(Rect{})});
            if (masking) {
                // Where the stencil holds this depth, count it up: children draw inside it.
                const StencilState write{static_cast<std::uint8_t>(maskDepth), CompareEqual, OpIncrement, 255,
                                         255};
                // A hidden mask graphic is emitted with alpha 0 instead of being skipped, because
                // its quads must still reach the stencil. Culling is off so that this write and
                // its undo always come as a pair.
                Emit(*graphic, world, group.alpha * (mask->showMaskGraphic ? 1.0f : 0.0f), write, clip,
                     false);
            } else if (!graphic->IsInvisible()) {
                Emit(*graphic, world, group.alpha, stencil, clip, graphic->CullsOutsideMask());
            }
        }
        std::optional<Rect> childClip = clip;
        int childDepth = maskDepth;
        if (masking) {
            childDepth = maskDepth + 1;
            // The clip box is the upright bounding box of the mask's rect, so it may be larger
            // than the masked shape; the stencil does the exact cut. Nested masks shrink it to the
            // overlap.
            const Rect own = Bounds2D(graphic->Rect(), world);
            childClip = clip ? Intersect(*clip, own) : own;
        }
        for (std::size_t i = 0; i < node.ChildCount(); ++i) {
            Visit(node.GetChild(i), group, childDepth, childClip);
        }
        if (masking) {
            // Undo the mask's count so later siblings see the stencil as before.
            const StencilState undo{static_cast<std::uint8_t>(maskDepth + 1), CompareEqual, OpDecrement, 255,
                                    255};
            // The same shape goes out again after the children. For an outermost mask the count
            // goes from 0 to 1, children test for 1, and this step takes it back to 0; a mask
            // nested in it does the same between 1 and 2.
            Emit(*graphic, world, 0.0f, undo, clip, false);
        }
    }

    static Rect Bounds2D(const RectTransform& rect, const Matrix4x4& world) {
        const auto corners = rect.GetLocalCorners();
        // The start values lie far outside any expected coordinate, so the first corner replaces
        // all four.
        float minX = 1e30f;
        float minY = 1e30f;
        float maxX = -1e30f;
        float maxY = -1e30f;
        for (const Vector3& c : corners) {
            const Vector3 p = world.MultiplyPoint3x4(c);
            minX = std::min(minX, p.x);
            minY = std::min(minY, p.y);
            maxX = std::max(maxX, p.x);
            maxY = std::max(maxY, p.y);
        }
        return {minX, minY, maxX - minX, maxY - minY};
    }

    // An RGBA8 colour times a tint and an alpha.
    static std::uint32_t Scale(std::uint32_t rgba, Color tint, float alpha) {
        auto channel = [&](int shift, float k) {
            // Adding 0.5 before the cast rounds to nearest: 255 at factor 0.5 is 127.5, which
            // becomes 128. The factor is clamped, so a tint can darken but never brighten.
            const float v = static_cast<float>((rgba >> shift) & 0xffu) * std::clamp(k, 0.0f, 1.0f);
            return std::min(static_cast<std::uint32_t>(v + 0.5f), 255u) << shift;
        };
        return channel(0, tint.r) | channel(8, tint.g) | channel(16, tint.b) | channel(24, tint.a * alpha);
    }

    static Rect Intersect(Rect a, Rect b) {
        const float x = std::max(a.x, b.x);
        const float y = std::max(a.y, b.y);
        const float xMax = std::min(a.XMax(), b.XMax());
        const float yMax = std::min(a.YMax(), b.YMax());
        // Rects that do not meet give a size of zero, not a negative one: spans 0 to 10 and 20 to
        // 30 yield x = 20 and width 0.
        return {x, y, std::max(0.0f, xMax - x), std::max(0.0f, yMax - y)};
    }

    void Emit(const Graphic& graphic, const Matrix4x4& world, float alpha, StencilState stencil,
              const std::optional<Rect>& clip, bool cull) {
        // The mesh is scratch space shared by all graphics, so it must be emptied before each one
        // fills it.
        _mesh.Clear();
        graphic.PopulateMesh(_mesh);
        if (_mesh.indices.empty()) {
            return;
        }
        // The mesh's indices count from its own first vertex; this offset moves them to where its
        // vertices start in the canvas's list.
        const auto base = static_cast<std::uint32_t>(_list.vertices.size());
        const Color tint = graphic.tint;
        const bool tinted = tint.r != 1.0f || tint.g != 1.0f || tint.b != 1.0f || tint.a != 1.0f;
        float minX = 1e30f;
        float minY = 1e30f;
        float maxX = -1e30f;
        float maxY = -1e30f;
        for (Vertex v : _mesh.vertices) {
            const Vector3 p = world.MultiplyPoint3x4({v.x, v.y, v.z});
            v.x = p.x;
            v.y = p.y;
            v.z = p.z;
            minX = std::min(minX, p.x);
            minY = std::min(minY, p.y);
            maxX = std::max(maxX, p.x);
            maxY = std::max(maxY, p.y);
            if (alpha < 1.0f || tinted) {
                v.color = Scale(v.color, tint, alpha);
            }
            _list.vertices.push_back(v);
        }
        if (cull && clip &&
            (maxX < clip->x || minX > clip->XMax() || maxY < clip->y || minY > clip->YMax())) {
            // The bounds are known only after the vertices were transformed and appended, so a
            // culled graphic takes them back out. No index refers to them yet.
            _list.vertices.resize(base);
            return;
        }
        const Material& material = graphic.MaterialForRendering();
        const std::size_t spanCount = std::max<std::size_t>(_mesh.spans.size(), 1);
        // A mesh without spans is drawn as one run with the graphic's main texture. Otherwise a
        // span ends where the next begins: starts at 0 and 6 with 18 indices give 0 to 6 and 6 to
        // 18.
        for (std::size_t s = 0; s < spanCount; ++s) {
            const bool spans = !_mesh.spans.empty();
            const std::uint32_t first = spans ? _mesh.spans[s].firstIndex : 0;
            const std::uint32_t end = spans && s + 1 < _mesh.spans.size()
                                          ? _mesh.spans[s + 1].firstIndex
                                          : static_cast<std::uint32_t>(_mesh.indices.size());
            if (end <= first) {
                continue;
            }
            const Texture* texture = spans ? _mesh.spans[s].texture : graphic.MainTexture();
            DrawItem* item = nullptr;
            if (!_list.items.empty()) {
                DrawItem& last = _list.items.back();
                // Only the last item may be extended, as joining an earlier one would change the
                // draw order. Its indices end where the list ends, so appending keeps them in one
                // run. Materials are matched by address, so equal but separate ones split the
                // batch.
                if (last.texture == texture && last.material == &material && last.stencil == stencil) {
                    item = &last;
                }
            }
            if (item == nullptr) {
                DrawItem fresh;
                fresh.kind = DrawKind::Quad;
                fresh.object = &graphic.GetGameObject();
                fresh.sortingLayer = SortingLayer::NameToID("UI");
                fresh.material = &material;
                fresh.shader = &material.GetShader();
                fresh.renderQueue = material.GetRenderQueue();
                fresh.texture = texture;
                fresh.stencil = stencil;
                fresh.color = graphic.color;
                fresh.firstVertex = 0;
                fresh.firstIndex = static_cast<std::uint32_t>(_list.indices.size());
                _list.items.push_back(fresh);
                item = &_list.items.back();
            }
            for (std::uint32_t k = first; k < end; ++k) {
                _list.indices.push_back(base + _mesh.indices[k]);
            }
            // Counted from the item's first index, so this holds for a fresh item and an extended
            // one alike. The vertex range runs from 0 to the list's current end because indices
            // are relative to the whole list.
            item->indexCount = static_cast<std::uint32_t>(_list.indices.size()) - item->firstIndex;
            item->vertexCount = static_cast<std::uint32_t>(_list.vertices.size());
        }
    }

    CanvasDrawList& _list;
    UiMesh& _mesh;
    int _depth = 0;
};

UiSystem::UiSystem() = default;
UiSystem::~UiSystem() = default;

UiSystem* UiSystem::Current() {
    Engine* engine = Engine::Current();
    // Null without a running engine, and also when the engine's UI is of another type.
    return engine != nullptr ? dynamic_cast<UiSystem*>(engine->Ui()) : nullptr;
}

void UiSystem::Register(Canvas& canvas) {
    // Registering twice is harmless: a canvas keeps one entry and one slot.
    if (std::find(_canvases.begin(), _canvases.end(), &canvas) == _canvases.end()) {
        _canvases.push_back(&canvas);
        _slots.push_back({&canvas, {}});
    }
}

void UiSystem::Unregister(Canvas& canvas) {
    std::erase(_canvases, &canvas);
    std::erase_if(_slots, [&](const Slot& slot) { return slot.canvas == &canvas; });
    // The order list holds pointers to slots, which the erase above may have moved or destroyed.
    _order.clear();
}

const CanvasDrawList* UiSystem::DrawList(const Canvas& canvas) const {
    for (const Slot& slot : _slots) {
        if (slot.canvas == &canvas) {
            // The pointer leads into the slot itself, so it must not be kept after the canvas is
            // unregistered.
            return &slot.list;
        }
    }
    return nullptr;
}

void UiSystem::ProcessEvents(std::span<const PlatformEvent> events) {
    _events.assign(events.begin(), events.end());
    _frameText.clear();
    for (const PlatformEvent& e : events) {
        if (e.type == PlatformEvent::Type::TextInput) {
            _frameText += e.text;
            // Committed text ends the composition, so an editing event followed by an input event
            // leaves only the frame text. An unfinished composition carries over to the next
            // frame, unlike the frame text.
            _composition.clear();
        } else if (e.type == PlatformEvent::Type::TextEditing) {
            _composition = e.text;
        }
    }
    if (_eventSystem != nullptr && _eventSystem->IsAlive() && _eventSystem->IsActiveAndEnabled()) {
        _eventSystem->Process();
    }
}

void UiSystem::Layout() {
    Engine* engine = Engine::Current();
    if (engine == nullptr) {
        return;
    }
    BuildAll(engine->Backend().Display().Width(), engine->Backend().Display().Height());
}

void UiSystem::BuildAll(int screenWidth, int screenHeight) {
    for (Slot& slot : _slots) {
        Canvas& canvas = *slot.canvas;
        // Nested canvases draw as part of their root's tree.
        if (!canvas.IsAlive() || Canvas::RootCanvasOf(canvas.GetGameObject()) != &canvas) {
            // Emptied, not just skipped, so that a list built while this canvas was a root is not
            // drawn again.
            slot.list.Clear();
            continue;
        }
        // The order matters: the root's rect must be set before the layout divides it, and the
        // draw list reads the rects the layout produced.
        canvas.PlaceRoot(screenWidth, screenHeight);
        LayoutRebuilder::ForceRebuildLayoutImmediate(canvas.Rect());
        CanvasBuilder(slot.list, _mesh).Build(canvas);
    }
}

void UiSystem::Render() {
    auto& render = detail::RenderSystem::Current();
    _order.clear();
    for (const Slot& slot : _slots) {
        if (slot.canvas->IsAlive() && !slot.list.items.empty()) {
            _order.push_back(&slot);
        }
    }
    // Camera and world canvases first (they belong to a camera's picture), then overlays; equal ones in
    // the order they were added (their slots' order, which is their addresses' order). A stable sort would
    // take a buffer from the heap every frame.
    std::sort(_order.begin(), _order.end(), [](const Slot* a, const Slot* b) {
        // A canvas without an event camera counts as an overlay, both here and in the choice of
        // matrix below.
        const bool ao = a->canvas->EventCamera() == nullptr;
        const bool bo = b->canvas->EventCamera() == nullptr;
        if (ao != bo) {
            return !ao;
        }
        if (a->canvas->sortingOrder != b->canvas->sortingOrder) {
            return a->canvas->sortingOrder < b->canvas->sortingOrder;
        }
        return std::less<const Slot*>()(a, b);
    });
    const auto w = static_cast<float>(render.ScreenWidth());
    const auto h = static_cast<float>(render.ScreenHeight());
    // Overlay coordinates are screen pixels from the bottom-left corner; the translation centres
    // them for the projection. At 1920 x 1080 the point (960, 540) moves to the origin.
    const Matrix4x4 overlay = Matrix4x4::Ortho(w * 0.5f, h * 0.5f, -1000.0f, 1000.0f) *
                              Matrix4x4::Translate({-w * 0.5f, -h * 0.5f, 0.0f});
    for (const Slot* slot : _order) {
        const Camera* camera = slot->canvas->EventCamera();
        render.RecordGeometryPass(camera, camera != nullptr ? camera->targetTexture.get() : nullptr,
                                  camera != nullptr ? camera->ViewProjection() : overlay, slot->list.items,
                                  slot->list.vertices, slot->list.indices);
    }
}

}  // namespace engine::ui
