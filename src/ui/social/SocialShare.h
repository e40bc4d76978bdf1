#pragma once
// Handing an invite link to the platform's share service (on a desktop, the clipboard with its toast).
// Where none is bound, the menus show the link in a toast (FriendLinkToast).

#include <memory>
#include <optional>
#include <string>

#include "platform/share/NativeShare.h"
#include "ui/overlays/MenuToast.h"

namespace skyrend::ui {

using platform::INativeShareService;

class FriendLinkToast final : public INativeShareService {
public:
    explicit FriendLinkToast(std::shared_ptr<IMenuToast> toast) : _toast(std::move(toast)) {}
    void Share(const std::string& title, const std::string& text) override {
        if (_toast) _toast->Display(title + "\n" + text, 3.0f);
    }

private:
    std::shared_ptr<IMenuToast> _toast;
};

// The link of an invite: the base address (without its trailing '/'), the kind ("/friendcode/",
// "/clancode/", "/squad/") and the code; none for a base that is not HTTPS or an empty code.
inline std::optional<std::string> InviteLink(std::string base, const char* kind, const std::string& code) {
    while (!base.empty() && base.back() == '/') base.pop_back();
    if (!base.starts_with("https://") || base.size() == 8 || code.empty()) return std::nullopt;
    return base + kind + code;
}

}  // namespace skyrend::ui
