#pragma once
// The one exception type of the netcode library. Malformed or truncated network data and recording files
// raise it as well as programming errors; `Kind` says which family the failure belongs to and `what()`
// carries the fixed text (for argument-range errors the text is the offending parameter's name).

#include <stdexcept>
#include <string>

namespace vireo {

enum class ErrorKind {
    ArgumentOutOfRange,
    Argument,
    InvalidOperation,
    IndexOutOfRange,
    InvalidCast,
    NotImplemented,
    EndOfStream,
    General,
};

const char* ToString(ErrorKind kind);

class NetcodeError : public std::runtime_error {
public:
    NetcodeError(ErrorKind kind, const std::string& text) : std::runtime_error(text), _kind(kind) {}

    ErrorKind Kind() const noexcept { return _kind; }

private:
    ErrorKind _kind;
};

[[noreturn]] void ThrowError(ErrorKind kind, const std::string& text);

// Text of every invalid-cast error (an object of another class than asked for).
inline constexpr const char* InvalidCastText = "Specified cast is not valid.";

}  // namespace vireo
