#pragma once
// Errors raised by the connection layer: misuse of an object (invalid operation), a malformed
// connect token (format), and failures of the operating-system socket layer.

#include <stdexcept>
#include <string>

namespace vireo::connection {

class InvalidConnectionOperationError : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

class FormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class SocketError : public std::runtime_error {
public:
    SocketError(const std::string& message, int code) : std::runtime_error(message), _code(code) {}
    int Code() const { return _code; }

private:
    int _code;
};

}  // namespace vireo::connection
