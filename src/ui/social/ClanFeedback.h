#pragma once
// What the clan screens show the player: translated toasts, a failed answer's error text, and the busy
// spinner over a button; each part may be missing.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "data/webservices/ErrorResponseExtensions.h"
#include "foundation/util/ILocalization.h"
#include "ui/overlays/MenuToast.h"

namespace skyrend::ui {

class SpinnerTarget;

struct ClanFeedback {
    std::shared_ptr<IMenuToast> Toast;
    std::shared_ptr<zarvo::ILocalization> Localization;
    std::function<void(bool spinning, SpinnerTarget* target)> BusySpinner;

    std::string Translate(const std::string& key, const std::vector<std::string>& parameters = {}) const {
        return Localization ? Localization->Translate(key, parameters) : key;
    }
    void Toasted(const std::string& key) const {
        if (Toast) Toast->Display(Translate(key), ToastDuration);
    }
    template <class R>
    void ServerError(const R& response) const {
        if (Toast)
            Toast->Display(data::ErrorResponseExtensions::ToUserFacingErrorString(response), ToastDuration);
    }
    void Spin(bool on, SpinnerTarget* target) const {
        if (BusySpinner) BusySpinner(on, target);
    }
};

}  // namespace skyrend::ui
