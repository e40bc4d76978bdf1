#pragma once
// The text a player sees for a backend failure. The reply's "message" is an "api/" term key, or a
// plain sentence from a backend that sent none; its "messageParams" fill the placeholders in order.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace skyrend::localization {

struct ServerErrorText {
    // With a parameter list (even an empty one): the positional translation of the message, none
    // when the catalogue lacks the term. Without one: the term's text, or the message as sent.
    static std::optional<std::string> FromError(std::string_view message,
                                                const std::optional<std::vector<std::string>>& parameters);
    // A reply that failed without any error object.
    static std::optional<std::string> ForMissingError();
};

}  // namespace skyrend::localization
