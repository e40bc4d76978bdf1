#pragma once
// The outside SDKs around a player's session: install attribution and push notifications, set up again at
// every authentication, an opened push notification's deep link (PushNotificationOpenedEvent), and haptic
// pulses when the local player hits or kills. A desktop has neither an attribution nor a push SDK: their
// stand-ins do nothing (no subscription id, so no token is registered). Haptics rumble the gamepad.

#include <cstdint>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/input/InputSystem.h"
#include "foundation/signals/Signal.h"
#include "input/Haptics.h"

namespace zarvo {
class IZarvoLog;
}
namespace skyrend::data {
class BuildSettings;
class ClientAPIService;
class UserSettingsData;
}  // namespace skyrend::data
namespace skyrend::game {
class PlayerEntity;
}
namespace skyrend::online {
class PawnDamagedSignal;
class PawnKilledSignal;
struct DamageInfo;
struct KillInfo;
}  // namespace skyrend::online

namespace skyrend::platform {

// The deep link of an opened push notification.
class PushNotificationOpenedEvent : public zarvo::Signal<std::string> {};

class IAttribution {
public:
    virtual ~IAttribution() = default;
    virtual void Start(const std::string& customerUserID, const std::string& applicationID) = 0;
};

class IPushNotifications {
public:
    virtual ~IPushNotifications() = default;
    virtual void Start(const std::string& applicationKey) = 0;
    // This device's subscription id; empty without one.
    virtual std::string SubscriptionID() const = 0;
    virtual void SetTag(const std::string& key, const std::string& value) = 0;
};

// The desktop's stand-ins.
class NoAttribution final : public IAttribution {
public:
    void Start(const std::string&, const std::string&) override {}
};
class NoPushNotifications final : public IPushNotifications {
public:
    void Start(const std::string&) override {}
    std::string SubscriptionID() const override { return {}; }
    void SetTag(const std::string&, const std::string&) override {}
};

class ThirdPartyServices {
public:
    static constexpr const char* PushNotificationUrlKey = "deeplink";

    struct Parts {
        std::shared_ptr<PushNotificationOpenedEvent> PushOpened;
        std::shared_ptr<data::BuildSettings> BuildSettings;
        std::shared_ptr<zarvo::IZarvoLog> Logger;
        std::shared_ptr<data::ClientAPIService> Client;
        std::shared_ptr<online::PawnDamagedSignal> PawnDamaged;
        std::shared_ptr<online::PawnKilledSignal> PawnKilled;
        std::shared_ptr<data::UserSettingsData> UserSettings;
        std::shared_ptr<IAttribution> Attribution;
        std::shared_ptr<IPushNotifications> Push;
        std::shared_ptr<input::IHaptics> Haptics;
    };

    explicit ThirdPartyServices(Parts parts);
    ~ThirdPartyServices();
    ThirdPartyServices(const ThirdPartyServices&) = delete;
    ThirdPartyServices& operator=(const ThirdPartyServices&) = delete;

    void Initialize();
    void Dispose();

    void OnUserAuthenticated(const std::int32_t& userID);
    void SetupAttribution(std::int32_t userID);
    void SetupPush(std::int32_t userID);
    // The opened notification's additional data.
    void OnPushNotificationOpened(const nlohmann::json& additionalData);
    void Vibrate(engine::HapticStrength strength);
    void OnPawnDamaged(game::PlayerEntity* const& victim, game::PlayerEntity* const& instigator,
                       const online::DamageInfo& info);
    void OnPawnKilled(game::PlayerEntity* const& victim, game::PlayerEntity* const& instigator,
                      const online::KillInfo& info);

private:
    bool HapticsOn() const;

    Parts _p;
    bool _listening = false;
};

}  // namespace skyrend::platform
