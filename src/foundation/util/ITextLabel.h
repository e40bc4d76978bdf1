#pragma once
// A text label a component writes to; implemented by the UI layer's text widgets.

#include <string_view>

namespace zarvo {

class ITextLabel {
public:
    virtual ~ITextLabel() = default;
    virtual void SetText(std::string_view text) = 0;
};

}  // namespace zarvo
