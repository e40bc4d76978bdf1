/*
 * Tells the layout system how to fill the overlay components from layout data. Each describe
 * function binds field names in the data to members of one component type, and the registration
 * function at the end pairs each of them with the name a layout uses for that type. Nothing is
 * created here: the functions only write into the declaration they are handed, and two small
 * lambdas cover what a plain member binding cannot express.
 */
#include "ui/overlays/OverlayComponents.h"

#include "app/boot/BootView.h"
#include "engine/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "ui/layout/UiDeclaration.h"
#include "ui/overlays/BlockingMessage.h"
#include "ui/overlays/MessageBoxView.h"
#include "ui/overlays/OtherMenuSystem.h"
#include "ui/overlays/Spinner.h"
#include "ui/widgets/PressedButton.h"

namespace skyrend::ui {

namespace {

void DescribeMessageBox(LayoutOf<MessageBoxView>& t) {
    t.Field("Panel", &MessageBoxView::Panel).Required();
    t.Field("Title", &MessageBoxView::TitleText).Required();
    t.Field("Description", &MessageBoxView::DescriptionText).Required();
    t.Field("Ok", &MessageBoxView::ConfirmButton).Required();
    t.Field("OkLabel", &MessageBoxView::ConfirmLabel).Required();
    t.Field("Cancel", &MessageBoxView::CancelButton).Required();
    t.Field("CancelLabel", &MessageBoxView::CancelLabel).Required();
    t.Field("Close", &MessageBoxView::CloseButton).Required();
}

// No field is marked required here, in contrast to the message box, where each one is.
void DescribeBootView(LayoutOf<app::BootView>& t) {
    using app::BootView;
    t.Field("Title", &BootView::TitleText);
    t.Field("Description", &BootView::DescriptionText);
    t.Field("ProgressBar", &BootView::ProgressBar);
    t.Field("SliderPanel", &BootView::SliderPanel);
    t.Field("InputIcons", &BootView::InputIcons);
    t.Field("LoginPanel", &BootView::LoginPanel);
    t.Field("GuestLogin", &BootView::GuestLoginButton);
    t.Field("KestroLogin", &BootView::KestroLoginButton);
    // The anchor is a member of the nested GuestLoginSpinnerTarget, which a pointer to a BootView
    // member cannot name, so a lambda resolves the node value and writes it.
    t.Custom("GuestLoginSpinner", "node",
             [](BootView& view, const nlohmann::json& value, UiBuildContext& context) {
                 view.GuestLoginSpinnerTarget.Anchor = UiNodeValue(value, context);
             });
}

void DescribeMenuSystem(LayoutOf<OtherMenuSystem>& t) {
    t.Field("Root", &OtherMenuSystem::RootTransform).Required();
    t.Field("ClickCatcher", &OtherMenuSystem::ClickEventForwarder).Required();
}

void DescribeClickCatcher(LayoutOf<OtherMenuSystemClickEventForwarder>& t) {
    t.Field("PopupRoot", &OtherMenuSystemClickEventForwarder::PopupRoot).Required();
}

// Only the text is required, as it carries the message; the two graphics behind it may be left
// out.
void DescribeToast(LayoutOf<BlockingMessage>& t) {
    t.Field("Background", &BlockingMessage::Background);
    t.Field("DropShadow", &BlockingMessage::DropShadow);
    t.Field("Text", &BlockingMessage::TextRef).Required();
}

void DescribeSpinner(LayoutOf<Spinner>& t) {
    t.Field("InactiveParent", &Spinner::InactiveParent).Required();
    t.Field("Blocker", &Spinner::Blocker);
}

void DescribeBlocker(LayoutOf<SpinnerBlocker>& t) {
    t.Field("WarningDuration", &SpinnerBlocker::WarningDuration);
    t.Field("Button", &SpinnerBlocker::Button);
    t.Field("Text", &SpinnerBlocker::TextRef).Required();
    t.Field("Background", &SpinnerBlocker::BackgroundImage);
    // Without a button of its own it is the button on its node.
    t.OnLinked([](SpinnerBlocker& blocker, UiBuildContext&) {
        // A button already set is kept, because the lookup runs only while the field is null. A
        // node without a PressedButton leaves it null.
        if (blocker.Button == nullptr) blocker.Button = blocker.GetGameObject().GetComponent<PressedButton>();
    });
}

void DescribeTarget(LayoutOf<SpinnerTarget>& t) {
    t.Field("ObjectsToHide", &SpinnerTarget::ObjectsToHide);
    t.Field("SpinnerLocator", &SpinnerTarget::SpinnerLocatorRef);
}

void DescribePulse(LayoutOf<StandaloneSpinner>& t) {
    t.Field("SpinDuration", &StandaloneSpinner::SpinDuration);
    t.Field("MinAlpha", &StandaloneSpinner::MinAlpha);
    t.Field("MaxAlpha", &StandaloneSpinner::MaxAlpha);
    t.Field("Images", &StandaloneSpinner::Images);
}

}  // namespace

// The strings are the names that layouts use, so changing one breaks the layouts that mention it,
// while renaming a C++ class does not. They need not match the class:
// OtherMenuSystemClickEventForwarder goes by OtherMenuClickCatcher. The registry must be handed in
// before layouts using these names are built.
void RegisterOverlayComponents(UiComponentRegistry& registry) {
    registry.Declare<MessageBoxView>("MessageBoxView", &DescribeMessageBox);
    registry.Declare<OtherMenuSystem>("OtherMenuSystem", &DescribeMenuSystem);
    registry.Declare<OtherMenuSystemClickEventForwarder>("OtherMenuClickCatcher", &DescribeClickCatcher);
    registry.Declare<BlockingMessage>("BlockingMessage", &DescribeToast);
    registry.Declare<Spinner>("Spinner", &DescribeSpinner);
    registry.Declare<SpinnerBlocker>("SpinnerBlocker", &DescribeBlocker);
    registry.Declare<SpinnerTarget>("SpinnerTarget", &DescribeTarget);
    registry.Declare<StandaloneSpinner>("StandaloneSpinner", &DescribePulse);
    registry.Declare<app::BootView>("BootView", &DescribeBootView);
}

}  // namespace skyrend::ui
