/*
 * Connects the squad service to the game's account, static data, menus and backend client.
 * BindSquadServices registers an environment the service asks for the player's data, a backend for
 * its ask-to-join calls and a relay for menu screens. The environment answers from an
 * OnlineAccount and the shared caches behind it, and builds the member's profile with
 * LocalSquadProfile. The relay listens to the menus' signal, translates the screen id with
 * ToMenuScreen and fires the squad's signal.
 */
#include "skyrend/composition/SquadComposition.h"

#include "data/webservices/ClientAPIService.h"
#include "data/webservices/IAPIService.h"
#include "engine/Time.h"
#include "foundation/di/BindHelpers.h"
#include "foundation/logging/LogSettings.h"
#include "foundation/util/ILocalization.h"

namespace skyrend::app {

namespace {

// Looks its answers up at each call through the shared objects it holds, so a change made inside
// the player cache or the settings shows at the next question. `Offline` is the exception: it is a
// plain bool, copied when the environment is made. Each dependency may be null, and the method
// that needs it then falls back to a neutral value.
class ContainerPartyEnvironment final : public online::IPartyEnvironment {
public:
    ContainerPartyEnvironment(OnlineAccount account, std::shared_ptr<data::IDataService> data,
                              std::shared_ptr<LastMenuLoadout> loadout,
                              std::shared_ptr<zarvo::ILocalization> localization,
                              std::shared_ptr<zarvo::ILogSettings> logSettings)
        : _account(std::move(account)),
          _data(std::move(data)),
          _loadout(std::move(loadout)),
          _localization(std::move(localization)),
          _logSettings(std::move(logSettings)) {}

    std::string UserJWT() const override { return _account.UserJWT(); }
    std::int32_t UserID() const override { return _account.UserID(); }
    std::string APIURL() const override { return _account.APIURL(); }
    std::int32_t GameVersion() const override { return _account.GameVersion(); }
    double RealTimeSinceStartup() const override { return engine::Time::RealtimeSinceStartupAsDouble(); }
    // Without a loadout record the index is 0, and without a game config the season is 0. The raw
    // user pointer is used only during the call, as the payload takes copies of the fields.
    online::PartyUserStatePayload LocalProfile() const override {
        const auto config = _data ? _data->GameConfig() : nullptr;
        return LocalSquadProfile(_account.PlayerCache ? _account.PlayerCache->UserData.get() : nullptr,
                                 _loadout ? _loadout->Index : 0, config ? config->SeasonID : 0);
    }
    // Offline no squad is returned to: it could not be reached.
    std::optional<std::string> ProfilePartyID() const override {
        if (_account.Offline) return std::nullopt;
        // The conditional makes a temporary pointer, and binding it to a const reference keeps it
        // alive to the end of the method.
        const auto& user = _account.PlayerCache ? _account.PlayerCache->UserData : nullptr;
        return user && user->Profile ? user->Profile->PartyID : std::nullopt;
    }
    bool LogsEvents() const override {
        return _logSettings && zarvo::HasLevel(_logSettings->GetLogLevel(), zarvo::LogLevel::Log);
    }
    // Without a localization the key itself is returned, so there is still a text to show.
    std::string Translate(std::string_view key) const override {
        return _localization ? _localization->Translate(key) : std::string(key);
    }

private:
    OnlineAccount _account;
    std::shared_ptr<data::IDataService> _data;
    std::shared_ptr<LastMenuLoadout> _loadout;
    std::shared_ptr<zarvo::ILocalization> _localization;
    std::shared_ptr<zarvo::ILogSettings> _logSettings;
};

// Passes each call on with its reply callback. `_api` is not checked here: the binding below makes
// this object only when there is a client.
class ClientAPIPartyBackend final : public online::IPartyBackend {
public:
    explicit ClientAPIPartyBackend(std::shared_ptr<data::ClientAPIService> api) : _api(std::move(api)) {}
    void AskToJoin(std::int32_t userID, Reply onReply) override {
        _api->AskToJoin(userID, std::move(onReply));
    }
    void CancelAskToJoin(Reply onReply) override { _api->CancelAskToJoin(std::move(onReply)); }
    void RejectAskToJoin(std::int32_t userID, bool mute, Reply onReply) override {
        _api->RejectAskToJoin(userID, mute, std::move(onReply));
    }

private:
    std::shared_ptr<data::ClientAPIService> _api;
};

// Fires the squad's and presence's screen signal for every screen the menus show.
class MenuScreenRelay final {
public:
    // Registers under its own address, and the destructor takes that registration back. The shared
    // pointer to the menus' signal keeps the signal alive until then.
    MenuScreenRelay(std::shared_ptr<MenuChangedSignal> menus,
                    std::shared_ptr<online::MenuScreenChangedSignal> screens)
        : _menus(std::move(menus)), _screens(std::move(screens)) {
        if (_menus) _menus->Register(this, &MenuScreenRelay::OnMenuChanged);
    }
    ~MenuScreenRelay() {
        if (_menus) _menus->UnRegister(this, &MenuScreenRelay::OnMenuChanged);
    }
    // The signal knows this object by its address, so a copy would be a relay that was never
    // registered.
    MenuScreenRelay(const MenuScreenRelay&) = delete;
    MenuScreenRelay& operator=(const MenuScreenRelay&) = delete;

private:
    // `_screens` must not be null here; BindSquadServices binds that signal ahead of the relay.
    void OnMenuChanged(const MenuChangeData& change) { _screens->Fire(ToMenuScreen(change.NewScreen)); }

