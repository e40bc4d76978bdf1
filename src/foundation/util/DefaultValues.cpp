#include "foundation/util/DefaultValues.h"

namespace zarvo {

bool DefaultValues::IsValid(engine::Vector2 point) {
    return point.x != Float && point.y != Float;
}

std::uint16_t DefaultValues::CreateBundle(std::uint16_t id, std::uint8_t variant) {
    return static_cast<std::uint16_t>(id | (variant << 12));
}

DefaultValues::BundleData DefaultValues::GetBundleData(std::uint16_t bundle) {
    return {static_cast<std::uint16_t>(bundle & 4095), static_cast<std::uint8_t>((bundle >> 12) & 0xF)};
}

DefaultValues::AmmoBundleData DefaultValues::GetAmmoBundleData(std::uint16_t value) {
    return {static_cast<std::uint8_t>(value & 0xFF), static_cast<std::uint8_t>(value >> 8)};
}

DefaultValues::KillBundleData DefaultValues::GetKillBundleData(std::int32_t value) {
    const auto bits = static_cast<std::uint32_t>(value);
    return {static_cast<std::uint8_t>(bits & 0xFF), static_cast<std::uint8_t>((bits >> 8) & 0xFF),
            static_cast<std::uint8_t>((bits >> 16) & 0xFF), value >> 24};
}

std::int8_t DefaultValues::ToSByte(std::int32_t value) {
    return static_cast<std::int8_t>(static_cast<std::uint8_t>(static_cast<std::uint32_t>(value) & 0xFF));
}

float DefaultValues::ConvertPositionX(std::int32_t x) {
    const auto low =
        static_cast<std::int16_t>(static_cast<std::uint16_t>(static_cast<std::uint32_t>(x) & 0xFFFF));
    return static_cast<float>(low) * ConvertToEngineCoord;
}

}  // namespace zarvo
