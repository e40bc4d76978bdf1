#pragma once
// Error texts for players: the error object of a reply through the catalogue's server-error conversion
// (localization/texts/ServerErrorText.h). A failed reply without any error reads as "api/responseerror".
// Main thread only, like the catalogue.

#include <string>

#include "data/webservices/APIResponse.h"
#include "data/webservices/Response.h"

namespace skyrend::data {

struct ErrorResponseExtensions {
    // Empty when the conversion gives no text (a parameter list for a term the catalogue lacks).
    static std::string ToUserFacingString(const ErrorResponse& error);
    static std::string ToUserFacingErrorString(const Response& response);
    static std::string ToUserFacingErrorString(const APIResponseBase& response);
};

}  // namespace skyrend::data
