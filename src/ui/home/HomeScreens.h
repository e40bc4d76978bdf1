#pragma once
// The play flow's screens: the home screen (HomeView: the meters, the action bar and the navigation
// buttons around the pilot's stage), the play-mode screen (PlayModeMenu: one card per mode with the stored
// choice), the local game screen (LoopbackMenu: arena, game mode and match settings for a match on the
// in-process server) with its match settings panel (DynamicSessionParametersView over MatchSettingsEditor)
// and the two-state ToggleButton.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "data/caches/PlayModeType.h"
#include "engine/Coroutine.h"
#include "engine/Event.h"
#include "engine/Routine.h"
#include "foundation/di/ZarvoBehaviour.h"
#include "ui/home/MatchSettings.h"
#include "ui/menus/MenuView.h"

namespace engine {
class GameObject;
}
namespace engine::ui {
class Button;
class Text;
}  // namespace engine::ui
namespace zarvo {
class ILocalization;
class IZarvoLog;
}  // namespace zarvo
namespace skyrend::data {
struct AccruedPlayerStats;
class BuildSettings;
class ClientAPIService;
class IDataService;
class PlayerCache;
class ServerTime;
struct GameMode;
struct UserData;
}  // namespace skyrend::data
namespace skyrend::online {
class MatcherStateChangedSignal;
class PartyService;
enum class MatcherState : std::int32_t;
}  // namespace skyrend::online
namespace skyrend::app {
class MessageBox;
}
namespace skyrend::hud {
class SceneCoinFountains;
}
namespace skyrend::presentation {
class ParticleAttractor;
}

namespace skyrend::ui {

struct ValorRoadContext;

class HomeActionView;
class IteratingListView;
class MenuPilotStage;
class PartyDisplayView;
class PlayShardView;
class ShardMeter;
class ValorView;

// The primary weapon of the menu loadout at `index`; weapon 0 without loadouts or for an index outside them.
std::int32_t MenuLoadoutWeapon(const data::UserData* userData, int index);

class HomeView : public MenuView {
public:
    // Designer data; each may be unset.
    ShardMeter* _shardMeter = nullptr;
    PlayShardView* _playShardView = nullptr;
    HomeActionView* _actionView = nullptr;
    ValorView* _valorView = nullptr;
    // The navigation buttons to the news feed, the how-to-play and about pop-ups and the community page,
    // with the news button's new-item mark and the sound they play.
    engine::ui::Button* _newsFeedButton = nullptr;
    engine::GameObject* _newsFeedAlert = nullptr;
    engine::ui::Button* _howToPlayButton = nullptr;
    engine::ui::Button* _aboutButton = nullptr;
    engine::ui::Button* _discordButton = nullptr;
    std::function<void()> _generalButtonPressed;
    // The community page (a content setting); only an http or https address is opened.
    std::string DiscordURL;
    // The pop-up layer's openers and the system browser; any may be missing.
    std::function<void()> OpenNewsFeed;
    std::function<void()> OpenHowToPlay;
    std::function<void()> OpenAbout;
    std::function<void(const std::string&)> OpenAddress;
    // Asks the backend for the news; `answered` runs on the main thread once the static data holds a
    // successful answer (with false for a failed one). May be missing.
    std::function<void(std::function<void(bool success)> answered)> RequestNews;
    static std::function<void(std::function<void(bool)>)> NewsThrough(
        std::weak_ptr<data::ClientAPIService> api);
    bool NewsPending() const { return _newsPending; }
    // The squad display, whose members take off and land with the pilot; may be unset.
    PartyDisplayView* _partyDisplayView = nullptr;
    // The pilot's take-off (matchmaking found a server) and landing (back on this screen) sounds.
    std::function<void()> _characterTakeoffEvent;
    std::function<void()> _characterLandingEvent;
    std::shared_ptr<online::MatcherStateChangedSignal> MatcherStateChangedSignal;
    // The menus' pilot stage; none without one.
    std::function<MenuPilotStage*()> PilotStage;
    // The pilot has taken off and lands on the next return to this screen.
    bool PilotTookOff() const noexcept { return !_skipLandAnimation; }
    void OnMatcherStateChanged(online::MatcherState state);
    // The quit request on back: its sound, the box it asks in and what its confirmation does.
    std::function<void()> _quitButtonPressed;
    std::shared_ptr<app::MessageBox> MessageBox;
    std::function<void()> QuitApplication;
    // Injected.
    std::shared_ptr<data::PlayerCache> PlayerCache;
    std::shared_ptr<data::IDataService> DataService;
    std::shared_ptr<data::AccruedPlayerStats> AccruedPlayerStats;
    // How the road screens scroll on their next visit; the valor meter's press opens the road afresh.
    std::shared_ptr<ValorRoadContext> RoadContext;
    std::shared_ptr<zarvo::ILocalization> Localization;
    std::shared_ptr<hud::SceneCoinFountains> CoinFountainFactory;
    // Where earned valor starts its fountain (by the pilot) and where challenge shards start theirs; each may
    // be unset (no valor fountain; challenge shards start at the play shards).
    engine::GameObject* _valorFountainSource = nullptr;
    engine::GameObject* _challengeShardFountainSource = nullptr;

