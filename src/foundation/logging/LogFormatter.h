#pragma once
// Turns a log call's format and text arguments into the message text.
//
// SubstitutePlaceholders (console form): every exact {i} with i below the argument count is
// replaced by argument i in a single pass, so text coming from an argument is never scanned
// again. Everything else stays as written: stray braces (JSON), {i:format}, out-of-range {i}.
//
// FormatComposite (file form): items {i}, {i,alignment}, {i:format}, {i,alignment:format};
// "{{" and "}}" print one brace. Arguments are text: a numeric format (D, F, N or X with an
// optional precision of up to two digits) applies when the argument reads as a number, otherwise
// the argument prints unchanged. A malformed or out-of-range item prints as written instead of
// failing the log call.

#include <exception>
#include <string>
#include <string_view>

#include "foundation/logging/IZarvoLog.h"

namespace zarvo {

std::string SubstitutePlaceholders(std::string_view format, const LogArgs& args);

std::string FormatComposite(std::string_view format, const LogArgs& args);

// The exception's type name and message, "type: message".
std::string ExceptionFullText(const std::exception& exception);

}  // namespace zarvo
