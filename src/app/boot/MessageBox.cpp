#include "app/boot/MessageBox.h"

#include <utility>

#include "foundation/util/ILocalization.h"

namespace skyrend::app {

MessageBox::MessageBox(std::shared_ptr<zarvo::ILocalization> localization)
    : _localization(std::move(localization)) {}

void MessageBox::Show(const std::string& title, const std::string& description, MessageBoxType type,
                      std::optional<std::string> confirmText, std::optional<std::string> cancelText,
                      MessageCallbackHandler confirmCallback, MessageCallbackHandler cancelCallback,
                      bool showNativeOnMobile) {
    const auto label = [this](std::optional<std::string> text, const char* key) {
        if (text) return std::move(*text);
        return _localization ? _localization->Translate(key) : std::string(key);
    };
    _box = Box{title,
               description,
               type,
               label(std::move(confirmText), "general.confirm"),
               label(std::move(cancelText), "general.cancel"),
               showNativeOnMobile};
    _confirm = std::move(confirmCallback);
    _cancel = std::move(cancelCallback);
}

void MessageBox::Close() {
    _box.reset();
    _confirm = nullptr;
    _cancel = nullptr;
}

void MessageBox::Confirm() {
    Press(true);
}
void MessageBox::Cancel() {
    Press(false);
}

void MessageBox::Press(bool confirm) {
    if (!_box) return;
    // Taken before closing: the callback may show the next box.
    MessageCallbackHandler callback = std::move(confirm ? _confirm : _cancel);
    Close();
    if (callback) callback();
}

}  // namespace skyrend::app
