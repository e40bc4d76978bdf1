/*
 * Registers a deferred recipe for the squad service and wires up everything that service talks to.
 * InstallBindings only stores the factory; the lookups happen when the provider's Create runs it,
 * so bindings added in between are still found. The factory resolves the two required
 * dependencies, constructs the service around a new socket client, then fills its members.
 */
#include "online/party/PartyServiceInstaller.h"

#include "data/webservices/IClientAPIService.h"
#include "foundation/di/Exceptions.h"
#include "online/party/PartyService.h"
#include "online/socketio/MadeOnceProvider.h"
#include "online/socketio/SocketIOClient.h"

namespace skyrend::online {

void PartyServiceInstaller::InstallBindings(zarvo::IContainer& container) {
    // The lambda holds a plain, non-owning pointer, so the container has to be alive whenever the
    // factory runs.
    zarvo::IContainer* c = &container;
    auto make = [c]() {
        auto logger = c->Get<zarvo::IZarvoLog>();
        auto environment = c->Get<IPartyEnvironment>();
        // Tested before anything is constructed, so a missing binding leaves no half-built service
        // or socket client behind.
        if (!logger || !environment)
            throw zarvo::NullReferenceException(
                "PartyService needs IZarvoLog and IPartyEnvironment bindings");
        auto service =
            std::make_shared<PartyService>(std::make_unique<SocketIOClient>(logger), environment, logger);
        // These members are assigned after construction, so the PartyService constructor cannot
        // rely on them.
        service->Backend = c->Get<IPartyBackend>();
        service->ClientService = c->Get<IMatchmakingClient>();
        // The remote cache can be made only with its backend contract bound.
        if (c->Get<data::IClientAPIService>()) service->RemoteCache = c->Get<data::RemoteCache>();
        service->TelemetryService = c->Get<IOnlineTelemetry>();
        service->ChatSignals = PartyChatSignals{
            c->Get<PartyConnectionStateChangeSignal>(), c->Get<SquadChatMessageSend>(),
            c->Get<SquadChatMessageReceived>(),         c->Get<HistoryMessageReceivedEvent>(),
            c->Get<RequestChatHistorySignal>(),         c->Get<StartTypingSignal>(),
            c->Get<MenuEmojiMessageSendEvent>()};
        service->Application = ApplicationEvents::FromContainer(*c);
        service->RTNEvents = c->Get<RTNEventReceivedSignal>();
        service->NameChanged = c->Get<data::NameChangedSignal>();
        service->BadgeChanged = c->Get<data::BadgeChangedSignal>();
        service->MenuChanged = c->Get<MenuScreenChangedSignal>();
        service->SceneLoader = c->Get<vireo::ISceneLoader>();
        service->LocalPawnCreated = c->Get<LocalPawnCreatedSignal>();
        service->AvatarChangeConfirmed = c->Get<AvatarChangeConfirmedSignal>();
        return service;
    };
    // MadeOnceProvider reports AsSingle but caches nothing itself: each Create call runs the
    // lambda again.
    container.Bind<PartyService>()
        .ToFactory<PartyService>(std::make_shared<MadeOnceProvider<PartyService>>(std::move(make)))
        .NonLazy();
}

}  // namespace skyrend::online
