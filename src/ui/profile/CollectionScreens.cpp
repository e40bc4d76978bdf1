/*
 * Fills the badge and medal collection screens and handles the selection of a tile. Each Populate
 * joins the static rows with the player's rows, lets CollectionRules choose what is shown, has
 * each category view supply enough tiles through Resize, and then binds one row to each tile. A
 * press travels from the button through the tile's Clicked event to SelectEntry, which fills the
 * detail panel. Selecting an unlocked badge also asks the backend to equip it, and the answer
 * updates the cached profile, while selecting a medal changes nothing but the display and its
 * alert. Tiles are reused between fills, so glow, equipped and alert marks are reset as rows are
 * bound.
 */
#include "ui/profile/CollectionScreens.h"

#include <algorithm>

#include "app/content/Atlases.h"
#include "data/caches/PlayerCache.h"
#include "data/staticdata/Badge.h"
#include "data/staticdata/IDataService.h"
#include "data/staticdata/Medal.h"
#include "data/webservices/ClientAPIService.h"
#include "data/webservices/StoreSignals.h"
#include "data/webservices/UserData.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/ObjectRef.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "foundation/util/CustomColors.h"
#include "foundation/util/ILocalization.h"
#include "foundation/util/LUTUtility.h"
#include "ui/layout/UiLayouts.h"
#include "ui/overlays/Spinner.h"
#include "ui/widgets/NodeDisplay.h"
#include "ui/widgets/PressedButton.h"

