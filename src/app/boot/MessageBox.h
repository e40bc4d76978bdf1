#pragma once
// The one modal message box of the application: it keeps the box that is shown (a later Show replaces it,
// and the earlier box's callbacks can then never run) and answers it on request. A missing button label
// takes the localised "general.confirm" / "general.cancel" text. A button closes the box and then calls its
// callback, so a callback may show the next box. Back closes a box that is not a Confirm box without calling
// anything; a Confirm box is answered only by its button. A reload of the application closes it.
//
// The UI layer draws it: it sets a view maker, and the first Show while an engine runs makes the view when
// none was made for this box (the box must then be owned by a shared_ptr). MessageBoxView names the parts
// of that view, as the boot and its tests see them.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/Event.h"
#include "engine/ObjectRef.h"
#include "foundation/di/ZarvoBehaviour.h"

namespace zarvo {
class ILocalization;
}
namespace skyrend::data {
class ApplicationReloadSignal;
class Response;
}  // namespace skyrend::data
namespace engine {
class GameObject;
}
namespace engine::ui {
class Button;
class Text;
}  // namespace engine::ui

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

// The parts of the box's view: a backdrop that takes the pointer from what lies below (active while a box
// shows) with the box's panel inside, the title, the text and the confirm, cancel and close buttons.
class MessageBoxView : public zarvo::ZarvoBehaviour {
public:
    engine::GameObject* Panel = nullptr;
    engine::ui::Text* TitleText = nullptr;
    engine::ui::Text* DescriptionText = nullptr;
    engine::ui::Button* ConfirmButton = nullptr;
    engine::ui::Text* ConfirmLabel = nullptr;
    engine::ui::Button* CancelButton = nullptr;
    engine::ui::Text* CancelLabel = nullptr;
    engine::ui::Button* CloseButton = nullptr;
};

class MessageBox : public IMessageBox, public std::enable_shared_from_this<MessageBox> {
public:
    struct Box {
        std::string Title;
        std::string Description;
        MessageBoxType Type = MessageBoxType::Confirm;
        std::string ConfirmText;
        std::string CancelText;
        bool Native = false;

        bool HasConfirm() const { return Type != MessageBoxType::X; }
        bool HasCancel() const {
            return Type == MessageBoxType::ConfirmCancel || Type == MessageBoxType::ConfirmCancelX;
        }
        // The corner's close button, which cancels.
        bool HasClose() const {
            return Type == MessageBoxType::X || Type == MessageBoxType::ConfirmX ||
                   Type == MessageBoxType::ConfirmCancelX;
        }
    };

    // Plays the sound of an answer: the confirm sound (true) for OK, the cancel sound for cancel and the
    // close button. Close and back play nothing.
    using AnswerSound = std::function<void(bool confirm)>;
    // Makes the view of `box`; nullptr when it cannot.
    using ViewMaker = std::function<MessageBoxView*(const std::shared_ptr<MessageBox>& box)>;

    explicit MessageBox(std::shared_ptr<zarvo::ILocalization> localization = nullptr,
                        std::shared_ptr<data::ApplicationReloadSignal> reload = nullptr);
    ~MessageBox() override;
    MessageBox(const MessageBox&) = delete;
    MessageBox& operator=(const MessageBox&) = delete;

    void Show(const std::string& title, const std::string& description, MessageBoxType type,
              std::optional<std::string> confirmText, std::optional<std::string> cancelText,
              MessageCallbackHandler confirmCallback, MessageCallbackHandler cancelCallback,
              bool showNativeOnMobile) override;
    void Close() override;

    // The shown box's title "Error", kind Confirm and a button that closes it: for a failed reply its
    // user-facing error text; for a status code "Server error encountered!" (500), "Search not found."
    // (404) or nothing.
    void ShowServerError(const data::Response& response);
    void ShowServerError(int errorCode);
    // Replaces the shown box's text, nothing else.
    void UpdateDescription(const std::string& description);

    const std::optional<Box>& Current() const { return _box; }
    bool Shown() const { return _box.has_value(); }
    bool Visible() const { return Shown(); }
    // The kind of the box on show (of the last one shown once closed).
    MessageBoxType Type() const { return _type; }
    // Counts every Show and Close, so a view redraws only on a change.
    int Revision() const { return _revision; }
    // The buttons; nothing happens without a shown box (Cancel: nor without a cancel or close button).
    void Confirm();
    void Cancel();
    // The back input: closes a shown box that is not a Confirm box, calling nothing. True when it closed one.
    bool Back();

    // The view that draws this box, while it lives.
    MessageBoxView* View() const;
    void SetViewMaker(ViewMaker maker) { _makeView = std::move(maker); }
    void SetAnswerSound(AnswerSound sound) { _answerSound = std::move(sound); }
    // Makes the view now when an engine runs and none lives.
    void EnsureView();

private:
    void Press(bool confirm);

    void OnApplicationReload() { Close(); }

    std::shared_ptr<zarvo::ILocalization> _localization;
    std::shared_ptr<data::ApplicationReloadSignal> _reload;
    std::optional<Box> _box;
    engine::ObjectRef<MessageBoxView> _view;
    ViewMaker _makeView;
    AnswerSound _answerSound;
    MessageBoxType _type = MessageBoxType::Confirm;
    int _revision = 0;
    MessageCallbackHandler _confirm;
    MessageCallbackHandler _cancel;
};

}  // namespace skyrend::app
