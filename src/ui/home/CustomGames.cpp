/*
 * Turns the positions of a few pickers into a stored match record and back again. The setup object
 * refills the lists that depend on the mode whenever one is selected, and reads or writes the
 * record; its size and map indexes mean something only against the current mode's lists, so the
 * mode has to be selected before they are set. The view starts the pickers from those indexes,
 * lets their callbacks write new ones, and on a press saves the record and leaves the screen.
 */
#include "ui/home/CustomGames.h"

#include <algorithm>
#include <cctype>
#include <limits>
#include <utility>

#include "data/caches/PlayerCache.h"
#include "data/settings/RegionType.h"
#include "data/staticdata/GameMode.h"
#include "data/staticdata/IDataService.h"
#include "data/staticdata/Mutator.h"
#include "data/webservices/ProfileData.h"
#include "data/webservices/UserData.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Selectable.h"
#include "foundation/logging/IZarvoLog.h"
#include "foundation/util/ILocalization.h"
#include "netcode/service/VireoSignals.h"
#include "online/matchmaking/MatcherSignals.h"
#include "ui/home/HomeScreens.h"
#include "ui/home/MatchSettings.h"
#include "ui/widgets/IteratingListView.h"

namespace skyrend::ui {

namespace {

constexpr const char* VersusTerm = "game.gamemodevs";

// A region is kept and stored as its position in this list, so a new order would change what saved
// records mean. EU, for example, is stored as 2.
const std::vector<data::RegionType> Regions{data::RegionType::NA, data::RegionType::SA, data::RegionType::EU,
                                            data::RegionType::AP};

// An integer field of the stored record; none when absent or not an integer.
std::optional<std::int64_t> Integer(const nlohmann::json& stored, const char* key) {
    // On a value that is not an object, find returns end, so a null record reads as one without
    // fields.
    const auto it = stored.find(key);
    if (it == stored.end() || !it->is_number_integer()) return std::nullopt;
    return it->get<std::int64_t>();
}

}  // namespace

std::int32_t StoredCustomModeID(const nlohmann::json& stored) {
    const std::optional<std::int64_t> id = stored.is_object() ? Integer(stored, "GameModeID") : std::nullopt;
    // Checked before the cast, which would otherwise turn 4294967298 into mode 2.
    if (!id || *id < std::numeric_limits<std::int32_t>::min() ||
        *id > std::numeric_limits<std::int32_t>::max())
        return 0;
    return static_cast<std::int32_t>(*id);
}

bool IsValidServerCode(std::string_view code) {
    // Plain ranges are used because isalnum depends on the locale and is undefined for negative
    // chars. An empty code fails on its length.
    return code.size() == ValidServerCodeLength && std::all_of(code.begin(), code.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
           });
}

// The editor is built from the members, not the parameters, which have been moved from by then;
// this relies on _localization and _log being declared before _editor.
CustomGameSetup::CustomGameSetup(std::shared_ptr<const data::IDataService> data,
                                 std::shared_ptr<const zarvo::ILocalization> localization,
                                 std::shared_ptr<zarvo::IZarvoLog> log)
    : _data(std::move(data)),
      _localization(std::move(localization)),
      _log(std::move(log)),
      _editor(std::make_unique<MatchSettingsEditor>(_localization, _log)) {
    const auto translate = [this](const std::string& key, std::vector<std::string> parameters = {}) {
        return _localization ? _localization->Translate(key, parameters) : key;
    };
    // Both size lists keep the same meaning per position: entry i stands for 2 * i + 2 players, so
    // entry 2 is three a side here and 6 in the list below. Create and Restore depend on it.
    for (int size = 1; size <= 4; ++size)
        _teamCounts.push_back(translate(VersusTerm, {std::to_string(size)}));
    _otherCounts = {"2", "4", "6", "8"};
    _duelCounts = {translate(VersusTerm, {"1"})};
    for (data::RegionType region : Regions)
        _regionTexts.push_back(translate(data::RegionExtensions::GetName(region)));
    const auto modes = _data ? _data->GameModes() : nullptr;
    if (!modes) return;  // no static data yet
    for (const auto& mode : *modes) {
        if (!mode || !mode->IsVisible) continue;
        _gameModes.push_back(mode);
        _modeTexts.push_back(translate(mode->Name));
    }
    // The default mode's settings from the start, not the first listed mode's on the way (whose goal limit
    // may be none of its options).
    if (!_gameModes.empty()) SelectMode(ModeIndex(DefaultModeID).value_or(0));
}

