#pragma once
// The real-time notification channel: a socket.io connection over which the backend pushes social
// events. Each message is acknowledged ("msg-received") as it arrives and queued; the tick announces the
// queue through RTNEventReceivedSignal, in arrival order, once the player's data is there and no match
// is loaded. Main thread only.

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <variant>

#include "data/caches/CacheSignals.h"
#include "data/webservices/InboxData.h"
#include "data/webservices/SquadPayloads.h"
#include "data/webservices/UserPresenceData.h"
#include "foundation/di/IDisposable.h"
#include "foundation/di/Lifecycle.h"
#include "foundation/logging/IZarvoLog.h"
#include "foundation/signals/Signal.h"
#include "foundation/tickers/ITickable.h"
#include "netcode/service/ISceneLoader.h"
#include "online/notifications/ApplicationEvents.h"
#include "online/notifications/ConnectionStatusUI.h"
#include "online/socketio/ISocketIOClient.h"

namespace skyrend::online {

using data::RTNEventReceivedSignal;
using data::RTNRecord;

class IRTNEnvironment {
public:
    virtual ~IRTNEnvironment() = default;
    virtual std::string UserJWT() const = 0;
    virtual bool HasUserProfile() const = 0;
    virtual std::string APIURL() const = 0;
    virtual std::int32_t GameVersion() const = 0;
};

class RTNService : public IConnectionState,
                   public zarvo::IInitialize,
                   public zarvo::IDisposable,
                   public zarvo::ITickable {
public:
    static constexpr const char* QueryJwtKey = "jwt_token";
    static constexpr const char* AckEventName = "msg-received";

    // The notification names and the record each one's data is read into.
    static const std::vector<std::string_view>& EventNames();

    RTNService(std::unique_ptr<ISocketIOClient> socket, std::shared_ptr<IRTNEnvironment> environment,
               std::shared_ptr<zarvo::IZarvoLog> logger, std::shared_ptr<RTNEventReceivedSignal> received);
    ~RTNService() override;

    void Initialize() override;
    void Dispose() override;
    void Tick() override;

    bool IsConnecting() const override { return _webSocketClient && _webSocketClient->Connecting(); }
    bool IsConnected() const override { return _webSocketClient && _webSocketClient->Connected(); }
    void SetupRTN();
    void ShutdownRTN();

    void OnLocalUserDataReceived() { SetupRTN(); }
    void OnApplicationPaused(bool paused);
    void OnApplicationReload() { ShutdownRTN(); }
    void OnSceneChanged(const std::string& newScene) { _isInGameplay = newScene == "Gameplay"; }
    void OnSocketDisconnected();
    std::size_t QueuedCount() const { return _rtnEventQueue.size(); }

    // Set before Initialize; each event is followed when present.
    ApplicationEvents Application;
    std::shared_ptr<vireo::ISceneLoader> SceneLoader;

private:
    struct RTNEvent {
        std::string EventName;
        nlohmann::json EventDataJson;
    };

    void Register(std::string_view name);
    void OnSceneLoaded(const std::string&, const std::string& newScene) { OnSceneChanged(newScene); }

    std::unique_ptr<ISocketIOClient> _webSocketClient;
    std::shared_ptr<IRTNEnvironment> _environment;
    std::shared_ptr<zarvo::IZarvoLog> _logger;
    std::shared_ptr<RTNEventReceivedSignal> _received;
    std::deque<RTNEvent> _rtnEventQueue;
    bool _isInGameplay = false;
    bool _initialized = false;
};

// Decodes a notification's data into the record of its name; throws when it does not fit.
RTNRecord DecodeRTNRecord(std::string_view eventName, const nlohmann::json& data);
std::string_view RTNRecordTypeName(std::string_view eventName);

}  // namespace skyrend::online
