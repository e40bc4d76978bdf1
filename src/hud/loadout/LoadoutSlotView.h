#pragma once
// One loadout as a pressable slot with its primary and secondary weapons' cards. It serves the match's
// loadout panel as a gameplay slot (presses choose the loadout to respawn with; it greys out once used) and
// the armory's loadout screen as its armory slot (titled "<weapons>  (<versus|survival>)", the cards at the
// levels the armory gives). Presses raise the slot's events unless it is disabled; selection, highlight and
// the intro look are animator parameters that the panel drives.

#include <cstdint>
#include <memory>

#include "engine/Event.h"
#include "engine/GameObject.h"
#include "engine/animation/Animator.h"
#include "engine/ui/Selectable.h"
#include "foundation/di/ZarvoBehaviour.h"
#include "hud/loadout/LoadoutCard.h"

namespace engine::ui {
class Text;
}
namespace skyrend::data {
class Weapon;
}
namespace zarvo {
class ILocalization;
}

namespace skyrend::hud {

class LoadoutSlotView final : public zarvo::ZarvoBehaviour {
public:
    static const int SelectedHash;
    static const int IntroParamHash;
    static const int NormalParam;
    static const int HighlightParam;
    static constexpr float DisabledAlpha = 0.3f;
    static constexpr float FadeSeconds = 1.0f;
    static constexpr const char* WeaponsTerm = "armory.weapons";
    static constexpr const char* SurvivalTerm = "survival.title";
    static constexpr const char* VersusTerm = "versus.title";

    // ---- designer data ----
    engine::ui::Button* SlotButton = nullptr;
    engine::ui::Button* PrimaryButton = nullptr;
    engine::ui::Button* SecondaryButton = nullptr;
    engine::Animator* SlotAnimator = nullptr;
    ILoadoutCard* PrimaryWeaponCard = nullptr;
    ILoadoutCard* SecondaryWeaponCard = nullptr;
    // The armory slot's title.
    engine::ui::Text* WeaponLabel = nullptr;
    // Optional looks for a slot without an animation: shown while selected and while highlighted.
    engine::GameObject* SelectedFrame = nullptr;
    engine::GameObject* HighlightedFrame = nullptr;
    // Injected; without it the title shows the terms themselves.
    std::shared_ptr<zarvo::ILocalization> Localization;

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
    void ConfigureArmorySlot(std::int32_t slotID, std::int32_t primaryID, std::int32_t secondaryID,
                             bool isSurvival, std::int32_t primaryLevel, std::int32_t secondaryLevel);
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
