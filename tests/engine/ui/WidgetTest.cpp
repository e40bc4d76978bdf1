/*
 * Drives text labels, a dropdown and the UI helpers through real frames, then inspects the
 * geometry, layout results, log and hook calls they leave behind. Most tests build a canvas on a
 * UiFixture, change widget state, call Frame and read back the canvas's draw list or the label's
 * layout, so nothing set on a widget should be expected in the draw list before the next Frame.
 * The text tests also wrap the font in a recorder that shares its atlases, which shows when a
 * label is laid out again and at which pixel size. Widgets belong to the fixture's scene and are
 * held here by reference.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Sprite.h"
#include "engine/SpriteRenderer.h"
#include "engine/Texture.h"
#include "engine/physics/BoxCollider.h"
#include "engine/text/TextLocalizer.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTestSupport.h"
#include "engine/ui/UiUtilities.h"
#include "support/EngineTestSupport.h"

namespace engine::ui {
namespace {

using test::UiFixture;

// The text measurements and glyph counts come from real font data, so the label tests that load
// this path need the file installed there.
const char* const TestFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// Follows a label from markup to indexed quads inside a layout group, then repeats the drawing
// with the markup escaped.
TEST(TextLabelTest, DrawsGlyphQuadsAndReportsItsPreferredSizeToLayout) {
    UiFixture ui;
    Canvas& canvas = ui.MakeCanvas();
    auto font = Font::Load(TestFont);
    ASSERT_NE(font, nullptr);
    RectTransform& row = UiFixture::MakeRect("row", canvas.GetTransform(), {600, 60});
    auto& group = row.GetGameObject().AddComponent<HorizontalLayoutGroup>();
    // With forced expansion the group could hand the label the spare part of the row's 600 units,
    // and its width would no longer equal its preferred width.
    group.childForceExpandWidth = false;
    Text& label = UiFixture::MakeGraphic<Text>("label", row.GetTransform(), {10, 10});
    label.settings.font = font;
    label.settings.fontSize = 24;
    label.SetText("Hello <color=#FF0000>red</color>");
    ui.Frame();

    const Vector2 preferred = label.GetPreferredSize();
    EXPECT_GT(preferred.x, 50.0f);
    // The label was created 10 wide, so a match here means the group resized it from the measured
    // text.
    EXPECT_NEAR(label.Rect().GetRect().width, preferred.x, 1e-3f);
    const CanvasDrawList* list = ui.Ui().DrawList(canvas);
    ASSERT_NE(list, nullptr);
    ASSERT_FALSE(list->items.empty());
    // "Hello" and "red": eight glyphs with ink, six indices each, drawn from the atlas page.
    std::uint32_t indices = 0;
    // Counts across all items, because the glyphs need not sit in one draw. The space adds no
    // indices: 5 + 3 glyphs at 6 indices each make 48.
    for (const DrawItem& item : list->items) {
        indices += item.indexCount;
        EXPECT_NE(item.texture, nullptr);
    }
    EXPECT_EQ(indices, 8u * 6u);
    // The red run is red.
    const Vertex& last = list->vertices[list->indices.back()];
    // Red is the lowest byte of the packed colour and green the next one up. The last index
    // belongs to the final glyph, which lies inside the colour run.
    EXPECT_EQ(last.color & 0xffu, 255u);
    EXPECT_EQ((last.color >> 8) & 0xffu, 0u);

    // Player text escaped before it is pasted in shows as typed: no red, the tag's characters drawn.
    label.SetText(EscapeMarkup("<color=red>x</color>"));
    ui.Frame();
    // Reads through the pointer taken before the second Frame, so it relies on the canvas
    // refilling the same list. Green tells the cases apart: 255 for the label's white, 0 for a
    // glyph drawn red.
    for (std::uint32_t i : list->indices) {
        EXPECT_EQ((list->vertices[i].color >> 8) & 0xffu, 255u);
    }
}

// Covers the whole life of a term binding: first read at bind time, second read on the language
// event, and unsubscription when the label goes.
TEST(TextLabelTest, ALanguageSwitchReReadsBoundLabels) {
    UiFixture ui;
    Canvas& canvas = ui.MakeCanvas();
    std::string language = "en";
    // Captures the language by reference, so assigning the variable changes what the next lookup
    // returns. The label keeps its old text until LanguageChanged makes it look the term up again.
    TextLocalizer localizer([&](std::string_view key) -> std::optional<std::string> {
        if (key != "menu/play") {
            return std::nullopt;
        }
        return language == "en" ? "Play" : "Jouer";
    });
    Text& label = UiFixture::MakeGraphic<Text>("label", canvas.GetTransform(), {100, 30});
    label.BindTerm(localizer, "menu/play");
    EXPECT_EQ(label.GetText(), "Play");
    language = "fr";
    localizer.LanguageChanged();
    EXPECT_EQ(label.GetText(), "Jouer");
    // Destroys at once rather than at the end of a frame, because the subscriber count is read
    // straight afterwards with no Frame in between.
    Object::DestroyImmediate(label.GetGameObject());
    EXPECT_EQ(localizer.SubscriberCount(), 0u);
}

// A font that records the pixel sizes its atlases are asked for.
class RecordingFont final : public Font {
public:
    explicit RecordingFont(std::shared_ptr<Font> font) : _font(std::move(font)) {}
    const std::string& Path() const override { return _font->Path(); }
    const std::string& BoldPath() const override { return _font->BoldPath(); }
    // Logs the request, then forwards it, so the atlas returned is the wrapped font's own. Tests
    // can therefore ask the wrapped font for the same size and compare pages by pointer.
    GlyphAtlas& Atlas(int pixelSize, bool bold) override {
        requested.push_back(pixelSize);
        return _font->Atlas(pixelSize, bold);
    }
    const std::shared_ptr<Material>& GetMaterial() override { return _font->GetMaterial(); }
    // Kept in request order with repeats. The bold flag is not recorded, so a reader has to try
    // both weights for each size.
    std::vector<int> requested;

private:
    std::shared_ptr<Font> _font;
};

// Fixes the canvas scale to a known factor, so expected bitmap sizes are plain products: font size
// 30 at factor 1.5 asks for 45 pixels.
CanvasScaler& AddConstantScaler(Canvas& canvas, float factor) {
    auto& scaler = canvas.GetGameObject().AddComponent<CanvasScaler>();
    scaler.uiScaleMode = CanvasScaler::ScaleMode::ConstantPixelSize;
    scaler.scaleFactor = factor;
    return scaler;
}

// The tolerance absorbs float rounding: 12.0004 counts as whole, 12.3 does not. Both axes have to
// pass.
bool OnWholePixels(const Vertex& v) {
    return std::fabs(v.x - std::round(v.x)) < 1e-3f && std::fabs(v.y - std::round(v.y)) < 1e-3f;
}

// The vertices of a canvas's draws that sample one of `textures`.
std::vector<Vertex> VerticesSampling(const CanvasDrawList& list,
                                     const std::vector<std::shared_ptr<Texture2D>>& textures) {
    std::vector<Vertex> out;
    for (const DrawItem& item : list.items) {
        // Compares raw texture pointers, so identity decides and not content.
        const bool page = std::any_of(textures.begin(), textures.end(),
                                      [&](const auto& t) { return t.get() == item.texture; });
        // Testing page in the loop condition skips the entire item when its texture is not wanted.
        // Vertices are copied once per index, so a corner shared by two triangles appears twice.
        for (std::uint32_t i = item.firstIndex; page && i < item.firstIndex + item.indexCount; ++i) {
            out.push_back(list.vertices[list.indices[i]]);
        }
    }
    return out;
}

// Lays out the same label on canvases of scale 1 and 2 and compares the results. Line breaks and
// metrics must agree in canvas units, while the bitmaps must come from atlases of twice the size.
TEST(TextLabelTest, AScaledCanvasRasterisesAtItsPixelSizeAndKeepsTheCanvasUnitLayout) {
    auto font = Font::Load(TestFont);
    ASSERT_NE(font, nullptr);
    SpriteAtlas sprites;
    auto coin = Sprite::Create(std::make_shared<Texture2D>(64, 32), engine::Rect{0, 0, 64, 32});
    // The rich case finds the sprite by this name in its markup, so the two strings must stay
    // equal.
    coin->name = "Coin";
    sprites.Add(coin);
    struct Case {
        const char* name;
        const char* text;
        bool autoSize;
    };
    // Each text is long enough to wrap in the 301-wide label, which the check for more than one
    // line depends on. The rich case adds a second size and a bold run, so several atlases are in
    // play.
    const Case cases[] = {
        {"wrapped", "The quick brown fox jumps over the lazy dog beside the quiet river bank", false},
        {"auto-size", "Round over: the blue team takes the match", true},
        {"rich", "Gold <sprite name=\"Coin\"/> and <size=32>large</size> <b>bold</b> words to wrap", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UiFixture ui;
        // Gives every label its own canvas, since the scale belongs to the canvas. The offset
        // (10.3, -7.6) becomes (20.6, -15.2) at scale 2, still fractional, so landing on whole
        // pixels has to be the work of the text drawing.
        const auto label = [&](float scale, const std::shared_ptr<RecordingFont>& recording) -> Text& {
            Canvas& canvas = ui.MakeCanvas("x" + std::to_string(scale));
            AddConstantScaler(canvas, scale);
            // Off the whole-pixel grid on purpose.
            Text& text =
                UiFixture::MakeGraphic<Text>("label", canvas.GetTransform(), {301, 140}, {10.3f, -7.6f});
            text.settings.font = recording;
            text.settings.fontSize = 24;
            text.settings.autoSize = c.autoSize;
            text.settings.maxSize = 60;
            text.settings.spriteLookup = SpriteGlyphsFrom(sprites);
            text.SetText(c.text);
            return text;
        };
        // One recorder per label keeps their requests apart, while both forward to the same font
        // and so share its atlases.
        auto atOne = std::make_shared<RecordingFont>(font);
        auto atTwo = std::make_shared<RecordingFont>(font);
        const Text& one = label(1.0f, atOne);
        const Text& two = label(2.0f, atTwo);
        ui.Frame();

        const TextLayoutResult& a = one.Layout();
        const TextLayoutResult& b = two.Layout();
        EXPECT_GT(a.lineCount, 1);
        // The font size is in canvas units too. In the auto-size case this means the fitting picks
        // the same size at both scales.
        EXPECT_EQ(a.fontSize, b.fontSize);
        // The layout is measured in canvas units: the same at both scales.
        EXPECT_FLOAT_EQ(a.preferredWidth, b.preferredWidth);
        EXPECT_FLOAT_EQ(a.preferredHeight, b.preferredHeight);
        ASSERT_EQ(a.lines.size(), b.lines.size());
        for (std::size_t i = 0; i < a.lines.size(); ++i) {
            SCOPED_TRACE(i);
            // Compares where each line starts in the source string, which catches a word moving to
            // another line even if the line count stays the same.
            EXPECT_EQ(a.characters[a.lines[i].firstCharacter].byteOffset,
                      b.characters[b.lines[i].firstCharacter].byteOffset)
                << "the same line breaks";
            EXPECT_EQ(a.lines[i].characterCount, b.lines[i].characterCount);
            EXPECT_FLOAT_EQ(a.lines[i].width, b.lines[i].width);
            EXPECT_FLOAT_EQ(a.lines[i].baseline, b.lines[i].baseline);
        }
        // Glyphs drawn from bitmaps of another size land where the plain ones do, within a pixel.
        ASSERT_EQ(a.quads.size(), b.quads.size());
        for (std::size_t i = 0; i < a.quads.size(); ++i) {
            SCOPED_TRACE("glyph " + std::to_string(i));
            EXPECT_EQ(a.quads[i].sprite, b.quads[i].sprite);
            // Whole-pixel bitmap sizes and snapping differ between the scales, so quads may shift
            // slightly where the line metrics above may not.
            EXPECT_NEAR(a.quads[i].rect.x, b.quads[i].rect.x, 1.0f);
            EXPECT_NEAR(a.quads[i].rect.y, b.quads[i].rect.y, 1.0f);
            EXPECT_NEAR(a.quads[i].rect.width, b.quads[i].rect.width, 1.0f);
            EXPECT_NEAR(a.quads[i].rect.height, b.quads[i].rect.height, 1.0f);
        }

        // The doubled canvas draws its glyphs from the atlases at twice each size the plain one draws.
        const auto uses = [](const TextLayoutResult& layout, const GlyphAtlas& atlas) {
            return std::any_of(atlas.Pages().begin(), atlas.Pages().end(), [&](const auto& page) {
                return std::find(layout.textures.begin(), layout.textures.end(), page) !=
                       layout.textures.end();
            });
        };
        std::vector<std::shared_ptr<Texture2D>> doubledPages;
        for (const int size : atOne->requested) {
            for (const bool bold : {false, true}) {
                // Asks the wrapped font, not the recorder: going through atOne would append to the
                // vector this loop is iterating and invalidate its iterators.
                if (!uses(a, font->Atlas(size, bold))) {
                    continue;
                }
                // For example, the 24-unit text requests 24 on the plain canvas and must request
                // 48 on the doubled one; the 32-unit run must request 64.
                EXPECT_NE(std::find(atTwo->requested.begin(), atTwo->requested.end(), 2 * size),
                          atTwo->requested.end())
                    << size;
                const auto& pages = font->Atlas(2 * size, bold).Pages();
                doubledPages.insert(doubledPages.end(), pages.begin(), pages.end());
            }
        }
        EXPECT_FALSE(b.textures.empty());
        // The reverse check: a page outside the doubled set would mean some glyph was still drawn
        // from a bitmap of another size.
        for (const auto& page : b.textures) {
            EXPECT_NE(std::find(doubledPages.begin(), doubledPages.end(), page), doubledPages.end());
        }

        // On screen the glyphs start and end on whole pixels, wherever the label stands.
        const CanvasDrawList* list = ui.Ui().DrawList(*Canvas::RootCanvasOf(two.GetGameObject()));
        ASSERT_NE(list, nullptr);
        // Filtering by the glyph pages leaves out geometry drawn from other textures, which need
        // not be aligned to pixels.
        const std::vector<Vertex> glyphs = VerticesSampling(*list, b.textures);
        EXPECT_FALSE(glyphs.empty());
        EXPECT_TRUE(std::all_of(glyphs.begin(), glyphs.end(), OnWholePixels));
    }
}

// Uses atlas requests as the sign of a layout pass: a frame that reuses the stored layout asks the
// font for nothing.
TEST(TextLabelTest, ALabelLaysOutAgainOnlyWhenItsTextSettingsColourOrScaleChange) {
    UiFixture ui;
    Canvas& canvas = ui.MakeCanvas();
    CanvasScaler& scaler = AddConstantScaler(canvas, 1.0f);
    const auto plain = Font::Load(TestFont);
    auto font = std::make_shared<RecordingFont>(plain);
    // In a layout group, so the label is measured every frame as well as drawn.
    RectTransform& row = UiFixture::MakeRect("row", canvas.GetTransform(), {600, 60});
    row.GetGameObject().AddComponent<HorizontalLayoutGroup>().childForceExpandWidth = false;
    Text& label = UiFixture::MakeGraphic<Text>("label", row.GetTransform(), {10, 10});
    label.settings.font = font;
    label.settings.fontSize = 20;
    label.SetText("Score 12");
    // Performs the first layout before the table starts, so the "none" row really tests an idle
    // frame.
    ui.Frame();
    // Held across all later frames, so the checks below see whatever the latest Frame wrote into
    // this list.
    const CanvasDrawList& list = *ui.Ui().DrawList(canvas);

    struct Change {
        const char* name;
        std::function<void()> apply;
        int pixelSize;  // of the bitmaps drawn after it; 0: nothing changes
    };
    // The rows build on each other and their order matters. Size sets 30, scale turns that into 30
    // * 1.5 = 45, and colour must still draw at 45.
    const Change changes[] = {
        {"none", [] {}, 0},
        {"text", [&] { label.SetText("Score 13"); }, 20},
        {"size", [&] { label.settings.fontSize = 30; }, 30},
        {"scale", [&] { scaler.scaleFactor = 1.5f; }, 45},
        {"colour", [&] { label.color = Color::Red(); }, 45},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.name);
        // Drops requests left from the previous row, including those its own measuring calls may
        // have made.
        font->requested.clear();
        change.apply();
        ui.Frame();
        EXPECT_EQ(font->requested.empty(), change.pixelSize == 0) << "laid out again after a change only";
        if (change.pixelSize != 0) {
            // Comparing the whole page list also shows that no page of the previous size is still
            // in use.
            EXPECT_EQ(label.Layout().textures, plain->Atlas(change.pixelSize).Pages());
        }
        font->requested.clear();
        ui.Frame();
        EXPECT_TRUE(font->requested.empty()) << "the next frame keeps the layout";
        // What is drawn follows the change.
        ASSERT_FALSE(list.indices.empty());
        EXPECT_EQ(list.vertices[list.indices.front()].color, label.color.ToRgba8());
        // The group must have applied the new measurement as well, otherwise the text would change
        // inside a rectangle of the old width.
        EXPECT_NEAR(label.Rect().GetRect().width, label.GetPreferredSize().x, 1e-3f);
    }
}

// Opens the list, picks a row, then opens it again and dismisses it, counting hook calls and value
// events along the way.
TEST(DropdownTest, ShowsOptionsChoosesOneAndGoesThroughTheHooks) {
    UiFixture ui;
    Canvas& canvas = ui.MakeCanvas();
    ui.MakeEventSystem();
    Image& caption =
        UiFixture::MakeGraphic(std::string("dropdown"), canvas.GetTransform(), {200, 40}, {0, 200});
    Dropdown& dropdown = caption.GetGameObject().AddComponent<Dropdown>();
    dropdown.AddOptions({"Low", "Medium", "High"});
    std::vector<int> created;
    int destroyed = 0;
    // Stands in for the built-in row creation. The 1 x 1 size is a placeholder, as the dropdown
    // gives the rows their real size.
    dropdown.createItem = [&](RectTransform& list, const Dropdown::OptionData&, int index) -> GameObject& {
        created.push_back(index);
        RectTransform& row = UiFixture::MakeRect("row", list.GetTransform(), {1, 1});
        row.GetGameObject().AddComponent<Image>();
        return row.GetGameObject();
    };
    // The hook takes over the destruction, so it has to destroy the list itself as well as count
    // the call.
    dropdown.destroyList = [&](GameObject& list) {
        ++destroyed;
        Object::Destroy(list);
    };
    std::vector<int> values;
    dropdown.onValueChanged.Add([&](int v) { values.push_back(v); });
    ui.Frame();

    // Each step gets its own Frame, so the pointer is over the target before the press and the
    // press is seen before the release.
    auto click = [&](Vector2 p) {
        ui.Input().QueueMousePosition(p);
        ui.Frame();
        ui.Input().QueueMouseButton(0, true);
        ui.Frame();
        ui.Input().QueueMouseButton(0, false);
        ui.Frame();
    };
    // The caption's centre is 200 above the canvas centre, which puts the latter at (640, 360).
    // The caption spans y 540..580, so the rows take 500..540, 460..500 and 420..460 going down.
    click({640, 560});  // the caption
    ASSERT_TRUE(dropdown.IsExpanded());
    EXPECT_EQ(created, (std::vector<int>{0, 1, 2}));
    // Rows hang under the caption, 40 high: the third spans y 420..460.
    click({640, 440});
    EXPECT_FALSE(dropdown.IsExpanded());
    EXPECT_EQ(dropdown.value(), 2);
    EXPECT_EQ(values, (std::vector<int>{2}));
    EXPECT_EQ(destroyed, 1);

    click({640, 560});
    click({50, 50});  // outside: the blocker closes it without a choice
    EXPECT_FALSE(dropdown.IsExpanded());
    EXPECT_EQ(dropdown.value(), 2);
    EXPECT_EQ(destroyed, 2);
    // Index 10 is past the last of three options. The value ends at 2, which is both the last
    // index and the choice already held.
    dropdown.SetValue(10);
    EXPECT_EQ(dropdown.value(), 2);
}

TEST(UiUtilitiesTest, SceneHelpersAndTheirErrors) {
    UiFixture ui;
    // Must be alive before the calls that fail, since the checks search the messages it has
    // captured.
    engine::test::LogCapture log;
    GameObject& root = GameObject::Create("root");
    GameObject& child = GameObject::Create("child");
    child.GetTransform().SetParent(&root.GetTransform());
    GameObject& grandchild = GameObject::Create("grandchild");
    grandchild.GetTransform().SetParent(&child.GetTransform());
    // Checked on the grandchild, so a version that reached just the direct children would not
    // pass.
    SetLayerRecursively(&root, 5);
    EXPECT_EQ(grandchild.GetLayer(), 5);
    // The cast picks the Transform overload; a bare nullptr would fit the GameObject one equally
    // well.
    SetLayerRecursively(static_cast<Transform*>(nullptr), 5);
    EXPECT_TRUE(log.Contains(LogType::Error, "Null transform encountered. Aborting SetLayerRecursively"));

    root.GetTransform().SetPosition({1, 2, 3});
    root.GetTransform().SetLocalScale({2, 2, 2});
    auto& box = child.AddComponent<BoxCollider>();
    box.center = {1, 0, 0};
    box.size = {1, 2, 3};
    const Bounds b = GetWorldSpaceBounds(&box);
    // The child sits at the root's origin, so the centre is 1 + 2 * 1 = 3 on x, with y and z at 2
    // and 3. The root's scale of 2 also doubles the size (1, 2, 3).
    EXPECT_EQ(b.center, (Vector3{3, 2, 3}));
    EXPECT_EQ(b.Size(), (Vector3{2, 4, 6}));
    // A null collider logs an error and yields a box of size 1 on each axis, so callers still get
    // usable bounds.
    const Bounds none = GetWorldSpaceBounds(nullptr);
    EXPECT_EQ(none.Size(), (Vector3{1, 1, 1}));
    EXPECT_TRUE(log.Contains(LogType::Error, "boxCollider is null in GetWorldSpaceBounds"));

    auto& sprite = root.AddComponent<SpriteRenderer>();
    sprite.color = {0.1f, 0.2f, 0.3f, 1.0f};
    SetAlpha(&sprite, 0.25f);
    EXPECT_EQ(sprite.color.r, 0.1f);
    EXPECT_EQ(sprite.color.a, 0.25f);

    auto& group = root.AddComponent<CanvasGroup>();
    // One call sets all three fields, so a hidden group neither reacts to input nor blocks what
    // lies behind it.
    Display(&group, false);
    EXPECT_EQ(group.alpha, 0.0f);
    EXPECT_FALSE(group.interactable);
    EXPECT_FALSE(group.blocksRaycasts);
    Display(&group, true);
    EXPECT_TRUE(group.blocksRaycasts);
}

TEST(UiUtilitiesTest, ClampRectToContainerAndPixelPerfectScaler) {
    UiFixture ui;
    Canvas& canvas = ui.MakeCanvas();
    RectTransform& container = UiFixture::MakeRect("container", canvas.GetTransform(), {400, 300});
    RectTransform& rect = UiFixture::MakeRect("tooltip", container.GetTransform(), {100, 50}, {300, -200});
    // The half sizes leave 200 - 50 = 150 on x and 150 - 25 = 125 on y. The position (300, -200)
    // is therefore pulled back to (150, -125).
    ClampRectToContainer(&rect, &container);
    EXPECT_EQ(rect.GetTransform().GetLocalPosition().x, 150.0f);
    EXPECT_EQ(rect.GetTransform().GetLocalPosition().y, -125.0f);
    ui.Frame();  // the layout pass keeps it there
    EXPECT_EQ(rect.GetTransform().GetLocalPosition().x, 150.0f);

    RectTransform& icon = UiFixture::MakeRect("icon", canvas.GetTransform(), {32, 24});
    GameObject& holder = GameObject::Create("scaler");
    // Kept inactive while the fields are filled in, so the scaler first runs with its final
    // settings when the holder is activated. The result is read right after that, without a Frame.
    holder.SetActive(false);
    auto& scaler = holder.AddComponent<PixelPerfectScaler>();
    scaler._rect = &icon;
    scaler._pixelHeight = 8;  // 24 units / 8 px: d = 3, scale 1/3
    scaler._minScale = 1.0f;
    scaler._maxScale = 3.0f;
    holder.SetActive(true);
    // 1/3 and 2/3 are both under the minimum of 1, so doubling goes on to 4/3, which is within the
    // maximum of 3.
    EXPECT_NEAR(icon.GetTransform().GetLocalScale().x, 4.0f / 3.0f, 1e-5f);  // doubled twice
    EXPECT_EQ(scaler.CanvasScale(), 1.0f);
}

}  // namespace
}  // namespace engine::ui
