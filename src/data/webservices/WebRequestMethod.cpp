/*
 * Maps a request method to its HTTP name; the views returned point at string literals and so stay
 * valid for the whole run.
 */
#include "data/webservices/WebRequestMethod.h"

#include <stdexcept>
#include <string>

namespace skyrend::data {

std::string_view ToMethodString(WebRequestMethod method) {
    switch (method) {
        case WebRequestMethod::Post:
            return "POST";
        case WebRequestMethod::Put:
            return "PUT";
        case WebRequestMethod::Get:
            return "GET";
        case WebRequestMethod::Delete:
            return "DELETE";
    }
    // Reached only by a number outside the enumerators: 7 gives "Unknown web request method 7".
    throw std::invalid_argument("Unknown web request method " +
                                std::to_string(static_cast<std::int32_t>(method)));
}

}  // namespace skyrend::data
