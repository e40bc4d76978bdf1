#pragma once
// The one modal message box of the application, in its least form: it keeps the box that is shown (a
// later Show replaces it) and presses its buttons on request; a view draws it from Current(). A missing
// button label takes the localised "general.confirm" / "general.cancel" text. A button closes the box and
// then calls its callback, so a callback may show the next box.

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace zarvo {
class ILocalization;
}

namespace skyrend::app {

enum class MessageBoxType { X = 0, Confirm = 1, ConfirmCancel = 2, ConfirmX = 3, ConfirmCancelX = 4 };

using MessageCallbackHandler = std::function<void()>;

class IMessageBox {
public:
    virtual ~IMessageBox() = default;
    virtual void Show(const std::string& title, const std::string& description, MessageBoxType type,
                      std::optional<std::string> confirmText, std::optional<std::string> cancelText,
                      MessageCallbackHandler confirmCallback, MessageCallbackHandler cancelCallback,
                      bool showNativeOnMobile) = 0;
    virtual void Close() = 0;
};

class MessageBox : public IMessageBox {
public:
    struct Box {
        std::string Title;
        std::string Description;
        MessageBoxType Type = MessageBoxType::Confirm;
        std::string ConfirmText;
        std::string CancelText;
        bool Native = false;
    };

    explicit MessageBox(std::shared_ptr<zarvo::ILocalization> localization = nullptr);

    void Show(const std::string& title, const std::string& description, MessageBoxType type,
              std::optional<std::string> confirmText, std::optional<std::string> cancelText,
              MessageCallbackHandler confirmCallback, MessageCallbackHandler cancelCallback,
              bool showNativeOnMobile) override;
    void Close() override;

    const std::optional<Box>& Current() const { return _box; }
    // The buttons; nothing happens without a shown box.
    void Confirm();
    void Cancel();

private:
    void Press(bool confirm);

    std::shared_ptr<zarvo::ILocalization> _localization;
    std::optional<Box> _box;
    MessageCallbackHandler _confirm;
    MessageCallbackHandler _cancel;
};

}  // namespace skyrend::app
