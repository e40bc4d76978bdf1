#pragma once
// The player's collections: the badges screen (screen Badges) and the medals screen (screen Medals), opened
// from the own profile. Both show one category view per static category, each with a tile per shown item
// (made from the tile layout and kept for reuse), a detail panel for the selected item and a completion
// count. Selecting an owned badge equips it through "/api/user/edit/badge": the equipped frame moves only
// when the answer succeeds, and each answer is tied to the tile and badge that asked, so a late answer never
// frames another tile. Medals are only shown. The new-item marks come from the alert service.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "data/caches/AlertService.h"
#include "engine/Color.h"
#include "engine/Event.h"
#include "foundation/di/ZarvoBehaviour.h"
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
class BadgeAtlas;
class MedalsAtlas;
}  // namespace skyrend::app
namespace skyrend::data {
class BadgeChangedSignal;
class ClientAPIService;
class IDataService;
class PlayerCache;
struct Badge;
struct Medal;
struct UserBadgeData;
struct UserMedalData;
}  // namespace skyrend::data
namespace zarvo {
class CustomColors;
class ILocalization;
}  // namespace zarvo

namespace skyrend::ui {

class PressedButton;
class SpinnerTarget;
class UiLayouts;

// What the collections show, engine-free.
struct CollectionRules {
    // The badges of category `categoryID` (static order) the player owns or that are visible.
    static std::vector<std::shared_ptr<const data::Badge>> ShownBadges(
        const std::vector<std::shared_ptr<data::Badge>>& badges, std::int32_t categoryID,
        const std::vector<std::shared_ptr<data::UserBadgeData>>& owned);
    // The first record with the id decides.
    static bool OwnsBadge(const std::vector<std::shared_ptr<data::UserBadgeData>>& owned,
                          std::int32_t badgeID);
    // The visible medals of a category, static order.
    static std::vector<std::shared_ptr<const data::Medal>> ShownMedals(
        const std::vector<std::shared_ptr<data::Medal>>& medals, std::int32_t categoryID);
    // The first record's amount, 0 without one.
    static std::int32_t EarnedCount(const std::vector<std::shared_ptr<data::UserMedalData>>& earned,
                                    std::int32_t medalID);
    // "x3", or "--" for a medal never earned.
    static std::string TileCountText(std::int32_t count);
    // "store.commonrarity" ... "store.legendaryrarity" for 1 to 4, else empty.
    static std::string RarityTerm(std::int32_t rarityID);
};

class BadgeEntry final : public zarvo::ZarvoBehaviour {
public:
    PressedButton* Button = nullptr;
    engine::ui::Image* BadgeImage = nullptr;
    engine::GameObject* EquippedFrame = nullptr;
    engine::GameObject* EquippedText = nullptr;
    engine::GameObject* SelectionMark = nullptr;
    engine::GameObject* ObtainedMark = nullptr;
    engine::ui::Image* InnerBorder = nullptr;
    engine::ui::Image* OuterBorder = nullptr;
    SpinnerTarget* Spinner = nullptr;
    engine::GameObject* AlertMark = nullptr;

    engine::Event<BadgeEntry&> Clicked;

    std::int32_t BadgeID() const { return _badgeID; }
    bool IsUnlocked() const { return _isUnlocked; }
    bool ShowsMystery() const { return _mystery; }
    void Populate(const app::BadgeAtlas* atlas, const zarvo::CustomColors* colors, const data::Badge& badge,
                  bool isUnlocked, engine::Color lockedTintColor);
    void SetAlerted(bool alerted);
    void SetGlow(bool glow);
    void SetEquipped(bool equipped);
    bool Equipped() const { return _equipped; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    std::int32_t _badgeID = 0;
    bool _isUnlocked = false;
    bool _mystery = false;
    bool _equipped = false;
    engine::EventToken _token = 0;
};

class MedalEntry final : public zarvo::ZarvoBehaviour {
public:
    PressedButton* Button = nullptr;
    engine::ui::Text* CountText = nullptr;
    engine::ui::Text* NameText = nullptr;
    engine::ui::Image* MedalImage = nullptr;
    engine::GameObject* SelectionMark = nullptr;
    engine::GameObject* ObtainedMark = nullptr;
    engine::GameObject* AlertMark = nullptr;

    engine::Event<MedalEntry&> Clicked;

    std::int32_t MedalID() const { return _medalID; }
    std::int32_t Count() const { return _count; }
    void Populate(const app::MedalsAtlas* atlas, const zarvo::ILocalization* localization,
                  const data::Medal& medal, std::int32_t unlockCount);
    void SetAlert(bool alerted);
    void SetGlow(bool glow);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    std::int32_t _medalID = 0;
    std::int32_t _count = 0;
    engine::EventToken _token = 0;
};

// One category of either collection: its name and tiles.
template <class Entry>
class CollectionCategoryView : public zarvo::ZarvoBehaviour {
public:
    engine::ui::Text* NameText = nullptr;
    engine::Transform* ListRoot = nullptr;

