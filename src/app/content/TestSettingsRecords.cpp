/*
 * Supplies the device identity fixed by the build, and reads account settings that start from it
 * because their default constructor calls BuildDeviceIDType.
 */
#include "app/content/TestSettingsRecords.h"

#include "app/content/VisualDataReader.h"

#ifndef SKYREND_TEST_DEVICE_ID_TYPE
#define SKYREND_TEST_DEVICE_ID_TYPE 0
#endif

namespace skyrend::app {

// BuildDeviceIDType casts the number unchecked, so this stops a build whose value has no
// enumerator, such as 3.
static_assert(SKYREND_TEST_DEVICE_ID_TYPE >= 0 && SKYREND_TEST_DEVICE_ID_TYPE <= 2,
              "SKYREND_TEST_DEVICE_ID_TYPE names a DeviceIDType");

const char* ToString(DeviceIDType type) {
    switch (type) {
        case DeviceIDType::RealID:
            return "RealID";
        case DeviceIDType::TestUniqueID:
            return "TestUniqueID";
        case DeviceIDType::TestRandomID:
            return "TestRandomID";
    }
    // Reached only by a value cast from a number outside the enumerators.
    return "Unknown";
}

DeviceIDType BuildDeviceIDType() {
    return static_cast<DeviceIDType>(SKYREND_TEST_DEVICE_ID_TYPE);
}

TestAccountSettings ReadTestAccountSettings(const nlohmann::json& j) {
    TestAccountSettings settings;
    ReadRecord(settings, j, "TestAccountSettings");
    return settings;
}

}  // namespace skyrend::app
