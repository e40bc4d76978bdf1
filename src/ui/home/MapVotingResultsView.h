#pragma once
// The map vote's outcome replayed while the chosen match is entered: MapVotingResultsView sits in the
// loading scene (layout Ui/MapVotingResults on a canvas of its own, placed by AddMapVotingResults) and,
// when it starts, shows the vote layout with the stored candidates, counts and the chosen tile for the
// match being entered, or, for a match entered without a vote, the standard layout with the menus' input
// switched off until it goes. Main thread only.

#include <memory>

#include "foundation/di/ZarvoBehaviour.h"

namespace engine {
class GameObject;
class Scene;
}  // namespace engine
namespace engine::ui {
class UIInputController;
}
namespace zarvo {
class ILocalization;
}
namespace skyrend::data {
class IDataService;
}
namespace skyrend::online {
class ISkyrendClientService;
struct MapVotingResults;
}  // namespace skyrend::online

namespace skyrend::ui {

class MapVoteView;

class MapVotingResultsView : public zarvo::ZarvoBehaviour {
public:
    static constexpr const char* Layout = "MapVotingResults";
    static constexpr const char* CanvasName = "MapVotingResultsCanvas";
    // Above the loading scene's own canvas.
    static constexpr int SortingOrder = 101;

    // Designer references; without any of them the view does nothing.
    engine::GameObject* _mapVotingLayout = nullptr;
    engine::GameObject* _standardLayout = nullptr;
    MapVoteView* _mapVoteView = nullptr;

    // Injected; any may be missing.
    std::shared_ptr<online::MapVotingResults> Results;
    std::shared_ptr<online::ISkyrendClientService> Client;
    std::shared_ptr<const data::IDataService> Data;
    std::shared_ptr<const zarvo::ILocalization> Localization;
    // The menus' input, held only while its scene lives.
    std::weak_ptr<engine::ui::UIInputController> InputController;

    // Replays the stored vote once (on start); a second call does nothing.
    void Initialize();
    // Switches the menus' input back on.
    void Dispose();
    // After Initialize: whether the vote layout shows.
    bool ShowsVote() const noexcept { return _showsVote; }

protected:
    void Start() override;
    void OnDestroy() override;

private:
    bool _initialized = false;
    bool _showsVote = false;
};

// Places the results view in `scene` (the loading scene): a canvas fitted as the menus' is, with the
// results layout built from the project's layouts, the menus' input taken from the open scenes. Nothing
// without the project's layouts.
MapVotingResultsView* AddMapVotingResults(engine::Scene& scene);

}  // namespace skyrend::ui
