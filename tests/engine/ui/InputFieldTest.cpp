/*
 * Drives one text field in a headless 1280 x 720 UI and checks its text, caret and callbacks. The
 * fixture writes the field's callbacks as strings into one log, so a test compares both what fired
 * and in which order. The typing and key helpers only queue platform events; the field reacts to
 * them at the next ui.Frame(), so a test steps a frame before it checks their effect.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/ui/InputField.h"
#include "engine/ui/UiTestSupport.h"

namespace engine::ui {
namespace {

using test::UiFixture;

class InputFieldTest : public ::testing::Test {
protected:
    // Members initialise in declaration order, and each one below needs those above it: the engine
    // first, then the canvas, then the box and its field.
    UiFixture ui{1280, 720};
    Canvas& canvas = ui.MakeCanvas();
    EventSystem& system = ui.MakeEventSystem();
    Image& box = UiFixture::MakeGraphic(std::string("field"), canvas.GetTransform(), {300, 40});
    InputField& field = box.GetGameObject().AddComponent<InputField>();
    std::vector<std::string> log;

    void SetUp() override {
        field.onValueChanged.Add([&](const std::string& t) { log.push_back("changed:" + t); });
        field.onEndEdit.Add([&](const std::string& t) { log.push_back("end:" + t); });
        field.onSubmit.Add([&](const std::string& t) { log.push_back("submit:" + t); });
        field.onSelect.Add([&](const std::string& t) { log.push_back("select:" + t); });
        field.onDeselect.Add([&](const std::string& t) { log.push_back("deselect:" + t); });
        ui.Frame();
    }
    void Type(const char* text) {
        PlatformEvent e;
        e.type = PlatformEvent::Type::TextInput;
        // At most sizeof(e.text) - 1 bytes are copied, so longer text is cut short.
        std::strncpy(e.text, text, sizeof(e.text) - 1);
        ui.Backend().QueueEvent(e);
    }
    void Key(int key) {
        PlatformEvent e;
        e.type = PlatformEvent::Type::KeyDown;
        e.key = key;
        ui.Backend().QueueEvent(e);
    }
    void ClickField() {
        // The screen centre, which the centred 300 x 40 box covers. Move, press and release each
        // get a frame of their own.
        ui.Input().QueueMousePosition({640, 360});
        ui.Frame();
        ui.Input().QueueMouseButton(0, true);
        ui.Frame();
        ui.Input().QueueMouseButton(0, false);
        ui.Frame();
    }
};

TEST_F(InputFieldTest, FocusPutsTheCaretAtTheStartAndTypingEditsThere) {
    field.SetTextWithoutNotify("end");
    ClickField();
    EXPECT_TRUE(field.isFocused());
    EXPECT_EQ(field.caretPosition(), 0);
    Type("ab");
    ui.Frame();
    EXPECT_EQ(field.text(), "abend");
    // The caret is at 2 after "ab", so Backspace removes the "b". End moves it to 4 and "é" takes
    // it to 5: it counts characters, as "aendé" is six bytes in UTF-8.
    Key(8);           // Backspace
    Key(0x4000004D);  // End
    Type("é");
    ui.Frame();
    EXPECT_EQ(field.text(), "aendé");
    EXPECT_EQ(field.caretPosition(), 5);
    EXPECT_EQ(log,
              (std::vector<std::string>{"select:end", "changed:abend", "changed:aend", "changed:aendé"}));
}

TEST_F(InputFieldTest, ContentTypeLimitAndHookFilterTypedCharacters) {
    field.contentType = InputField::ContentType::IntegerNumber;
    field.characterLimit = 4;
    // A hook that returns 0 drops the character; any other result is what gets inserted.
    field.onValidateInput = [](std::string_view, int, char32_t c) -> char32_t { return c == '7' ? 0 : c; };
    field.ActivateInputField();
    Type("-1a-27x3456");
    ui.Frame();
    // Letters and the second '-' fail the type, '7' the hook; the limit stops at four.
    EXPECT_EQ(field.text(), "-123");

    field.contentType = InputField::ContentType::Standard;
    // Zero means no limit.
    field.characterLimit = 0;
    field.onValidateInput = [](std::string_view, int, char32_t c) -> char32_t {
        return c >= 'a' && c <= 'z' ? c - 32 : c;
    };
    field.SetText("");
    Type("ok!");
    ui.Frame();
    EXPECT_EQ(field.text(), "OK!");
}

TEST_F(InputFieldTest, ReturnSubmitsAndEndsTheEditDeselectEndsItToo) {
    ClickField();
    Type("hi");
    Key(13);
    ui.Frame();
    EXPECT_FALSE(field.isFocused());
    // No "deselect" appears: Return ends the edit but leaves the field selected, so clearing the
    // selection below still reports it.
    EXPECT_EQ(log, (std::vector<std::string>{"select:", "changed:hi", "submit:hi", "end:hi"}));
    log.clear();
    field.ActivateInputField();
    system.SetSelectedGameObject(nullptr);
    EXPECT_EQ(log, (std::vector<std::string>{"end:hi", "deselect:hi"}));
    // Typing while not focused does nothing.
    Type("zz");
    ui.Frame();
    EXPECT_EQ(field.text(), "hi");
}

TEST_F(InputFieldTest, ClearKeepsTheFocusAndCompositionShowsUntilCommitted) {
    ClickField();
    Type("abc");
    ui.Frame();
    field.Clear();
    EXPECT_TRUE(field.isFocused());
    EXPECT_EQ(field.text(), "");

    PlatformEvent editing;
    editing.type = PlatformEvent::Type::TextEditing;
    std::strncpy(editing.text, "かな", sizeof(editing.text) - 1);
    ui.Backend().QueueEvent(editing);
    ui.Frame();
    EXPECT_EQ(field.text(), "");
    EXPECT_EQ(field.DisplayText(), "かな");
    // The committed text takes the place of the composition instead of following it.
    Type("仮名");
    ui.Frame();
    EXPECT_EQ(field.text(), "仮名");
    EXPECT_EQ(field.DisplayText(), "仮名");

    field.contentType = InputField::ContentType::Password;
    // One mark per character, not per byte.
    EXPECT_EQ(field.DisplayText(), "**");
}

}  // namespace
}  // namespace engine::ui
