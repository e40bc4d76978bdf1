/*
 * Builds a scene that plays an in-process match and logs what the network layer reports. When the
 * scene's container is built, NetcodeTestInstaller creates three objects: one swaps the pawn and
 * projectile view templates for test facades, one listens to the signals and writes them to the
 * log, and one starts the content and opens the loopback connection. The connection comes last,
 * over several frames, so the templates and listeners are in place before the match spawns
 * anything. The swapped templates are shared with the rest of the program, so they are put back
 * when the scene's object is destroyed.
 */
#include "devtools/previews/NetcodeTestScene.h"

#include <optional>
#include <utility>

#include "app/scenes/AppScenes.h"
#include "data/caches/PlayerCache.h"
#include "data/caches/UserSettingsData.h"
#include "data/staticdata/IDataService.h"
#include "data/storage/IStorageService.h"
#include "data/webservices/IAPIService.h"
#include "devtools/previews/ContentStart.h"
#include "engine/GameObject.h"
#include "engine/Prefab.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/WaitInstructions.h"
#include "foundation/di/IContainer.h"
#include "foundation/di/Installers.h"
#include "foundation/di/ProjectContext.h"
#include "foundation/di/SceneContext.h"
#include "game/core/KillScoring.h"
#include "game/entities/PawnEntity.h"
#include "game/entities/PlayerEntity.h"
#include "game/entities/ProjectileEntity.h"
#include "game/server/AwardMedalType.h"
#include "game/server/JoinGameStatus.h"
#include "netcode/service/EntityManifest.h"
#include "netcode/service/ILoopbackService.h"
#include "netcode/service/IReachabilityVerifier.h"
#include "netcode/service/IVireoService.h"
#include "netcode/service/VireoSettings.h"
#include "online/client/ArenaCache.h"
#include "online/client/ISkyrendClientService.h"
#include "online/client/LoopbackService.h"
#include "presentation/pawns/PawnTemplates.h"