    const std::vector<Entry*>& Entries() const { return _entries; }
    // Makes or keeps `count` tiles from `layout` (surplus ones hidden), each clicked into `onClicked`.
    void Resize(std::size_t count, UiLayouts* layouts, const std::string& layout,
                const std::function<void(Entry&)>& onClicked);
    // A view with nothing to show, or past the static categories, is hidden for good.
    void Hide();
    bool Hidden() const { return _hidden; }

protected:
    void OnDestroy() override;

private:
    std::vector<Entry*> _entries;
    std::vector<engine::EventToken> _tokens;
    bool _hidden = false;
};

class BadgeCategoryView final : public CollectionCategoryView<BadgeEntry> {};
class MedalCategoryView final : public CollectionCategoryView<MedalEntry> {};

class BadgesView final : public MenuView {
public:
    std::vector<BadgeCategoryView*> _badgeCategoryViews;
    std::string _entryLayout = "BadgeEntry";
    engine::ui::Image* _selectedBadgeImage = nullptr;
    engine::ui::Image* _innerRarityBorderImage = nullptr;
    engine::ui::Image* _outerRarityBorderImage = nullptr;
    engine::ui::Text* _selectedBadgeTitleText = nullptr;
    engine::ui::Text* _selectedBadgeRarityText = nullptr;
    engine::ui::Text* _badgeCompletionText = nullptr;
    engine::GameObject* _equippedTextObject = nullptr;
    std::function<void()> _buttonPressAudioEvent;
    std::function<void()> _badgeEquippedAudioEvent;

    // Injected; any may be missing.
    std::shared_ptr<data::IDataService> DataService;
    std::shared_ptr<data::PlayerCache> PlayerCache;
    std::shared_ptr<app::BadgeAtlas> BadgeAtlas;
    std::shared_ptr<data::ClientAPIService> ClientAPIService;
    std::shared_ptr<const zarvo::CustomColors> CustomColors;
    std::shared_ptr<data::AlertService> AlertService;
    std::shared_ptr<data::BadgeChangedSignal> BadgeChangedSignal;
    std::shared_ptr<UiLayouts> Layouts;
    std::shared_ptr<zarvo::ILocalization> Localization;
    std::function<void(bool spinning, SpinnerTarget* target)> Spinner;
    // False offline: an equip then toasts the service as unavailable, unsent.
    std::function<bool()> ServiceAvailable;
    std::function<void(const std::string&)> Toast;

    BadgeEntry* SelectedEntry() const { return _selectedEntry; }
    BadgeEntry* EquippedEntry() const { return _equippedEntry; }
    void SelectEntry(BadgeEntry& selectedEntry, std::int32_t badgeID, bool isBadgeUnlocked);
    // The tiles of `badgeID`, first category first.
    BadgeEntry* FindEntry(std::int32_t badgeID) const;

protected:
    void OnMenuTransitionIn(const void* menuContext) override;
    void OnMenuTransitionOut() override;
    void OnDestroy() override;

private:
    void Populate();
    void MakeEquipped(BadgeEntry* entry);
    void OnAlertChanged(data::AlertType type, std::int32_t id);
    void Listen(bool listen);

    BadgeEntry* _selectedEntry = nullptr;
    BadgeEntry* _equippedEntry = nullptr;
    bool _listening = false;
    std::shared_ptr<BadgesView*> _self = std::make_shared<BadgesView*>(this);
};

class MedalsView final : public MenuView {
public:
    std::vector<MedalCategoryView*> _medalCategoryViews;
    std::string _entryLayout = "MedalEntry";
    engine::GameObject* _instructionsText = nullptr;
    engine::ui::Image* _selectedMedalImage = nullptr;
    engine::ui::Text* _selectedMedalTitleText = nullptr;
    engine::ui::Text* _selectedMedalDescriptionText = nullptr;
    engine::ui::Text* _selectedMedalCountText = nullptr;
    engine::ui::Text* _medalCompletionText = nullptr;
    std::function<void()> _buttonPressAudioEvent;

    // Injected; any may be missing.
    std::shared_ptr<data::IDataService> DataService;
    std::shared_ptr<data::PlayerCache> PlayerCache;
    std::shared_ptr<app::MedalsAtlas> MedalsAtlas;
    std::shared_ptr<data::AlertService> AlertService;
    std::shared_ptr<UiLayouts> Layouts;
    std::shared_ptr<zarvo::ILocalization> Localization;

    MedalEntry* SelectedEntry() const { return _selectedEntry; }
    void SelectEntry(MedalEntry& selectedEntry, std::int32_t medalID, std::int32_t medalCount);

protected:
    void Awake() override;
    void OnMenuTransitionIn(const void* menuContext) override;
    void OnDestroy() override;

private:
    void Populate();

    MedalEntry* _selectedEntry = nullptr;
    std::shared_ptr<engine::Sprite> _defaultSprite;
    float _defaultAlpha = 1.0f;
};

}  // namespace skyrend::ui
