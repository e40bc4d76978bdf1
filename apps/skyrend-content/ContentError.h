#pragma once

#include <stdexcept>
#include <string>

namespace skyrend::content {

// A source the generator cannot use; the message names the file or item and what is wrong.
class ContentError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace skyrend::content
