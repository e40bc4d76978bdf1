/*
 * Gives each error kind its name and raises the library's exception from one out-of-line function.
 */
#include "netcode/io/NetcodeError.h"

namespace vireo {

const char* ToString(ErrorKind kind) {
    switch (kind) {
        case ErrorKind::ArgumentOutOfRange:
            return "ArgumentOutOfRange";
        case ErrorKind::Argument:
            return "Argument";
        case ErrorKind::InvalidOperation:
            return "InvalidOperation";
        case ErrorKind::IndexOutOfRange:
            return "IndexOutOfRange";
        case ErrorKind::InvalidCast:
            return "InvalidCast";
        case ErrorKind::NotImplemented:
            return "NotImplemented";
        case ErrorKind::EndOfStream:
            return "EndOfStream";
        case ErrorKind::General:
            return "General";
    }
    // Reached only by a value outside the enumerators, such as one cast from an integer; a kind
    // added without its own case also ends up here.
    return "Unknown";
}

void ThrowError(ErrorKind kind, const std::string& text) {
    throw NetcodeError(kind, text);
}

}  // namespace vireo
