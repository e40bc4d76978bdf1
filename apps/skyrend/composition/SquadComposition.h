#pragma once
// The squad service's production neighbours: the player, settings and clock it reads (IPartyEnvironment),
// the ask-to-join calls over the backend client (IPartyBackend), the loadout the menus last showed, and
// the relay that turns the menus' screen ids into the screens the squad and presence rules tell apart.
// Offline (the offline API service, a demo build or the offline setting) the account has no token and
// names no squad, so no channel is ever opened.

#include <cstdint>
#include <memory>
#include <string>

#include "app/scenes/SceneSignals.h"
#include "data/caches/PlayerCache.h"
#include "data/settings/APISettings.h"
#include "data/staticdata/IDataService.h"
#include "data/webservices/UserData.h"
#include "foundation/di/IContainer.h"
#include "online/notifications/MenuScreen.h"
#include "online/party/PartyService.h"

namespace skyrend::app {

// The signed-in account as the two channels read it.
struct OnlineAccount {
    std::shared_ptr<data::PlayerCache> PlayerCache;
    std::shared_ptr<data::APISettings> APISettings;
    bool Offline = false;

    // The login's token; empty offline, so that nothing connects.
    std::string UserJWT() const;
    std::int32_t UserID() const;
    // The backend's address without a trailing "/": the channels append "/v{version}/...".
    std::string APIURL() const;
    std::int32_t GameVersion() const { return APISettings ? APISettings->GameVersion : -1; }

    static OnlineAccount FromContainer(zarvo::IContainer& container);
};

// The local member's profile fields: the profile's, the primary weapon of the loadout at `loadoutIndex`
// (loadout 0 when the index is out of range, 0 without loadouts), the id of the last survival stage (0
// without one) and whether the season `seasonID` names has its pass bought.
online::PartyUserStatePayload LocalSquadProfile(const data::UserData* user, std::int32_t loadoutIndex,
                                                std::int32_t seasonID);

online::MenuScreen ToMenuScreen(vireo::ScreenId screen);

// Binds LastMenuLoadout, MenuScreenChangedSignal with its relay from the menus' MenuChangedSignal (made
// with the container), IPartyEnvironment and IPartyBackend. Run by the storage installer before the squad
// service's installer.
void BindSquadServices(zarvo::IContainer& container);

}  // namespace skyrend::app
