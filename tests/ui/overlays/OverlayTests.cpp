// The pop-up layer from its shipped layout: pop-ups one at a time with their signals in order, the toast's
// replacement and fade, the spinner over its target in each canvas mode, the spinner that gives the menus
// back when a request is never answered, the blocker's tap, and the composition of the whole layer.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "BuildPaths.h"
#include "app/boot/MessageBox.h"
#include "data/caches/ApplicationSignals.h"
#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/text/TextLayout.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "foundation/di/BindHelpers.h"
#include "foundation/di/Container.h"
#include "foundation/util/InMemoryLocalization.h"
#include "netcode/service/IBlockingMessage.h"
#include "netcode/service/ISceneLoader.h"
#include "online/matchmaking/MatcherSignals.h"
#include "support/HeadlessUiEngine.h"
#include "ui/composition/OverlaysInstaller.h"
#include "ui/layout/UiLayouts.h"
#include "ui/overlays/BlockingMessage.h"
#include "ui/overlays/OtherMenuSystem.h"
#include "ui/overlays/OverlayComponents.h"
#include "ui/overlays/OverlayTestSupport.h"
#include "ui/overlays/Spinner.h"
#include "ui/widgets/PressedButton.h"
#include "ui/widgets/WidgetComponents.h"

namespace skyrend::ui {
namespace {

using nlohmann::json;

class FakeSceneLoader final : public vireo::ISceneLoader {
public:
    vireo::MulticastEvent<std::string, std::string>& SceneChanged() override { return _changed; }
    bool IsLoading() const override { return false; }
    void LoadMenuScene(vireo::ScreenId, bool) override {}
    void Change(const std::string& to) { _changed.Raise(std::string("Menus"), to); }

private:
    vireo::MulticastEvent<std::string, std::string> _changed;
};

std::vector<std::string>* g_log = nullptr;
void Note(const std::string& line) {
    if (g_log != nullptr) g_log->push_back(line);
}

// Two pop-up classes that write down their hooks.
template <char Name>
class NotingPopup : public OtherMenu {
public:
    void OnMenuOpened() override { Note(std::string(1, Name) + " hook opened"); }
    void OnMenuClosed() override { Note(std::string(1, Name) + " hook closed"); }
    void OnPointerClick(engine::ui::PointerEventData&) override {
        Note(std::string(1, Name) + " tapped outside");
    }
};
using PopupA = NotingPopup<'A'>;
using PopupB = NotingPopup<'B'>;
class Unregistered : public OtherMenu {};

std::string ClassName(std::type_index type) {
    if (type == typeid(PopupA)) return "A";
    if (type == typeid(PopupB)) return "B";
    return "?";
}

class OverlayLayerTest : public ::testing::Test {
protected:
    OverlayLayerTest() {
        g_log = &log;
        json table =
            json::parse(std::ifstream(std::filesystem::path(SKYREND_CONTENT_DIR) / "Ui" / "Components.json"));
        table["PopupA"] = {{"Closable", "bool"}};
        table["PopupB"] = {{"Closable", "bool"}};
        layouts = std::make_unique<UiLayouts>(UiBuildServices{}, UiSchema::Parse(table));
        RegisterOverlayComponents(layouts->Registry());
        RegisterWidgetComponents(layouts->Registry());
        AddPopup<PopupA>("PopupA", true);
        AddPopup<PopupB>("PopupB", false);
        localization->SetTerm("general.servicenotavailable", "This service is not available right now.");
        localization->SetTerm("general.pleasewait", "Please wait");

        root = layouts->Instantiate("Overlays", test::MakeCanvas("Layer").GetTransform());
        menus = root->GetComponentInChildren<OtherMenuSystem>(true);
        spinner = root->GetComponentInChildren<Spinner>(true);
        blocker = root->GetComponentInChildren<SpinnerBlocker>(true);
        toast = root->GetComponentInChildren<BlockingMessage>(true);
        menus->OpenedSignal = opened;
        menus->ClosedSignal = closed;
        menus->ApplicationReloadSignal = reload;
        menus->SceneLoader = scenes;
        menus->Layouts = layouts.get();
        menus->RegisterMenu<PopupA>("PopupA");
        menus->RegisterMenu<PopupB>("PopupB");
        menus->Initialize();
        toast->RequestingGameFailedSignal = requestFailed;
        toast->SceneLoader = scenes;
        toast->Initialize();
        blocker->Localization = localization;
        blocker->SceneLoader = scenes;
        blocker->ActiveScene = [this] { return activeScene; };
        blocker->Initialize();
        spinner->ApplicationReloadSignal = reload;
        spinner->SceneLoader = scenes;
        spinner->Localization = localization;
        spinner->Message = toast;
        spinner->Clock = [this] { return now; };
        spinner->Initialize();
        opened->Register(this, &OverlayLayerTest::OnOpened);
        closed->Register(this, &OverlayLayerTest::OnClosed);
    }
    ~OverlayLayerTest() override { g_log = nullptr; }

