#pragma once
// The modal message box as the data layer uses it: a titled text with one confirm button.

#include <string>

namespace skyrend::data {

enum class MessageBoxType { Confirm = 0, ConfirmCancel = 1 };

class IMessageBox {
public:
    virtual ~IMessageBox() = default;
    virtual void Show(const std::string& title, const std::string& text, MessageBoxType type) = 0;
};

}  // namespace skyrend::data
