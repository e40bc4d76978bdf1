/*
 * Drives the loadout screen through its menu callbacks. The transition in hides the content,
 * starts listening for alerts and fills the weapon and perk cards. Becoming active dresses the
 * menu pilot and asks for two icons; the second arrival, with or without a picture, turns the
 * content on. The transition out resets the arrival count, stops the alert listening and gives the
 * pictures back, so that the next visit starts from zero. The part handlers write the shared
 * context first and then push a sub-screen, which reads it.
 */
#include "ui/armory/ArmoryMenu.h"

#include <string>

#include "app/content/IVisualDataService.h"
#include "data/caches/PlayerCache.h"
#include "data/settings/BuildSettings.h"
#include "data/staticdata/IDataService.h"
#include "data/webservices/UserData.h"
#include "effects/SmallVisualBehaviours.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "foundation/util/CustomColors.h"
#include "foundation/util/ILocalization.h"
#include "hud/loadout/LoadoutSlotView.h"
#include "ui/animationevents/AnimationEvents.h"
#include "ui/armory/SelectionListView.h"
#include "ui/armory/WeaponUtils.h"
#include "ui/showcase/CardView.h"
#include "ui/showcase/MenuAvatar.h"
#include "ui/showcase/MenuAvatarView.h"
#include "ui/showcase/MenuVisuals.h"
#include "ui/showcase/WeaponCard.h"
#include "ui/widgets/PressedButton.h"
#include "ui/widgets/Toggles.h"

