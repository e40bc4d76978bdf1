#pragma once
// The matchmaking service composed into the project: the region pinger's parts (RegionPingInstaller, its
// port read from "Settings/RegionPingSettings"), the service itself over the backend client, the squad
// service when one is bound and the view on the one client game service, and the environment it reads
// (player cache, preferences, static data, scene, clocks, texts). The same service answers as
// `online::MatcherService`, as the netcode service's `vireo::IMatcherService` and as the boot's matcher,
// in place of the boot's idle stand-in; it is initialised, ticked and disposed by the project container.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/boot/BootServices.h"
#include "foundation/di/IDisposable.h"
#include "foundation/di/Installers.h"
#include "foundation/di/Lifecycle.h"
#include "foundation/tickers/ITickable.h"
#include "foundation/util/CallbackDispatcher.h"
#include "online/matchmaking/MatcherService.h"

namespace zarvo {
class ILocalization;
}
namespace skyrend::data {
class ClientAPIService;
class IDataService;
class PlayerCache;
class ServerTime;
struct APISettings;
}  // namespace skyrend::data
namespace vireo {
class IBlockingMessage;
}

namespace skyrend::app {

// The player, static data, settings, clocks, scene, preference store and texts of the running game.
class PlayerMatcherEnvironment final : public online::IMatcherEnvironment {
public:
    struct Sources {
        std::shared_ptr<data::PlayerCache> PlayerCache;
        std::shared_ptr<data::IDataService> DataService;
        std::shared_ptr<data::APISettings> APISettings;
        std::shared_ptr<data::ServerTime> ServerTime;
        std::shared_ptr<zarvo::ILocalization> Localization;
        std::shared_ptr<vireo::IBlockingMessage> BlockingMessage;
    };
    explicit PlayerMatcherEnvironment(Sources sources) : _s(std::move(sources)) {}

    bool HasUserData() const override;
    std::int32_t UserID() const override;
    std::int32_t LevelID() const override;
    std::int32_t Valor() const override;
    std::int32_t PlayShards() const override;
    std::int32_t SurvivalStageSelection() const override;
    std::vector<std::int32_t> VersusModeSelection() const override;
    std::optional<vireo::CustomGameParameters> CustomGameSelection() const override;
    std::vector<data::Region> Regions() const override;
    std::optional<std::int32_t> EventMutator(std::int32_t playlistID) const override;
    std::optional<std::int32_t> PlaylistMaxPlayers(std::int32_t playlistID) const override;
    std::int32_t GameVersion() const override;
    std::string ActiveSceneName() const override;
    double GameTime() const override;
    double RealTimeSinceStartup() const override;
    std::int64_t UtcNowSeconds() const override;
    std::int64_t ServerTimestamp() const override;
    std::optional<std::string> GetStringPreference(const std::string& key) const override;
    std::optional<std::int32_t> GetIntPreference(const std::string& key) const override;
    void SetStringPreference(const std::string& key, const std::string& value) override;
    void DeletePreference(const std::string& key) override;
    void SavePreferences() override;
    std::string Translate(std::string_view key) const override;
    void DisplayBlockingMessage(const std::string& text, float seconds) override;

private:
    Sources _s;
};

namespace detail {
// Made before the service it serves and gone after it: the pinger posts its ping stage through it.
struct MatcherDispatcher {
    zarvo::CallbackDispatcher Dispatcher;
};
}  // namespace detail

// The matchmaking service with the project's lifecycle. It pulls its collaborators after the container
// holds it, so that the netcode service, which pulls this service, and this service, which uses the
// netcode service, are each made once whichever of them is asked for first. Each frame it runs the
// pinger's hand-overs, then the service's tick on the frame's scaled time.
class ComposedMatcherService final : private detail::MatcherDispatcher,
                                     public online::MatcherService,
                                     public zarvo::IPullInject,
                                     public zarvo::IInitialize,
                                     public zarvo::ITickable,
                                     public zarvo::IDisposable {
public:
    // The pinger's parts come from the container's region-ping bindings.
    explicit ComposedMatcherService(zarvo::IContainer& container);
    ~ComposedMatcherService() override;

    void PullInject(zarvo::IContainer& container) override;
    void Initialize() override;
    void Tick() override;
    void Dispose() override;

private:
    std::shared_ptr<data::ClientAPIService> _api;
    bool _listening = false;
};

class MatchmakingInstaller : public zarvo::MonoInstaller {
public:
    static constexpr std::string_view PingSettingsPath = "Settings/RegionPingSettings";

    void InstallBindings(zarvo::IContainer& container) override;
};

}  // namespace skyrend::app
