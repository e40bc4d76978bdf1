#pragma once
// The menus' full item card: the card picture (CardView) with the weapon's family name (its type, with the
// weapon's level above 0), its mod name and the name bar and stroke coloured by rarity once the picture has
// loaded; the mod name shows from then on. A weapon whose presentation carries a perk shows that perk's
// card and name, without the stroke. It is also a loadout slot's card (the armory's slot). PerkCardGroupView
// offers the three perk tiers as three buttons over three cards.

#include <cstdint>
#include <memory>
#include <optional>

#include "engine/Event.h"
#include "foundation/di/ZarvoBehaviour.h"
#include "hud/loadout/LoadoutCard.h"
#include "ui/showcase/MenuVisuals.h"

namespace engine {
class Animator;
}
namespace engine::ui {
class Image;
class Text;
}  // namespace engine::ui
namespace zarvo {
class CustomColors;
}

namespace skyrend::ui {

class CardView;
class PressedButton;

class WeaponCard final : public zarvo::ZarvoBehaviour, public hud::ILoadoutCard {
public:
    static constexpr float DesaturationStrength = 0.2f;
    static constexpr float LockedAlpha = 0.31f;
    static constexpr const char* WeaponLevelTerm = "armory.weaponlevel";

    // Designer references; any may be missing (the card view is logged when it is).
    CardView* CardViewRef = nullptr;
    engine::ui::Text* WeaponFamilyName = nullptr;
    engine::ui::Text* WeaponModName = nullptr;
    engine::ui::Image* FamilyNameBar = nullptr;
    engine::ui::Image* CardStroke = nullptr;
    engine::Animator* WeaponCardAnimator = nullptr;
    // Injected.
    std::shared_ptr<IMenuItems> Items;
    std::shared_ptr<app::IVisualDataService> Visuals;
    std::shared_ptr<zarvo::CustomColors> CustomColors;

    void SetWeapon(std::int32_t weaponID, std::int32_t level) override;
    void SetWeapon(const data::Weapon& weapon, std::int32_t level) override;
    void SetPerk(std::int32_t perkID);
    void SetRarity(std::int32_t rarityID);
    void SetCardTint(bool isOwned);
    void ClearWeapon() override;
    // The menus' card has no tweens: a canvas group on its object takes the end opacity at once.
    void FadeCard(float from, float to, float seconds, zarvo::EasingTypes easing) override;
    void Clear();
    void Display(bool show);
    bool Visible() const;

    const std::optional<std::int32_t>& Weapon() const { return _weaponID; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void OnPictureLoaded();

    std::optional<std::int32_t> _weaponID;
    std::optional<std::int32_t> _perkID;
    std::int32_t _rarityID = 1;
    engine::EventToken _loaded = 0;
};

class PerkCardGroupView final : public zarvo::ZarvoBehaviour {
public:
    // Designer references: the tier buttons, their state machines and the cards.
    PressedButton* Button1 = nullptr;
    PressedButton* Button2 = nullptr;
    PressedButton* Button3 = nullptr;
    engine::Animator* Button1Animator = nullptr;
    engine::Animator* Button2Animator = nullptr;
    engine::Animator* Button3Animator = nullptr;
    CardView* Card1 = nullptr;
    CardView* Card2 = nullptr;
    CardView* Card3 = nullptr;

    // The tier pressed: 1 to 3.
    engine::Event<int> CardSelected;

    // The tier's button shows as selected and is the one not interactable.
    void SetSelection(int tierSelected);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    engine::EventToken _tokens[3] = {0, 0, 0};
};

}  // namespace skyrend::ui
