/*
 * Connects a player's session to the attribution, push and haptics interfaces. Initialize
 * registers for authentication, damage and kill notifications; authentication then starts
 * attribution and push, while damage and kills end in Vibrate. Opened notifications come in by a
 * direct call and leave through the PushOpened signal. The collaborators in Parts are tested
 * before use, so a null one switches off its own feature and leaves the others working.
 */
#include "platform/thirdparty/ThirdPartyServices.h"

#include <utility>

#include "data/caches/UserSettingsData.h"
#include "data/settings/BuildSettings.h"
#include "data/settings/PublishingSettings.h"
#include "data/webservices/ClientAPIService.h"
#include "foundation/logging/IZarvoLog.h"
#include "game/entities/PlayerEntity.h"
#include "online/client/GameSignals.h"

namespace skyrend::platform {

ThirdPartyServices::ThirdPartyServices(Parts parts) : _p(std::move(parts)) {}

ThirdPartyServices::~ThirdPartyServices() {
    // The signals are shared and can outlive this object, so it has to unregister before its
    // address becomes invalid.
    Dispose();
}

void ThirdPartyServices::Initialize() {
    // Prevents a second registration, which could deliver each event twice. Dispose clears the
    // flag, so the pair can be run again.
    if (_listening) return;
    _listening = true;
    if (_p.Client) _p.Client->AddUserAuthenticated({this, &ThirdPartyServices::OnUserAuthenticated});
    if (_p.PawnDamaged) _p.PawnDamaged->Register(this, &ThirdPartyServices::OnPawnDamaged);
    if (_p.PawnKilled) _p.PawnKilled->Register(this, &ThirdPartyServices::OnPawnKilled);
}

void ThirdPartyServices::Dispose() {
    if (!_listening) return;
    _listening = false;
    // Names the same object and method as the registration, since that pair identifies the handler
    // to remove.
    if (_p.Client) _p.Client->RemoveUserAuthenticated({this, &ThirdPartyServices::OnUserAuthenticated});
    if (_p.PawnDamaged) _p.PawnDamaged->UnRegister(this, &ThirdPartyServices::OnPawnDamaged);
    if (_p.PawnKilled) _p.PawnKilled->UnRegister(this, &ThirdPartyServices::OnPawnKilled);
}

void ThirdPartyServices::OnUserAuthenticated(const std::int32_t& userID) {
    SetupAttribution(userID);
    SetupPush(userID);
}

void ThirdPartyServices::SetupAttribution(std::int32_t userID) {
    if (!_p.Attribution) return;
    const auto& publishing = _p.BuildSettings ? _p.BuildSettings->PublishingSettings : nullptr;
    const bool production =
        _p.BuildSettings && _p.BuildSettings->EnvironmentTarget == data::EnvironmentTarget::prod;
    // Without build settings production is false and the application id is empty, yet attribution
    // still starts: user 42 gives Start("42", "").
    const std::string application =
        publishing ? (production ? publishing->AndroidAPPID : publishing->DevAndroidAPPID) : std::string();
    _p.Attribution->Start(std::to_string(userID), application);
}

void ThirdPartyServices::SetupPush(std::int32_t userID) {
    if (!_p.Push) return;
    const auto key = _p.BuildSettings ? _p.BuildSettings->PushAPIKey : std::nullopt;
    // An absent key and an empty one are treated alike: push is not started, no token is
    // registered and no tag is set.
    if (!key || key->empty()) {
        // Only the name of the missing setting.
        if (_p.Logger)
            _p.Logger->LogWarning("Push notifications are not set up: the build has no PushAPIKey");
        return;
    }
    _p.Push->Start(*key);
    // The id is requested only after Start. An empty id skips just the registration; the user tag
    // below is set either way.
    if (const std::string subscription = _p.Push->SubscriptionID(); !subscription.empty() && _p.Client)
        _p.Client->RegisterNotificationToken(subscription);
    _p.Push->SetTag("user_id", std::to_string(userID));
}

void ThirdPartyServices::OnPushNotificationOpened(const nlohmann::json& additionalData) {
    if (!additionalData.is_object() || !_p.PushOpened) return;
    const auto link = additionalData.find(PushNotificationUrlKey);
    // Checking the type first matters because get<std::string> throws on any other JSON type: a
    // "deeplink" of 5 is ignored, while a string is fired.
    if (link == additionalData.end() || !link->is_string()) return;
    _p.PushOpened->Fire(link->get<std::string>());
}

bool ThirdPartyServices::HapticsOn() const {
    // Read at every pulse, so a changed setting applies from the next one. It also covers the null
    // checks that Vibrate relies on.
    return _p.UserSettings && _p.UserSettings->ControllerSetttings.Haptics && _p.Haptics;
}

void ThirdPartyServices::Vibrate(engine::HapticStrength strength) {
    if (HapticsOn()) _p.Haptics->Vibrate(strength);
}

void ThirdPartyServices::OnPawnDamaged(game::PlayerEntity* const&, game::PlayerEntity* const& instigator,
                                       const online::DamageInfo& info) {
    // The instigator can be null, so that test comes first. Hits by other players and hits with
    // zero damage give no pulse.
    if (instigator != nullptr && instigator->IsOwner() && info.Damage > 0)
        Vibrate(engine::HapticStrength::Light);
}

void ThirdPartyServices::OnPawnKilled(game::PlayerEntity* const&, game::PlayerEntity* const& instigator,
                                      const online::KillInfo&) {
    if (instigator != nullptr && instigator->IsOwner()) Vibrate(engine::HapticStrength::Heavy);
}

}  // namespace skyrend::platform
