#pragma once
// One loadout of the loadout panel: a pressable slot with the primary and secondary weapons' cards. Its
// presses raise the slot's events unless it is disabled (the loadout was used this round); selection,
// highlight and the intro look are animator parameters that the panel drives.

#include <cstdint>

#include "engine/Event.h"
#include "engine/GameObject.h"
#include "engine/animation/Animator.h"
#include "engine/ui/Selectable.h"
#include "foundation/di/ZarvoBehaviour.h"

namespace skyrend::data {
class Weapon;
}

namespace skyrend::hud {

class WeaponCard;

class LoadoutSlotView final : public zarvo::ZarvoBehaviour {
public:
    static const int SelectedHash;
    static const int IntroParamHash;
    static const int NormalParam;
    static const int HighlightParam;
    static constexpr float DisabledAlpha = 0.3f;
    static constexpr float FadeSeconds = 1.0f;

    // ---- designer data ----
    engine::ui::Button* SlotButton = nullptr;
    engine::ui::Button* PrimaryButton = nullptr;
    engine::ui::Button* SecondaryButton = nullptr;
    engine::Animator* SlotAnimator = nullptr;
    WeaponCard* PrimaryWeaponCard = nullptr;
    WeaponCard* SecondaryWeaponCard = nullptr;
    // Optional looks for a slot without an animation: shown while selected and while highlighted.
    engine::GameObject* SelectedFrame = nullptr;
    engine::GameObject* HighlightedFrame = nullptr;

    // Raised with this slot after its own state change.
    engine::Event<LoadoutSlotView&> SlotSelected;
    engine::Event<LoadoutSlotView&> PrimarySelected;
    engine::Event<LoadoutSlotView&> SecondarySelected;
    engine::Event<LoadoutSlotView&> SlotDeselected;

    std::int32_t ID() const { return _slotID; }
    bool IsDisabled() const { return _disabled; }
    bool IsGameplaySlot() const { return _gameplaySlot; }
    bool IsSelected() const { return _selected; }
    bool IsHighlighted() const { return _highlighted; }

    // Either weapon may be missing: its card is left as it was.
    void ConfigureGameplaySlot(std::int32_t slotID, const data::Weapon* primary,
                               const data::Weapon* secondary);
    void SetSelected(bool selected);
    void SetHighlighted(bool highlighted);
    void ShowLoadoutSlot(bool show);
    void SetDisabled();
    void SetEnabled();
    void HighlightButton();
    void PlayIntro();
    void StopIntroParam();
    void ClearSprites();

    void OnSlotSelected();
    void OnPrimarySelected();
    void OnSecondarySelected();
    // The pointer entered the slot.
    void OnSlotDeselected();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void FadeCards(float from, float to);

    std::int32_t _slotID = 0;
    bool _gameplaySlot = false;
    bool _disabled = false;
    bool _selected = false;
    bool _highlighted = false;
    engine::EventToken _slotToken = 0, _primaryToken = 0, _secondaryToken = 0;
};

// On the slot button's object: the pointer entering it reaches the slot.
class LoadoutSlotHover final : public engine::MonoBehaviour, public engine::ui::IPointerEnterHandler {
public:
    LoadoutSlotView* Slot = nullptr;
    void OnPointerEnter(engine::ui::PointerEventData&) override {
        if (LoadoutSlotView* slot = engine::AliveOrNull(Slot)) slot->OnSlotDeselected();
    }
};

}  // namespace skyrend::hud
