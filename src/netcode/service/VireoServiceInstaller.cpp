#include "netcode/service/VireoServiceInstaller.h"

#include "foundation/di/Providers.h"
#include "netcode/client/GameClient.h"
#include "netcode/service/VireoService.h"
#include "netcode/service/VireoSignals.h"

namespace vireo {

namespace {

// The game client, made on first resolution with automatic pumping off, the container's logger and its
// clock when one is bound (the netcode service takes the same one), else the steady clock.
class GameClientProvider final : public zarvo::ProviderBase<GameClient, GameClient> {
public:
    GameClientProvider(zarvo::IContainer& container, const EntityRegistry* classes,
                       std::function<void(EntityTable&)> templates)
        : _container(&container), _classes(classes), _templates(std::move(templates)) {}
    zarvo::ProviderType Type() const override { return zarvo::ProviderType::AsSingle; }
    bool HasInstance() const override { return false; }
    zarvo::ObjectRef Create() override {
        GameClientOptions options;
        options.EntityClasses = _classes;
        options.Clock = _container->Get<IClock>();
        auto client =
            std::make_shared<GameClient>(false, _container->Get<zarvo::IZarvoLog>(), std::move(options));
        if (_templates) _templates(client->EntityTable());
        return zarvo::ObjectRef::From<GameClient>(std::move(client));
    }

private:
    zarvo::IContainer* _container;
    const EntityRegistry* _classes;
    std::function<void(EntityTable&)> _templates;
};

template <class... S>
void BindSignals(zarvo::IContainer& container) {
    (container.BindSelf<S>(), ...);
}

}  // namespace

void VireoServiceInstaller::InstallBindings(zarvo::IContainer& container) {
    // The projectile view-object depot and pool belong to the presentation layer, which binds them.
    BindSignals<PawnStuckChangedSignal, ConnectedToServerSignal, ConnectionFailedSignal, DisconnectedSignal,
                ReconnectingSignal, ReconnectedSignal, JoinedRoomSignal, LeftRoomSignal, EntitySpawnedSignal,
                EntityDespawnedSignal, EntityFacadeRemovedSignal, PostFacadeSpawnedSignal,
                PostEntitySpawnedSignal, PreEntitySnapshotReceivedSignal, EntitySnapshotReceivedSignal,
                ToggleNetworkMonitorSignal, LoopbackServerShutdownSignal>(container);
    if (VireoSettingsAsset) container.Bind<VireoSettings>().AsSingle(VireoSettingsAsset);
    container.Bind<GameClient>().ToFactory<GameClient>(
        std::make_shared<GameClientProvider>(container, EntityClasses, EntityTemplates));
    container.BindSelf<VireoServiceSignals>();
    container.Bind<IVireoService>().AsSingle<VireoService>();
}

}  // namespace vireo
