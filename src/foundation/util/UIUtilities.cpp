/*
 * Turns raw values into what the interface shows: seconds into a localised text, two players into
 * a palette colour, and a screen size into a yes or no. The functions keep no state of their own;
 * localisation and palette come from the caller.
 */
#include "foundation/util/UIUtilities.h"

#include "foundation/util/CustomColors.h"
#include "foundation/util/ILocalization.h"

namespace zarvo {

namespace {

std::string Unit(std::int32_t amount, const ILocalization& localization, std::string_view initialKey) {
    return std::to_string(amount) + localization.Translate(initialKey);
}

}  // namespace

std::string UIUtilities::ToDisplayTime(std::int32_t totalSecondsLeft, const ILocalization& localization) {
    const std::int32_t total = totalSecondsLeft < 0 ? 0 : totalSecondsLeft;
    // Each unit below is the remainder within the next larger one: 93784 gives 1 day, 2 hours, 3
    // minutes and 4 seconds, shown as days and hours.
    const std::int32_t days = total / 86400;
    const std::int32_t hours = total / 3600 % 24;
    const std::int32_t minutes = total / 60 % 60;
    const std::int32_t seconds = total % 60;

    const auto pair = [&](std::int32_t major, std::string_view majorKey, std::int32_t minor,
                          std::string_view minorKey) {
        std::string text = Unit(major, localization, majorKey);
        // A zero minor unit is dropped, not replaced by a smaller one: 86700, a day and five
        // minutes, shows only the day.
        if (minor >= 1) {
            text += " " + Unit(minor, localization, minorKey);
        }
        return text;
    };
    if (days >= 1) return pair(days, "time.daysinitial", hours, "time.hoursinitial");
    if (hours >= 1) return pair(hours, "time.hoursinitial", minutes, "time.minutesinitial");
    if (minutes >= 1) return pair(minutes, "time.minutesinitial", seconds, "time.secondsinitial");
    return Unit(seconds, localization, "time.secondsinitial");
}

engine::Color UIUtilities::GetPlayerTextColor(const PlayerTeamInfo* localPawn, const CustomColors& palette,
                                              const PlayerTeamInfo* player) {
    if (player != nullptr && localPawn != nullptr && localPawn->PlayerID == player->PlayerID) {
        return palette.Yellow();
    }
    if (player == nullptr) {
        return palette.Invalid();
    }
    const std::uint8_t team = localPawn != nullptr ? localPawn->Team : DefaultTeam;
    // One common bit is enough: teams 3 and 2 give Blue, teams 1 and 2 give Red.
    return (player->Team & team) != 0 ? palette.Blue() : palette.Red();
}

bool UIUtilities::IsTablet(float screenWidth, float screenHeight) {
    return screenWidth / screenHeight <= TabletMaxAspect;
}

}  // namespace zarvo
