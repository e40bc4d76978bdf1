/*
 * Fills the project's container, one installer per area: logger, storage, settings with the API
 * choice, application state, content, signals, netcode and developer tools. Many bindings only
 * register a factory that looks up its parts when the object is made, so it can name types that a
 * later installer binds. Some steps instead look objects up while installing, above all the choice
 * between the online and the offline API, and these depend on what is already bound. Missing
 * assets are mostly logged and replaced by defaults or left unbound, so that composition carries
 * on and the boot can report the trouble.
 */
#include "skyrend/composition/ProjectInstallers.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>

#include <nlohmann/json.hpp>

#include "app/audio/AudioEventLibrary.h"
#include "app/audio/AudioService.h"
#include "app/audio/ISoundPlayer.h"
#include "app/audio/PublishedAudio.h"
#include "app/boot/BootLoader.h"
#include "app/boot/MessageBox.h"
#include "app/content/AssetBundleService.h"
#include "app/content/ClientManifest.h"
#include "app/content/ContentSettingsRecords.h"
#include "app/content/GameSettings.h"
#include "app/content/ResourceCache.h"
#include "app/content/ResourceService.h"
#include "app/content/SimulatedAssetBundleService.h"
#include "app/content/VisualDataService.h"
#include "app/lifecycle/ApplicationService.h"
#include "app/settings/SettingsApplier.h"
#include "data/caches/AlertService.h"
#include "data/caches/ApplicationSignals.h"
#include "data/caches/CacheSignals.h"
#include "data/caches/Pathing.h"
#include "data/caches/PlayerCache.h"
#include "data/caches/PlayerCacheSignals.h"
#include "data/caches/RemoteCache.h"
#include "data/caches/ServerTime.h"
#include "data/settings/BuildSettings.h"
#include "data/settings/CredentialStore.h"
#include "data/staticdata/DataService.h"
#include "data/storage/StorageService.h"
#include "data/webservices/APIErrorHandler.h"
#include "data/webservices/APIService.h"
#include "data/webservices/AccountPayloads.h"
#include "data/webservices/ClientAPIService.h"
#include "data/webservices/OfflineAPIService.h"
#include "data/webservices/StoreSignals.h"
#include "devtools/console/DebugConsoleInstaller.h"
#include "engine/Application.h"
#include "engine/Console.h"
#include "engine/Engine.h"
#include "engine/Resources.h"
#include "engine/audio/AudioSystem.h"
#include "foundation/di/BindHelpers.h"
#include "foundation/logging/EngineLogger.h"
#include "foundation/logging/FilePaths.h"
#include "foundation/logging/LogSettings.h"
#include "foundation/logging/NullCoreLogger.h"
#include "foundation/signals/GenericSignals.h"
#include "foundation/tickers/ITickable.h"
#include "foundation/util/CallbackDispatcher.h"
#include "foundation/util/DevelopmentBuild.h"
#include "foundation/util/ILocalization.h"
#include "game/server/ServerContent.h"
#include "input/DesktopInputDevice.h"
#include "input/InputDeviceSettings.h"
#include "netcode/client/GameClient.h"
#include "netcode/service/IBlockingMessage.h"
#include "netcode/service/IGameplaySettings.h"
#include "netcode/service/IReachabilityVerifier.h"
#include "netcode/service/ISceneLoader.h"
#include "netcode/service/IVireoService.h"
#include "netcode/service/VireoSignals.h"
#include "online/client/LoopbackService.h"
#include "online/matchmaking/MatcherInterfaces.h"
#include "online/matchmaking/MatcherSignals.h"
#include "online/matchmaking/SystemNetwork.h"
#include "online/notifications/RTNService.h"
#include "online/party/PartyChatSignals.h"
#include "online/party/PartyService.h"
#include "online/party/PartyServiceInstaller.h"
#include "skyrend/composition/BootInstallers.h"
#include "skyrend/composition/LeastServices.h"
#include "skyrend/composition/MessageBoxOverlay.h"
#include "skyrend/composition/SettingsSignals.h"
#include "skyrend/composition/ShippedBundleData.h"
#include "skyrend/composition/SquadComposition.h"
#include "skyrend/composition/UserSettingsFile.h"
#include "ui/overlays/SelfOnlineController.h"
#include "ui/widgets/BindingIcons.h"

