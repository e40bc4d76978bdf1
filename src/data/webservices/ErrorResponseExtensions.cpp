/*
 * Picks the text of a failed reply from its message and parameters, or the missing-error text when
 * the reply has no error to show. A conversion that yields nothing becomes an empty string, so
 * callers get no optional.
 */
#include "data/webservices/ErrorResponseExtensions.h"

#include "localization/texts/ServerErrorText.h"

namespace skyrend::data {

namespace {

using localization::ServerErrorText;

std::string UserFacing(const std::string& message,
                       const std::optional<std::vector<std::string>>& parameters) {
    return ServerErrorText::FromError(message, parameters).value_or(std::string());
}

std::string MissingError() {
    return ServerErrorText::ForMissingError().value_or(std::string());
}

}  // namespace

std::string ErrorResponseExtensions::ToUserFacingString(const ErrorResponse& error) {
    return UserFacing(error.Message, error.MessageParams);
}

std::string ErrorResponseExtensions::ToUserFacingErrorString(const Response& response) {
    if (!response.Error) return MissingError();
    return ToUserFacingString(*response.Error);
}

std::string ErrorResponseExtensions::ToUserFacingErrorString(const APIResponseBase& response) {
    // This reply type has no separate error object, so an empty message stands for a missing
    // error.
    if (response.ErrorMessage.empty()) return MissingError();
    return UserFacing(response.ErrorMessage, response.ErrorMessageParams);
}

}  // namespace skyrend::data