    // When false the end of the home events starts no fountains (a tutorial plays them itself); back to true
    // whenever the screen is left.
    bool AutoPlayFountains = true;

    // The menu loadout shown on the pilot (a random one of the first three, chosen once) and its weapon.
    int MenuLoadoutIndex() const noexcept { return _loadoutIndex; }
    std::int32_t MenuWeaponID() const;
    // Run once the home events have shown all their pop-ups: plays the valor then the shard fountain of the
    // unshown earnings (unless AutoPlayFountains is off) and consumes the earnings.
    void OnHomeMenuEventsFinished();
    // Flies the earnings to their meter, which counts up at the first arrival; ends once every particle has
    // arrived (at once for nothing earned or a missing source or meter).
    engine::Routine PlayValorFountain(std::int32_t valorAccrued, std::int32_t oldHighestValor);
    engine::Routine PlayShardFountain(std::int32_t shardsAccrued);
    engine::Routine DoFountainAnimations(std::int32_t valorAccrued, std::int32_t shardsAccrued,
                                         std::int32_t oldHighestValor);
    bool FountainsPlaying() const { return _fountains.has_value() && _fountains->IsRunning(); }
    // The data service holds news whose first entry has a text or a picture.
    bool HasNews() const;

    void OnNewsFeedButtonPressed();
    void OnHowToPlayButtonPressed();
    void OnAboutButtonPressed();
    void OnDiscordButtonPressed();
    // The quit request: a confirm/cancel box whose confirmation quits.
    void OnBackButtonPressed() override;

protected:
    void Awake() override;
    void OnDestroy() override;
    void Initialize() override;
    void OnMenuActive() override;
    void OnMenuTransitionIn(const void* menuContext) override;
    void OnMenuTransitionOut() override;
    void OnMenuTransitionFromBackground() override;

private:
    // Lands the pilot (and the squad) after a take-off.
    void LandAfterTakeoff();
    // The news button shows exactly while there is news.
    void RefreshNewsButton();
    // Asks for the news unless a request runs or one was answered.
    void RequestNewsOnce();

    std::vector<std::pair<engine::ui::Button*, engine::EventToken>> _navClicks;
    // False after a take-off until the pilot has landed again (the stage lands it on its first showing).
    bool _skipLandAnimation = true;
    bool _listeningToMatcher = false;
    bool _linksShown = false;
    bool _newsPending = false;
    bool _newsReceived = false;
    std::shared_ptr<int> _alive = std::make_shared<int>(0);
    std::mt19937 _random{std::random_device{}()};
    int _loadoutIndex = -1;
    // A fountain of the type from `source` to `destination`; false when it could not start.
    bool StartFountain(engine::GameObject* source, engine::Transform* destination, std::int32_t amount,
                       bool valor);
    void StopFountains();
    void OnValorFountainHit(presentation::ParticleAttractor*) { _isValorFountainHittingDestination = true; }
    void OnValorFountainComplete(presentation::ParticleAttractor*) { _isValorFountainComplete = true; }
    void OnShardFountainHit(presentation::ParticleAttractor*) { _isShardFountainHittingDestination = true; }
    void OnShardFountainComplete(presentation::ParticleAttractor*) { _isShardFountainComplete = true; }

    std::int32_t _valorAccrued = 0;
    std::int32_t _shardsAccrued = 0;
    bool _isChallengeShards = false;
    bool _isValorFountainHittingDestination = false;
    bool _isValorFountainComplete = false;
    bool _isShardFountainHittingDestination = false;
    bool _isShardFountainComplete = false;
    std::optional<engine::Coroutine> _fountains;
};

class ToggleButton : public zarvo::ZarvoBehaviour {
public:
    // Designer data: the button clicked and the mark shown while toggled.
    engine::ui::Button* _button = nullptr;
    engine::GameObject* _mark = nullptr;
    bool _isToggled = true;
    bool _isInteractable = true;

    bool IsToggled() const noexcept { return _isToggled; }
    void SetToggle(bool isToggled);
    void SetInteractable(bool isInteractable);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    engine::EventToken _click = 0;
};

class DynamicSessionParametersView : public zarvo::ZarvoBehaviour {
public:
    // Designer data.
    IteratingListView* _durationView = nullptr;
    IteratingListView* _powerupView = nullptr;
    IteratingListView* _objectiveView = nullptr;
    IteratingListView* _fuelCapView = nullptr;
    IteratingListView* _mutatorView = nullptr;
    engine::ui::Text* _objectiveText = nullptr;
    ToggleButton* _fillBotsButton = nullptr;
    ToggleButton* _pauseOnDisconnectButton = nullptr;
    // Made by the builder.
    std::unique_ptr<MatchSettingsEditor> Editor;

