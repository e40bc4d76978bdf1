// The game's typeface at the sizes the HUD and the menus use, drawn through the SDL2 + OpenGL backend on a
// canvas scaled as the menus' (1920 x 1080 reference) at 1280 x 720 and 2560 x 1440: regular and bold,
// Latin and the right-to-left test language. Each label's box must show ink whose height follows the size,
// a bold label more ink than its regular twin, and the large Latin labels sharp edges: drawn at the
// screen's pixel size on its pixel grid, not a bitmap of another size stretched. The pictures are written
// as engine_text_sizes_<width>x<height>.png for a person to look at.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "BuildPaths.h"
#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/screenshot/ScreenshotSupport.h"
#include "engine/text/TextLayout.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "support/EngineTestSupport.h"

namespace engine::ui {
namespace {

using namespace screenshot;

constexpr Color Background{0.08f, 0.1f, 0.16f, 1.0f};
constexpr Vector2 Reference{1920.0f, 1080.0f};
constexpr int Sizes[] = {14, 18, 24, 32, 48, 64};

struct Style {
    const char* name;
    bool bold;
    const char* text;
};
// Latin with caps and descenders; the test language's "round over" in display order.
const Style Styles[] = {
    {"Latin regular", false, "Round Hg"},
    {"Latin bold", true, "Round Hg"},
    {"Hebrew regular", false, "רמגנ בוביסה"},
    {"Hebrew bold", true, "רמגנ בוביסה"},
};
constexpr float ColumnWidth = 460.0f;

// A label's box in canvas units (from the bottom-left) and what the screen shows in it.
struct Label {
    int size;
    const Style* style;
    Rect box;
    int inkHeight = 0;  // screen rows between the lowest and the highest inked pixel
    float ink = 0.0f;   // summed brightness above the background
    // Along the box's screen rows, the steps between a background pixel and a full-colour one, and how
    // many of them pass through at most one partly inked pixel.
    int edges = 0;
    int sharpEdges = 0;
};

std::vector<Label> Place() {
    std::vector<Label> labels;
    float top = Reference.y - 40.0f;
    for (const int size : Sizes) {
        const float height = static_cast<float>(size) * 1.5f;
        for (std::size_t column = 0; column < std::size(Styles); ++column) {
            labels.push_back({size, &Styles[column],
                              Rect{20.0f + static_cast<float>(column) * ColumnWidth, top - height,
                                   ColumnWidth - 20.0f, height}});
        }
        top -= height + 24.0f;
    }
    return labels;
}

void Measure(Label& label, const std::vector<std::uint8_t>& pixels, int width, int height, float scale) {
    const int x0 = std::max(0, static_cast<int>(label.box.x * scale));
    const int y0 = std::max(0, static_cast<int>(label.box.y * scale));
    const int x1 = std::min(width, static_cast<int>((label.box.x + label.box.width) * scale));
    const int y1 = std::min(height, static_cast<int>((label.box.y + label.box.height) * scale));
    int low = height;
    int high = -1;
    const float background = (Background.r + Background.g + Background.b) / 3.0f;
    for (int y = y0; y < y1; ++y) {
        // The last pixel that was background (-1) or full colour (1), and where it was.
        int lastState = 0;
        int lastAt = 0;
        for (int x = x0; x < x1; ++x) {
            const std::uint8_t* p = &pixels[(static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                                             static_cast<std::size_t>(x)) *
                                            4];
            const float above = (p[0] + p[1] + p[2]) / (3.0f * 255.0f) - background;
            const float coverage = above / (1.0f - background);
            const int state = coverage <= 0.1f ? -1 : coverage >= 0.9f ? 1 : 0;
            if (state != 0) {
                if (lastState != 0 && state != lastState) {
                    ++label.edges;
                    label.sharpEdges += x - lastAt - 1 <= 1 ? 1 : 0;
                }
                lastState = state;
                lastAt = x;
            }
            if (above <= 0.0f) continue;
            label.ink += above;
            if (above > 0.25f) {
                low = std::min(low, y);
                high = std::max(high, y);
            }
        }
    }
    label.inkHeight = high < 0 ? 0 : high - low + 1;
}

TEST(TextSizesScreenshotTest, EverySizeInksItsBoxInProportionAndBoldInksMore) {
    // The faces the content tool published, as the installed game reads them.
    test::ScopedEnv content{"SKYREND_CONTENT_DIR",
                            (std::filesystem::path(SKYREND_GENERATED_CONTENT_DIR) / "Offline").string()};
    const std::shared_ptr<Font> font = Font::Default();
    ASSERT_NE(font, nullptr);
    ASSERT_NE(font->BoldPath(), "") << "the shipped bold face is drawn, not an emboldened regular";

    for (const auto& [width, height] : {std::pair{1280, 720}, std::pair{2560, 1440}}) {
        SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
        std::string error;
        auto backend = SdlBackend::Create({"Skyrend text sizes", width, height, false}, error);
        SKIP_WITHOUT_DISPLAY(backend, "No display could be made (" + error + "); run under xvfb-run");
        SdlBackend& sdl = *backend;
        EngineConfig config;
        config.backend = std::move(backend);
        config.ui = std::make_unique<UiSystem>();
        Engine engine(std::move(config));

        GameObject& cameraObject = GameObject::Create("Main Camera");
        cameraObject.SetTag("MainCamera");
        cameraObject.GetTransform().SetPosition({0, 0, -10});
        cameraObject.AddComponent<Camera>().backgroundColor = Background;

        GameObject& canvasObject = GameObject::Create("Canvas");
        EnsureRectTransform(canvasObject);
        canvasObject.AddComponent<Canvas>();
        auto& scaler = canvasObject.AddComponent<CanvasScaler>();
        scaler.referenceResolution = Reference;
        scaler.matchWidthOrHeight = 1.0f;
        const float scale = scaler.ComputeScaleFactor(width, height);

        std::vector<Label> labels = Place();
        for (const Label& label : labels) {
            GameObject& object = GameObject::Create("Label");
            object.GetTransform().SetParent(&canvasObject.GetTransform(), false);
            RectTransform& rect = EnsureRectTransform(object);
            rect.SetAnchors({0, 0}, {0, 0});
            rect.SetSizeDelta({label.box.width, label.box.height});
            rect.SetAnchoredPosition({label.box.x + label.box.width / 2, label.box.y + label.box.height / 2});
            Text& text = object.AddComponent<Text>();
            text.settings.font = font;
            text.settings.fontSize = label.size;
            text.settings.alignment = TextAnchor::MiddleLeft;
            text.settings.horizontalOverflow = HorizontalWrapMode::Overflow;
            text.SetText(label.style->bold ? std::string("<b>") + label.style->text + "</b>"
                                           : label.style->text);
        }

        engine.Step(1.0f / 60.0f);
        const std::vector<std::uint8_t> pixels = CaptureFrame(
            sdl, [&engine] { engine.Step(1.0f / 60.0f); }, width, height);
        ASSERT_EQ(pixels.size(), static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
        const std::string name =
            "engine_text_sizes_" + std::to_string(width) + "x" + std::to_string(height) + ".png";
        SavePng(pixels, width, height, std::filesystem::current_path() / name);
        std::printf("screenshot written to %s\n", (std::filesystem::current_path() / name).string().c_str());

        std::map<std::pair<int, std::string>, const Label*> byStyle;
        for (Label& label : labels) {
            Measure(label, pixels, width, height, scale);
            byStyle[{label.size, label.style->name}] = &label;
        }
        for (const Style& style : Styles) {
            SCOPED_TRACE(style.name);
            // Ink height per screen pixel of font size, against the 32 px label's.
            const Label& reference = *byStyle.at({32, style.name});
            const float referenceRatio = static_cast<float>(reference.inkHeight) / (32.0f * scale);
            EXPECT_GT(referenceRatio, 0.5f);
            EXPECT_LT(referenceRatio, 1.2f);
            int previous = 0;
            for (const int size : Sizes) {
                SCOPED_TRACE(size);
                const Label& label = *byStyle.at({size, style.name});
                EXPECT_GT(label.ink, 0.1f * static_cast<float>(size * size) * scale * scale)
                    << "the box shows ink";
                EXPECT_GT(label.inkHeight, previous) << "a larger size inks taller";
                const float ratio = static_cast<float>(label.inkHeight) / (static_cast<float>(size) * scale);
                EXPECT_NEAR(ratio, referenceRatio, 0.25f * referenceRatio) << "ink height follows the size";
                previous = label.inkHeight;
            }
        }
        // Stems and bowls of the large Latin labels step from background to full colour through at most one
        // partly inked pixel (a bitmap stretched from another size blurs most edges over two or more).
        for (const char* style : {"Latin regular", "Latin bold"}) {
            SCOPED_TRACE(style);
            const Label& large = *byStyle.at({64, style});
            ASSERT_GT(large.edges, 100);
            EXPECT_GT(static_cast<float>(large.sharpEdges), 0.75f * static_cast<float>(large.edges))
                << large.sharpEdges << " of " << large.edges << " edges sharp";
        }
        for (const int size : Sizes) {
            SCOPED_TRACE(size);
            for (std::size_t regular = 0; regular < std::size(Styles); regular += 2) {
                const Label& plain = *byStyle.at({size, Styles[regular].name});
                const Label& bold = *byStyle.at({size, Styles[regular + 1].name});
                EXPECT_GT(bold.ink, plain.ink * 1.1f) << Styles[regular + 1].name << " inks more";
            }
        }
    }
}

}  // namespace
}  // namespace engine::ui
