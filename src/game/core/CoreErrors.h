#pragma once
// The exception types of the simulation. They mark programming errors and misuse of an API in the wrong
// role (server-only calls on a client, a missing template); outside input is reported, never thrown.

#include <stdexcept>
#include <string>

namespace skyrend::game {

// A call that is not valid in the object's current state or role.
class InvalidOperationError : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

// A required argument was missing; `ParamName` names it.
class ArgumentNullError : public std::invalid_argument {
public:
    ArgumentNullError(std::string paramName, const std::string& text)
        : std::invalid_argument(text), ParamName(std::move(paramName)) {}
    std::string ParamName;
};

// A value outside the range the operation accepts; the text names the parameter.
class ArgumentOutOfRangeError : public std::out_of_range {
public:
    using std::out_of_range::out_of_range;
};

// A lookup by key that found nothing where something was required.
class KeyNotFoundError : public std::out_of_range {
public:
    using std::out_of_range::out_of_range;
};

}  // namespace skyrend::game
