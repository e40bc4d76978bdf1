/*
 * Fills the developer console with named, categorised buttons and carries out what they do. The
 * constructor declares the buttons, PullInject later supplies the services, and a press reads
 * those services at that moment. Most match cheats become a text command sent through the chat
 * signal, with SendLocal and SendEveryone inserting player ids. The other buttons act on this
 * client directly: replays, the frame-rate panel, tutorials, alerts, and reward screens, whose
 * context is filled before the screen is requested.
 */
#include "devtools/console/SkyrendDebugScripter.h"

#include "devtools/console/DevDisplays.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>
#include <iomanip>
#include <random>
#include <sstream>

#include "app/audio/MusicSignals.h"
#include "app/content/TestSettingsRecords.h"
#include "data/caches/AccruedPlayerStats.h"
#include "data/caches/AlertService.h"
#include "data/caches/ApplicationSignals.h"
#include "data/caches/PlayerCache.h"
#include "data/caches/UserSettingsData.h"
#include "data/settings/BuildSettings.h"
#include "data/settings/FeatureSettings.h"
#include "data/staticdata/IDataService.h"
#include "data/staticdata/StoreBundleData.h"
#include "data/webservices/ClientAPIService.h"
#include "data/webservices/IAPIService.h"
#include "data/webservices/ProfileData.h"
#include "data/webservices/UserData.h"
#include "effects/JetTrailAttacher.h"
#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/Screen.h"
#include "foundation/di/IContainer.h"
#include "foundation/di/OpenScenes.h"
#include "foundation/logging/IZarvoLog.h"
#include "game/core/SkyrendGameCore.h"
#include "game/entities/PlayerEntity.h"
#include "game/modes/IGameMode.h"
#include "hud/overlay/JoinButtonView.h"
#include "hud/overlays/CozyBar.h"
#include "hud/overlays/HUDView.h"
#include "localization/package/ILocalizationPackage.h"
#include "netcode/service/ISceneLoader.h"
#include "netcode/service/IVireoService.h"
#include "netcode/service/VireoSignals.h"
#include "online/client/ISkyrendClientService.h"
#include "online/party/PartyService.h"
#include "presentation/pawns/PawnFacade.h"
#include "presentation/projectiles/ProjectilePool.h"
#include "ui/rewards/BlueprintComplete.h"
#include "ui/rewards/BountyBox.h"
#include "ui/store/StorePurchases.h"
#include "ui/tutorial/MenuTutorial.h"

