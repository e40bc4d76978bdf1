#pragma once
// The lobby's screens: the matchmaking search screen (MatchmakingSearchView, screen MatchmakingSearching)
// over MatchmakingSearchModel, and the map voting screen (MapVotingMenu, screen MapVoting) over
// MapVotingModel with the tiles of its MapVoteView. Both are layouts in content/Ui; their declarations
// (LobbyComponents) set the references and the services. Main thread only.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "foundation/di/ZarvoBehaviour.h"
#include "ui/home/MapVoting.h"
#include "ui/home/MatchmakingSearch.h"
#include "ui/menus/MenuView.h"

namespace engine {
class GameObject;
class InputSystem;
}  // namespace engine
namespace engine::ui {
class Button;
class CanvasGroup;
class Text;
}  // namespace engine::ui
namespace skyrend::online {
class MatcherService;
class MatcherTicketPolledSignal;
class ISkyrendClientService;
}  // namespace skyrend::online

namespace skyrend::ui {

// A sound by its role; empty when the layout names none or nothing plays.
using MenuSound = std::function<void()>;

class MatchmakingSearchView : public MenuView {
public:
    // Designer references; any may be unset.
    engine::ui::Button* _howToPlayButton = nullptr;
    engine::ui::Button* _exitButton = nullptr;
    engine::ui::Button* _jetRunnerButton = nullptr;
    engine::ui::Text* _titleText = nullptr;
    engine::ui::Text* _playerCountText = nullptr;
    engine::ui::Text* _timeElapsedText = nullptr;
    engine::ui::Text* _tipText = nullptr;
    engine::ui::CanvasGroup* _tipCanvasGroup = nullptr;
    // The players-found block, shown while the model shows the count.
    engine::GameObject* _countBlock = nullptr;
    float _tipSeconds = 6.0f;
    MenuSound _matchFoundAudioEvent;
    MenuSound _howToPlayPressedAudioEvent;

    // Injected; any may be missing.
    std::shared_ptr<online::MatcherService> Matcher;
    std::shared_ptr<online::MatcherStateChangedSignal> MatcherStateChanged;
    std::shared_ptr<online::MatcherTicketPolledSignal> MatcherTicketPolled;
    MatchmakingSearchModel::Services ModelServices;
    std::vector<std::string> Tips;
    // Opens the how-to-play and the runner pop-ups, closes the open pop-up.
    std::function<void()> OpenHowToPlay;
    std::function<void()> OpenJetRunner;
    std::function<void()> ClosePopup;
    // The engine's clock and the input read each frame; the defaults are the engine's.
    std::function<double()> Now;
    const engine::InputSystem* Input = nullptr;

    MatchmakingSearchView() { _hideNavigation = true; }
    const MatchmakingSearchModel* Model() const { return _model.get(); }

protected:
    void Initialize() override;
    void OnMenuActive() override;
    void OnMenuTransitionOut() override;
    void Update() override;
    void OnDestroy() override;

private:
    void OnMatcherStateChanged(const online::MatcherState& state);
    void OnTicketPolled();
    MatchmakingStatus Status(online::MatcherState state) const;
    double Clock() const;
    bool GamepadExitPressed() const;
    void Show();

    std::unique_ptr<MatchmakingSearchModel> _model;
    std::vector<std::pair<engine::ui::Button*, std::uint64_t>> _clicks;
    online::MatcherState _state = online::MatcherState::Idle;
    bool _listening = false;
};

// One candidate's tile.
class MapVoteButton : public zarvo::ZarvoBehaviour {
public:
    engine::ui::Button* _button = nullptr;
    engine::ui::Text* _voteCount = nullptr;
    engine::ui::Text* _mapText = nullptr;
    engine::ui::Text* _modeText = nullptr;
    engine::ui::Text* _mutatorText = nullptr;
    engine::GameObject* _mutatorBlock = nullptr;
    // Shown while the tile is the chosen map.
    engine::GameObject* _chosenMark = nullptr;

    void SetMap(const std::string& mapName, const std::string& modeName);
    void SetVotes(std::int32_t votes, bool localVote);
    void SetInteractable(bool interactable);
    void SetMapChosenState(bool isChosenMap);
    void SkipVoteAnimation(bool isLocalPlayerVote);
    void SetMutator(const std::string& mutatorName);

    // The animator's bools, for the layout's look.
    bool Selection = false;
    bool PlayerSelect = false;
    bool Confirm = false;
    bool Desaturate = false;
    bool Skip = false;
    bool SquadSkip = false;
};

// The tiles, labels and sounds of a map vote (the voting screen's and the entered match's replay).
class MapVoteView : public zarvo::ZarvoBehaviour, public IMapVoteDisplay {
public:
    std::vector<MapVoteButton*> _voteButtons;
    engine::ui::Text* _titleText = nullptr;
    engine::ui::Text* _subtitleText = nullptr;
    engine::ui::Text* _mutatorNameText = nullptr;
    engine::ui::Text* _mutatorDescriptionText = nullptr;
    engine::GameObject* _mutatorCard = nullptr;
    MenuSound _playerVotedAudio;
    MenuSound _otherplayersVotedAudio;
    MenuSound _mapVoteResultAudio;
    MenuSound _mutatorSfx;

    // Injected; either may be missing.
    std::shared_ptr<const zarvo::ILocalization> Localization;
    std::shared_ptr<const data::IDataService> Data;
    // Raised with the pressed tile's index.
    std::function<void(std::int32_t)> OnMapVotePressed;
    // Times the mutator card's "Show" was fired.
    int MutatorShows = 0;

    void SetTitle(const std::string& text) override;
    void SetSubtitle(const std::string& text) override;
    void SetMapCandidates(const std::vector<online::MapVoteCandidate>& candidates) override;
    void SetMapVotes(const std::vector<std::int32_t>& votes, std::int32_t localVoteIndex) override;
    void SetButtonsInteractable(bool interactable) override;
    void SetMapChosen(std::int32_t index, bool chosenMapHasVotes,
                      bool didLocalPlayerVoteForChosenMap) override;
    void SetMutator(std::int32_t mutatorID, bool playAnimation) override;
    void PlayLocalMapVoteAudio() override;
    void OtherPlayerMapVoteAudio() override;
    void MapVoteResultsAudio() override;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    std::string Translate(const std::string& key) const;

    std::vector<std::pair<engine::ui::Button*, std::uint64_t>> _clicks;
};

class MapVotingMenu : public MenuView {
public:
    MapVoteView* _mapVoteView = nullptr;

    // Injected; any may be missing.
    MapVoteSignals Signals;
    std::shared_ptr<online::MapVotingResults> Results;
    std::shared_ptr<const zarvo::ILocalization> Localization;
    std::shared_ptr<online::ISkyrendClientService> Client;
    // The local vote is reported with its candidate's records.
    std::shared_ptr<const data::IDataService> Data;
    std::shared_ptr<app::ITelemetryService> TelemetryService;

    MapVotingMenu() { _hideNavigation = true; }
    const MapVotingModel* Model() const { return _model.get(); }

protected:
    void Initialize() override;
    void OnMenuActive() override;
    void OnMenuDeactivated() override;
    void OnDestroy() override;

private:
    std::unique_ptr<MapVotingModel> _model;
};

}  // namespace skyrend::ui