namespace skyrend::devtools {

namespace {

// Gives the enumerator's name for the log. The switch has no default, so a compiler that warns
// about unhandled enumerators can point out a newly added one.
std::string AwardName(game::AwardActionType award) {
    using enum game::AwardActionType;
    switch (award) {
        case Invalid:
            return "Invalid";
        case Kill:
            return "Kill";
        case Assist:
            return "Assist";
        case Savior:
            return "Savior";
        case Avenger:
            return "Avenger";
        case SentryDestroyed:
            return "SentryDestroyed";
        case DroneDestroyed:
            return "DroneDestroyed";
        case Suicide:
            return "Suicide";
        case MedalBonus:
            return "MedalBonus";
        case CellHoldBonus:
            return "CellHoldBonus";
        case BombPickup:
            return "BombPickup";
        case BombCarrierKill:
            return "BombCarrierKill";
        case Goal:
            return "Goal";
        case GoalAssist:
            return "GoalAssist";
        case ShortPass:
            return "ShortPass";
        case LongPass:
            return "LongPass";
        case NiceSave:
            return "NiceSave";
        case WaveTimeBonus:
            return "WaveTimeBonus";
        case WaveCompletedBonus:
            return "WaveCompletedBonus";
    }
    // Reached by a value that has no case, for instance a number received from a newer peer. It is
    // logged as that number; the cast is needed because a scoped enum does not convert by itself.
    return std::to_string(static_cast<std::int32_t>(award));
}

// Works like AwardName: the name for a known medal, the plain number for another value.
std::string MedalName(game::AwardMedalType medal) {
    using enum game::AwardMedalType;
    switch (medal) {
        case Invalid:
            return "Invalid";
        case KillingSpree:
            return "KillingSpree";
        case Rampage:
            return "Rampage";
        case Unstoppable:
            return "Unstoppable";
        case Massacre:
            return "Massacre";
        case Supernatural:
            return "Supernatural";
        case Doomslayer:
            return "Doomslayer";
        case DoubleKill:
            return "DoubleKill";
        case TripleKill:
            return "TripleKill";
        case UltraKill:
            return "UltraKill";
        case Bloodbath:
            return "Bloodbath";
        case Medieval:
            return "Medieval";
        case Grindhouse:
            return "Grindhouse";
        case Longshot:
            return "Longshot";
        case HailMary:
            return "HailMary";
        case Assistant:
            return "Assistant";
        case Accomplice:
            return "Accomplice";
        case FriendsWithBenefits:
            return "FriendsWithBenefits";
        case Stuck:
            return "Stuck";
        case FromTheGrave:
            return "FromTheGrave";
        case AssistedSuicide:
            return "AssistedSuicide";
        case HotPotato:
            return "HotPotato";
        case TrickShot:
            return "TrickShot";
        case FirstBlood:
            return "FirstBlood";
        case BadLuck:
            return "BadLuck";
        case Payback:
            return "Payback";
        case BadBlood:
            return "BadBlood";
        case Nemesis:
            return "Nemesis";
        case TooSoon:
            return "TooSoon";
        case Clusterluck:
            return "Clusterluck";
        case PorkChopSandwhiches:
            return "PorkChopSandwhiches";
        case Skewered:
            return "Skewered";
        case MindTheGap:
            return "MindTheGap";
        case Killjoy:
            return "Killjoy";
    }
    return std::to_string(static_cast<std::int32_t>(medal));
}

// The same scheme for join answers, used when a request is denied.
std::string JoinStatusName(game::JoinGameStatus status) {
    using enum game::JoinGameStatus;
    switch (status) {
        case Allowed:
            return "Allowed";
        case RoomFull:
            return "RoomFull";
        case Rejoin:
            return "Rejoin";
        case InProgress:
            return "InProgress";
        case LastMinute:
            return "LastMinute";
    }
    return std::to_string(static_cast<int>(status));
}

// The player's display name; empty for none.
std::string NameOf(const game::PlayerEntity* player) {
    // Signals may carry a null player, so the handlers go through here instead of reading the name
    // themselves.
    return player != nullptr ? player->PlayerName : std::string();
}

}  // namespace

// ---- VireoTest ----

void VireoTest::PullInject(zarvo::IContainer& c) {
    // Must run before Initialize, which checks and registers on these members. A service or signal
    // that the container does not have stays null and is reported there.
    VireoService = c.Get<vireo::IVireoService>();
    ClientService = c.Get<online::ISkyrendClientService>();
    // The container binds the interface, while this test wants the concrete service. If another
    // implementation is bound, the cast gives null and Initialize reports it as not injected.
    LoopbackService =
        std::dynamic_pointer_cast<online::SkyrendLoopbackService>(c.Get<vireo::ILoopbackService>());
    APIService = c.Get<data::IAPIService>();
    ConnectedToServer = c.Get<vireo::ConnectedToServerSignal>();
    ConnectionFailed = c.Get<vireo::ConnectionFailedSignal>();
    Disconnected = c.Get<vireo::DisconnectedSignal>();
    JoinedRoom = c.Get<vireo::JoinedRoomSignal>();
    LeftRoom = c.Get<vireo::LeftRoomSignal>();
    EntitySpawned = c.Get<vireo::EntitySpawnedSignal>();
    EntityDespawned = c.Get<vireo::EntityDespawnedSignal>();
    PreEntitySnapshotReceived = c.Get<vireo::PreEntitySnapshotReceivedSignal>();
    EntitySnapshotReceived = c.Get<vireo::EntitySnapshotReceivedSignal>();
    ArenaLoaded = c.Get<online::ArenaLoadedSignal>();
    JoinRequestGranted = c.Get<online::JoinRequestGrantedSignal>();
    JoinRequestDenied = c.Get<online::JoinRequestDeniedSignal>();
    GameKillAward = c.Get<online::GameKillAwardSignal>();
    GameMedalAward = c.Get<online::GameMedalSignal>();
    SpreeStarted = c.Get<online::SpreeStartedSignal>();
    SpreeEnded = c.Get<online::SpreeEndedSignal>();
    PlayerKilled = c.Get<online::PawnKilledSignal>();
}

void VireoTest::Initialize() {
    // Each row pairs a presence test, evaluated here, with the line to log. All rows are gone
    // through, so one run reports every missing item and not just the first.
    const std::pair<bool, const char*> checks[] = {
        {VireoService != nullptr, "Vireo Service not injected"},
        {ClientService != nullptr, "Client Service not injected"},
        {LoopbackService != nullptr, "Loopback Service not injected"},
        {APIService != nullptr, "API Service not injected"},
        {ConnectedToServer != nullptr, "ConnectedToServer signal not injected"},
        {ConnectionFailed != nullptr, "ConnectionFailed signal not injected"},
        {Disconnected != nullptr, "Disconnected signal not injected"},
        {JoinedRoom != nullptr, "JoinedRoom signal not injected"},
        {LeftRoom != nullptr, "LeftRoom signal not injected"},
        {EntitySpawned != nullptr, "EntitySpawned signal not injected"},
        {EntityDespawned != nullptr, "EntityDespawned signal not injected"},
        {PreEntitySnapshotReceived != nullptr, "PreEntitySnapshotReceived signal not injected"},
        {EntitySnapshotReceived != nullptr, "EntitySnapshotReceived signal not injected"},
        {ArenaLoaded != nullptr, "ArenaLoadedSignal not injected"},
        {JoinRequestGranted != nullptr, "JoinRequestGrantedSignal not injected!"},
        {JoinRequestDenied != nullptr, "JoinRequestDeniedSignal not injected!"},
        {GameKillAward != nullptr, "GameKillAwardSignal not injected"},
        {GameMedalAward != nullptr, "GameMedalSignal not injected"},
        {SpreeStarted != nullptr, "SpreeStartedSignal not injected!"},
        {SpreeEnded != nullptr, "SpreeEndedSignal not injected!"},
        {PlayerKilled != nullptr, "PawnKilledSignal not injected!"},
    };
    for (const auto& [present, line] : checks)
        if (!present) LogError(line);
    // Runs even when something was missing; Listen passes over the absent signals.
    Listen(true);
}

// Adds or removes all the handlers through one list, so the two directions cannot drift apart. A
// repeated call with the same value does nothing, which prevents double registration.
void VireoTest::Listen(bool on) {
    if (on == _listening) return;
    _listening = on;
    // Registers or unregisters `operation` on `signal` when the signal is present.
    const auto wire = [this, on](auto& signal, auto operation) {
        if (!signal) return;
        if (on)
            signal->Register(this, operation);
        else
            signal->UnRegister(this, operation);
    };
    wire(ConnectedToServer, &VireoTest::OnConnectedToServer);
    wire(ConnectionFailed, &VireoTest::OnConnectionFailed);
    wire(Disconnected, &VireoTest::OnDisconnected);
    wire(JoinedRoom, &VireoTest::OnJoinedRoom);
    wire(LeftRoom, &VireoTest::OnLeftRoom);
    wire(JoinRequestGranted, &VireoTest::OnJoinRequestGranted);
    wire(JoinRequestDenied, &VireoTest::OnJoinRequestDenied);
    wire(GameKillAward, &VireoTest::OnGameKillAward);
    wire(GameMedalAward, &VireoTest::OnGameMedalAward);
    wire(SpreeStarted, &VireoTest::OnSpreeStarted);
    wire(SpreeEnded, &VireoTest::OnSpreeEnded);
}

void VireoTest::Start() {
    // Start comes after the installer's PullInject and Initialize calls, so the service is already
    // set when the routine reads it.
    StartCoroutine(StartFacades());
}

engine::Routine VireoTest::StartFacades() {
    if (VireoService) VireoService->SetSpawnFacades(true);
    // This is the only coroutine keyword in the body; without it the function would be an ordinary
    // one and would have to return a Routine itself.
    co_yield engine::WaitForSeconds{FacadeWaitSeconds};
}

void VireoTest::OnDestroy() {
    // This override replaces the base class's version, so that one has to be called by hand.
    ZarvoBehaviour::OnDestroy();
    // Must come before the resets: Listen skips null signals, so resetting first would leave
    // handlers registered on an object that is being destroyed.
    Listen(false);
    VireoService.reset();
    ClientService.reset();
    LoopbackService.reset();
    APIService.reset();
    ConnectedToServer.reset();
    ConnectionFailed.reset();
    Disconnected.reset();
    JoinedRoom.reset();
    LeftRoom.reset();
    EntitySpawned.reset();
    EntityDespawned.reset();
    PreEntitySnapshotReceived.reset();
    EntitySnapshotReceived.reset();
    ArenaLoaded.reset();
    JoinRequestGranted.reset();
    JoinRequestDenied.reset();
    GameKillAward.reset();
    GameMedalAward.reset();
    SpreeStarted.reset();
    SpreeEnded.reset();
    PlayerKilled.reset();
}

void VireoTest::OnConnectedToServer() {
    Log("Connected to server!");
}

// The status is turned into a string for the log's placeholders; the message follows it as the
// second value.
void VireoTest::OnConnectionFailed(const vireo::ConnectionStatus& status, const std::string& message) {
    LogError("Failed to connect: {0}, {1}", std::string(vireo::ToString(status)), message);
}

// Logged as a warning with the status only; the message that comes with it is not written.
void VireoTest::OnDisconnected(const vireo::ConnectionStatus& status, const std::string&) {
    LogWarning("Disconnected from server: {0}", std::string(vireo::ToString(status)));
}

// Neither the reader's state nor the reader is used, so the handler leaves the reader's position
// alone for other listeners.
void VireoTest::OnJoinedRoom(const vireo::DataReader::ReaderState&,
                             const std::reference_wrapper<vireo::DataReader>&) {
    Log("Joined room");
}

void VireoTest::OnLeftRoom() {
    Log("Left room");
}

// The id is the local player's, as handed out with the granted request.
void VireoTest::OnJoinRequestGranted(const std::int32_t& localPlayerID) {
    Log("Join request granted. LocalPlayerID: {0}", localPlayerID);
}

void VireoTest::OnJoinRequestDenied(const game::JoinGameStatus& status) {
    LogWarning("Join request denied: {0}", JoinStatusName(status));
}

void VireoTest::OnSpreeStarted(game::PlayerEntity* const& player, const std::int32_t& killStreak) {
    Log("{0} started spree with kills: {1}", NameOf(player), killStreak);
}

// A spree can end without an instigator. With victim Blue and instigator Red the line reads "Red
// ended Blue's spree"; with a null instigator it reads "Player Blue's spree ended".
void VireoTest::OnSpreeEnded(game::PlayerEntity* const& victim, game::PlayerEntity* const& instigator) {
    if (instigator != nullptr)
        Log("{0} ended {1}'s spree", NameOf(instigator), NameOf(victim));
    else
        Log("Player {0}'s spree ended", NameOf(victim));
}

void VireoTest::OnGameKillAward(const game::AwardActionType& award, const std::int32_t& score,
                                const std::int32_t& victimID) {
    // The arguments follow the placeholders and not the signal's order: a Kill worth 100 on victim
    // 7 gives "AWARD Kill VictimID: 7 +100".
    Log("AWARD {0} VictimID: {1} +{2}", AwardName(award), victimID, score);
}

void VireoTest::OnGameMedalAward(const game::AwardMedalType& medal, const std::int32_t& score) {
    // The line starts with the real time since start-up, so medals that arrive close together can
    // be told apart in the log.
    Log("{0} MEDAL {1} +{2}", engine::Time::RealtimeSinceStartup(), MedalName(medal), score);
}

// ---- the test facades ----

template <class TEntity, class TFacade>
bool FollowingFacade<TEntity, TFacade>::SupportsEntityType(std::type_index entityType) const {
    // Compares exact types: a class derived from TEntity is not accepted.
    return entityType == std::type_index(typeid(TEntity));
}

template <class TEntity, class TFacade>
void FollowingFacade<TEntity, TFacade>::SetEntity(vireo::INetworkedEntity& entity) {
    // An entity of another type gives null, and LateUpdate then does nothing. The pointer does not
    // own the entity, so it must be cleared when the entity despawns.
    _entity = dynamic_cast<TEntity*>(&entity);
}

template <class TEntity, class TFacade>
void FollowingFacade<TEntity, TFacade>::OnEntityDespawned() {
    // The entity may go back to its pool before the object is destroyed at the end of the frame.
    _entity = nullptr;
    engine::Object::Destroy(GetGameObject());
}

template <class TEntity, class TFacade>
void FollowingFacade<TEntity, TFacade>::LateUpdate() {
    // True before an entity is set and again after the despawn, while the object still waits to be
    // destroyed.
    if (_entity == nullptr) return;
    const game::Vector2D position = _entity->Position();
    // The game's position is two-dimensional; z is fixed at 0, so an entity at (3.5, -2) puts the
    // object at (3.5, -2, 0).
    GetTransform().SetPosition({position.X, position.Y, 0.0f});
}

// The member templates are defined in this source file, so the pairs used elsewhere must be
// instantiated here. A new facade type needs its own line, or the linker will not find its
// members.
template class FollowingFacade<game::PawnEntity, vireo::IEntityFacade>;
template class FollowingFacade<game::ProjectileEntity, vireo::IProjectileFacade>;

// ---- the scene ----

namespace {

// The projectile's test template has a path of its own, so the real template's registration is not
// touched; only the manifest entry is pointed here.
constexpr const char* ProjectileTestTemplatePath = "Templates/ProjectileTest";
// Compared with the entries' names, both when swapping the path and when putting it back.
constexpr const char* ProjectileManifestEntry = "Projectile";

// Starts the content services, then opens the in-process match once the project's network check has
// settled, as the pilot of the user settings' last signed-in user data when the player cache holds none.
class LoopbackStarter final : public engine::MonoBehaviour {
public:
    // Its platform name must be set before the first Update, which resolves the services and
    // starts the run.
    ContentStart Content;

protected:
    void Update() override {
        // Update works as a series of gates: each frame goes as far as the state allows and tries
        // again on the next, until `_connected` ends it for good.
        if (_connected || !zarvo::ProjectContext::Ready()) return;
        zarvo::IContainer& project = zarvo::ProjectContext::ProjectContainer();
        if (!_contentStarted) {
            // Set before the coroutine starts, so the frames that pass while the content loads do
            // not start it again.
            _contentStarted = true;
            Content.Resolve(project);
            StartCoroutine(StartContent());
        }
        if (!_contentReady) return;
        const auto reachability = project.Get<vireo::IReachabilityVerifier>();
        // Without a verifier the match opens without waiting. With one, only the Verified status
        // lets it through; any other status is looked at again next frame, with no time limit.
        if (reachability && reachability->Status() != vireo::ReachabilityStatus::Verified) return;
        const auto netcode = project.Get<vireo::IVireoService>();
        // `_connected` is still false here, so a missing service is simply asked for again on the
        // next frame.
        if (!netcode) return;
        _connected = true;
        const auto arenas = project.Get<online::ArenaCache>();
        const auto data = project.Get<data::IDataService>();
        const auto storage = project.Get<data::IStorageService>();
        // Needs all three services, otherwise the step is skipped. It stands before the connect so
        // that the arenas are loaded by the time the match is asked for.
        if (arenas && data && storage) arenas->LoadArenas(*data, *storage);
        const auto cache = project.Get<data::PlayerCache>();
        const auto settings = project.Get<data::UserSettingsData>();
        // Fills the cache only when it holds no user data, so a player who is already signed in is
        // kept. It has to precede the connect for the match to see this pilot.
        if (cache && !cache->UserData && settings) cache->UpdateUserData(settings->LastLoggedUserData);
        netcode->ConnectToLoopback();
    }

private:
    engine::Routine StartContent() {
        // Control comes back only after the whole content start has finished; until then Update
        // stops at the `_contentReady` check.
        co_yield Content.Run(*this);
        _contentReady = true;
    }

