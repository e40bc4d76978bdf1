/*
 * Plays one tutorial at a time on the menus' own controls. PlayTutorial stores the tutorial and
 * starts its script, which typically shows the scrim, lifts a control to the foreground, listens
 * to its button and puts a text bubble beside it. The flow then ends on a button press or on one
 * of the signals the class listens to: Complete reports it to the handler, while Abandon and Fail
 * drop it unreported. Hide undoes what a flow has shown and lifted. Fountains run as coroutines on
 * the home view, so they check on return whether their tutorial is still the active one.
 */
#include "ui/tutorial/MenuTutorialScripter.h"

#include <algorithm>
#include <array>
#include <utility>

#include "app/scenes/SceneSignals.h"
#include "data/caches/AccruedPlayerStats.h"
#include "data/caches/ApplicationSignals.h"
#include "data/caches/PlayerCache.h"
#include "data/caches/RemoteCache.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/animation/Animator.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "foundation/logging/IZarvoLog.h"
#include "localization/catalogue/Loc.h"
#include "netcode/service/IBlockingMessage.h"
#include "online/client/GameSignals.h"
#include "ui/home/HomeScreens.h"
#include "ui/layout/UiLayoutBuilder.h"
#include "ui/overlays/OtherMenuSystem.h"
#include "ui/overlays/OverlayView.h"
#include "ui/purchase/CurrencyView.h"
#include "ui/store/StoreEntry.h"