namespace skyrend::devtools {

namespace {

// One table entry: the button's caption, or the part after its "Give" prefix, and the number its
// action uses. The names are string literals, so the tables own no memory.
struct Named {
    const char* Name;
    int ID;
};

using zarvo::FromScenes;

std::tm SystemLocalTime() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm local{};
    // Fills the caller's own structure instead of the shared one that plain localtime returns, so
    // another thread's call cannot overwrite the result.
    localtime_r(&now, &local);
    return local;
}

// A fresh random identifier in the 36-character hyphenated hexadecimal form.
std::string NewGuid() {
    std::random_device device;
    std::uniform_int_distribution<int> digit(0, 15);
    std::string text;
    for (int i = 0; i < 32; ++i) {
        // A hyphen goes in before digits 8, 12, 16 and 20, which gives groups of 8, 4, 4, 4 and
        // 12. All 32 digits are random; none is reserved for a version mark.
        if (i == 8 || i == 12 || i == 16 || i == 20) text += '-';
        text += "0123456789abcdef"[digit(device)];
    }
    return text;
}

// Turns a rarity into text for the log lines. Numbers cast to the enum without a range check, such
// as a static data row's RarityID, match no case when unknown and also end up as "Invalid".
const char* RarityName(zarvo::ItemRarity rarity) {
    switch (rarity) {
        case zarvo::ItemRarity::Common:
            return "Common";
        case zarvo::ItemRarity::Rare:
            return "Rare";
        case zarvo::ItemRarity::Epic:
            return "Epic";
        case zarvo::ItemRarity::Legendary:
            return "Legendary";
        case zarvo::ItemRarity::Invalid:
            break;
    }
    return "Invalid";
}

// Copies a static data list into a vector of its own, and turns a missing list into an empty one
// so that callers need a single emptiness check. The rows themselves are shared, not copied.
template <class T>
std::vector<std::shared_ptr<T>> Rows(const data::RowListView<T>& rows) {
    return rows ? *rows : std::vector<std::shared_ptr<T>>{};
}

// The numbers go into the command as they stand and have gaps, for example at 7 and 14, so an
// entry's position must not be used as its id. The order here is the order of the buttons.
constexpr Named Medals[] = {
    {"GiveKillingSpree", 1},
    {"GiveRampage", 2},
    {"GiveUnstoppable", 3},
    {"GiveMassacre", 4},
    {"GiveSupernatural", 5},
    {"GiveDoomslayer", 6},
    {"GiveDoubleKill", 8},
    {"GiveTripleKill", 9},
    {"GiveUltraKill", 10},
    {"GiveBloodbath", 11},
    {"GiveMedieval", 12},
    {"GiveGrindhouse", 13},
    {"GiveLongshot", 15},
    {"GiveHailMary", 16},
    {"GiveAssistant", 17},
    {"GiveAccomplice", 18},
    {"GiveFriendwithBenefits", 19},
    {"GiveStuck", 20},
    {"GiveFromtheGrave", 21},
    {"GiveHotPotato", 24},
    {"GiveTrickShot", 25},
    {"GiveFirstBlood", 26},
    {"GiveFrontline", 27},
    {"GivePayback", 28},
    {"GiveBadBlood", 29},
    {"GiveNemesis", 30},
    {"GiveTooSoon", 31},
    {"GiveClusterluck", 32},
    {"GivePorkChopSandwiches", 33},
    {"GiveSkewered", 35},
    {"GiveMindtheGap", 37},
    {"GiveKilljoy", 38},
    {"GiveMVP", 39},
    {"GiveMostKills", 40},
    {"GiveClutch", 41},
    {"GiveIronman", 42},
    {"GiveDoubleDouble", 43},
    {"GiveOnFire", 44},
    {"GiveTank", 45},
    {"GiveLongestsurviving", 46},
    {"GiveUntouchable", 47},
    {"GiveSniper", 48},
    {"GiveMostlyHarmless", 49},
    {"GiveDemolitionExpert", 50},
    {"GiveTeamPlayer", 52},
    {"GiveJuiced", 55},
    {"GiveWalkingDisaster", 57},
    {"GiveDarwinAward", 58},
    {"GiveFrequentFlier", 59},
    {"GivePacifist", 60},
    {"GiveAFK", 61},
    {"GivePerfectionist", 63},
    {"GiveSmoothOperator", 64},
    {"GiveStayPositive", 65},
};

// Ordered for the console, not by number: SelfHealPerk is 4 and stands before TriggerHappyPerk,
// which is 3. The table covers ids 1 to 16, each once.
constexpr Named OwnPerks[] = {
    {"SuperSpeedPerk", 1},       {"SuperShieldPerk", 2},      {"SelfHealPerk", 4},
    {"TriggerHappyPerk", 3},     {"ExoMeleePerk", 14},        {"ExoReflectorPerk", 15},
    {"CloakRing", 16},           {"SentryMachineGunPerk", 5}, {"RailgunSentryPerk", 7},
    {"RocketSentryPerk", 6},     {"AssaultDronePerk", 8},     {"LightningDronePerk", 9},
    {"RocketDronePerk", 10},     {"FlameDronePerk", 13},      {"AirstrikeRocketsPerk", 11},
    {"AirstrikeNapalmPerk", 12},
};

// A shorter choice from the same perk numbers, ids 5 to 13 and 16. These captions are complete,
// unlike the weapon names, which get their prefix when the buttons are declared.
constexpr Named EveryonePerks[] = {
    {"GiveEveryoneCloakRing", 16},       {"GiveEveryoneSentryMachinegun", 5},
    {"GiveEveryoneSentryRocket", 6},     {"GiveEveryoneSentryRailgun", 7},
    {"GiveEveryoneDroneFlame", 13},      {"GiveEveryoneDroneMachinegun", 8},
    {"GiveEveryoneDroneRocket", 10},     {"GiveEveryoneDroneLightning", 9},
    {"GiveEveryoneAirstrikeNapalm", 12}, {"GiveEveryoneAirstrikeRocket", 11},
};

// Bare names: DeclareWeapons makes two buttons from each entry, so "Badger" becomes "GiveBadger"
// and "GiveEveryoneBadger", both using id 13.
constexpr Named Guns[] = {
    {"Badger", 13},    {"Dovaviduz", 2}, {"Dominion", 5},      {"Ironbark", 3},   {"Leviathan", 10},
    {"Locust", 17},    {"Longclaw", 9},  {"Lycan", 7},         {"Nightfall", 12}, {"Phantom", 48},
    {"Quantum", 49},   {"Ripper", 16},   {"Thunderstorm", 18}, {"Tremor", 6},     {"Typhoon", 1},
    {"Velocitas", 11}, {"Venom", 19},    {"Wildfyre", 20},     {"Havoc", 14},     {"Seeker", 1773},
};

// The same id space as the guns, kept in a table of its own so that these buttons follow all the
// gun buttons.
constexpr Named Secondaries[] = {
    {"ClusterGrenade", 54},    {"EMPGrenade", 22}, {"Enforcer", 39},      {"FragGrenade", 21},
    {"IncendiaryGrenade", 24}, {"Marauder", 51},   {"ProximityMine", 53}, {"StickyGrenade", 23},
    {"Widowblade", 25},        {"Vector", 1743},   {"Renegade", 1806},    {"Looper", 1873},
};

// These ids are handed to the trail attacher on this client; no command is sent for them.
constexpr Named Trails[] = {
    {"JetTrailHRDefault", 0},    {"JetTrailHRBubble", 1},    {"JetTrailHRCards", 2},
    {"JetTrailHRConfetti", 3},   {"JetTrailHRElectric", 4},  {"JetTrailHRFlowers", 5},
    {"JetTrailHRGoo", 6},        {"JetTrailHRMoola", 7},     {"JetTrailHRMovieFilm", 8},
    {"JetTrailHRMusic", 9},      {"JetTrailHRPlasma", 10},   {"JetTrailHRRainbow", 11},
    {"JetTrailHRSnowFlake", 12}, {"JetTrailHRSparkles", 13}, {"JetTrailHRStinkBubble", 14},
};

// The alerts AddAlerts adds, in order.
constexpr std::pair<data::AlertType, int> TestAlerts[] = {
    {data::AlertType::Perk, 1},      {data::AlertType::WeaponType, 2}, {data::AlertType::WeaponType, 21},
    {data::AlertType::Weapon, 1023}, {data::AlertType::Weapon, 1024},  {data::AlertType::Weapon, 1024},
    {data::AlertType::Weapon, 1055}, {data::AlertType::Weapon, 1056},  {data::AlertType::Weapon, 1057},
    {data::AlertType::Avatar, 1},    {data::AlertType::Avatar, 2},     {data::AlertType::Avatar, 3},
    {data::AlertType::JetTrail, 1},  {data::AlertType::JetTrail, 2},   {data::AlertType::JetTrail, 3},
    {data::AlertType::Badge, 1},     {data::AlertType::Badge, 11},     {data::AlertType::Badge, 39},
    {data::AlertType::Badge, 110},
};

// The first weapon id of the mods (weapons above a type's stock weapons).
constexpr std::int32_t FirstModWeaponID = 1023;

}  // namespace

// Runs before PullInject can, so no service exists yet. That works because the handlers capture
// this and look at the members only when pressed. It also means the object must stay at the same
// address for as long as its buttons can be pressed.
SkyrendDebugScripter::SkyrendDebugScripter() {
    Button("CreateNewAccount", "Tools", [this] { CreateNewAccount(); });
    Button("RestartGame", "Gameplay", [this] {
        if (ApplicationReloadSignal) ApplicationReloadSignal->Fire();
    });
    DeclareGameplay();
    DeclareModesAndMaps();
    DeclareMedals();
    DeclarePerks();
    DeclareWeapons();
    DeclareTools();
    DeclareClientButtons();
}

// Resolves the services that the handlers use. Overlay, FPSMenu and the replaceable functions
// Random, LocalTime, SecondsLeft, VerboseSockets and PartyConnected are not set here, so their
// users check for them separately.
void SkyrendDebugScripter::PullInject(zarvo::IContainer& c) {
    SendChatMessage = c.Get<vireo::SendChatMessageSignal>();
    Logger = c.Get<zarvo::IZarvoLog>();
    ClientService = c.Get<online::ISkyrendClientService>();
    ApplicationReloadSignal = c.Get<data::ApplicationReloadSignal>();
    ConnectionFailedSignal = c.Get<vireo::ConnectionFailedSignal>();
    VireoService = c.Get<vireo::IVireoService>();
    RequestActiveMenuSignal = c.Get<app::RequestActiveMenuSignal>();
    BountyOpenContext = c.Get<ui::IBountyOpenContext>();
    BlueprintCompleteContext = c.Get<ui::IBlueprintCompleteContext>();
    ClientAPIService = c.Get<data::ClientAPIService>();
    DataService = c.Get<data::IDataService>();
    ProjectilePool = c.Get<presentation::ProjectilePool>();
    AlertService = c.Get<data::AlertService>();
    PlayerCache = c.Get<data::PlayerCache>();
    AccruedPlayerStats = c.Get<data::AccruedPlayerStats>();
    AdService = c.Get<ui::IAdService>();
    BuildSettings = c.Get<data::BuildSettings>();
    PartyService = c.Get<online::PartyService>();
    ClearSquadChatSignal = c.Get<online::DebugSquadChatSignal>();
    ApiService = c.Get<data::IAPIService>();
    UserSettingsData = c.Get<data::UserSettingsData>();
    TestAccountSettings = c.Get<app::TestAccountSettings>();
    Languages = c.Get<localization::ILocalizationPackage>();
}

