#pragma once
// The custom-games screen (CustomGamesView, screen CustomGames): create a private match (region, mode,
// player count, map, spectators, the match settings panel starting on the mode's defaults) or join one by its
// 5-character code.
// Neither half talks to a server: both store the record and Custom as the play mode in the player cache and
// go back to the home screen, whose play button matchmakes on them. While a game is requested the controls
// are locked; a failed request or connection unlocks them. CustomGameSetup is the create half's logic
// without the engine. Main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/core/DynamicSessionParameters.h"
#include "netcode/client/ConnectionStatus.h"
#include "ui/menus/MenuView.h"

namespace engine::ui {
class Button;
class InputField;
class Toggle;
}  // namespace engine::ui
namespace zarvo {
class ILocalization;
class IZarvoLog;
}  // namespace zarvo
namespace vireo {
class ConnectionFailedSignal;
class RequestingGameSignal;
}  // namespace vireo
namespace skyrend::data {
class IDataService;
class PlayerCache;
struct GameMode;
}  // namespace skyrend::data
namespace skyrend::online {
class RequestingGameFailedSignal;
}

namespace skyrend::ui {

class DynamicSessionParametersView;
class IteratingListView;
class MatchSettingsEditor;

// A join code: exactly ValidServerCodeLength letters or digits (ASCII).
constexpr std::size_t ValidServerCodeLength = 5;
bool IsValidServerCode(std::string_view code);
// The game mode id of a stored custom game selection; 0 when it holds none, or none that is a 32-bit integer.
std::int32_t StoredCustomModeID(const nlohmann::json& stored);

class CustomGameSetup {
public:
    static constexpr std::int32_t DuelModeID = 5;
    // Used when nothing usable is stored.
    static constexpr std::int32_t DefaultModeID = 2;
    static constexpr std::int32_t DefaultMapID = 1;
    static constexpr std::int32_t DefaultPlayerCount = 8;

    CustomGameSetup(std::shared_ptr<const data::IDataService> data,
                    std::shared_ptr<const zarvo::ILocalization> localization,
                    std::shared_ptr<zarvo::IZarvoLog> log);
    ~CustomGameSetup();
    CustomGameSetup(const CustomGameSetup&) = delete;
    CustomGameSetup& operator=(const CustomGameSetup&) = delete;

    const std::vector<std::string>& RegionTexts() const { return _regionTexts; }
    const std::vector<std::string>& ModeTexts() const { return _modeTexts; }
    const std::vector<std::string>& PlayerCountTexts() const { return *_playerCounts; }
    const std::vector<std::string>& MapTexts() const { return _mapTexts; }
    const std::vector<std::int32_t>& MapIDs() const { return _mapIDs; }

    // The pickers' positions.
    int Region = 0;
    int Mode = 0;
    int PlayerCount = 0;
    int Map = 0;
    bool AllowSpectators = true;
    game::DynamicSessionParameters SessionParameters;

    // The mode picker moved: the player-count list of the mode (its largest entry selected), its visible
    // maps (the first selected) and its default match settings. False, changing nothing, out of range.
    bool SelectMode(int index);
    // The stored record, or the defaults (mode 2, map 1, 8 players, spectators, North America) when nothing
    // is stored or the record names a mode, map or size the lists do not hold.
    void Restore(const nlohmann::json& stored);
    // The record a create stores.
    nlohmann::json Create() const;
    // The selected mode's row; none without modes.
    const data::GameMode* SelectedMode() const;

private:
    std::optional<int> ModeIndex(std::int32_t modeID) const;
    void ApplyDefaults();

    std::shared_ptr<const data::IDataService> _data;
    std::shared_ptr<const zarvo::ILocalization> _localization;
    std::shared_ptr<zarvo::IZarvoLog> _log;
    std::unique_ptr<MatchSettingsEditor> _editor;
    std::vector<std::shared_ptr<const data::GameMode>> _gameModes;
    std::vector<std::string> _regionTexts;
    std::vector<std::string> _modeTexts;
    std::vector<std::string> _teamCounts;
    std::vector<std::string> _otherCounts;
    std::vector<std::string> _duelCounts;
    const std::vector<std::string>* _playerCounts = &_teamCounts;
    std::vector<std::string> _mapTexts;
    std::vector<std::int32_t> _mapIDs;
};

class CustomGamesView : public MenuView {
public:
    static constexpr const char* ClientValidationErrorText = "This code is not valid";

    // Designer references; any may be unset.
    IteratingListView* _regionView = nullptr;
    IteratingListView* _gameModeView = nullptr;
    IteratingListView* _playerCountView = nullptr;
    IteratingListView* _gameMapView = nullptr;
    engine::ui::Toggle* _allowSpectatorsButton = nullptr;
    engine::ui::Button* _createGameButton = nullptr;
    engine::ui::InputField* _codeEntry = nullptr;
    engine::ui::Button* _joinGameButton = nullptr;
    // The match settings the player edits (the mutators the player's valor reaches; no pause toggle here).
    DynamicSessionParametersView* _sessionParametersView = nullptr;

    // Injected; any may be missing.
    std::shared_ptr<const data::IDataService> Data;
    std::shared_ptr<data::PlayerCache> PlayerCache;
    std::shared_ptr<const zarvo::ILocalization> Localization;
    std::shared_ptr<zarvo::IZarvoLog> Log;
    std::shared_ptr<vireo::RequestingGameSignal> RequestingGame;
    std::shared_ptr<online::RequestingGameFailedSignal> RequestingGameFailed;
    std::shared_ptr<vireo::ConnectionFailedSignal> ConnectionFailed;
    // Shows a toast for 1.5 s.
    std::function<void(const std::string&)> Toast;

    const CustomGameSetup* Setup() const { return _setup.get(); }

    void PressCreate();
    void PressJoin();

protected:
    void Initialize() override;
    void OnMenuTransitionIn(const void* context) override;
    void OnDestroy() override;

private:
    void SetControlsInteractable(bool interactable);
    void OnRequestingGame() { SetControlsInteractable(false); }
    void OnRequestFailed(const std::optional<std::string>&) { SetControlsInteractable(true); }
    void OnConnectionFailed(const vireo::ConnectionStatus&, const std::string&) {
        SetControlsInteractable(true);
    }
    void ShowPickers();
    void Done();

    std::unique_ptr<CustomGameSetup> _setup;
    std::vector<std::pair<engine::ui::Button*, std::uint64_t>> _clicks;
    bool _listening = false;
};

}  // namespace skyrend::ui