    void SetMutators(const std::vector<std::shared_ptr<const data::Mutator>>& mutators);
    void SetDefaultSessionParameters(const data::GameMode* mode);
    // Shows the choices of a stored record (as StoreParameters writes it) over the current ones.
    void RestoreParameters(const nlohmann::json& record);
    void SetInteractable(bool isInteractable);
    // The pickers' choices as the record the match server applies.
    game::DynamicSessionParameters Parameters() const;

protected:
    void Awake() override;

private:
    void ShowEditor();
};

class LoopbackMenu : public MenuView {
public:
    // What a stale stored choice falls back to.
    static constexpr std::int32_t DefaultGameModeID = 2;
    static constexpr std::int32_t DefaultMapID = 1;

    // Designer data.
    IteratingListView* _mapSelector = nullptr;
    IteratingListView* _modeSelector = nullptr;
    DynamicSessionParametersView* _sessionParametersView = nullptr;
    // The Create button's label, which shows the start's state.
    engine::ui::Text* _createLabel = nullptr;
    // Injected.
    std::shared_ptr<data::IDataService> DataService;
    std::shared_ptr<data::BuildSettings> BuildSettings;
    std::shared_ptr<zarvo::ILocalization> Localization;
    // Whether the in-process server can make a room on a map (offline: whether its arena ships); the
    // screen offers only those maps.
    std::function<bool(std::int32_t mapID)> CanHostMap;
    std::function<bool(std::int32_t modeID)> CanHostMode;

    // Create: writes the match settings into the build settings, then the start reads them.
    void StoreParameters();
    const std::vector<std::shared_ptr<const data::GameMode>>& GameModes() const noexcept {
        return _gameModes;
    }

protected:
    using MenuView::OnMenuTransitionIn;
    void Initialize() override;
    void OnMenuTransitionIn(const void* context) override;

private:
    // The maps to offer (those hosted of them): all of the static data's, or with `survival` only those a
    // survival stage names.
    void ListMaps(bool survival);
    void FillMaps();
    void OnMapChanged(int index);
    void OnModeChanged(int index);

    std::vector<std::shared_ptr<const data::GameMode>> _gameModes;
    // The listed static maps (id, asset), and the ones offered.
    std::vector<std::pair<std::int32_t, std::string>> _staticMaps;
    std::vector<std::string> _mapNames;
    std::vector<std::int32_t> _mapIDs;
    // No map could be hosted at set-up: looked for again when the screen comes in.
    bool _mapsPending = false;
    bool _survivalMaps = false;
};

class PlayModeMenu : public MenuView {
public:
    // Designer data; each may be unset.
    engine::ui::Button* _versusButton = nullptr;
    engine::ui::Button* _survivalButton = nullptr;
    engine::ui::Button* _customButton = nullptr;
    engine::GameObject* _versusSelected = nullptr;
    engine::GameObject* _survivalSelected = nullptr;
    engine::GameObject* _customSelected = nullptr;
    engine::ui::Text* _versusSubtitle = nullptr;
    engine::ui::Text* _survivalSubtitle = nullptr;
    engine::ui::Text* _customSubtitle = nullptr;
    engine::ui::Text* _versusDescription = nullptr;
    engine::ui::Text* _survivalDescription = nullptr;
    engine::ui::Text* _customDescription = nullptr;
    engine::GameObject* _selectionDisabled = nullptr;
    engine::GameObject* _newEventsBadge = nullptr;
    // Injected.
    std::shared_ptr<data::IDataService> DataService;
    std::shared_ptr<data::PlayerCache> PlayerCache;
    std::shared_ptr<data::ServerTime> ServerTime;
    std::shared_ptr<online::PartyService> PartyService;
    std::shared_ptr<zarvo::ILocalization> Localization;

    void RefreshCards();

protected:
    using MenuView::OnMenuTransitionIn;
    void Initialize() override;
    void OnMenuTransitionIn(const void* context) override;
    void OnDestroy() override;

private:
    std::string Translate(const std::string& key, const std::vector<std::string>& parameters = {}) const;
    // The play choices in the preference store, as read at its revision `Preferences` (none read yet: the
    // largest revision, which the store never reaches).
    struct StoredChoices {
        std::uint64_t Preferences = UINT64_MAX;
        data::PlayModeType Selection{};
        std::vector<std::int32_t> VersusModes;
        std::int32_t SurvivalStage = 0;
        std::int32_t CustomMode = 0;
        int LastEventEndSeen = 0;
    };
    std::vector<std::pair<engine::ui::Button*, engine::EventToken>> _clicks;
    StoredChoices _choices;
    // The rows (versus modes, stage, custom mode) and the language the labels were made from; a visit
    // makes them again only when one of these changed. `_rowsNow` is the visit's buffer.
    std::vector<std::shared_ptr<const void>> _labelRows, _rowsNow;
    std::optional<std::uint64_t> _labelsLanguage;
};

}  // namespace skyrend::ui
