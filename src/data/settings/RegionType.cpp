/*
 * Answers region lookups from two stateless switches that have to list the same regions.
 */
#include "data/settings/RegionType.h"

#include "engine/Console.h"

namespace skyrend::data {

std::string RegionExtensions::GetName(RegionType region) {
    switch (region) {
        case RegionType::NA:
            return "region.northamerica";
        case RegionType::SA:
            return "region.southamerica";
        case RegionType::EU:
            return "region.europe";
        case RegionType::AP:
            return "region.asiapacific";
        // Invalid, Count and a number cast to the type, such as 7, all end up here. A region added
        // to the enum does too, until it has its own case in both switches.
        default:
            break;
    }
    engine::Console::LogError("RegionExtensions.GetName called with invalid region");
    return {};
}

std::string RegionExtensions::GetCode(RegionType region) {
    switch (region) {
        case RegionType::NA:
            return "NA";
        case RegionType::SA:
            return "SA";
        case RegionType::EU:
            return "EU";
        case RegionType::AP:
            return "AP";
        default:
            break;
    }
    engine::Console::LogError("RegionExtensions.GetCode called with invalid region");
    return {};
}

}  // namespace skyrend::data
