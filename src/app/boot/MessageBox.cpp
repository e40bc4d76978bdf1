/*
 * Keeps the state of one modal box and runs its answers. Show fills the box and its two callbacks
 * and asks for a view. Confirm and Cancel check that the box has such a button and then go through
 * Press, while Back and an application reload end in Close without a callback. The revision
 * counter rises with each change, which lets a view notice it.
 */
#include "app/boot/MessageBox.h"

#include <utility>

#include "data/caches/ApplicationSignals.h"
#include "data/webservices/ErrorResponseExtensions.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/text/TextLayout.h"
#include "foundation/util/ILocalization.h"

namespace skyrend::app {

MessageBox::MessageBox(std::shared_ptr<zarvo::ILocalization> localization,
                       std::shared_ptr<data::ApplicationReloadSignal> reload)
    : _localization(std::move(localization)), _reload(std::move(reload)) {
    if (_reload) _reload->AddListener({this, &MessageBox::OnApplicationReload});
}

// The listener names this object by raw pointer, so it must be removed before the object goes. The
// view is destroyed only while an engine still runs.
MessageBox::~MessageBox() {
    if (_reload) _reload->RemoveListener({this, &MessageBox::OnApplicationReload});
    if (MessageBoxView* view = _view.Get(); view != nullptr && engine::Engine::Current() != nullptr)
        engine::Object::Destroy(view->GetGameObject());
}

void MessageBox::Show(const std::string& title, const std::string& description, MessageBoxType type,
                      std::optional<std::string> confirmText, std::optional<std::string> cancelText,
                      MessageCallbackHandler confirmCallback, MessageCallbackHandler cancelCallback,
                      bool showNativeOnMobile) {
    // A given text is used as it is, even an empty one; without a localization the key itself,
    // such as "general.confirm", becomes the label.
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
    _type = type;
    // The previous box's callbacks go: only this box's answers can run.
    _confirm = std::move(confirmCallback);
    _cancel = std::move(cancelCallback);
    ++_revision;
    EnsureView();
}

void MessageBox::ShowServerError(const data::Response& response) {
    // The reply's text comes from the server: shown as written, never as markup.
    Show("Error", engine::EscapeMarkup(data::ErrorResponseExtensions::ToUserFacingErrorString(response)),
         MessageBoxType::Confirm, std::nullopt, std::nullopt, nullptr, nullptr, false);
}

void MessageBox::ShowServerError(int errorCode) {
    // Any other code, such as 403, still shows the box, with an empty text.
    const char* text = errorCode == 500   ? "Server error encountered!"
                       : errorCode == 404 ? "Search not found."
                                          : "";
    Show("Error", text, MessageBoxType::Confirm, std::nullopt, std::nullopt, nullptr, nullptr, false);
}

void MessageBox::UpdateDescription(const std::string& description) {
    if (!_box) return;
    _box->Description = description;
    // Counts as a change too, so a view comparing revisions picks up the new text.
    ++_revision;
}

void MessageBox::Close() {
    ++_revision;
    _box.reset();
    _confirm = nullptr;
    _cancel = nullptr;
}

void MessageBox::Confirm() {
    // A box of type X has no confirm button, so the call is ignored for it.
    if (_box && _box->HasConfirm()) Press(true);
}
void MessageBox::Cancel() {
    if (_box && (_box->HasCancel() || _box->HasClose())) Press(false);
}

bool MessageBox::Back() {
    if (!_box || _box->Type == MessageBoxType::Confirm) return false;
    Close();
    return true;
}

// The callback runs last and no member is touched after it. Run before Close, it could show a new
// box that Close would then wipe.
void MessageBox::Press(bool confirm) {
    // Taken before closing: the callback may show the next box.
    MessageCallbackHandler callback = std::move(confirm ? _confirm : _cancel);
    if (_answerSound) _answerSound(confirm);
    Close();
    if (callback) callback();
}

MessageBoxView* MessageBox::View() const {
    return _view.Get();
}

void MessageBox::EnsureView() {
    if (_view.Get() != nullptr || !_makeView || engine::Engine::Current() == nullptr) return;
    // A box that no shared_ptr owns (a test's) has nobody to draw it.
    if (const std::shared_ptr<MessageBox> self = weak_from_this().lock()) {
        // A maker that returns nullptr leaves _view empty, so the next Show tries again.
        if (MessageBoxView* view = _makeView(self)) _view = engine::ObjectRef<MessageBoxView>(view);
    }
}

}  // namespace skyrend::app
