#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Sprite.h"
#include "engine/SpriteRenderer.h"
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

const char* const TestFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

TEST(TextLabelTest, DrawsGlyphQuadsAndReportsItsPreferredSizeToLayout) {
    UiFixture ui;
    Canvas& canvas = ui.MakeCanvas();
    auto font = Font::Load(TestFont);
    ASSERT_NE(font, nullptr);
    RectTransform& row = UiFixture::MakeRect("row", canvas.GetTransform(), {600, 60});
    auto& group = row.GetGameObject().AddComponent<HorizontalLayoutGroup>();
    group.childForceExpandWidth = false;
    Text& label = UiFixture::MakeGraphic<Text>("label", row.GetTransform(), {10, 10});
    label.settings.font = font;
    label.settings.fontSize = 24;
    label.SetText("Hello <color=#FF0000>red</color>");
    ui.Frame();

    const Vector2 preferred = label.GetPreferredSize();
    EXPECT_GT(preferred.x, 50.0f);
    EXPECT_NEAR(label.Rect().GetRect().width, preferred.x, 1e-3f);
    const CanvasDrawList* list = ui.Ui().DrawList(canvas);
    ASSERT_NE(list, nullptr);
    ASSERT_FALSE(list->items.empty());
    // "Hello" and "red": eight glyphs with ink, six indices each, drawn from the atlas page.
    std::uint32_t indices = 0;
    for (const DrawItem& item : list->items) {
        indices += item.indexCount;
        EXPECT_NE(item.texture, nullptr);
    }
    EXPECT_EQ(indices, 8u * 6u);
    // The red run is red.
    const Vertex& last = list->vertices[list->indices.back()];
    EXPECT_EQ(last.color & 0xffu, 255u);
    EXPECT_EQ((last.color >> 8) & 0xffu, 0u);

    // Player text escaped before it is pasted in shows as typed: no red, the tag's characters drawn.
    label.SetText(EscapeMarkup("<color=red>x</color>"));
    ui.Frame();
    for (std::uint32_t i : list->indices) {
        EXPECT_EQ((list->vertices[i].color >> 8) & 0xffu, 255u);
    }
}

TEST(TextLabelTest, ALanguageSwitchReReadsBoundLabels) {
    UiFixture ui;
    Canvas& canvas = ui.MakeCanvas();
    std::string language = "en";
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
    Object::DestroyImmediate(label.GetGameObject());
    EXPECT_EQ(localizer.SubscriberCount(), 0u);
}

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
    dropdown.createItem = [&](RectTransform& list, const Dropdown::OptionData&, int index) -> GameObject& {
        created.push_back(index);
        RectTransform& row = UiFixture::MakeRect("row", list.GetTransform(), {1, 1});
        row.GetGameObject().AddComponent<Image>();
        return row.GetGameObject();
    };
    dropdown.destroyList = [&](GameObject& list) {
        ++destroyed;
        Object::Destroy(list);
    };
    std::vector<int> values;
    dropdown.onValueChanged.Add([&](int v) { values.push_back(v); });
    ui.Frame();

    auto click = [&](Vector2 p) {
        ui.Input().QueueMousePosition(p);
        ui.Frame();
        ui.Input().QueueMouseButton(0, true);
        ui.Frame();
        ui.Input().QueueMouseButton(0, false);
        ui.Frame();
    };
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
    dropdown.SetValue(10);
    EXPECT_EQ(dropdown.value(), 2);
}

TEST(UiUtilitiesTest, SceneHelpersAndTheirErrors) {
    UiFixture ui;
    engine::test::LogCapture log;
    GameObject& root = GameObject::Create("root");
    GameObject& child = GameObject::Create("child");
    child.GetTransform().SetParent(&root.GetTransform());
    GameObject& grandchild = GameObject::Create("grandchild");
    grandchild.GetTransform().SetParent(&child.GetTransform());
    SetLayerRecursively(&root, 5);
    EXPECT_EQ(grandchild.GetLayer(), 5);
    SetLayerRecursively(static_cast<Transform*>(nullptr), 5);
    EXPECT_TRUE(log.Contains(LogType::Error, "Null transform encountered. Aborting SetLayerRecursively"));

    root.GetTransform().SetPosition({1, 2, 3});
    root.GetTransform().SetLocalScale({2, 2, 2});
    auto& box = child.AddComponent<BoxCollider>();
    box.center = {1, 0, 0};
    box.size = {1, 2, 3};
    const Bounds b = GetWorldSpaceBounds(&box);
    EXPECT_EQ(b.center, (Vector3{3, 2, 3}));
    EXPECT_EQ(b.Size(), (Vector3{2, 4, 6}));
    const Bounds none = GetWorldSpaceBounds(nullptr);
    EXPECT_EQ(none.Size(), (Vector3{1, 1, 1}));
    EXPECT_TRUE(log.Contains(LogType::Error, "boxCollider is null in GetWorldSpaceBounds"));

    auto& sprite = root.AddComponent<SpriteRenderer>();
    sprite.color = {0.1f, 0.2f, 0.3f, 1.0f};
    SetAlpha(&sprite, 0.25f);
    EXPECT_EQ(sprite.color.r, 0.1f);
    EXPECT_EQ(sprite.color.a, 0.25f);

    auto& group = root.AddComponent<CanvasGroup>();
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
    ClampRectToContainer(&rect, &container);
    EXPECT_EQ(rect.GetTransform().GetLocalPosition().x, 150.0f);
    EXPECT_EQ(rect.GetTransform().GetLocalPosition().y, -125.0f);
    ui.Frame();  // the layout pass keeps it there
    EXPECT_EQ(rect.GetTransform().GetLocalPosition().x, 150.0f);

    RectTransform& icon = UiFixture::MakeRect("icon", canvas.GetTransform(), {32, 24});
    GameObject& holder = GameObject::Create("scaler");
    holder.SetActive(false);
    auto& scaler = holder.AddComponent<PixelPerfectScaler>();
    scaler._rect = &icon;
    scaler._pixelHeight = 8;  // 24 units / 8 px: d = 3, scale 1/3
    scaler._minScale = 1.0f;
    scaler._maxScale = 3.0f;
    holder.SetActive(true);
    EXPECT_NEAR(icon.GetTransform().GetLocalScale().x, 4.0f / 3.0f, 1e-5f);  // doubled twice
    EXPECT_EQ(scaler.CanvasScale(), 1.0f);
}

}  // namespace
}  // namespace engine::ui
