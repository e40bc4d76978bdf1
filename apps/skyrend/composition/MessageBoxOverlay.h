#pragma once
// The one modal message box until the menu framework exists: a later box replaces the shown one. It is
// written to the log and, while an engine runs, drawn over every scene as a title and a text on a dark
// panel kept across scene loads.

#include <memory>
#include <optional>
#include <string>

#include "app/content/VisualDataService.h"
#include "data/webservices/IMessageBox.h"
#include "engine/ObjectRef.h"
#include "foundation/util/Reflection.h"

namespace zarvo {
class IZarvoLog;
}
namespace engine {
class GameObject;
}  // namespace engine

namespace skyrend::app {

class MessageBoxOverlay final : public data::IMessageBox, public IConfirmMessageBox {
public:
    struct Shown {
        std::string Title;
        std::string Text;
        data::MessageBoxType Type;
    };

    std::shared_ptr<zarvo::IZarvoLog> Logger;  // injected

    ~MessageBoxOverlay() override;
    void Show(const std::string& title, const std::string& text, data::MessageBoxType type) override;
    // A box whose one button is `confirmText`; Confirm closes it and then calls `onConfirm`.
    void Show(const std::string& title, const std::string& text, const std::string& confirmText,
              std::function<void()> onConfirm) override;
    void Confirm();
    const std::optional<Shown>& Current() const { return _shown; }

    static void Describe(zarvo::TypeBuilder<MessageBoxOverlay>& t) {
        t.Name("Skyrend.MessageBoxOverlay")
            .Base<data::IMessageBox>()
            .Inject("Logger", &MessageBoxOverlay::Logger);
    }

private:
    void Close();

    std::optional<Shown> _shown;
    std::function<void()> _onConfirm;
    engine::ObjectRef<engine::GameObject> _view;
};

}  // namespace skyrend::app
