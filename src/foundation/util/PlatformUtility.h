#pragma once
// Identity of the device and platform sent when signing in to the backend.
//
// The device id is a login credential: on this desktop build the platform's identifier is derived
// from /etc/machine-id with an application-specific keyed hash (the host id itself is never used
// or sent), or, where the host has no usable machine id, is a random id made once and kept in the
// preference store. Either way it is sent only as its MD5 hex digest.

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace zarvo {

enum class RuntimePlatform : std::int32_t {
    Unknown,
    LinuxPlayer,
    WindowsPlayer,
    OSXPlayer,
    IPhonePlayer,
    Android
};

enum class DeviceIDType : std::int32_t { RealID = 0, TestUniqueID = 1, TestRandomID = 2 };

std::string ToString(DeviceIDType value);

// The test-account part of the designer settings.
struct TestAccountSettings {
    DeviceIDType deviceIDType = DeviceIDType::RealID;
    std::string uniqueAccountPrefix;
};

class PlatformUtility {
public:
    static constexpr std::string_view NonSupportedPlatform = "NotSupported";
    static constexpr std::string_view AndroidPlatform = "Android";
    static constexpr std::string_view iOSPlatform = "iOS";
    static constexpr std::string_view WindowsPlatform = "Windows";
    static constexpr std::string_view OSXPlatform = "OSX";
    // Preference-store key of the random platform identifier used when the host has no machine id.
    static constexpr std::string_view PlatformDeviceIDKey = "PlatformDeviceID";
    // The process name counted by GetTestUniqueDeviceID.
    static constexpr std::string_view ProcessName = "Skyrend";

    static RuntimePlatform Platform();
    static std::string GetCurrentPlatformName();
    static std::string GetCurrentPlatformName(RuntimePlatform platform);
    // 1 on iPhone, 2 on Android, 0 otherwise.
    static int GetAuthenticationPlatform();
    static int GetAuthenticationPlatform(RuntimePlatform platform);

    // Non-production builds with test-account settings may sign in with a test id; everything else
    // uses the real one. A build without build settings counts as production here.
    static std::string GetDeviceID(bool isNonProductionBuild, const TestAccountSettings* testAccountSettings);
    // MD5 of the platform identifier, as 32 upper-case hex digits.
    static std::string GetRealDeviceID();
    // A random UUID made once per run (lower-case, 8-4-4-4-12).
    static std::string GetTestRandomDeviceID();
    // prefix + "_standalone" + the number of running processes named "Skyrend".
    static std::string GetTestUniqueDeviceID(std::string_view prefix);

    // The platform identifier: app-specific id from the machine id file, else the stored random id.
    static std::string GetPlatformDeviceIdentifier(
        const std::filesystem::path& machineIdPath = "/etc/machine-id");
    // MD5 digest of the text's bytes as 32 upper-case hex digits.
    static std::string HashDeviceIdentifier(std::string_view identifier);
    static int CountProcessesNamed(std::string_view name);
};

}  // namespace zarvo
