#include <string>

#include "engine/Console.h"
#include "engine/Resources.h"
#include "engine/SceneManager.h"
#include "engine/WaitInstructions.h"
#include "foundation/di/GameObjectContext.h"
#include "foundation/di/ProjectContext.h"
#include "foundation/di/SceneContext.h"

namespace zarvo {

// --- installers ---

void DelayInstaller::ReportMissingScene(const char* operation) const {
    if (IZarvoLog* log = Container::Logger()) {
        log->LogError("{0}.{1} called while {2} was null! Is the current scene ({3}) missing a {4}?",
                      "DelayInstaller", operation, "SceneContainer", GetGameObject().GetScene().GetName(),
                      "SceneContext");
    }
}

void CoroutineStarter::Awake() {
    ZarvoBehaviour::Awake();
    engine::Object::DontDestroyOnLoad(GetGameObject());
}

void CoroutineInstaller::InstallBindings(IContainer& container) {
    if (_starter == nullptr) throw NullReferenceException("Instance cannot be null! Type: CoroutineStarter");
    container.Bind<CoroutineStarter>().AsSingle(*_starter);
}

// --- common context steps ---

void Context::InstallAll(IContainer& container, bool warnMissing) {
    for (std::size_t i = 0; i < _installers.size(); ++i) {
        MonoInstaller* installer = _installers[i];
        if (!engine::IsAlive(installer)) {
            if (warnMissing) LogWarning("Missing installer found at Index: {0}", i);
            continue;
        }
        installer->InstallBindings(container);
    }
}

void Context::InjectComponents(IContainer& container, bool reportMissing) {
    for (std::size_t i = 0; i < _components.size(); ++i) {
        const Entry& entry = _components[i];
        if (!entry.Exists()) {
            if (reportMissing)
                LogError("Component at index: {0} is null! GameObject: {1}", i, GetGameObject().GetName());
            continue;
        }
        container.Inject(entry.ref);
    }
}

void Context::DelayInjectComponents(IContainer& container) {
    for (const Entry& entry : _components) {
        if (entry.Exists()) container.DelayInject(entry.ref);
    }
}

void Context::RemoveComponentsFromTicker() {
    ITicker* ticker = Container::Ticker();
    if (ticker == nullptr) return;
    for (const Entry& entry : _components) {
        if (entry.Exists()) {
            if (IBaseTicker* tickable = entry.ref.AsTicker()) ticker->Remove(tickable);
        }
    }
}

// --- project context ---

struct ProjectContext::State {
    std::unique_ptr<Container> projectContainer;
    ProjectContext* instance = nullptr;
    std::unique_ptr<ProjectInstalledSignal> readySignal;
    bool ready = false;
};

ProjectContext::State& ProjectContext::GetState() {
    static State state;
    return state;
}

IContainer* ProjectContext::SceneContainer() {
    return SceneContainerSlot::Get();
}
void ProjectContext::SetSceneContainer(IContainer* container) {
    SceneContainerSlot::Set(container);
}
ProjectInstalledSignal* ProjectContext::ReadySignal() {
    return GetState().readySignal.get();
}
bool ProjectContext::Ready() {
    return GetState().ready;
}
ProjectContext* ProjectContext::Instance() {
    State& state = GetState();
    return engine::AliveOrNull(state.instance);
}

IContainer& ProjectContext::ProjectContainer() {
    State& state = GetState();
    if (state.projectContainer && Instance() != nullptr) return *state.projectContainer;

    state.ready = false;
    state.readySignal = std::make_unique<ProjectInstalledSignal>();
    state.projectContainer = std::make_unique<Container>();

    engine::GameObject* object = nullptr;
    if (const engine::Prefab* prefab = engine::Resources::LoadPrefab(ProjectContextPath)) {
        object = &engine::Object::Instantiate(*prefab);
    } else {
        engine::Console::LogError(std::string("Missing resource: ") + ProjectContextPath);
        object = &engine::GameObject::Create("ProjectContext");
    }
    ProjectContext* context = object->GetComponent<ProjectContext>();
    if (context == nullptr) context = &object->AddComponent<ProjectContext>();
    state.instance = context;

    context->InstallBindings();
    context->Inject();

    state.ready = true;
    state.readySignal->Fire();
    engine::Object::DontDestroyOnLoad(object->GetTransform().GetRoot().GetGameObject());
    return *state.projectContainer;
}

void ProjectContext::InstallBindings() {
    InstallAll(*GetState().projectContainer, false);
}

void ProjectContext::Inject() {
    IContainer& container = *GetState().projectContainer;
    container.CreateNoNLazyObjects();
    InjectComponents(container, false);
    if (!_components.empty()) container.LateInitialize();
}

void ProjectContext::Cleanup() {
    State& state = GetState();
    if (IZarvoLog* log = Container::Logger()) log->Log("Project Context Cleanup");
    if (state.projectContainer) {
        state.projectContainer->DisposeTickers();
        state.projectContainer->Dispose();
    }
    state.readySignal.reset();
    state.instance = nullptr;
    state.projectContainer.reset();
    // Nothing is ready until the next project context is built.
    state.ready = false;
}

void ProjectContext::OnApplicationQuit() {
    if (GetState().instance == this) Cleanup();
}

void ProjectContext::OnDestroy() {
    RemoveComponentsFromTicker();
    ZarvoBehaviour::OnDestroy();
    if (GetState().instance == this) Cleanup();
}

// --- scene context ---

void SceneContext::Start() {
    IContainer& project = ProjectContext::ProjectContainer();
    _container = std::make_unique<Container>(&project);
    ProjectContext::SetSceneContainer(_container.get());
    if (ProjectContext::Ready()) {
        InstallInject();
    } else if (ProjectInstalledSignal* ready = ProjectContext::ReadySignal()) {
        ready->Register({this, &SceneContext::OnProjectReady});
        _listening = true;
    }
    DelayInjectComponents(*_container);
}

void SceneContext::OnProjectReady() {
    ProjectContext::SetSceneContainer(_container.get());
    InstallInject();
}

void SceneContext::InstallBindings() {
    InstallAll(*_container, true);
}

void SceneContext::Inject() {
    _container->Inject(*this);
    _container->CreateNoNLazyObjects();
    InjectComponents(*_container, false);
    if (!_components.empty()) _container->LateInitialize();
}

void SceneContext::OnDestroy() {
    RemoveComponentsFromTicker();
    ZarvoBehaviour::OnDestroy();
    if (_listening) {
        if (ProjectInstalledSignal* ready = ProjectContext::ReadySignal())
            ready->UnRegister({this, &SceneContext::OnProjectReady});
        _listening = false;
    }
    if (_container) _container->Dispose();
}

// --- object context ---

void GameObjectContext::Awake() {
    ZarvoBehaviour::Awake();
    IContainer* parent = ProjectContext::SceneContainer();
    if (parent == nullptr) parent = &ProjectContext::ProjectContainer();
    _container = std::make_unique<Container>(parent);
    if (ProjectContext::Ready()) {
        InstallMaybeInject();
    } else if (ProjectInstalledSignal* ready = ProjectContext::ReadySignal()) {
        ready->Register({this, &GameObjectContext::OnProjectReady});
        _listeningForReady = true;
    }
}

void GameObjectContext::OnProjectReady() {
    if (ProjectInstalledSignal* ready = ProjectContext::ReadySignal()) {
        ready->UnRegister({this, &GameObjectContext::OnProjectReady});
    }
    _listeningForReady = false;
    InstallMaybeInject();
}

void GameObjectContext::InstallMaybeInject() {
    if (_manualInjection) {
        InstallBindings();
    } else {
        InstallInject();
    }
}

void GameObjectContext::ManualInject() {
    if (_manualInjection && _container) Inject();
}

void GameObjectContext::CreateCrossLink(GameObjectContext& crossLink) {
    if (_container) _container->CreateCrossLink(crossLink._container.get());
}

void GameObjectContext::InstallBindings() {
    InstallAll(*_container, false);
}

void GameObjectContext::Inject() {
    _container->Inject(*this);
    _container->CreateNoNLazyObjects();
    InjectComponents(*_container, true);
}

void GameObjectContext::Start() {
    if (_components.empty() || !_container) return;
    DelayInjectComponents(*_container);
    _container->LateInitialize();
    _sceneChangedToken = engine::SceneManager::activeSceneChanged.Add(
        [this](engine::Scene&, engine::Scene&) { OnActiveSceneChanged(); });
}

void GameObjectContext::OnActiveSceneChanged() {
    if (!IsAlive() || !IsActiveAndEnabled()) return;
    _delayInjectionRoutine.emplace(ZarvoStartCoroutine(ReparentNextFrame()));
}

engine::Routine GameObjectContext::ReparentNextFrame() {
    co_yield engine::WaitForNextFrame{};
    _container->Parent(ProjectContext::SceneContainer());
    DelayInjectComponents(*_container);
}

void GameObjectContext::OnDestroy() {
    if (_sceneChangedToken) engine::SceneManager::activeSceneChanged.Remove(*_sceneChangedToken);
    _sceneChangedToken.reset();
    if (_listeningForReady) {
        if (ProjectInstalledSignal* ready = ProjectContext::ReadySignal()) {
            ready->UnRegister({this, &GameObjectContext::OnProjectReady});
        }
        _listeningForReady = false;
    }
    RemoveComponentsFromTicker();
    ZarvoBehaviour::OnDestroy();
    if (_container) _container->Dispose();
    if (_delayInjectionRoutine) _delayInjectionRoutine->Stop();
    _container.reset();
    _delayInjectionRoutine.reset();
}

}  // namespace zarvo
