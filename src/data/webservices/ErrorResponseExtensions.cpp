#include "data/webservices/ErrorResponseExtensions.h"

namespace skyrend::data {

namespace {

std::string UserFacing(const std::string& message, const std::optional<std::vector<std::string>>& parameters,
                       const zarvo::ILocalization& localization) {
    return localization.Translate(message, parameters.value_or(std::vector<std::string>{}));
}

}  // namespace

std::string ErrorResponseExtensions::ToUserFacingString(const ErrorResponse& error,
                                                        const zarvo::ILocalization& localization) {
    return UserFacing(error.Message, error.MessageParams, localization);
}

std::string ErrorResponseExtensions::ToUserFacingErrorString(const Response& response,
                                                             const zarvo::ILocalization& localization) {
    if (!response.Error) return localization.Translate(ErrorResponse::ResponseErrorMessage);
    return ToUserFacingString(*response.Error, localization);
}

std::string ErrorResponseExtensions::ToUserFacingErrorString(const APIResponseBase& response,
                                                             const zarvo::ILocalization& localization) {
    if (response.ErrorMessage.empty()) return localization.Translate(ErrorResponse::ResponseErrorMessage);
    return UserFacing(response.ErrorMessage, response.ErrorMessageParams, localization);
}

}  // namespace skyrend::data
