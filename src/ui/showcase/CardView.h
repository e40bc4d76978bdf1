#pragma once
// A card picture: the item's card sprite over its card background, its localised name, and the icon and
// name of its weapon category. The two sprites load asynchronously and appear together once both have
// arrived (a perk card has no background), when Loaded is raised, once per complete picture. A weapon whose
// presentation carries a perk shows that perk's card.
//
// Every picture request takes a new number; a sprite that arrives for an older number, or after the card
// was destroyed, is given back at once against the record it was loaded for. Each held sprite remembers the
// load it came from, so it goes back through the matching release exactly once: when a new picture is
// requested (the old one is hidden at that moment), on ClearSprite and when the card is destroyed.

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

#include "engine/Event.h"
#include "foundation/di/ZarvoBehaviour.h"
#include "ui/showcase/MenuVisuals.h"

namespace engine {
class Animator;
class Sprite;
}  // namespace engine
namespace engine::ui {
class Image;
class Text;
}  // namespace engine::ui

namespace skyrend::ui {

// The rarity's effect trigger: "Rare" (2), "Epic" (3), "Legendary" (4), "Common" for every other id.
std::string_view RarityTrigger(std::int32_t rarityID);

class CardView final : public zarvo::ZarvoBehaviour {
public:
    static constexpr float DesaturationStrength = 0.2f;  // alpha of a card that is not owned

    // Designer references; any may be missing.
    engine::ui::Image* CardImage = nullptr;
    engine::ui::Image* Background = nullptr;
    std::shared_ptr<engine::Sprite> SpritePlaceholder;  // shown when no perk can be shown
    engine::ui::Text* Name = nullptr;
    engine::Animator* CardViewAnimator = nullptr;
    engine::ui::Image* TypeIcon = nullptr;
    engine::ui::Text* CategoryName = nullptr;

    // Injected.
    std::shared_ptr<app::IVisualDataService> Visuals;
    std::shared_ptr<IMenuItems> Items;

    engine::Event<> Loaded;

    void Initialize();
    void SetWeapon(std::int32_t weaponID);
    void SetPerk(std::int32_t perkID);
    void SetRarityEffect(std::int32_t rarityID);
    void SetCardTint(bool isOwned);
    void HideSprites();
    // Drops outstanding requests, gives the sprites back, then clears and disables the image and background.
    void ClearSprite();
    void ReleaseSprites();

    std::int32_t LoadRoutineID() const { return _loadRoutineID; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    struct Held {
        std::shared_ptr<engine::Sprite> Sprite;
        MenuSprite Kind = MenuSprite::WeaponCard;
        std::int32_t RecordID = 0;
    };
    void Request(MenuSprite kind, std::int32_t recordID, bool background);
    void CardArrived(std::optional<Held> held, bool finished);
    void BackgroundArrived(std::optional<Held> held, bool finished);
    void GiveBack(std::optional<Held>& held);

    std::optional<std::int32_t> _weaponID;
    std::optional<std::int32_t> _perkID;
    std::optional<Held> _card;
    std::optional<Held> _cardBackground;
    bool _cardDownloaded = false;
    bool _backgroundDownloaded = false;
    std::int32_t _loadRoutineID = 0;
};

}  // namespace skyrend::ui
