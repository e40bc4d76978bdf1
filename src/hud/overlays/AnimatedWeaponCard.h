#pragma once
// A weapon's card: its name (with its level for a weapon above level 0), its rarity and its type's
// category ("Assault"), and the weapon's image, entering and leaving by the element tweens of its base. Texts
// come from the term catalogue; a name without a term shows as it is. With the visual data catalogue the
// image is the weapon's card drawing, loaded when the weapon is set: an answer for a weapon the card no
// longer shows goes back at once, and the card gives its drawing back when cleared, refilled or destroyed.

#include <cstdint>
#include <optional>

#include <memory>
#include <string>

#include "data/staticdata/IDataService.h"
#include "data/staticdata/Weapon.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "hud/controls/AnimateUIElement.h"
#include "hud/loadout/LoadoutCard.h"

namespace skyrend::app {
class IVisualDataService;
}

namespace skyrend::hud {

class WeaponCard final : public AnimateUIElement, public ILoadoutCard {
public:
    // Designer references; any may be missing.
    engine::ui::Text* NameText = nullptr;
    engine::ui::Text* RarityText = nullptr;
    engine::ui::Text* TypeText = nullptr;
    engine::ui::Image* WeaponImage = nullptr;

    // Injected; without it the category text stays empty.
    std::shared_ptr<data::IDataService> DataService;
    // Injected; without it the image is left as it is.
    std::shared_ptr<app::IVisualDataService> VisualDataService;

    // The tweens, the static data and the visual data catalogue.
    void PullInject(zarvo::IContainer& container) override;

    void Display(bool show);
    void SetWeapon(const data::Weapon& weapon, std::int32_t level) override;
    // The static data's weapon; an id without a record (or no static data) leaves the card as it was.
    void SetWeapon(std::int32_t weaponID, std::int32_t level) override;
    void ClearWeaponImage();
    void ClearWeapon() override { ClearWeaponImage(); }
    void FadeCard(float from, float to, float seconds, zarvo::EasingTypes easing) override {
        Alpha(from, to, seconds, easing);
    }
    // The weapon whose drawing the card holds or waits for.
    std::optional<std::int32_t> ImageWeaponID() const { return _imageWeaponID; }

    // "{name}", or "{name} {level text}" above level 0.
    static std::string NameWithLevel(const data::Weapon& weapon, std::int32_t level);
    // The translated category of the weapon's type; empty without a type or category.
    static std::string CategoryName(const data::IDataService* data, const data::Weapon& weapon);
    // The rarity's term text; empty for an id outside the rarities.
    static std::string RarityName(std::int32_t rarityID);

protected:
    void OnDestroy() override;

private:
    void LoadImage(std::int32_t weaponID);
    void ReleaseImage();

    std::optional<std::int32_t> _imageWeaponID;
    bool _imageAnswered = false;
    bool _imageArrived = false;
    // Each load's own flag: cleared when the card moves on, so a late answer knows it is stale.
    std::shared_ptr<bool> _imageLoad = std::make_shared<bool>(false);
};

}  // namespace skyrend::hud
