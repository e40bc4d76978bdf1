/*
 * Turns button presses into the slot's events and panel commands into animator parameters, frames
 * and card fades. Awake hooks the three buttons and OnDestroy unhooks them; in between, presses
 * pass through the handlers, which drop them while the slot is disabled. One of the Configure
 * methods gives the slot its ID and weapons, and the gameplay one also sets the flag that pointer
 * entry and HighlightButton depend on. Selection, highlight and disabling are separate states, so
 * changing one leaves the others' flags as they are.
 */
#include "hud/loadout/LoadoutSlotView.h"

#include <string>

#include "engine/GameObject.h"
#include "engine/ui/Text.h"
#include "foundation/util/ILocalization.h"

namespace skyrend::hud {

// The card interface is not an engine object, so the cast finds the object behind it to ask
// whether it lives. A card that is no engine object counts as none.
ILoadoutCard* LiveCard(ILoadoutCard* card) {
    return engine::IsAlive(dynamic_cast<const engine::Object*>(card)) ? card : nullptr;
}

// Parameter names are hashed once here and must match those in the slot's animator.
const int LoadoutSlotView::SelectedHash = engine::Animator::StringToHash("Selected");
const int LoadoutSlotView::IntroParamHash = engine::Animator::StringToHash("Intro");
const int LoadoutSlotView::NormalParam = engine::Animator::StringToHash("Normal");
const int LoadoutSlotView::HighlightParam = engine::Animator::StringToHash("Highlighted");

void LoadoutSlotView::Awake() {
    ZarvoBehaviour::Awake();
    // The callbacks capture this slot, so their tokens are kept for OnDestroy to remove them
    // before the slot goes.
    if (SlotButton != nullptr) _slotToken = SlotButton->onClick.Add([this] { OnSlotSelected(); });
    if (PrimaryButton != nullptr)
        _primaryToken = PrimaryButton->onClick.Add([this] { OnPrimarySelected(); });
    else
        LogError("_primaryButton not set! GameObject: {0}", GetGameObject().GetName());
    if (SecondaryButton != nullptr)
        _secondaryToken = SecondaryButton->onClick.Add([this] { OnSecondarySelected(); });
    else
        LogError("_bottomWeaponButton not set! GameObject: {0}", GetGameObject().GetName());
}

void LoadoutSlotView::OnDestroy() {
    // A button may be destroyed before the slot, so only live ones are touched.
    if (engine::ui::Button* b = engine::AliveOrNull(SlotButton)) b->onClick.Remove(_slotToken);
    if (engine::ui::Button* b = engine::AliveOrNull(PrimaryButton)) b->onClick.Remove(_primaryToken);
    if (engine::ui::Button* b = engine::AliveOrNull(SecondaryButton)) b->onClick.Remove(_secondaryToken);
    ZarvoBehaviour::OnDestroy();
}

void LoadoutSlotView::OnSlotSelected() {
    if (!_disabled) SlotSelected.Invoke(*this);
}

void LoadoutSlotView::OnPrimarySelected() {
    if (!_disabled) PrimarySelected.Invoke(*this);
}

void LoadoutSlotView::OnSecondarySelected() {
    if (!_disabled) SecondarySelected.Invoke(*this);
}

void LoadoutSlotView::OnSlotDeselected() {
    // Unlike the presses, this is not held back by the disabled flag: a used slot still ends its
    // intro and raises the event. An armory slot ignores it.
    if (!_gameplaySlot) return;
    if (SlotAnimator != nullptr) SlotAnimator->SetBool(IntroParamHash, false);
    SlotDeselected.Invoke(*this);
}

// The cards show their weapons at level 0, that is without a level. A missing card is logged, but
// the slot still gets its ID and becomes a gameplay slot.
void LoadoutSlotView::ConfigureGameplaySlot(std::int32_t slotID, const data::Weapon* primary,
                                            const data::Weapon* secondary) {
    if (PrimaryWeaponCard == nullptr)
        LogError("_primary reference was null when attempting to configure loadout slot id {0}", slotID);
    else if (primary != nullptr)
        PrimaryWeaponCard->SetWeapon(*primary, 0);
    if (SecondaryWeaponCard == nullptr)
        LogError("_secondary reference was null when attempting to configure loadout slot id {0}", slotID);
    else if (secondary != nullptr)
        SecondaryWeaponCard->SetWeapon(*secondary, 0);
    _slotID = slotID;
    _gameplaySlot = true;
    // Only the panel drives the highlight.
    if (SlotButton != nullptr) SlotButton->animationTriggers.highlightedTrigger.clear();
}

// Leaves the gameplay flag alone, so on a slot set up only here pointer entry and HighlightButton
// do nothing. Weapons are passed by ID and with their levels, and missing cards are skipped
// silently.
void LoadoutSlotView::ConfigureArmorySlot(std::int32_t slotID, std::int32_t primaryID,
                                          std::int32_t secondaryID, bool isSurvival,
                                          std::int32_t primaryLevel, std::int32_t secondaryLevel) {
    const auto text = [this](const char* term) {
        return Localization ? Localization->Translate(term) : std::string(term);
    };
    if (WeaponLabel != nullptr)
        WeaponLabel->SetText(text(WeaponsTerm) + "  (" + text(isSurvival ? SurvivalTerm : VersusTerm) + ")");
    if (PrimaryWeaponCard != nullptr) PrimaryWeaponCard->SetWeapon(primaryID, primaryLevel);
    if (SecondaryWeaponCard != nullptr) SecondaryWeaponCard->SetWeapon(secondaryID, secondaryLevel);
    _slotID = slotID;
}

void LoadoutSlotView::SetSelected(bool selected) {
    _selected = selected;
    if (SelectedFrame != nullptr) SelectedFrame->SetActive(selected);
    if (SlotAnimator == nullptr) return;
    SlotAnimator->SetBool(SelectedHash, selected);
    // A highlight trigger still waiting in the animator would otherwise play after the selection
    // and cover its look.
    if (selected) SlotAnimator->ResetTrigger(HighlightParam);
}

void LoadoutSlotView::SetHighlighted(bool highlighted) {
    _highlighted = highlighted;
    if (HighlightedFrame != nullptr) HighlightedFrame->SetActive(highlighted);
    if (SlotAnimator == nullptr) return;
    if (!highlighted) {
        // Normal is a trigger, not a lasting value: each call with false fires it again, even if
        // the slot was not highlighted.
        SlotAnimator->SetTrigger(NormalParam);
        return;
    }
    // Withdraws a Normal trigger not yet used, so that a quick off and on ends highlighted.
    SlotAnimator->ResetTrigger(NormalParam);
    SlotAnimator->SetTrigger(HighlightParam);
}

// Hiding stops the animator and makes the weapon buttons unresponsive, but does not change the
// slot button, which is only ever switched on here. The object itself stays active.
void LoadoutSlotView::ShowLoadoutSlot(bool show) {
    if (SlotAnimator != nullptr) SlotAnimator->SetEnabled(show);
    if (show && SlotButton != nullptr) SlotButton->SetInteractable(true);
    if (PrimaryButton != nullptr) PrimaryButton->SetInteractable(show);
    if (SecondaryButton != nullptr) SecondaryButton->SetInteractable(show);
}

void LoadoutSlotView::FadeCards(float from, float to) {
    // LiveCard drops null and destroyed cards, so a slot with one card left still fades that one.
    for (ILoadoutCard* card : {PrimaryWeaponCard, SecondaryWeaponCard})
        if (ILoadoutCard* live = LiveCard(card))
            live->FadeCard(from, to, FadeSeconds, zarvo::EasingTypes::CubicOut);
}

void LoadoutSlotView::SetDisabled() {
    // The flag blocks presses at once, while the cards take a second to fade from 1.0 to 0.3. A
    // repeated call starts the fade from full opacity again.
    _disabled = true;
    FadeCards(1.0f, DisabledAlpha);
}

// From full to full: the cards are opaque again at once.
void LoadoutSlotView::SetEnabled() {
    _disabled = false;
    FadeCards(1.0f, 1.0f);
}

// Sets the selected state, not the highlighted one, and only on a gameplay slot.
void LoadoutSlotView::HighlightButton() {
    if (_gameplaySlot) SetSelected(true);
}

void LoadoutSlotView::PlayIntro() {
    // While ShowLoadoutSlot(false) has the animator switched off the call is dropped, not kept for
    // later; show the slot first.
    if (SlotAnimator != nullptr && SlotAnimator->IsEnabled()) SlotAnimator->SetBool(IntroParamHash, true);
}

void LoadoutSlotView::StopIntroParam() {
    if (SlotAnimator != nullptr && SlotAnimator->IsEnabled()) SlotAnimator->SetBool(IntroParamHash, false);
}

// Empties the cards only; the slot keeps its ID, its flags and its gameplay role.
void LoadoutSlotView::ClearSprites() {
    for (ILoadoutCard* card : {PrimaryWeaponCard, SecondaryWeaponCard})
        if (ILoadoutCard* live = LiveCard(card)) live->ClearWeapon();
}

}  // namespace skyrend::hud
