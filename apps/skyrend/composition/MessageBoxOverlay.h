#pragma once
// The application's one message box (app::MessageBox, drawn over every scene by its view) under the
// contracts of the data layer and of the content chain, which know a titled text with one confirm button.
// Every box is also written to the log.

#include <functional>
#include <memory>
#include <string>

#include "app/boot/MessageBox.h"
#include "app/content/VisualDataService.h"
#include "data/webservices/IMessageBox.h"

namespace zarvo {
class IZarvoLog;
}

namespace skyrend::app {

class MessageBoxOverlay final : public data::IMessageBox, public IConfirmMessageBox {
public:
    MessageBoxOverlay(std::shared_ptr<MessageBox> box, std::shared_ptr<zarvo::IZarvoLog> logger);

    void Show(const std::string& title, const std::string& text, data::MessageBoxType type) override;
    // A box whose one button is `confirmText`; the button closes it and then calls `onConfirm`.
    void Show(const std::string& title, const std::string& text, const std::string& confirmText,
              std::function<void()> onConfirm) override;

    const std::shared_ptr<MessageBox>& Box() const { return _box; }

private:
    void Log(const std::string& title, const std::string& text) const;

    std::shared_ptr<MessageBox> _box;
    std::shared_ptr<zarvo::IZarvoLog> _logger;
};

}  // namespace skyrend::app