// ---- sending ----------------------------------------------------------------------------------------

void SkyrendDebugScripter::Send(const std::string& text) {
    // The single way out for command texts: they travel as ordinary chat messages. Without the
    // signal the text is dropped silently.
    if (SendChatMessage) SendChatMessage->Fire(text);
}

online::IClientPawn* SkyrendDebugScripter::LocalPawn() const {
    // The pawn belongs to the client service and is fetched anew for each action, not stored,
    // because there may be none between matches.
    return ClientService ? ClientService->LocalPawnFacade() : nullptr;
}

void SkyrendDebugScripter::Log(std::string_view text) const {
    if (Logger) Logger->Log(text, zarvo::LogArgs{});
}

// Builds prefix, local player id and suffix into one command. The spaces belong to the arguments:
// "/sv_give_xp " and " 50" for player 7 give "/sv_give_xp 7 50". Without a local pawn it logs the
// reason and sends nothing.
void SkyrendDebugScripter::SendLocal(std::string_view prefix, std::string_view suffix) {
    const online::IClientPawn* pawn = LocalPawn();
    if (pawn == nullptr) {
        Log(NoLocalPlayer);
        return;
    }
    Send(std::string(prefix) + std::to_string(pawn->PlayerID()) + std::string(suffix));
}

// Sends one separate command per player, not one for the group: players 3 and 7 with "/sv_god "
// and " true" produce "/sv_god 3 true" and "/sv_god 7 true". Empty entries in the list are
// skipped, and a missing client service means nothing is sent.
void SkyrendDebugScripter::SendEveryone(std::string_view prefix, std::string_view suffix) {
    if (!ClientService) return;
    for (const game::PlayerEntity* player : ClientService->Players())
        if (player != nullptr)
            Send(std::string(prefix) + std::to_string(player->PlayerID) + std::string(suffix));
}

double SkyrendDebugScripter::NextRandom() const {
    // A supplied source takes the place of the generator and is clamped, so it may return exactly
    // 1.0. The built-in generator stays below 1.0 and is seeded once per thread.
    if (Random) return std::clamp(Random(), 0.0, 1.0);
    static thread_local std::mt19937 engine{std::random_device{}()};
    return std::uniform_real_distribution<double>(0.0, 1.0)(engine);
}

std::size_t SkyrendDebugScripter::PickIndex(double random, std::size_t count) {
    const auto index =
        static_cast<std::size_t>(std::floor(std::clamp(random, 0.0, 1.0) * static_cast<double>(count)));
    // Only a random value of exactly 1.0 needs this: with 4 entries it gives 4, one past the end,
    // and is brought back to 3.
    return std::min(index, count - 1);
}

std::string SkyrendDebugScripter::RecordingName(const std::tm& local) {
    std::ostringstream text;
    // The seconds are written as a plain number without a leading zero, unlike the other parts: a
    // recording begun at 14:07:09 has a name ending in "14-07-9".
    text << "Recording-" << std::put_time(&local, "%Y-%m-%d_%H-%M-") << local.tm_sec;
    return text.str();
}

// ---- Gameplay ---------------------------------------------------------------------------------------

void SkyrendDebugScripter::DeclareGameplay() {
    // Three small helpers cover the common button shapes: a fixed command, one about the local
    // player, and one repeated for every player. The texts are moved into the handler, which
    // outlives both the helper call and this method.
    const auto send = [this](const char* name, std::string text) {
        Button(name, "Gameplay", [this, text = std::move(text)] { Send(text); });
    };
    // The suffix may be left out for commands that end with the player id, as in "/sv_kill 7".
    const auto local = [this](const char* name, std::string prefix, std::string suffix = {}) {
        Button(name, "Gameplay",
               [this, prefix = std::move(prefix), suffix = std::move(suffix)] { SendLocal(prefix, suffix); });
    };
    const auto everyone = [this](const char* name, std::string prefix, std::string suffix = {}) {
        Button(name, "Gameplay", [this, prefix = std::move(prefix), suffix = std::move(suffix)] {
            SendEveryone(prefix, suffix);
        });
    };
    send("PauseGame", "/sv_pause");
    send("ResumeGame", "/sv_resume");
    Button("Disconnect", "Gameplay", [this] {
        if (VireoService) VireoService->Disconnect();
    });
    // Raises the failure signal on this client with a timed-out status, so its listeners can be
    // exercised without waiting for a real timeout. The handler itself does not close the
    // connection.
    Button("ServerTimeOut", "Gameplay", [this] {
        if (ConnectionFailedSignal)
            ConnectionFailedSignal->Fire(vireo::ConnectionStatus::TimedOut, "Connection timed out");
    });
    Button("ShowGameplayUIState", "Gameplay", [this] {
        if (Overlay) Overlay->ShowGameplayUIState();
    });
    Button("HideOverly", "Gameplay", [this] {
        if (Overlay) Overlay->Hide();
    });
    send("StartGame", "/sv_start_game");
    send("EndGame", "/sv_end_game");
    send("SpectateGame", "/cl_request_spectate");
    // The amount is in seconds, as the one-minute buttons show, so this adds 24 hours to the
    // clock; it does not switch the limit off.
    send("NoTimeLimit", "/sv_add_time 86400");
    send("AddOneMinute", "/sv_add_time 60");
    send("RemoveOneMinute", "/sv_add_time -60");
    send("NoGameDisconnect", "/sv_idle_time 86400");
    Button("TenSecondsLeft", "Gameplay", [this] { TenSecondsLeft(); });
    send("ForceJetpackDeath", "/sv_force_jetpackdeath");
    local("FireFuelCells", "/sv_fire_fuel_cells ");
    send("ResetScore", "/sv_set_scores 0 0");
    send("RemoveAllBots", "/sv_remove_bot 100");
    send("AddOneBot", "/sv_add_bot 1");
    send("FillBots", "/sv_add_bot 100");
    local("GiveXP", "/sv_give_xp ", " 50");
    Button("RefreshSecondaryCooldown", "Gameplay", [this] {
        // SendLocal would also notice a missing pawn, but it does not report that back. Checking
        // here keeps the gauge from being filled when no command went out.
        if (LocalPawn() == nullptr) {
            Log(NoLocalPlayer);
            return;
        }
        SendLocal("/sv_refresh_secondary ");
        // Fills the gauge on this client straight away. The HUD is looked up at each press and may
        // be absent from the open scenes.
        if (const auto hud = FromScenes<hud::HUDView>()) hud->UpdateHudFillGauge(false, 1.0f);
    });
    local("FreezeInput", "/cl_freeze_input ", " true");
    local("UnfreezeInput", "/cl_freeze_input ", " false");
    everyone("GiveEveryoneXP", "/sv_give_xp ", " 100");
    Button("FuelFastRefillAll", "Gameplay", [this] {
        Send("/sv_change_fuel_delay 0");
        Send("/sv_change_fuel_regen 500");
    });
    // For player 7 this sends "/sv_change_reload_multiplier 7 .05"; the leading space in the
    // suffix separates the two arguments.
    local("QuickReload", "/sv_change_reload_multiplier ", " .05");
    // Combines commands that other buttons send singly: mode 2 as in LoadTDM, then the values of
    // NoTimeLimit, NoGameDisconnect, StillBots and FuelFastRefillAll. The texts are repeated here,
    // so a change to one of those buttons does not reach this one.
    Button("ArtTest", "Gameplay", [this] {
        Send("/sv_change_mode 2");
        Send("/sv_add_time 86400");
        Send("/sv_idle_time 86400");
        Send("/sv_bot_difficulty still");
        Send("/sv_change_fuel_delay 0");
        Send("/sv_change_fuel_regen 500");
    });
    send("StillBots", "/sv_bot_difficulty still");
    // Each call checks for the local pawn itself, so without one the same message is logged twice.
    Button("EnableGodAndQuad", "Gameplay", [this] {
        SendLocal("/sv_god ", " true");
        SendLocal("/sv_quad_dmg ", " true");
    });
    local("EnableGodMode", "/sv_god ", " true");
    local("EnableQuadDmg", "/sv_quad_dmg ", " true");
    local("DisableGodMode", "/sv_god ", " false");
    local("DisableQuadDmg", "/sv_quad_dmg ", " false");
    everyone("EveryoneGodModeEnable", "/sv_god ", " true");
    everyone("EveryoneGodModeDisable", "/sv_god ", " false");
    send("QuietBots", "/sv_bot_difficulty quiet");
    send("JumpyBots", "/sv_bot_difficulty jumping");
    send("EasyBots", "/sv_bot_difficulty easy");
    send("MediumBots", "/sv_bot_difficulty medium");
    send("HardBots", "/sv_bot_difficulty hard");
    local("BotTargetMe", "/sv_bot_target ");
    // Puts 0 where BotTargetMe puts the local player's id.
    send("BotTargetAuto", "/sv_bot_target 0");
    local("Die", "/sv_kill ");
    Button("HideGameUI", "Gameplay", [this] { HideGameUI(); });
    Button("ShowGameUI", "Gameplay", [this] { ShowGameUI(); });
    Button("HidePlayerUI", "Gameplay", [this] {
        // The client service returns only the pawn interface, while the UI calls belong to
        // PawnFacade. The cast gives null for a missing pawn and for any other pawn type, and then
        // the press does nothing.
        if (auto* pawn = dynamic_cast<presentation::PawnFacade*>(LocalPawn())) pawn->HidePlayerUI();
    });
    Button("ShowPlayerUI", "Gameplay", [this] {
        if (auto* pawn = dynamic_cast<presentation::PawnFacade*>(LocalPawn())) pawn->ShowPlayerUI();
    });
    local("SetInvisible", "/sv_set_invisible ");
}

