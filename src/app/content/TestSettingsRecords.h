#pragma once
// Device identity of development builds. Which identity replaces the device's own is fixed when the
// build is configured (CMake option SKYREND_TEST_DEVICE_ID, off by default, and
// SKYREND_TEST_DEVICE_ID_TYPE) and never read from a resource: a settings file shipped or changed on
// a device must not be able to swap a player's identity. Only the account prefix is data.

#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>

#include "foundation/util/Reflection.h"

namespace skyrend::app {

enum class DeviceIDType : std::int32_t { RealID = 0, TestUniqueID = 1, TestRandomID = 2 };

const char* ToString(DeviceIDType type);

// The identity this build was configured with (RealID unless the build option is on).
DeviceIDType BuildDeviceIDType();

class TestAccountSettings {
public:
    TestAccountSettings() : _deviceIDType(BuildDeviceIDType()) {}

    DeviceIDType GetDeviceIDType() const { return _deviceIDType; }
    void SetDeviceIDType(DeviceIDType type) { _deviceIDType = type; }
    const std::string& UniqueAccountPrefix() const { return _uniqueAccountPrefix; }
    void SetUniqueAccountPrefix(std::string prefix) { _uniqueAccountPrefix = std::move(prefix); }
    bool IsTestAccount() const { return _deviceIDType != DeviceIDType::RealID; }

    // Only the prefix is read; a "_deviceIDType" member is ignored.
    static void Describe(zarvo::BuilderOf<TestAccountSettings> auto& t) {
        t.Name("Skyrend.TestAccountSettings");
        t.Field("_uniqueAccountPrefix", &TestAccountSettings::_uniqueAccountPrefix);
    }

private:
    DeviceIDType _deviceIDType;
    std::string _uniqueAccountPrefix;
};

// Reads the prefix; throws RecordReadError for a document that does not fit.
TestAccountSettings ReadTestAccountSettings(const nlohmann::json& j);

}  // namespace skyrend::app
