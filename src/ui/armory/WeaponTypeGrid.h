#pragma once
// The weapon type grid (screen ArmoryGridSelection): every visible weapon type of the slot being edited as
// a tile, one section per weapon type category. Within a section the owned types come first, then those on
// the valor road, then the rest, each in rarity order (ties in static-data order). A tile shows the type's
// outline and name, the equipped mark, a dimmed look when not owned, its requirement (blueprints, valor,
// paragon price, or the upgrade level in the survival loadout), the upgrade arrow and the new-item badge;
// tapping one opens the weapon menu on the type's base weapon. Tiles are placed in creation order whatever
// order their outlines arrive in, and an outline never arriving holds nothing back (the tile shows without
// it). MenuSelectionGrid fills a section's rows.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/caches/AlertService.h"
#include "engine/Event.h"
#include "foundation/util/Easing.h"
#include "ui/armory/ArmoryContext.h"
#include "ui/menus/MenuView.h"

namespace engine {
class GameObject;
class Sprite;
class Transform;
}  // namespace engine
namespace engine::ui {
class Image;
class Text;
}  // namespace engine::ui
namespace skyrend::app {
class IVisualDataService;
class WeaponTypeCategoryAtlas;
}  // namespace skyrend::app
namespace skyrend::data {
class IDataService;
class PlayerCache;
struct PlayerWeaponTypeData;
struct WeaponType;
}  // namespace skyrend::data
namespace zarvo {
class CustomColors;
class ILocalization;
}  // namespace zarvo

namespace engine::ui {
class ScrollRect;
}

namespace skyrend::ui {

class PressedButton;
class UiAnimator;
class UiLayouts;

class ArmoryWeaponEntry final : public zarvo::ZarvoBehaviour {
public:
    static constexpr float DesaturationStrength = 0.4f;

    // Designer references; any may be missing.
    PressedButton* _button = nullptr;
    engine::ui::Text* _name = nullptr;
    engine::ui::Text* _requirement = nullptr;
    engine::ui::Image* _image = nullptr;
    engine::GameObject* _badge = nullptr;
    engine::GameObject* _equippedIcon = nullptr;
    engine::GameObject* _upgradeArrow = nullptr;

    std::int32_t ID = 0;
    int SortingPriority = 0;
    engine::Event<ArmoryWeaponEntry&> MaximizeToggled;

    void Populate(std::int32_t id, const std::string& name, bool isLocked, bool isEquipped, bool hasAlert);
    // White when the colour is fully clear.
    void SetRequirementText(const std::string& label, engine::Color color = engine::Color{0, 0, 0, 0});
    void SetImage(std::shared_ptr<engine::Sprite> sprite);
    void SetUpgradeable(bool upgradeable);
    void SetAlert(bool alert);
    void SetEquipped(bool equipped);
    void Release();

    bool IsEquipped() const { return _equipped; }
    bool IsLocked() const { return _locked; }
    bool HasAlert() const;
    bool IsUpgradeable() const;
    std::string Requirement() const;
    engine::Color RequirementColor() const;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    bool _equipped = false;
    bool _locked = false;
    engine::EventToken _pressToken = 0;
};

class MenuSelectionGrid final : public zarvo::ZarvoBehaviour {
public:
    static constexpr const char* ShiftGridParam = "Shift";

    int MaxRowCount = 6;
    int ThreshholdBeforeAdjustmentNeeded = 3;
    std::vector<engine::Transform*> _gridRowTransforms;
    UiAnimator* _weaponGridAnimator = nullptr;

    int MaxEntriesPerRow() const { return MaxRowCount; }
    void PopulateWeaponGrid(engine::Transform& entry);
    void Reset();
    int CurrentRowIndex() const { return _currentRowIndex; }

private:
    int _currentRowIndex = 0;
    int _currentAddedAmount = 0;
};

class WeaponCategoryGrid final : public zarvo::ZarvoBehaviour {
public:
    engine::ui::Image* _icon = nullptr;
    engine::ui::Text* _text = nullptr;
    MenuSelectionGrid* _grid = nullptr;
    std::int32_t CategoryID = 0;