    template <class T>
    void AddPopup(const char* name, bool closable) {
        layouts->Registry().Register(name,
                                     [](engine::GameObject& object, const json& fields, UiBuildContext&) {
                                         object.AddComponent<T>().AllowExitByExternalTouch =
                                             UiBuildContext::Bool(fields, "Closable", false);
                                     });
        ASSERT_TRUE(layouts->Add({{"Name", name},
                                  {"Root",
                                   {{"Name", name},
                                    {"Rect", {{"Size", {600, 400}}}},
                                    {"Components", {{{"$type", name}, {"Closable", closable}}}}}}}));
    }
    void OnOpened(std::type_index type) { log.push_back("opened " + ClassName(type)); }
    void OnClosed(std::type_index type) {
        log.push_back("closed " + ClassName(type) +
                      (menus->OpenMenu() == nullptr ? " (none open)" : " (one open)"));
    }
    void Frame(float dt = 1.0f / 60.0f) { engine->Step(dt); }
    // Steps the engine's clock by `seconds` in small frames.
    void Run(float seconds) {
        for (float t = 0.0f; t < seconds - 1e-4f; t += 0.05f) Frame(0.05f);
    }

    engine::InputSystem input;
    std::unique_ptr<engine::Engine> engine = engine::test::MakeUiEngine(input, {1280, 720});
    std::vector<std::string> log;
    std::unique_ptr<UiLayouts> layouts;
    std::shared_ptr<OtherMenuOpenedSignal> opened = std::make_shared<OtherMenuOpenedSignal>();
    std::shared_ptr<OtherMenuClosedSignal> closed = std::make_shared<OtherMenuClosedSignal>();
    std::shared_ptr<data::ApplicationReloadSignal> reload = std::make_shared<data::ApplicationReloadSignal>();
    std::shared_ptr<online::RequestingGameFailedSignal> requestFailed =
        std::make_shared<online::RequestingGameFailedSignal>();
    std::shared_ptr<FakeSceneLoader> scenes = std::make_shared<FakeSceneLoader>();
    std::shared_ptr<zarvo::InMemoryLocalization> localization =
        std::make_shared<zarvo::InMemoryLocalization>();
    std::string activeScene = "Menus";
    double now = 0.0;
    engine::GameObject* root = nullptr;
    OtherMenuSystem* menus = nullptr;
    Spinner* spinner = nullptr;
    SpinnerBlocker* blocker = nullptr;
    BlockingMessage* toast = nullptr;
};

TEST_F(OverlayLayerTest, OpeningAPopupClosesTheOpenOneFirstAndTheClosedOneHearsNoMore) {
    PopupA* a = menus->Open<PopupA>();
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(menus->OpenMenu(), a);
    PopupB* b = menus->Open<PopupB>();
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(log, (std::vector<std::string>{"opened A", "A hook opened", "closed A (none open)",
                                             "A hook closed", "opened B", "B hook opened"}));
    EXPECT_EQ(menus->OpenMenu(), b);

    // The closed pop-up is still there until the frame ends, but it is not the open one and hears nothing.
    log.clear();
    a->Close();
    opened->Fire(typeid(PopupA));
    EXPECT_EQ(log, std::vector<std::string>{"opened A"});
    EXPECT_EQ(menus->OpenMenu(), b);

    // The same class again replaces the open one.
    PopupB* second = menus->Open<PopupB>();
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, b);
    Frame();
    log.clear();
    closed->Fire(typeid(PopupB));
    EXPECT_EQ(log, (std::vector<std::string>{"closed B (one open)", "B hook closed"})) << "only the new B";

