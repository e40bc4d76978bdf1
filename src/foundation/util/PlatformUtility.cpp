#include "foundation/util/PlatformUtility.h"

#if defined(__APPLE__)
#include <TargetConditionals.h>
#endif
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/rand.h>

#include <array>
#include <fstream>
#include <mutex>
#include <optional>
#include <stdexcept>

#include "engine/Console.h"
#include "engine/PlayerPrefs.h"

namespace zarvo {

namespace {

// Application id mixed into the machine id, so our id cannot be linked to other programs' ids
// nor turned back into the host's machine id.
constexpr std::array<unsigned char, 16> ApplicationId = {0x23, 0xd5, 0xa0, 0x61, 0x68, 0x97, 0x44, 0x8c,
                                                         0xb4, 0x55, 0xae, 0xee, 0x17, 0xc0, 0x0c, 0xbf};

std::string Hex(const unsigned char* bytes, std::size_t count, bool upperCase) {
    const char* digits = upperCase ? "0123456789ABCDEF" : "0123456789abcdef";
    std::string text;
    text.reserve(count * 2);
    for (std::size_t i = 0; i < count; ++i) {
        text.push_back(digits[bytes[i] >> 4]);
        text.push_back(digits[bytes[i] & 0xF]);
    }
    return text;
}

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::array<unsigned char, 16> RandomBytes() {
    std::array<unsigned char, 16> bytes{};
    if (RAND_bytes(bytes.data(), static_cast<int>(bytes.size())) != 1) {
        throw std::runtime_error("The system's random source failed");
    }
    return bytes;
}

// The 16 bytes of a machine id file ("32 hex digits" and a line end); none when the file is
// missing, unreadable, malformed or all zero.
std::optional<std::array<unsigned char, 16>> ReadMachineId(const std::filesystem::path& path) {
    std::ifstream file(path);
    std::string line;
    if (!file || !std::getline(file, line)) {
        return std::nullopt;
    }
    if (!line.empty() && line.back() == '\r') {
        line.pop_back();
    }
    if (line.size() != 32) {
        return std::nullopt;
    }
    std::array<unsigned char, 16> id{};
    bool allZero = true;
    for (std::size_t i = 0; i < id.size(); ++i) {
        const int high = HexValue(line[i * 2]);
        const int low = HexValue(line[i * 2 + 1]);
        if (high < 0 || low < 0) {
            return std::nullopt;
        }
        id[i] = static_cast<unsigned char>(high * 16 + low);
        allZero = allZero && id[i] == 0;
    }
    if (allZero) {
        return std::nullopt;
    }
    return id;
}

std::string ApplicationSpecificId(const std::array<unsigned char, 16>& machineId) {
    unsigned char mac[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (HMAC(EVP_sha256(), machineId.data(), static_cast<int>(machineId.size()), ApplicationId.data(),
             ApplicationId.size(), mac, &length) == nullptr) {
        throw std::runtime_error("Could not derive the device identifier");
    }
    return Hex(mac, 16, false);
}

std::string StoredRandomIdentifier() {
    const std::string key(PlatformUtility::PlatformDeviceIDKey);
    std::string stored = engine::PlayerPrefs::GetString(key, "");
    if (stored.empty()) {
        const auto bytes = RandomBytes();
        stored = Hex(bytes.data(), bytes.size(), false);
        engine::PlayerPrefs::SetString(key, stored);
        engine::PlayerPrefs::Save();
    }
    return stored;
}

}  // namespace

std::string ToString(DeviceIDType value) {
    switch (value) {
        case DeviceIDType::RealID:
            return "RealID";
        case DeviceIDType::TestUniqueID:
            return "TestUniqueID";
        case DeviceIDType::TestRandomID:
            return "TestRandomID";
    }
    return std::to_string(static_cast<std::int32_t>(value));
}

RuntimePlatform PlatformUtility::Platform() {
#if defined(__ANDROID__)
    return RuntimePlatform::Android;
#elif defined(__APPLE__)
#if TARGET_OS_IPHONE
    return RuntimePlatform::IPhonePlayer;
#else
    return RuntimePlatform::OSXPlayer;
#endif
#elif defined(_WIN32)
    return RuntimePlatform::WindowsPlayer;
#elif defined(__linux__)
    return RuntimePlatform::LinuxPlayer;
#else
    return RuntimePlatform::Unknown;
#endif
}

std::string PlatformUtility::GetCurrentPlatformName() {
    return GetCurrentPlatformName(Platform());
}

std::string PlatformUtility::GetCurrentPlatformName(RuntimePlatform platform) {
    switch (platform) {
        case RuntimePlatform::OSXPlayer:
            return std::string(OSXPlatform);
        case RuntimePlatform::WindowsPlayer:
            return std::string(WindowsPlatform);
        case RuntimePlatform::IPhonePlayer:
            return std::string(iOSPlatform);
        case RuntimePlatform::Android:
            return std::string(AndroidPlatform);
        default:
            return std::string(NonSupportedPlatform);
    }
}

int PlatformUtility::GetAuthenticationPlatform() {
    return GetAuthenticationPlatform(Platform());
}

int PlatformUtility::GetAuthenticationPlatform(RuntimePlatform platform) {
    switch (platform) {
        case RuntimePlatform::IPhonePlayer:
            return 1;
        case RuntimePlatform::Android:
            return 2;
        default:
            return 0;
    }
}

std::string PlatformUtility::GetDeviceID(bool isNonProductionBuild,
                                         const TestAccountSettings* testAccountSettings) {
    if (isNonProductionBuild && testAccountSettings != nullptr) {
        switch (testAccountSettings->deviceIDType) {
            case DeviceIDType::TestRandomID:
                return GetTestRandomDeviceID();
            case DeviceIDType::TestUniqueID:
                return GetTestUniqueDeviceID(testAccountSettings->uniqueAccountPrefix);
            case DeviceIDType::RealID:
                break;
            default:
                engine::Console::Log("Unsupported device id type: " +
                                     ToString(testAccountSettings->deviceIDType));
                break;
        }
    }
    return GetRealDeviceID();
}

std::string PlatformUtility::GetRealDeviceID() {
    return HashDeviceIdentifier(GetPlatformDeviceIdentifier());
}

std::string PlatformUtility::GetTestRandomDeviceID() {
    static std::once_flag once;
    static std::string randomDeviceID;
    std::call_once(once, [] {
        auto bytes = RandomBytes();
        bytes[6] = static_cast<unsigned char>((bytes[6] & 0x0F) | 0x40);  // version 4
        bytes[8] = static_cast<unsigned char>((bytes[8] & 0x3F) | 0x80);  // RFC 4122 variant
        const std::string hex = Hex(bytes.data(), bytes.size(), false);
        randomDeviceID = hex.substr(0, 8) + "-" + hex.substr(8, 4) + "-" + hex.substr(12, 4) + "-" +
                         hex.substr(16, 4) + "-" + hex.substr(20, 12);
    });
    return randomDeviceID;
}

std::string PlatformUtility::GetTestUniqueDeviceID(std::string_view prefix) {
    return std::string(prefix) + "_standalone" + std::to_string(CountProcessesNamed(ProcessName));
}

std::string PlatformUtility::GetPlatformDeviceIdentifier(const std::filesystem::path& machineIdPath) {
    if (const auto machineId = ReadMachineId(machineIdPath)) {
        return ApplicationSpecificId(*machineId);
    }
    return StoredRandomIdentifier();
}

std::string PlatformUtility::HashDeviceIdentifier(std::string_view identifier) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_Digest(identifier.data(), identifier.size(), digest, &length, EVP_md5(), nullptr) != 1) {
        throw std::runtime_error("Could not hash the device identifier");
    }
    return Hex(digest, length, true);
}

int PlatformUtility::CountProcessesNamed(std::string_view name) {
    int count = 0;
    std::error_code error;
    // Processes come and go while we look: advance without throwing and stop at the first error.
    for (std::filesystem::directory_iterator it("/proc", error), end; !error && it != end;
         it.increment(error)) {
        const std::filesystem::directory_entry& entry = *it;
        const std::string pid = entry.path().filename().string();
        if (pid.empty() || pid.find_first_not_of("0123456789") != std::string::npos) {
            continue;
        }
        std::ifstream comm(entry.path() / "comm");
        std::string processName;
        if (comm && std::getline(comm, processName) && processName == name) {
            ++count;
        }
    }
    return count;
}

}  // namespace zarvo