// Sends the difference that brings the clock to ten seconds, since the command adds time and does
// not set it. With 95.5 s left it sends "/sv_add_time -85.5"; with 4 s left it sends 6 and so
// lengthens the match.
void SkyrendDebugScripter::TenSecondsLeft() {
    // Left empty when no timer can be read, which keeps "no game" apart from a timer standing at
    // 0.
    std::optional<double> left;
    // A supplied function takes precedence over the running game, so the game core is not
    // consulted at all when it is set.
    if (SecondsLeft) {
        left = SecondsLeft();
    } else {
        game::SkyrendGameCore* core = ClientService ? ClientService->GameInstance() : nullptr;
        if (const game::IGameMode* mode = core != nullptr ? core->GameMode() : nullptr)
            left = mode->GameTimer();
    }
    if (!left) {
        Log("Cannot execute this cheat without a running game.");
        return;
    }
    std::ostringstream amount;
    // The stream's default of six digits would round a long remainder: -1224.5678 would be sent as
    // -1224.57.
    amount << std::setprecision(15) << (10.0 - *left);
    Send("/sv_add_time " + amount.str());
}

// Switches off the objects of all found cameras except the two tagged ones that render the match,
// then the two overlay views. The views' objects are remembered so that ShowGameUI can switch the
// same ones back on.
void SkyrendDebugScripter::HideGameUI() {
    for (engine::Camera* camera : engine::FindObjectsOfType<engine::Camera>()) {
        engine::GameObject& object = camera->GetGameObject();
        if (object.CompareTag("MainCamera") || object.CompareTag("PostProcessCamera")) continue;
        object.SetActive(false);
    }
    if (auto* cozy = engine::FindObjectOfType<hud::CozyBarView>()) {
        // Stored only when the view is found, so a second press that finds nothing keeps the
        // object remembered from the first.
        _hiddenCozy = &cozy->GetGameObject();
        _hiddenCozy->SetActive(false);
    }
    if (auto* spectate = engine::FindObjectOfType<hud::SpectateTextView>()) {
        _hiddenSpectateText = &spectate->GetGameObject();
        _hiddenSpectateText->SetActive(false);
    }
}

// Goes through all game objects for cameras, using the same two tag exceptions as HideGameUI. No
// list of hidden cameras is kept, so a camera object that was already inactive before hiding is
// switched on as well.
void SkyrendDebugScripter::ShowGameUI() {
    for (engine::GameObject* object : engine::GameObject::All()) {
        if (object->GetComponent<engine::Camera>() == nullptr) continue;
        if (object->CompareTag("MainCamera") || object->CompareTag("PostProcessCamera")) continue;
        object->SetActive(true);
    }
    // The remembered objects may have been destroyed since they were hidden, for instance with
    // their scene, so they are checked before use.
    if (engine::IsAlive(_hiddenCozy)) _hiddenCozy->SetActive(true);
    if (engine::IsAlive(_hiddenSpectateText)) _hiddenSpectateText->SetActive(true);
}

// ---- Modes, Maps, Medals, Perks, Weapons ------------------------------------------------------------