    void Init(std::int32_t categoryID, std::shared_ptr<engine::Sprite> icon, const std::string& text);
};

// A tile's requirement text and colour and its upgrade arrow.
struct TileRequirement {
    std::string Text;
    std::optional<engine::Color> Color;  // none: white
    bool Upgradeable = false;
};

class ArmoryWeaponSelectionGrid final : public MenuView {
public:
    // Designer references and data.
    engine::ui::Text* _headerText = nullptr;
    engine::Transform* _root = nullptr;
    std::string _sectionLayout = "ArmoryWeaponCategory";
    std::string _tileLayout = "ArmoryWeaponEntry";
    UiAnimator* _animator = nullptr;
    // The sections' scroll view; without it (or its content) the offset is neither eased nor kept.
    engine::ui::ScrollRect* _scrollView = nullptr;
    zarvo::EasingTypes _scrollToEaseType = zarvo::EasingTypes::QuadOut;
    float _scrollToCategoryTime = 0.5f;
    // Injected.
    std::shared_ptr<app::IVisualDataService> VisualDataService;
    std::shared_ptr<app::WeaponTypeCategoryAtlas> WeaponTypeCategoryAtlas;
    std::shared_ptr<data::IDataService> DataService;
    std::shared_ptr<data::PlayerCache> PlayerCache;
    std::shared_ptr<data::AlertService> AlertService;
    std::shared_ptr<ArmoryContext> Context;
    std::shared_ptr<zarvo::CustomColors> CustomColors;
    std::shared_ptr<zarvo::ILocalization> Localization;
    std::shared_ptr<UiLayouts> Layouts;

    void OnWeaponEntrySelected(ArmoryWeaponEntry& entry);
    const std::vector<ArmoryWeaponEntry*>& Entries() const { return _usedEntries; }
    const std::vector<WeaponCategoryGrid*>& Sections() const { return _categoryGrids; }
    // The content's offset from its top (content units) and whether the eased scroll still runs.
    float ScrollOffset() const;
    bool Scrolling() const { return _scroll.has_value(); }
    TileRequirement RequirementOf(const data::WeaponType& type,
                                  const data::PlayerWeaponTypeData* record) const;

protected:
    void Initialize() override;
    using MenuView::OnMenuTransitionIn;
    void OnMenuTransitionIn(const app::MenuChangeData& data) override;
    void OnMenuActive() override;
    void OnMenuTransitionOut() override;
    void Update() override;

private:
    std::string Translate(const std::string& key, const std::vector<std::string>& parameters = {}) const;
    std::optional<std::int32_t> ValorRequired(std::int32_t weaponTypeID) const;
    void Fill();
    // Where the scroll goes once the filled sections are laid out: to the equipped weapon's category, eased,
    // or back to the offset of the last visit.
    void PlaceScroll();
    void SetScrollOffset(float offset);
    ArmoryWeaponEntry* CreateGridEntry(const data::WeaponType& type, int sortingID);
    ArmoryWeaponEntry* Spawn();
    void OnAlertAddedOrRemoved(data::AlertType type, std::int32_t id);
    bool TileAlert(std::int32_t weaponTypeID) const;

    std::vector<std::shared_ptr<const data::WeaponType>> _sortedWeaponTypes;
    std::vector<ArmoryWeaponEntry*> _usedEntries;
    std::vector<ArmoryWeaponEntry*> _pool;
    std::vector<engine::EventToken> _entryTokens;
    std::vector<WeaponCategoryGrid*> _categoryGrids;
    struct HeldOutline {
        std::int32_t TypeID = 0;
        bool Arrived = false;
    };
    std::vector<HeldOutline> _outlines;
    std::int32_t _fillRequest = 0;
    bool _listening = false;
    // A visit that arrives by a pop (back from the weapon menu) keeps the last offset; any other eases to
    // the equipped category.
    bool _shouldScrollToEquipped = false;
    bool _placeScroll = false;  // on the first frame after the fill
    float _cachedScrollY = 0.0f;
    struct EasedScroll {
        float Target = 0.0f;
        float Elapsed = 0.0f;
    };
    std::optional<EasedScroll> _scroll;
};

}  // namespace skyrend::ui