    // A class without a layout: nothing opens and the open one stays.
    log.clear();
    EXPECT_EQ(menus->Open<Unregistered>(), nullptr);
    EXPECT_EQ(menus->OpenMenu(), second);
    EXPECT_TRUE(log.empty());

    menus->Close();
    menus->Close();  // nothing open: no signal
    EXPECT_EQ(log, (std::vector<std::string>{"closed B (none open)", "B hook closed"}));
}

TEST_F(OverlayLayerTest, OnlyAClosablePopupGetsTheTapsOutsideItAndClosesOnBack) {
    auto* catcher = root->GetComponentInChildren<OtherMenuSystemClickEventForwarder>(true);
    ASSERT_NE(catcher, nullptr);
    engine::ui::PointerEventData tap;
    menus->Open<PopupA>();
    EXPECT_TRUE(catcher->GetGameObject().ActiveSelf());
    catcher->OnPointerClick(tap);
    EXPECT_EQ(log.back(), "A tapped outside");
    menus->Open<PopupB>();
    EXPECT_FALSE(catcher->GetGameObject().ActiveSelf()) << "taps reach what lies below";
    EXPECT_FALSE(menus->Back()) << "back closes only a pop-up that may be closed from outside";
    EXPECT_NE(menus->OpenMenu(), nullptr);
    menus->Open<PopupA>();
    EXPECT_TRUE(menus->Back());
    EXPECT_EQ(menus->OpenMenu(), nullptr);
    EXPECT_FALSE(catcher->GetGameObject().ActiveSelf());
}

TEST_F(OverlayLayerTest, TheGameplaySceneAndAReloadCloseThePopup) {
    menus->Open<PopupB>();
    scenes->Change("Menus");
    EXPECT_NE(menus->OpenMenu(), nullptr);
    scenes->Change("Gameplay");
    EXPECT_EQ(menus->OpenMenu(), nullptr);
    menus->Open<PopupA>();
    reload->Fire();
    EXPECT_EQ(menus->OpenMenu(), nullptr);
    EXPECT_EQ(log.back(), "A hook closed");
}

TEST_F(OverlayLayerTest, AToastReplacesTheShownOneFadesInItsLastSecondAndShowsItsTextAsWritten) {
    const auto* text = root->GetComponentInChildren<BlockingMessage>(true)->TextRef;
    ASSERT_NE(text, nullptr);
    toast->Display("first", 1.0f);
    Run(0.2f);
    toast->Display("<b>Ann</b> joined", 5.0f);
    EXPECT_EQ(text->GetText(), engine::EscapeMarkup("<b>Ann</b> joined"));
    Run(3.9f);
    EXPECT_TRUE(toast->Shown());
    EXPECT_FLOAT_EQ(toast->Opacity(), 1.0f) << "opaque until its last second";
    Run(0.5f);
    EXPECT_TRUE(toast->Shown());
    EXPECT_LT(toast->Opacity(), 1.0f);
    EXPECT_GT(toast->Opacity(), 0.0f);
    Run(0.7f);
    EXPECT_FALSE(toast->Shown());

    toast->Display("short", 0.5f);
    Run(0.25f);
    EXPECT_LT(toast->Opacity(), 1.0f) << "a short toast fades from the start";
    scenes->Change("Gameplay");
    EXPECT_FALSE(toast->Shown());

    requestFailed->Fire(std::nullopt);
    EXPECT_FALSE(toast->Shown()) << "a failed request without a text shows nothing";
    requestFailed->Fire(std::string("No server found"));
    EXPECT_TRUE(toast->Shown());
    EXPECT_EQ(text->GetText(), "No server found");

    // A failed reply: its error key translated with its parameters, else the generic text; never empty.
    localization->SetTerm("api/responseerror", "Something went wrong.");
    localization->SetTerm("api/user.notfound", "No player {0}.");
    toast->Localization = localization;
    data::APIResponseBase reply;
    toast->DisplayServerError(reply);
    EXPECT_EQ(text->GetText(), "Something went wrong.");
    reply.ErrorMessage = "api/user.notfound";
    reply.ErrorMessageParams = std::vector<std::string>{"Ann"};
    toast->DisplayServerError(reply);
    EXPECT_EQ(text->GetText(), "No player Ann.");
}

// The spinner sits at the centre of its target's locator on the screen, whichever way the target's canvas
// draws; the target's marked objects hide meanwhile.
TEST_F(OverlayLayerTest, TheSpinnerSitsOverItsTargetInEachCanvasMode) {
    engine::GameObject& cameraObject = engine::GameObject::Create("Camera");
    cameraObject.SetTag("MainCamera");
    cameraObject.AddComponent<engine::Camera>();
    struct Case {
        engine::ui::RenderMode mode;
        bool placed;
    };
    for (const Case& c : {Case{engine::ui::RenderMode::ScreenSpaceOverlay, true},
                          Case{engine::ui::RenderMode::ScreenSpaceCamera, true},
                          Case{engine::ui::RenderMode::WorldSpace, false}}) {
        engine::GameObject& canvas = test::MakeCanvas("Screen", c.mode);
        canvas.GetComponent<engine::ui::Canvas>()->worldCamera = cameraObject.GetComponent<engine::Camera>();
        engine::GameObject& button = engine::GameObject::Create("Button");
        engine::ui::EnsureRectTransform(button).SetParent(&engine::ui::EnsureRectTransform(canvas), false);
        engine::ui::RectTransform& rect = engine::ui::EnsureRectTransform(button);
        rect.SetSizeDelta({300, 80});
        rect.SetAnchoredPosition({200, -100});
        engine::GameObject& label = engine::GameObject::Create("Label");
        label.GetTransform().SetParent(&button.GetTransform(), false);
        auto& target = button.AddComponent<SpinnerTarget>();
        target.ObjectsToHide = {&label};
        Frame();  // laid out

        spinner->SetIsSpinning(true, &target, false);
        Frame();
        const int mode = static_cast<int>(c.mode);
        EXPECT_TRUE(spinner->GetGameObject().ActiveSelf()) << mode;
        EXPECT_FALSE(label.ActiveSelf()) << mode;
        if (c.placed) {
            // The layer's canvas is the screen in pixels, its centre at (640, 360).
            const engine::Vector3 at = spinner->GetTransform().GetPosition();
            EXPECT_NEAR(at.x, 840.0f, 0.5f) << mode;
            EXPECT_NEAR(at.y, 260.0f, 0.5f) << mode;
        }
        spinner->SetIsSpinning(false, &target, false);
        EXPECT_FALSE(spinner->GetGameObject().ActiveSelf());
        EXPECT_TRUE(label.ActiveSelf());
        engine::Object::Destroy(canvas);
        Frame();
    }
}

// Offline nothing answers a backend call: after the API's time-out the spinner and its blocker go, so the
// menus answer again, and the toast says why.
TEST_F(OverlayLayerTest, AnUnansweredRequestStopsTheSpinnerAfterTheTimeOutAndSaysTheServiceIsNotAvailable) {
    engine::GameObject& canvas = test::MakeCanvas("Screen");
    engine::GameObject& button = engine::GameObject::Create("Button");
    engine::ui::EnsureRectTransform(button).SetParent(&engine::ui::EnsureRectTransform(canvas), false);
    engine::GameObject& label = engine::GameObject::Create("Label");
    label.GetTransform().SetParent(&button.GetTransform(), false);
    auto& target = button.AddComponent<SpinnerTarget>();
    target.ObjectsToHide = {&label};

    spinner->SetIsSpinning(true, &target, true);
    EXPECT_TRUE(blocker->GetGameObject().ActiveSelf()) << "input is blocked while the request runs";
    now = Spinner::DefaultRequestTimeout - 0.1;
    Frame();
    EXPECT_TRUE(spinner->IsSpinning());
    EXPECT_FALSE(toast->Shown());
    now = Spinner::DefaultRequestTimeout;
    Frame();
    EXPECT_FALSE(spinner->IsSpinning());
    EXPECT_FALSE(spinner->GetGameObject().ActiveSelf());
    EXPECT_FALSE(blocker->GetGameObject().ActiveSelf()) << "the menus take input again";
    EXPECT_TRUE(label.ActiveSelf());
    ASSERT_TRUE(toast->Shown());
    EXPECT_EQ(toast->TextRef->GetText(), "This service is not available right now.");

    // An answer in time stops it first: no toast later.
    toast->Hide();
    spinner->SetIsSpinning(true, &target, true);
    now += 5.0;
    Frame();
    spinner->SetIsSpinning(false, &target, true);
    now += 60.0;
    Frame();
    EXPECT_FALSE(toast->Shown());
}

TEST_F(OverlayLayerTest, ATapOnTheBlockerSaysPleaseWaitInTheMenusAndLetsInputThroughElsewhere) {
    engine::ui::Text* warning = blocker->TextRef;
    ASSERT_NE(warning, nullptr);
    auto* tapButton = blocker->Button;
    ASSERT_NE(tapButton, nullptr);

    spinner->SetIsSpinning(true, nullptr, false);
    tapButton->InvokeEvents();
    EXPECT_FALSE(warning->GetGameObject().ActiveSelf()) << "a blocker asked for no message shows none";

    spinner->SetIsSpinning(true, nullptr, true);
    Frame();
    tapButton->InvokeEvents();
    EXPECT_TRUE(warning->GetGameObject().ActiveSelf());
    EXPECT_EQ(warning->GetText(), "Please wait");
    Run(0.5f);
    EXPECT_TRUE(warning->GetGameObject().ActiveSelf());
    EXPECT_LT(warning->color.a, 1.0f) << "fading";
    Run(0.6f);
    EXPECT_FALSE(warning->GetGameObject().ActiveSelf());
    EXPECT_TRUE(blocker->GetGameObject().ActiveSelf()) << "still blocking";

    activeScene = "Gameplay";
    tapButton->InvokeEvents();
    EXPECT_FALSE(blocker->GetGameObject().ActiveSelf());

    spinner->SetIsSpinning(true, nullptr, true);
    scenes->Change("Gameplay");
    EXPECT_FALSE(spinner->IsSpinning());
    EXPECT_FALSE(blocker->GetGameObject().ActiveSelf());
    spinner->SetIsSpinning(true, nullptr, true);
    reload->Fire();
    EXPECT_FALSE(spinner->IsSpinning());
}

TEST(StandaloneSpinner, TheImagesAreEvenlySpacedPointsOfOneFallingRamp) {
    for (float time : {0.0f, 0.3f, 0.875f, 12.6f}) {
        std::vector<float> alphas;
        for (int i = 0; i < 4; ++i) alphas.push_back(StandaloneSpinner::Alpha(i, 4, time, 1.0f, 0.5f, 1.0f));
        for (float alpha : alphas) {
            EXPECT_GE(alpha, 0.5f);
            EXPECT_LE(alpha, 1.0f);
        }
        // Neighbours are a quarter turn apart: an eighth of the ramp's height, wrapping once.
        int wraps = 0;
        for (int i = 0; i < 4; ++i) {
            const float step =
                alphas[static_cast<std::size_t>((i + 1) % 4)] - alphas[static_cast<std::size_t>(i)];
            if (std::abs(step - 0.125f) < 1e-4f) continue;
            EXPECT_NEAR(step, 0.125f - 0.5f, 1e-4f) << time;
            ++wraps;
        }
        EXPECT_EQ(wraps, 1) << time;
    }
}

// Every layout under content/Ui builds through the registry the game fills, which covers the whole table.
TEST(ShippedLayouts, EveryLayoutBuildsThroughTheGamesRegistry) {
    engine::InputSystem input;
    const auto engine = engine::test::MakeUiEngine(input, {});
    const std::shared_ptr<UiLayouts> layouts = test::ShippedLayouts();
    const UiRegistryMismatch mismatch = layouts->CheckRegistry();
    EXPECT_TRUE(mismatch.WithoutBuilder.empty()) << mismatch.WithoutBuilder.front();
    EXPECT_TRUE(mismatch.NotInTable.empty()) << mismatch.NotInTable.front();
    engine::GameObject& canvas = test::MakeCanvas("Canvas");
    int built = 0;
    for (const auto& entry :
         std::filesystem::directory_iterator(std::filesystem::path(SKYREND_CONTENT_DIR) / "Ui")) {
        const std::string name = entry.path().stem().string();
        if (entry.path().extension() != ".json" || name == "Components" || name == "Skin") continue;
        EXPECT_NE(layouts->Instantiate(name, canvas.GetTransform()), nullptr) << name;
        ++built;
    }
    EXPECT_GE(built, 2);
}

// The installer composes the layer once for the run: its parts under their contracts, the toast also as the
// netcode's blocking message, and the message box drawn from its layout.
TEST(OverlaysInstaller, ComposesTheLayerAndTheMessageBoxView) {
    engine::InputSystem input;
    const auto engine = engine::test::MakeUiEngine(input, {1280, 720});
    zarvo::Container container;
    const auto box = std::make_shared<app::MessageBox>();
    container.Bind<app::MessageBox>().AsSingle(box);
    engine::GameObject& object = engine::GameObject::Create("Installers");
    object.AddComponent<OverlaysInstaller>().InstallBindings(container);
    container.CreateNoNLazyObjects();
    const auto message = container.Get<BlockingMessage>();
    ASSERT_TRUE(message);
    EXPECT_EQ(dynamic_cast<BlockingMessage*>(container.Get<vireo::IBlockingMessage>().get()), message.get());
    const auto menus = container.Get<OtherMenuSystem>();
    ASSERT_TRUE(menus);
    EXPECT_EQ(menus->OpenedSignal, container.Get<OtherMenuOpenedSignal>());
    EXPECT_TRUE(container.Get<Spinner>());
    EXPECT_TRUE(container.Get<SpinnerBlocker>());
    EXPECT_EQ(container.Get<Spinner>()->Blocker, container.Get<SpinnerBlocker>().get());

    box->Show("Title", "Text", app::MessageBoxType::Confirm, std::nullopt, std::nullopt, nullptr, nullptr,
              false);
    ASSERT_NE(box->View(), nullptr);
    engine->Step(1.0f / 60.0f);
    EXPECT_TRUE(box->View()->Panel->ActiveInHierarchy());
    EXPECT_EQ(box->View()->TitleText->GetText(), "Title");
}

}  // namespace
}  // namespace skyrend::ui
