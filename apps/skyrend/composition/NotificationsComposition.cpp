/*
 * Gives the notification and presence services their view of the game through two small adapters
 * over objects the container already provides. The installer binds the client API contract unless
 * the game is offline, then the account adapter, then runs the notification installer, and last
 * binds the presence service with the signals it is given. The adapters ask their sources again at
 * each call and keep no answers, so later changes show without a new binding.
 */
#include "skyrend/composition/NotificationsComposition.h"

#include "data/caches/ServerTime.h"
#include "data/webservices/ClientAPIService.h"
#include "data/webservices/IAPIService.h"
#include "data/webservices/IClientAPIService.h"
#include "engine/GameObject.h"
#include "foundation/di/BindHelpers.h"
#include "game/core/SessionEntity.h"
#include "game/core/SkyrendGameCore.h"
#include "online/client/ISkyrendClientService.h"
#include "online/notifications/PresenceService.h"
#include "online/notifications/RTNService.h"
#include "online/notifications/RTNServiceInstaller.h"
#include "online/party/PartyService.h"
#include "skyrend/composition/SquadComposition.h"

namespace skyrend::app {

namespace {

// Answers from its own OnlineAccount, which it keeps for as long as it lives.
class AccountRTNEnvironment final : public online::IRTNEnvironment {
public:
    explicit AccountRTNEnvironment(OnlineAccount account) : _account(std::move(account)) {}
    std::string UserJWT() const override { return _account.UserJWT(); }
    bool HasUserProfile() const override {
        // Tests each link in turn, since the cache can exist before its user data, and the user
        // data before its profile.
        return _account.PlayerCache && _account.PlayerCache->UserData &&
               _account.PlayerCache->UserData->Profile;
    }
    std::string APIURL() const override { return _account.APIURL(); }
    std::int32_t GameVersion() const override { return _account.GameVersion(); }

private:
    OnlineAccount _account;
};

// Answers the presence service's questions and passes its updates to the backend. Each source may
// be null; the getters then give nullopt or 0, and an update is dropped.
class ProjectPresenceEnvironment final : public online::IPresenceEnvironment {
public:
    ProjectPresenceEnvironment(std::shared_ptr<data::ServerTime> time,
                               std::shared_ptr<online::ISkyrendClientService> client,
                               std::shared_ptr<online::PartyService> party,
                               std::shared_ptr<data::ClientAPIService> api)
        : _time(std::move(time)),
          _client(std::move(client)),
          _party(std::move(party)),
          _api(std::move(api)) {}

    std::optional<std::int64_t> ServerTimeMS() const override {
        std::int64_t now = 0;
        // The value is used only when the call reports success, so the starting 0 is not mistaken
        // for a time.
        if (!_time || !_time->TryGetServerTimeMS(now)) return std::nullopt;
        return now;
    }
    std::optional<std::string> ServerID() const override {
        // An empty ID becomes nullopt, so callers have one test for being on no server.
        if (!_client || _client->ServerID().empty()) return std::nullopt;
        return _client->ServerID();
    }
    std::optional<MatchSettings> Settings() const override {
        // Client, game and session must all exist, so between matches there are no settings. The
        // core is borrowed and read within this call only.
        const game::SkyrendGameCore* core = _client ? _client->GameInstance() : nullptr;
        if (core == nullptr || core->Session == nullptr) return std::nullopt;
        return MatchSettings{core->Session->ModeID, core->Session->IsCustom, core->Session->IsPrivate};
    }
    std::int32_t PartyCount() const override { return _party ? _party->PartyCount() : 0; }
    void SetPresence(const data::SetUserPresencePayload& payload) override {
        // The empty callback ignores the answer, so a failed update is neither reported nor
        // repeated here.
        if (_api) _api->SetPresence(payload, [](const data::APIResponse<data::NoData>&) {});
    }

private:
    std::shared_ptr<data::ServerTime> _time;
    std::shared_ptr<online::ISkyrendClientService> _client;
    std::shared_ptr<online::PartyService> _party;
    std::shared_ptr<data::ClientAPIService> _api;
};

}  // namespace

// A container without an IAPIService counts as online here: only a service that reports itself
// offline keeps the alias from being bound.
void NotificationsInstaller::InstallBindings(zarvo::IContainer& container) {
    // The friend cache and the social screens reach the backend under the client's interface. The offline
    // game has no backend (its calls are never answered): there the screens find no friend cache and show
    // a failed call's message instead.
    if (const auto api = container.Get<data::IAPIService>(); !api || !api->IsOffline())
        zarvo::BindAlias<data::IClientAPIService, data::ClientAPIService>(container);
    zarvo::BindMade<online::IRTNEnvironment, AccountRTNEnvironment>(container, [](zarvo::IContainer& c) {
        return std::make_shared<AccountRTNEnvironment>(OnlineAccount::FromContainer(c));
    });
    // Added and run directly, so its bindings go into this same container during this install,
    // after the account environment.
    GetGameObject().AddComponent<online::RTNServiceInstaller>().InstallBindings(container);
    zarvo::BindMade<online::PresenceService>(container, [](zarvo::IContainer& c) {
        // Fetched once and given to both the environment and the service, so the party count comes
        // from the same party object the service holds.
        auto party = c.Get<online::PartyService>();
        auto presence = std::make_shared<online::PresenceService>(
            std::make_shared<ProjectPresenceEnvironment>(c.Get<data::ServerTime>(),
                                                         c.Get<online::ISkyrendClientService>(), party,
                                                         c.Get<data::ClientAPIService>()),
            c.Get<zarvo::IZarvoLog>(), party);
        // Filled by position, so the signals must stay in the order in which Events declares its
        // fields. They are set before the service is handed out.
        presence->Events = {c.Get<vireo::DisconnectedSignal>(),       c.Get<online::GameStateChangedSignal>(),
                            c.Get<online::MenuScreenChangedSignal>(), c.Get<data::ApplicationPausedSignal>(),
                            c.Get<data::NameChangedSignal>(),         c.Get<data::BadgeChangedSignal>()};
        return presence;
    });
}

}  // namespace skyrend::app