namespace skyrend::ui {

namespace {

// Without a localization service the key itself is shown.
std::string Translate(const zarvo::ILocalization* localization, const std::string& key) {
    return localization != nullptr ? localization->Translate(key) : key;
}
// Lets a border take a new colour while keeping the opacity it already has.
engine::Color WithAlpha(engine::Color color, float alpha) {
    color.a = alpha;
    return color;
}
// The palette's colour of a rarity (1 common to 4 legendary); white otherwise.
engine::Color RarityColor(const zarvo::CustomColors* colors, std::int32_t rarity) {
    if (colors == nullptr) return engine::Color::White();
    switch (rarity) {
        case 1:
            return colors->Common().ModName;
        case 2:
            return colors->Rare().ModName;
        case 3:
            return colors->Epic().ModName;
        case 4:
            return colors->Legendary().ModName;
        default:
            return engine::Color::White();
    }
}
engine::Color CommonStroke(const zarvo::CustomColors* colors) {
    return colors != nullptr ? colors->Common().Stroke : engine::Color::White();
}
// A missing list becomes an empty one, so the callers can loop without a check. The vector is
// copied, but its elements are still the shared rows.
template <class T>
std::vector<std::shared_ptr<T>> Rows(const std::shared_ptr<const std::vector<std::shared_ptr<T>>>& list) {
    return list ? *list : std::vector<std::shared_ptr<T>>{};
}

}  // namespace

// --- rules -----------------------------------------------------------------------------------------------

bool CollectionRules::OwnsBadge(const std::vector<std::shared_ptr<data::UserBadgeData>>& owned,
                                std::int32_t badgeID) {
    // The first row with the id decides. Having a row is not enough: one whose IsOwned is false
    // counts as not owned, the same as no row at all.
    for (const auto& entry : owned)
        if (entry && entry->ID == badgeID) return entry->IsOwned;
    return false;
}

// An invisible badge joins the list once the player owns it, so its existence stays hidden until
// then. Null rows are skipped and the order of the static data is kept.
std::vector<std::shared_ptr<const data::Badge>> CollectionRules::ShownBadges(
    const std::vector<std::shared_ptr<data::Badge>>& badges, std::int32_t categoryID,
    const std::vector<std::shared_ptr<data::UserBadgeData>>& owned) {
    std::vector<std::shared_ptr<const data::Badge>> shown;
    for (const auto& badge : badges)
        if (badge && badge->CategoryID == categoryID && (badge->IsVisible || OwnsBadge(owned, badge->ID)))
            shown.push_back(badge);
    return shown;
}

// Visibility alone decides here: unlike a badge, an invisible medal stays off the list even when
// it has been earned.
std::vector<std::shared_ptr<const data::Medal>> CollectionRules::ShownMedals(
    const std::vector<std::shared_ptr<data::Medal>>& medals, std::int32_t categoryID) {
    std::vector<std::shared_ptr<const data::Medal>> shown;
    for (const auto& medal : medals)
        if (medal && medal->CategoryID == categoryID && medal->IsVisible) shown.push_back(medal);
    return shown;
}

// The first row with the id gives the amount, and a medal without a row counts as 0.
std::int32_t CollectionRules::EarnedCount(const std::vector<std::shared_ptr<data::UserMedalData>>& earned,
                                          std::int32_t medalID) {
    for (const auto& entry : earned)
        if (entry && entry->ID == medalID) return entry->Amount;
    return 0;
}

// Zero and negative counts share the dash form: 3 gives "x3" and 0 gives "--".
std::string CollectionRules::TileCountText(std::int32_t count) {
    return count > 0 ? "x" + zarvo::LUTUtility::GetIntStringFromLUT(count) : "--";
}

// An unknown rarity gives an empty key, which BadgesView::SelectEntry takes as a sign to leave the
// label blank instead of translating it.
std::string CollectionRules::RarityTerm(std::int32_t rarityID) {
    switch (rarityID) {
        case 1:
            return "store.commonrarity";
        case 2:
            return "store.rarerarity";
        case 3:
            return "store.epicrarity";
        case 4:
            return "store.legendaryrarity";
        default:
            return {};
    }
}

// --- tiles -----------------------------------------------------------------------------------------------

void BadgeEntry::Awake() {
    // The event passes the tile itself, so a listener reads the badge id at the time of the press.
    // That matters because a tile can be bound to another badge later.
    if (Button != nullptr)
        _token = Button->ButtonPressed.Add([this](PressedButton&) { Clicked.Invoke(*this); });
    ZarvoBehaviour::Awake();
}

void BadgeEntry::OnDestroy() {
    // The button may be destroyed before the tile, so it is touched only if still alive.
    if (PressedButton* b = engine::AliveOrNull(Button)) b->ButtonPressed.Remove(_token);
    ZarvoBehaviour::OnDestroy();
}

// Binds the tile to one badge. It can run many times on the same tile; the glow, equipped and
// alert marks are left to the caller, which sets them after each call.
void BadgeEntry::Populate(const app::BadgeAtlas* atlas, const zarvo::CustomColors* colors,
                          const data::Badge& badge, bool isUnlocked, engine::Color lockedTintColor) {
    _badgeID = badge.ID;
    _isUnlocked = isUnlocked;
    // A mystery badge is disguised just while it is locked; once unlocked it is drawn like the
    // others.
    _mystery = badge.IsMystery && !isUnlocked;
    if (_mystery) {
        if (BadgeImage != nullptr && atlas != nullptr)
            BadgeImage->sprite = atlas->GetSprite(app::BadgeAtlas::MysteryBadgeAsset);
        // The borders take the common stroke colour in place of the badge's own rarity colour, so
        // the tile does not give the rarity away.
        for (engine::ui::Image* border : {InnerBorder, OuterBorder})
            if (border != nullptr) border->color = WithAlpha(CommonStroke(colors), border->color.a);
        return;
    }
    if (BadgeImage != nullptr && atlas != nullptr)
        BadgeImage->sprite = atlas->GetSprite(std::string_view(badge.Asset));
    ShowNode(ObtainedMark, isUnlocked);
    const engine::Color rarity = RarityColor(colors, badge.RarityID);
    for (engine::ui::Image* border : {InnerBorder, OuterBorder}) {
        if (border == nullptr) continue;
        engine::Color colour = WithAlpha(rarity, border->color.a);
        // A locked badge keeps its hue but is darkened channel by channel. With a tint of 0.4,
        // 0.4, 0.4, 1, a border of 1.0, 0.5, 0 becomes 0.4, 0.2, 0 at the same opacity.
        if (!isUnlocked)
            colour = {colour.r * lockedTintColor.r, colour.g * lockedTintColor.g,
                      colour.b * lockedTintColor.b, colour.a * lockedTintColor.a};
        border->color = colour;
    }
}

void BadgeEntry::SetAlerted(bool alerted) {
    ShowNode(AlertMark, alerted);
}
void BadgeEntry::SetGlow(bool glow) {
    ShowNode(SelectionMark, glow);
}
// Changes this tile alone. That one tile at most carries the frame is the view's job, done in
// MakeEquipped.
void BadgeEntry::SetEquipped(bool equipped) {
    _equipped = equipped;
    ShowNode(EquippedFrame, equipped);
    ShowNode(EquippedText, equipped);
}

void MedalEntry::Awake() {
    if (Button != nullptr)
        _token = Button->ButtonPressed.Add([this](PressedButton&) { Clicked.Invoke(*this); });
    ZarvoBehaviour::Awake();
}

void MedalEntry::OnDestroy() {
    // As with the badge tile, the button may already be gone at this point.
    if (PressedButton* b = engine::AliveOrNull(Button)) b->ButtonPressed.Remove(_token);
    ZarvoBehaviour::OnDestroy();
}

// The count stands in for an unlocked flag: anything above 0 shows the obtained mark and the real
// picture.
void MedalEntry::Populate(const app::MedalsAtlas* atlas, const zarvo::ILocalization* localization,
                          const data::Medal& medal, std::int32_t unlockCount) {
    _medalID = medal.ID;
    _count = unlockCount;
    SetLabel(NameText, Translate(localization, medal.Name));
    // The name is set for mystery medals too; just the picture is replaced, and just while none
    // has been earned.
    if (MedalImage != nullptr && atlas != nullptr)
        MedalImage->sprite = medal.IsMystery && unlockCount <= 0
                                 ? atlas->GetSprite(app::MedalsAtlas::MysteryMedalAsset)
                                 : atlas->GetSprite(std::string_view(medal.Asset));
    ShowNode(ObtainedMark, unlockCount > 0);
    SetLabel(CountText, CollectionRules::TileCountText(unlockCount));
}

void MedalEntry::SetAlert(bool alerted) {
    ShowNode(AlertMark, alerted);
}
void MedalEntry::SetGlow(bool glow) {
    ShowNode(SelectionMark, glow);
}

// --- category views --------------------------------------------------------------------------------------

template <class Entry>
void CollectionCategoryView<Entry>::Resize(std::size_t count, UiLayouts* layouts, const std::string& layout,
                                           const std::function<void(Entry&)>& onClicked) {
    // The tiles form a pool that grows but does not shrink. Tiles are made until there are count
    // of them, and existing ones are used again, which is why a tile's contents must be bound anew
    // after each call.
    while (_entries.size() < count && layouts != nullptr && ListRoot != nullptr) {
        engine::GameObject* made = layouts->Instantiate(layout, *ListRoot);
        Entry* entry = made != nullptr ? made->GetComponent<Entry>() : nullptr;
        // Leaving the loop is essential: the pool did not grow, so another round would try the
        // same layout again without end. The view may therefore hold fewer tiles than asked for,
        // and callers must check both sizes.
        if (entry == nullptr) {
            LogError("Collection: the tile {0} could not be made", layout);
            break;
        }
        _entries.push_back(entry);
        // The handler is attached once, when the tile is made. A different onClicked passed later
        // does not reach the older tiles, so the callback should take what it needs from the tile
        // it receives and not capture data of one fill.
        _tokens.push_back(entry->Clicked.Add([onClicked](Entry& clicked) {
            if (onClicked) onClicked(clicked);
        }));
    }
    // Surplus tiles are switched off and reused ones on again. With 5 tiles and a count of 3,
    // tiles 0 to 2 are shown and 3 and 4 hidden, still holding their old rows.
    for (std::size_t i = 0; i < _entries.size(); ++i)
        if (Entry* entry = engine::AliveOrNull(_entries[i])) ShowNode(&entry->GetGameObject(), i < count);
}

template <class Entry>
void CollectionCategoryView<Entry>::Hide() {
    // The flag outlives this call: both Populate methods skip a view that reports itself hidden.
    _hidden = true;
    ShowNode(&GetGameObject(), false);
}

template <class Entry>
void CollectionCategoryView<Entry>::OnDestroy() {
    // Entry i and token i belong together because Resize appends to both lists in step; any change
    // to one list must be made to the other.
    for (std::size_t i = 0; i < _entries.size(); ++i)
        if (Entry* entry = engine::AliveOrNull(_entries[i])) entry->Clicked.Remove(_tokens[i]);
    _entries.clear();
    ZarvoBehaviour::OnDestroy();
}

// The member bodies are in this source file, so other files can link only against the types
// instantiated here. A new kind of tile needs its own line.
template class CollectionCategoryView<BadgeEntry>;
template class CollectionCategoryView<MedalEntry>;

// --- badges ----------------------------------------------------------------------------------------------

void BadgesView::Listen(bool listen) {
    // The guard keeps subscribing and unsubscribing balanced, so calling it twice with the same
    // value, as when a closed screen is destroyed, has no effect.
    if (!AlertService || listen == _listening) return;
    // Removal works by comparison, so the same object and method must be used to build the handler
    // on both paths.
    const data::AlertService::AlertHandler handler(this, &BadgesView::OnAlertChanged);
    if (listen) {
        AlertService->AddAlertAdded(handler);
        AlertService->AddAlertRemoved(handler);
    } else {
        AlertService->RemoveAlertAdded(handler);
        AlertService->RemoveAlertRemoved(handler);
    }
    _listening = listen;
}

void BadgesView::OnMenuTransitionIn(const void*) {
    // Listening begins before the fill, because Populate may select the equipped badge and remove
    // its alert. The tile's mark is then cleared through OnAlertChanged, not by SelectEntry.
    Listen(true);
    Populate();
}

void BadgesView::OnMenuTransitionOut() {
    // No alert changes arrive after this, so the marks are cleared and the next fill sets them
    // from the service again.
    Listen(false);
    for (BadgeCategoryView* view : _badgeCategoryViews)
        if (view != nullptr)
            for (BadgeEntry* entry : view->Entries()) entry->SetAlerted(false);
}

void BadgesView::OnDestroy() {
    // Next to unsubscribing, the shared self pointer is set to null. An EditBadge answer that
    // arrives after this finds it empty and returns before touching the view.
    Listen(false);
    *_self = nullptr;
    ClientAPIService.reset();
    MenuView::OnDestroy();
}

void BadgesView::OnAlertChanged(data::AlertType type, std::int32_t id) {
    if (type != data::AlertType::Badge) return;
    if (BadgeEntry* entry = FindEntry(id)) entry->SetAlerted(false);
}

// Inactive tiles are passed over, because a surplus tile in the pool still carries the id of the
// badge it showed last and would otherwise be found in place of the real one.
BadgeEntry* BadgesView::FindEntry(std::int32_t badgeID) const {
    for (BadgeCategoryView* view : _badgeCategoryViews)
        if (view != nullptr)
            for (BadgeEntry* entry : view->Entries())
                if (entry->GetGameObject().ActiveSelf() && entry->BadgeID() == badgeID) return entry;
    return nullptr;
}

// Rebuilds the whole screen from the current data. The old selection and equipped marks are
// dropped first, since the tiles behind those pointers may be bound to other badges below.
void BadgesView::Populate() {
    if (_selectedEntry != nullptr) _selectedEntry->SetGlow(false);
    _selectedEntry = nullptr;
    if (_equippedEntry != nullptr) _equippedEntry->SetEquipped(false);
    _equippedEntry = nullptr;
    const auto categories = Rows(DataService ? DataService->BadgeCategtories() : nullptr);
    const auto badges = Rows(DataService ? DataService->Badges() : nullptr);
    const auto user = PlayerCache ? PlayerCache->UserData : nullptr;
    const auto owned =
        user && user->Badges ? *user->Badges : std::vector<std::shared_ptr<data::UserBadgeData>>{};
    // The constant tint is used when no palette has been supplied.
    const engine::Color locked =
        CustomColors ? CustomColors->BadgeLockedTintColor() : engine::Color{0.4f, 0.4f, 0.4f, 1};
    int shownTotal = 0, ownedTotal = 0;
    for (std::size_t i = 0; i < _badgeCategoryViews.size(); ++i) {
        BadgeCategoryView* view = _badgeCategoryViews[i];
        if (view == nullptr || view->Hidden()) continue;
        // Views and categories are matched by position, so a view beyond the end of the list has
        // nothing to show.
        if (i >= categories.size() || !categories[i]) {
            view->Hide();
            continue;
        }
        SetLabel(view->NameText, Translate(Localization.get(), categories[i]->Name));
        // A category's id is its place in the list plus one.
        const auto shown = CollectionRules::ShownBadges(badges, static_cast<std::int32_t>(i + 1), owned);
        if (shown.empty()) {
            view->Hide();
            continue;
        }
        // The callback captures the view alone and reads id and lock state from the tile at the
        // press, so it stays right when the tile is reused.
        view->Resize(shown.size(), Layouts.get(), _entryLayout,
                     [this](BadgeEntry& entry) { SelectEntry(entry, entry.BadgeID(), entry.IsUnlocked()); });
        // Both limits are needed: the pool can be larger than this list after an earlier fill, or
        // smaller when a tile could not be made.
        for (std::size_t k = 0; k < shown.size() && k < view->Entries().size(); ++k) {
            BadgeEntry* entry = view->Entries()[k];
            const bool isOwned = CollectionRules::OwnsBadge(owned, shown[k]->ID);
            entry->Populate(BadgeAtlas.get(), CustomColors.get(), *shown[k], isOwned, locked);
            entry->SetGlow(false);
            entry->SetEquipped(false);
            entry->SetAlerted(AlertService && AlertService->HasAlert(data::AlertType::Badge, shown[k]->ID));
            ownedTotal += isOwned ? 1 : 0;
        }
        shownTotal += static_cast<int>(shown.size());
    }
    // Totals cover the badges that are shown. An invisible badge that is owned adds one to both
    // sides, while one that is not owned adds to neither: 12 shown with 5 owned reads "5 / 12".
    SetLabel(_badgeCompletionText, std::to_string(ownedTotal) + " / " + std::to_string(shownTotal));
    // The equipped badge is selected, framed and its alert cleared, without a backend call.
    const auto profile = user ? user->Profile : nullptr;
    // This has to come after the loop, because FindEntry searches the tiles bound there. If the
    // equipped badge has no tile, nothing is selected.
    if (profile)
        if (BadgeEntry* equipped = FindEntry(profile->BadgeID))
            SelectEntry(*equipped, equipped->BadgeID(), equipped->IsUnlocked());
}

// Moves the equipped frame so that the previous tile loses it. Null is allowed and leaves no tile
// framed, which happens when the equipped badge is not on the screen.
void BadgesView::MakeEquipped(BadgeEntry* entry) {
    if (_equippedEntry != nullptr && _equippedEntry != entry) _equippedEntry->SetEquipped(false);
    _equippedEntry = entry;
    if (entry != nullptr) entry->SetEquipped(true);
}

// Shows the badge in the detail panel and, where possible, equips it. Three cases follow the
// display part: the badge is already equipped and is just framed, it is unlocked and a request
// goes out, or it is locked and nothing more than the display happens.
void BadgesView::SelectEntry(BadgeEntry& selectedEntry, std::int32_t badgeID, bool isBadgeUnlocked) {
    if (_selectedEntry != nullptr) _selectedEntry->SetGlow(false);
    _selectedEntry = &selectedEntry;
    selectedEntry.SetGlow(true);
    if (_buttonPressAudioEvent) _buttonPressAudioEvent();
    ShowNode(_equippedTextObject, isBadgeUnlocked);

    const auto badge = DataService ? DataService->GetBadge(badgeID) : nullptr;
    const bool mystery = badge && badge->IsMystery && !isBadgeUnlocked;
    // An unknown badge is drawn with the same neutral colour as a mystery one.
    const engine::Color colour = mystery || !badge ? CommonStroke(CustomColors.get())
                                                   : RarityColor(CustomColors.get(), badge->RarityID);
    SetLabel(_selectedBadgeTitleText, Translate(Localization.get(), mystery ? "armory.mysterybadge"
                                                                    : badge ? badge->Name
                                                                            : ""));
    const std::string rarity = mystery ? "armory.mysterybadgeinfo"
                               : badge ? CollectionRules::RarityTerm(badge->RarityID)
                                       : "";
    SetLabel(_selectedBadgeRarityText,
             rarity.empty() ? std::string() : Translate(Localization.get(), rarity));
    // The borders use the neutral stroke for a mystery badge, but its text is white to stay apart
    // from the rarity colours.
    if (_selectedBadgeRarityText != nullptr)
        _selectedBadgeRarityText->color = mystery ? engine::Color::White() : colour;
    for (engine::ui::Image* border : {_innerRarityBorderImage, _outerRarityBorderImage})
        if (border != nullptr) border->color = WithAlpha(colour, border->color.a);
    if (_selectedBadgeImage != nullptr && BadgeAtlas && badge)
        _selectedBadgeImage->sprite = BadgeAtlas->GetSprite(mystery ? app::BadgeAtlas::MysteryBadgeAsset
                                                                    : std::string_view(badge->Asset));

    const auto user = PlayerCache ? PlayerCache->UserData : nullptr;
    const auto profile = user ? user->Profile : nullptr;
    // This case is also what lets Populate select the equipped badge without sending a request.
    if (profile && profile->BadgeID == badgeID) {
        MakeEquipped(&selectedEntry);
    } else if (isBadgeUnlocked) {
        // An unset ServiceAvailable counts as available. When the service is down the player gets
        // a toast and the equipped badge stays as it is.
        if (ServiceAvailable && !ServiceAvailable()) {
            if (Toast) Toast(Translate(Localization.get(), Spinner::ServiceNotAvailableTerm));
        } else if (ClientAPIService) {
            // The spinner starts before the request, so the stop in the answer comes after the
            // start however quickly the answer arrives.
            if (Spinner) Spinner(true, selectedEntry.Spinner);
            // The answer belongs to this tile and this badge, whatever is selected when it arrives.
            ClientAPIService->EditBadge(badgeID, [self = std::weak_ptr<BadgesView*>(_self),
                                                  tile = engine::ObjectRef<BadgeEntry>(&selectedEntry),
                                                  badgeID](const data::EditBadgeResponse& response) {
                // The answer may outlive the view. The weak pointer fails once the view's memory
                // is gone, and the inner null covers the time between OnDestroy and that moment.
                const auto held = self.lock();
                if (!held || !*held) return;
                BadgesView& view = **held;
                BadgeEntry* entry = tile.Get();
                // Stopped before the result is checked, so a failed request also takes the spinner
                // off the tile.
                if (view.Spinner && entry != nullptr) view.Spinner(false, entry->Spinner);
                if (!response.Success() || !response.Data) return;
                // From here on the id in the answer counts, not the requested one; the two are
                // compared below.
                const std::int32_t equipped = response.Data->BadgeID;
                const auto user = view.PlayerCache ? view.PlayerCache->UserData : nullptr;
                if (user && user->Profile) user->Profile->BadgeID = equipped;
                // The tile may have been bound to another badge while waiting. If badge 7 was
                // requested and the tile now shows 9, framing it would mark the wrong badge, so
                // the tile showing the equipped id is looked up instead.
                view.MakeEquipped(entry != nullptr && entry->BadgeID() == badgeID && equipped == badgeID
                                      ? entry
                                      : view.FindEntry(equipped));
                // Fired after the cached profile has been updated, so a listener that reads the
                // profile finds the new badge.
                if (view.BadgeChangedSignal) view.BadgeChangedSignal->Fire(equipped);
                if (view._badgeEquippedAudioEvent) view._badgeEquippedAudioEvent();
            });
        }
    }
    // Looking at a badge is enough to clear its alert, whether it is locked, already equipped or
    // could not be equipped.
    if (AlertService) AlertService->RemoveAlert(data::AlertType::Badge, badgeID);
}

// --- medals ----------------------------------------------------------------------------------------------

void MedalsView::Awake() {
    // Remembers how the empty detail panel looks. This must happen before the first selection
    // replaces the picture, because Populate restores these two values.
    if (_selectedMedalImage != nullptr) {
        _defaultSprite = _selectedMedalImage->sprite;
        _defaultAlpha = _selectedMedalImage->color.a;
    }
    MenuView::Awake();
}

void MedalsView::OnDestroy() {
    DataService.reset();
    MenuView::OnDestroy();
}

void MedalsView::OnMenuTransitionIn(const void*) {
    Populate();
}

// Rebuilds the tiles and puts the detail panel back to its unselected state, with the instructions
// visible and the texts hidden. A null _selectedEntry stands for that state, and SelectEntry
// relies on it to switch the panel over, so the two must change together.
void MedalsView::Populate() {
    if (_selectedEntry != nullptr) _selectedEntry->SetGlow(false);
    _selectedEntry = nullptr;
    if (_selectedMedalImage != nullptr) {
        _selectedMedalImage->sprite = _defaultSprite;
        _selectedMedalImage->color = WithAlpha(_selectedMedalImage->color, _defaultAlpha);
    }
    ShowNode(_instructionsText, true);
    for (engine::ui::Text* text :
         {_selectedMedalTitleText, _selectedMedalDescriptionText, _selectedMedalCountText})
        if (text != nullptr) ShowNode(&text->GetGameObject(), false);

    const auto categories = Rows(DataService ? DataService->MedalCategories() : nullptr);
    const auto medals = Rows(DataService ? DataService->Medals() : nullptr);
    const auto user = PlayerCache ? PlayerCache->UserData : nullptr;
    const auto earned =
        user && user->Medals ? *user->Medals : std::vector<std::shared_ptr<data::UserMedalData>>{};
    int shownTotal = 0, earnedTotal = 0;
    for (std::size_t i = 0; i < _medalCategoryViews.size(); ++i) {
        MedalCategoryView* view = _medalCategoryViews[i];
        if (view == nullptr || view->Hidden()) continue;
        // As on the badge screen, views follow the categories by position and a category's id is
        // its position plus one.
        if (i >= categories.size() || !categories[i]) {
            view->Hide();
            continue;
        }
        SetLabel(view->NameText, Translate(Localization.get(), categories[i]->Name));
        const auto shown = CollectionRules::ShownMedals(medals, static_cast<std::int32_t>(i + 1));
        if (shown.empty()) {
            view->Hide();
            continue;
        }
        // Tiles keep the handler from their first Resize, so id and count are read from the tile
        // at the press.
        view->Resize(shown.size(), Layouts.get(), _entryLayout,
                     [this](MedalEntry& entry) { SelectEntry(entry, entry.MedalID(), entry.Count()); });
        for (std::size_t k = 0; k < shown.size() && k < view->Entries().size(); ++k) {
            MedalEntry* entry = view->Entries()[k];
            const std::int32_t count = CollectionRules::EarnedCount(earned, shown[k]->ID);
            entry->Populate(MedalsAtlas.get(), Localization.get(), *shown[k], count);
            entry->SetGlow(false);
            entry->SetAlert(AlertService && AlertService->HasAlert(data::AlertType::Medal, shown[k]->ID));
            // Counts different medals, not copies: a medal earned 3 times adds 1 here, though its
            // tile reads "x3".
            earnedTotal += count > 0 ? 1 : 0;
        }
        shownTotal += static_cast<int>(shown.size());
    }
    SetLabel(_medalCompletionText, std::to_string(earnedTotal) + " / " + std::to_string(shownTotal));
    // The medal alert with id 0 belongs to no tile press and is cleared by filling the screen. The
    // alerts of single medals stay until SelectEntry handles them.
    if (AlertService && AlertService->HasAlert(data::AlertType::Medal, 0))
        AlertService->RemoveAlert(data::AlertType::Medal, 0);
}

// Shows a medal in the detail panel. No backend request is made.
void MedalsView::SelectEntry(MedalEntry& selectedEntry, std::int32_t medalID, std::int32_t medalCount) {
    // With an earlier selection the panel is already open and just the glow moves. The first
    // selection after a fill swaps the instructions for the detail texts and makes the picture
    // fully opaque.
    if (_selectedEntry != nullptr) {
        _selectedEntry->SetGlow(false);
    } else {
        ShowNode(_instructionsText, false);
        for (engine::ui::Text* text :
             {_selectedMedalTitleText, _selectedMedalDescriptionText, _selectedMedalCountText})
            if (text != nullptr) ShowNode(&text->GetGameObject(), true);
        if (_selectedMedalImage != nullptr)
            _selectedMedalImage->color = WithAlpha(_selectedMedalImage->color, 1.0f);
    }
    _selectedEntry = &selectedEntry;
    selectedEntry.SetGlow(true);
    const auto medal = DataService ? DataService->GetMedal(medalID) : nullptr;
    // A count of 0 keeps title, description and picture disguised, by the same test the tile uses.
    const bool mystery = medal && medal->IsMystery && medalCount <= 0;
    SetLabel(_selectedMedalTitleText, Translate(Localization.get(), mystery ? "profile.mysterymedal"
                                                                    : medal ? medal->Name
                                                                            : ""));
    SetLabel(_selectedMedalDescriptionText, Translate(Localization.get(), mystery ? "profile.mysterymedalinfo"
                                                                          : medal ? medal->Description
                                                                                  : ""));
    // If the medal or the atlas is missing, the picture stays as it was.
    if (_selectedMedalImage != nullptr && MedalsAtlas && medal)
        _selectedMedalImage->sprite = MedalsAtlas->GetSprite(mystery ? app::MedalsAtlas::MysteryMedalAsset
                                                                     : std::string_view(medal->Asset));
    // The plain number is used even for a medal not yet earned, so the panel reads "x0" where the
    // tile reads "--".
    SetLabel(_selectedMedalCountText, "x" + zarvo::LUTUtility::GetIntStringFromLUT(medalCount));
    if (_buttonPressAudioEvent) _buttonPressAudioEvent();
    // This view does not subscribe to alert changes, so it takes the mark off the tile itself
    // after removing the alert.
    if (AlertService && AlertService->HasAlert(data::AlertType::Medal, medalID)) {
        AlertService->RemoveAlert(data::AlertType::Medal, medalID);
        selectedEntry.SetAlert(false);
    }
}

}  // namespace skyrend::ui