namespace skyrend::app {

namespace {

// The engine logger keeps plain pointers to its settings and sink; the logger handed out shares the
// ownership of both.
std::shared_ptr<zarvo::EngineLogger> MakeProjectLogger(std::shared_ptr<zarvo::ILogSettings> settings,
                                                       std::shared_ptr<zarvo::ICoreLogger> core) {
    // Member order matters here. The logger is declared last, so it is constructed after the two
    // objects it points to and destroyed before them. Its initialiser reads the members and not
    // the parameters, which have already been moved from.
    struct Owner {
        Owner(std::shared_ptr<zarvo::ILogSettings> s, std::shared_ptr<zarvo::ICoreLogger> c)
            : settings(std::move(s)), core(std::move(c)), logger(settings.get(), core.get()) {}
        std::shared_ptr<zarvo::ILogSettings> settings;
        std::shared_ptr<zarvo::ICoreLogger> core;
        zarvo::EngineLogger logger;
    };
    auto owner = std::make_shared<Owner>(std::move(settings), std::move(core));
    // This shared pointer addresses the logger but counts references on the whole Owner. As long
    // as anyone holds the logger, the settings and the sink stay alive with it.
    return std::shared_ptr<zarvo::EngineLogger>(owner, &owner->logger);
}

// A designer asset not set on the installer is read from the resources with `load`, which logs its failure.
template <class T, class Load>
void LoadWhenUnset(std::shared_ptr<T>& asset, zarvo::IContainer& container, Load load) {
    // An asset set on the installer wins, and nothing is read from the resources then.
    if (asset) return;
    const auto logger = container.Get<zarvo::IZarvoLog>();
    // The loaders need a logger to report to, so without one nothing is loaded. The asset then
    // stays null, as it does after a failed load, and callers have to test it before binding.
    if (!logger) return;
    if (std::optional<T> loaded = load(*logger)) asset = std::make_shared<T>(std::move(*loaded));
}

}  // namespace

// ---- logger ------------------------------------------------------------------------------------------

void LoggerInstaller::InstallBindings(zarvo::IContainer& container) {
    container.Bind<zarvo::ICoreLogger>().AsSingle(std::make_shared<zarvo::NullCoreLogger>());
    // The log settings are looked up inside the factory because SettingsInstaller binds them only
    // after this installer has run. A request for the logger before that point would run the
    // factory too early to find them.
    zarvo::BindMade<zarvo::IZarvoLog, zarvo::EngineLogger>(container, [](zarvo::IContainer& c) {
        return MakeProjectLogger(c.Get<zarvo::ILogSettings>(), c.Get<zarvo::ICoreLogger>());
    }).NonLazy();
}

// ---- storage -----------------------------------------------------------------------------------------

void StorageInstaller::InstallBindings(zarvo::IContainer& container) {
    container.BindSelf<data::PlayerCache>();
    container.BindSelf<data::AccruedPlayerStats>();
    container.Bind<zarvo::ILocalization>().AsSingle<CatalogueLocalization>();
    container.Bind<data::ITelemetryService>().AsSingle<LoggingCacheTelemetry>();
    zarvo::BindMade<data::IStorageService, data::StorageService>(container, [](zarvo::IContainer&) {
        return std::make_shared<data::StorageService>(zarvo::FilePaths::GetGameRootFolder(),
                                                      engine::Application::ContentPath());
    });
    container.BindSelf<data::RemoteCache>();
    BindSquadServices(container);
    // The party installer is added as a component and run by hand, so its bindings go into this
    // same container at this point, right after the squad services.
    GetGameObject().AddComponent<online::PartyServiceInstaller>().InstallBindings(container);
    container.BindSelf<data::CurrencyUpdatedSignal>();
    container.BindSelf<data::WeaponUnlockedSignal>();
    container.BindSelf<data::PerkUnlockedSignal>();
    container.BindSelf<data::ChallengeProgressChangedSignal>();
    container.BindSelf<data::AlertService>();
    zarvo::BindSelves<
        data::NameChangedSignal, data::BadgeChangedSignal, online::PartyConnectionStateChangeSignal,
        online::MenuEmojiMessageSendEvent, online::SquadChatMessageReceived, online::SquadChatMessageSend,
        online::ToggleSquadChatVisibilitySignal, online::DebugSquadChatSignal, online::StartTypingSignal,
        online::HistoryMessageReceivedEvent, online::RequestChatHistorySignal>(container);
}

// ---- settings and API --------------------------------------------------------------------------------

void SettingsInstaller::InstallBindings(zarvo::IContainer& container) {
    // On success this call has bound the build settings itself. The branch handles only the
    // failure and has to supply the same contracts, because the API choice further down
    // dereferences the build settings.
    if (!data::InstallBuildSettings(container)) {
        // Invalid settings bound in place of none: the boot refuses them with its own box.
        auto invalid = std::make_shared<data::BuildSettings>(true, std::make_shared<data::APISettings>());
        container.Bind<data::BuildSettings>().AsSingle(invalid);
        container.Bind<data::APISettings>().AsSingle(invalid->APISettings);
        if (invalid->LogSettings) {
            container.Bind<zarvo::LogSettings>().AsSingle(invalid->LogSettings);
            container.Bind<zarvo::ILogSettings>().AsSingle(
                std::shared_ptr<zarvo::ILogSettings>(invalid->LogSettings));
        }
        // The box appears only if a message box can be had at this moment. The invalid flag on the
        // settings does not depend on it, so the boot can still refuse to start.
        if (auto box = container.Get<data::IMessageBox>()) {
            box->Show(std::string(InvalidSettingsTitle), std::string(InvalidSettingsText),
                      data::MessageBoxType::Confirm);
        }
    }
    // A designer asset is kept. Otherwise the resource is read, and a failed read leaves the field
    // null for the test that follows.
    LoadWhenUnset(GameSettingsAsset, container, &LoadGameSettings);
    if (GameSettingsAsset) {
        container.Bind<GameSettings>().AsSingle(GameSettingsAsset);
    } else {
        // Missing game settings are logged and installing goes on, so code that asks the container
        // for them must be ready to find none.
        engine::Console::LogError(GetGameObject().GetName() +
                                  ": the game settings are missing; they are not bound");
    }
    // Only loaded here and bound further down. The binding has to happen before the API installer
    // runs, since that call builds the user-settings record, which takes its first bindings from
    // these settings.
    LoadWhenUnset(InputDeviceSettingsAsset, container, &input::LoadInputDeviceSettings);
    container.BindSelf<data::SaveUserSettingsSignal>();
    // The login tokens' store: a file of the user's own beside the settings.
    zarvo::BindMade<data::ICredentialStore>(container, [](zarvo::IContainer& c) {
        const auto storage = c.Get<data::IStorageService>();
        const std::string path =
            storage ? storage->GenerateFilePath(data::LocationDirectory::AppData, CredentialStoreFileName)
                    : "";
        // An empty path, which is also what a missing storage service leads to, puts
        // Credentials.json directly in the game root folder. Otherwise the path from the storage
        // service is used as it stands.
        return std::shared_ptr<data::ICredentialStore>(std::make_shared<data::FileCredentialStore>(
            path.empty() ? zarvo::FilePaths::GetGameRootFolder() / CredentialStoreFileName
                         : std::filesystem::path(path),
            c.Get<zarvo::IZarvoLog>()));
    });
    // The record takes a new user's desktop bindings from the input settings bound below.
    container.Bind<data::UserSettingsData>().AsSingle<UserSettingsFile>();
    // This is a second view of the user-settings object and not a separate state. The cast gives
    // null if UserSettingsData is ever bound to a class other than UserSettingsFile, so the two
    // bindings must change together.
    zarvo::BindMade<data::SettingsFileState>(container, [](zarvo::IContainer& c) {
        return std::shared_ptr<data::SettingsFileState>(
            std::dynamic_pointer_cast<UserSettingsFile>(c.Get<data::UserSettingsData>()));
    });
    // Nothing is bound when the settings could not be loaded. This line must stay above the API
    // installer call for the reason given where they are loaded.
    if (InputDeviceSettingsAsset)
        container.Bind<input::InputDeviceSettings>().AsSingle(InputDeviceSettingsAsset);
    container.BindSelf<ResolutionChangedSignal>();
    // The field starts with a default object, so the test accounts are bound unless the field has
    // been cleared.
    if (TestAccountSettingsAsset) container.Bind<TestAccountSettings>().AsSingle(TestAccountSettingsAsset);
    // The binding icons' refresh, fired by the controls tab with the icon set.
    container.BindSelf<ui::GamePadIconSettingChangedSignal>();
    container.BindSelf<TouchDedicatedJetpackChangedSignal>();
    container.BindSelf<AimAssistSignal>();
    container.BindSelf<AdaptiveControllerSignal>();
    // This call resolves objects at once instead of only registering factories. The storage
    // service, the build settings, the input settings and the user-settings binding must all be in
    // place before it. Moving it up would build the user record without its parts.
    APIInstaller::InstallBindings(container);
    // Built by the API choice above: the audio service sets the record's own volumes.
    if (const auto user = container.Get<data::UserSettingsData>(); user && user->AudioSettings)
        container.Bind<AudioVolumes>().AsSingle(user->AudioSettings);
    // Settings choices take effect through it; the stored display choices once the project is composed.
    zarvo::BindMade<ISettingsApplier>(container, [](zarvo::IContainer& c) {
        auto applier = std::shared_ptr<ISettingsApplier>(
            std::make_shared<EngineSettingsApplier>(c.Get<BootProcessState>()));
        // The stored display choices are applied only while there is a current engine. A
        // composition without one still gets its applier, but no window or display is touched.
        if (const auto user = c.Get<data::UserSettingsData>(); user && engine::Engine::Current() != nullptr)
            ApplyStoredDisplaySettings(*applier, *user);
        // The applier is made with the project even if nothing asks for it, because making it is
        // what applies the stored display settings.
        return applier;
    }).NonLazy();
}

namespace {

// An offline start without readable static data of its own begins from the shipped copy.
void SeedOfflineContent(zarvo::IContainer& container) {
    const auto storage = container.Get<data::IStorageService>();
    const auto api = container.Get<data::APISettings>();
    const auto log = container.Get<zarvo::IZarvoLog>();
    // Seeding is skipped silently when any of the three parts is missing, and the offline service
    // is bound all the same.
    if (!storage || !api || !log) return;
    // The arena cache is a local helper for this one call and is separate from any cache the
    // container may hold.
    const online::ArenaCache arenas(log);
    // The shipped JSON and the Arena folder under the content path are the sources, and the API
    // settings give the name of the stored file. Changing that name changes which stored copy
    // counts as already present.
    SeedShippedStaticData(*storage, api->StaticDataFileName,
                          engine::Resources::LoadJson("StaticData/StaticData"),
                          engine::Application::ContentPath() / "Arena", arenas, *log);
}

}  // namespace

void APIInstaller::InstallBindings(zarvo::IContainer& container) {
    container.BindSelf<vireo::RequestingGameSignal>();
    container.BindSelf<online::RequestingGameFailedSignal>();
    const auto build = container.Build<data::BuildSettings>();
    const auto user = container.Build<data::UserSettingsData>();
    // A build without feature settings counts as a normal build, not as a demo.
    const bool demo = build->FeatureSettings && build->FeatureSettings->DemoMode;
    // Either condition is enough. A demo build with OfflineMode false still goes offline, and a
    // normal build goes online only when OfflineMode is false.
    if (demo || user->OfflineMode) {
        // Seeding runs during installation, before the data service is even bound further down, so
        // that the service finds the shipped copy already in storage.
        SeedOfflineContent(container);
        container.Bind<data::IAPIService>().AsSingle<data::OfflineAPIService>();
    } else {
        container.Bind<data::IAPIService>().AsSingle<data::APIService>();
    }
    // The login identity, refilled by every login, and the login request that carries it as its data.
    container.BindSelf<data::ClientAuthenticationPayload>();
    // The request takes its pointer to the identity once, when it is made. A login must therefore
    // fill the bound identity in place; swapping in a new object would leave the request carrying
    // the old one.
    zarvo::BindMade<data::AccountAccessPayload>(container, [](zarvo::IContainer& c) {
        auto payload = std::make_shared<data::AccountAccessPayload>();
        payload->Data = c.Get<data::ClientAuthenticationPayload>();
        return payload;
    });
    container.BindSelf<data::ClientAPIService>();
    container.BindSelf<data::ServerTime>();
    container.Bind<data::IDataService>().AsSingle<data::DataService>();
    container.BindSelf<zarvo::CallbackDispatcher>();
    // Made with the project, without waiting for another object to ask for it. Pathing below is
    // treated the same way.
    container.BindSelf<data::APIErrorHandler>().NonLazy();
    zarvo::BindMade<data::Pathing>(container, [](zarvo::IContainer& c) {
        return std::make_shared<data::Pathing>(c.Get<zarvo::IZarvoLog>());
    }).NonLazy();
}

// ---- application state, content ----------------------------------------------------------------------

void ApplicationStateInstaller::InstallBindings(zarvo::IContainer& container) {
    // The one message box, under its own contract and the data layer's and content chain's.
    zarvo::BindMade<MessageBox>(container, [](zarvo::IContainer& c) {
        // The reload signal is bound further down in this method. That works because the factory
        // looks it up only when the box is made.
        return std::make_shared<MessageBox>(c.Get<zarvo::ILocalization>(),
                                            c.Get<data::ApplicationReloadSignal>());
    });
    zarvo::BindAlias<IMessageBox, MessageBox>(container);
    zarvo::BindMade<MessageBoxOverlay>(container, [](zarvo::IContainer& c) {
        return std::make_shared<MessageBoxOverlay>(c.Get<MessageBox>(), c.Get<zarvo::IZarvoLog>());
    });
    // The data layer and the confirm contract reach the overlay, which is built around the same
    // MessageBox that IMessageBox leads to. A second MessageBox behind one of these contracts
    // would break the single shared state.
    zarvo::BindAlias<data::IMessageBox, MessageBoxOverlay>(container);
    zarvo::BindAlias<IConfirmMessageBox, MessageBoxOverlay>(container);
    auto reachability = std::make_shared<online::InterfaceReachabilityVerifier>();
    container.Bind<vireo::IReachabilityVerifier>().AsSingle(
        std::shared_ptr<vireo::IReachabilityVerifier>(reachability));
    container.Bind<data::ApplicationReloadSignal>().AsSingle(
        std::make_shared<data::ApplicationReloadSignal>());
    container.Bind<data::ApplicationPausedSignal>().AsSingle(
        std::make_shared<data::ApplicationPausedSignal>());
    // Made once the project is composed: it takes the parts the later installers bind.
    zarvo::BindMade<ApplicationService>(container, [this](zarvo::IContainer& c) {
        // The parts are gathered into one struct and moved into the service. The factory also
        // writes to a member of this installer, so the installer must still exist when the project
        // is composed.
        ApplicationService::Parts p;
        p.Logger = c.Get<zarvo::IZarvoLog>();
        p.Disconnected = c.Get<vireo::DisconnectedSignal>();
        const auto box = c.Get<MessageBox>();
        p.MessageBox = box;
        // The lambda holds its own reference to the box, so the box lives at least as long as the
        // service that asks. No box counts as not shown.
        p.MessageBoxShown = [box] { return box && box->Shown(); };
        p.Localization = c.Get<zarvo::ILocalization>();
        p.SceneLoader = c.Get<vireo::ISceneLoader>();
        p.Reload = c.Get<data::ApplicationReloadSignal>();
        p.Paused = c.Get<data::ApplicationPausedSignal>();
        p.Dispatcher = c.Get<zarvo::CallbackDispatcher>();
        p.UserSettings = c.Get<data::UserSettingsData>();
        p.Verifier = c.Get<vireo::IReachabilityVerifier>();
        // The game client and the squad are made by the netcode and squad services when they start;
        // they are looked up only when needed.
        p.MatchConnected = [&c] {
            // The container is captured by reference and asked again on each call, so it must
            // outlive the service. No client, or one in any status other than Connected, gives
            // false.
            const auto client = c.Get<vireo::GameClient>();
            return client && client->Status() == vireo::ConnectionStatus::Connected;
        };
        p.ReturnSquadToMainMenu = [&c] {
            // Without a party service there is no status to change and the call does nothing.
            if (const auto party = c.Get<online::PartyService>())
                party->UpdatePartyStatus(online::PartyMemberStatus::MainMenu, true);
        };
        p.PlayWelcome = [&c] {
            // A missing audio system counts as silent: with a null pointer the third argument
            // below becomes true, otherwise the system's own answer is used.
            const engine::AudioSystem* audio = EngineAudio();
            // These shared pointers are kept in locals because the welcome call receives only raw
            // pointers. The locals keep the objects alive until the call returns, and any of the
            // pointers may be null.
            const auto events = c.Get<AudioEventLibrary>();
            const auto player = c.Get<ISoundPlayer>();
            const auto notice = c.Get<vireo::IBlockingMessage>();
            const auto localization = c.Get<zarvo::ILocalization>();
            WelcomeToTheMenus({events.get(), player.get(), audio == nullptr || audio->IsSilent(),
                               notice.get(), localization.get()});
        };
        auto service = std::make_shared<ApplicationService>(std::move(p));
        // The installer keeps only a weak reference, so it can forward pauses without prolonging
        // the service's life.
        _service = service;
        return service;
    }).NonLazy();
}

void ApplicationStateInstaller::OnApplicationPause(bool paused) {
    // A pause that arrives before the service is made, or after it is gone, is dropped and not
    // stored for later.
    if (const auto service = _service.lock()) service->OnApplicationPause(paused);
}

namespace {

// The designer's resource settings; the defaults when they are missing or do not fit (said so).
std::shared_ptr<AssetBundleServiceSettings> LoadBundleServiceSettings() {
    constexpr std::string_view path = "Settings/ResourceSettings";
    // Starts from a default object, so each path out of this function returns usable settings and
    // never null.
    auto settings = std::make_shared<AssetBundleServiceSettings>();
    const auto document = engine::Resources::LoadJson(path);
    if (!document) {
        engine::Console::LogWarning(std::string(path) + " is missing; the bundle service keeps its defaults");
        return settings;
    }
    // Reading and converting both finish before the assignment. If either throws RecordReadError,
    // the defaults remain whole and are not half overwritten. Other exception types are not caught
    // here and would stop the installation.
    try {
        *settings = ToBundleServiceSettings(ReadResourceSettings(*document));
    } catch (const RecordReadError& error) {
        engine::Console::LogError(std::string(path) + ": " + error.what() +
                                  "; the bundle service keeps its defaults");
    }
    return settings;
}

}  // namespace

void ContentInstaller::InstallBindings(zarvo::IContainer& container) {
    zarvo::BindMade<ResourceCache>(container, [](zarvo::IContainer& c) {
        return std::make_shared<ResourceCache>(c.Get<zarvo::IZarvoLog>());
    });
    // The settings are read now, during installation, and not when the bundle service is made.
    // Both bundle services below receive this object.
    container.Bind<AssetBundleServiceSettings>().AsSingle(LoadBundleServiceSettings());
    // Content without a client manifest ships no bundles: the simulated service stands in for them.
    std::optional<ClientManifest> manifest = ClientManifest::Load();
    // The presence of the manifest decides the implementation once for this container. In the
    // other branch the manifest is moved into the factory, so the local variable must not be used
    // after that.
    if (!manifest) {
        zarvo::BindMade<IAssetBundleService, SimulatedAssetBundleService>(
            container, [](zarvo::IContainer& c) {
                return std::make_shared<SimulatedAssetBundleService>(c.Get<AssetBundleServiceSettings>());
            });
    } else
        zarvo::BindMade<IAssetBundleService, AssetBundleService>(
            container, [manifest = std::move(*manifest)](zarvo::IContainer& c) {
                // Bundles are cached under the game root folder, apart from the shipped content,
                // which is only named here as a source.
                AssetBundleServiceOptions options;
                options.CacheFolder = zarvo::FilePaths::GetGameRootFolder() / "Bundles";
                options.ShippedContentFolder = engine::Application::ContentPath();
                // The download address override is copied only when build settings with API
                // settings exist; otherwise the option keeps its default.
                if (auto build = c.Get<data::BuildSettings>(); build && build->APISettings) {
                    options.OverrideCDNURL = build->APISettings->OverrideCDNURL;
                }
                auto service = std::make_shared<AssetBundleService>(
                    c.Get<zarvo::IZarvoLog>(), c.Get<AssetBundleServiceSettings>(), options);
                service->CoroutineStarter = c.Get<zarvo::CoroutineStarter>();
                service->Reachability = c.Get<vireo::IReachabilityVerifier>();
                service->StorageService = c.Get<data::IStorageService>();
                // Before the service starts: an offline start reads these copies from application data.
                if (const auto logger = c.Get<zarvo::IZarvoLog>(); logger && service->StorageService) {
                    // The manifest loaded during installation is used again here, so the seeded
                    // copy matches the one that selected this service. Without a logger or storage
                    // the seeding is skipped and the service is returned unseeded.
                    SeedShippedBundleManifest(*service->StorageService, options.ShippedContentFolder,
                                              BundlePlatformName(), manifest, *logger);
                }
                return service;
            });
    container.Bind<IVisualDataService>().AsSingle<VisualDataService>();
    zarvo::BindMade<ResourceService>(container, [](zarvo::IContainer& c) {
        auto service = std::make_shared<ResourceService>();
        service->Logger = c.Get<zarvo::IZarvoLog>();
        service->AssetBundleService = c.Get<IAssetBundleService>();
        service->CoroutineService = c.Get<zarvo::CoroutineStarter>();
        service->ResourceCache = c.Get<ResourceCache>();
        service->ApplicationReloadSignal = c.Get<data::ApplicationReloadSignal>();
        // Initialize comes last, after the fields are filled. An assignment moved below it would
        // reach the service only once it had been initialised without that part.
        service->Initialize();
        return service;
    });
}

// ---- signals and the subsystems still to come --------------------------------------------------------

void SignalInstaller::InstallBindings(zarvo::IContainer& container) {
    zarvo::BindSelves<input::MenuButtonPressedSignal, zarvo::FrameRateChangedSignal>(container);
}

// Binds the same two signals as SignalInstaller and adds ActivateScoreboardSignal.
void SignalsInstaller::InstallBindings(zarvo::IContainer& container) {
    zarvo::BindSelves<input::ActivateScoreboardSignal, input::MenuButtonPressedSignal,
                      zarvo::FrameRateChangedSignal>(container);
}

void GameObjectContextInstaller::InstallBindings(zarvo::IContainer& container) {
    // A null context throws before anything is bound, because the binding below dereferences the
    // pointer.
    if (Context == nullptr)
        throw zarvo::NullReferenceException("Instance cannot be null! Type: GameObjectContext");
    container.Bind<zarvo::GameObjectContext>().AsSingle(*Context);
}

// ---- netcode -----------------------------------------------------------------------------------------

namespace {

// Made with the project when the rooms run on a test's clock: hands the loopback service its room clock.
struct RoomClockLink {};

}  // namespace

namespace {

// The player's network monitor setting, read by the netcode service at every connection.
class UserGameplaySettings final : public vireo::IGameplaySettings {
public:
    explicit UserGameplaySettings(std::shared_ptr<data::UserSettingsData> settings)
        : _settings(std::move(settings)) {}
    // Reads through the shared user record on each call instead of keeping a copy, so a changed
    // setting shows at the next read. Without a record the monitor is off.
    bool NetworkMonitor() const override { return _settings && _settings->GameplaySettings.NetworkMonitor; }

private:
    std::shared_ptr<data::UserSettingsData> _settings;
};

}  // namespace

void NetcodeServiceInstaller::InstallBindings(zarvo::IContainer& container) {
    zarvo::BindMade<vireo::IGameplaySettings>(container, [](zarvo::IContainer& c) {
        return std::make_shared<UserGameplaySettings>(c.Get<data::UserSettingsData>());
    });
    // Every entity the client makes comes from the code-made templates: the shipped manifests are empty,
    // so they name no classes.
    static const vireo::EntityRegistry noClasses;
    // Settings placed on the installer are kept. Otherwise they are loaded with the empty class
    // registry, and the field stays null if that load yields nothing.
    if (!VireoSettingsAsset)
        VireoSettingsAsset = vireo::VireoSettings::Load(noClasses, container.Get<zarvo::IZarvoLog>());
    // The server content's own registration function is handed over instead of a second list, so
    // the template order is maintained in one place.
    EntityTemplates = &game::ServerContent::RegisterEntityTemplates;
    // The base installer runs last, when both inherited fields have their values.
    VireoServiceInstaller::InstallBindings(container);
}

void MatchClocksInstaller::InstallBindings(zarvo::IContainer& container) {
    // The netcode service and its game client both take the bound clock.
    if (Clocks.Network) container.Bind<vireo::IClock>().AsSingle(Clocks.Network);
    // The two clocks are independent: either can be set alone, and an unset one leaves the normal
    // behaviour untouched.
    if (Clocks.Room) {
        // The factory is registered for its side effect, and the empty RoomClockLink only gives
        // the container something to hold. NonLazy is essential, since nothing asks for this type
        // and the room clock would otherwise never be handed over. The clock is captured by value,
        // so the factory does not depend on this installer.
        zarvo::BindMade<RoomClockLink>(container, [room = Clocks.Room](zarvo::IContainer& c) {
            // If the bound loopback service is of another class, the cast gives null and its rooms
            // keep their own clock.
            if (auto loopback = std::dynamic_pointer_cast<online::SkyrendLoopbackService>(
                    c.Get<vireo::ILoopbackService>()))
                loopback->RoomClockFactory = room;
            return std::make_shared<RoomClockLink>();
        }).NonLazy();
    }
}

void DebugMenuInstaller::InstallBindings(zarvo::IContainer& container) {
    devtools::DebugConsoleOptions options;
    // In other builds this block is dropped at compile time and VerboseSockets keeps its default.
    if constexpr (zarvo::IsDevelopmentBuild) {
        // The transports log every request and reply, each line through the redaction.
        options.VerboseSockets = [logger =
                                      std::weak_ptr<zarvo::IZarvoLog>(container.Get<zarvo::IZarvoLog>())] {
            // The weak pointer keeps the console from holding the logger alive, and the switch
            // does nothing once the logger is gone. The level is raised on the whole logger, so
            // output from other parts of the game grows too.
            if (const auto held = logger.lock()) held->SetLogLevel(zarvo::LogLevel::All);
        };
    }
    devtools::InstallDebugConsole(container, std::move(options));
}

void SelfOnlineInstaller::InstallBindings(zarvo::IContainer& container) {
    // The controller looks up signals and services that belong to other installers, so it is made
    // only after the project is composed. NonLazy makes it exist although nothing here asks for
    // it; without that the guard might never start listening.
    zarvo::BindMade<ui::SelfOnlineController>(container, [](zarvo::IContainer& c) {
        return std::make_shared<ui::SelfOnlineController>(
            c.Get<zarvo::IZarvoLog>(), c.Get<data::ApplicationReloadSignal>(),
            c.Get<online::RTNEventReceivedSignal>(), c.Get<IMessageBox>(), c.Get<vireo::IVireoService>(),
            c.Get<online::IMatchmakingClient>(), ProjectDeviceID(c));
    }).NonLazy();
}

}  // namespace skyrend::app
