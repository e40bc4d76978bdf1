#pragma once
// Small helpers of the user interface: remaining-time texts, player-name colours, tablet test.

#include <cstdint>
#include <string>

#include "engine/Color.h"

namespace zarvo {

class CustomColors;
class ILocalization;

// What the name colour reads of a player, or of the local player's pawn view. Teams are bit flags.
struct PlayerTeamInfo {
    std::uint16_t PlayerID = 0;
    std::uint8_t Team = 0;
};

class UIUtilities {
public:
    static constexpr std::uint8_t DefaultTeam = 1;
    static constexpr float TabletMaxAspect = 1.4545455f;

    // The two largest non-zero units, each number followed by its localised initial ("1d 1h",
    // "2m 5s", "59s", "0s"). A negative count shows as 0 seconds.
    static std::string ToDisplayTime(std::int32_t totalSecondsLeft, const ILocalization& localization);

    // Yellow for the local player, Invalid without a player, else Blue when the player shares a
    // team bit with the local pawn's team (team 1 without a local pawn), Red otherwise.
    static engine::Color GetPlayerTextColor(const PlayerTeamInfo* localPawn, const CustomColors& palette,
                                            const PlayerTeamInfo* player);

    // Width / height of the screen at most 1.4545455 (4:3 is a tablet, 16:9 is not).
    static bool IsTablet(float screenWidth, float screenHeight);
};

}  // namespace zarvo
