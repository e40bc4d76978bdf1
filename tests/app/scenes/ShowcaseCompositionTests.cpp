// The composed project with the menus' showcase services: the item catalogue, the menu pilots and their
// weapon models resolve; the deep-link parser fills the project's one pending link, whose dispatch runs over
// the project's backend, squad and game connection; and the signed-in-elsewhere guard, made with the project,
// answers the own account online on another device with the one box.

#include <gtest/gtest.h>

#include "app/boot/MessageBox.h"
#include "data/webservices/UserPresenceData.h"
#include "engine/Engine.h"
#include "foundation/di/ProjectContext.h"
#include "online/notifications/RTNService.h"
#include "skyrend/composition/Composition.h"
#include "support/EngineTestSupport.h"
#include "ui/overlays/DeepLinkServices.h"
#include "ui/overlays/DeepLinks.h"
#include "ui/overlays/SelfOnlineController.h"
#include "ui/showcase/MenuAvatarView.h"
#include "ui/showcase/MenuVisuals.h"

namespace skyrend::app::test {
namespace {

class ShowcaseComposition : public ::testing::Test {
protected:
    static bool Register() {
        RegisterComposition();
        return true;
    }

    engine::test::TempDir data;
    engine::test::ScopedEnv dataEnv{"SKYREND_DATA_DIR", data.Path().string()};
    engine::Engine engine;
    bool registered = Register();
    zarvo::IContainer& project = zarvo::ProjectContext::ProjectContainer();
};

TEST_F(ShowcaseComposition, TheProjectComposesTheMenusServicesAndTheSignedInElsewhereGuard) {
    EXPECT_NE(dynamic_cast<ui::MenuItemServices*>(project.Get<ui::IMenuItems>().get()), nullptr);
    EXPECT_TRUE(project.Get<ui::IMenuPilots>());
    EXPECT_TRUE(project.Get<ui::IMenuWeaponModels>());

    const auto parser = project.Get<ui::DeepLinkParser>();
    ASSERT_TRUE(parser);
    EXPECT_TRUE(parser->ProcessDeepLink("skyrend://squad/AB12"));
    EXPECT_EQ(project.Get<ui::DeepLinkContext>()->JoinParty->InviteCode, "AB12");
    const auto services = project.Get<ui::BackendDeepLinkServices>();
    ASSERT_TRUE(services);
    EXPECT_TRUE(services->Api);
    EXPECT_TRUE(services->Party);
    EXPECT_TRUE(services->Vireo);
    EXPECT_TRUE(services->Toasts) << "the overlays' toast";
    EXPECT_TRUE(project.Get<ui::MenuDeepLinks>());

    ASSERT_TRUE(project.Get<ui::SelfOnlineController>()) << "made with the project";
    const auto box = std::dynamic_pointer_cast<MessageBox>(project.Get<IMessageBox>());
    ASSERT_TRUE(box);
    data::UserPresenceUpdate elsewhere;
    elsewhere.Presence = std::make_shared<data::UserPresenceData>();
    elsewhere.Presence->DeviceId = "another-device";
    project.Get<online::RTNEventReceivedSignal>()->Fire("self-online", elsewhere);
    ASSERT_TRUE(box->Current().has_value());
    EXPECT_EQ(box->Current()->Type, MessageBoxType::Confirm);
    EXPECT_FALSE(box->Current()->HasCancel()) << "its only answer restarts";
}

}  // namespace
}  // namespace skyrend::app::test
