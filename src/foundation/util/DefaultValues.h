#pragma once
// "Not set" sentinels, unit conversions, and the small bit packings of bundle, ammo and kill values.

#include <cstdint>
#include <limits>
#include <string_view>

#include "engine/Math.h"

namespace zarvo {

class DefaultValues {
public:
    static constexpr std::int32_t Int = std::numeric_limits<std::int32_t>::min();
    static constexpr std::uint8_t Byte = 0;
    static constexpr std::int8_t SByte = -128;
    static constexpr std::int16_t Short = -32768;
    static constexpr float Float = std::numeric_limits<float>::lowest();
    static constexpr std::string_view String = "";

    static constexpr float ConvertToEngineCoord = 0.015625f;
    static constexpr float ConvertToAS = 64.0f;
    static constexpr std::uint8_t DefaultVariant = 0;
    static constexpr float MovementScaleConversion = 0.5f;
    static constexpr int FPS = 60;

    struct BundleData {
        std::uint16_t id = 0;      // 12 bits
        std::uint8_t variant = 0;  // 4 bits
    };
    struct AmmoBundleData {
        std::uint8_t primary = 0;
        std::uint8_t secondary = 0;
    };
    struct KillBundleData {
        std::uint8_t kills = 0;
        std::uint8_t deaths = 0;
        std::uint8_t assists = 0;
        std::int32_t suicides = 0;  // the top byte, sign-extended
    };

    // False when either coordinate is the Float sentinel.
    static bool IsValid(engine::Vector2 point);
    static std::uint16_t CreateBundle(std::uint16_t id, std::uint8_t variant);
    static BundleData GetBundleData(std::uint16_t bundle);
    static AmmoBundleData GetAmmoBundleData(std::uint16_t value);
    static KillBundleData GetKillBundleData(std::int32_t value);
    static std::int8_t ToSByte(std::int32_t value);
    static float ConvertPositionX(std::int32_t x);
};

}  // namespace zarvo
