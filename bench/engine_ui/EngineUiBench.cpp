// Layout and draw-list build of one screen of 500 widgets: 50 rows in a vertical group, each a
// horizontal group of an icon, a sliced button, three labels (the fixed test font) and four
// images; the rows sit in a masked scroll viewport. Headless: no GPU work is timed.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Sprite.h"
#include "engine/Texture.h"
#include "engine/Transform.h"
#include "engine/headless/HeadlessBackend.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"

namespace {

using namespace engine;
using namespace engine::ui;

// The object is parented before its rect is ensured and sized, and the returned reference belongs
// to that object, so callers reach back through GetGameObject() to add components.
RectTransform& Child(const std::string& name, Transform& parent, Vector2 size) {
    GameObject& object = GameObject::Create(name);
    object.GetTransform().SetParent(&parent, false);
    RectTransform& rect = EnsureRectTransform(object);
    rect.SetSizeDelta(size);
    return rect;
}

// Creates objects until the count reaches exactly 500 and returns that count. A null font is
// accepted: the label cells then become plain images, so the total stays 500 but the vertices and
// draw items measured are those of another screen.
int BuildScreen(const std::shared_ptr<Font>& font) {
    auto texture = std::make_shared<Texture2D>(64, 64);
    auto sliced = Sprite::Create(texture, {0, 0, 64, 64}, {0.5f, 0.5f}, 100.0f, {16, 16, 16, 16});
    GameObject& canvasObject = GameObject::Create("Canvas");
    EnsureRectTransform(canvasObject);
    canvasObject.AddComponent<Canvas>();
    canvasObject.AddComponent<GraphicRaycaster>();
    int widgets = 0;
    RectTransform& view = Child("Viewport", canvasObject.GetTransform(), {1600, 900});
    view.GetGameObject().AddComponent<Image>();
    view.GetGameObject().AddComponent<Mask>();
    RectTransform& content = Child("Content", view.GetTransform(), {0, 0});
    // Both anchors lie on the parent's top edge, from its left to its right corner. With a zero
    // size delta the content is as wide as the viewport, and the top pivot makes the fitted height
    // grow downwards.
    content.SetAnchors({0, 1}, {1, 1});
    content.SetPivot({0.5f, 1});
    auto& list = content.GetGameObject().AddComponent<VerticalLayoutGroup>();
    list.spacing = 4;
    list.childForceExpandHeight = false;
    content.GetGameObject().AddComponent<ContentSizeFitter>().verticalFit =
        ContentSizeFitter::FitMode::PreferredSize;
    view.GetGameObject().AddComponent<ScrollRect>().content = &content;
    // Canvas, viewport and content count as the first three widgets.
    widgets += 3;
    // A full row adds ten widgets, itself and nine cells. From 3, 49 full rows reach 493; the
    // fiftieth row makes 494 and its cell loop stops after six cells, at 500.
    for (int r = 0; widgets < 500; ++r) {
        RectTransform& row = Child("Row" + std::to_string(r), content.GetTransform(), {0, 0});
        row.GetGameObject().AddComponent<Image>();
        // 48 is the 40 unit cell plus 4 of padding above and below. Fifty such rows with 49 gaps
        // of 4 come to 2596 units, well over the 900 of the viewport, so most of the list lies
        // outside the mask.
        row.GetGameObject().AddComponent<LayoutElement>().preferredHeight = 48;
        auto& group = row.GetGameObject().AddComponent<HorizontalLayoutGroup>();
        group.padding = {8, 8, 4, 4};
        group.spacing = 6;
        ++widgets;
        for (int c = 0; c < 9 && widgets < 500; ++c, ++widgets) {
            RectTransform& cell = Child("Cell", row.GetTransform(), {40, 40});
            if (c >= 2 && c < 5 && font) {
                Text& label = cell.GetGameObject().AddComponent<Text>();
                label.settings.font = font;
                label.settings.fontSize = 18;
                // The number differs for each label, as in row 2, cell 3, which shows 21, so no
                // two labels share the same string.
                label.SetText("Item <color=#FFCC00>" + std::to_string(r * 9 + c) + "</color>");
            } else {
                Image& image = cell.GetGameObject().AddComponent<Image>();
                if (c == 1) {
                    image.sprite = sliced;
                    image.type = Image::Type::Sliced;
                    cell.GetGameObject().AddComponent<Button>().targetGraphic = &image;
                }
            }
        }
    }
    return widgets;
}

void BM_UiLayoutAndDrawList500Widgets(benchmark::State& state) {
    EngineConfig config;
    config.backend = std::make_unique<HeadlessBackend>(HeadlessBackend::Options{1920, 1080, true});
    auto ui = std::make_unique<UiSystem>();
    // Taken before ownership moves into the config and then the engine; moving a unique_ptr leaves
    // the object at its address, so the pointer still serves the timed loop.
    UiSystem* system = ui.get();
    config.ui = std::move(ui);
    Engine engine(std::move(config));
    const int widgets = BuildScreen(Font::Load("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"));
    engine.Step(1.0f / 60.0f);  // warm-up: atlases and buffers grow once
    for (auto _ : state) {
        // Called directly rather than through engine.Step, so the rest of a frame stays out of the
        // timing. The size matches the headless display.
        system->BuildAll(1920, 1080);
        benchmark::ClobberMemory();
    }
    std::size_t vertices = 0;
    std::size_t draws = 0;
    // Read once after timing, so the counters describe the last build and not a sum over
    // iterations. A canvas without a draw list adds nothing.
    for (Canvas* canvas : system->Canvases()) {
        if (const CanvasDrawList* list = system->DrawList(*canvas)) {
            vertices += list->vertices.size();
            draws += list->items.size();
        }
    }
    state.counters["widgets"] = widgets;
    state.counters["vertices"] = static_cast<double>(vertices);
    state.counters["draw_items"] = static_cast<double>(draws);
}
BENCHMARK(BM_UiLayoutAndDrawList500Widgets)->Unit(benchmark::kMicrosecond);

}  // namespace
