#pragma once

#include <stdexcept>

namespace zarvo {

// A required object was missing (the container's "null reference" failures).
class NullReferenceException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class BadPracticeException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class TypeMismatchException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class InvalidCastException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace zarvo
