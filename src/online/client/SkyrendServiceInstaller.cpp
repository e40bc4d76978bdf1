#include "online/client/SkyrendServiceInstaller.h"
#include "data/caches/ApplicationSignals.h"

#include "data/webservices/StoreSignals.h"
#include "engine/Application.h"
#include "foundation/di/BindHelpers.h"
#include "foundation/di/Providers.h"
#include "online/client/ArenaCache.h"
#include "online/client/ClientReplays.h"
#include "online/client/LoopbackService.h"
#include "online/client/LoopbackSignals.h"
#include "online/client/MatchmakingClientView.h"
#include "online/client/SkyrendClientService.h"
#include "online/matchmaking/MatcherSignals.h"

namespace skyrend::online {

namespace {

// The client game service, made on first resolution with the collaborators bound at that moment.
class ClientServiceProvider final : public zarvo::ProviderBase<ISkyrendClientService, SkyrendClientService> {
public:
    explicit ClientServiceProvider(zarvo::IContainer& container) : _container(&container) {}
    zarvo::ProviderType Type() const override { return zarvo::ProviderType::AsSingle; }
    bool HasInstance() const override { return false; }
    zarvo::ObjectRef Create() override {
        zarvo::IContainer& c = *_container;
        auto service = std::make_shared<SkyrendClientService>(ClientServiceSignals::Resolve(c));
        service->Logger = c.Get<zarvo::IZarvoLog>();
        auto client = c.Get<vireo::GameClient>();
        if (client) service->Client = std::make_shared<GameClientLink>(client);
        service->VireoService = c.Get<vireo::IVireoService>();
        service->VireoSettings = c.Get<vireo::VireoSettings>();
        service->LoopbackService = c.Get<vireo::ILoopbackService>();
        service->SceneLoader = c.Get<vireo::ISceneLoader>();
        service->PlayerCache = c.Get<data::PlayerCache>();
        service->RoundStats = c.Get<RoundEndStats>();
        service->AccruedStats = c.Get<data::AccruedPlayerStats>();
        service->DataService = c.Get<data::IDataService>();
        service->Arenas = c.Get<ArenaCache>();
        service->MatchmakingContext = c.Get<vireo::MatchmakingContext>();
        service->ServerTime = c.Get<data::ServerTime>();
        service->AlertService = c.Get<data::AlertService>();
        service->NotificationScheduler = c.Get<IShardNotificationScheduler>();
        if (client && service->Logger) {
            // The link keeps the game client alive as long as the service, which owns the playback.
            std::shared_ptr<vireo::ILoopbackService> loopback = service->LoopbackService;
            std::shared_ptr<vireo::SendChatMessageSignal> chat = c.Get<vireo::SendChatMessageSignal>();
            ClientReplays::Links links{[loopback] { return loopback && loopback->IsRunning(); },
                                       [chat](const std::string& line) {
                                           if (chat) chat->Fire(line);
                                       }};
            service->ReplayStepper =
                std::make_unique<ClientReplays>(*service, *client, service->VireoService, service->Logger,
                                                &engine::Application::PersistentDataPath, std::move(links));
        }
        return zarvo::ObjectRef::From<ISkyrendClientService>(
            std::shared_ptr<ISkyrendClientService>(std::move(service)));
    }

private:
    zarvo::IContainer* _container;
};

// The view made on first resolution; it finds the client game service on its own first use.
class MatchmakingClientViewProvider final
    : public zarvo::ProviderBase<IMatchmakingClient, MatchmakingClientView> {
public:
    explicit MatchmakingClientViewProvider(zarvo::IContainer& container) : _container(&container) {}
    zarvo::ProviderType Type() const override { return zarvo::ProviderType::AsSingle; }
    bool HasInstance() const override { return true; }
    zarvo::ObjectRef Create() override {
        zarvo::IContainer* c = _container;
        return zarvo::ObjectRef::From<IMatchmakingClient>(
            std::make_shared<MatchmakingClientView>([c] { return c->Get<ISkyrendClientService>(); }));
    }

private:
    zarvo::IContainer* _container;
};

// The in-process server, made on first resolution (the netcode service asks for it when it is built). It
// needs the logger, the static data, the arena cache and the dispatcher: resolving it without them throws.
// The provider's type is the contract, which has no constructor form, so the container calls Create.
class LoopbackServiceProvider final
    : public zarvo::ProviderBase<vireo::ILoopbackService, vireo::ILoopbackService> {
public:
    explicit LoopbackServiceProvider(zarvo::IContainer& container) : _container(&container) {}
    zarvo::ProviderType Type() const override { return zarvo::ProviderType::AsSingle; }
    bool HasInstance() const override { return false; }
    zarvo::ObjectRef Create() override {
        zarvo::IContainer& c = *_container;
        auto service = std::make_shared<SkyrendLoopbackService>(
            c.Get<zarvo::IZarvoLog>(), c.Get<vireo::VireoSettings>(), c.Get<data::PlayerCache>(),
            c.Get<data::IDataService>(), c.Get<ArenaCache>(), c.Get<zarvo::CallbackDispatcher>(),
            c.Get<data::BuildSettings>(), c.Get<vireo::LoopbackServerShutdownSignal>());
        service->PartyService = c.Get<vireo::IPartyService>();
        service->StorageService = c.Get<data::IStorageService>();
        service->SetApplicationSignals(c.Get<data::ApplicationReloadSignal>(),
                                       c.Get<data::ApplicationPausedSignal>());
        return zarvo::ObjectRef::From<vireo::ILoopbackService>(
            std::shared_ptr<vireo::ILoopbackService>(std::move(service)));
    }

private:
    zarvo::IContainer* _container;
};

}  // namespace

void SkyrendServiceInstaller::InstallBindings(zarvo::IContainer& container) {
    // The game signals of the catalogue and the neighbours' signals the service fires or hears; the netcode
    // service's own signals are bound by its installer.
    zarvo::BindSelves<
        PostGameTickSignal, ArenaLoadedSignal, MapChangedSignal, MutatorChangedSignal,
        vireo::RequestJoinSignal, RequestSpectateSignal, RequestTeamChangeSignal, vireo::RequestLoadoutSignal,
        LoadoutConfirmedSignal, LocalZombieChangedSignal, vireo::SendChatMessageSignal,
        InGameAnimatedEmojiButtonPressedSignal, EmojiMessageReceivedSignal, ChallengeProgressGameplaySignal,
        SendChatWindowToggledSignal, PowerUpHUDOccupiedSpaceChangedSignal, LoadoutUsedSignal,
        ManualPauseRequestedSignal, ManualResumeRequestedSignal, PostJoinRoomSignal, JoinRequestGrantedSignal,
        JoinRequestDeniedSignal, SpectateRequestGrantedSignal, SpectateRequestDeniedSignal,
        SpreeStartedSignal, SpreeEndedSignal, GameKillAwardSignal, GameMedalSignal, PawnKilledSignal,
        LocalPlayerKilledSignal, PawnDamagedSignal, LocalPawnHitSignal, GameStateChangedSignal,
        PauseStateChangedSignal, RoundChangedSignal, TeamScoreChangedSignal, WaveChangedSignal,
        WaveEnemiesLeftSignal, WaveVariantsChangedSignal, PickupHoverSignal, GameTimerChangedSignal,
        TimerStoppedChangedSignal, PauseTimerChangedSignal, GameModeChangedSignal, RoundStatsReceivedSignal,
        BountyAvailableSignal, BountyCompletedSignal, BountyLostSignal, LocalPawnCreatedSignal,
        LocalPawnDestroyedSignal, ProjectileDestroyedSignal, LocalCarryingBombChangedSignal,
        PlayerShotFiredSignal, AirstrikeStartedSignal, PickupSpawnedSignal, PickupDespawnedSignal,
        PickupSpawnScheduledSignal, PickupSpawnsCancelledSignal, JumperHitSignal, PortalEnterSignal,
        PortalExitSignal, ChatMessageReceivedSignal, ChatWindowToggledSignal, PlayerCreatedSignal,
        PawnFacadeCreatedSignal, PlayerDestroyedSignal, SpectateListChangedSignal, LoadoutChangedSignal,
        SendMapVoteCandidateRequestSignal, SendMapVoteSignal, MapVotesUpdatedSignal,
        MapVoteCandidateResponseSignal, OptInVotesUpdatedSignal, MapVotingResults,
        PredictedProjectileDamagedSignal, PredictedProjectileSpawnedSignal, PerkActivatedSignal,
        PlayerReadinessesChangedSignal, CustomGameHostChangedSignal, JoinCustomGameFailedSignal,
        BombDroppedSignal, BombPickedUpSignal, BombScoredSignal, BombResetSignal, BombExplodedSignal,
        MatchmakingExitButtonPressedSignal, AvatarChangeConfirmedSignal, PawnAssetsLoadedSignal,
        ShowLoadingScreenSignal, InGameMenuToggledSignal, PurchaseCompleteSignal,
        SkipPurchaseConfirmationSignal, ScrollToStoreBundleSignal, StoreScrollCompletedSignal,
        MilestoneCollectedSignal, HideEndRoundPlayAgainSignal, MatchmakingExitDisableSignal,
        data::PurchasedWithGameCurrencySignal, ShowStoreCoinFountainSignal>(container);
    // The shared end-of-round record; the accrued shards and valor are the data layer's one record, bound
    // with the player cache.
    container.BindSelf<RoundEndStats>();
    // Made with the project: it must be listening before the first room is joined.
    container.Bind<ISkyrendClientService>()
        .ToFactory<SkyrendClientService>(std::make_shared<ClientServiceProvider>(container))
        .NonLazy();
    // The netcode service and matchmaking read the same service's match state.
    zarvo::BindAlias<vireo::IClientMatchState, ISkyrendClientService>(container);
    // Matchmaking and the squad service read the match through a view on that one service.
    container.Bind<IMatchmakingClient>().ToFactory<MatchmakingClientView>(
        std::make_shared<MatchmakingClientViewProvider>(container));
    container.Bind<vireo::ILoopbackService>().ToFactory<vireo::ILoopbackService>(
        std::make_shared<LoopbackServiceProvider>(container));
    container.BindSelf<MatcherStateChangedSignal>();
    container.BindSelf<MatcherTicketPolledSignal>();
    // The arena cache reads the shipped arenas when the container is built, before anything asks for it.
    container.Bind<ArenaCache>().AsSingle<ArenaCache>().NonLazy();
}

}  // namespace skyrend::online
