/*
 * Turns requests, match events and back presses into an ordered switch of screens. Initialize
 * registers the handlers and has to run before LateInitialize, whose opening request travels over
 * the same signal. A change ends in DisplayScreen, which settles the target and finds its view
 * before it touches the stack. Stack entries hold bare context pointers that are handed out again
 * on the way back, so a context must outlive its entry. Tick compares a change counter to learn
 * whether a back press really moved the menus.
 */
#include "ui/menus/MenuController.h"

#include <string>

#include "app/audio/AudioEvent.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/animation/Animator.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/UiSystem.h"
#include "foundation/logging/IZarvoLog.h"
#include "input/KeyBindings.h"
#include "online/client/GameSignals.h"
#include "ui/menus/MenuBackInput.h"
#include "ui/menus/UIRootController.h"

namespace skyrend::ui {

namespace {

constexpr const char* ArmoryZoom = "ArmoryZoom";
constexpr const char* Matchmaking = "Matchmaking";
constexpr const char* PilotEndOfRound = "PilotEndOfRound";

// An id without a name is written as its number, so that a log line still tells which value
// arrived.
std::string Name(ScreenId id) {
    const std::string_view name = ScreenIdName(id);
    return name.empty() ? std::to_string(static_cast<int>(id)) : std::string(name);
}

std::string Name(ScreenTransitionType transition) {
    const std::string_view name = TransitionName(transition);
    return name.empty() ? std::to_string(static_cast<int>(transition)) : std::string(name);
}

}  // namespace

MenuController::MenuController(std::shared_ptr<const app::AudioEvent> navForward,
                               std::shared_ptr<const app::AudioEvent> navBack,
                               std::vector<engine::PlayableDirector*> packOpeningDirectors,
                               engine::Animator* packOpenSequenceAnimator,
                               std::shared_ptr<zarvo::IZarvoLog> logger)
    : Logger(std::move(logger)),
      _navForwardAudioEvent(std::move(navForward)),
      _navBackAudioEvent(std::move(navBack)),
      _packOpenSequenceAnimator(packOpenSequenceAnimator) {
    // All or nothing: on a wrong count the array keeps its null pointers, and the three getters
    // return null. The default empty list takes the logging branch too. The directors are not
    // owned here.
    if (packOpeningDirectors.size() == _directors.size()) {
        for (std::size_t i = 0; i < _directors.size(); ++i) _directors[i] = packOpeningDirectors[i];
    } else if (Logger) {
        Logger->Log("Incorrect number of lootbox animators");
    }
}

MenuController::~MenuController() {
    // The signals may outlive the controller, so its handlers have to be gone before its members
    // are.
    Dispose();
}

void MenuController::Initialize() {
    // The flag keeps a second call from registering the handlers twice. The signal members must
    // not be swapped while it is set, because Dispose unregisters from whatever they point to at
    // that time.
    if (!_listening) {
        if (RequestActiveMenuSignal) RequestActiveMenuSignal->Register(this, &MenuController::OnRequest);
        if (BackButtonPressedSignal)
            BackButtonPressedSignal->Register(this, &MenuController::OnBackButtonSignal);
        if (GameStateChangedSignal) GameStateChangedSignal->Register(this, &MenuController::OnGameState);
        if (KeyBindPromptActive) KeyBindPromptActive->Register(this, &MenuController::OnKeyBindPrompt);
        if (MatcherStateChangedSignal)
            MatcherStateChangedSignal->Register(this, &MenuController::OnMatcherState);
        _listening = true;
    }
    // Under the menu root, keeping each screen's own layout.
    if (Screens && Roots && Roots->MenuRoot() != nullptr) {
        for (const auto& screen : Screens->Views)
            if (MenuView* view = screen.Get())
                view->GetGameObject().GetTransform().SetParent(Roots->MenuRoot(), false);
    }
}

void MenuController::Dispose() {
    // Makes a repeated call harmless, such as the destructor's after an explicit Dispose.
    if (!_listening) return;
    _listening = false;
    if (RequestActiveMenuSignal) RequestActiveMenuSignal->UnRegister(this, &MenuController::OnRequest);
    if (BackButtonPressedSignal)
        BackButtonPressedSignal->UnRegister(this, &MenuController::OnBackButtonSignal);
    if (GameStateChangedSignal) GameStateChangedSignal->UnRegister(this, &MenuController::OnGameState);
    if (KeyBindPromptActive) KeyBindPromptActive->UnRegister(this, &MenuController::OnKeyBindPrompt);
    if (MatcherStateChangedSignal)
        MatcherStateChangedSignal->UnRegister(this, &MenuController::OnMatcherState);
}

// Seeds the stack below the start screen, so that going back from it has somewhere to lead. With
// root Home and start ArmoryWeaponList the stack becomes Home, Armory, and the push adds the list
// as third entry; two pops then lead through Armory to Home. A start of Back, or one equal to the
// root, seeds nothing and pushes the root itself.
void MenuController::LateInitialize() {
    if (!StartScreenContext) return;
    const ScreenId root = StartScreenContext->RootScreen;
    const ScreenId start = StartScreenContext->StartScreen;
    ScreenId shown = root;
    if (start != ScreenId::Back && start != root && GetMenuById(start) == nullptr) {
        // A start screen this build does not make: the menus open on their root instead of on nothing.
        if (Logger) Logger->LogWarning("Screen could not be found: " + Name(start));
    } else if (start != ScreenId::Back && start != root) {
        // These entries go in directly, without transitions, sound or signal, as their screens are
        // not shown yet.
        _menuStack.push_back({root, nullptr});
        if (start == ScreenId::ArmoryPilotList || start == ScreenId::ArmoryWeaponList)
            _menuStack.push_back({ScreenId::Armory, nullptr});
        shown = start;
    }
    Request(ScreenTransitionType::Push, shown);
}

void MenuController::OnRequest(const ScreenTransitionType& transition, const vireo::ScreenId& screen,
                               const void* const& context) {
    DisplayScreen(transition, screen, context);
}

// Searches in list order and returns the first view with the id. Slots that hold no view are
// skipped, and the result is null when nothing matches.
MenuView* MenuController::GetMenuById(ScreenId id) const {
    if (!Screens) return nullptr;
    for (const auto& screen : Screens->Views)
        if (MenuView* view = screen.Get(); view != nullptr && view->Id() == id) return view;
    return nullptr;
}

void MenuController::LogError(const std::string& text) const {
    if (Logger) Logger->LogError(text);
}

// Works in fixed steps: settle the target, find its view, update the stack, run the transitions,
// then play the sound, fire the signal and set the animator. The early returns all lie before the
// stack update, so a refused request changes no navigation state.
void MenuController::DisplayScreen(ScreenTransitionType transition, ScreenId requestedScreen,
                                   const void* context) {
    const bool back = requestedScreen == ScreenId::Back;
    ScreenStackData target{requestedScreen, context};
    if (!back) {
        // Only a push is dropped here; a pop or a pop to root that names the current screen goes
        // on.
        if (transition == ScreenTransitionType::Push && requestedScreen == _currentScreen) return;
    } else if (transition == ScreenTransitionType::Pop) {
        // A pop back needs two entries, one to drop and one to return to. With Home, Armory on the
        // stack the size is 2, so the target is entry 0, Home, along with the context it was
        // opened with.
        if (_menuStack.size() <= 1) {
            LogError("Trying to pop the root menu, this is not allowed");
            return;
        }
        target = _menuStack[_menuStack.size() - 2];
    } else if (transition == ScreenTransitionType::PopToRoot) {
        if (_menuStack.empty()) {
            LogError("Trying to pop to root, but there is no root menu!  Set one before going back.");
            return;
        }
        target = _menuStack.front();
    } else {
        LogError("You cannot specify back as the screen for transition type (" + Name(transition) + ")");
        return;
    }

    MenuView* targetView = GetMenuById(target.ScreenID);
    if (targetView == nullptr) {
        // A screen this build does not make (or whose layout could not be read): stay where we are, and say
        // why rather than leave an empty screen.
        if (Logger) Logger->LogWarning("Screen could not be found: " + Name(target.ScreenID));
        // An empty stack means that there is no earlier screen to stay on, which is what the
        // second argument reports.
        if (ScreenUnavailable) ScreenUnavailable(target.ScreenID, _menuStack.empty());
        return;
    }
    // Taken before the switch below changes the stack; the skip test needs the old size.
    const std::size_t sizeBefore = _menuStack.size();
    const bool knownTransition = !TransitionName(transition).empty();
    switch (transition) {
        case ScreenTransitionType::Push:
            _menuStack.push_back(target);
            break;
        case ScreenTransitionType::Pop:
            if (!_menuStack.empty()) _menuStack.pop_back();
            // A pop that names a screen replaces the top entry: Home, Armory popped to Store
            // becomes Home, Store.
            if (!back) _menuStack.push_back(target);
            break;
        case ScreenTransitionType::PopToRoot:
            if (_menuStack.empty()) {
                _menuStack.push_back(target);
            } else if (back) {
                // Copied first, because assign must not be given a reference to an element of the
                // vector it overwrites.
                const ScreenStackData root = _menuStack.front();
                _menuStack.assign(1, root);
            } else if (_menuStack.front().ScreenID == target.ScreenID) {
                // Naming the root itself replaces its entry, so the context of this request takes
                // the place of the stored one.
                _menuStack.assign(1, target);
            } else {
                // Keeps the root below the new screen: Home, Armory, ArmoryPilot with
                // MatchmakingSearching requested becomes Home, MatchmakingSearching.
                _menuStack.resize(1);
                _menuStack.push_back(target);
            }
            break;
        default:
            LogError("Unsupported ScreenTransitionType: " + Name(transition));
            break;
    }

    const ScreenId oldScreen = _currentScreen;
    // The old view has to be looked up by the old id, before the current screen is overwritten.
    MenuView* oldView = GetMenuById(oldScreen);
    _currentScreen = target.ScreenID;
    // The listeners and views receive the stack size as it is after the update.
    const app::MenuChangeData data{transition,
                                   oldScreen,
                                   target.ScreenID,
                                   targetView->ShowPlayerAvatar(),
                                   target.Context,
                                   targetView->HideNavigation(),
                                   targetView->ShowCurrency(),
                                   static_cast<std::int32_t>(_menuStack.size())};
    ++_changes;

    // Going to the root while it is the only entry and already shown, with no context, does not
    // restart its view. The sound, the signal and the change count still happen.
    const bool skip = target.Context == nullptr && sizeBefore == 1 && oldView == targetView;
    if (!skip) {
        if (oldView != nullptr) {
            // Home is not closed when the search begins. It only goes to the background, so its
            // panel stays as it was and its next TransitionIn takes the short way back.
            if (target.ScreenID == ScreenId::MatchmakingSearching && oldScreen == ScreenId::Home) {
                oldView->TransitionToBackground(data);
            } else {
                oldView->TransitionOut(data);
                // Home may still be waiting behind the search screen. It is not the old view here,
                // so it needs a TransitionOut of its own or it would stay open under the map vote.
                if (target.ScreenID == ScreenId::MapVoting && oldScreen == ScreenId::MatchmakingSearching) {
                    // Left in the background when the search began.
                    if (MenuView* home = GetMenuById(ScreenId::Home); home != nullptr && home != targetView)
                        home->TransitionOut(data);
                }
            }
        }
        targetView->TransitionIn(data);
    }
    if (knownTransition && PlaySound) {
        // Pop and PopToRoot share the back sound, even when a pop to root opens a new screen such
        // as the search.
        const auto& sound =
            transition == ScreenTransitionType::Push ? _navForwardAudioEvent : _navBackAudioEvent;
        if (sound) PlaySound(*sound);
    }
    // Fired after the transitions, so listeners find the stack and the current screen already
    // updated.
    if (MenuChangedSignal) MenuChangedSignal->Fire(data);
    SetAnimatorBools(target.ScreenID);
}

// The bools stay set until a screen of the clearing group is shown. Armory turns the zoom on,
// ArmoryPilotList falls to the default and leaves it on, and Home turns all three off.
void MenuController::SetAnimatorBools(ScreenId target) const {
    engine::Animator* animator = Roots ? Roots->UI3DAnimator() : nullptr;
    if (!engine::IsAlive(animator)) return;
    switch (target) {
        case ScreenId::Armory:
        case ScreenId::ArmoryPilot:
            animator->SetBool(ArmoryZoom, true);
            break;
        case ScreenId::EndRoundRewards:
            animator->SetBool(PilotEndOfRound, true);
            break;
        case ScreenId::MatchmakingSearching:
            animator->SetBool(Matchmaking, true);
            break;
        case ScreenId::Home:
        case ScreenId::Store:
        case ScreenId::ArmoryWeaponList:
        case ScreenId::ItemRewards:
        case ScreenId::ValorRoad:
        case ScreenId::Survival:
            animator->SetBool(ArmoryZoom, false);
            animator->SetBool(Matchmaking, false);
            animator->SetBool(PilotEndOfRound, false);
            break;
        default:
            break;
    }
}

void MenuController::OnBackButtonPressed() {
    // Back as the current screen means that nothing has been shown yet, so there is nothing to
    // leave.
    if (_currentScreen == ScreenId::Back) return;
    MenuView* view = GetMenuById(_currentScreen);
    if (view == nullptr) {
        LogError("Screen could not be found: " + Name(_currentScreen));
        return;
    }
    // The view decides what a back press does; the controller itself does not pop here.
    view->OnBackButtonPressed();
}

bool MenuController::BackPressedThisFrame() const {
    const engine::InputSystem* input = Input;
    if (input == nullptr) {
        const engine::ui::UiSystem* ui = engine::ui::UiSystem::Current();
        input = ui != nullptr ? ui->Input() : nullptr;
    }
    if (input == nullptr) return false;
    if (const engine::Gamepad* pad = input->CurrentGamepad();
        pad != nullptr && (pad->WasPressedThisFrame(engine::GamepadButton::Select) ||
                           pad->WasPressedThisFrame(engine::GamepadButton::East)))
        return true;
    return input::DesktopButtons::SettingsMenu().GetKeyDown(*input);
}

void MenuController::Tick() {
    // Covers the frame in which the prompt closes as well, so that the press that closed it does
    // not also leave the screen.
    if (_isKeybindInProgress || _keybindClosedFrame == engine::Time::FrameCount()) return;
    if (_currentScreen == ScreenId::EndRoundRewards) return;
    if (BackInput && BackInput->Blocked()) return;
    if (!BackPressedThisFrame()) return;
    // The back chain is offered the press first. If it takes the press, the frame is marked as
    // used and the menus stay where they are.
    if (BackInput && BackInput->Offer()) {
        BackInput->MarkUsed(engine::Time::FrameCount());
        return;
    }
    const std::uint64_t before = _changes;
    OnBackButtonPressed();
    // The count moves only when DisplayScreen gets past its checks. A press that the view ignored,
    // or that was refused at the root, is therefore not marked as used.
    if (BackInput && _changes != before) BackInput->MarkUsed(engine::Time::FrameCount());
}

// Exactly one of the two paths runs. With the signal present, OnRequest makes the call to
// DisplayScreen, so calling it here as well would handle the request twice.
void MenuController::Request(ScreenTransitionType transition, ScreenId screen) {
    if (RequestActiveMenuSignal)
        RequestActiveMenuSignal->Fire(transition, screen, nullptr);
    else
        DisplayScreen(transition, screen, nullptr);
}

void MenuController::OnGameState(const game::GameState& state) {
    // The vote lands directly above the root, so whatever was open in between is dropped from the
    // stack.
    if (state == game::GameState::MapVote) Request(ScreenTransitionType::PopToRoot, ScreenId::MapVoting);
}

void MenuController::OnMatcherState(const online::MatcherState& state) {
    // While the search screen is up, only an idle matcher without a server connection leads back
    // to the root. If the matcher goes idle because the client has connected, the screen stays.
    // The return also keeps further Matching or GettingServer states from requesting the same
    // screen again.
    if (_currentScreen == ScreenId::MatchmakingSearching) {
        if (state == online::MatcherState::Idle && !(ClientConnected && ClientConnected()))
            Request(ScreenTransitionType::PopToRoot, ScreenId::Back);
        return;
    }
    if (state == online::MatcherState::Matching || state == online::MatcherState::GettingServer)
        Request(ScreenTransitionType::PopToRoot, ScreenId::MatchmakingSearching);
}

void MenuController::OnKeyBindPrompt(const bool& active) {
    _isKeybindInProgress = active;
    if (!active) _keybindClosedFrame = engine::Time::FrameCount();
}

void MenuController::SetLootbombRarity(zarvo::ItemRarity rarity) {
    // Stays in force for an unknown rarity, so the sequence still gets a trigger after the log
    // entry.
    const char* trigger = "Common";
    switch (rarity) {
        case zarvo::ItemRarity::Common:
            break;
        case zarvo::ItemRarity::Rare:
            trigger = "Rare";
            break;
        case zarvo::ItemRarity::Epic:
            trigger = "Epic";
            break;
        case zarvo::ItemRarity::Legendary:
            trigger = "Legendary";
            break;
        default:
            if (Logger) Logger->Log("Invalid Lootbomb anim rarity");
            break;
    }
    if (engine::IsAlive(_packOpenSequenceAnimator)) _packOpenSequenceAnimator->SetTrigger(trigger);
}

}  // namespace skyrend::ui
