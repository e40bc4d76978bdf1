#pragma once
// Masks credentials in text that is about to be logged: the values of the JSON members that carry
// secrets (also inside JSON that is itself quoted as a string value) and the value of an Authorization
// header line. Every transport log line that can carry a request or reply body goes through Redact.

#include <array>
#include <exception>
#include <string>
#include <string_view>

namespace skyrend::data {

class LogRedaction {
public:
    static constexpr std::string_view Mask = "***";

    // Member names whose values never reach a log, compared without regard to case.
    static constexpr std::array<std::string_view, 8> SensitiveKeys{
        "user_token", "jwt",       "kestro_token",       "kestro_code",
        "redeem_key", "device_id", "notification_token", "authorization"};

    static std::string Redact(std::string_view text);

    // An exception's message fit for a log: a JSON parser quotes the text it was reading when it failed,
    // which may be part of a credential, so that quote is cut off.
    static std::string ExceptionText(const std::exception& exception);
};

}  // namespace skyrend::data
