/*
 * Replaces a share sheet with a copy to the clipboard, followed by a translated toast if a message
 * service was given.
 */
#include "platform/share/NativeShare.h"

#include <utility>

#include "engine/Screen.h"
#include "localization/catalogue/Loc.h"
#include "netcode/service/IBlockingMessage.h"

namespace skyrend::platform {

DesktopNativeShareService::DesktopNativeShareService(std::shared_ptr<vireo::IBlockingMessage> message,
                                                     std::function<bool(const std::string&)> clipboard)
    : _message(std::move(message)), _clipboard(std::move(clipboard)) {
    // Share calls the function without checking it, and calling an empty std::function throws, so
    // a missing one is replaced by the engine's clipboard here.
    if (!_clipboard)
        _clipboard = [](const std::string& text) { return engine::Platform::SetClipboard(text); };
}

void DesktopNativeShareService::Share(const std::string&, const std::string& text) {
    _clipboard(text);
    if (_message) _message->Display(Loc::TranslateOrKey(CopiedTerm), ToastSeconds);
}

}  // namespace skyrend::platform
