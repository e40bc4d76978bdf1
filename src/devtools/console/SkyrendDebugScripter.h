#pragma once
// The console's command buttons, in the order the console lists them (the names are the labels and the
// favourites' keys in the user-settings file, so they never change). Most send a command text through the
// match's chat path: the client's game core runs its own "/cl_" commands and the game server runs the
// others for a sender it authorises. The buttons that act on the developer's own pawn need one (without it
// they log the refusal and send nothing); the "everyone" buttons send one text per player of the match. The
// others steer the client itself: test accounts, failing requests, recordings and replays, tutorials,
// jet-trail previews, reward screens with made-up rewards, alerts, language and squad-chat tests.

#include <cstdint>
#include <ctime>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "devtools/console/DebugScripter.h"
#include "online/party/PartyChatSignals.h"
#include "ui/purchase/PurchaseContexts.h"

namespace engine {
class GameObject;
}
namespace skyrend::app {
class TestAccountSettings;
}
namespace skyrend::data {
struct AccruedPlayerStats;
class AlertService;
class ApplicationReloadSignal;
class BuildSettings;
class ClientAPIService;
class IAPIService;
class IDataService;
class PlayerCache;
struct StoreBundleData;
class UserSettingsData;
}  // namespace skyrend::data
namespace skyrend::localization {
class ILocalizationPackage;
}
namespace skyrend::online {
class ISkyrendClientService;
class IClientPawn;
class PartyService;
}  // namespace skyrend::online
namespace skyrend::presentation {
class ProjectilePool;
}
namespace skyrend::ui {
class IAdService;
class IBlueprintCompleteContext;
class IBountyOpenContext;
}  // namespace skyrend::ui
namespace skyrend::app {
class RequestActiveMenuSignal;
}
namespace vireo {
class ConnectionFailedSignal;
class IVireoService;
class SendChatMessageSignal;
}  // namespace vireo
namespace zarvo {
class IContainer;
class IZarvoLog;
}  // namespace zarvo

namespace skyrend::devtools {

class FPSDebugMenu;
class Overlay;

class SkyrendDebugScripter final : public DebugScripter {
public:
    static constexpr std::string_view NoLocalPlayer =
        "Cannot execute this cheat without a spawned local player.";
    static constexpr std::string_view BundleSimulatorSettingsPath = "Settings/SimulatedBundleSettings";

    SkyrendDebugScripter();

    std::shared_ptr<FPSDebugMenu> FPSMenu;
    std::shared_ptr<devtools::Overlay> Overlay;
    std::shared_ptr<vireo::SendChatMessageSignal> SendChatMessage;
    std::shared_ptr<zarvo::IZarvoLog> Logger;
    std::shared_ptr<online::ISkyrendClientService> ClientService;
    std::shared_ptr<data::ApplicationReloadSignal> ApplicationReloadSignal;
    std::shared_ptr<vireo::ConnectionFailedSignal> ConnectionFailedSignal;
    std::shared_ptr<vireo::IVireoService> VireoService;
    std::shared_ptr<app::RequestActiveMenuSignal> RequestActiveMenuSignal;
    std::shared_ptr<ui::IBountyOpenContext> BountyOpenContext;
    std::shared_ptr<ui::IBlueprintCompleteContext> BlueprintCompleteContext;
    std::shared_ptr<data::ClientAPIService> ClientAPIService;
    std::shared_ptr<data::IDataService> DataService;
    std::shared_ptr<presentation::ProjectilePool> ProjectilePool;
    std::shared_ptr<data::AlertService> AlertService;
    std::shared_ptr<data::PlayerCache> PlayerCache;
    std::shared_ptr<data::AccruedPlayerStats> AccruedPlayerStats;
    std::shared_ptr<ui::IAdService> AdService;
    std::shared_ptr<data::BuildSettings> BuildSettings;
    std::shared_ptr<online::PartyService> PartyService;
    std::shared_ptr<online::DebugSquadChatSignal> ClearSquadChatSignal;
    std::shared_ptr<data::IAPIService> ApiService;
    std::shared_ptr<data::UserSettingsData> UserSettingsData;
    std::shared_ptr<app::TestAccountSettings> TestAccountSettings;
    std::shared_ptr<localization::ILocalizationPackage> Languages;
    // The party connection, read by the squad buttons; the party service's when not set.
    std::function<bool()> PartyConnected;
    // A uniform random value in [0, 1].
    std::function<double()> Random;
    // Raises the log level of the HTTP and socket clients; set only in development builds.
    std::function<void()> VerboseSockets;
    // The local date and time; the system clock's when not set.
    std::function<std::tm()> LocalTime;
    // The seconds left in the running match; none without one. The match core's game mode when not set.
    std::function<std::optional<double>()> SecondsLeft;

    // Takes the services the buttons use from `container` (each may be missing).
    void PullInject(zarvo::IContainer& container);

    // ---- the operations several buttons share ----
    void GiveMedal(int medalID);
    void ChangePerk(int perkType);
    void GiveEveryonePerk(int perkType);
    void GiveWeapon(int id);
    void GiveEveryoneWeapon(int id);
    void UpdateHRTrail(int jetTrailID);
    void OpenModBounty();
    void OpenWeaponBlueprintBounty(int weaponTypeID);
    void CompleteWeaponBlueprint(int weaponTypeID);
    void FireDebugSquadChatEvent(online::SquadChatDebugMode mode);

    // The recording's name for a local time: "Recording-yyyy-MM-dd_HH-mm-s" (seconds without a leading zero).
    static std::string RecordingName(const std::tm& local);
    // The store bundle the simulated bundle asset describes: simulated, one item per entry (amount, item
    // type, item id) and the id of its pack size (None 1, Small 35, Medium 36, Large 37). None for a document
    // that is not that asset.
    static std::shared_ptr<data::StoreBundleData> SimulatedBundle(const nlohmann::json& asset);
    // The entry a random value picks among `count` (uniform over [0, count)); count must be positive.
    static std::size_t PickIndex(double random, std::size_t count);

private:
    void DeclareGameplay();
    void DeclareModesAndMaps();
    void DeclareMedals();
    void DeclarePerks();
    void DeclareWeapons();
    void DeclareTools();
    void DeclareClientButtons();

    void Send(const std::string& text);
    // "<prefix><own id><suffix>"; refused without a local pawn.
    void SendLocal(std::string_view prefix, std::string_view suffix = {});
    // "<prefix><each id><suffix>" for every player of the match.
    void SendEveryone(std::string_view prefix, std::string_view suffix = {});
    online::IClientPawn* LocalPawn() const;
    void Log(std::string_view text) const;
    double NextRandom() const;

    void CreateNewAccount();
    void ShowFPS();
    void TenSecondsLeft();
    void HideGameUI();
    void ShowGameUI();
    void OpenModBounty(std::int32_t weaponID);
    void OpenPerkBlueprintBounty();
    void OpenBadgeBounty();
    void CompletePerkBlueprint();
    void AddAlerts();
    void ClearAlerts();
    void RestartNewsFeedVisible();
    void TestShardFountain();
    void ChangeLanguage();
    void ClearTutorialProgress();
    void Tutorials(bool enableAll);

    void PurchaseTestBundle();

    ui::ConfirmPurchaseContext _confirmation;
    engine::GameObject* _hiddenCozy = nullptr;
    engine::GameObject* _hiddenSpectateText = nullptr;
};

}  // namespace skyrend::devtools
