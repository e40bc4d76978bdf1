#pragma once
// A transient message shown over the screen for a while.

#include <string>

namespace vireo {

class IBlockingMessage {
public:
    virtual ~IBlockingMessage() = default;
    virtual void Display(const std::string& text, float seconds) = 0;
};

}  // namespace vireo