    bool _contentStarted = false;
    bool _contentReady = false;
    bool _connected = false;
};

// The test facades as the pawn's and the projectile's view templates while the scene lives; the match's
// own templates come back with its end.
class TestFacadeTemplates final : public engine::MonoBehaviour {
public:
    // Call once per object: a second call would save the test templates as if they were the
    // match's own, and OnDestroy would then restore those.
    void Use(std::shared_ptr<vireo::VireoSettings> settings) {
        // Copied by value before the next statement registers another prefab under the same path,
        // so the original can be registered again later.
        if (const engine::Prefab* pawn = engine::Resources::LoadPrefab(presentation::PawnTemplatePath))
            _pawnTemplate = *pawn;
        engine::Resources::RegisterPrefab(presentation::PawnTemplatePath,
                                          engine::Prefab("PlayerFacadeTest", [](engine::GameObject& object) {
                                              object.AddComponent<PlayerFacadeTest>();
                                          }));
        engine::Resources::RegisterPrefab(
            ProjectileTestTemplatePath,
            engine::Prefab("ProjectileFacadeTest",
                           [](engine::GameObject& object) { object.AddComponent<ProjectileFacadeTest>(); }));
        // Kept as a member because OnDestroy needs the same manifest again.
        _settings = std::move(settings);
        // Without settings or a manifest only the projectile's path stays unchanged; the pawn
        // template has already been swapped.
        if (!_settings || !_settings->EntityManifestAsset()) return;
        for (const auto& asset : _settings->EntityManifestAsset()->Entities)
            if (asset && asset->Name == ProjectileManifestEntry) {
                // The old path must be saved before the next line overwrites it, since the
                // manifest entry is the place it is read from.
                _projectileTemplatePath = asset->FacadePath;
                asset->FacadePath = ProjectileTestTemplatePath;
            }
    }

protected:
    void OnDestroy() override {
        // The optional is empty when no pawn template was found at the start, and then there is
        // nothing to register again.
        if (_pawnTemplate) engine::Resources::RegisterPrefab(presentation::PawnTemplatePath, *_pawnTemplate);
        if (!_settings || !_settings->EntityManifestAsset()) return;
        // Finds the entry by name again instead of keeping a pointer to it, so the entry's name
        // must not change while the scene lives.
        for (const auto& asset : _settings->EntityManifestAsset()->Entities)
            if (asset && asset->Name == ProjectileManifestEntry) asset->FacadePath = _projectileTemplatePath;
    }

private:
    // An optional, so that having found no template differs from having saved one.
    std::optional<engine::Prefab> _pawnTemplate;
    std::shared_ptr<vireo::VireoSettings> _settings;
    std::string _projectileTemplatePath;
};

// Composes the scene once its container is built, when the project is there.
class NetcodeTestInstaller final : public zarvo::MonoInstaller {
public:
    std::string BundlePlatform;

