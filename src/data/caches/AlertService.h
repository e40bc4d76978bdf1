#pragma once
// New-item alerts: items the player has received and not looked at yet, plus the unread squad-chat count.
// They live in the player's preferences record, which the backend keeps and returns with the user data;
// any number of changes within one frame is saved back with one request at the end of that frame.
// Main thread only; the event handlers run inside AddAlert and RemoveAlert.

#include <cstdint>
#include <memory>

#include "data/staticdata/IDataService.h"
#include "data/webservices/RemoteUserPreferences.h"
#include "foundation/di/IDisposable.h"
#include "foundation/signals/Signal.h"
#include "foundation/tickers/ITickable.h"

namespace skyrend::data {

class PlayerCache;
class ClientAPIService;

class AlertService : public zarvo::ILateTickable, public zarvo::IDisposable {
public:
    using AlertHandler = zarvo::Listener<AlertType, std::int32_t>;

    // Injected.
    std::shared_ptr<data::PlayerCache> PlayerCache;
    std::shared_ptr<IDataService> DataService;
    std::shared_ptr<data::ClientAPIService> ClientAPIService;

    void AddAlertAdded(const AlertHandler& handler) { _alertAdded.AddListener(handler); }
    void RemoveAlertAdded(const AlertHandler& handler) { _alertAdded.RemoveListener(handler); }
    void AddAlertRemoved(const AlertHandler& handler) { _alertRemoved.AddListener(handler); }
    void RemoveAlertRemoved(const AlertHandler& handler) { _alertRemoved.RemoveListener(handler); }

    bool HasAlert(AlertType type, std::int32_t id) const;
    // Nothing when the alert is already there.
    void AddAlert(AlertType type, std::int32_t id);
    void RemoveAlert(AlertType type, std::int32_t id);
    bool HasAnyAlertsOfType(AlertType type) const;

    std::int32_t GetSquadChatMessageAlerts() const;
    // An unchanged count leaves the preferences as they are and asks for no save.
    void AddSquadChatAlert(std::int32_t messageCount);

    bool HasAvatarAlertForPilot(std::int32_t avatarTypeID) const;
    bool HasWeaponTypeAlert(bool isPrimary) const;
    bool HasWeaponAlert(bool isPrimary) const;
    bool HasWeaponLoadoutAlert(bool isPrimary) const;
    bool HasWeaponAlertForWeaponType(std::int32_t weaponTypeID) const;

    bool IsDirty() const { return _isDirty; }
    // Saves the preferences when they changed during the frame.
    void LateTick() override;
    void Dispose() override;

    static void Describe(zarvo::TypeBuilder<AlertService>& t);

private:
    RemoteUserPreferences* Preferences() const;

    zarvo::Signal<AlertType, std::int32_t> _alertAdded;
    zarvo::Signal<AlertType, std::int32_t> _alertRemoved;
    bool _isDirty = false;
};

}  // namespace skyrend::data
