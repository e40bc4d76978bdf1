/*
 * Feeds literal inputs to the small foundation helpers and compares the results with worked-out
 * values, from device identifiers, bit masks and byte packing to screen geometry and transform
 * placement. The device id tests share a fixture that runs an engine over a temporary data folder,
 * because the fallback identifier is kept in PlayerPrefs and has to start absent. The other tests
 * build what they need locally, and the transform test starts its own engine. Platform, machine id
 * path and camera are passed in as arguments, so one machine can exercise cases that do not match
 * it.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <regex>

#include "engine/Console.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/PlayerPrefs.h"
#include "engine/Transform.h"
#include "foundation/util/BitMask.h"
#include "foundation/util/BytesUtility.h"
#include "foundation/util/DefaultValues.h"
#include "foundation/util/ISceneCameras.h"
#include "foundation/util/PixelPerfectScaler.h"
#include "foundation/util/PlatformUtility.h"
#include "foundation/util/SceneObjectUtility.h"
#include "foundation/util/UIUtilities.h"
#include "foundation/util/ZarvoScreenRect.h"
#include "support/EngineTestSupport.h"

namespace zarvo {
namespace {

using ::testing::ElementsAre;
using ::testing::MatchesRegex;

// Preferences go to a temp data folder for the test's lifetime (the engine's shutdown saves and
// forgets them).
class DeviceIdTest : public ::testing::Test {
protected:
    // The order matters. A throwaway engine is built and destroyed first, so preferences left by
    // earlier tests are flushed before the data folder changes. The variable is then set before
    // the test's own engine starts, so that engine works from the temp folder.
    void SetUp() override {
        { engine::Engine flushEarlierPreferences; }
        _dataDir.emplace("SKYREND_DATA_DIR", _data.Path().string());
        _engine.emplace();
    }
    // The engine goes first because its shutdown saves the preferences, and that save must happen
    // while the override still points at the temp folder.
    void TearDown() override {
        _engine.reset();
        _dataDir.reset();
    }

    // Returns the full path so the result can be passed straight on as the machine id source.
    // Cases use different names so that their files can exist side by side.
    std::filesystem::path WriteMachineId(const std::string& name, const std::string& text) {
        _data.Write(name, text);
        return _data.Path() / name;
    }

    // Declared first and so destroyed last: members are torn down in reverse order, which keeps
    // the folder alive until the engine and the variable are gone.
    engine::test::TempDir _data;
    // Optional, like the engine below, so that SetUp and TearDown decide when construction and
    // destruction happen instead of the fixture's own lifetime.
    std::optional<engine::test::ScopedEnv> _dataDir;
    std::optional<engine::Engine> _engine;
};

TEST_F(DeviceIdTest, TheRealIdIsTheUpperCaseMd5OfThePlatformIdentifier) {
    // Literal digests pin the algorithm and the upper-case form. The comparison with
    // GetRealDeviceID further down would pass for any hash, since both of its sides use the same
    // function.
    EXPECT_EQ(PlatformUtility::HashDeviceIdentifier("abc"), "900150983CD24FB0D6963F7D28E17F72");
    EXPECT_EQ(PlatformUtility::HashDeviceIdentifier(""), "D41D8CD98F00B204E9800998ECF8427E");
    EXPECT_EQ(PlatformUtility::GetRealDeviceID(),
              PlatformUtility::HashDeviceIdentifier(PlatformUtility::GetPlatformDeviceIdentifier()));
    EXPECT_THAT(PlatformUtility::GetRealDeviceID(), MatchesRegex("[0-9A-F]{32}"));
}

TEST_F(DeviceIdTest, TheMachineIdIsUsedOnlyThroughAnApplicationSpecificHash) {
    const std::string machineId = "4f3c2b1a00998877665544332211aabb";
    // Written with a trailing newline here and without one for "b" below. Both must give the same
    // identifier, so the newline may not reach the hash.
    const auto first = PlatformUtility::GetPlatformDeviceIdentifier(WriteMachineId("a", machineId + "\n"));
    EXPECT_THAT(first, MatchesRegex("[0-9a-f]{32}"));
    EXPECT_NE(first, machineId);
    EXPECT_EQ(PlatformUtility::GetPlatformDeviceIdentifier(WriteMachineId("b", machineId)), first)
        << "stable";
    // Differs from machineId in its first digit alone, 5 instead of 4, which is enough to need
    // another identifier.
    EXPECT_NE(
        PlatformUtility::GetPlatformDeviceIdentifier(WriteMachineId("c", "5f3c2b1a00998877665544332211aabb")),
        first);
    // The preference key belongs to the fallback path; with a usable machine id nothing is stored.
    EXPECT_FALSE(engine::PlayerPrefs::HasKey(std::string(PlatformUtility::PlatformDeviceIDKey)));
}

TEST_F(DeviceIdTest, WithoutAUsableMachineIdARandomIdentifierIsKeptInThePreferences) {
    const std::string key(PlatformUtility::PlatformDeviceIDKey);
    // One path without a file, then contents that do not count as a machine id, for example 8
    // digits where 32 are wanted.
    const std::filesystem::path unusable[] = {
        _data.Path() / "missing",
        WriteMachineId("empty", ""),
        WriteMachineId("uninitialized", "uninitialized\n"),
        WriteMachineId("zero", "00000000000000000000000000000000\n"),
        WriteMachineId("short", "4f3c2b1a\n"),
    };
    // The first call creates the identifier and stores it. The loop then has to return that same
    // value for every path, including this one again.
    const std::string stored = PlatformUtility::GetPlatformDeviceIdentifier(unusable[0]);
    EXPECT_THAT(stored, MatchesRegex("[0-9a-f]{32}"));
    EXPECT_EQ(engine::PlayerPrefs::GetString(key), stored);
    for (const auto& path : unusable) {
        EXPECT_EQ(PlatformUtility::GetPlatformDeviceIdentifier(path), stored) << path;
    }
    engine::PlayerPrefs::DeleteKey(key);
    // With the key deleted the same path gives a different value, which shows that the identifier
    // is random and not derived from the path.
    EXPECT_NE(PlatformUtility::GetPlatformDeviceIdentifier(unusable[0]), stored);
}

// The first argument of GetDeviceID admits test settings. The real id comes back when it is false,
// when the settings are null and when they ask for the real id.
TEST_F(DeviceIdTest, TestIdentitiesOnlyInNonProductionBuilds) {
    const std::string real = PlatformUtility::GetRealDeviceID();
    const TestAccountSettings random{DeviceIDType::TestRandomID, ""};
    const TestAccountSettings unique{DeviceIDType::TestUniqueID, "qa"};
    const TestAccountSettings realId{DeviceIDType::RealID, "qa"};

    EXPECT_EQ(PlatformUtility::GetDeviceID(false, &random), real) << "production ignores test settings";
    EXPECT_EQ(PlatformUtility::GetDeviceID(true, nullptr), real);
    EXPECT_EQ(PlatformUtility::GetDeviceID(true, &realId), real);

    const std::string testId = PlatformUtility::GetDeviceID(true, &random);
    // The lower-case version 4 UUID layout: the third group starts with 4 and the fourth with 8,
    // 9, a or b.
    EXPECT_THAT(testId, MatchesRegex("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}"));
    EXPECT_EQ(PlatformUtility::GetDeviceID(true, &random), testId) << "one id per run";

    // The suffix is the number of running processes with that name, so it depends on the machine
    // and is computed here instead of written as a literal.
    EXPECT_EQ(PlatformUtility::GetDeviceID(true, &unique),
              "qa_standalone" + std::to_string(PlatformUtility::CountProcessesNamed("Skyrend")));

    const TestAccountSettings unknown{static_cast<DeviceIDType>(7), ""};
    // The capture has to exist before the call, or the message about the unknown type would be
    // missed. The call still returns the real id.
    engine::test::LogCapture console;
    EXPECT_EQ(PlatformUtility::GetDeviceID(true, &unknown), real);
    ASSERT_EQ(console.Entries().size(), 1u);
    EXPECT_EQ(console.Entries()[0].message, "Unsupported device id type: 7");
}

TEST(PlatformUtilityTest, PlatformNamesAndAuthenticationCodes) {
    struct Case {
        RuntimePlatform platform;
        const char* name;
        int authentication;
    };
    // The platform is a parameter, so all five rows run on one machine. Names and codes are
    // separate mappings: Windows and OSX have names of their own but share code 0 with the
    // unsupported platform.
    const Case cases[] = {{RuntimePlatform::Android, "Android", 2},
                          {RuntimePlatform::IPhonePlayer, "iOS", 1},
                          {RuntimePlatform::WindowsPlayer, "Windows", 0},
                          {RuntimePlatform::OSXPlayer, "OSX", 0},
                          {RuntimePlatform::LinuxPlayer, "NotSupported", 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(PlatformUtility::GetCurrentPlatformName(c.platform), c.name);
        EXPECT_EQ(PlatformUtility::GetAuthenticationPlatform(c.platform), c.authentication);
    }
    EXPECT_EQ(PlatformUtility::Platform(), RuntimePlatform::LinuxPlayer);
}

TEST(BitMaskTest, BitsWrapAtThirtyTwoAndPrintPaddedToTheSize) {
    BitMask mask;
    EXPECT_EQ(mask.Size(), 8);
    EXPECT_EQ(mask.ToString(), "00000000");
    mask.SetTrue(0);
    mask.SetTrue(34);  // bit 2
    // Bits 0 and 2 are set, 1 + 4 = 5.
    EXPECT_EQ(mask.IntValue(), 5);
    EXPECT_TRUE(mask.GetBit(2));
    EXPECT_EQ(mask.ToString(), "00000101");
    // Offset 32 wraps to bit 0, so clearing it takes 5 down to 4.
    mask.SetBit(32, false);
    EXPECT_EQ(mask.IntValue(), 4);
    // Bit 31 is the sign bit of the 32-bit value, and offset -1 below wraps round to it.
    mask.SetTrue(31);
    EXPECT_TRUE(mask.GetBit(-1)) << "offsets wrap modulo 32";

    struct Case {
        std::int32_t value;
        int size;
        const char* text;
    };
    // The size is a minimum width for 300, which needs nine digits (256 + 32 + 8 + 4) and prints
    // them all at size 4. For -1 the size sets how many ones appear, 8 or 32. Size 0 still prints
    // one digit.
    const Case cases[] = {{-1, 8, "11111111"},
                          {5, 8, "00000101"},
                          {300, 4, "100101100"},
                          {0, 0, "0"},
                          {-1, 32, "11111111111111111111111111111111"}};
    for (const Case& c : cases) {
        mask.Reset(c.value, c.size);
        EXPECT_EQ(mask.ToString(), c.text) << c.value << " / " << c.size;
    }
}

TEST(BytesUtilityTest, BigEndianWritesThatDoNotFitChangeNothing) {
    std::vector<std::uint8_t> two(2, 0);
    BytesUtility::SetBytesShort(two, 0x1234, 0);
    EXPECT_THAT(two, ElementsAre(0x12, 0x34));
    // Two bytes at offset 1 would need index 2, one past the end. The write is refused whole, so
    // index 1 keeps 0x34.
    BytesUtility::SetBytesShort(two, 0x5678, 1);
    EXPECT_THAT(two, ElementsAre(0x12, 0x34));

    std::vector<std::uint8_t> six(6, 0);
    // Offset 2 plus 4 bytes ends exactly at 6, the last position that fits. The cast is needed
    // because the literal is larger than the greatest int32.
    BytesUtility::SetBytesInt(six, static_cast<std::int32_t>(0xA1B2C3D4u), 2);
    EXPECT_THAT(six, ElementsAre(0, 0, 0xA1, 0xB2, 0xC3, 0xD4));
    // Four writes that must do nothing: 3 + 4 = 7 exceeds 6, the offset is negative, index 6 is
    // one past the end, and the last buffer is empty.
    BytesUtility::SetBytesInt(six, 1, 3);
    BytesUtility::SetBytesInt(six, 1, -1);
    BytesUtility::SetByte(six, 9, 6);
    BytesUtility::SetByte({}, 9, 0);
    EXPECT_THAT(six, ElementsAre(0, 0, 0xA1, 0xB2, 0xC3, 0xD4));
    BytesUtility::SetByte(six, 9, 5);
    EXPECT_EQ(six[5], 9);
}

TEST(DefaultValuesTest, PackingsAndSentinels) {
    // 4095 fills 12 bits and 15 fills 4, so the largest pair uses all 16 bits. The round trip of
    // 1234 and 5 below shows that the two parts do not overlap.
    const std::uint16_t bundle = DefaultValues::CreateBundle(4095, 15);
    EXPECT_EQ(bundle, 0xFFFF);
    const auto data = DefaultValues::GetBundleData(DefaultValues::CreateBundle(1234, 5));
    EXPECT_EQ(data.id, 1234);
    EXPECT_EQ(data.variant, 5);

    // The low byte 0x05 is the primary count and the high byte 0x0A, 10, the secondary.
    const auto ammo = DefaultValues::GetAmmoBundleData(0x0A05);
    EXPECT_EQ(ammo.primary, 5);
    EXPECT_EQ(ammo.secondary, 10);

    // One byte per count from the lowest up: 1, 2, 3, then 0xFE, which keeps its sign and reads as
    // -2.
    const auto kills = DefaultValues::GetKillBundleData(static_cast<std::int32_t>(0xFE030201u));
    EXPECT_EQ(kills.kills, 1);
    EXPECT_EQ(kills.deaths, 2);
    EXPECT_EQ(kills.assists, 3);
    EXPECT_EQ(kills.suicides, -2) << "arithmetic shift";

    // Just the low byte 0xFF survives, and as a signed byte that is -1. The position below is cut
    // to 16 bits in the same way, and -64 becoming -1.0 means 64 steps per unit.
    EXPECT_EQ(DefaultValues::ToSByte(0x1FF), -1);
    EXPECT_FLOAT_EQ(DefaultValues::ConvertPositionX(0x1FFC0), -1.0f);  // low 16 bits: -64
    // One component holding the sentinel makes the whole pair invalid, while zero is an ordinary
    // value.
    EXPECT_FALSE(DefaultValues::IsValid({DefaultValues::Float, 0.0f}));
    EXPECT_TRUE(DefaultValues::IsValid({0.0f, 0.0f}));
}

// Half the height is 5 and the aspect 2 makes half the width 10, so x from -10 to 10 and y from -5
// to 5 map onto viewport 0 to 1.
struct FixedCamera : ICamera {
    float OrthographicSize() const override { return 5.0f; }
    float Aspect() const override { return 2.0f; }
    engine::Vector3 WorldToViewportPoint(engine::Vector3 p) const override {
        return {p.x / 20.0f + 0.5f, p.y / 10.0f + 0.5f, 0.0f};
    }
};

struct Cameras : ISceneCameras {
    const ICamera* UICamera() const override { return camera; }
    // Borrowed from the test, which keeps the camera alive. Left null it describes a scene without
    // a UI camera.
    const ICamera* camera = nullptr;
};

TEST(ZarvoScreenRectTest, TheUiCameraViewCentredOnZero) {
    FixedCamera camera;
    auto cameras = std::make_shared<Cameras>();
    cameras->camera = &camera;
    const ZarvoScreenRect rect(cameras);
    EXPECT_EQ(rect.xMin(), -10.0f);
    EXPECT_EQ(rect.xMax(), 10.0f);
    EXPECT_EQ(rect.yMin(), -5.0f);
    EXPECT_EQ(rect.yMax(), 5.0f);

    // The point maps to viewport (0.7, 0.3), and laying that over the 20 by 10 rectangle gives the
    // same point back.
    EXPECT_EQ(rect.GetScreenPosition({4.0f, -2.0f, 0.0f}, camera), (engine::Vector2{4.0f, -2.0f}));
    // A point exactly on the edge still counts as on screen.
    EXPECT_FALSE(rect.IsOffScreen({10.0f, -5.0f}));
    EXPECT_TRUE(rect.IsOffScreen({10.5f, 0.0f}));
    EXPECT_EQ(rect.GetScreenOverflow({8.0f, 3.0f}, 1.0f), (engine::Vector2{0.0f, 0.0f}));
    // The margin of 1 is added on the side that sticks out: 12 + 1 - 10 = 3 and -6 - 1 + 5 = -2.
    // The sign tells the side. With x 8 above, 8 + 1 stays within 10 and gives 0.
    EXPECT_EQ(rect.GetScreenOverflow({12.0f, -6.0f}, 1.0f), (engine::Vector2{3.0f, -2.0f}));

    // A provider without a camera and a null provider both have to give an empty rectangle at
    // zero.
    for (const auto& none : {std::make_shared<Cameras>(), std::shared_ptr<Cameras>()}) {
        const ZarvoScreenRect empty(none);
        EXPECT_EQ(empty.xMax(), 0.0f);
        EXPECT_EQ(empty.yMin(), 0.0f);
    }
}

TEST(UIUtilitiesTest, TabletsAreScreensUpToElevenByEight) {
    EXPECT_TRUE(UIUtilities::IsTablet(2048.0f, 1536.0f));   // 4:3
    EXPECT_TRUE(UIUtilities::IsTablet(1600.0f, 1100.0f));   // 1.4545
    EXPECT_FALSE(UIUtilities::IsTablet(1920.0f, 1080.0f));  // 16:9
}

TEST(PixelPerfectScalerTest, ScalesToWholePixelsWithinTheLimits) {
    // A rectangle 3 wide and 2 high. The expected results below follow from the height of 2.
    const engine::Vector3 corners[4] = {{0, 0, 0}, {0, 2, 0}, {3, 2, 0}, {3, 0, 0}};
    const engine::Vector3 unit{1.0f, 1.0f, 1.0f};
    // Two world units over 32 pixels: 16 per unit at scale 1.
    EXPECT_EQ(PixelPerfectScaler::ScaleToPixelPerfect(corners, 1.0f, unit, {32, 1.0f, 100.0f}),
              (engine::Vector3{16.0f, 16.0f, 1.0f}));
    // 16 is above the maximum of 5, so it is halved to 8 and then 4. Clamping to 5 would break the
    // whole-pixel ratio.
    EXPECT_EQ(PixelPerfectScaler::ScaleToPixelPerfect(corners, 1.0f, unit, {32, 1.0f, 5.0f}),
              (engine::Vector3{4.0f, 4.0f, 1.0f}));
    // 16 is below the minimum of 20, so it is doubled to 32.
    EXPECT_EQ(PixelPerfectScaler::ScaleToPixelPerfect(corners, 1.0f, unit, {32, 20.0f, 100.0f}),
              (engine::Vector3{32.0f, 32.0f, 1.0f}));
    // At canvas scale 2 the height of 2 is one canvas unit, and 32 pixels over one unit give 32.
    EXPECT_EQ(PixelPerfectScaler::ScaleToPixelPerfect(corners, 2.0f, unit, {32, 1.0f, 100.0f}),
              (engine::Vector3{32.0f, 32.0f, 1.0f}))
        << "corners are measured in canvas units";

    // No height to divide the pixels by, so there is no scale to return. A zero scale component
    // and a negative maximum are refused in the same way.
    const engine::Vector3 flat[4] = {{0, 1, 0}, {0, 1, 0}, {3, 1, 0}, {3, 1, 0}};
    EXPECT_EQ(PixelPerfectScaler::ScaleToPixelPerfect(flat, 1.0f, unit, {32, 1.0f, 5.0f}), std::nullopt);
    EXPECT_EQ(PixelPerfectScaler::ScaleToPixelPerfect(corners, 1.0f, {0.0f, 1.0f, 1.0f}, {32, 1.0f, 5.0f}),
              std::nullopt);
    EXPECT_EQ(PixelPerfectScaler::ScaleToPixelPerfect(corners, 1.0f, unit, {32, 1.0f, -1.0f}), std::nullopt);
}

TEST(SceneObjectUtilityTest, ParentResetsTheLocalPlacement) {
    engine::Engine engine;
    auto& parent = engine::GameObject::Create("Parent").GetTransform();
    auto& child = engine::GameObject::Create("Child").GetTransform();
    // The parent sits away from the origin, so a child at local zero cannot be confused with one
    // at world zero.
    parent.SetLocalPosition({5.0f, 5.0f, 0.0f});
    child.SetLocalPosition({1.0f, 2.0f, 3.0f});
    child.SetLocalScale({2.0f, 2.0f, 2.0f});

    SceneObjectUtility::Parent(&child, &parent);
    EXPECT_EQ(child.GetParent(), &parent);
    EXPECT_EQ(child.GetLocalPosition(), engine::Vector3::Zero());
    EXPECT_EQ(child.GetLocalScale(), engine::Vector3::One());

    child.SetLocalPosition({1.0f, 1.0f, 1.0f});
    SceneObjectUtility::Reset(&child);
    EXPECT_EQ(child.GetLocalPosition(), engine::Vector3::Zero());
    // A null child must be accepted by both calls, and reaching the end of the test is the whole
    // check.
    SceneObjectUtility::Reset(nullptr);
    SceneObjectUtility::Parent(nullptr, &parent);
}

}  // namespace
}  // namespace zarvo