namespace skyrend::ui {

namespace {

using app::FTUEStep;

constexpr std::int32_t MapVotingScreen = 29;
constexpr std::int32_t MatchmakingSearchingScreen = 31;

// Places `rect` (anchored at one point of its parent) so that its pivot lands on `world`.
void PlaceAt(engine::ui::RectTransform& rect, engine::Vector3 world) {
    const engine::ui::RectTransform* parent = rect.Parent();
    if (parent == nullptr) return;
    const engine::Vector3 local = parent->GetTransform().InverseTransformPoint(world);
    const engine::Rect p = parent->GetRect();
    const engine::Vector2 anchor = rect.GetAnchorMin();
    // An anchored position counts from the anchor point, not from the parent's origin. For a
    // parent rect that starts at x = -400 and is 800 wide, with the anchor at 0, a local x of 120
    // becomes 120 - (-400) = 520; with the anchor at 0.5 it stays 120.
    rect.SetAnchoredPosition({local.x - (p.x + p.width * anchor.x), local.y - (p.y + p.height * anchor.y)});
}

// Pins `rect` to the screen rectangle `corners` under its present parent: anchored at the parent's
// centre, sized and placed in the parent's space.
void PinTo(engine::ui::RectTransform& rect, const std::array<engine::Vector3, 4>& corners) {
    const engine::ui::RectTransform* parent = rect.Parent();
    if (parent == nullptr) return;
    const engine::Transform& space = parent->GetTransform();
    const engine::Vector3 min = space.InverseTransformPoint(corners[0]);
    const engine::Vector3 max = space.InverseTransformPoint(corners[2]);
    const engine::Vector3 scale = rect.GetTransform().GetLocalScale();
    // With both anchors at one point the size delta is the size itself. It is divided by the
    // control's own scale, which applies on top of it: 200 units of width at scale 2 need a delta
    // of 100. A scale of zero is taken as 1 to avoid dividing by zero.
    rect.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    rect.SetSizeDelta({(max.x - min.x) / (scale.x != 0.0f ? scale.x : 1.0f),
                       (max.y - min.y) / (scale.y != 0.0f ? scale.y : 1.0f)});
    // The pivot has to land where it lies inside the rectangle: with corners at x 100 and 300, a
    // pivot of 0.25 goes to 150. PlaceAt reads the anchors, so they must be set before this.
    const engine::Vector2 pivot = rect.GetPivot();
    PlaceAt(rect, {corners[0].x + (corners[2].x - corners[0].x) * pivot.x,
                   corners[0].y + (corners[2].y - corners[0].y) * pivot.y, corners[0].z});
}

}  // namespace

// Returns null when a required node or the text component is missing. The OK button is left out of
// that test: a layout without one still binds, and ShowPopup then ignores the callback.
std::unique_ptr<MenuTutorialPopupView> MenuTutorialPopupView::Bind(engine::GameObject& root) {
    auto view = std::make_unique<MenuTutorialPopupView>();
    view->_blocker = FindUiNode(root, "Blocker");
    view->_scrim = FindUiNode(root, "Scrim");
    view->_foreground = FindUiNode(root, "Foreground");
    view->_bubble = FindUiNode(root, "Bubble");
    engine::GameObject* text = FindUiNode(root, "Bubble/Text");
    engine::GameObject* ok = FindUiNode(root, "Bubble/OkButton");
    view->_text = text != nullptr ? text->GetComponent<engine::ui::Text>() : nullptr;
    view->_okButton = ok != nullptr ? ok->GetComponent<engine::ui::Button>() : nullptr;
    if (view->_blocker == nullptr || view->_scrim == nullptr || view->_foreground == nullptr ||
        view->_bubble == nullptr || view->_text == nullptr)
        return nullptr;
    return view;
}

// The blocker is switched on either way. A false argument leaves out only the scrim, as the flows
// do while they wait for a scroll or a fountain.
void MenuTutorialPopupView::ShowTutorial(bool showScrim) {
    _scrim->SetActive(showScrim);
    _blocker->SetActive(true);
}

void MenuTutorialPopupView::ShowPopup(const engine::ui::RectTransform& attachedTo, engine::Vector3 offset,
                                      const std::string& text, bool isOnLeft, bool hasOkButton,
                                      std::function<void()> okButtonCallback) {
    _attachedTo = &attachedTo;
    _offset = offset;
    _isOnLeft = isOnLeft;
    Follow();
    _bubble->SetActive(true);
    _text->SetText(text);
    if (_okButton == nullptr) return;
    _okButton->GetGameObject().SetActive(hasOkButton);
    // The former listener goes before a new one is added, so one press of OK runs one callback.
    // Without a callback the token stays 0 and nothing is registered.
    UnregisterPopup();
    _okButtonCallback = std::move(okButtonCallback);
    if (_okButtonCallback) _okToken = _okButton->onClick.Add([this] { _okButtonCallback(); });
}

void MenuTutorialPopupView::Follow() {
    if (_attachedTo == nullptr) return;
    const std::array<engine::Vector3, 4> corners = _attachedTo->GetWorldCorners();
    // Takes the extremes of all four corners instead of relying on their order, so the box also
    // holds for a turned or mirrored control.
    float minX = corners[0].x, maxX = corners[0].x, minY = corners[0].y, maxY = corners[0].y;
    for (const engine::Vector3& corner : corners) {
        minX = std::min(minX, corner.x);
        maxX = std::max(maxX, corner.x);
        minY = std::min(minY, corner.y);
        maxY = std::max(maxY, corner.y);
    }
    // The bubble's near edge meets the control: its right edge when it sits on the left.
    engine::ui::RectTransform& bubble = engine::ui::EnsureRectTransform(*_bubble);
    bubble.SetPivot({_isOnLeft ? 1.0f : 0.0f, 0.5f});
    // For a control from x 10 to 14 and y 2 to 4 with no offset, a bubble on the left has the
    // middle of its right edge at (10, 3), and one on the right has the middle of its left edge at
    // (14, 3). A positive offset.x moves the bubble away from the control on either side, a
    // negative one moves it over the control. PlaceAt positions the pivot, so the pivot is set
    // first.
    const float x = _isOnLeft ? minX - _offset.x : maxX + _offset.x;
    const float y = minY + (maxY - minY) * 0.5f + _offset.y;
    PlaceAt(bubble, {x, y, 0.0f});
    // Its pointer on the edge that faces the control.
    if (engine::GameObject* pointer = FindUiNode(*_bubble, "Pointer")) {
        const float edge = _isOnLeft ? 1.0f : 0.0f;
        engine::ui::EnsureRectTransform(*pointer).SetAnchors({edge, 0.5f}, {edge, 0.5f});
    }
}

void MenuTutorialPopupView::UnregisterPopup() {
    if (_okButton != nullptr && _okToken != 0) _okButton->onClick.Remove(_okToken);
    _okToken = 0;
}

void MenuTutorialPopupView::HidePopup() {
    _scrim->SetActive(false);
    _bubble->SetActive(false);
    _blocker->SetActive(false);
    // Makes Follow do nothing from here on, so the view no longer reads a control that may be
    // destroyed after the tutorial.
    _attachedTo = nullptr;
    UnregisterPopup();
}

bool MenuTutorialPopupView::ScrimShown() const {
    return _scrim->ActiveSelf();
}
bool MenuTutorialPopupView::BlockerShown() const {
    return _blocker->ActiveSelf();
}
bool MenuTutorialPopupView::BubbleShown() const {
    return _bubble->ActiveSelf();
}

MenuTutorialScripter::MenuTutorialScripter()
    : FindObject([](std::string_view name) { return engine::GameObject::Find(name); }) {}

MenuTutorialScripter::~MenuTutorialScripter() {
    Dispose();
}

// When Bind refuses the layout, View and Overlay keep their former values. The OverlayView that
// lifts the controls sits on the layout's foreground node.
bool MenuTutorialScripter::UseOverlay(engine::GameObject& root) {
    _ownedView = MenuTutorialPopupView::Bind(root);
    if (!_ownedView) return false;
    View = _ownedView.get();
    Overlay = &View->Foreground().AddComponent<OverlayView>();
    return true;
}

// _listening lets a repeated call pass without registering twice, which would run a handler twice
// for one signal. Signals that were not injected are skipped.
void MenuTutorialScripter::Initialize() {
    if (_listening) return;
    _listening = true;
    if (MenuChangedSignal) MenuChangedSignal->Register(this, &MenuTutorialScripter::OnMenuChanged);
    if (MapChangedSignal) MapChangedSignal->Register(this, &MenuTutorialScripter::OnMapChanged);
    if (ApplicationReloadSignal)
        ApplicationReloadSignal->Register(this, &MenuTutorialScripter::OnApplicationReload);
    if (StoreScrollCompletedSignal)
        StoreScrollCompletedSignal->Register(this, &MenuTutorialScripter::OnStoreScrollCompleted);
    if (OtherMenuClosedSignal)
        OtherMenuClosedSignal->Register(this, &MenuTutorialScripter::OnOtherMenuClosed);
    if (PurchaseCompleteSignal)
        PurchaseCompleteSignal->Register(this, &MenuTutorialScripter::OnPurchaseComplete);
    if (MilestoneCollectedSignal)
        MilestoneCollectedSignal->Register(this, &MenuTutorialScripter::OnMilestoneCollected);
}

void MenuTutorialScripter::Tick() {
    // A lifted control is no longer laid out by its old parent. On each tick it is pinned to the
    // node that stands for it there, found by name: "PlayShards" looks for
    // "PlayShardsPlaceholder". Without such a node it stays where Lift pinned it.
    for (const Placement& placement : _placements) {
        if (placement.Parent == nullptr) continue;
        const std::string slot = placement.Rect->GetGameObject().GetName() + "Placeholder";
        engine::GameObject* placeholder = FindUiNode(*placement.Parent, slot);
        if (const auto* rect =
                placeholder != nullptr ? placeholder->GetComponent<engine::ui::RectTransform>() : nullptr)
            PinTo(*placement.Rect, rect->GetWorldCorners());
    }
    if (View != nullptr && View->BubbleShown()) View->Follow();
    // Only the two store flows set the deadline, and the end of the scroll or Hide clears it. Once
    // it has passed the tutorial is abandoned; otherwise the blocker would stay up waiting for a
    // scroll that does not end.
    if (_scrollDeadline && Now() > *_scrollDeadline && _activeTutorial)
        Abandon(std::string("The store did not scroll for ") +
                MenuTutorialScriptName(_activeTutorial->Script));
}

float MenuTutorialScripter::Now() const {
    return Clock ? Clock() : engine::Time::ScaledTime();
}

void MenuTutorialScripter::Dispose() {
    // The home routines and the clan listener are dropped before the _listening test, since both
    // can exist without Initialize having run. Handles and flags are cleared on the way, so the
    // destructor can call this again after an explicit Dispose.
    StopHomeRoutines();
    if (_hearingSuggestedClans && RemoteCache)
        RemoteCache->SuggestedClansReceived.UnRegister(this, &MenuTutorialScripter::OnSuggestedClansReceived);
    _hearingSuggestedClans = false;
    if (!_listening) return;
    _listening = false;
    if (MenuChangedSignal) MenuChangedSignal->UnRegister(this, &MenuTutorialScripter::OnMenuChanged);
    if (MapChangedSignal) MapChangedSignal->UnRegister(this, &MenuTutorialScripter::OnMapChanged);
    if (ApplicationReloadSignal)
        ApplicationReloadSignal->UnRegister(this, &MenuTutorialScripter::OnApplicationReload);
    if (StoreScrollCompletedSignal)
        StoreScrollCompletedSignal->UnRegister(this, &MenuTutorialScripter::OnStoreScrollCompleted);
    if (OtherMenuClosedSignal)
        OtherMenuClosedSignal->UnRegister(this, &MenuTutorialScripter::OnOtherMenuClosed);
    if (PurchaseCompleteSignal)
        PurchaseCompleteSignal->UnRegister(this, &MenuTutorialScripter::OnPurchaseComplete);
    if (MilestoneCollectedSignal)
        MilestoneCollectedSignal->UnRegister(this, &MenuTutorialScripter::OnMilestoneCollected);
}

void MenuTutorialScripter::PlayTutorial(const MenuTutorial& tutorial) {
    // Stored before the script starts. Were it stored afterwards, a script that abandons at once
    // would still be left as the active tutorial.
    _activeTutorial = tutorial;
    switch (tutorial.Script) {
        case MenuTutorialScript::CollectShards:
            StartCollectShards();
            return;
        case MenuTutorialScript::OpenStore:
            // The store button sits at the top bar's right end: its bubble opens to the left.
            HighlightButton("StoreButton", "ftue.openstore", true, FTUEStep::OpenStore);
            return;
        case MenuTutorialScript::CollectDailyItem:
        case MenuTutorialScript::BuyParagonPack:
            // The store scrolls to the tile first; the flow goes on when the scroll has ended.
            Scrim(false);
            if (!ScrollToStoreBundleSignal) {
                Abandon("The store cannot scroll to a bundle");
                return;
            }
            // Armed before the signal fires: OnStoreScrollCompleted returns when no deadline is
            // set, so a scroll that ended during Fire would otherwise be missed.
            _scrollDeadline = Now() + StoreScrollTimeout;
            ScrollToStoreBundleSignal->Fire(tutorial.Script == MenuTutorialScript::CollectDailyItem
                                                ? FreeItemBundleID
                                                : BusterPackBundleID);
            return;
        case MenuTutorialScript::DailyItemPopup:
        case MenuTutorialScript::EnterNameTutorial: {
            const auto& open = tutorial.Script == MenuTutorialScript::DailyItemPopup ? OpenFreeItemPopup
                                                                                     : OpenEnterAliasName;
            if (!open) {
                Abandon(std::string("No pop-up to open for ") + MenuTutorialScriptName(tutorial.Script));
                return;
            }
            open();
            return;
        }
        case MenuTutorialScript::OpenValorRoad:
            StartOpenValorRoad();
            return;
        case MenuTutorialScript::CollectValorRoadReward:
            StartCollectValorRoadReward();
            return;
        case MenuTutorialScript::PressPlay:
            HighlightButton("PlayButton", "ftue.pressplay", true, FTUEStep::PressPlay);
            return;
        case MenuTutorialScript::AutoMatchmake:
            // This flow stays active across screens: OnMenuChanged sends the player back to
            // matchmaking and OnMapChanged completes it.
            Scrim(false);
            if (MatchmakingExitDisableSignal) MatchmakingExitDisableSignal->Fire();
            return;
        case MenuTutorialScript::HideFirstPlayAgain:
            // Nothing is shown here. The first step is reported now; the tutorial completes on the
            // next screen change, which reports LeaveFirstEoR.
            Step(FTUEStep::FinishFirstGame);
            if (HideEndRoundPlayAgainSignal) HideEndRoundPlayAgainSignal->Fire();
            return;
        case MenuTutorialScript::OutOfPlayShards: {
            engine::ui::RectTransform* shards = Find("PlayShards");
            if (shards == nullptr) return;
            Scrim(true);
            Lift(*shards, {});
            Bubble(*shards, {0.01f, 0.0f, 0.0f}, "ftue.outofplayshards", true, [this] {
                if (View != nullptr) View->UnregisterPopup();
                Hide();
                Complete();
            });
            return;
        }
        case MenuTutorialScript::OpenClan:
            HighlightButton("Social_Button", "tutorial.openclan", false, FTUEStep::OpenClan);
            return;
        case MenuTutorialScript::OpenRecommendedClan:
            StartOpenRecommendedClan();
            return;
        case MenuTutorialScript::CreateClan:
            HighlightButton("CreateClan_Button", "tutorial.createclan", false, FTUEStep::CreateClan);
            return;
        case MenuTutorialScript::None:
            // Nothing would ever advance it: the menus are released instead of staying locked.
            Abandon("Tutorial has no script: " + tutorial.Name);
            return;
    }
    // Each enumerator returns from its case, so only a value outside the enum gets here, and its
    // name is then given as "Unknown".
    Abandon(std::string("Script is not handled by the tutorial service: ") +
            MenuTutorialScriptName(tutorial.Script));
}

// The common one-press flow. The control is found before anything is shown, so a missing one is
// abandoned without covering the menus. The press hides first and completes second, so a tutorial
// started by the completion handler is not taken down by this one's Hide.
void MenuTutorialScripter::HighlightButton(std::string_view name, std::string_view key, bool onLeft,
                                           FTUEStep step) {
    engine::ui::RectTransform* control = Find(name);
    if (control == nullptr) return;
    Scrim(true);
    Lift(*control, [this, step] {
        Hide();
        Complete();
        Step(step);
        // Play pressed at the end is the end of the first-run tutorials.
        if (step == FTUEStep::PressPlay && TelemetryService) TelemetryService->TutorialFinished();
    });
    Bubble(*control, {}, key, onLeft);
}

HomeView* MenuTutorialScripter::FindHomeView() {
    HomeView* home = engine::FindObjectOfType<HomeView>();
    if (home == nullptr && Logger) Logger->LogError("Couldn't find homeView", {});
    return home;
}

// Coroutines are stopped through the HomeView that started them, so the host is kept beside their
// handles. A new host first stops the old one's routines, because only one host is remembered;
// finished handles are dropped so that the list does not grow.
void MenuTutorialScripter::RunOnHome(HomeView& home, engine::Routine routine) {
    if (_routineHost.Get() != &home) StopHomeRoutines();
    _routineHost = &home;
    std::erase_if(_homeRoutines, [](const engine::Coroutine& running) { return !running.IsRunning(); });
    _homeRoutines.push_back(home.StartCoroutine(std::move(routine)));
}

void MenuTutorialScripter::StopHomeRoutines() {
    if (HomeView* host = _routineHost.Get())
        for (const engine::Coroutine& running : _homeRoutines) host->StopCoroutine(running);
    _homeRoutines.clear();
    _routineHost = nullptr;
}

void MenuTutorialScripter::StartCollectShards() {
    engine::ui::RectTransform* shards = Find("PlayShards");
    if (shards == nullptr) return;
    Scrim(true);
    Lift(*shards, {});
    Bubble(*shards, {0.01f, 0.0f, 0.0f}, "ftue.collectshard", true, [this] {
        engine::ui::RectTransform* display = Find("PlayShards");
        if (display == nullptr) return;
        // Only the first half ends here: the shards go back and the bubble, scrim and blocker are
        // removed, but the tutorial stays active. OpenShardPack covers the screen again for the
        // second half.
        PutBack(*display);
        if (View != nullptr) View->HidePopup();
        Step(FTUEStep::CollectShards);
        OpenShardPack();
    });
    // The home events do not run while a tutorial does: the tutorial shows the last matches' earnings
    // itself, the valor now and the shards when it points at the shard pack.
    HomeView* home = FindHomeView();
    if (home == nullptr || !AccruedPlayerStats) return;
    // The exchange takes the earnings and leaves zero, so they are not shown a second time. The
    // shards wait in _accruedShards until OpenShardPack plays them; a negative total counts as 0.
    _accruedShards = std::max(0, std::exchange(AccruedPlayerStats->AccruedShards, 0));
    const std::int32_t valor = std::exchange(AccruedPlayerStats->AccruedValor, 0);
    home->AutoPlayFountains = false;
    RunOnHome(*home, home->PlayValorFountain(valor, AccruedPlayerStats->OldHighestValor));
}

void MenuTutorialScripter::OpenShardPack() {
    engine::ui::RectTransform* meter = Find("ShardMeter");
    auto* button =
        meter != nullptr ? meter->GetGameObject().GetComponentInChildren<engine::ui::Button>() : nullptr;
    if (button == nullptr) {
        if (meter != nullptr) Abandon("Could not find the shard meter's button");
        return;
    }
    // Off while the shards fly, so the pack cannot be opened before the bubble points at it.
    // PointAtShardPack switches it on again, called by the routine after the fountain or directly
    // when there is no home view.
    button->SetInteractable(false);
    Scrim(true);
    Lift(*meter, [this] { Hide(); });
    std::int32_t amount = std::exchange(_accruedShards, 0);
    // With 40 shards accrued, 40 are played; with 0, DefaultShardFountain is played instead, so
    // the step still has a fountain to show.
    if (amount < 1) amount = DefaultShardFountain;
    if (HomeView* home = FindHomeView())
        RunOnHome(*home, ShardPackRoutine(*home, amount));
    else
        PointAtShardPack(*meter, *button);
}

engine::Routine MenuTutorialScripter::ShardPackRoutine(HomeView& home, std::int32_t amount) {
    co_yield home.PlayShardFountain(amount);
    // Looked up again, since the meter may have been destroyed while the fountain ran. FindObject
    // is used and not Find, because Find would abandon whichever tutorial is active by now.
    engine::ui::RectTransform* meter = FindObject ? FindRect(FindObject("ShardMeter")) : nullptr;
    auto* button =
        meter != nullptr ? meter->GetGameObject().GetComponentInChildren<engine::ui::Button>() : nullptr;
    if (button == nullptr) co_return;
    // The tutorial may have ended while the shards flew: the meter is only made usable again then.
    if (IsActive(MenuTutorialScript::CollectShards))
        PointAtShardPack(*meter, *button);
    else
        button->SetInteractable(true);
}

void MenuTutorialScripter::PointAtShardPack(engine::ui::RectTransform& meter, engine::ui::Button& button) {
    Bubble(meter, {}, "ftue.openshardpack", false);
    button.SetInteractable(true);
}

void MenuTutorialScripter::StartOpenValorRoad() {
    HomeView* home = FindHomeView();
    if (home == nullptr) {
        Abandon("The valor road tutorial needs the home screen");
        return;
    }
    home->AutoPlayFountains = false;
    // Taking the valor leaves zero behind, so it is not played twice. A missing stats object
    // counts as no valor, and the flow goes straight to the button.
    const std::int32_t valor = AccruedPlayerStats ? std::exchange(AccruedPlayerStats->AccruedValor, 0) : 0;
    if (valor < 1) {
        PointAtValorRoad();
        return;
    }
    Scrim(false);
    // A valor of 1 or more can only have come from AccruedPlayerStats, so the pointer is not null
    // here.
    RunOnHome(*home, ValorRoadRoutine(*home, valor, AccruedPlayerStats->OldHighestValor));
}

engine::Routine MenuTutorialScripter::ValorRoadRoutine(HomeView& home, std::int32_t valor,
                                                       std::int32_t oldHighestValor) {
    co_yield home.PlayValorFountain(valor, oldHighestValor);
    // The tutorial may have been dropped while the fountain played; without this test the
    // highlight would go up for a tutorial that is no longer active.
    if (IsActive(MenuTutorialScript::OpenValorRoad)) PointAtValorRoad();
}

void MenuTutorialScripter::PointAtValorRoad() {
    // The valor road is reached from the home screen's collect button.
    HighlightButton("Collect_Button", "ftue.openvalorroad", true, FTUEStep::OpenValorRoad);
}

void MenuTutorialScripter::StartCollectValorRoadReward() {
    engine::ui::RectTransform* reward = Find("ValorRewardEntry_Normal");
    if (reward == nullptr) return;
    Scrim(true);
    Bubble(*reward, {-0.028f, 0.0f, 0.0f}, "ftue.collectvalorroad", true);
    // The press only takes the highlight down. The tutorial stays active until the next screen
    // change completes it or a failed milestone response sends it to Fail.
    Lift(*reward, [this] { Hide(); });
    if (engine::ui::RectTransform* progress = Find("ProgressBarContainer")) Lift(*progress, {});
}

void MenuTutorialScripter::StartOpenRecommendedClan() {
    if (!RemoteCache) {
        Abandon("No suggested clans to show");
        return;
    }
    // Nothing is shown until the clans arrive, as the entry to point at may not exist yet. The
    // flag keeps a replay from registering a second time while an answer is still awaited.
    if (!_hearingSuggestedClans)
        RemoteCache->SuggestedClansReceived.Register(this, &MenuTutorialScripter::OnSuggestedClansReceived);
    _hearingSuggestedClans = true;
}

void MenuTutorialScripter::OnSuggestedClansReceived(const data::APIResponse<data::SearchClanData>& response) {
    // One answer is enough, so the listener is removed first and later results do not reach this
    // flow. That happens even when another tutorial, or none, is active by then.
    if (_hearingSuggestedClans && RemoteCache)
        RemoteCache->SuggestedClansReceived.UnRegister(this, &MenuTutorialScripter::OnSuggestedClansReceived);
    _hearingSuggestedClans = false;
    if (!IsActive(MenuTutorialScript::OpenRecommendedClan)) return;
    if (!response.Success()) {
        Fail();
        return;
    }
    HighlightButton("ListEntry_ClanSuggested", "tutorial.openrecommendedclan", true,
                    FTUEStep::OpenRecommendedClan);
}

void MenuTutorialScripter::HighlightDailyItem() {
    StoreEntry* tile = FindTile(FreeItemBundleID);
    auto* rect = tile != nullptr ? tile->GetGameObject().GetComponent<engine::ui::RectTransform>() : nullptr;
    if (rect == nullptr) {
        Abandon("Could not find the free daily item's entry");
        return;
    }
    Scrim(true);
    // The tile is held through an ObjectRef because the press comes later, when the entry may have
    // been destroyed. The press does not complete the tutorial; the next screen change does.
    Lift(*rect, [this, lifted = engine::ObjectRef<StoreEntry>(tile)] {
        if (StoreEntry* pressed = lifted.Get()) StopTileAnimator(*pressed);
        Hide();
    });
    // The tile's own animations would move it off its place while it is lifted.
    StopTileAnimator(*tile);
    Bubble(*rect, {}, "ftue.collectdailyitem", false);
}

void MenuTutorialScripter::StopTileAnimator(StoreEntry& tile) {
    if (engine::IsAlive(tile._animator)) tile._animator->SetEnabled(false);
}

void MenuTutorialScripter::HighlightBusterPack() {
    StoreEntry* tile = FindTile(BusterPackBundleID);
    auto* rect = tile != nullptr ? tile->GetGameObject().GetComponent<engine::ui::RectTransform>() : nullptr;
    if (rect == nullptr) {
        Abandon("Buster pack entry could not be found.");
        return;
    }
    CurrencyView* currency = nullptr;
    engine::ui::RectTransform* bar = FindCurrencyBar(currency);
    if (bar == nullptr) return;
    Scrim(true);
    Lift(*rect, [this] {
        CurrencyView* view = nullptr;
        // Looked up again at the press rather than captured, since the top bar's view may be a
        // different one by then. When it is missing, FindCurrencyBar has abandoned the tutorial,
        // which includes Hide.
        if (FindCurrencyBar(view) == nullptr) return;
        view->SetInteractable(true);
        Hide();
    });
    Lift(*bar, {});
    // The balance is lifted to be seen, not used: it is switched off here and on again when the
    // pack is pressed.
    currency->SetInteractable(false);
    Bubble(*rect, {}, "ftue.paragonpack", true);
    if (SkipPurchaseConfirmationSignal) SkipPurchaseConfirmationSignal->Fire();
}

StoreEntry* MenuTutorialScripter::FindTile(std::int32_t bundleID) {
    for (StoreEntry* entry : engine::FindObjectsOfType<StoreEntry>())
        if (entry->BundleID() == bundleID) return entry;
    return nullptr;
}

engine::ui::RectTransform* MenuTutorialScripter::FindCurrencyBar(CurrencyView*& view) {
    // The top bar's balance widget, shown over the store while it is lifted.
    view = TopBarCurrency ? TopBarCurrency->Get() : nullptr;
    auto* rect = view != nullptr ? view->GetGameObject().GetComponent<engine::ui::RectTransform>() : nullptr;
    if (rect == nullptr)
        Abandon(view == nullptr ? "currencyView could not be found." : "currencyEntry could not be found.");
    return rect;
}

engine::ui::RectTransform* MenuTutorialScripter::FindRect(engine::GameObject* found) {
    return found != nullptr ? found->GetComponent<engine::ui::RectTransform>() : nullptr;
}

// A failed lookup abandons the active tutorial, so callers need only return on null.
engine::ui::RectTransform* MenuTutorialScripter::Find(std::string_view name) {
    engine::ui::RectTransform* rect = FindRect(FindObject ? FindObject(name) : nullptr);
    if (rect == nullptr) Abandon("Could not find " + std::string(name));
    return rect;
}

void MenuTutorialScripter::Scrim(bool on) {
    if (View != nullptr) View->ShowTutorial(on);
}

void MenuTutorialScripter::Lift(engine::ui::RectTransform& control, std::function<void()> handler) {
    if (Overlay != nullptr) {
        // The control keeps its place on screen while lifted, and its own anchoring once put back.
        const std::array<engine::Vector3, 4> corners = control.GetWorldCorners();
        // The parent and the anchoring are read before the move, because they describe the
        // control's place under its old parent; Hide and PutBack write them back.
        engine::Transform* parent = control.GetTransform().GetParent();
        _placements.push_back({&control, parent != nullptr ? &parent->GetGameObject() : nullptr,
                               control.GetAnchorMin(), control.GetAnchorMax(), control.GetAnchoredPosition(),
                               control.GetSizeDelta()});
        Overlay->MoveToForeground(control.GetGameObject().GetTransform());
        PinTo(control, corners);
    }
    if (!handler) return;
    auto* button = control.GetGameObject().GetComponentInChildren<engine::ui::Button>();
    if (button == nullptr) return;
    _pressed.push_back({button, button->onClick.Add(std::move(handler))});
}

void MenuTutorialScripter::Bubble(engine::ui::RectTransform& control, engine::Vector3 offset,
                                  std::string_view key, bool onLeft, std::function<void()> okHandler) {
    if (View == nullptr) return;
    // Read before the call: okHandler is moved from within the argument list, where the order of
    // evaluation is not fixed.
    const bool hasOk = static_cast<bool>(okHandler);
    View->ShowPopup(control, offset, Loc::TranslateOrKey(key), onLeft, hasOk, std::move(okHandler));
}

// Undoes Lift, Scrim and Bubble together, and can be called with nothing shown, as the lists are
// then empty. It leaves _activeTutorial alone, so a flow can take its overlay down and still wait
// for the signal that completes it.
void MenuTutorialScripter::Hide() {
    _scrollDeadline.reset();
    for (const Pressed& pressed : _pressed) pressed.Button->onClick.Remove(pressed.Token);
    _pressed.clear();
    if (View != nullptr) View->HidePopup();
    // The controls go back first: the saved anchors, size and position are relative to the old
    // parent and would mean another place in the foreground.
    if (Overlay != nullptr) Overlay->ResetAll();
    for (const Placement& placement : _placements) {
        placement.Rect->SetAnchors(placement.AnchorMin, placement.AnchorMax);
        placement.Rect->SetSizeDelta(placement.SizeDelta);
        placement.Rect->SetAnchoredPosition(placement.AnchoredPosition);
    }
    _placements.clear();
}

// Does Hide's work for a single control: others stay lifted, and button handlers stay registered.
// A control without a placement only goes through Overlay->Reset.
void MenuTutorialScripter::PutBack(engine::ui::RectTransform& control) {
    if (Overlay != nullptr) Overlay->Reset(control.GetGameObject().GetTransform());
    const auto placed = std::find_if(_placements.begin(), _placements.end(),
                                     [&control](const Placement& p) { return p.Rect == &control; });
    if (placed == _placements.end()) return;
    control.SetAnchors(placed->AnchorMin, placed->AnchorMax);
    control.SetSizeDelta(placed->SizeDelta);
    control.SetAnchoredPosition(placed->AnchoredPosition);
    _placements.erase(placed);
}

void MenuTutorialScripter::Complete() {
    if (!_activeTutorial) {
        if (Logger) Logger->LogError("Trying to complete null tutorial!", {});
        return;
    }
    // Moved out and cleared before the handler runs, so the handler finds no active tutorial, and
    // one that it starts is not cleared here afterwards.
    const MenuTutorial tutorial = std::move(*_activeTutorial);
    _activeTutorial.reset();
    if (_completed) _completed(tutorial);
}

// Ends the tutorial without calling _completed, so it does not count as completed and may be
// offered again. Hide releases the menus at the same time.
void MenuTutorialScripter::Abandon(const std::string& error) {
    if (Logger) Logger->LogError("{0}", {error});
    Hide();
    _activeTutorial.reset();
}

void MenuTutorialScripter::Fail() {
    Hide();
    // Cleared before the reload is fired: this class listens to that signal itself, and
    // OnApplicationReload then finds nothing active and returns.
    _activeTutorial.reset();
    if (ApplicationReloadSignal) ApplicationReloadSignal->Fire();
    if (BlockingMessage) BlockingMessage->Display(Loc::TranslateOrKey("api/responseerror"), 1.5f);
}

void MenuTutorialScripter::Step(FTUEStep step) {
    if (TelemetryService) TelemetryService->TutorialCompleted(step);
}

void MenuTutorialScripter::OnMenuChanged(const app::MenuChangeData& data) {
    if (!_activeTutorial) return;
    // The flows that end on the first screen change after they started, with their steps.
    static constexpr std::array<std::pair<MenuTutorialScript, FTUEStep>, 5> EndOnChange{{
        {MenuTutorialScript::CollectShards, FTUEStep::OpenShardPack},
        {MenuTutorialScript::CollectDailyItem, FTUEStep::CollectDailyItem},
        {MenuTutorialScript::BuyParagonPack, FTUEStep::BuyParagonPack},
        {MenuTutorialScript::CollectValorRoadReward, FTUEStep::CollectValorRoadReward},
        {MenuTutorialScript::HideFirstPlayAgain, FTUEStep::LeaveFirstEoR},
    }};
    for (const auto& [script, step] : EndOnChange) {
        if (_activeTutorial->Script != script) continue;
        // Whatever the flow still showed goes back with it.
        Hide();
        Complete();
        Step(step);
        return;
    }
    if (_activeTutorial->Script == MenuTutorialScript::AutoMatchmake) {
        const auto screen = static_cast<std::int32_t>(data.NewScreen);
        // On the map voting and searching screens no new request is made. A change to another
        // screen asks for playlist 0 again, so leaving the search starts it anew.
        if (screen != MapVotingScreen && screen != MatchmakingSearchingScreen && ConnectViaMatchmaking)
            ConnectViaMatchmaking(0);
    }
}

void MenuTutorialScripter::OnStoreScrollCompleted() {
    // Ignores a scroll that no tutorial asked for, or one that ends after the deadline was
    // cleared.
    if (!_scrollDeadline) return;
    _scrollDeadline.reset();
    if (IsActive(MenuTutorialScript::CollectDailyItem))
        HighlightDailyItem();
    else if (IsActive(MenuTutorialScript::BuyParagonPack))
        HighlightBusterPack();
}

void MenuTutorialScripter::OnOtherMenuClosed(const std::type_index&) {
    // The type of the closed menu is not compared, so the first pop-up to close decides the step.
    if (IsActive(MenuTutorialScript::DailyItemPopup)) {
        Complete();
        Step(FTUEStep::DailyItemPopup);
    } else if (IsActive(MenuTutorialScript::EnterNameTutorial)) {
        const auto* user = PlayerCache ? PlayerCache->UserData.get() : nullptr;
        // If the profile still needs a new alias once the pop-up has closed, the step fails and
        // the menus reload. With no user data or profile to ask, it completes.
        if (user != nullptr && user->Profile && user->Profile->NeedNewAlias) {
            Fail();
            return;
        }
        Complete();
        Step(FTUEStep::EnterName);
    }
}

void MenuTutorialScripter::OnPurchaseComplete(const bool& success) {
    // A successful purchase needs nothing here, because the three flows below complete on the next
    // screen change. A failed one would leave them waiting, so it ends them through Fail.
    if (success) return;
    if (IsActive(MenuTutorialScript::CollectShards) || IsActive(MenuTutorialScript::CollectDailyItem) ||
        IsActive(MenuTutorialScript::BuyParagonPack))
        Fail();
}

void MenuTutorialScripter::OnMilestoneCollected(const data::CollectMilestoneResponse& response) {
    if (!response.Success() && IsActive(MenuTutorialScript::CollectValorRoadReward)) Fail();
}

void MenuTutorialScripter::OnMapChanged(const std::int32_t&) {
    if (!_activeTutorial || _activeTutorial->Script != MenuTutorialScript::AutoMatchmake) return;
    Complete();
    if (TelemetryService) TelemetryService->TutorialStarted();
    Step(FTUEStep::AutoMatchmakeFirstGame);
}

void MenuTutorialScripter::OnApplicationReload() {
    // A reload drops the tutorial without completing it, so the handler is not told.
    if (!_activeTutorial) return;
    Hide();
    _activeTutorial.reset();
}

}  // namespace skyrend::ui
