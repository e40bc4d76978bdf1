/*
 * Keeps the player's alerts inside the user preferences held by the player cache and has them
 * saved after a change. The add and remove methods edit the preferences in place and set _isDirty;
 * LateTick later clears the flag and sends the whole preferences object, so several changes before
 * one tick share a single save. The queries read the same object, and while it is absent they
 * answer false or zero. Weapon and avatar queries also join the stored IDs with the static data.
 */
#include "data/caches/AlertService.h"

#include "data/caches/PlayerCache.h"
#include "data/webservices/ClientAPIService.h"

namespace skyrend::data {

void AlertService::Describe(zarvo::TypeBuilder<AlertService>& t) {
    t.Name("AlertService")
        .Inject("PlayerCache", &AlertService::PlayerCache)
        .Inject("DataService", &AlertService::DataService)
        .Inject("ClientAPIService", &AlertService::ClientAPIService);
}

// Null until the player's data is there. The pointer is borrowed from the cache, so fetch it anew
// on each use and do not store it.
RemoteUserPreferences* AlertService::Preferences() const {
    if (!PlayerCache || !PlayerCache->UserData) return nullptr;
    return PlayerCache->UserData->Preferences.get();
}

bool AlertService::HasAlert(AlertType type, std::int32_t id) const {
    const RemoteUserPreferences* preferences = Preferences();
    return preferences != nullptr && preferences->ContainsAlert(type, id);
}

void AlertService::AddAlert(AlertType type, std::int32_t id) {
    RemoteUserPreferences* preferences = Preferences();
    // Adding an alert that is already present neither fires the event nor causes a save.
    if (preferences == nullptr || preferences->ContainsAlert(type, id)) return;
    preferences->AddAlert(type, id);
    // Fired after the preferences have changed, so a listener that calls HasAlert already sees the
    // new alert.
    _alertAdded.Fire(type, id);
    _isDirty = true;
}

void AlertService::RemoveAlert(AlertType type, std::int32_t id) {
    RemoteUserPreferences* preferences = Preferences();
    if (preferences == nullptr || !preferences->ContainsAlert(type, id)) return;
    preferences->RemoveAlert(type, id);
    _alertRemoved.Fire(type, id);
    _isDirty = true;
}

bool AlertService::HasAnyAlertsOfType(AlertType type) const {
    const RemoteUserPreferences* preferences = Preferences();
    return preferences != nullptr && preferences->HasAnyAlertsOfType(type);
}

std::int32_t AlertService::GetSquadChatMessageAlerts() const {
    const RemoteUserPreferences* preferences = Preferences();
    if (preferences == nullptr) return 0;
    // For this type the list's first element is a message count, not an ID. Using find avoids
    // creating an empty entry from a const query.
    const auto it = preferences->Alerts.find(AlertType::SquadChatMessage);
    return it == preferences->Alerts.end() || it->second.empty() ? 0 : it->second.front();
}

void AlertService::AddSquadChatAlert(std::int32_t messageCount) {
    RemoteUserPreferences* preferences = Preferences();
    if (preferences == nullptr) return;
    // Indexing creates the list when it is missing, which is why the empty case is handled below.
    std::vector<std::int32_t>& counts = preferences->Alerts[AlertType::SquadChatMessage];
    // An unchanged count is not saved again: 5 after 5 does nothing, while 6 overwrites the 5.
    // Unlike AddAlert, this method fires no event.
    if (!counts.empty() && counts.front() == messageCount) return;
    if (counts.empty()) {
        counts = {messageCount};
    } else {
        counts.front() = messageCount;
    }
    _isDirty = true;
}

bool AlertService::HasAvatarAlertForPilot(std::int32_t avatarTypeID) const {
    const auto avatars = DataService ? DataService->Avatars() : nullptr;
    if (!avatars) return false;
    for (const auto& avatar : *avatars) {
        // Alerts are stored by avatar ID, so the pilot's avatars are found first and each one's ID
        // is then checked.
        if (avatar && avatar->AvatarTypeID == avatarTypeID && HasAlert(AlertType::Avatar, avatar->ID))
            return true;
    }
    return false;
}

bool AlertService::HasWeaponTypeAlert(bool isPrimary) const {
    RemoteUserPreferences* preferences = Preferences();
    if (preferences == nullptr || !DataService) return false;
    for (const std::int32_t id : preferences->GetAlertList(AlertType::WeaponType)) {
        const auto weaponType = DataService->GetWeaponType(id);
        // An ID the static data doesn't know is passed over, so a leftover alert for it cannot
        // light the indicator.
        if (weaponType && weaponType->IsPrimary == isPrimary) return true;
    }
    return false;
}

bool AlertService::HasWeaponAlert(bool isPrimary) const {
    RemoteUserPreferences* preferences = Preferences();
    if (preferences == nullptr || !DataService) return false;
    for (const std::int32_t id : preferences->GetAlertList(AlertType::Weapon)) {
        const auto weapon = DataService->GetWeapon(id);
        // Whether a weapon is primary is known through its type, so a weapon with no linked type
        // is skipped.
        if (weapon && weapon->WeaponType && weapon->WeaponType->IsPrimary == isPrimary) return true;
    }
    return false;
}

bool AlertService::HasWeaponLoadoutAlert(bool isPrimary) const {
    return HasWeaponTypeAlert(isPrimary) || HasWeaponAlert(isPrimary);
}

bool AlertService::HasWeaponAlertForWeaponType(std::int32_t weaponTypeID) const {
    RemoteUserPreferences* preferences = Preferences();
    if (preferences == nullptr || !DataService) return false;
    for (const std::int32_t id : preferences->GetAlertList(AlertType::Weapon)) {
        const auto weapon = DataService->GetWeapon(id);
        // Comparing the ID alone means the weapon's type object need not be linked here.
        if (weapon && weapon->WeaponTypeID == weaponTypeID) return true;
    }
    return false;
}

void AlertService::LateTick() {
    if (!_isDirty) return;
    _isDirty = false;
    // The nullptr branch makes this expression a temporary, which the const reference keeps alive
    // until the function ends.
    const auto& userData = PlayerCache ? PlayerCache->UserData : nullptr;
    if (!userData || !userData->Preferences || !ClientAPIService) return;
    // A failed save is not retried: the alerts go with the next change.
    ClientAPIService->SaveUserPreferences(userData->Preferences, [](const Response&) {});
}

// Once these are released the queries answer false or zero, and adding or removing an alert does
// nothing.
void AlertService::Dispose() {
    PlayerCache.reset();
    DataService.reset();
    ClientAPIService.reset();
}

}  // namespace skyrend::data
