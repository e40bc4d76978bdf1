#pragma once
// The one modal message box of the application, in its least form: it keeps the box that is shown (a
// later Show replaces it) and presses its buttons on request; a view draws it from Current(). A missing
// button label takes the localised "general.confirm" / "general.cancel" text. A button closes the box and
// then calls its callback, so a callback may show the next box. A reload of the application closes it.
// MessageBoxView draws the box with the engine UI.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/Event.h"
#include "foundation/di/ZarvoBehaviour.h"

namespace zarvo {
class ILocalization;
}
namespace vireo {
class ApplicationReloadSignal;
}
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

    explicit MessageBox(std::shared_ptr<zarvo::ILocalization> localization = nullptr,
                        std::shared_ptr<vireo::ApplicationReloadSignal> reload = nullptr);
    ~MessageBox() override;
    MessageBox(const MessageBox&) = delete;
    MessageBox& operator=(const MessageBox&) = delete;

    void Show(const std::string& title, const std::string& description, MessageBoxType type,
              std::optional<std::string> confirmText, std::optional<std::string> cancelText,
              MessageCallbackHandler confirmCallback, MessageCallbackHandler cancelCallback,
              bool showNativeOnMobile) override;
    void Close() override;

    const std::optional<Box>& Current() const { return _box; }
    // Counts every Show and Close, so a view redraws only on a change.
    int Revision() const { return _revision; }
    // The buttons; nothing happens without a shown box.
    void Confirm();
    void Cancel();

private:
    void Press(bool confirm);

    void OnApplicationReload() { Close(); }

    std::shared_ptr<zarvo::ILocalization> _localization;
    std::shared_ptr<vireo::ApplicationReloadSignal> _reload;
    std::optional<Box> _box;
    int _revision = 0;
    MessageCallbackHandler _confirm;
    MessageCallbackHandler _cancel;
};

// The box over everything else: title, text and the confirm and cancel buttons its type has.
class MessageBoxView : public zarvo::ZarvoBehaviour {
public:
    // A canvas named "MessageBox" drawn above the other canvases.
    static MessageBoxView& Build(std::shared_ptr<MessageBox> box);

    engine::GameObject* Panel = nullptr;
    engine::ui::Text* TitleText = nullptr;
    engine::ui::Text* DescriptionText = nullptr;
    engine::ui::Button* ConfirmButton = nullptr;
    engine::ui::Text* ConfirmLabel = nullptr;
    engine::ui::Button* CancelButton = nullptr;
    engine::ui::Text* CancelLabel = nullptr;

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    void Redraw();

    std::shared_ptr<MessageBox> _box;
    int _shownRevision = -1;
    engine::EventToken _confirmToken = 0;
    engine::EventToken _cancelToken = 0;
};

}  // namespace skyrend::app
