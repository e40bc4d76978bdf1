#pragma once
// The scripted flows of the menu tutorials. A flow lifts a control above a dimming scrim (OverlayView),
// shows a text bubble next to it (MenuTutorialPopupView), waits for the player to press it or for a
// signal from the rest of the menus, reports its tutorial steps and completes the tutorial. One runs at a
// time. A control that cannot be found, or a script this build does not run, hides the scrim and the
// input blocker and clears the tutorial without recording it (logged), so the menus never stay locked.
//
// The scripter must hear a screen change before the home events do: the change that starts a tutorial is
// then not also taken as that tutorial's next change (the Menus installer binds it first).

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "app/boot/Telemetry.h"
#include "data/webservices/APIResponse.h"
#include "data/webservices/ClanReplies.h"
#include "data/webservices/UserResponses.h"
#include "engine/Coroutine.h"
#include "engine/Event.h"
#include "engine/Math.h"
#include "engine/ObjectRef.h"
#include "engine/Routine.h"
#include "foundation/di/IDisposable.h"
#include "foundation/di/Lifecycle.h"
#include "foundation/tickers/ITickable.h"
#include "ui/tutorial/MenuTutorial.h"

namespace engine {
class GameObject;
}
namespace engine::ui {
class Button;
class RectTransform;
class Text;
}  // namespace engine::ui
namespace zarvo {
class IZarvoLog;
}
namespace skyrend::app {
struct MenuChangeData;
class MenuChangedSignal;
}  // namespace skyrend::app
namespace skyrend::data {
struct AccruedPlayerStats;
class ApplicationReloadSignal;
class PlayerCache;
class RemoteCache;
}  // namespace skyrend::data
namespace skyrend::online {
class HideEndRoundPlayAgainSignal;
class MapChangedSignal;
class MatchmakingExitDisableSignal;
class MilestoneCollectedSignal;
class PurchaseCompleteSignal;
class ScrollToStoreBundleSignal;
class SkipPurchaseConfirmationSignal;
class StoreScrollCompletedSignal;
}  // namespace skyrend::online
namespace vireo {
class IBlockingMessage;
}

namespace skyrend::ui {

class OtherMenuClosedSignal;
class CurrencyView;
class HomeView;
class OverlayView;
class StoreEntry;
class TopBarCurrency;

// The tutorial overlay built from its layout: a full-screen input blocker, a dark scrim, the layer the
// lifted controls move to and the text bubble with its OK button.
class MenuTutorialPopupView {
public:
    static constexpr const char* Layout = "MenuTutorialOverlay";

    // Reads the nodes "Blocker", "Scrim", "Foreground", "Bubble", "Bubble/Text" and "Bubble/OkButton";
    // none when one is missing.
    static std::unique_ptr<MenuTutorialPopupView> Bind(engine::GameObject& root);

    void ShowTutorial(bool showScrim);
    void ShowPopup(const engine::ui::RectTransform& attachedTo, engine::Vector3 offset,
                   const std::string& text, bool isOnLeft, bool hasOkButton,
                   std::function<void()> okButtonCallback);
    void UnregisterPopup();
    void HidePopup();
    // Places the bubble again beside the control it shows at.
    void Follow();

