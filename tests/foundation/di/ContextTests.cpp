/*
 * Runs the project, scene and object contexts inside a live engine and checks the order in which
 * they install bindings, inject fields and run late initialization. Installers, services and
 * components append short strings to one shared event list, and the tests compare that list with
 * the expected sequence. A project prefab has to be registered before anything asks for the
 * project container, because that request builds the project from the prefab. Scene and object
 * contexts do their work in later steps, so those tests advance the engine frame by frame and look
 * at the client components in between.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Prefab.h"
#include "engine/Resources.h"
#include "engine/SceneManager.h"
#include "foundation/di/GameObjectContext.h"
#include "foundation/di/ProjectContext.h"
#include "foundation/di/SceneContext.h"

namespace zarvo {
namespace {

using ::testing::ElementsAre;

// The function-local static gives every class here the same list. It outlives a single test, so
// leftover entries would break the exact comparisons if the fixture did not clear it first.
std::vector<std::string>& Events() {
    static std::vector<std::string> events;
    return events;
}

class IService {
public:
    virtual ~IService() = default;
    virtual std::string Id() const = 0;
};

class NamedService : public IService, public ILateInitialize {
public:
    explicit NamedService(std::string id = "unnamed") : _id(std::move(id)) {}
    std::string Id() const override { return _id; }
    // Writes an entry when late initialization reaches the service, so a missing "late" line
    // proves that the phase did not run for it.
    void LateInitialize() override { Events().push_back("late " + _id); }

private:
    std::string _id;
};

class NonLazyService : public NamedService {
public:
    // Passing "nonlazy" to the base makes the later entry read "late nonlazy". The entry written
    // here marks the moment the container builds the object.
    NonLazyService() : NamedService("nonlazy") { Events().push_back("create nonlazy"); }
};

// Records its turn; binds IService to a named instance and optionally a non-lazy service.
class ServiceInstaller : public MonoInstaller {
public:
    explicit ServiceInstaller(std::string id, bool bindsService = true, bool nonLazy = false)
        : _id(std::move(id)), _bindsService(bindsService), _nonLazy(nonLazy) {}
    void InstallBindings(IContainer& container) override {
        Events().push_back("install " + _id);
        // The instance is built here and handed over ready-made. Its constructor logs nothing, so
        // it shows up in the events only through its late initialization.
        if (_bindsService) container.Bind<IService>().AsSingle(std::make_shared<NamedService>(_id));
        // No test asks for this service, so a "create nonlazy" entry can only come from the
        // container building it unasked.
        if (_nonLazy) container.Bind<NonLazyService>().AsSingle<NonLazyService>().NonLazy();
    }

private:
    std::string _id;
    bool _bindsService;
    bool _nonLazy;
};

class Client : public ZarvoBehaviour, public IInitialize {
public:
    std::shared_ptr<IService> Service;
    std::shared_ptr<IService> Late;
    // Logs the id of the service it can see at that moment. "component project-1" therefore proves
    // that Service was filled before Initialize ran, while "component none" would mean it was not.
    void Initialize() override { Events().push_back("component " + (Service ? Service->Id() : "none")); }
    static void Describe(TypeBuilder<Client>& t) {
        // Service and Late have the same type but are filled in different phases, which lets one
        // client check both.
        t.Name("Client").Inject("Service", &Client::Service).DelayInject("Late", &Client::Late);
    }
};

// Only delayed injection, so it can be listed where IService is not bound yet.
class LateClient : public ZarvoBehaviour {
public:
    std::shared_ptr<IService> Late;
    static void Describe(TypeBuilder<LateClient>& t) {
        t.Name("LateClient").DelayInject("Late", &LateClient::Late);
    }
};

// Stores a recipe with two installers and a null entry between them. Only "project-1" binds
// IService, so that is the id clients get; "project-2" exists to show the order and that the null
// entry does not stop the list.
void RegisterProject(bool withComponent) {
    engine::Resources::RegisterPrefab(
        ProjectContext::ProjectContextPath,
        engine::Prefab("ProjectContext", [withComponent](engine::GameObject& object) {
            auto& context = object.AddComponent<ProjectContext>();
            context.ListInstaller(&object.AddComponent<ServiceInstaller>("project-1", true, true));
            context.ListInstaller(nullptr);
            context.ListInstaller(&object.AddComponent<ServiceInstaller>("project-2", false));
            if (withComponent) context.ListComponent(&object.AddComponent<Client>());
        }));
}

// Each test gets its own engine, so a project context built by one test is gone before the next
// one starts.
class ContextTest : public ::testing::Test {
protected:
    void SetUp() override { Events().clear(); }
    void Frame() { engine.Step(0.016f); }
    engine::Engine engine;
};

TEST_F(ContextTest, ProjectContainerInstallsCreatesNonLazyInjectsLateInitializesThenIsReady) {
    RegisterProject(true);
    IContainer& project = ProjectContext::ProjectContainer();
    ASSERT_TRUE(ProjectContext::Ready());
    // Installers run in listed order, then the non-lazy service is created, then the component
    // initializes. Late initialization comes last and reaches the non-lazy service before the
    // bound instance.
    EXPECT_THAT(Events(), ElementsAre("install project-1", "install project-2", "create nonlazy",
                                      "component project-1", "late nonlazy", "late project-1"));
    EXPECT_EQ(&ProjectContext::ProjectContainer(), &project) << "later calls return the same container";
}

// An engine that ends takes its project context with it: nothing of it is ready for the next one.
TEST(ProjectContextLifetimeTest, AnEndedEngineLeavesNoProjectReady) {
    {
        // The inner scope ends the engine before the checks. The test does not use the fixture,
        // whose own engine would still be alive at that point.
        engine::Engine first;
        RegisterProject(false);
        static_cast<void>(ProjectContext::ProjectContainer());
        ASSERT_TRUE(ProjectContext::Ready());
    }
    EXPECT_FALSE(ProjectContext::Ready());
    EXPECT_EQ(ProjectContext::Instance(), nullptr);
    EXPECT_EQ(ProjectContext::ReadySignal(), nullptr);
}

TEST_F(ContextTest, ReadySignalFiresOnceAfterInstallation) {
    struct Counter {
        int fired = 0;
        void OnReady() { ++fired; }
    } counter;
    // An installer of the project registers on the signal while the project is being built.
    engine::Resources::RegisterPrefab(
        ProjectContext::ProjectContextPath,
        engine::Prefab("ProjectContext", [&counter](engine::GameObject& object) {
            // Registers from inside InstallBindings, so the signal must already exist while Ready
            // is still false.
            struct Hook : MonoInstaller {
                Counter* counter = nullptr;
                void InstallBindings(IContainer&) override {
                    EXPECT_FALSE(ProjectContext::Ready());
                    ProjectContext::ReadySignal()->Register({counter, &Counter::OnReady});
                }
            };
            auto& context = object.AddComponent<ProjectContext>();
            auto& hook = object.AddComponent<Hook>();
            // The pointer is set before the hook is listed, so InstallBindings finds it filled.
            hook.counter = &counter;
            context.ListInstaller(&hook);
        }));
    // The first call builds the project and fires the signal. The second returns the existing
    // container and must leave the count at 1.
    ProjectContext::ProjectContainer();
    ProjectContext::ProjectContainer();
    EXPECT_EQ(counter.fired, 1);
}

TEST_F(ContextTest, EmptyComponentListNeverLateInitializes) {
    RegisterProject(false);
    ProjectContext::ProjectContainer();
    // Both services implement ILateInitialize, yet no "late" entry appears, because the project
    // lists no component.
    EXPECT_THAT(Events(), ElementsAre("install project-1", "install project-2", "create nonlazy"));
}

TEST_F(ContextTest, SceneContextInjectsAndDelayInjectsItsComponentsInItsStartStep) {
    RegisterProject(false);
    auto& object = engine::GameObject::Create("Scene");
    auto& context = object.AddComponent<SceneContext>();
    context.ListInstaller(&object.AddComponent<ServiceInstaller>("scene"));
    auto& client = object.AddComponent<Client>();
    context.ListComponent(&client);
    // Listing a component does not inject it; the fields stay null until the context starts in the
    // next frame.
    EXPECT_EQ(client.Service, nullptr);
    Frame();
    ASSERT_NE(client.Service, nullptr);
    EXPECT_EQ(client.Service->Id(), "project-1") << "the project binding shadows the scene's";
    ASSERT_NE(client.Late, nullptr);
    EXPECT_EQ(ProjectContext::SceneContainer(), context.GetContainer());

    // The slot is checked after another frame, which gives the destruction time to take effect.
    engine::Object::Destroy(object);
    Frame();
    EXPECT_EQ(ProjectContext::SceneContainer(), nullptr) << "destroying the scene context clears the slot";
}

TEST_F(ContextTest, ManualObjectContextInstallsAtWakeAndInjectsOnRequest) {
    RegisterProject(false);
    // Components are listed before the context wakes, as a recipe does.
    engine::Prefab recipe("Manual", [](engine::GameObject& o) {
        // The true argument selects manual injection, so the client's Service stays null until
        // ManualInject is called.
        auto& context = o.AddComponent<GameObjectContext>(true);
        context.ListInstaller(&o.AddComponent<ServiceInstaller>("object"));
        context.ListComponent(&o.AddComponent<Client>());
    });
    auto& instance = engine::Object::Instantiate(recipe);
    auto* context = instance.GetComponent<GameObjectContext>();
    auto* client = instance.GetComponent<Client>();
    // No frame has run yet, so the installer must have run while the object was being
    // instantiated. Contains leaves room for the project's own entries.
    EXPECT_THAT(Events(), ::testing::Contains("install object"));
    EXPECT_EQ(client->Service, nullptr);
    context->ManualInject();
    ASSERT_NE(client->Service, nullptr);
    EXPECT_EQ(client->Service->Id(), "project-1");
}

TEST_F(ContextTest, ObjectContextFollowsTheActiveSceneOneFrameLater) {
    // This project has no installers. A project binding of IService would shadow the scenes'
    // bindings and hide the change from "first" to "second".
    engine::Resources::RegisterPrefab(ProjectContext::ProjectContextPath,
                                      engine::Prefab("ProjectContext", [](engine::GameObject& object) {
                                          object.AddComponent<ProjectContext>();
                                      }));
    auto makeScene = [](const std::string& id) {
        // The id is copied into the returned callback, which runs only when the scene is loaded,
        // long after makeScene has returned.
        return [id](engine::Scene& scene) {
            auto& object = engine::GameObject::Create("SceneContext", scene);
            auto& context = object.AddComponent<SceneContext>();
            context.ListInstaller(&object.AddComponent<ServiceInstaller>(id));
        };
    };
    engine::SceneManager::RegisterScene("First", makeScene("first"));
    engine::SceneManager::RegisterScene("Second", makeScene("second"));
    engine::SceneManager::RegisterScene("Empty", [](engine::Scene&) {});
    // The load is applied at the end of the first frame, so the scene context needs the second one
    // to start.
    engine::SceneManager::LoadScene("First");
    Frame();
    Frame();  // the scene context starts

    auto& instance = engine::Object::Instantiate(engine::Prefab("Follower", [](engine::GameObject& o) {
        auto& context = o.AddComponent<GameObjectContext>();
        context.ListComponent(&o.AddComponent<LateClient>());
    }));
    // Keeps the follower alive across scene loads, so the same client can be read after each one.
    engine::Object::DontDestroyOnLoad(instance);
    auto* client = instance.GetComponent<LateClient>();
    Frame();  // object context starts: delayed injection from the first scene
    ASSERT_NE(client->Late, nullptr);
    EXPECT_EQ(client->Late->Id(), "first");

    engine::SceneManager::LoadScene("Second");
    Frame();  // load applied at the end of this frame
    Frame();  // second scene context starts; the re-parent routine waits a frame
    Frame();
    // The same client object now holds the other scene's service, so delayed injection ran again
    // after the re-parenting.
    EXPECT_EQ(client->Late->Id(), "second");

    engine::SceneManager::LoadScene("Empty");
    Frame();
    Frame();
    Frame();
    auto* container = instance.GetComponent<GameObjectContext>()->GetContainer();
    EXPECT_EQ(container->GetParent(), nullptr) << "no scene context: the object context has no parent";
    // With no parent and no binding of its own, the container answers null for IService instead of
    // throwing.
    EXPECT_EQ(container->Get<IService>(), nullptr);
}

}  // namespace
}  // namespace zarvo
