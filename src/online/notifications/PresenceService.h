#pragma once
// Tells the backend what the signed-in player is doing (menus, matchmaking, in a game, end-of-round
// results) with the match's server, mode, squad size and flags. Sends on events only, and only when the
// payload changed, unless forced. Main thread only.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "data/caches/ApplicationSignals.h"
#include "data/caches/PlayerCacheSignals.h"
#include "data/webservices/SetUserPresencePayload.h"
#include "data/webservices/StoreSignals.h"
#include "foundation/logging/IZarvoLog.h"
#include "game/core/GameState.h"
#include "netcode/service/VireoSignals.h"
#include "online/client/GameSignals.h"
#include "online/matchmaking/MatcherInterfaces.h"
#include "online/notifications/MenuScreen.h"

namespace skyrend::online {

class IPresenceEnvironment {
public:
    struct MatchSettings {
        std::int32_t GameModeID = 0;
        bool IsCustom = false;
        bool IsPrivate = false;
    };
    virtual ~IPresenceEnvironment() = default;
    // Server time in Unix milliseconds; none before the backend's clock is known.
    virtual std::optional<std::int64_t> ServerTimeMS() const = 0;
    virtual std::optional<std::string> ServerID() const = 0;
    // The running match's settings entity; none without a match.
    virtual std::optional<MatchSettings> Settings() const = 0;
    virtual std::int32_t PartyCount() const = 0;
    // The backend call; its reply is not looked at.
    virtual void SetPresence(const data::SetUserPresencePayload& payload) = 0;
};

class PresenceService {
public:
    PresenceService(std::shared_ptr<IPresenceEnvironment> environment,
                    std::shared_ptr<zarvo::IZarvoLog> logger,
                    std::shared_ptr<IMatchmakingParty> party = nullptr);
    ~PresenceService();

    void Init();
    void Dispose();
    void UpdatePresence(bool force);
    static data::UserPresenceStatus GetStatus(MenuScreen screen);
    static bool IsBroadcastableState(game::GameState state);

    // Handlers of the events that drive the reports.
    void OnMenuChanged(MenuScreen screen);
    void OnGameStateChanged(game::GameState state);
    void OnDisconnected() { _oldGameState = game::GameState::Idle; }
    void OnPartyEvent(PartyEventType, std::optional<std::string>) { UpdatePresence(false); }
    void OnNameOrBadgeChanged() { UpdatePresence(false); }
    void OnApplicationPaused(bool paused);

    data::UserPresenceStatus Status() const { return _status; }

    // The events Init subscribes to, each when set: the game-server connection's end, the round state,
    // the menus' screen, the application's pause, the name and the badge (the squad's events come from
    // the party given at construction).
    struct Signals {
        std::shared_ptr<vireo::DisconnectedSignal> Disconnected;
        std::shared_ptr<GameStateChangedSignal> GameStateChanged;
        std::shared_ptr<MenuScreenChangedSignal> MenuChanged;
        std::shared_ptr<data::ApplicationPausedSignal> Paused;
        std::shared_ptr<data::NameChangedSignal> NameChanged;
        std::shared_ptr<data::BadgeChangedSignal> BadgeChanged;
    };
    Signals Events;  // set before Init

private:
    void Follow(bool follow);
    void OnConnectionEnded(vireo::ConnectionStatus, const std::string&) { OnDisconnected(); }
    void OnNameChanged(const std::string&) { OnNameOrBadgeChanged(); }
    void OnBadgeChanged(std::int32_t) { OnNameOrBadgeChanged(); }

    std::shared_ptr<IPresenceEnvironment> _environment;
    std::shared_ptr<zarvo::IZarvoLog> _logger;
    std::shared_ptr<IMatchmakingParty> _party;
    data::UserPresenceStatus _status = data::UserPresenceStatus::InMenus;
    game::GameState _oldGameState = game::GameState::Idle;
    bool _isInitialized = false;
    std::optional<data::SetUserPresencePayload> _lastSentPayload;
};

}  // namespace skyrend::online
