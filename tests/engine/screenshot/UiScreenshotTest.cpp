// Draws a sample UI screen through the SDL2 + OpenGL backend and checks it at probe points: a
// panel with text in two sizes, a sliced button, a radial fill and a scroll list clipped to its
// viewport. The picture is written as engine_ui_screenshot.png for a person to look at.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Sprite.h"
#include "engine/Transform.h"
#include "engine/screenshot/ScreenshotSupport.h"
#include "engine/text/TextLayout.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"

namespace engine::ui {
namespace {

using namespace screenshot;

RectTransform& Element(const char* name, Transform& parent, Vector2 size, Vector2 centre) {
    GameObject& object = GameObject::Create(name);
    object.GetTransform().SetParent(&parent, false);
    RectTransform& rect = EnsureRectTransform(object);
    rect.SetAnchors({0, 0}, {0, 0});
    rect.SetSizeDelta(size);
    rect.SetAnchoredPosition(centre);
    return rect;
}

Image& Box(const char* name, Transform& parent, Vector2 size, Vector2 centre, Color color) {
    Image& image = Element(name, parent, size, centre).GetGameObject().AddComponent<Image>();
    image.color = color;
    return image;
}

Color PixelAt(const std::vector<std::uint8_t>& pixels, int x, int y) {
    const std::uint8_t* p = &pixels[(static_cast<std::size_t>(y) * Width + static_cast<std::size_t>(x)) * 4];
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, 1.0f};
}

// Pixels in the box [x0, x1) x [y0, y1) brighter than 0.8 in every channel.
int BrightPixels(const std::vector<std::uint8_t>& pixels, int x0, int y0, int x1, int y1) {
    int n = 0;
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            const Color c = PixelAt(pixels, x, y);
            n += c.r > 0.8f && c.g > 0.8f && c.b > 0.8f ? 1 : 0;
        }
    }
    return n;
}

TEST(UiScreenshotTest, SampleScreenMatchesAtProbePoints) {
    OPEN_WINDOW_OR_SKIP(window, std::make_unique<UiSystem>());
    auto font = Font::Load("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
    ASSERT_NE(font, nullptr);

    GameObject& cameraObject = GameObject::Create("Main Camera");
    cameraObject.SetTag("MainCamera");
    cameraObject.GetTransform().SetPosition({0, 0, -10});
    Camera& camera = cameraObject.AddComponent<Camera>();
    camera.backgroundColor = {0.1f, 0.1f, 0.2f, 1.0f};

    GameObject& canvasObject = GameObject::Create("Canvas");
    EnsureRectTransform(canvasObject);
    canvasObject.AddComponent<Canvas>();
    Transform& root = canvasObject.GetTransform();

    // Panel with a title and a body text (children's positions are from the panel's corner).
    Image& panel = Box("Panel", root, {280, 320}, {160, 180}, {0.3f, 0.3f, 0.3f, 1});
    auto label = [&](const char* name, int size, Vector2 centre, const char* text) {
        Text& t = Element(name, panel.GetTransform(), {260, 50}, centre).GetGameObject().AddComponent<Text>();
        t.settings.font = font;
        t.settings.fontSize = size;
        t.settings.alignment = TextAnchor::MiddleCenter;
        t.SetText(text);
        return &t;
    };
    label("Title", 32, {140, 280}, "Skyrend");
    label("Body", 16, {140, 220}, "Ready for <b>launch</b>");

    // Sliced button: a 12 px sprite with a 4 px blue border around magenta.
    auto framed = FramedTexture();
    Image& button = Box("Button", panel.GetTransform(), {200, 60}, {140, 60}, Color::White());
    button.sprite = Sprite::Create(framed, {0, 0, 12, 12}, {0.5f, 0.5f}, 100.0f, {4, 4, 4, 4});
    button.type = Image::Type::Sliced;

    // A quarter radial fill from the bottom, clockwise: the bottom-left quadrant.
    Image& fill = Box("Radial", root, {100, 100}, {400, 270}, Color::Green());
    fill.type = Image::Type::Filled;
    fill.fillMethod = Image::FillMethod::Radial360;
    fill.SetFillAmount(0.25f);

    // A scroll list: six 40 px rows from the viewport's top, clipped to 140 px.
    Image& viewport = Box("Viewport", root, {200, 140}, {500, 120}, {0.2f, 0.2f, 0.2f, 1});
    viewport.GetGameObject().AddComponent<Mask>();
    GameObject& contentObject = GameObject::Create("Content");
    contentObject.GetTransform().SetParent(&viewport.GetTransform(), false);
    RectTransform& content = EnsureRectTransform(contentObject);
    content.SetAnchors({0, 1}, {1, 1});
    content.SetPivot({0.5f, 1});
    content.SetSizeDelta({0, 240});
    auto& rows = contentObject.AddComponent<VerticalLayoutGroup>();
    rows.childForceExpandHeight = false;
    for (int i = 0; i < 6; ++i) {
        GameObject& row = GameObject::Create("Row");
        row.GetTransform().SetParent(&content.GetTransform(), false);
        EnsureRectTransform(row);
        row.AddComponent<Image>().color = i % 2 == 0 ? Color::Red() : Color{1, 1, 0, 1};
        row.AddComponent<LayoutElement>().preferredHeight = 40;
    }
    viewport.GetGameObject().AddComponent<ScrollRect>().content = &content;

    window.engine->Step(1.0f / 60.0f);
    const std::vector<std::uint8_t> pixels = Capture(window);
    Save(pixels, "engine_ui_screenshot.png");

    struct Probe {
        const char* what;
        int x, y;
        Color expected;
    };
    const Probe probes[] = {
        {"panel", 40, 300, {0.3f, 0.3f, 0.3f, 1}},
        {"button centre", 160, 80, {1, 0, 1, 1}},
        {"button border", 62, 80, Color::Blue()},
        {"radial fill, bottom-left quadrant", 380, 250, Color::Green()},
        {"radial fill, top-right left open", 420, 290, {0.1f, 0.1f, 0.2f, 1}},
        {"first row", 500, 170, Color::Red()},
        {"second row", 500, 130, {1, 1, 0, 1}},
        {"fourth row, visible part", 500, 60, {1, 1, 0, 1}},
        {"fourth row, clipped below the viewport", 500, 40, {0.1f, 0.1f, 0.2f, 1}},
        {"sixth row, clipped", 500, 5, {0.1f, 0.1f, 0.2f, 1}},
        {"background", 620, 340, {0.1f, 0.1f, 0.2f, 1}},
    };
    constexpr float Tolerance = 24.0f / 255.0f;
    for (const Probe& probe : probes) {
        const Color got = PixelAt(pixels, probe.x, probe.y);
        EXPECT_NEAR(got.r, probe.expected.r, Tolerance) << probe.what;
        EXPECT_NEAR(got.g, probe.expected.g, Tolerance) << probe.what;
        EXPECT_NEAR(got.b, probe.expected.b, Tolerance) << probe.what;
    }
    // Both texts drew white glyphs; the larger one covers more pixels.
    const int title = BrightPixels(pixels, 30, 275, 290, 325);
    const int body = BrightPixels(pixels, 30, 225, 290, 255);
    EXPECT_GT(title, 200);
    EXPECT_GT(body, 50);
    EXPECT_GT(title, body);
}

}  // namespace
}  // namespace engine::ui
