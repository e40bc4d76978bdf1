#pragma once
// Error texts for players. A backend error message is a term key ("api/<group>.<reason>"): its
// translation is shown, with the message's positional parameters filled in, or the key itself when the
// catalogue has no such term. A reply without any error reads as "api/responseerror".

#include <string>

#include "data/webservices/APIResponse.h"
#include "data/webservices/Response.h"
#include "foundation/util/ILocalization.h"

namespace skyrend::data {

struct ErrorResponseExtensions {
    static std::string ToUserFacingString(const ErrorResponse& error,
                                          const zarvo::ILocalization& localization);
    static std::string ToUserFacingErrorString(const Response& response,
                                               const zarvo::ILocalization& localization);
    static std::string ToUserFacingErrorString(const APIResponseBase& response,
                                               const zarvo::ILocalization& localization);
};

}  // namespace skyrend::data