void SkyrendDebugScripter::DeclareModesAndMaps() {
    // The mode numbers do not follow the button order: LoadTDM comes first and sends 2, LoadFFA
    // sends 1. Each handler takes its own copy of the number because the list exists only during
    // this loop.
    for (const Named mode :
         {Named{"LoadTDM", 2}, Named{"LoadFFA", 1}, Named{"LoadBattleBall", 3}, Named{"LoadFuelFrenzy", 4}})
        Button(mode.Name, "Modes", [this, id = mode.ID] { Send("/sv_change_mode " + std::to_string(id)); });
    // Maps have their own numbering, separate from the modes: 2 is LoadTemple here and LoadTDM
    // above. The numbers have a gap at 7.
    for (const Named map :
         {Named{"LoadMagma", 1}, Named{"LoadTemple", 2}, Named{"LoadSnowbase", 4}, Named{"LoadMoon", 8},
          Named{"LoadCanyon", 3}, Named{"LoadDistrict", 5}, Named{"LoadBeach", 6}, Named{"LoadFactory", 9},
          Named{"LoadLaboratory", 10}, Named{"LoadDunes", 11}, Named{"LoadCauldron", 12}})
        Button(map.Name, "Maps", [this, id = map.ID] { Send("/sv_change_map " + std::to_string(id)); });
}

void SkyrendDebugScripter::DeclareMedals() {
    for (const Named medal : Medals) Button(medal.Name, "Medals", [this, id = medal.ID] { GiveMedal(id); });
}

// The player comes first and the medal second: GiveMVP for player 7 sends "/sv_give_medal 7 39".
void SkyrendDebugScripter::GiveMedal(int medalID) {
    SendLocal("/sv_give_medal ", " " + std::to_string(medalID));
}

void SkyrendDebugScripter::DeclarePerks() {
    Button("ResetPerkCharge", "Perks", [this] { SendLocal("/sv_reset_perk_charge "); });
    Button("TierPerkCharge", "Perks", [this] { SendLocal("/sv_tier_perk_charge "); });
    Button("MaxPerkCharge", "Perks", [this] { SendLocal("/sv_max_perk_charge "); });
    // Declared with the perks but listed under "Gameplay", like the other buttons that affect
    // every player's charge or XP.
    Button("GiveEveryonePerkCharge", "Gameplay", [this] { SendEveryone("/sv_max_perk_charge "); });
    for (const Named perk : OwnPerks) Button(perk.Name, "Perks", [this, id = perk.ID] { ChangePerk(id); });
    for (const Named perk : EveryonePerks)
        Button(perk.Name, "Perks", [this, id = perk.ID] { GiveEveryonePerk(id); });
}

// The perk number follows the player id: CloakRing for player 7 sends "/sv_change_perk 7 16".
void SkyrendDebugScripter::ChangePerk(int perkType) {
    SendLocal("/sv_change_perk ", " " + std::to_string(perkType));
}

// Sends the same command as ChangePerk, once for each player in the match, and needs no local
// pawn.
void SkyrendDebugScripter::GiveEveryonePerk(int perkType) {
    SendEveryone("/sv_change_perk ", " " + std::to_string(perkType));
}

void SkyrendDebugScripter::DeclareWeapons() {
    // Spans let two tables of different lengths share one loop. For each table all the "Give"
    // buttons come first and then all the "GiveEveryone" ones, so the guns are complete before the
    // secondaries begin.
    for (const auto& list : {std::span<const Named>(Guns), std::span<const Named>(Secondaries)}) {
        for (const Named weapon : list)
            Button(std::string("Give") + weapon.Name, "Weapons", [this, id = weapon.ID] { GiveWeapon(id); });
        for (const Named weapon : list)
            Button(std::string("GiveEveryone") + weapon.Name, "Weapons",
                   [this, id = weapon.ID] { GiveEveryoneWeapon(id); });
    }
}

void SkyrendDebugScripter::GiveWeapon(int id) {
    // Checked before anything else so that the projectile is not loaded for a weapon that was
    // never asked for.
    if (LocalPawn() == nullptr) {
        Log(NoLocalPlayer);
        return;
    }
    SendLocal("/sv_give_weapon ", " " + std::to_string(id));
    // The same weapon id also goes to this client's projectile pool. GiveEveryoneWeapon sends only
    // the commands and leaves the pool alone.
    if (ProjectilePool) ProjectilePool->LoadProjectile(id);
}

void SkyrendDebugScripter::GiveEveryoneWeapon(int id) {
    SendEveryone("/sv_give_weapon ", " " + std::to_string(id));
}

// ---- Tools ------------------------------------------------------------------------------------------

void SkyrendDebugScripter::ShowFPS() {
    if (!FPSMenu) return;
    // Acts as a toggle. Hiding is done on the panel directly, but opening goes through OpenMenu.
    if (FPSMenu->Visible()) {
        FPSMenu->Display(false);
    } else {
        OpenMenu(*FPSMenu);
    }
}

// Gives this client a new test identity and then reloads. The prefix and the device id type are
// set before the signal fires so that they are in place when its listeners run.
void SkyrendDebugScripter::CreateNewAccount() {
    if (TestAccountSettings) {
        // Drops the first ten characters: the eight-digit group, its hyphen and one more digit.
        // The remaining 26 characters are random apart from three hyphens.
        TestAccountSettings->SetUniqueAccountPrefix(NewGuid().substr(10));
        TestAccountSettings->SetDeviceIDType(app::DeviceIDType::TestUniqueID);
    }
    if (ApplicationReloadSignal) ApplicationReloadSignal->Fire();
}

