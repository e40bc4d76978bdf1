/*
 * Turns a clan type into display text through the localization passed in.
 */
#include "data/webservices/ClanTypeExtensions.h"

namespace skyrend::data {

std::string ClanTypeExtensions::GetName(ClanType type, const zarvo::ILocalization& localization) {
    switch (type) {
        case ClanType::Open:
            return localization.Translate("clan.type.open");
        case ClanType::InviteOnly:
            return localization.Translate("clan.type.inviteonly");
        case ClanType::Closed:
            return localization.Translate("clan.type.closed");
        // Reached by Invalid and by numbers outside the enum; this text is not translated.
        default:
            return "Unknown";
    }
}

}  // namespace skyrend::data