    std::shared_ptr<MenuChangedSignal> _menus;
    std::shared_ptr<online::MenuScreenChangedSignal> _screens;
};

}  // namespace

std::string OnlineAccount::UserJWT() const {
    return Offline || !PlayerCache ? std::string() : PlayerCache->UserJWT();
}

// Drops every trailing slash, not just one: "host/api//" becomes "host/api". An empty address
// stays empty.
std::string OnlineAccount::APIURL() const {
    std::string url = APISettings ? APISettings->APIURL : std::string();
    while (!url.empty() && url.back() == '/') url.pop_back();
    return url;
}

// Unlike the token, the id is given offline too; 0 stands for no user or no profile.
std::int32_t OnlineAccount::UserID() const {
    const auto& user = PlayerCache ? PlayerCache->UserData : nullptr;
    return user && user->Profile ? user->Profile->UserID : 0;
}

OnlineAccount OnlineAccount::FromContainer(zarvo::IContainer& container) {
    const auto api = container.Get<data::IAPIService>();
    // The values fill the struct by position, so their order must follow the member order in the
    // header. A container without an API service counts as offline.
    return {container.Get<data::PlayerCache>(), container.Get<data::APISettings>(),
            api == nullptr || api->IsOffline()};
}

// Each part of the user data is looked at on its own: without a profile, the weapon, stage and
// season fields are still filled. What is absent keeps the payload's default, and a null user
// gives a wholly default payload.
online::PartyUserStatePayload LocalSquadProfile(const data::UserData* user, std::int32_t loadoutIndex,
                                                std::int32_t seasonID) {
    online::PartyUserStatePayload payload;
    if (user == nullptr) return payload;
    if (const data::ProfileData* profile = user->Profile.get()) {
        payload.UserID = profile->UserID;
        payload.Alias = profile->Alias;
        payload.LevelID = profile->LevelID;
        payload.BadgeID = profile->BadgeID;
        payload.ClanID = profile->ClanID;
        payload.XP = profile->XP;
        payload.Valor = profile->Valor;
        payload.AvatarID = profile->AvatarID;
        payload.JetID = profile->JetID;
    }
    if (user->Loadouts && !user->Loadouts->empty()) {
        const auto& loadouts = *user->Loadouts;
        // With three loadouts, index 2 is used as it is, while 3 and -1 both become 0. The sign is
        // tested before the cast, which would turn -1 into a huge number.
        const std::size_t index =
            loadoutIndex >= 0 && static_cast<std::size_t>(loadoutIndex) < loadouts.size() ? loadoutIndex : 0;
        if (loadouts[index]) payload.PrimaryWeaponID = loadouts[index]->PrimaryID;
    }
    // Takes the last entry, not the largest id, so it relies on the list running in stage order.
    if (user->Stages && !user->Stages->empty() && user->Stages->back())
        payload.HighestStageUnlocked = user->Stages->back()->ID;
    if (user->Seasons) {
        // The first season with the id decides and ends the search; null entries are passed over.
        for (const auto& season : *user->Seasons) {
            if (season && season->ID == seasonID) {
                payload.IsPassHolder = season->PassPurchased;
                break;
            }
        }
    }
    return payload;
}

// Only screens with a counterpart of their own are listed. A screen id added later falls to
// `Other` without a compiler warning, so one that the squad or presence rules must tell apart
// needs a case here.
online::MenuScreen ToMenuScreen(vireo::ScreenId screen) {
    switch (screen) {
        case vireo::ScreenId::Armory:
            return online::MenuScreen::Armory;
        case vireo::ScreenId::ArmoryWeaponList:
            return online::MenuScreen::ArmoryWeaponList;
        case vireo::ScreenId::EndRoundRewards:
            return online::MenuScreen::EndRoundRewards;
        case vireo::ScreenId::EndOfRoundShowcase:
            return online::MenuScreen::EndOfRoundShowcase;
        case vireo::ScreenId::MatchmakingSearching:
            return online::MenuScreen::MatchmakingSearching;
        default:
            return online::MenuScreen::Other;
    }
}

void BindSquadServices(zarvo::IContainer& container) {
    zarvo::BindMade<LastMenuLoadout>(container,
                                     [](zarvo::IContainer&) { return std::make_shared<LastMenuLoadout>(); });
    container.BindSelf<online::MenuScreenChangedSignal>();
    // NonLazy matters because nothing here asks the container for the relay: it works purely by
    // listening, and made on demand it might never exist.
    zarvo::BindMade<MenuScreenRelay>(container, [](zarvo::IContainer& c) {
        return std::make_shared<MenuScreenRelay>(c.Get<MenuChangedSignal>(),
                                                 c.Get<online::MenuScreenChangedSignal>());
    }).NonLazy();
    // The account is read from the container when the environment is made, and that is the moment
    // at which `Offline` is settled.
    zarvo::BindMade<online::IPartyEnvironment, ContainerPartyEnvironment>(
        container, [](zarvo::IContainer& c) {
            return std::make_shared<ContainerPartyEnvironment>(
                OnlineAccount::FromContainer(c), c.Get<data::IDataService>(), c.Get<LastMenuLoadout>(),
                c.Get<zarvo::ILocalization>(), c.Get<zarvo::ILogSettings>());
        });
    zarvo::BindMade<online::IPartyBackend, ClientAPIPartyBackend>(container, [](zarvo::IContainer& c) {
        auto api = c.Get<data::ClientAPIService>();
        // No client gives a null backend, not one that would fail at its first call.
        return api ? std::make_shared<ClientAPIPartyBackend>(std::move(api)) : nullptr;
    });
}

}  // namespace skyrend::app
