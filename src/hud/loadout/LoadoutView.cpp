/*
 * Turns HUD, round and loadout signals into the state of a row of slots, and slot, touch and
 * gamepad input into loadout requests. Initialize subscribes and Dispose undoes it; in between,
 * signal handlers change the flags behind IsVisible and RefreshDisplay pushes the result to the
 * animator, canvas group and slots. Input paths end in Select, which fires the request, while
 * Highlight only moves the marker. Tick polls the gamepad and switches the animator off after a
 * hide. The selected and highlighted indices are shared by these paths, with -1 meaning no slot.
 */
#include "hud/loadout/LoadoutView.h"

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "game/entities/PlayerEntity.h"
#include "hud/loadout/LoadoutSlotView.h"

namespace skyrend::hud {

// ---- LoadoutCollection ----

LoadoutSlotView* LoadoutCollection::At(std::int32_t index) const {
    // An index out of range and a slot that is no longer alive both give null, so callers need a
    // single check.
    if (index < 0 || static_cast<std::size_t>(index) >= Slots.size()) return nullptr;
    return engine::AliveOrNull(Slots[static_cast<std::size_t>(index)]);
}

void LoadoutCollection::SetSelected(std::int32_t index) {
    // Every live slot is told, not just the chosen one, which clears the previous choice: index 2
    // of four slots sends false, false, true, false.
    for (std::size_t i = 0; i < Slots.size(); ++i)
        if (LoadoutSlotView* slot = engine::AliveOrNull(Slots[i]))
            slot->SetSelected(static_cast<std::int32_t>(i) == index);
}

void LoadoutCollection::SetHighlighted(std::int32_t index) {
    for (std::size_t i = 0; i < Slots.size(); ++i)
        if (LoadoutSlotView* slot = engine::AliveOrNull(Slots[i]))
            slot->SetHighlighted(static_cast<std::int32_t>(i) == index);
}

void LoadoutCollection::ToggleAllSlots(bool show) {
    for (LoadoutSlotView* slot : Slots)
        if (LoadoutSlotView* live = engine::AliveOrNull(slot)) live->ShowLoadoutSlot(show);
}

void LoadoutCollection::SetElementScale(float scale) {
    for (LoadoutSlotView* slot : Slots)
        if (LoadoutSlotView* live = engine::AliveOrNull(slot))
            live->GetTransform().SetLocalScale({scale, scale, 1.0f});
}

// ---- LoadoutView ----

const int LoadoutView::VisibleParam = engine::Animator::StringToHash("Visible");

using L = LoadoutView;

void LoadoutView::Initialize() {
    if (GameplayUIStateChanged) GameplayUIStateChanged->Register(this, &L::OnStateChangeSignal);
    if (LoadoutUsedSignal) LoadoutUsedSignal->Register(this, &L::OnLoadoutUsed);
    if (LoadoutChangedSignal) LoadoutChangedSignal->Register(this, &L::OnLoadoutChanged);
    if (RoundChangedSignal) RoundChangedSignal->Register(this, &L::OnRoundStateSignal);
    if (InGameMenuToggledSignal) InGameMenuToggledSignal->Register(this, &L::OnInGameMenuToggled);
    _slotTokens.clear();
    for (LoadoutSlotView* slot : Collection.Slots) {
        LoadoutSlotView* live = engine::AliveOrNull(slot);
        if (live == nullptr) continue;
        // The three events of a slot share one handler, so OnSlotSelected can't tell which of them
        // was raised.
        auto pick = [this](LoadoutSlotView& pressed) { OnSlotSelected(pressed); };
        // Tokens are stored in threes, in slot order. Dispose takes them back by position, so an
        // event added or reordered here must be changed there too.
        _slotTokens.push_back(live->SlotSelected.Add(pick));
        _slotTokens.push_back(live->PrimarySelected.Add(pick));
        _slotTokens.push_back(live->SecondarySelected.Add(pick));
    }
    _initialized = true;
    UpdateSlots();
    RefreshDisplay();
}

void LoadoutView::LateInitialize() {
    if (TouchInput)
        _touchToken = TouchInput->TouchDown().Add([this](const input::InputEventData& d) { OnTouchDown(d); });
}

void LoadoutView::Dispose() {
    // Makes a second Dispose, or one without Initialize, do nothing.
    if (!_initialized) return;
    _initialized = false;
    std::size_t token = 0;
    for (LoadoutSlotView* slot : Collection.Slots) {
        LoadoutSlotView* live = engine::AliveOrNull(slot);
        if (live == nullptr) continue;
        // Stops before reading past the stored tokens when fewer than a full set of three is left.
        if (token + 3 > _slotTokens.size()) break;
        live->SlotSelected.Remove(_slotTokens[token++]);
        live->PrimarySelected.Remove(_slotTokens[token++]);
        live->SecondarySelected.Remove(_slotTokens[token++]);
    }
    _slotTokens.clear();
    // Token 0 stands for no touch subscription, as when LateInitialize found no TouchInput.
    if (TouchInput && _touchToken != 0) TouchInput->TouchDown().Remove(_touchToken);
    _touchToken = 0;
    if (GameplayUIStateChanged) GameplayUIStateChanged->UnRegister(this, &L::OnStateChangeSignal);
    if (LoadoutUsedSignal) LoadoutUsedSignal->UnRegister(this, &L::OnLoadoutUsed);
    if (LoadoutChangedSignal) LoadoutChangedSignal->UnRegister(this, &L::OnLoadoutChanged);
    if (RoundChangedSignal) RoundChangedSignal->UnRegister(this, &L::OnRoundStateSignal);
    if (InGameMenuToggledSignal) InGameMenuToggledSignal->UnRegister(this, &L::OnInGameMenuToggled);
}

void LoadoutView::UpdateSlots() {
    const std::optional<LocalLoadouts> local = LocalPlayer ? LocalPlayer() : std::nullopt;
    // All or nothing: with four slots, three loadouts leave every slot as it was, while five fill
    // the four slots and the fifth is ignored.
    if (!local || Collection.Slots.empty() || local->Loadouts.size() < Collection.Slots.size()) return;
    for (std::size_t i = 0; i < Collection.Slots.size(); ++i)
        if (LoadoutSlotView* slot = engine::AliveOrNull(Collection.Slots[i]))
            slot->ConfigureGameplaySlot(static_cast<std::int32_t>(i), local->Loadouts[i].first,
                                        local->Loadouts[i].second);
}

void LoadoutView::RefreshDisplay() {
    const bool visible = IsVisible();
    engine::Animator* animator = engine::AliveOrNull(PanelAnimator);
    if (animator != nullptr && animator->GetGameObject().ActiveInHierarchy()) {
        // Cancels a switch-off still pending from an earlier hide; otherwise Tick could disable
        // the animator while the panel is showing again.
        _switchOffTime = 0.0f;
        animator->SetEnabled(true);
        animator->SetBool(VisibleParam, visible);
        // The animator stays enabled for a while so that the hide can play. Hidden at 12.0 s, it
        // is switched off by the first Tick after 15.0 s. Without GameTime, Now() stays 0 and the
        // deadline is never passed.
        if (!visible) _switchOffTime = Now() + HideSwitchOffSeconds;
    }
    // Also the gate for OnTouchDown and UpdateGamepadInput, so a hidden panel takes no input from
    // either.
    _blocksPointer = visible;
    if (engine::ui::CanvasGroup* group = engine::AliveOrNull(PanelGroup)) {
        // Hidden, the group only stops taking the pointer.
        if (visible) group->interactable = true;
        group->blocksRaycasts = visible;
        // Without an animation to fade it, the panel shows and hides at once.
        if (animator == nullptr) group->alpha = visible ? 1.0f : 0.0f;
    }
    Collection.ToggleAllSlots(visible);
}

void LoadoutView::OnStateChangeSignal(GameplayUIState state) {
    const online::MatchInfo info = Match ? Match->Match() : online::MatchInfo{};
    if (!info.HasGameMode) return;
    // Assigned on each state change, so leaving SelectLoadout hides the panel by the same line
    // that shows it.
    _isShown = state == GameplayUIState::SelectLoadout && !info.IsPvE && !info.IsPractice;
    RefreshDisplay();
    // Marks the slots again with the remembered indices, as the input device may have changed
    // since the last showing.
    if (_isShown) UpdateSelection();
    if (info.IsPractice && RequestLoadoutSignal) {
        const LoadoutSlotView* first = Collection.At(0);
        RequestLoadoutSignal->Fire(first != nullptr ? first->ID() : 0);
    }
}

void LoadoutView::UpdateSelection() {
    Collection.SetSelected(_lastLoadoutIDSelected);
    // The highlight is drawn only while the gamepad drives the UI. The index itself is kept, so
    // the marker returns to its place at the next update under gamepad control.
    Collection.SetHighlighted(DrivenByGamepad() ? _lastLoadoutIDHighlighted : -1);
}

void LoadoutView::Highlight(std::int32_t index) {
    _lastLoadoutIDHighlighted = index;
    UpdateSelection();
    if (SelectionSound) SelectionSound();
}

void LoadoutView::Select(std::int32_t index) {
    // Both indices move together, so later gamepad steps start from the slot just picked.
    _lastLoadoutIDHighlighted = _lastLoadoutIDSelected = index;
    UpdateSelection();
    if (RequestLoadoutSignal) RequestLoadoutSignal->Fire(index);
    if (Telemetry) {
        // A missing TotalGames counts as no finished match, which reports the first-pick step.
        const bool played = TotalGames && TotalGames() != 0;
        Telemetry->TutorialCompleted(played ? app::FTUEStep::FreePlayLoadoutSelect
                                            : app::FTUEStep::FirstLoadoutSelect);
    }
    if (SelectionSound) SelectionSound();
}

void LoadoutView::OnSlotSelected(LoadoutSlotView& slot) {
    // Under gamepad control the accept button is handled by UpdateGamepadInput; acting on slot
    // events as well could request the same loadout twice.
    if (!DrivenByGamepad()) Select(slot.ID());
}

void LoadoutView::OnTouchDown(const input::InputEventData& data) {
    // Only a touch that hits no UI element counts, since a touch on a slot arrives through the
    // slot's own events.
    if (!_blocksPointer || data.GamepadConnected || data.PointerOver != nullptr) return;
    // The selection is -1 once its loadout has been used, and then there is nothing to request
    // again.
    if (_lastLoadoutIDSelected >= 0) Select(_lastLoadoutIDSelected);
}

void LoadoutView::Tick() {
    // Zero means no switch-off is pending.
    if (_switchOffTime != 0.0f && Now() > _switchOffTime) {
        _switchOffTime = 0.0f;
        if (engine::Animator* animator = engine::AliveOrNull(PanelAnimator)) animator->SetEnabled(false);
    }
    UpdateGamepadInput();
}

void LoadoutView::UpdateGamepadInput() {
    const std::optional<GamepadReading> pad = Gamepad ? Gamepad() : std::nullopt;
    if (!pad || !DrivenByGamepad()) {
        // Forgetting the held state makes a direction or button that is down when the gamepad
        // takes over count as a new press.
        _prevMoveLeft = _prevMoveRight = _prevAccept = false;
        return;
    }
    // Stick and d-pad share one threshold: a stick at -0.5 is left, at -0.3 it is neutral.
    const bool left = pad->StickX < -JoystickDeadzone || pad->DpadX < -JoystickDeadzone;
    const bool right = pad->StickX > JoystickDeadzone || pad->DpadX > JoystickDeadzone;
    const bool accept = pad->AcceptPressed;
    const auto count = static_cast<std::int32_t>(Collection.Slots.size());
    if (_blocksPointer && count > 0) {
        const std::int32_t h = _lastLoadoutIDHighlighted;
        // Moves once per push, not once per frame, and wraps around. With four slots, left from 0
        // goes to 3 and right from 3 goes to 0. From -1, left goes to 3 and right to 0. If both
        // directions start in one frame, left wins.
        if (left && !_prevMoveLeft)
            Highlight(h <= 0 ? count - 1 : h - 1);
        else if (right && !_prevMoveRight)
            Highlight(h >= count - 1 ? 0 : h + 1);
        // Reads the field again instead of h, so a move made in this same frame is the one
        // confirmed.
        if (accept && !_prevAccept) Select(_lastLoadoutIDHighlighted);
    }
    // Stored even while the panel is hidden, so a direction held as it opens doesn't move the
    // highlight until it is released and pushed again.
    _prevMoveLeft = left;
    _prevMoveRight = right;
    _prevAccept = accept;
}

bool LoadoutView::IsLocal(const game::PlayerEntity* player) const {
    if (player == nullptr) return false;
    const std::optional<LocalLoadouts> local = LocalPlayer ? LocalPlayer() : std::nullopt;
    // Compares IDs, and without a local player the answer is false, so signals about other pilots
    // are dropped.
    return local && local->PlayerID == player->PlayerID;
}

void LoadoutView::OnLoadoutUsed(game::PlayerEntity* player, std::int32_t loadoutIndex) {
    if (!IsLocal(player)) return;
    // An index without a slot (it comes from the network) changes nothing.
    LoadoutSlotView* slot = Collection.At(loadoutIndex);
    if (slot == nullptr) return;
    slot->SetDisabled();
    // Using loadout 2 while 2 is selected leaves nothing selected or highlighted. Using 1 while 2
    // is selected keeps the selection and puts the highlight back on 2.
    if (loadoutIndex == _lastLoadoutIDSelected) _lastLoadoutIDSelected = -1;
    Highlight(_lastLoadoutIDSelected);
}

void LoadoutView::OnRoundStateSignal(std::int32_t) {
    // The round number is not looked at: any round signal lifts what SetDisabled did in
    // OnLoadoutUsed.
    for (LoadoutSlotView* slot : Collection.Slots)
        if (LoadoutSlotView* live = engine::AliveOrNull(slot)) live->SetEnabled();
}

void LoadoutView::OnLoadoutChanged(game::PlayerEntity* player) {
    if (!IsLocal(player)) return;
    UpdateSlots();
    RefreshDisplay();
}

void LoadoutView::OnInGameMenuToggled(bool isShown) {
    // Kept apart from _isShown, so closing the menu brings the panel back without a new HUD state
    // signal.
    _isInGameMenuShown = isShown;
    RefreshDisplay();
}

}  // namespace skyrend::hud