// Defined here because the header only declares MatchSettingsEditor, and the unique_ptr needs the
// full type to delete it.
CustomGameSetup::~CustomGameSetup() = default;

bool CustomGameSetup::SelectMode(int index) {
    if (index < 0 || index >= static_cast<int>(_gameModes.size())) {
        if (_log) _log->LogError("newGameModeIndex is out of bounds!");
        return false;
    }
    Mode = index;
    const data::GameMode& mode = *_gameModes[static_cast<std::size_t>(index)];
    if (mode.ID == DuelModeID) {
        _playerCounts = &_duelCounts;
        PlayerCount = 0;
    } else {
        _playerCounts = mode.IsTeamBased ? &_teamCounts : &_otherCounts;
        // The last of four entries, 3, which Create writes as 8 players.
        PlayerCount = static_cast<int>(_playerCounts->size()) - 1;
    }
    // Filled in step, so that one index serves both the shown name and the stored id; a map that
    // is skipped is left out of both.
    _mapTexts.clear();
    _mapIDs.clear();
    for (std::int32_t id : mode.ParsedMapIDs) {
        // _data needs no test: a mode can be in _gameModes only if the constructor read it from
        // there.
        const auto map = _data->GetMap(id);
        if (!map || !map->IsVisible) {
            if (_log) _log->LogError("Could not find map with id {0}", id);
            continue;
        }
        _mapTexts.push_back(_localization ? _localization->Translate(map->Name) : map->Name);
        _mapIDs.push_back(id);
    }
    Map = 0;
    _editor->SetDefaultSessionParameters(&mode);
    SessionParameters = _editor->Parameters();
    return true;
}

// Searches the visible modes, so a mode that has since been hidden counts as not found.
std::optional<int> CustomGameSetup::ModeIndex(std::int32_t modeID) const {
    for (std::size_t i = 0; i < _gameModes.size(); ++i)
        if (_gameModes[i]->ID == modeID) return static_cast<int>(i);
    return std::nullopt;
}

// SelectMode goes before the map and size because it refills their lists and resets both
// positions. If the default mode is not listed, the current mode stays and the map and size are
// fitted to its lists.
void CustomGameSetup::ApplyDefaults() {
    Region = 0;
    AllowSpectators = true;
    if (const std::optional<int> mode = ModeIndex(DefaultModeID)) SelectMode(*mode);
    const auto map = std::find(_mapIDs.begin(), _mapIDs.end(), DefaultMapID);
    Map = map != _mapIDs.end() ? static_cast<int>(map - _mapIDs.begin()) : 0;
    // 8 / 2 - 1 gives 3; the clamp brings that to 0 for a list of one entry.
    PlayerCount = std::clamp(DefaultPlayerCount / 2 - 1, 0, static_cast<int>(_playerCounts->size()) - 1);
}

void CustomGameSetup::Restore(const nlohmann::json& stored) {
    const std::optional<std::int64_t> modeID = Integer(stored, "GameModeID");
    const std::optional<int> mode = modeID ? ModeIndex(static_cast<std::int32_t>(*modeID)) : std::nullopt;
    if (!mode) return ApplyDefaults();
    const std::int64_t region = Integer(stored, "Region").value_or(0);
    // Has to come before the checks below, which look up the size and map in the lists of this
    // mode. It also sets the match settings to the mode's defaults; stored SessionParameters are
    // not read back.
    SelectMode(*mode);
    const std::int64_t players = Integer(stored, "MaxPlayerCount").value_or(0);
    // The inverse of the formula in Create: 6 players give position 2. A missing count reads as 0
    // and gives -1, which is refused below.
    const std::int64_t countIndex = players / 2 - 1;
    const std::optional<std::int64_t> mapID = Integer(stored, "MapID");
    const auto map =
        mapID ? std::find(_mapIDs.begin(), _mapIDs.end(), static_cast<std::int32_t>(*mapID)) : _mapIDs.end();
    // A stale record (a size or map the lists no longer hold, a region out of range) is not indexed.
    if (countIndex < 0 || countIndex >= static_cast<std::int64_t>(_playerCounts->size()) ||
        map == _mapIDs.end() || region < 0 || region >= static_cast<std::int64_t>(Regions.size()))
        return ApplyDefaults();
    Region = static_cast<int>(region);
    PlayerCount = static_cast<int>(countIndex);
    Map = static_cast<int>(map - _mapIDs.begin());
    const auto spectators = stored.find("AllowSpectators");
    // A missing or non-boolean field turns spectators off, while the defaults turn them on.
    AllowSpectators = spectators != stored.end() && spectators->is_boolean() && spectators->get<bool>();
}

