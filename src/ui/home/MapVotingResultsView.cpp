/*
 * Builds and fills the screen that stands over the loading scene while a match is entered.
 * AddMapVotingResults creates the canvas and layout and hands the view the menus' input; Start
 * then runs Initialize, which picks one of two layouts and passes the stored vote on for replay.
 * OnDestroy switches the input back on through Dispose.
 */
#include "ui/home/MapVotingResultsView.h"

#include <optional>

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "foundation/di/ProjectContext.h"
#include "foundation/di/SceneContext.h"
#include "online/client/GameSignals.h"
#include "online/client/ISkyrendClientService.h"
#include "online/client/MatchInfo.h"
#include "ui/home/LobbyScreens.h"
#include "ui/home/MapVoting.h"
#include "ui/layout/UiLayouts.h"
#include "ui/menus/CanvasFitting.h"

namespace skyrend::ui {

void MapVotingResultsView::Start() {
    ZarvoBehaviour::Start();
    Initialize();
}

void MapVotingResultsView::OnDestroy() {
    Dispose();
    ZarvoBehaviour::OnDestroy();
}

void MapVotingResultsView::Initialize() {
    if (_initialized) return;
    // Set before the references are checked, so a call that finds one missing is not repeated
    // later.
    _initialized = true;
    if (!engine::IsAlive(_mapVoteView) || _mapVotingLayout == nullptr || _standardLayout == nullptr) return;

    std::optional<EnteredMatch> match;
    // Without a client or a session the match stays empty, which leads to the standard layout.
    if (Client) {
        const online::MatchInfo info = Client->Match();
        if (info.HasSession) match = EnteredMatch{info.ModeID, info.MapID, info.MutatorType};
    }
    // An empty local set takes the place of missing results, so the steps below need no null
    // check.
    online::MapVotingResults none;
    online::MapVotingResults& results = Results ? *Results : none;
    // The layouts first, so the tiles are awake before they are filled.
    _showsVote = match.has_value() && !results.Candidates.empty();
    _mapVotingLayout->SetActive(_showsVote);
    _standardLayout->SetActive(!_showsVote);
    // Empties the results, which is why _showsVote is worked out beforehand and reused below.
    ReplayMapVotingResults(results, match, *_mapVoteView, Localization.get(), Data.get());
    if (!_showsVote)
        if (const auto input = InputController.lock()) input->SetIsEnabled(false);
}

// The weak pointer yields nothing once the menus' scene has gone, and then there is no input to
// switch on.
void MapVotingResultsView::Dispose() {
    if (const auto input = InputController.lock()) input->SetIsEnabled(true);
}

MapVotingResultsView* AddMapVotingResults(engine::Scene& scene) {
    if (!zarvo::ProjectContext::Ready()) return nullptr;
    const auto layouts = zarvo::ProjectContext::ProjectContainer().Get<UiLayouts>();
    if (!layouts) return nullptr;
    engine::GameObject& canvasObject = engine::GameObject::Create(MapVotingResultsView::CanvasName, scene);
    engine::ui::EnsureRectTransform(canvasObject);
    canvasObject.AddComponent<engine::ui::Canvas>().sortingOrder = MapVotingResultsView::SortingOrder;
    auto& fit = canvasObject.AddComponent<CanvasAspectRatio>();
    fit._canvasScaler = &canvasObject.AddComponent<engine::ui::CanvasScaler>();
    // Needs the scaler assigned just above.
    fit.CheckAspectRatio();
    engine::GameObject* root =
        layouts->Instantiate(MapVotingResultsView::Layout, canvasObject.GetTransform());
    auto* view = root != nullptr ? root->GetComponent<MapVotingResultsView>() : nullptr;
    if (view == nullptr) return nullptr;
    // The menus' input lives in the menus' (or the match's) scene, still open while this one loads.
    for (zarvo::SceneContext* context : engine::FindObjectsOfType<zarvo::SceneContext>())
        if (zarvo::IContainer* container = context->GetContainer())
            if (auto input = container->Get<engine::ui::UIInputController>()) {
                // Has to be set before Start runs, because Initialize reads it to switch the input
                // off. The first container that has a controller wins.
                view->InputController = input;
                break;
            }
    return view;
}

}  // namespace skyrend::ui
