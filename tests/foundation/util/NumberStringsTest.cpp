/*
 * Checks the conversions between numbers and text: lookup tables for integers, tenths and clock
 * times, a comma-separated parser, and display times for the interface. Values outside a table
 * must still come back correctly formatted, and the recorded log lines show which calls left the
 * table. The table tests share one logger because the tables are process-wide, and it is emptied
 * before each test so that the expected lines are exact. Negative, NaN and unparsable input is
 * given a fixed text or number instead of failing.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <limits>
#include <memory>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "foundation/util/InMemoryLocalization.h"
#include "foundation/util/LUTUtility.h"
#include "foundation/util/NumberExtensions.h"
#include "foundation/util/ParseUtility.h"
#include "foundation/util/TimerTextNoAlloc.h"
#include "foundation/util/UIUtilities.h"
#include "support/RecordingLog.h"

namespace zarvo {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The tables are process-wide: every test here shares one logger installed once.
class LUTUtilityTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        log = std::make_shared<skyrend::test::RecordingLog>();
        LUTUtility::Init(log);
    }
    void SetUp() override { log->Clear(); }

    // Static, because the suite setup runs before any test object exists. It is also the owner
    // that keeps the logger alive: the tables do not, as the lifetime test below shows.
    static inline std::shared_ptr<skyrend::test::RecordingLog> log;
};

// The table reaches from -20000 to 20000 inclusive. One step beyond it on either side costs a
// warning but still gives the right text. The smallest int, whose magnitude does not fit in an
// int, is formatted without one.
TEST_F(LUTUtilityTest, IntegersInsideTheTableComeFromItAndOthersAreWarnedAndFormatted) {
    struct Case {
        int value;
        const char* text;
        bool warned;
    };
    const Case cases[] = {
        {0, "0", false},
        {20000, "20000", false},
        {-5, "-5", false},
        {-20000, "-20000", false},
        {20001, "20001", true},
        {-20001, "-20001", true},
        {std::numeric_limits<int>::min(), "-2147483648", false},
    };
    for (const Case& c : cases) {
        log->Clear();
        EXPECT_EQ(LUTUtility::GetIntStringFromLUT(c.value), c.text);
        if (c.warned) {
            EXPECT_THAT(log->Lines(), ElementsAre("Warning: Value " + std::string(c.text) +
                                                  " is not contained in the integer LUT"));
        } else {
            EXPECT_THAT(log->Lines(), IsEmpty()) << c.value;
        }
    }
}

// The table ends at 20.9. Other values are rounded to one decimal with thousands grouped, so
// 1234.56 becomes 1,234.6, while the warning quotes the value before rounding.
TEST_F(LUTUtilityTest, OnlyExactTenthsAreInTheFloatTable) {
    EXPECT_EQ(LUTUtility::GetFloatStringFromLUT(0.0f), "0.0");
    EXPECT_EQ(LUTUtility::GetFloatStringFromLUT(0.3f), "0.3");
    EXPECT_EQ(LUTUtility::GetFloatStringFromLUT(20.9f), "20.9");
    EXPECT_THAT(log->Lines(), IsEmpty());

    EXPECT_EQ(LUTUtility::GetFloatStringFromLUT(21.0f), "21.0");
    EXPECT_EQ(LUTUtility::GetFloatStringFromLUT(0.05f), "0.1");
    EXPECT_EQ(LUTUtility::GetFloatStringFromLUT(1234.56f), "1,234.6");
    EXPECT_THAT(log->Lines(),
                ElementsAre("Warning: Value 21 is not contained in the floating point LUT",
                            "Warning: Value 0.05 is not contained in the floating point LUT",
                            "Warning: Value 1234.56 is not contained in the floating point LUT"));
}

// The table holds 1800 entries, so 1799 is the last silent one. Beyond it only minutes and seconds
// within the hour are shown: 3725 is 1 h 2 min 5 s and gives 2:05. Negative input reads 0:00
// without a warning.
TEST_F(LUTUtilityTest, ClockTextsUpTo2959ThenTheSpanWithoutHours) {
    struct Case {
        int seconds;
        const char* text;
    };
    const Case cases[] = {{0, "0:00"},     {5, "0:05"},    {65, "1:05"},   {1799, "29:59"},
                          {1800, "30:00"}, {3600, "0:00"}, {3725, "2:05"}, {-3, "0:00"}};
    for (const Case& c : cases) {
        EXPECT_EQ(LUTUtility::GetMinuteAndSecondsString(c.seconds), c.text) << c.seconds;
    }
    EXPECT_THAT(
        log->Lines(),
        ElementsAre("Warning: GetMinuteAndSecondsString called with 1800 which exceeds the limit of: 1800",
                    "Warning: GetMinuteAndSecondsString called with 3600 which exceeds the limit of: 1800",
                    "Warning: GetMinuteAndSecondsString called with 3725 which exceeds the limit of: 1800"));
}

TEST_F(LUTUtilityTest, TimerTextShowsWholeSecondsAndMillisecondsWithoutLeadingZeros) {
    struct Label : ITextLabel {
        // A string_view does not own its characters, so the label copies them and stays valid when
        // the timer sets its next text.
        void SetText(std::string_view value) override { text = value; }
        std::string text;
    };
    engine::Engine engine;
    auto& timer = engine::GameObject::Create("Timer").AddComponent<TimerTextNoAlloc>();
    Label seconds;
    Label milliseconds;
    timer.SetLabels(&seconds, &milliseconds);

    timer.SetTime(12.345f);
    EXPECT_EQ(seconds.text, "0:12");
    EXPECT_EQ(milliseconds.text, "345");
    timer.SetTime(3.007f);
    EXPECT_EQ(seconds.text, "0:03");
    // The milliseconds are a plain number: 3.007 gives 7, not 007.
    EXPECT_EQ(milliseconds.text, "7");
}

// The tables outlive a run; the logger they warn through ends with its owner.
TEST(LUTUtilityLifetimeTest, TheLoggerIsNotKeptAliveByTheTables) {
    auto log = std::make_shared<skyrend::test::RecordingLog>();
    const std::weak_ptr<skyrend::test::RecordingLog> watched = log;
    LUTUtility::Init(log);
    log.reset();
    // Expiry proves that Init kept no strong reference; a kept one would leave the count above
    // zero after the reset. The lookup that follows must work with the logger gone.
    EXPECT_TRUE(watched.expired());
    EXPECT_EQ(LUTUtility::GetIntStringFromLUT(12), "12");
}

// Pieces may carry spaces and a plus sign. A piece that is empty, not a number or too large for an
// int leaves 0 in its place and logs its index, so later values keep their positions. The array is
// resized to the number of pieces, here from 3 to 6.
TEST(ParseUtilityTest, CommaDelimitedIntegersReuseAMatchingArrayAndLogBadPieces) {
    skyrend::test::RecordingLog log;
    std::vector<int> array(3, -1);
    const int* storage = array.data();
    ParseUtility::ParseCommaDelimitedIntString(&log, "1, 2 ,+3", array);
    EXPECT_THAT(array, ElementsAre(1, 2, 3));
    EXPECT_EQ(array.data(), storage) << "an array of the right length is reused";
    EXPECT_THAT(log.Lines(), IsEmpty());

    ParseUtility::ParseCommaDelimitedIntString(&log, "1,,3,x,-7,99999999999", array);
    EXPECT_THAT(array, ElementsAre(1, 0, 3, 0, -7, 0));
    EXPECT_THAT(log.Lines(), ElementsAre("Error: subString[1] :  could not be parsed!",
                                         "Error: subString[3] : x could not be parsed!",
                                         "Error: subString[5] : 99999999999 could not be parsed!"));

    ParseUtility::ParseCommaDelimitedIntString(nullptr, "", array);
    EXPECT_THAT(array, ElementsAre(0)) << "one empty piece";
}

// Units that are zero are left out, so 3600 is 1h and not 1h 0m. Only two units are kept and the
// rest is dropped, not rounded: 90061 is 1d 1h 1m 1s and shows 1d 1h. Negative time shows as 0s.
TEST(UIUtilitiesTest, DisplayTimeShowsTheTwoLargestUnitsWithLocalisedInitials) {
    InMemoryLocalization localization;
    localization.SetTerm("time.daysinitial", "d");
    localization.SetTerm("time.hoursinitial", "h");
    localization.SetTerm("time.minutesinitial", "m");
    localization.SetTerm("time.secondsinitial", "s");
    struct Case {
        int seconds;
        const char* text;
    };
    const Case cases[] = {{0, "0s"},       {59, "59s"},   {60, "1m"},       {125, "2m 5s"}, {3600, "1h"},
                          {3661, "1h 1m"}, {86400, "1d"}, {90061, "1d 1h"}, {-125, "0s"}};
    for (const Case& c : cases) {
        EXPECT_EQ(UIUtilities::ToDisplayTime(c.seconds, localization), c.text) << c.seconds;
    }
}

// Fractions are cut off, so 65.9 reads 1:05, and full hours vanish, so 3605 reads 0:05. IsZero
// accepts a tiny subnormal such as 1e-44, yet 1e-30 already counts as a value.
TEST(NumberExtensionsTest, ConversionsAndClockTexts) {
    EXPECT_FLOAT_EQ(FloatExtensions::ToSeconds(1500.0f), 1.5f);
    EXPECT_FLOAT_EQ(IntExtensions::ToSeconds(250), 0.25f);
    EXPECT_EQ(FloatExtensions::ToTime(65.9f), "1:05");
    EXPECT_EQ(FloatExtensions::ToTime(3605.0f), "0:05");
    EXPECT_EQ(FloatExtensions::ToTime(std::numeric_limits<float>::quiet_NaN()), "0:00");
    EXPECT_EQ(ShortExtensions::ToTime(125), "2:05");
    EXPECT_TRUE(FloatExtensions::IsZero(0.0f));
    EXPECT_TRUE(FloatExtensions::IsZero(1e-44f));
    EXPECT_FALSE(FloatExtensions::IsZero(1e-30f));
}

}  // namespace
}  // namespace zarvo
