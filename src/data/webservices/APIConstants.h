#pragma once
// Status codes the transport and its callers name, and the two status tests of the call conventions.

namespace skyrend::data {

struct APIConstants {
    static constexpr int StatusOK = 200;
    static constexpr int BadRequest = 400;
    static constexpr int Unauthorized = 401;
    static constexpr int Warning = 420;
    static constexpr int InternalError = 500;
    static constexpr int ServiceUnavailable = 503;
    static constexpr int MultipleChoices = 300;
    static constexpr int NotFound = 404;

    // Legacy replies count every status but 200 as an error.
    static constexpr bool IsZarvoError(int statusCode) { return statusCode != StatusOK; }
    static constexpr bool IsValidSuccessCode(int statusCode) {
        return statusCode >= 200 && statusCode <= 299;
    }
};

}  // namespace skyrend::data
