/*
 * Turns menu, round, squad, profile and pause events into presence payloads for the backend. Init
 * subscribes the handlers and sends a first report; the handlers update _status where needed and
 * call UpdatePresence, which gathers the remaining fields from the environment and compares the
 * result with the last one sent. Menu and round events write the same _status, so the later one
 * wins. Dispose ends the subscriptions, and the destructor calls it.
 */
#include "online/notifications/PresenceService.h"

namespace skyrend::online {

PresenceService::PresenceService(std::shared_ptr<IPresenceEnvironment> environment,
                                 std::shared_ptr<zarvo::IZarvoLog> logger,
                                 std::shared_ptr<IMatchmakingParty> party)
    : _environment(std::move(environment)), _logger(std::move(logger)), _party(std::move(party)) {}

PresenceService::~PresenceService() {
    Dispose();
}

// A repeated call does not subscribe twice, but it still sends a forced report.
void PresenceService::Init() {
    if (!_isInitialized) {
        _isInitialized = true;
        if (_party) _party->EventReceived().Add(this, &PresenceService::OnPartyEvent);
        Follow(true);
    }
    UpdatePresence(true);
}

void PresenceService::Dispose() {
    if (!_isInitialized) return;
    _isInitialized = false;
    if (_party) _party->EventReceived().Remove(this, &PresenceService::OnPartyEvent);
    Follow(false);
}

namespace {

template <class S, class L>
void Listen(const std::shared_ptr<S>& signal, const L& listener, bool follow) {
    if (!signal) return;
    follow ? signal->AddListener(listener) : signal->RemoveListener(listener);
}

}  // namespace

// Removal builds the same listeners again instead of keeping handles, so the signals in Events
// must stay the same objects from Init to Dispose.
void PresenceService::Follow(bool follow) {
    using P = PresenceService;
    Listen(Events.Disconnected, vireo::DisconnectedSignal::ListenerType(this, &P::OnConnectionEnded), follow);
    Listen(Events.GameStateChanged, GameStateChangedSignal::ListenerType(this, &P::OnGameStateChanged),
           follow);
    Listen(Events.MenuChanged, MenuScreenChangedSignal::ListenerType(this, &P::OnMenuChanged), follow);
    Listen(Events.Paused, data::ApplicationPausedSignal::ListenerType(this, &P::OnApplicationPaused), follow);
    Listen(Events.NameChanged, data::NameChangedSignal::ListenerType(this, &P::OnNameChanged), follow);
    Listen(Events.BadgeChanged, data::BadgeChangedSignal::ListenerType(this, &P::OnBadgeChanged), follow);
}

void PresenceService::UpdatePresence(bool force) {
    // Without server time nothing is sent or remembered, but _status keeps its value and goes out
    // with the next report that succeeds.
    const auto now = _environment->ServerTimeMS();
    if (!now) {
        _logger->LogError("Failed to send presence due to ServerTime fail.");
        return;
    }
    data::SetUserPresencePayload payload;
    payload.Status = _status;
    const auto settings = _environment->Settings();
    // Without a match the report carries mode 0 and both flags false.
    payload.GameModeID = settings ? settings->GameModeID : 0;
    payload.IsCustom = settings && settings->IsCustom;
    payload.IsPrivate = settings && settings->IsPrivate;
    payload.ServerID = _environment->ServerID().value_or("");
    payload.PartyCount = _environment->PartyCount();
    payload.Timestamp = *now;
    if (!force && payload.Equals(_lastSentPayload ? &*_lastSentPayload : nullptr)) return;
    _lastSentPayload = payload;
    _environment->SetPresence(payload);
}

data::UserPresenceStatus PresenceService::GetStatus(MenuScreen screen) {
    switch (screen) {
        case MenuScreen::EndRoundRewards:
        case MenuScreen::EndOfRoundShowcase:
            return data::UserPresenceStatus::EndRoundResults;
        case MenuScreen::MapVoting:
        case MenuScreen::MatchmakingSearching:
            return data::UserPresenceStatus::Matchmaking;
        // Armory, settings, play mode and the remaining screens all count as menus.
        default:
            return data::UserPresenceStatus::InMenus;
    }
}

bool PresenceService::IsBroadcastableState(game::GameState state) {
    return state == game::GameState::Starting || game::GameStateExtensions::IsGameplay(state);
}

void PresenceService::OnMenuChanged(MenuScreen screen) {
    const data::UserPresenceStatus status = GetStatus(screen);
    // Screens that share a status cause no report: MapVoting to MatchmakingSearching stays
    // Matchmaking.
    if (status == _status) return;
    _status = status;
    UpdatePresence(false);
}

void PresenceService::OnGameStateChanged(game::GameState state) {
    // Only the edges of a match matter: entering a broadcastable state reports InGame, and leaving
    // one straight to GameOver reports the results. Moves between two broadcastable states send
    // nothing.
    if (IsBroadcastableState(_oldGameState)) {
        if (state == game::GameState::GameOver) {
            _status = data::UserPresenceStatus::EndRoundResults;
            UpdatePresence(false);
        }
    } else if (IsBroadcastableState(state)) {
        _status = data::UserPresenceStatus::InGame;
        UpdatePresence(false);
    }
    // Updated on every call, as the next change is judged against it.
    _oldGameState = state;
}

void PresenceService::OnApplicationPaused(bool paused) {
    // Forced on resume, since the payload may equal the one sent before the pause. Nothing is sent
    // if no report has gone out yet.
    if (!paused && _lastSentPayload) UpdatePresence(true);
}

}  // namespace skyrend::online