    // Adds no bindings of its own; it uses the moment when the container can be asked for services
    // to create the scene's objects.
    void InstallBindings(zarvo::IContainer& container) override {
        engine::Scene& scene = GetGameObject().GetScene();
        // Created first, so the test templates are registered before the starter can open the
        // match.
        engine::GameObject::Create("TestFacadeTemplates", scene)
            .AddComponent<TestFacadeTemplates>()
            .Use(container.Get<vireo::VireoSettings>());
        auto& test = engine::GameObject::Create("VireoTest", scene).AddComponent<VireoTest>();
        // The order matters: Initialize reports as missing whatever PullInject has not fetched
        // yet.
        test.PullInject(container);
        test.Initialize();
        // The platform name is assigned right after the component is added. It is first used in
        // Update, so it is in place in time.
        engine::GameObject::Create("LoopbackStarter", scene)
            .AddComponent<LoopbackStarter>()
            .Content.PlatformName = BundlePlatform;
    }
};

void BuildNetcodeTest(const std::string& bundlePlatform, engine::Scene& scene,
                      engine::GameObject& contextObject) {
    app::AddSceneCamera(scene, {0.05f, 0.06f, 0.08f, 1.0f});
    auto& installer = contextObject.AddComponent<NetcodeTestInstaller>();
    // The name passes from the recipe through the installer to the starter's ContentStart, because
    // the starter does not exist yet at this point.
    installer.BundlePlatform = bundlePlatform;
    // The context object must already have a SceneContext, as the result is used without a check.
    contextObject.GetComponent<zarvo::SceneContext>()->ListInstaller(&installer);
}

}  // namespace

void RegisterNetcodeTestScene(std::string bundlePlatform) {
    // The lambda owns a copy of the platform name, because it runs when the scene is built, after
    // this function has returned.
    app::RegisterSceneRecipe(NetcodeTestScene,
                             [bundlePlatform](engine::Scene& scene, engine::GameObject& contextObject) {
                                 BuildNetcodeTest(bundlePlatform, scene, contextObject);
                             });
}

}  // namespace skyrend::devtools