const data::GameMode* CustomGameSetup::SelectedMode() const {
    return Mode >= 0 && Mode < static_cast<int>(_gameModes.size())
               ? _gameModes[static_cast<std::size_t>(Mode)].get()
               : nullptr;
}

nlohmann::json CustomGameSetup::Create() const {
    nlohmann::json record = nlohmann::json::object();
    // Null tells a created match from a joined one, for which PressJoin stores a string here.
    record["ServerCode"] = nullptr;
    if (Mode >= 0 && Mode < static_cast<int>(_gameModes.size()))
        record["GameModeID"] = _gameModes[static_cast<std::size_t>(Mode)]->ID;
    record["MapID"] =
        Map >= 0 && Map < static_cast<int>(_mapIDs.size()) ? _mapIDs[static_cast<std::size_t>(Map)] : 0;
    record["MaxPlayerCount"] = PlayerCount * 2 + 2;
    record["IsPrivate"] = true;
    record["AllowSpectators"] = AllowSpectators;
    record["Region"] = Region;
    record["SessionParameters"] = SessionParametersJson(SessionParameters);
    return record;
}

// ---- the screen ---------------------------------------------------------------------------------------

void CustomGamesView::Initialize() {
    _setup = std::make_unique<CustomGameSetup>(Data, Localization, Log);
    if (_sessionParametersView != nullptr) {
        // The visible mutators the player's valor reaches, in static order.
        const auto profile = PlayerCache && PlayerCache->UserData ? PlayerCache->UserData->Profile : nullptr;
        // Without a profile the valor is 0, which leaves the mutators that require none.
        const std::int32_t valor = profile ? profile->Valor : 0;
        std::vector<std::shared_ptr<const data::Mutator>> mutators;
        if (const auto rows = Data ? Data->Mutators() : nullptr)
            for (const auto& row : *rows)
                if (row && row->IsVisible && row->ValorRequired <= valor) mutators.push_back(row);
        _sessionParametersView->SetMutators(mutators);
        // Kept off and hidden on this screen.
        if (ToggleButton* pause = _sessionParametersView->_pauseOnDisconnectButton) {
            pause->SetToggle(false);
            pause->GetGameObject().SetActive(false);
        }
    }
    // The mode picker reports its starting index, which runs the mode change (the largest size, the
    // first map); the stored selection is restored after it, or that report would overwrite it.
    if (_gameModeView != nullptr)
        _gameModeView->Init(
            [this](int index) {
                if (!_setup->SelectMode(index)) return;
                ShowPickers();
            },
            _setup->Mode, _setup->ModeTexts());
    if (PlayerCache) _setup->Restore(PlayerCache->GetCustomGameModeSelection());
    // Init started the picker on the mode selected before Restore, so it is moved to the restored
    // one.
    if (_gameModeView != nullptr) _gameModeView->SetIterator(_setup->Mode, true);
    if (_regionView != nullptr)
        _regionView->Init([this](int index) { _setup->Region = index; }, _setup->Region,
                          _setup->RegionTexts());
    // Runs again after the restore, which may have changed the size and map since the mode
    // picker's report filled these pickers.
    ShowPickers();
    if (engine::IsAlive(_allowSpectatorsButton)) {
        _allowSpectatorsButton->SetIsOnWithoutNotify(_setup->AllowSpectators);
        _allowSpectatorsButton->onValueChanged.Add([this](bool on) { _setup->AllowSpectators = on; });
    }
    if (engine::IsAlive(_createGameButton))
        _clicks.emplace_back(_createGameButton, _createGameButton->onClick.Add([this] { PressCreate(); }));
    else if (Log)
        Log->LogError("_createGameButton is null!");
    if (engine::IsAlive(_joinGameButton))
        _clicks.emplace_back(_joinGameButton, _joinGameButton->onClick.Add([this] { PressJoin(); }));
    if (RequestingGame) RequestingGame->Register(this, &CustomGamesView::OnRequestingGame);
    if (RequestingGameFailed) RequestingGameFailed->Register(this, &CustomGamesView::OnRequestFailed);
    if (ConnectionFailed) ConnectionFailed->Register(this, &CustomGamesView::OnConnectionFailed);
    // Tells OnDestroy that the signals were registered; a view destroyed before Initialize has
    // nothing to take back.
    _listening = true;
}