void SkyrendDebugScripter::DeclareTools() {
    // Covers the replay calls that take no arguments. The member pointer is applied to the raw
    // pointer because shared_ptr has no ->* operator, and the service is read at the press, not
    // here.
    const auto replay = [this](const char* name, void (online::ISkyrendClientService::*operation)()) {
        Button(name, "Tools", [this, operation] {
            if (ClientService) (ClientService.get()->*operation)();
        });
    };
    Button("FailNextWebRequest", "Tools", [this] {
        if (ApiService) ApiService->SetDebugFailNextRequest(true);
        Log("The next API call will auto-fail");
    });
    Button("StartRecording", "Tools", [this] {
        if (ClientService)
            ClientService->BeginRecording(RecordingName(LocalTime ? LocalTime() : SystemLocalTime()));
    });
    replay("EndRecording", &online::ISkyrendClientService::EndRecording);
    replay("PlayLastRecording", &online::ISkyrendClientService::PlayLastRecording);
    Button("PauseReplay", "Tools", [this] {
        if (ClientService) ClientService->SetReplayPause(true);
    });
    Button("UnpauseReplay", "Tools", [this] {
        if (ClientService) ClientService->SetReplayPause(false);
    });
    for (const auto& [name, seconds, forward] :
         {std::tuple{"FastForward1s", 1.0f, true}, std::tuple{"FastForward10s", 10.0f, true},
          std::tuple{"Rewind1s", 1.0f, false}, std::tuple{"Rewind10s", 10.0f, false}}) {
        // The values are copied into the handler because the bindings refer to a temporary list
        // that is gone once the loop ends. Rewinding also uses a positive number, so Rewind10s
        // calls RewindReplay with 10.
        Button(name, "Tools", [this, seconds = seconds, forward = forward] {
            if (!ClientService) return;
            if (forward) {
                ClientService->FastForwardReplay(seconds);
            } else {
                ClientService->RewindReplay(seconds);
            }
        });
    }
    Button("WhatPlatformEnv", "Tools", [this] {
        if (Overlay && ClientAPIService)
            Overlay->ShowText(ClientAPIService->PlatformURL() + "\n" + ClientAPIService->CDNURL());
    });
    // One press flips two things: the panel's visibility and the measuring flag. From hidden and
    // idle, the first press opens the panel and starts measuring, and the second hides it and
    // stops.
    Button("CalculateAvgFPS", "Tools", [this] {
        ShowFPS();
        if (FPSMenu) FPSMenu->SetCalculateAvgFPS(!FPSMenu->CalculateAvgFPS());
    });
    Button("ShowFPS", "Tools", [this] { ShowFPS(); });
    Button("ShowAlias", "Tools", [this] {
        if (Overlay) Overlay->ShowAlias();
    });
    Button("ToggleVersionNumber", "Tools", [this] {
        if (Overlay) Overlay->ToggleVersionText();
    });
    Button("PhoneUIDetails", "Tools", [this] {
        const engine::Rect safe = engine::Screen::SafeArea();
        // The rectangle is formatted into one string first, so that it fills a single placeholder
        // in the log line.
        std::ostringstream rect;
        rect << "(x:" << safe.x << ", y:" << safe.y << ", width:" << safe.width << ", height:" << safe.height
             << ")";
        if (Logger)
            Logger->Log("Safe Area: :{0}\r\n Screen Size: {1}:{2}", rect.str(), engine::Screen::Width(),
                        engine::Screen::Height());
    });
    Button("VerboseSockets", "Tools", [this] {
        // Only a development build raises the transports' log level; their lines stay redacted.
        if (!VerboseSockets) return;
        Log("Verbose sockets are now on");
        VerboseSockets();
    });
    Button("VerboseAnalytics", "Tools", [this] {
        Log("Verbose analytics is now on");
        if (BuildSettings && BuildSettings->FeatureSettings)
            BuildSettings->FeatureSettings->VerboseAnalytics = true;
    });
    // Only sends the pause notification through the engine, so the handlers can be tried without
    // leaving the application. Nothing happens when no engine is current.
    Button("SimulatePause", "Tools", [] {
        if (engine::Engine* engine = engine::Engine::Current()) engine->SendApplicationPause(true);
    });
    Button("SimulateResume", "Tools", [] {
        if (engine::Engine* engine = engine::Engine::Current()) engine->SendApplicationPause(false);
    });
}

// ---- FTUE, Trails, Bounties, Menus, Squads ----------------------------------------------------------

void SkyrendDebugScripter::DeclareClientButtons() {
    Button("EnableAllTutorials", "FTUE", [this] { Tutorials(true); });
    Button("IgnoreTutorialPreConditions", "FTUE", [this] { Tutorials(false); });
    Button("ClearTutorialProgress", "FTUE", [this] { ClearTutorialProgress(); });
    for (const Named trail : Trails)
        Button(trail.Name, "Trails", [this, id = trail.ID] { UpdateHRTrail(id); });

    // A fixed weapon id, handed to the overload that opens the reward for one given mod; the next
    // button picks the mod at random.
    Button("OpenChromaDovaviduzBounty", "Bounties", [this] { OpenModBounty(1730); });
    Button("OpenModBounty", "Bounties", [this] { OpenModBounty(); });
    // Here 2 is a weapon type, used to look up the type row, and not a mod's weapon id as in the
    // button two lines above.
    Button("OpenDovaviduzBlueprintBounty", "Bounties", [this] { OpenWeaponBlueprintBounty(2); });
    Button("OpenWeaponBlueprintBounty", "Bounties", [this] {
        // The decltype only names the vector type for the empty case. Its operand is never
        // evaluated, so a null DataService is not touched there. An empty list makes the press do
        // nothing.
        const auto types =
            DataService ? Rows(DataService->WeaponTypes()) : decltype(Rows(DataService->WeaponTypes())){};
        if (!types.empty()) OpenWeaponBlueprintBounty(types[PickIndex(NextRandom(), types.size())]->ID);
    });
    Button("OpenPerkBlueprintBounty", "Bounties", [this] { OpenPerkBlueprintBounty(); });
    Button("OpenBadgeBounty", "Bounties", [this] { OpenBadgeBounty(); });
    Button("CompleteDovaviduzBlueprint", "Bounties", [this] { CompleteWeaponBlueprint(2); });
    Button("CompleteWeaponBlueprint", "Bounties", [this] {
        const auto types =
            DataService ? Rows(DataService->WeaponTypes()) : decltype(Rows(DataService->WeaponTypes())){};
        if (!types.empty()) CompleteWeaponBlueprint(types[PickIndex(NextRandom(), types.size())]->ID);
    });
    Button("CompletePerkBlueprint", "Bounties", [this] { CompletePerkBlueprint(); });
    Button("ForceBounty", "Bounties", [this] { SendLocal("/sv_force_bounty "); });

    Button("RestartNewsFeedVisible", "Menus", [this] { RestartNewsFeedVisible(); });
    Button("AddAlerts", "Menus", [this] { AddAlerts(); });
    Button("ClearAlerts", "Menus", [this] { ClearAlerts(); });
    Button("TestShardFountain", "Menus", [this] { TestShardFountain(); });
    Button("ChangeLanguage", "Menus", [this] { ChangeLanguage(); });
    Button("PurchaseTestBundle", "Menus", [this] { PurchaseTestBundle(); });
    Button("ShowRewardedVideo", "Menus", [this] {
        if (AdService) AdService->ShowRewardedVideo();
    });

    // The three squad buttons differ only in the mode they pass on; FireDebugSquadChatEvent
    // decides whether anything is fired.
    Button("ClearSquadChat", "Squads",
           [this] { FireDebugSquadChatEvent(online::SquadChatDebugMode::Clear); });
    Button("TestSquadChatDupeFilter", "Squads",
           [this] { FireDebugSquadChatEvent(online::SquadChatDebugMode::DupeTest); });
    Button("StressTestSquadChat", "Squads",
           [this] { FireDebugSquadChatEvent(online::SquadChatDebugMode::StressTest); });
}

void SkyrendDebugScripter::Tutorials(bool enableAll) {
    // The service is looked up in the open scenes at each press, because it exists only while a
    // scene that contains it is loaded.
    const auto tutorials = FromScenes<ui::MenuTutorialService>();
    if (!tutorials) {
        Log("Tutorial service could not be found in this scene");
        return;
    }
    if (enableAll) {
        tutorials->DebugEnableAllTutorials();
        Log("All tutorials are enabled, ignoring server list.");
    } else {
        tutorials->DebugIgnorePreConditions();
        Log("Tutorials will ignore pre-conditions as long as you are on the right screen. Progress will "
            "still be "
            "saved.");
    }
}

