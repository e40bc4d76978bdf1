/*
 * Checks the gameplay options from three sides: the frame-rate list built for a display, the pixel
 * sizes behind the resolution scales, and what the model does to the objects it is given. The
 * fixture hands the model a settings object that counts saves, an applier that records calls as
 * text, a log and a callback that collects announcements. Tests compare whole recorded lists, so
 * an extra, missing or reordered call fails just as a wrong value does.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/settings/GameplayOptions.h"
#include "app/settings/SettingsApplier.h"
#include "data/caches/UserSettingsData.h"
#include "support/RecordingLog.h"

namespace skyrend::app {
namespace {

class Settings final : public data::UserSettingsData {
public:
    void Save() override { ++saves; }
    int saves = 0;
};

class RecordingApplier final : public ISettingsApplier {
public:
    void SetTargetFrameRate(int fps) override { calls.push_back("fps " + std::to_string(fps)); }
    void SetVSync(bool on) override { calls.push_back(on ? "vsync on" : "vsync off"); }
    void SetResolution(int width, int height, int mode) override {
        calls.push_back("resolution " + std::to_string(width) + "x" + std::to_string(height) + " mode " +
                        std::to_string(mode));
    }
    // std::to_string prints a float with six decimals, so a scale of one half is recorded as
    // "scale 0.500000".
    void SetRenderScale(float scale) override { calls.push_back("scale " + std::to_string(scale)); }
    std::pair<int, int> NativeSize() const override { return native; }
    // The scale test's logged size derives from this: half of 2400x1080 is 1200x540.
    std::pair<int, int> native{2400, 1080};
    std::vector<std::string> calls;
};

std::vector<data::ResolutionData> AtRate(int hz) {
    return {{1280, 720, hz}, {1920, 1080, hz}};
}

TEST(FrameRateOptionsTest, TheChoicesFollowTheDisplayAndTheStoredRate) {
    struct Case {
        const char* name;
        std::vector<data::ResolutionData> modes;
        int currentRefresh;
        // -1 is a stored uncapped choice, 0 a rate that was never chosen.
        int storedFPS;
        std::vector<std::string> texts;
        int start;
    };
    const std::vector<std::string> upTo60 = {"30", "60", "Uncapped"};
    // The caps in the case names are the refresh rate rounded to tens with ties going to the even
    // ten: 7.5 gives 8, 9.5 gives 10, 16.5 gives 16. A stored rate missing from the list starts on
    // "60", except 90, which starts on "Uncapped": at 60 Hz a stored 90 gives index 2, a stored
    // 120 index 1.
    const std::vector<Case> cases = {
        {"60 Hz", AtRate(60), 60, 60, upTo60, 1},
        {"60 Hz, stored 90: uncapped", AtRate(60), 60, 90, upTo60, 2},
        {"60 Hz, stored 120: the default entry", AtRate(60), 60, 120, upTo60, 1},
        {"60 Hz, stored uncapped", AtRate(60), 60, -1, upTo60, 2},
        {"never chosen", AtRate(60), 60, 0, upTo60, 1},
        {"144 stored", AtRate(144), 144, 144, {"30", "60", "90", "120", "Uncapped"}, 1},
        {"75 Hz caps at 80", AtRate(75), 75, 30, upTo60, 0},
        {"165 Hz caps at 160", AtRate(165), 165, 120, {"30", "60", "90", "120", "Uncapped"}, 3},
        {"95 Hz caps at 100 (9.5 rounds to 10)", AtRate(95), 95, 90, {"30", "60", "90", "Uncapped"}, 2},
        {"no display modes: up to the screen, no uncapped", {}, 60, 60, {"30", "60"}, 1},
        {"no display modes, stored 120", {}, 60, 120, {"30", "60"}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const FrameRateOptions options =
            FrameRateOptions::Build(c.modes, c.currentRefresh, c.storedFPS, "Uncapped");
        EXPECT_EQ(options.Texts, c.texts);
        EXPECT_EQ(options.StartIndex, c.start);
    }
    // The number is read from the front of the text, so a suffix is ignored; the text without a
    // number gives -1, the value stored for uncapped.
    EXPECT_EQ(FrameRateOptions::RateOf("60"), 60);
    EXPECT_EQ(FrameRateOptions::RateOf("Uncapped"), -1);
    EXPECT_EQ(FrameRateOptions::RateOf("120 fps"), 120);
}

TEST(ResolutionScaleTest, FixedScalesOfTheNativeScreenCutToWholePixels) {
    EXPECT_EQ(ResolutionScale::SizeOf(2400, 1080, 1), std::make_pair(1200, 540));
    EXPECT_EQ(ResolutionScale::SizeOf(2400, 1080, 2), std::make_pair(1800, 810));
    // Three quarters of 1366x767 is 1024.5 by 575.25, and both fractions are dropped.
    EXPECT_EQ(ResolutionScale::SizeOf(1366, 767, 2), std::make_pair(1024, 575));
    EXPECT_EQ(ResolutionScale::SizeOf(2400, 1080, 0), std::make_pair(2400, 1080)) << "dynamic starts full";
    EXPECT_EQ(ResolutionScale::SizeOf(2400, 1080, 3), std::make_pair(2400, 1080));
    EXPECT_EQ(ResolutionText({1920, 1080, 144}), "1920 x 1080 @144 Hz");
}

class GameplayOptionsTest : public ::testing::Test {
protected:
    // Models made within one test share the fixture's settings, applier, log and heard list, so
    // what one stores or records is still there for the next. The callback captures the fixture,
    // which must outlive the model.
    GameplayOptionsModel Make(bool inMenus) {
        GameplayOptionsModel::Parts p;
        p.UserSettings = settings;
        p.Applier = applier;
        p.Logger = log;
        p.Announce = [this](GameplayOption option, int value) { heard.emplace_back(option, value); };
        p.InMenus = inMenus;
        p.UncappedText = "Uncapped";
        return GameplayOptionsModel(std::move(p));
    }
    std::shared_ptr<Settings> settings = std::make_shared<Settings>();
    std::shared_ptr<RecordingApplier> applier = std::make_shared<RecordingApplier>();
    std::shared_ptr<skyrend::test::RecordingLog> log = std::make_shared<skyrend::test::RecordingLog>();
    std::vector<std::pair<GameplayOption, int>> heard;
};

TEST_F(GameplayOptionsTest, ChoicesAreStoredAtOnceAndOnlyAMatchHearsTheDisplayOnes) {
    struct Case {
        GameplayOption option;
        bool heardInMenus;
    };
    const std::vector<Case> cases = {
        {GameplayOption::ShowGore, false},      {GameplayOption::PlayerNames, false},
        {GameplayOption::ShowDecals, false},    {GameplayOption::ShowHealthBars, true},
        {GameplayOption::NetworkMonitor, true}, {GameplayOption::Chat, true},
    };
    for (bool inMenus : {true, false}) {
        GameplayOptionsModel model = Make(inMenus);
        for (const Case& c : cases) {
            SCOPED_TRACE(static_cast<int>(c.option));
            // Drops the announcement left by switching the previous option back on, so that the
            // comparison sees the Off call alone.
            heard.clear();
            model.SetToggle(c.option, GameplayOptionsModel::OffValue);
            using Heard = std::vector<std::pair<GameplayOption, int>>;
            const Heard expected = !inMenus || c.heardInMenus ? Heard{{c.option, 0}} : Heard{};
            EXPECT_EQ(heard, expected) << (inMenus ? "in the menus" : "in a match");
            // Restores the option, so that Off is a real change again in the second pass, which
            // uses the same settings.
            model.SetToggle(c.option, GameplayOptionsModel::OnValue);
        }
    }
    GameplayOptionsModel model = Make(true);
    model.SetToggle(GameplayOption::ShowGore, GameplayOptionsModel::OffValue);
    EXPECT_FALSE(settings->GameplaySettings.ShowGore);
    model.SetVSync(0);
    EXPECT_FALSE(settings->GameplaySettings.VSync);
    // The applier has been recording since the test began, so this single entry also shows that
    // none of the toggles reached it.
    EXPECT_EQ(applier->calls, std::vector<std::string>{"vsync off"});
}

TEST_F(GameplayOptionsTest, TheFrameRateTakesEffectAtOnceAndAStored90On60HzBecomesUncapped) {
    // Stored before set-up, which picks the start index from it.
    settings->GameplaySettings.FPS = 90;
    GameplayOptionsModel model = Make(true);
    const std::vector<engine::DisplayMode> modes = {{1920, 1080, 60}, {1280, 720, 60}, {800, 600, 0}};
    model.SetUp(modes, 60);
    EXPECT_EQ(model.Modes().size(), 2u) << "a mode without a refresh rate is dropped";
    // The start index is 2, "Uncapped", in the list 30, 60, Uncapped; choosing it replaces the
    // stored 90 with -1.
    ASSERT_TRUE(model.SetFrameRate(model.FrameRates().StartIndex));  // the picker starts, as at set-up
    EXPECT_EQ(settings->GameplaySettings.FPS, -1);
    // One entry only: set-up by itself applies no rate.
    EXPECT_EQ(applier->calls, std::vector<std::string>{"fps -1"});
    EXPECT_EQ(heard, (std::vector<std::pair<GameplayOption, int>>{{GameplayOption::FrameRate, -1}}));
    EXPECT_TRUE(model.SetFrameRate(0));
    EXPECT_EQ(settings->GameplaySettings.FPS, 30);
    // Index 3 is one past the last of the three frame-rate choices, which are what the logged
    // count of 3 refers to; only two display modes were kept.
    EXPECT_FALSE(model.SetFrameRate(3));
    EXPECT_TRUE(log->Contains("FPS Settings are uninitialized. Selection Index: 3 Resolution Count: 3"));
    EXPECT_EQ(settings->GameplaySettings.FPS, 30) << "nothing changes";
}

TEST_F(GameplayOptionsTest, ScaleFullScreenAndAppliedResolutionReachTheWindow) {
    GameplayOptionsModel model = Make(true);
    const std::vector<engine::DisplayMode> modes = {{1920, 1080, 60}, {1280, 720, 60}};
    model.SetUp(modes, 60);
    EXPECT_EQ(settings->GameplaySettings.ResolutionIndex, 1) << "a first listing chooses the last mode";
    model.SetResolutionScale(1);
    EXPECT_EQ(settings->GameplaySettings.ResolutionScaleIndex, 1);
    EXPECT_TRUE(log->Contains("(1200x540)")) << ::testing::PrintToString(log->Lines());
    model.SetFullScreen(0);  // the stored full-screen window: nothing happens
    // The picker's index is not the stored value: entry 2 is stored as mode 3. The window gets it
    // at once, with the resolution already in effect, 1280x720.
    model.SetFullScreen(2);
    EXPECT_EQ(settings->GameplaySettings.FullScreenMode, 3);
    model.ChooseResolution(0);
    model.ChooseResolution(1);
    EXPECT_FALSE(model.CanApply()) << "back on the applied one";
    model.ChooseResolution(2);  // the dropdown's empty entry
    EXPECT_FALSE(model.CanApply());
    model.ChooseResolution(0);
    ASSERT_TRUE(model.ApplyResolution());
    // The count is still one after the scale and full-screen changes, so those alone do not save.
    EXPECT_EQ(settings->saves, 1) << "Apply writes the file";
    // The first resolution call comes from the full-screen change, the second from Apply; choosing
    // entries in between adds none.
    EXPECT_EQ(applier->calls, (std::vector<std::string>{"scale 0.500000", "resolution 1280x720 mode 3",
                                                        "resolution 1920x1080 mode 3"}));
}

}  // namespace
}  // namespace skyrend::app
