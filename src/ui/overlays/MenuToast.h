#pragma once
// The menus' short feedback line: a text shown over the UI that disappears by itself.

#include <string>

namespace skyrend::ui {

class IMenuToast {
public:
    static constexpr float DefaultMessageDuration = 1.5f;
    virtual ~IMenuToast() = default;
    virtual void Display(const std::string& message, float displayTime) = 0;
};

}  // namespace skyrend::ui
