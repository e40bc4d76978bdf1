/*
 * Turns both kinds of request into calls on the one message box and logs each first, so a request
 * leaves a trace even without a box.
 */
#include "skyrend/composition/MessageBoxOverlay.h"

#include <utility>

#include "foundation/logging/IZarvoLog.h"

namespace skyrend::app {

MessageBoxOverlay::MessageBoxOverlay(std::shared_ptr<MessageBox> box,
                                     std::shared_ptr<zarvo::IZarvoLog> logger)
    : _box(std::move(box)), _logger(std::move(logger)) {}

void MessageBoxOverlay::Log(const std::string& title, const std::string& text) const {
    if (_logger) _logger->LogWarning("Message box: {0}: {1}", title, text);
}

void MessageBoxOverlay::Show(const std::string& title, const std::string& text, data::MessageBoxType type) {
    Log(title, text);
    if (!_box) return;
    // Types other than ConfirmCancel get the single-button form. No callbacks are passed, so the
    // caller does not learn which button was pressed.
    _box->Show(
        title, text,
        type == data::MessageBoxType::ConfirmCancel ? MessageBoxType::ConfirmCancel : MessageBoxType::Confirm,
        std::nullopt, std::nullopt, nullptr, nullptr, false);
}

void MessageBoxOverlay::Show(const std::string& title, const std::string& text,
                             const std::string& confirmText, std::function<void()> onConfirm) {
    Log(title, text);
    // Without a box the request ends at the log and onConfirm is not called.
    if (!_box) return;
    _box->Show(title, text, MessageBoxType::Confirm, confirmText, std::nullopt, std::move(onConfirm), nullptr,
               false);
}

}  // namespace skyrend::app