// Starts the parts that depend on the mode again with the setup's current lists and positions. The
// settings panel goes back to the mode's defaults too, so edits made in it do not carry over to
// another mode.
void CustomGamesView::ShowPickers() {
    if (_sessionParametersView != nullptr)
        _sessionParametersView->SetDefaultSessionParameters(_setup->SelectedMode());
    if (_playerCountView != nullptr)
        _playerCountView->Init([this](int index) { _setup->PlayerCount = index; }, _setup->PlayerCount,
                               _setup->PlayerCountTexts());
    if (_gameMapView != nullptr)
        _gameMapView->Init([this](int index) { _setup->Map = index; }, _setup->Map, _setup->MapTexts());
}

void CustomGamesView::OnDestroy() {
    if (_listening) {
        if (RequestingGame) RequestingGame->UnRegister(this, &CustomGamesView::OnRequestingGame);
        if (RequestingGameFailed) RequestingGameFailed->UnRegister(this, &CustomGamesView::OnRequestFailed);
        if (ConnectionFailed) ConnectionFailed->UnRegister(this, &CustomGamesView::OnConnectionFailed);
        _listening = false;
    }
    // A button may already be gone by now; its token is then simply dropped.
    for (auto& [button, token] : _clicks)
        if (engine::IsAlive(button)) button->onClick.Remove(token);
    _clicks.clear();
    MenuView::OnDestroy();
}

void CustomGamesView::OnMenuTransitionIn(const void*) {
    if (engine::IsAlive(_codeEntry)) _codeEntry->SetTextWithoutNotify("");
}

void CustomGamesView::SetControlsInteractable(bool interactable) {
    for (IteratingListView* picker : {_regionView, _gameModeView, _playerCountView, _gameMapView})
        if (picker != nullptr) picker->SetInteractable(interactable);
    if (engine::IsAlive(_allowSpectatorsButton)) _allowSpectatorsButton->SetInteractable(interactable);
    if (engine::IsAlive(_createGameButton)) _createGameButton->SetInteractable(interactable);
    if (engine::IsAlive(_joinGameButton)) _joinGameButton->SetInteractable(interactable);
    if (_sessionParametersView != nullptr) _sessionParametersView->SetInteractable(interactable);
}

void CustomGamesView::PressCreate() {
    // The player's edits live in the panel until this copy; without a panel the mode's defaults
    // from SelectMode are stored.
    if (_sessionParametersView != nullptr) _setup->SessionParameters = _sessionParametersView->Parameters();
    if (PlayerCache) {
        PlayerCache->SavePlayModeSelection(data::PlayModeType::Custom);
        PlayerCache->SaveCustomModeSelection(_setup->Create());
    }
    Done();
}

void CustomGamesView::PressJoin() {
    const std::string code = engine::IsAlive(_codeEntry) ? _codeEntry->text() : std::string();
    if (!IsValidServerCode(code)) {
        if (Toast) Toast(ClientValidationErrorText);
        return;
    }
    if (PlayerCache) {
        // Starts from the stored record, so the match last set up here is still there for the next
        // visit. If the stored value is null, the assignment below turns it into an object.
        nlohmann::json record = PlayerCache->GetCustomGameModeSelection();
        record["ServerCode"] = code;
        PlayerCache->SavePlayModeSelection(data::PlayModeType::Custom);
        PlayerCache->SaveCustomModeSelection(record);
    }
    Done();
}

void CustomGamesView::Done() {
    if (RequestActiveMenuSignal)
        RequestActiveMenuSignal->Fire(ScreenTransitionType::PopToRoot, ScreenId::Back, nullptr);
}

}  // namespace skyrend::ui