void SkyrendDebugScripter::ClearTutorialProgress() {
    const auto settings = PlayerCache ? PlayerCache->GetOrCreateUserSettings() : nullptr;
    // The list is cleared before Save is called, so that the empty list is what gets stored. When
    // there are no settings to clear, Save is still called.
    if (settings) settings->CompletedTutorials.clear();
    if (UserSettingsData) UserSettingsData->Save();
    Log("Tutorial progress has been reset, you will still need to meet all pre-conditions to play them.");
}

void SkyrendDebugScripter::UpdateHRTrail(int jetTrailID) {
    // Works on the attacher that the search returns, not on every one in the scene, and does
    // nothing if there is none.
    if (auto* attacher = engine::FindObjectOfType<effects::JetTrailAttacher>())
        attacher->AttachJetTrail(jetTrailID);
}

void SkyrendDebugScripter::OpenModBounty() {
    // Only the mods are candidates, each as likely as any other; none opens nothing.
    std::vector<std::int32_t> mods;
    if (DataService)
        for (const auto& weapon : Rows(DataService->Weapons()))
            if (weapon && weapon->ID >= FirstModWeaponID) mods.push_back(weapon->ID);
    if (mods.empty()) {
        Log("No mod weapon in the static data");
        return;
    }
    // Continues in the overload that takes an id, so random and fixed mods share the same path.
    // That overload draws a second random number for the box.
    OpenModBounty(mods[PickIndex(NextRandom(), mods.size())]);
}

namespace {

// Splits the range below 1.0 into three equal parts for the rarity numbers 1, 2 and 3: 0.2 gives
// 1.6 and so 1, while 0.5 gives 2.5 and so 2.
zarvo::ItemRarity BoxRarity(double random) {
    return static_cast<zarvo::ItemRarity>(static_cast<int>(random * 3.0 + 1.0));
}

}  // namespace

// Shows the bounty screen for one mod. The reward travels through BountyOpenContext, as the screen
// request itself carries a null argument, so all four values must be set before the signal fires.
void SkyrendDebugScripter::OpenModBounty(std::int32_t weaponID) {
    const auto weapon = DataService ? DataService->GetWeapon(weaponID) : nullptr;
    // Leaves before the first setter, so an unknown id cannot leave the context half changed from
    // an earlier bounty.
    if (!weapon || !BountyOpenContext) return;
    // The box's rarity is rolled on its own and need not match the item's, which comes from the
    // static data.
    const zarvo::ItemRarity box = BoxRarity(NextRandom());
    const auto rarity = static_cast<zarvo::ItemRarity>(weapon->RarityID);
    if (Logger)
        Logger->Log("Random Mod Bounty: BoxRarity: {0} Weapon: {1} {2} ({3})", RarityName(box), weapon->Name,
                    weapon->WeaponType ? weapon->WeaponType->Name : std::string(), RarityName(rarity));
    BountyOpenContext->SetBoxRarity(box);
    BountyOpenContext->SetRewardType(ui::BountyRewardType::Mod);
    BountyOpenContext->SetRewardID(weapon->ID);
    BountyOpenContext->SetItemRarity(rarity);
    if (RequestActiveMenuSignal)
        RequestActiveMenuSignal->Fire(app::ScreenTransitionType::Push, vireo::ScreenId::BountyBoxOpen,
                                      nullptr);
}

// Follows the mod version, but a weapon type takes the fixed rarity Common, where mods, perks and
// badges use the RarityID of their row.
void SkyrendDebugScripter::OpenWeaponBlueprintBounty(int weaponTypeID) {
    const auto type = DataService ? DataService->GetWeaponType(weaponTypeID) : nullptr;
    if (!type || !BountyOpenContext) return;
    const zarvo::ItemRarity box = BoxRarity(NextRandom());
    if (Logger)
        Logger->Log("Random Weapon Blueprint Bounty: BoxRarity: {0} Weapon: {1}", RarityName(box),
                    type->Name);
    BountyOpenContext->SetBoxRarity(box);
    BountyOpenContext->SetRewardType(ui::BountyRewardType::WeaponBlueprint);
    BountyOpenContext->SetRewardID(type->ID);
    BountyOpenContext->SetItemRarity(zarvo::ItemRarity::Common);
    if (RequestActiveMenuSignal)
        RequestActiveMenuSignal->Fire(app::ScreenTransitionType::Push, vireo::ScreenId::BountyBoxOpen,
                                      nullptr);
}

void SkyrendDebugScripter::OpenPerkBlueprintBounty() {
    const auto perks = DataService ? Rows(DataService->Perks()) : std::vector<std::shared_ptr<data::Perk>>{};
    if (perks.empty() || !BountyOpenContext) return;
    // Two separate draws: the first picks the perk and the second the box. A supplied Random must
    // return its values in that order to get a chosen result.
    const auto& perk = perks[PickIndex(NextRandom(), perks.size())];
    const zarvo::ItemRarity box = BoxRarity(NextRandom());
    if (Logger)
        Logger->Log("Random Perk Blueprint Bounty: BoxRarity: {0} Perk: {1}", RarityName(box), perk->Name);
    BountyOpenContext->SetBoxRarity(box);
    BountyOpenContext->SetRewardType(ui::BountyRewardType::PerkBlueprint);
    BountyOpenContext->SetRewardID(perk->ID);
    BountyOpenContext->SetItemRarity(static_cast<zarvo::ItemRarity>(perk->RarityID));
    if (RequestActiveMenuSignal)
        RequestActiveMenuSignal->Fire(app::ScreenTransitionType::Push, vireo::ScreenId::BountyBoxOpen,
                                      nullptr);
}

// The same steps as the perk bounty, with the badge drawn first and the box second. An empty badge
// list ends it before any number is drawn.
void SkyrendDebugScripter::OpenBadgeBounty() {
    const auto badges =
        DataService ? Rows(DataService->Badges()) : std::vector<std::shared_ptr<data::Badge>>{};
    if (badges.empty() || !BountyOpenContext) return;
    const auto& badge = badges[PickIndex(NextRandom(), badges.size())];
    const zarvo::ItemRarity box = BoxRarity(NextRandom());
    if (Logger)
        Logger->Log("Random Badge Blueprint Bounty: BoxRarity: {0} Badge: {1}", RarityName(box), badge->Name);
    BountyOpenContext->SetBoxRarity(box);
    BountyOpenContext->SetRewardType(ui::BountyRewardType::Badge);
    BountyOpenContext->SetRewardID(badge->ID);
    BountyOpenContext->SetItemRarity(static_cast<zarvo::ItemRarity>(badge->RarityID));
    if (RequestActiveMenuSignal)
        RequestActiveMenuSignal->Fire(app::ScreenTransitionType::Push, vireo::ScreenId::BountyBoxOpen,
                                      nullptr);
}

