#include "ui/overlays/OverlayComponents.h"

#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "ui/layout/UiLayoutBuilder.h"
#include "ui/overlays/BlockingMessage.h"
#include "ui/overlays/MessageBoxView.h"
#include "ui/overlays/OtherMenuSystem.h"
#include "ui/overlays/Spinner.h"
#include "ui/widgets/PressedButton.h"

namespace skyrend::ui {

namespace {

using nlohmann::json;
using Context = UiBuildContext;

engine::Transform* TransformAt(engine::GameObject* object) {
    return object != nullptr ? &object->GetTransform() : nullptr;
}

void BuildMessageBox(engine::GameObject& object, const json& fields, Context& context) {
    auto& view = object.AddComponent<MessageBoxView>();
    struct Parts {
        engine::GameObject *panel, *title, *description, *ok, *okLabel, *cancel, *cancelLabel, *close;
    } parts{context.NodeField(fields, "Panel"),       context.NodeField(fields, "Title"),
            context.NodeField(fields, "Description"), context.NodeField(fields, "Ok"),
            context.NodeField(fields, "OkLabel"),     context.NodeField(fields, "Cancel"),
            context.NodeField(fields, "CancelLabel"), context.NodeField(fields, "Close")};
    context.Defer([&view, parts] {
        view.Panel = parts.panel;
        view.TitleText = At<engine::ui::Text>(parts.title);
        view.DescriptionText = At<engine::ui::Text>(parts.description);
        view.ConfirmButton = At<engine::ui::Button>(parts.ok);
        view.ConfirmLabel = At<engine::ui::Text>(parts.okLabel);
        view.CancelButton = At<engine::ui::Button>(parts.cancel);
        view.CancelLabel = At<engine::ui::Text>(parts.cancelLabel);
        view.CloseButton = At<engine::ui::Button>(parts.close);
    });
}

void BuildMenuSystem(engine::GameObject& object, const json& fields, Context& context) {
    auto& system = object.AddComponent<OtherMenuSystem>();
    system.RootTransform = TransformAt(context.NodeField(fields, "Root"));
    engine::GameObject* catcher = context.NodeField(fields, "ClickCatcher");
    context.Defer(
        [&system, catcher] { system.ClickEventForwarder = At<OtherMenuSystemClickEventForwarder>(catcher); });
}

void BuildClickCatcher(engine::GameObject& object, const json& fields, Context& context) {
    object.AddComponent<OtherMenuSystemClickEventForwarder>().PopupRoot =
        TransformAt(context.NodeField(fields, "PopupRoot"));
}

void BuildToast(engine::GameObject& object, const json& fields, Context& context) {
    auto& toast = object.AddComponent<BlockingMessage>();
    engine::GameObject* background = context.NodeField(fields, "Background");
    engine::GameObject* shadow = context.NodeField(fields, "DropShadow");
    engine::GameObject* text = context.NodeField(fields, "Text");
    context.Defer([&toast, background, shadow, text] {
        toast.Background = At<engine::ui::Graphic>(background);
        toast.DropShadow = At<engine::ui::Graphic>(shadow);
        toast.TextRef = At<engine::ui::Text>(text);
    });
}

void BuildSpinner(engine::GameObject& object, const json& fields, Context& context) {
    auto& spinner = object.AddComponent<Spinner>();
    spinner.InactiveParent = TransformAt(context.NodeField(fields, "InactiveParent"));
    engine::GameObject* blocker = context.NodeField(fields, "Blocker");
    context.Defer([&spinner, blocker] { spinner.Blocker = At<SpinnerBlocker>(blocker); });
}

void BuildBlocker(engine::GameObject& object, const json& fields, Context& context) {
    auto& blocker = object.AddComponent<SpinnerBlocker>();
    blocker.WarningDuration = Context::Number(fields, "WarningDuration", blocker.WarningDuration);
    engine::GameObject* button = context.NodeField(fields, "Button");
    engine::GameObject* text = context.NodeField(fields, "Text");
    engine::GameObject* plate = context.NodeField(fields, "Background");
    context.Defer([&blocker, &object, button, text, plate] {
        blocker.Button = At<PressedButton>(button != nullptr ? button : &object);
        blocker.TextRef = At<engine::ui::Text>(text);
        blocker.BackgroundImage = At<engine::ui::Graphic>(plate);
    });
}

void BuildTarget(engine::GameObject& object, const json& fields, Context& context) {
    auto& target = object.AddComponent<SpinnerTarget>();
    target.ObjectsToHide = context.NodeListField(fields, "ObjectsToHide");
    if (engine::GameObject* locator = context.NodeField(fields, "SpinnerLocator"))
        target.SpinnerLocatorRef = &engine::ui::EnsureRectTransform(*locator);
}

void BuildPulse(engine::GameObject& object, const json& fields, Context& context) {
    auto& pulse = object.AddComponent<StandaloneSpinner>();
    pulse.SpinDuration = Context::Number(fields, "SpinDuration", pulse.SpinDuration);
    pulse.MinAlpha = Context::Number(fields, "MinAlpha", pulse.MinAlpha);
    pulse.MaxAlpha = Context::Number(fields, "MaxAlpha", pulse.MaxAlpha);
    const std::vector<engine::GameObject*> images = context.NodeListField(fields, "Images");
    context.Defer([&pulse, images] {
        for (engine::GameObject* image : images) pulse.Images.push_back(At<engine::ui::Graphic>(image));
    });
}

}  // namespace

void RegisterOverlayComponents(UiComponentRegistry& registry) {
    registry.Register("MessageBoxView", &BuildMessageBox);
    registry.Register("OtherMenuSystem", &BuildMenuSystem);
    registry.Register("OtherMenuClickCatcher", &BuildClickCatcher);
    registry.Register("BlockingMessage", &BuildToast);
    registry.Register("Spinner", &BuildSpinner);
    registry.Register("SpinnerBlocker", &BuildBlocker);
    registry.Register("SpinnerTarget", &BuildTarget);
    registry.Register("StandaloneSpinner", &BuildPulse);
}

}  // namespace skyrend::ui