    bool ScrimShown() const;
    bool BlockerShown() const;
    bool BubbleShown() const;
    engine::GameObject& Foreground() const { return *_foreground; }
    engine::GameObject& Bubble() const { return *_bubble; }

private:
    engine::GameObject* _blocker = nullptr;
    engine::GameObject* _scrim = nullptr;
    engine::GameObject* _foreground = nullptr;
    engine::GameObject* _bubble = nullptr;
    engine::ui::Text* _text = nullptr;
    engine::ui::Button* _okButton = nullptr;
    std::function<void()> _okButtonCallback;
    const engine::ui::RectTransform* _attachedTo = nullptr;
    engine::Vector3 _offset{};
    bool _isOnLeft = false;
    engine::EventToken _okToken = 0;
};

class MenuTutorialScripter final : public IMenuTutorialScripter,
                                   public zarvo::IInitialize,
                                   public zarvo::ITickable,
                                   public zarvo::IDisposable {
public:
    // The pack-buying tutorial's bundle and the free daily item's.
    static constexpr std::int32_t BusterPackBundleID = 36;
    static constexpr std::int32_t FreeItemBundleID = 12;
    // Game seconds the store is given to scroll to a tile before the tutorial lets the menus go.
    static constexpr float StoreScrollTimeout = 5.0f;
    // The shards the shard pack's fountain shows when the player has earned none to show.
    static constexpr std::int32_t DefaultShardFountain = 20;
    // Injected.
    std::shared_ptr<app::MenuChangedSignal> MenuChangedSignal;
    std::shared_ptr<online::MapChangedSignal> MapChangedSignal;
    std::shared_ptr<data::ApplicationReloadSignal> ApplicationReloadSignal;
    std::shared_ptr<online::HideEndRoundPlayAgainSignal> HideEndRoundPlayAgainSignal;
    std::shared_ptr<online::MatchmakingExitDisableSignal> MatchmakingExitDisableSignal;
    std::shared_ptr<online::ScrollToStoreBundleSignal> ScrollToStoreBundleSignal;
    std::shared_ptr<online::StoreScrollCompletedSignal> StoreScrollCompletedSignal;
    std::shared_ptr<online::SkipPurchaseConfirmationSignal> SkipPurchaseConfirmationSignal;
    std::shared_ptr<online::PurchaseCompleteSignal> PurchaseCompleteSignal;
    std::shared_ptr<online::MilestoneCollectedSignal> MilestoneCollectedSignal;
    std::shared_ptr<ui::OtherMenuClosedSignal> OtherMenuClosedSignal;
    std::shared_ptr<data::PlayerCache> PlayerCache;
    std::shared_ptr<data::AccruedPlayerStats> AccruedPlayerStats;
    std::shared_ptr<data::RemoteCache> RemoteCache;
    std::shared_ptr<vireo::IBlockingMessage> BlockingMessage;
    std::shared_ptr<ui::TopBarCurrency> TopBarCurrency;
    std::shared_ptr<zarvo::IZarvoLog> Logger;
    // Hears the flows' steps, the first match's start and the last tutorial's end; may be unset.
    std::shared_ptr<app::ITelemetryService> TelemetryService;
    // Designer-set: the overlay the controls are lifted to and the bubble.
    OverlayView* Overlay = nullptr;
    MenuTutorialPopupView* View = nullptr;
    // The active scene object of that name; GameObject::Find by default.
    std::function<engine::GameObject*(std::string_view)> FindObject;
    // Starts matchmaking with a playlist; may be unset.
    std::function<void(std::int32_t)> ConnectViaMatchmaking;
    // Game time in seconds; the engine's scaled time unless set.
    std::function<float()> Clock;
    // Open the free-item and the alias pop-ups; either may be unset.
    std::function<void()> OpenFreeItemPopup;
    std::function<void()> OpenEnterAliasName;

    MenuTutorialScripter();
    ~MenuTutorialScripter() override;
    MenuTutorialScripter(const MenuTutorialScripter&) = delete;
    MenuTutorialScripter& operator=(const MenuTutorialScripter&) = delete;

    void Initialize() override;
    // Keeps the lifted controls on their slots' places (their screens lay out after they are lifted) and
    // the bubble beside its control; lets the menus go when the store never ends its scroll.
    void Tick() override;
    void Dispose() override;

    // Takes the overlay built from its layout: the bubble view and the layer the controls are lifted to.
    bool UseOverlay(engine::GameObject& root);

    bool IsActive() const override { return _activeTutorial.has_value(); }
    const std::optional<MenuTutorial>& ActiveTutorial() const { return _activeTutorial; }
    void PlayTutorial(const MenuTutorial& tutorial) override;
    void SetCompletedHandler(std::function<void(const MenuTutorial&)> handler) override {
        _completed = std::move(handler);
    }

private:
    engine::ui::RectTransform* Find(std::string_view name);
    static engine::ui::RectTransform* FindRect(engine::GameObject* found);
    void Scrim(bool on);
    void Lift(engine::ui::RectTransform& control, std::function<void()> handler);
    void Bubble(engine::ui::RectTransform& control, engine::Vector3 offset, std::string_view key, bool onLeft,
                std::function<void()> okHandler = {});
    void Hide();
    // Puts one lifted control back.
    void PutBack(engine::ui::RectTransform& control);
    void Complete();
    // Clears the tutorial without recording it, with the overlay hidden.
    void Abandon(const std::string& error);
    void Step(app::FTUEStep step);
    float Now() const;
    // A failed server action: the application reloads with the error shown.
    void Fail();
    void HighlightButton(std::string_view name, std::string_view key, bool onLeft, app::FTUEStep step);
    void StartCollectShards();
    void OpenShardPack();
    // Flies the set-aside shards to the lifted meter, then points at it and makes it usable again.
    engine::Routine ShardPackRoutine(HomeView& home, std::int32_t amount);
    void PointAtShardPack(engine::ui::RectTransform& meter, engine::ui::Button& button);
    // Flies the earned valor to its meter before pointing at the valor road.
    engine::Routine ValorRoadRoutine(HomeView& home, std::int32_t valor, std::int32_t oldHighestValor);
    void PointAtValorRoad();
    // The home screen in the scene; none (logged) without one.
    HomeView* FindHomeView();
    // Runs a routine of the flow on the home screen; they are stopped when the scripter goes.
    void RunOnHome(HomeView& home, engine::Routine routine);
    void StopHomeRoutines();
    void StartOpenValorRoad();
    void StartCollectValorRoadReward();
    void StartOpenRecommendedClan();
    void HighlightDailyItem();
    void HighlightBusterPack();
    engine::ui::RectTransform* FindCurrencyBar(CurrencyView*& view);
    // The first active store tile showing that bundle.
    static StoreEntry* FindTile(std::int32_t bundleID);
    static void StopTileAnimator(StoreEntry& tile);
    bool IsActive(MenuTutorialScript script) const {
        return _activeTutorial && _activeTutorial->Script == script;
    }

    void OnMenuChanged(const app::MenuChangeData& data);
    void OnMapChanged(const std::int32_t& map);
    void OnApplicationReload();
    void OnStoreScrollCompleted();
    void OnOtherMenuClosed(const std::type_index& type);
    void OnPurchaseComplete(const bool& success);
    void OnMilestoneCollected(const data::CollectMilestoneResponse& response);
    void OnSuggestedClansReceived(const data::APIResponse<data::SearchClanData>& response);

    struct Pressed {
        engine::ui::Button* Button = nullptr;
        engine::EventToken Token = 0;
    };

    std::optional<MenuTutorial> _activeTutorial;
    std::function<void(const MenuTutorial&)> _completed;
    // A lifted control's own anchoring, given back when it is put back.
    struct Placement {
        engine::ui::RectTransform* Rect = nullptr;
        engine::GameObject* Parent = nullptr;  // its slot's parent
        engine::Vector2 AnchorMin;
        engine::Vector2 AnchorMax;
        engine::Vector2 AnchoredPosition;
        engine::Vector2 SizeDelta;
    };

    std::vector<Pressed> _pressed;
    // Shards taken from the earnings for the shard pack's fountain.
    std::int32_t _accruedShards = 0;
    engine::ObjectRef<HomeView> _routineHost;
    std::vector<engine::Coroutine> _homeRoutines;
    bool _hearingSuggestedClans = false;
    // While a store flow waits for its scroll: when it stops waiting.
    std::optional<float> _scrollDeadline;
    std::vector<Placement> _placements;
    std::unique_ptr<MenuTutorialPopupView> _ownedView;
    bool _listening = false;
};

}  // namespace skyrend::ui