// Passes the id on without looking it up in the static data, so the caller must give a valid
// weapon type. This context needs no box or item rarity, only the reward's type and id.
void SkyrendDebugScripter::CompleteWeaponBlueprint(int weaponTypeID) {
    if (!BlueprintCompleteContext) return;
    BlueprintCompleteContext->SetRewardType(ui::BountyRewardType::WeaponBlueprint);
    BlueprintCompleteContext->SetRewardID(weaponTypeID);
    if (RequestActiveMenuSignal)
        RequestActiveMenuSignal->Fire(app::ScreenTransitionType::Push, vireo::ScreenId::BlueprintComplete,
                                      nullptr);
}

void SkyrendDebugScripter::CompletePerkBlueprint() {
    const auto perks = DataService ? Rows(DataService->Perks()) : std::vector<std::shared_ptr<data::Perk>>{};
    // The list is checked first because PickIndex needs at least one entry.
    if (perks.empty() || !BlueprintCompleteContext) return;
    BlueprintCompleteContext->SetRewardType(ui::BountyRewardType::PerkBlueprint);
    BlueprintCompleteContext->SetRewardID(perks[PickIndex(NextRandom(), perks.size())]->ID);
    if (RequestActiveMenuSignal)
        RequestActiveMenuSignal->Fire(app::ScreenTransitionType::Push, vireo::ScreenId::BlueprintComplete,
                                      nullptr);
}

void SkyrendDebugScripter::RestartNewsFeedVisible() {
    const auto user = PlayerCache ? PlayerCache->UserData : nullptr;
    if (!user || !user->Preferences) return;
    // The change is made in the cached preferences before they are saved, so it holds on this
    // client whatever the reply is; the callback ignores the response.
    user->Preferences->LastViewedNewsID = 0;
    if (ClientAPIService)
        ClientAPIService->SaveUserPreferences(user->Preferences, [](const data::Response&) {});
}

void SkyrendDebugScripter::AddAlerts() {
    if (!AlertService) return;
    // The check runs again before each entry, so alerts left from an earlier press are passed
    // over, and so is a pair that the table repeats, such as weapon 1024, once it is present.
    for (const auto& [type, id] : TestAlerts)
        if (!AlertService->HasAlert(type, id)) AlertService->AddAlert(type, id);
}

void SkyrendDebugScripter::ClearAlerts() {
    const auto user = PlayerCache ? PlayerCache->UserData : nullptr;
    if (!user || !user->Preferences) return;
    // Empties the list of each alert type but keeps the types as keys. The preferences are then
    // saved as a whole.
    for (auto& [type, ids] : user->Preferences->Alerts) ids.clear();
    if (ClientAPIService)
        ClientAPIService->SaveUserPreferences(user->Preferences, [](const data::Response&) {});
}

// Raises the cached profile and the accrued totals by the same amounts, 1 valor and 10 shards, so
// the two stay in step. Nothing is saved from here, and either part is skipped if it is missing.
void SkyrendDebugScripter::TestShardFountain() {
    const auto user = PlayerCache ? PlayerCache->UserData : nullptr;
    if (user && user->Profile) {
        user->Profile->Valor += 1;
        user->Profile->Shards += 10;
    }
    if (AccruedPlayerStats) {
        AccruedPlayerStats->AccruedValor += 1;
        AccruedPlayerStats->AccruedShards += 10;
    }
}

// Builds a bundle from the settings asset, or returns null when the pack type or the item list has
// the wrong form. A field of the wrong type inside an item makes the JSON library throw instead,
// which PurchaseTestBundle catches.
std::shared_ptr<data::StoreBundleData> SkyrendDebugScripter::SimulatedBundle(const nlohmann::json& asset) {
    if (!asset.is_object() || !asset.contains("_packType") || !asset["_packType"].is_number_integer())
        return nullptr;
    // Indexed by the pack type, which is why it must be from 0 to 3: type 0 gives bundle 1 and
    // type 2 gives bundle 36.
    static constexpr std::int32_t IDs[] = {1, 35, 36, 37};
    const int pack = asset["_packType"].get<int>();
    if (pack < 0 || pack > 3) return nullptr;
    auto bundle = std::make_shared<data::StoreBundleData>();
    bundle->IsSimulatedBundle = true;
    bundle->ID = IDs[pack];
    // A missing item list counts as an empty one and gives a bundle without items, while a value
    // that is not a list rejects the asset. Missing numbers within an item become 0.
    const nlohmann::json items = asset.value("_bundleItems", nlohmann::json::array());
    if (!items.is_array()) return nullptr;
    for (const nlohmann::json& entry : items) {
        if (!entry.is_object()) return nullptr;
        data::StoreBundleItemData item;
        item.Amount = entry.value("_amount", 0);
        item.ItemID = entry.value("_id", 0);
        item.ItemTypeID = entry.value("_type", 0);
        bundle->Items.push_back(item);
    }
    return bundle;
}

void SkyrendDebugScripter::PurchaseTestBundle() {
    const std::optional<nlohmann::json> asset = engine::Resources::LoadJson(BundleSimulatorSettingsPath);
    std::shared_ptr<data::StoreBundleData> bundle;
    try {
        // A missing file, a rejected form and a thrown conversion error all end as a null bundle,
        // so a single log message and return below covers them.
        bundle = asset ? SimulatedBundle(*asset) : nullptr;
    } catch (const nlohmann::json::exception&) {
        bundle = nullptr;
    }
    if (!bundle) {
        if (Logger)
            Logger->LogError("The simulated bundle settings at {0} do not read",
                             std::string(BundleSimulatorSettingsPath));
        return;
    }
    // Kept in a member because the signal receives its address; a local variable would be gone
    // once this method returned.
    _confirmation = {bundle, false};
    if (RequestActiveMenuSignal)
        RequestActiveMenuSignal->Fire(app::ScreenTransitionType::Push, vireo::ScreenId::PurchaseConfirmation,
                                      &_confirmation);
}

// Moves to the next language in the list and from the last back to the first: with three
// languages, the third is followed by the first. If the current language is not in the list, or
// the list is empty, nothing changes.
void SkyrendDebugScripter::ChangeLanguage() {
    if (!Languages) return;
    const std::vector<std::string> languages = Languages->GetLanguages();
    const auto current = std::find(languages.begin(), languages.end(), Languages->CurrentLanguage());
    if (current == languages.end()) return;
    const auto next = std::next(current) == languages.end() ? languages.begin() : std::next(current);
    Languages->SetCurrentLanguage(*next);
    Log("Language set to " + *next);
}

void SkyrendDebugScripter::FireDebugSquadChatEvent(online::SquadChatDebugMode mode) {
    // A supplied PartyConnected replaces the party service's own answer completely. Without it, a
    // missing service counts as not connected, and then no event is fired.
    const bool connected = PartyConnected ? PartyConnected() : (PartyService && PartyService->IsConnected());
    if (connected && ClearSquadChatSignal) ClearSquadChatSignal->Fire(mode);
}

}  // namespace skyrend::devtools