namespace skyrend::ui {

namespace {

// Handed out by address, so it needs static lifetime: the pointer must stay valid after the
// handler that pushed the screen has returned.
constexpr bool PushedContext = true;

// Accepts null for a missing designer reference, and skips the call when the object is already in
// the wanted state.
void SetShown(engine::GameObject* object, bool shown) {
    if (object != nullptr && object->ActiveSelf() != shown) object->SetActive(shown);
}

}  // namespace

const bool* ArmoryScreenContext() {
    return &PushedContext;
}

// Null without a cache or without user data, so callers test the result before they read loadouts
// or profile. The returned pointer shares ownership, which keeps the record alive for the length
// of a handler.
std::shared_ptr<data::UserData> ArmoryMenu::User() const {
    return PlayerCache ? PlayerCache->UserData : nullptr;
}

// Keeps one token per subscription, because OnDestroy can only remove a handler by its token.
void ArmoryMenu::Awake() {
    if (_loadoutSlotView != nullptr) {
        _primaryToken =
            _loadoutSlotView->PrimarySelected.Add([this](hud::LoadoutSlotView& s) { OnPrimarySelected(s); });
        _secondaryToken = _loadoutSlotView->SecondarySelected.Add(
            [this](hud::LoadoutSlotView& s) { OnSecondarySelected(s); });
    }
    if (_loadoutToggleGroup != nullptr)
        _toggleToken = _loadoutToggleGroup->TogglePressed.Add([this](int tab) { OnTogglePressed(tab); });
    if (_avatarButton != nullptr)
        _avatarToken = _avatarButton->ButtonPressed.Add([this](PressedButton&) { OnAvatarButtonPressed(); });
    if (_jetTrailsButton != nullptr)
        _jetToken = _jetTrailsButton->ButtonPressed.Add([this](PressedButton&) { OnJetTrailsPressed(); });
    MenuView::Awake();
}

// Missing services are logged but not fatal: User() then gives null and Push does nothing, so the
// handlers fall through harmlessly.
void ArmoryMenu::Initialize() {
    if (!PlayerCache) LogError("_playerCache was not injected!");
    if (!RequestActiveMenuSignal) LogError("_setActiveMenuSignal is null");
    if (_perkCardGroupView != nullptr)
        _perkToken = _perkCardGroupView->CardSelected.Add([this](int tier) { OnPerkSelected(tier); });
    if (_flightSuitButton != nullptr)
        _flightSuitToken =
            _flightSuitButton->ButtonPressed.Add([this](PressedButton&) { OnEditPilotPressed(); });
    // Hiding the tabs is one half of the survival-only rule; OnTogglePressed also refuses presses,
    // so the tabs can't change the loadout index in such a build.
    if (BuildSettings && BuildSettings->FeatureSettings && BuildSettings->FeatureSettings->SurvivalOnly &&
        _loadoutToggleGroup != nullptr)
        _loadoutToggleGroup->GetGameObject().SetActive(false);
}

// On teardown the parts may be gone before this screen, hence AliveOrNull before each is touched.
// The handlers captured a raw `this`, so one left subscribed on a surviving part would call into a
// destroyed menu.
void ArmoryMenu::OnDestroy() {
    if (hud::LoadoutSlotView* slot = engine::AliveOrNull(_loadoutSlotView)) {
        slot->PrimarySelected.Remove(_primaryToken);
        slot->SecondarySelected.Remove(_secondaryToken);
        slot->ClearSprites();
    }
    if (ZarvoToggleGroup* group = engine::AliveOrNull(_loadoutToggleGroup))
        group->TogglePressed.Remove(_toggleToken);
    if (PressedButton* b = engine::AliveOrNull(_avatarButton)) b->ButtonPressed.Remove(_avatarToken);
    if (PressedButton* b = engine::AliveOrNull(_jetTrailsButton)) b->ButtonPressed.Remove(_jetToken);
    if (PressedButton* b = engine::AliveOrNull(_flightSuitButton)) b->ButtonPressed.Remove(_flightSuitToken);
    if (PerkCardGroupView* group = engine::AliveOrNull(_perkCardGroupView)) {
        group->CardSelected.Remove(_perkToken);
        for (CardView* card : {group->Card1, group->Card2, group->Card3})
            if (card != nullptr) card->ClearSprite();
    }
    ListenToAlerts(false);
    ReleaseIcons();
    PlayerCache.reset();
    MenuView::OnDestroy();
}

// A slot that is -1 or outside the list leaves the context's former loadout in place. With two
// loadouts, slot 1 stores the second one, while slot 2 changes only the type, the IDs and the slot
// number.
void ArmoryMenu::SetArmoryContext(ArmorySelectionType type, std::int32_t id, std::int32_t slot) {
    if (!Context) return;
    Context->SelectionType = type;
    Context->SetEquippedID(id);
    Context->SlotID = slot;
    const auto user = User();
    if (slot != -1 && user && user->Loadouts && slot >= 0 && slot < static_cast<int>(user->Loadouts->size()))
        Context->Loadout = (*user->Loadouts)[static_cast<std::size_t>(slot)];
}

void ArmoryMenu::Push(ScreenId screen) {
    if (RequestActiveMenuSignal)
        RequestActiveMenuSignal->Fire(ScreenTransitionType::Push, screen, ArmoryScreenContext());
}

void ArmoryMenu::OnPrimarySelected(hud::LoadoutSlotView& slot) {
    const auto user = User();
    if (!user || !user->Loadouts || slot.ID() < 0 || slot.ID() >= static_cast<int>(user->Loadouts->size()))
        return;
    const auto& loadout = (*user->Loadouts)[static_cast<std::size_t>(slot.ID())];
    // The signal is tested before the context is written, so a press that can't open the grid
    // leaves the context as it was.
    if (!loadout || !RequestActiveMenuSignal) return;
    SetArmoryContext(ArmorySelectionType::PrimaryWeapon, loadout->PrimaryID, slot.ID());
    Push(ScreenId::ArmoryGridSelection);
}

// Opens the same grid screen as OnPrimarySelected. The selection type written here is what makes
// ArmoryContext::WeaponID answer with the secondary weapon.
void ArmoryMenu::OnSecondarySelected(hud::LoadoutSlotView& slot) {
    const auto user = User();
    if (!user || !user->Loadouts || slot.ID() < 0 || slot.ID() >= static_cast<int>(user->Loadouts->size()))
        return;
    const auto& loadout = (*user->Loadouts)[static_cast<std::size_t>(slot.ID())];
    if (!loadout || !RequestActiveMenuSignal) return;
    SetArmoryContext(ArmorySelectionType::SecondaryWeapon, loadout->SecondaryID, slot.ID());
    Push(ScreenId::ArmoryGridSelection);
}

void ArmoryMenu::OnPerkSelected(int tier) {
    const auto user = User();
    if (!Context || !PlayerCache || !RequestActiveMenuSignal) return;
    // Stays 0 without a profile or for a tier outside 1 to 3, and that 0 is then written as the
    // equipped perk.
    std::int32_t perk = 0;
    if (user && user->Profile) {
        if (tier == 1) perk = user->Profile->Perk1ID;
        if (tier == 2) perk = user->Profile->Perk2ID;
        if (tier == 3) perk = user->Profile->Perk3ID;
    }
    SetArmoryContext(ArmorySelectionType::Perk, perk, tier);
    Push(ScreenId::ArmoryWeaponList);
}

// Leads to the same list as OnAvatarButtonPressed, with the audio event played first. Without a
// profile the equipped pilot is written as 0.
void ArmoryMenu::OnEditPilotPressed() {
    if (_pilotButtonAudioEvent) _pilotButtonAudioEvent();
    const auto user = User();
    SetArmoryContext(ArmorySelectionType::Pilot, user && user->Profile ? user->Profile->AvatarID : 0, -1);
    Push(ScreenId::ArmoryPilotList);
}

void ArmoryMenu::OnAvatarButtonPressed() {
    const auto user = User();
    SetArmoryContext(ArmorySelectionType::Pilot, user && user->Profile ? user->Profile->AvatarID : 0, -1);
    Push(ScreenId::ArmoryPilotList);
}

// Writes the context field by field instead of through SetArmoryContext, so the slot and loadout
// of the last selection stay. The equipped ID is -1 here, not the profile's jet trail.
void ArmoryMenu::OnJetTrailsPressed() {
    if (Context) {
        Context->SelectionType = ArmorySelectionType::Jettrails;
        Context->SetEquippedID(-1);
    }
    Push(ScreenId::ArmoryPilot);
}

// With an index that has no loadout, the two weapon members keep the values of the previous call
// and the slot view is configured with those. Both levels stay 0 for a loadout other than the
// survival one.
void ArmoryMenu::SetUILoadout(int loadoutIndex) {
    std::int32_t primaryLevel = 0;
    std::int32_t secondaryLevel = 0;
    bool survival = false;
    const auto user = User();
    if (user && user->Loadouts && loadoutIndex >= 0 &&
        loadoutIndex < static_cast<int>(user->Loadouts->size())) {
        if (const auto& loadout = (*user->Loadouts)[static_cast<std::size_t>(loadoutIndex)]) {
            _primaryWeaponID = loadout->PrimaryID;
            _secondaryWeaponID = loadout->SecondaryID;
            if (loadout->ID == data::LoadoutData::SurvivalLoadoutID) {
                survival = true;
                // Upgrade levels are stored per weapon type, so each weapon is first mapped to its
                // type. If the primary's type is 4 and the user has a record with ID 4 and
                // UpgradeLevelID 3, primaryLevel becomes 3.
                const auto typeOf = [this](std::int32_t weaponID) {
                    const auto weapon = DataService ? DataService->GetWeapon(weaponID) : nullptr;
                    return weapon ? weapon->WeaponTypeID : -1;
                };
                const std::int32_t primaryType = typeOf(_primaryWeaponID);
                const std::int32_t secondaryType = typeOf(_secondaryWeaponID);
                if (user->WeaponTypes)
                    for (const auto& record : *user->WeaponTypes) {
                        if (!record) continue;
                        if (record->ID == primaryType)
                            primaryLevel = record->UpgradeLevelID;
                        else if (record->ID == secondaryType)
                            secondaryLevel = record->UpgradeLevelID;
                    }
            }
        }
    }
    if (_loadoutSlotView != nullptr)
        _loadoutSlotView->ConfigureArmorySlot(loadoutIndex, _primaryWeaponID, _secondaryWeaponID, survival,
                                              primaryLevel, secondaryLevel);
    // Alert events tell only of changes, so the marks are computed here once for alerts that
    // existed before the screen began to listen.
    for (const data::AlertType type :
         {data::AlertType::Weapon, data::AlertType::Perk, data::AlertType::Avatar, data::AlertType::JetTrail})
        RefreshAlerts(type);
}

// Asks the service for the present state instead of counting events, so a repeated event can't
// leave a mark wrong. A weapon alert refreshes both slots: the argument is true for the primary
// and false for the secondary.
void ArmoryMenu::RefreshAlerts(data::AlertType alertType) {
    if (!AlertService) return;
    switch (alertType) {
        case data::AlertType::Weapon:
            SetShown(_primaryAlert, AlertService->HasWeaponLoadoutAlert(true));
            SetShown(_secondaryAlert, AlertService->HasWeaponLoadoutAlert(false));
            break;
        case data::AlertType::Avatar:
            SetShown(_pilotAlert, AlertService->HasAnyAlertsOfType(data::AlertType::Avatar));
            break;
        case data::AlertType::JetTrail:
            SetShown(_jetTrailAlert, AlertService->HasAnyAlertsOfType(data::AlertType::JetTrail));
            break;
        case data::AlertType::Perk:
            SetShown(_perkAlert, AlertService->HasAnyAlertsOfType(data::AlertType::Perk));
            break;
        default:
            break;
    }
}

void ArmoryMenu::OnAlertAddedOrRemoved(data::AlertType type, std::int32_t) {
    RefreshAlerts(type);
}

// The flag makes repeated calls harmless. OnDestroy may follow a transition out that has already
// stopped the listening, and the second call then returns without removing the handler again.
void ArmoryMenu::ListenToAlerts(bool listen) {
    if (!AlertService || listen == _listeningToAlerts) return;
    _listeningToAlerts = listen;
    SetAlertListening(*AlertService,
                      data::AlertService::AlertHandler(this, &ArmoryMenu::OnAlertAddedOrRemoved), listen);
}

// resetPosition is true when the screen becomes active and false when a tab is pressed. Only the
// first passes a loaded handler, so a tab change swaps the weapon without snapping the pilot back
// to the screen's pose.
void ArmoryMenu::SetAvatarLoadout(int loadoutIndex, bool resetPosition) {
    const auto user = User();
    if (!user || !user->Loadouts || loadoutIndex < 0 ||
        loadoutIndex >= static_cast<int>(user->Loadouts->size()))
        return;
    const auto& loadout = (*user->Loadouts)[static_cast<std::size_t>(loadoutIndex)];
    if (!loadout || !user->Profile) return;
    const std::int32_t avatarID = user->Profile->AvatarID;
    if (_pedestal != nullptr && DataService)
        if (const auto avatar = DataService->GetAvatar(avatarID))
            _pedestal->InitPedestal(avatar->RarityID, false, true);
    if (_showcase == nullptr) return;
    AvatarLoadedHandler loaded;
    if (resetPosition) {
        // The avatar may finish loading after this menu is destroyed, so the handler holds an
        // ObjectRef, which then yields null, and not a raw `this`.
        engine::ObjectRef<ArmoryMenu> self(this);
        loaded = [self](MenuAvatar& avatar) {
            if (ArmoryMenu* menu = self.Get()) menu->OnAvatarLoaded(avatar);
        };
    }
    _showcase->SetAvatarAndWeapon(avatarID, loadout->PrimaryID, std::move(loaded), nullptr, false);
    _showcase->ChangeJetTrail(user->Profile->JetID);
}

// Loading can outlast the visit. An avatar that arrives once the screen is out of view is left
// alone, so that this screen's pose isn't forced on whatever is shown by then.
void ArmoryMenu::OnAvatarLoaded(MenuAvatar& avatar) {
    if (!InView() || _showcase == nullptr || _showcase->Avatar() == nullptr) return;
    avatar.SetWeaponPose();
    _showcase->SnapToScreenPose(ScreenIdName(ScreenId::Armory), true);
}

// Tests for equality, so the content is turned on exactly when the count goes from 1 to 2. This
// relies on IconArrived counting each icon once and on the count being 0 when a visit starts.
void ArmoryMenu::IncrementLoadedCountAndShowIfAllLoaded() {
    if (++_loadedAmountCount == LoadCountToWaitOn) SetShow(true);
}

// Besides driving the animator and the content, _shown ends the time-out check in Update.
void ArmoryMenu::SetShow(bool show) {
    _shown = show;
    if (_animator != nullptr) _animator->SetBool(ShowParam, show);
    SetShown(_content, show);
}

void ArmoryMenu::FillPerkCards() {
    const auto user = User();
    if (_perkCardGroupView == nullptr || !user || !user->Profile) return;
    const data::ProfileData& profile = *user->Profile;
    CardView* cards[3] = {_perkCardGroupView->Card1, _perkCardGroupView->Card2, _perkCardGroupView->Card3};
    const std::int32_t perks[3] = {profile.Perk1ID, profile.Perk2ID, profile.Perk3ID};
    for (int i = 0; i < 3; ++i)
        if (cards[i] != nullptr) cards[i]->SetPerk(perks[i]);
}

void ArmoryMenu::OnMenuTransitionIn(const void*) {
    // Hidden here rather than in the layout, so that its parts have woken with the screen.
    SetShow(false);
    // Listening starts before SetUILoadout reads the current alerts, so no change can fall between
    // the reading and the listening.
    ListenToAlerts(true);
    FillPerkCards();
    const int index = LastMenuLoadout ? LastMenuLoadout->Index : 0;
    if (_loadoutToggleGroup != nullptr) _loadoutToggleGroup->Select(index);
    SetUILoadout(index);
}

void ArmoryMenu::OnMenuActive() {
    MenuView::OnMenuActive();
    SetAvatarLoadout(LastMenuLoadout ? LastMenuLoadout->Index : 0, true);
    LoadIcons();
}

void ArmoryMenu::LoadIcons() {
    const auto user = User();
    // A new number makes earlier requests stale. If request 4 is unanswered when the player
    // leaves, ReleaseIcons moves to 5 and the next visit asks as 6; an answer to 4 is then given
    // back and not shown.
    const std::int32_t request = ++_iconRequest;
    const std::int32_t avatarID = user && user->Profile ? user->Profile->AvatarID : 0;
    const std::int32_t jetID = user && user->Profile ? user->Profile->JetID : 0;
    // Flags and start time are set before a request goes out, because an icon can arrive within
    // this very call, as it does for an item without a record.
    _pilotArrived = false;
    _jetArrived = false;
    _iconsAskedAt = Clock ? Clock() : engine::Time::UnscaledTime();
    engine::ObjectRef<ArmoryMenu> self(this);
    // Kind and ID are captured by value: the equipped item may have changed by the time of the
    // answer, and a release must name what was asked for.
    const auto answer = [self, request](MenuSprite kind, std::int32_t id) {
        return [self, request, kind, id](std::shared_ptr<engine::Sprite> sprite, bool finished) {
            // An unfinished answer is passed over; taking it would mark the icon as arrived too
            // early.
            if (!finished) return;
            ArmoryMenu* menu = self.Get();
            const bool current = menu != nullptr && request == menu->_iconRequest;
            if (!current) {
                if (menu != nullptr && sprite && menu->VisualDataService)
                    ReleaseMenuSprite(*menu->VisualDataService, kind, id);
                return;
            }
            menu->IconArrived(kind, id, std::move(sprite));
        };
    };
    // A pilot or jet trail without its picture counts as arrived, so the content never waits for it.
    if (VisualDataService && HasMenuRecord(*VisualDataService, MenuSprite::AvatarStoreRender, avatarID))
        LoadMenuSprite(*VisualDataService, MenuSprite::AvatarStoreRender, avatarID,
                       answer(MenuSprite::AvatarStoreRender, avatarID));
    else
        IconArrived(MenuSprite::AvatarStoreRender, avatarID, nullptr);
    if (VisualDataService && HasMenuRecord(*VisualDataService, MenuSprite::JetTrailIcon, jetID))
        LoadMenuSprite(*VisualDataService, MenuSprite::JetTrailIcon, jetID,
                       answer(MenuSprite::JetTrailIcon, jetID));
    else
        IconArrived(MenuSprite::JetTrailIcon, jetID, nullptr);
}

// Reached from a finished load, from an item without a record and from the time-out. The first
// call for a kind settles it and is counted; a later one only gives its picture back.
void ArmoryMenu::IconArrived(MenuSprite kind, std::int32_t id, std::shared_ptr<engine::Sprite> sprite) {
    const bool pilot = kind == MenuSprite::AvatarStoreRender;
    bool& arrived = pilot ? _pilotArrived : _jetArrived;
    if (arrived) {
        // A picture that comes after its time-out is not shown.
        if (sprite && VisualDataService) ReleaseMenuSprite(*VisualDataService, kind, id);
        return;
    }
    arrived = true;
    // A missing service costs only the looks: the raw key stands in for the translation and white
    // for the rarity colour, while the arrival is still counted and the content still appears.
    const auto translate = [this](const std::string& key) {
        return Localization ? Localization->Translate(key) : key;
    };
    const auto rarityColor = [this](std::int32_t rarity) {
        return CustomColors ? WeaponUtils::GetRarityColor(*CustomColors, rarity) : engine::Color::White();
    };
    HeldIcon& held = pilot ? _pilotSprite : _jetSprite;
    // Only a real picture is marked as held, so ReleaseIcons gives back just what was loaded. The
    // ID is kept beside it because the profile may name another item by then.
    if (sprite) held = {sprite, id, true};
    if (engine::ui::Image* icon = pilot ? _pilotIcon : _jetTrailIcon) {
        // Without a picture the image is switched off and its sprite cleared, so an earlier item's
        // icon can't linger.
        icon->SetEnabled(sprite != nullptr);
        icon->sprite = sprite;
    }
    if (pilot) {
        // Names and colours come from the data record and not from the picture, so they are filled
        // in after a time-out too. Without a record the frame takes the colour of rarity 0 and the
        // name text is left as it was.
        const auto record = DataService ? DataService->GetAvatar(id) : nullptr;
        const auto type = record && DataService ? DataService->GetAvatarType(record->AvatarTypeID) : nullptr;
        const engine::Color color = rarityColor(record ? record->RarityID : 0);
        if (_pilotIconFrame != nullptr) _pilotIconFrame->color = color;
        if (_pilotFamilyName != nullptr && type) _pilotFamilyName->SetText(translate(type->Name));
        if (_pilotName != nullptr && record) {
            _pilotName->SetText(translate(record->Name));
            _pilotName->color = color;
        }
    } else {
        const auto record = DataService ? DataService->GetJetTrail(id) : nullptr;
        const engine::Color color = rarityColor(record ? record->RarityID : 0);
        if (_jetTrailIconFrame != nullptr) _jetTrailIconFrame->color = color;
        if (_jetTrailName != nullptr && record) {
            _jetTrailName->SetText(translate(record->Name));
            _jetTrailName->color = color;
        }
    }
    // Comes last, so the content turns on with its names, colours and icons already set.
    IncrementLoadedCountAndShowIfAllLoaded();
}

// Raising the number first turns away answers still on their way. The held records are emptied
// after their release, so OnDestroy following a transition out gives nothing back twice.
void ArmoryMenu::ReleaseIcons() {
    ++_iconRequest;
    if (VisualDataService) {
        if (_jetSprite.Held)
            ReleaseMenuSprite(*VisualDataService, MenuSprite::JetTrailIcon, _jetSprite.RecordID);
        if (_pilotSprite.Held)
            ReleaseMenuSprite(*VisualDataService, MenuSprite::AvatarStoreRender, _pilotSprite.RecordID);
    }
    _jetSprite = {};
    _pilotSprite = {};
    // This also runs during destruction, when the images may already be gone.
    if (engine::ui::Image* icon = engine::AliveOrNull(_jetTrailIcon)) icon->sprite = nullptr;
    if (engine::ui::Image* icon = engine::AliveOrNull(_pilotIcon)) icon->sprite = nullptr;
}

void ArmoryMenu::Update() {
    if (!Visible()) return;
    if (_loadoutToggleGroup != nullptr) _loadoutToggleGroup->TickCycling();
    // An icon the catalogue never answers for counts as arrived after the time-out, without its picture.
    if (InView() && !_shown && (!_pilotArrived || !_jetArrived) &&
        (Clock ? Clock() : engine::Time::UnscaledTime()) - _iconsAskedAt >= IconTimeout) {
        // With the icons asked for at 10.0, this is reached at the first update from 13.0 on. The
        // missing arrivals are made up below, which brings the count to 2 and sets _shown, so the
        // warning isn't repeated each frame.
        LogWarning("Armory: an icon did not arrive in time; shown without it");
        const auto user = User();
        if (!_pilotArrived)
            IconArrived(MenuSprite::AvatarStoreRender, user && user->Profile ? user->Profile->AvatarID : 0,
                        nullptr);
        if (!_jetArrived)
            IconArrived(MenuSprite::JetTrailIcon, user && user->Profile ? user->Profile->JetID : 0, nullptr);
    }
}

void ArmoryMenu::OnTogglePressed(int tab) {
    if (BuildSettings && BuildSettings->FeatureSettings && BuildSettings->FeatureSettings->SurvivalOnly)
        return;
    // Done before the early return below, so the group is told of the selection even when the tab
    // pressed is the one already shown.
    if (_loadoutToggleGroup != nullptr) _loadoutToggleGroup->Select(tab);
    if (LastMenuLoadout && tab == LastMenuLoadout->Index) return;
    // The sound belongs to the swap animation: without an animator neither plays, but the loadout
    // still changes.
    if (_animator != nullptr) {
        _animator->SetTrigger(SwapParam);
        if (_loadoutToggleAudioEvent)
            _loadoutToggleAudioEvent();
        else
            LogError("_loadoutToggleAudioEvent has not been found");
    }
    // Remembered for the next transition in and activation, which both read the index from here.
    if (LastMenuLoadout) LastMenuLoadout->Index = tab;
    SetUILoadout(tab);
    SetAvatarLoadout(tab, false);
}

void ArmoryMenu::OnMenuTransitionOut() {
    // Left at 2, the next visit's arrivals would count 3 and 4, never equal LoadCountToWaitOn, and
    // the content would stay hidden.
    _loadedAmountCount = 0;
    ListenToAlerts(false);
    SetShow(false);
    if (_pedestal != nullptr) _pedestal->InitPedestal(0, true, true);
    ReleaseIcons();
}

void ArmoryMenu::OnMenuDeactivated() {
    if (_loadoutSlotView != nullptr) _loadoutSlotView->ClearSprites();
    if (_perkCardGroupView != nullptr && _perkCardGroupView->Card1 != nullptr)
        _perkCardGroupView->Card1->ClearSprite();
}

}  // namespace skyrend::ui
