/*
 * Puts the matchmaking service into the project container and feeds it from the running game. The
 * installer sets up the region pings first, since the service's constructor builds its pinger from
 * them, then binds one service object under several contracts. PullInject fetches the
 * collaborators and wraps the player, data and clock sources in an environment that mostly answers
 * zero, empty or no value when a source is absent. Initialize, Tick and Dispose then drive the
 * base service, which runs only with a logger and a backend.
 */
#include "skyrend/composition/MatchmakingInstaller.h"

#include <chrono>
#include <limits>

#include "data/caches/PlayerCache.h"
#include "data/caches/ServerTime.h"
#include "data/settings/APISettings.h"
#include "data/staticdata/IDataService.h"
#include "data/webservices/ClientAPIService.h"
#include "engine/Console.h"
#include "engine/PlayerPrefs.h"
#include "engine/Resources.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"
#include "foundation/di/BindHelpers.h"
#include "foundation/util/ILocalization.h"
#include "netcode/service/IBlockingMessage.h"
#include "online/matchmaking/ClientAPIMatcherBackend.h"
#include "online/matchmaking/RegionPingInstaller.h"
#include "online/party/PartyService.h"

namespace skyrend::app {

namespace {

// Walks from cache to user data to profile and gives null at the first one absent, so callers test
// a single pointer. The result is borrowed from the cache, and callers here read it at once
// without storing it.
const data::ProfileData* Profile(const data::PlayerCache* cache) {
    return cache != nullptr && cache->UserData ? cache->UserData->Profile.get() : nullptr;
}

// The stored custom-game selection, keyed by the parameters' field names; a field that is absent or of
// another type keeps its default.
vireo::CustomGameParameters ReadCustomGame(const nlohmann::json& stored) {
    // Starts from the type's defaults, and each read below overwrites a field only when the stored
    // value fits, so a partial selection still gives complete parameters.
    vireo::CustomGameParameters parameters;
    // Takes the value as 64 bits and stores it only when it fits the field: for a 32-bit field,
    // 3000000000 is left out and does not wrap to a negative number. A stored 4.0 counts as a
    // float and is skipped too.
    const auto number = [&](const char* key, auto& field) {
        const auto it = stored.find(key);
        if (it == stored.end() || !it->is_number_integer()) return;
        const auto value = it->get<std::int64_t>();
        using Field = std::remove_reference_t<decltype(field)>;
        if (value >= std::numeric_limits<Field>::min() && value <= std::numeric_limits<Field>::max())
            field = static_cast<Field>(value);
    };
    const auto flag = [&](const char* key, bool& field) {
        const auto it = stored.find(key);
        if (it != stored.end() && it->is_boolean()) field = it->get<bool>();
    };
    if (const auto it = stored.find("ServerCode"); it != stored.end() && it->is_string())
        parameters.ServerCode = it->get<std::string>();
    number("GameModeID", parameters.GameModeID);
    number("MapID", parameters.MapID);
    number("MaxPlayerCount", parameters.MaxPlayerCount);
    flag("IsPrivate", parameters.IsPrivate);
    flag("AllowSpectators", parameters.AllowSpectators);
    // The region goes through a plain integer so that its range is checked before the cast. A
    // negative value, or one equal to Count or above, leaves the default region.
    std::int32_t region = static_cast<std::int32_t>(parameters.Region);
    number("Region", region);
    if (region >= 0 && region < static_cast<std::int32_t>(data::RegionType::Count))
        parameters.Region = static_cast<data::RegionType>(region);
    // Taken over whole once it is known to be an object; the fields inside it are not checked
    // here.
    if (const auto it = stored.find("SessionParameters"); it != stored.end() && it->is_object())
        parameters.SessionParameters = *it;
    return parameters;
}

// The port of the region pings; the default one when the settings are missing or do not read (said so).
std::uint16_t ReadPingPort() {
    const auto document = engine::Resources::LoadJson(MatchmakingInstaller::PingSettingsPath);
    const std::string path(MatchmakingInstaller::PingSettingsPath);
    if (!document) {
        engine::Console::LogWarning(path + " is missing; the region pings use port " +
                                    std::to_string(online::TcpPingFactory::DefaultPort));
        return online::TcpPingFactory::DefaultPort;
    }
    const auto port = document->find("Port");
    // Tested from left to right, so the number is read only once it is known to be unsigned. A
    // parsed -1 or 80.5 is stored as another kind of number and ends here, as do 0 and 65536.
    if (port == document->end() || !port->is_number_unsigned() || port->get<std::uint64_t>() == 0 ||
        port->get<std::uint64_t>() > 65535) {
        engine::Console::LogError(path +
                                  ": \"Port\" must be a port number from 1 to 65535; the region pings use " +
                                  std::to_string(online::TcpPingFactory::DefaultPort));
        return online::TcpPingFactory::DefaultPort;
    }
    // The range test above keeps this narrowing from losing anything: 65535 is the largest value
    // that gets here.
    return static_cast<std::uint16_t>(port->get<std::uint64_t>());
}

}  // namespace

// ---- environment -------------------------------------------------------------------------------------

bool PlayerMatcherEnvironment::HasUserData() const {
    // User data counts as present only with a profile; a cache whose data has none gives false.
    return Profile(_s.PlayerCache.get()) != nullptr;
}
std::int32_t PlayerMatcherEnvironment::UserID() const {
    return _s.PlayerCache ? _s.PlayerCache->UserID() : 0;
}
// Zero also stands for a missing profile, here and in Valor and PlayShards. A caller that must
// tell the two apart asks HasUserData.
std::int32_t PlayerMatcherEnvironment::LevelID() const {
    const auto* profile = Profile(_s.PlayerCache.get());
    return profile ? profile->LevelID : 0;
}
std::int32_t PlayerMatcherEnvironment::Valor() const {
    const auto* profile = Profile(_s.PlayerCache.get());
    return profile ? profile->Valor : 0;
}
std::int32_t PlayerMatcherEnvironment::PlayShards() const {
    const auto* profile = Profile(_s.PlayerCache.get());
    return profile ? profile->PlayShards : 0;
}
std::int32_t PlayerMatcherEnvironment::SurvivalStageSelection() const {
    return _s.PlayerCache ? _s.PlayerCache->GetSurvivalStageSelection() : 0;
}
std::vector<std::int32_t> PlayerMatcherEnvironment::VersusModeSelection() const {
    std::vector<std::int32_t> modes;
    if (!_s.PlayerCache) return modes;
    for (const zarvo::GameModeType mode : _s.PlayerCache->GetVersusModeSelection())
        modes.push_back(static_cast<std::int32_t>(mode));
    return modes;
}
// Has a value whenever there is a cache, even with nothing stored, because ReadCustomGame then
// returns the defaults. Only a missing cache gives nullopt.
std::optional<vireo::CustomGameParameters> PlayerMatcherEnvironment::CustomGameSelection() const {
    if (!_s.PlayerCache) return std::nullopt;
    return ReadCustomGame(_s.PlayerCache->GetCustomGameModeSelection());
}
std::vector<data::Region> PlayerMatcherEnvironment::Regions() const {
    // A missing service and a null list both end as an empty vector; otherwise the caller gets its
    // own copy.
    const auto regions = _s.DataService ? _s.DataService->Regions() : nullptr;
    return regions ? *regions : std::vector<data::Region>{};
}
std::optional<std::int32_t> PlayerMatcherEnvironment::EventMutator(std::int32_t playlistID) const {
    if (!_s.DataService) return std::nullopt;
    // The first event with this playlist wins, so the order of the events matters if two share
    // one.
    for (const data::VersusEventData& event : _s.DataService->Events())
        if (event.PlaylistID == playlistID) return event.MutatorID;
    return std::nullopt;
}
std::optional<std::int32_t> PlayerMatcherEnvironment::PlaylistMaxPlayers(std::int32_t playlistID) const {
    const auto playlist = _s.DataService ? _s.DataService->GetPlaylist(playlistID) : nullptr;
    if (!playlist) return std::nullopt;
    return playlist->MaxPlayers;
}
std::int32_t PlayerMatcherEnvironment::GameVersion() const {
    return _s.APISettings ? _s.APISettings->GameVersion : 0;
}
std::string PlayerMatcherEnvironment::ActiveSceneName() const {
    return engine::SceneManager::GetActiveScene().GetName();
}
double PlayerMatcherEnvironment::GameTime() const {
    return engine::Time::ScaledTime();
}
double PlayerMatcherEnvironment::RealTimeSinceStartup() const {
    return engine::Time::RealtimeSinceStartupAsDouble();
}
// Reads the device's own clock in whole seconds, dropping the fraction. It can differ from
// ServerTimestamp, which comes from the server time source.
std::int64_t PlayerMatcherEnvironment::UtcNowSeconds() const {
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}
std::int64_t PlayerMatcherEnvironment::ServerTimestamp() const {
    return _s.ServerTime ? _s.ServerTime->ServerTimestamp() : 0;
}
std::optional<std::string> PlayerMatcherEnvironment::GetStringPreference(const std::string& key) const {
    // The key test separates a preference that was never stored from one that holds empty text.
    if (!engine::PlayerPrefs::HasKey(key)) return std::nullopt;
    return engine::PlayerPrefs::GetString(key);
}
std::optional<std::int32_t> PlayerMatcherEnvironment::GetIntPreference(const std::string& key) const {
    // A key holding text is no integer: the integer read gives its default both times.
    if (!engine::PlayerPrefs::HasKey(key)) return std::nullopt;
    // Two reads with different defaults tell a stored 0 from a value that is no integer: a stored
    // 0 gives 0 and 0, while text gives 0 and then 1. A stored 7 is returned after the first read.
    const int first = engine::PlayerPrefs::GetInt(key, 0);
    if (first != 0 || engine::PlayerPrefs::GetInt(key, 1) == 0) return first;
    return std::nullopt;
}
void PlayerMatcherEnvironment::SetStringPreference(const std::string& key, const std::string& value) {
    engine::PlayerPrefs::SetString(key, value);
}
void PlayerMatcherEnvironment::DeletePreference(const std::string& key) {
    engine::PlayerPrefs::DeleteKey(key);
}
void PlayerMatcherEnvironment::SavePreferences() {
    engine::PlayerPrefs::Save();
}
std::string PlayerMatcherEnvironment::Translate(std::string_view key) const {
    return _s.Localization ? _s.Localization->Translate(key) : std::string(key);
}
void PlayerMatcherEnvironment::DisplayBlockingMessage(const std::string& text, float seconds) {
    // Without a message box the text still reaches the console, but the display time is dropped.
    if (_s.BlockingMessage) {
        _s.BlockingMessage->Display(text, seconds);
    } else {
        engine::Console::Log(text);
    }
}

// ---- service -----------------------------------------------------------------------------------------

ComposedMatcherService::ComposedMatcherService(zarvo::IContainer& container)
    : online::MatcherService(online::RegionPingInstaller::MakePinger(container, Dispatcher)) {}

// Takes the listener off even when nobody called Dispose before. After an earlier Dispose,
// _listening is false and the callback is not removed twice.
ComposedMatcherService::~ComposedMatcherService() {
    Dispose();
}

void ComposedMatcherService::PullInject(zarvo::IContainer& c) {
    Logger = c.Get<zarvo::IZarvoLog>();
    _api = c.Get<data::ClientAPIService>();
    // Backend is left unset without the API service, and that is what Initialize and Tick test to
    // keep the service idle.
    if (_api) Backend = std::make_shared<online::ClientAPIMatcherBackend>(_api);
    PlayerMatcherEnvironment::Sources sources;
    sources.PlayerCache = c.Get<data::PlayerCache>();
    sources.DataService = c.Get<data::IDataService>();
    sources.APISettings = c.Get<data::APISettings>();
    sources.ServerTime = c.Get<data::ServerTime>();
    sources.Localization = c.Get<zarvo::ILocalization>();
    sources.BlockingMessage = c.Get<vireo::IBlockingMessage>();
    // The environment takes over these shared pointers, so the sources live at least as long as it
    // does.
    Environment = std::make_shared<PlayerMatcherEnvironment>(std::move(sources));
    VireoService = c.Get<vireo::IVireoService>();
    PartyService = c.Get<online::PartyService>();
    ClientService = c.Get<online::IMatchmakingClient>();
    MatchmakingContext = c.Get<vireo::MatchmakingContext>();
    StateChangedSignal = c.Get<online::MatcherStateChangedSignal>();
    TicketPolledSignal = c.Get<online::MatcherTicketPolledSignal>();
    RequestingGameSignal = c.Get<vireo::RequestingGameSignal>();
    RequestingGameFailedSignal = c.Get<online::RequestingGameFailedSignal>();
    ExitButtonPressedSignal = c.Get<online::MatchmakingExitButtonPressedSignal>();
    ConnectedToServerSignal = c.Get<vireo::ConnectedToServerSignal>();
    ConnectionFailedSignal = c.Get<vireo::ConnectionFailedSignal>();
    DisconnectedSignal = c.Get<vireo::DisconnectedSignal>();
    ApplicationPausedSignal = c.Get<data::ApplicationPausedSignal>();
    ApplicationReloadSignal = c.Get<data::ApplicationReloadSignal>();
    OptInVotesUpdatedSignal = c.Get<online::OptInVotesUpdatedSignal>();
    TelemetryService = c.Get<online::IOnlineTelemetry>();
}

void ComposedMatcherService::Initialize() {
    // Returns before the base is initialised and before the listener is added. Tick tests the same
    // pair, so an idle service does not run the base's tick either.
    if (!Logger || !Backend) {
        engine::Console::LogError("MatcherService needs a logger and the backend client; it stays idle");
        return;
    }
    online::MatcherService::Initialize();
    // Added after the base is initialised, so the callback meets a service that is ready. The flag
    // stops a second Initialize from registering again and tells Dispose that there is something
    // to remove.
    if (_api && !_listening) {
        _api->AddUserDataReceived({this, &ComposedMatcherService::OnUserDataReceived});
        _listening = true;
    }
}

void ComposedMatcherService::Tick() {
    // Runs even while the service is idle, so posted work is still handed over. It comes before
    // the base tick, which can then use those results in the same frame.
    Dispatcher.Update();
    if (Logger && Backend) online::MatcherService::Tick(engine::Time::DeltaTime());
}

void ComposedMatcherService::Dispose() {
    // The callback carries a plain pointer to this object, so it comes off first. A true flag also
    // implies that _api is set, which is why it is not tested again.
    if (_listening) {
        _api->RemoveUserDataReceived({this, &ComposedMatcherService::OnUserDataReceived});
        _listening = false;
    }
    online::MatcherService::Dispose();
    // Comes last because the base's pinger was built on this dispatcher and may still use it while
    // the base shuts down.
    Dispatcher.Dispose();
}

// ---- installer ---------------------------------------------------------------------------------------

void MatchmakingInstaller::InstallBindings(zarvo::IContainer& container) {
    // Installed by hand at this point: the port must be set before its bindings are made, and
    // those bindings must exist when the service below is constructed.
    auto& pings = GetGameObject().AddComponent<online::RegionPingInstaller>();
    pings.PingPort = ReadPingPort();
    pings.InstallBindings(container);
    zarvo::BindMade<ComposedMatcherService>(
        container, [](zarvo::IContainer& c) { return std::make_shared<ComposedMatcherService>(c); });
    // The aliases lead to the one bound service, so asking under another contract does not make a
    // second one with its own state.
    zarvo::BindAlias<online::MatcherService, ComposedMatcherService>(container);
    zarvo::BindAlias<vireo::IMatcherService, ComposedMatcherService>(container);
    // Replaces the boot's idle stand-in; nothing has asked for that one before the project is built.
    zarvo::BindMade<IBootMatcher, MatcherBootAdapter>(container, [](zarvo::IContainer& c) {
        // The adapter wraps that same service, so the boot and the netcode service act on one
        // matchmaking state.
        return std::make_shared<MatcherBootAdapter>(c.Get<online::MatcherService>());
    });
}

}  // namespace skyrend::app
