/*
 * Shows the reward for a finished blueprint set and runs the bar that counts blueprints up. When
 * its menu opens, the screen reads the reward type and ID from the shared context, then sets the
 * titles, one of the two side panels made in Initialize, and the picture; a panel's equip button
 * pops the screen. The bar is set up first, then spews a fountain whose first arrival, matched by
 * item ID, starts a fill that Update carries to its target. ShowRewardBar runs those steps in the
 * order they need, and the Describe functions bind layout fields and add the animators.
 */
#include "ui/rewards/BlueprintComplete.h"

#include <algorithm>
#include <cmath>

#include "app/scenes/SceneSignals.h"
#include "data/caches/PlayerCache.h"
#include "data/staticdata/AvatarType.h"
#include "data/staticdata/IDataService.h"
#include "data/staticdata/Perk.h"
#include "data/staticdata/WeaponType.h"
#include "data/webservices/PlayerAvatarData.h"
#include "data/webservices/PlayerItemData.h"
#include "data/webservices/PlayerWeaponData.h"
#include "effects/ParticleAttractor.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/animation/Animator.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "hud/feed/CoinFountainFactory.h"
#include "hud/overlays/KillStreakView.h"
#include "ui/layout/UiLayouts.h"
#include "ui/menus/MenuComponents.h"
#include "ui/showcase/ItemSpriteLoader.h"

namespace skyrend::ui {

void BlueprintCompleteView::Initialize() {
    if (IBlueprintSidebar* made = MakeSidebar(_modSidebarLayout, _modToken)) {
        // MakeSidebar returns the common interface, so the cast picks out the weapon panel's own
        // calls. A layout whose panel is of another kind leaves the member null, and the code
        // below then treats the panel as absent.
        _modSidebar = dynamic_cast<IModSidebar*>(made);
        if (_modSidebar != nullptr) _modSidebar->SetCollectable();
    }
    if (IBlueprintSidebar* made = MakeSidebar(_perkSidebarLayout, _perkToken))
        _perkSidebar = dynamic_cast<IPerkSidebar*>(made);
}

IBlueprintSidebar* BlueprintCompleteView::MakeSidebar(const std::string& layout, engine::EventToken& token) {
    // An unset layout, locator or layout service quietly means no panel. Only a layout that was
    // named but yields no sidebar component is logged.
    if (layout.empty() || _sidebarLocator == nullptr || !Layouts) return nullptr;
    engine::GameObject* made = Layouts->Instantiate(layout, *_sidebarLocator);
    auto* sidebar = made != nullptr ? made->GetComponent<IBlueprintSidebar>() : nullptr;
    if (sidebar == nullptr) {
        LogError("The blueprint complete screen's side panel {0} could not be made", layout);
        return nullptr;
    }
    // The token is written only once a panel exists, so it keeps its initial 0 otherwise.
    // OnDestroy needs it to take this listener off again. The panel then stays inactive until
    // ShowSidebar picks it.
    token = sidebar->EquipSelected().Add([this] { OnCollected(); });
    made->SetActive(false);
    return sidebar;
}

void BlueprintCompleteView::ShowSidebar(IBlueprintSidebar* shown, IBlueprintSidebar* hidden) {
    if (hidden != nullptr) hidden->SidebarObject().SetActive(false);
    if (shown != nullptr) shown->SidebarObject().SetActive(true);
}

void BlueprintCompleteView::OnMenuActive() {
    MenuView::OnMenuActive();
    if (!BlueprintComplete) {
        LogError("_blueprintCompleteContext is null!");
        return;
    }
    // The context starts out as a Badge with ID 0, so a screen opened before anyone filled it in
    // lands in the default case: the error is logged, and titles, panel and picture are left
    // untouched.
    switch (BlueprintComplete->RewardType()) {
        case BountyRewardType::PerkBlueprint:
            SetTitles(NewPerkText);
            SetPerk(BlueprintComplete->RewardID());
            break;
        case BountyRewardType::WeaponBlueprint:
            SetTitles(NewWeaponText);
            SetWeapon(BlueprintComplete->RewardID());
            break;
        default:
            LogError("Unsupported BountyRewardType: {0}",
                     std::to_string(static_cast<std::int32_t>(BlueprintComplete->RewardType())));
            break;
    }
}

void BlueprintCompleteView::SetTitles(const char* title) {
    for (engine::ui::Text* label : {_titleText, _titleFadeText})
        if (label != nullptr) label->SetText(title);
}

void BlueprintCompleteView::ShowPicture(data::StoreBundleItemType type, std::int32_t id) {
    // The sprite goes into the Image on the loader's own object. The entrance trigger is fired
    // whether or not there is a picture, because the titles and panel are shown either way.
    if (_picture != nullptr)
        _picture->LoadSprite(_picture->GetGameObject().GetComponent<engine::ui::Image>(), type, id, true);
    if (_animator != nullptr) _animator->SetTrigger("Play");
}

void BlueprintCompleteView::SetWeapon(std::int32_t weaponTypeID) {
    if (_modSidebar != nullptr) {
        ShowSidebar(_modSidebar, _perkSidebar);
        // The ID names a weapon type, not a weapon. The panel wants a weapon, so the type's base
        // weapon is looked up, while the picture below is loaded by the type ID itself. Without a
        // data service the panel is handed null.
        _modSidebar->SetWeapon(DataService ? DataService->GetBaseWeapon(weaponTypeID) : nullptr);
        _modSidebar->Display(true);
        _modSidebar->SetWeaponOwnedState(true);
    }
    ShowPicture(data::StoreBundleItemType::WeaponType, weaponTypeID);
}

void BlueprintCompleteView::SetPerk(std::int32_t perkID) {
    if (_perkSidebar != nullptr) {
        ShowSidebar(_perkSidebar, _modSidebar);
        _perkSidebar->SetPerk(DataService ? DataService->GetPerk(perkID) : nullptr);
    }
    ShowPicture(data::StoreBundleItemType::PerkBlueprint, perkID);
}

void BlueprintCompleteView::OnCollected() {
    // Without the signal the screen cannot close, so the press does nothing at all, not even the
    // sound.
    if (!RequestActiveMenuSignal) return;
    if (CollectSound) CollectSound();
    RequestActiveMenuSignal->Fire(ScreenTransitionType::Pop, ScreenId::Back, nullptr);
}

void BlueprintCompleteView::OnMenuTransitionOut() {
    // Pairs with the LoadSprite in ShowPicture; the next opening loads its own picture again.
    if (_picture != nullptr) _picture->UnloadSprite();
}

void BlueprintCompleteView::OnDestroy() {
    // The panels are this screen's children: removed from only while they live.
    const auto stopListening = [](IBlueprintSidebar* sidebar, engine::EventToken token) {
        if (sidebar != nullptr && engine::IsAlive(dynamic_cast<engine::Object*>(sidebar)))
            sidebar->EquipSelected().Remove(token);
    };
    stopListening(_modSidebar, _modToken);
    stopListening(_perkSidebar, _perkToken);
    MenuView::OnDestroy();
}

// Puts the bar at the old count and only stores the new one as the target. With 3 before, 5 after
// and 10 required, the slider starts at 0.3, the target is 0.5 and the label reads "3/10". Counts
// beyond the set are clamped, so 12 of 10 gives a target of 1.0.
void BlueprintSlider::InitializeSlider(std::int32_t previousBlueprintCount, std::int32_t newBlueprintCount,
                                       std::int32_t requiredBlueprints, zarvo::ItemRarity rarity,
                                       engine::Color rarityColor, std::int32_t itemID) {
    _rarity = rarity;
    const auto fraction = [requiredBlueprints](std::int32_t count) {
        // Guards the division. With nothing required, both the start and the target are 1.0, so a
        // fill that is started ends on its first Update and still plays the full-bar trigger.
        return requiredBlueprints > 0 ? std::clamp(float(count) / float(requiredBlueprints), 0.0f, 1.0f)
                                      : 1.0f;
    };
    if (_slider != nullptr) _slider->SetValueWithoutNotify(fraction(previousBlueprintCount));
    _targetFill = fraction(newBlueprintCount);
    _requiredBlueprints = requiredBlueprints;
    _itemID = itemID;
    _filling = false;
    // Clearing this lets StartFillSlider work again for the new reward. The entries in _spewed are
    // kept, since fountains of an earlier item may still be flying and are told apart by their
    // item ID.
    _fillHeld = false;
    if (_blueprintRequiredAmountText != nullptr)
        _blueprintRequiredAmountText->SetText(std::to_string(previousBlueprintCount) + "/" +
                                              std::to_string(requiredBlueprints));
    Tint(rarityColor);
}

// Sets only what is drawn, from a ready fraction and text. The target, the item ID and the fill
// flags keep their values, so this overload starts no fill by itself.
void BlueprintSlider::InitializeSlider(float sliderValue, const std::string& bluePrintRequiredText,
                                       zarvo::ItemRarity rarity, engine::Color rarityColor) {
    _rarity = rarity;
    if (_slider != nullptr) _slider->SetValueWithoutNotify(sliderValue);
    if (_blueprintRequiredAmountText != nullptr) _blueprintRequiredAmountText->SetText(bluePrintRequiredText);
    Tint(rarityColor);
}

void BlueprintSlider::Tint(engine::Color colour) {
    // The casts give the list a single element type, as it mixes images with a text. Unset
    // graphics are skipped.
    for (engine::ui::Graphic* graphic : {static_cast<engine::ui::Graphic*>(_sliderFillImage),
                                         static_cast<engine::ui::Graphic*>(_sliderHeader),
                                         static_cast<engine::ui::Graphic*>(_blueprintIcon)})
        if (graphic != nullptr) graphic->color = colour;
}

void BlueprintSlider::SetRarityEffects(zarvo::ItemRarity rarity) {
    if (_rarityAnimator != nullptr) _rarityAnimator->SetInteger("Rarity", static_cast<int>(rarity));
}

void BlueprintSlider::Show(bool show) {
    if (_root != nullptr) _root->SetActive(show);
}

void BlueprintSlider::StartFillSlider() {
    // _fillHeld stays true after the fill has ended, unlike _filling, so a later arrival for the
    // same reward cannot run the fill twice. Only the count-based InitializeSlider clears it.
    if (_fillHeld) return;
    _fillHeld = true;
    _filling = true;
    if (_rarityAnimator != nullptr) _rarityAnimator->SetBool("Count", true);
}

void BlueprintSlider::OnFirstParticleArrived(std::int32_t itemID) {
    if (itemID == _itemID && IsActiveAndEnabled()) StartFillSlider();
}

presentation::ParticleAttractor* BlueprintSlider::SpewCurrency(std::int32_t amount) {
    const std::shared_ptr<hud::CoinFountainFactory> fountains =
        CoinFountainFactory ? CoinFountainFactory->Get() : nullptr;
    // A null return tells the caller that no particle will ever arrive, so it has to start the
    // fill itself, as ShowRewardBar does.
    if (!fountains || _blueprintParticleSource == nullptr || amount <= 0) return nullptr;
    using Type = hud::CoinFountainFactory::ParticleType;
    // Uses the rarity stored by InitializeSlider, which therefore has to run first. Any rarity
    // other than the three tested here flies the common blueprint.
    const Type type = _rarity == zarvo::ItemRarity::Legendary ? Type::BlueprintLegendary
                      : _rarity == zarvo::ItemRarity::Epic    ? Type::BlueprintEpic
                      : _rarity == zarvo::ItemRarity::Rare    ? Type::BlueprintRare
                                                              : Type::BlueprintCommon;
    const engine::Transform& destination = _blueprintParticleDestination != nullptr
                                               ? _blueprintParticleDestination->GetTransform()
                                               : GetTransform();
    presentation::ParticleAttractor* fountain = fountains->StartNewCoinFountain(
        _testmenuTransform != nullptr ? _testmenuTransform : &GetTransform(),
        _blueprintParticleSource->GetTransform().GetPosition(), destination.GetPosition(), amount, type,
        {this, &BlueprintSlider::OnFountainFirstParticle}, {}, false);
    if (fountain == nullptr) return nullptr;
    // Keeps at most one entry per fountain pointer. OnFountainFirstParticle takes the first match,
    // so an old entry for the same pointer would report the earlier item's ID.
    std::erase_if(_spewed, [fountain](const auto& entry) { return entry.first == fountain; });
    _spewed.emplace_back(fountain, _itemID);
    return fountain;
}

void BlueprintSlider::OnFountainFirstParticle(presentation::ParticleAttractor* fountain) {
    const auto entry = std::find_if(_spewed.begin(), _spewed.end(),
                                    [fountain](const auto& spewed) { return spewed.first == fountain; });
    if (entry == _spewed.end()) return;
    // Copied out before the erase, which invalidates the iterator. If the bar was spewed for item
    // 7 and has since been set up for item 9, the 7 passed on here does not match and the new
    // bar's fill is not started early.
    const std::int32_t itemID = entry->second;
    _spewed.erase(entry);
    OnFirstParticleArrived(itemID);
}

void BlueprintSlider::Update() {
    if (!_filling) return;
    // The last step lands exactly on the target, so the fill is closed on the frame after it. A
    // missing slider ends the fill as well, rather than leaving it running.
    if (_slider == nullptr || _slider->value() >= _targetFill) {
        EndFill();
        return;
    }
    const float frame = FrameTime ? FrameTime() : engine::Time::DeltaTime();
    // The speed is fixed per full bar, not per reward: at 8 seconds a bar, going from 0.3 to 0.5
    // takes 0.2 * 8 = 1.6 seconds. The min stops a long frame from overshooting the target.
    const float bar = std::min(_slider->value() + frame / TimeToFillBar, _targetFill);
    _slider->SetValueWithoutNotify(bar);
    if (_blueprintRequiredAmountText != nullptr) {
        // Whole blueprints only: a bar at 0.35 of 10 shows 3. The small addition makes up for
        // float rounding, so a product such as 2.9999998 still counts as 3 and not 2.
        const auto owned = static_cast<std::int32_t>(std::floor(bar * float(_requiredBlueprints) + 1e-4f));
        _blueprintRequiredAmountText->SetText(std::to_string(owned) + "/" +
                                              std::to_string(_requiredBlueprints));
        if (Tick) Tick();
    }
}

void BlueprintSlider::EndFill() {
    _filling = false;
    if (_rarityAnimator == nullptr) return;
    _rarityAnimator->SetBool("Count", false);
    // Only a completed set earns the trigger. A fill that stops at 0.5 just drops "Count", while
    // one whose target was clamped to 1.0 reaches it exactly and passes this test.
    if (_slider != nullptr && _slider->value() >= 1.0f) _rarityAnimator->SetTrigger("Max");
}

std::int32_t BlueprintsNeeded(const data::IDataService* data, data::StoreBundleItemType type,
                              std::int32_t id) {
    using T = data::StoreBundleItemType;
    if (data == nullptr) return 0;
    // When the record is missing, control falls through the remaining tests, which do not match
    // the type, to the final 0. InitializeSlider draws that 0 as a full bar.
    if (type == T::WeaponType)
        if (const auto row = data->GetWeaponType(id)) return row->BlueprintsNeeded;
    if (type == T::PerkBlueprint)
        if (const auto row = data->GetPerk(id)) return row->BlueprintsNeeded;
    if (type == T::AvatarType)
        if (const auto row = data->GetAvatarType(id)) return row->BlueprintsNeeded;
    return 0;
}

std::int32_t BlueprintsCollected(const data::PlayerCache* cache, data::StoreBundleItemType type,
                                 std::int32_t id) {
    using T = data::StoreBundleItemType;
    if (cache == nullptr) return 0;
    if (type == T::WeaponType)
        if (const auto entry = cache->GetWeaponType(id)) return entry->BlueprintsCollected;
    if (type == T::PerkBlueprint)
        if (const auto entry = cache->GetPlayerPerk(id)) return entry->BlueprintsCollected;
    if (type == T::AvatarType)
        if (const auto entry = cache->GetAvatarTypeData(id)) return entry->BlueprintsCollected;
    return 0;
}

presentation::ParticleAttractor* ShowRewardBar(BlueprintSlider& bar, bool blueprintReward,
                                               const data::PackItemData& reward,
                                               data::StoreBundleItemType type, std::int32_t id,
                                               std::int32_t from, std::int32_t to,
                                               const data::IDataService* data, engine::Color colour) {
    // Shown before anything else because OnFirstParticleArrived ignores arrivals while the bar is
    // inactive.
    bar.Show(blueprintReward);
    if (!blueprintReward) return nullptr;
    // Must come before the spew and the fill: it stores the rarity and item ID that SpewCurrency
    // reads, and clears the flag that would make StartFillSlider return at once.
    bar.InitializeSlider(from, to, BlueprintsNeeded(data, type, id), reward.Rarity, colour, id);
    bar.SetRarityEffects(reward.Rarity);
    presentation::ParticleAttractor* fountain = bar.SpewCurrency(reward.Amount);
    if (fountain == nullptr) bar.StartFillSlider();
    return fountain;
}

namespace {

constexpr engine::AnimatorParameterType TriggerType = engine::AnimatorParameterType::Trigger;

// Adds the animator in code with a controller that declares the given parameters. Their names have
// to match the strings passed to SetTrigger, SetBool and SetInteger in the methods above.
engine::Animator& AddFlags(engine::GameObject& object, std::initializer_list<hud::AnimatorFlag> flags) {
    auto& animator = object.AddComponent<engine::Animator>();
    animator.SetController(hud::FlagController(flags));
    return animator;
}

void DescribeBlueprintCompleteScreen(LayoutOf<BlueprintCompleteView>& t) {
    t.Include(MenuScreenAs(ScreenId::BlueprintComplete));
    t.Inject(&BlueprintCompleteView::BlueprintComplete);
    SoundField(t, "CollectSound", &BlueprintCompleteView::CollectSound);
    t.OnBuild([](BlueprintCompleteView& screen, UiBuildContext&) {
        screen._animator = &AddFlags(screen.GetGameObject(), {{"Play", TriggerType}});
    });
    t.Field("Title", &BlueprintCompleteView::_titleText);
    t.Field("TitleFade", &BlueprintCompleteView::_titleFadeText);
    t.Field("Picture", &BlueprintCompleteView::_picture);
    t.Inject(&BlueprintCompleteView::DataService);
    t.Inject(&BlueprintCompleteView::Layouts);
    t.Layout("ModSidebar", &BlueprintCompleteView::_modSidebarLayout);
    t.Layout("PerkSidebar", &BlueprintCompleteView::_perkSidebarLayout);
    t.Field("SidebarLocator", &BlueprintCompleteView::_sidebarLocator);
}

void DescribeBlueprintSlider(LayoutOf<BlueprintSlider>& t) {
    t.Field("TimeToFillBar", &BlueprintSlider::TimeToFillBar);
    // The root is the bar's own object, so Show(false) deactivates the bar component too, not just
    // its graphics.
    t.OnBuild([](BlueprintSlider& bar, UiBuildContext&) { bar._root = &bar.GetGameObject(); });
    SoundField(t, "TickSound", &BlueprintSlider::Tick);
    t.OnBuild([](BlueprintSlider& bar, UiBuildContext&) {
        bar._rarityAnimator =
            &AddFlags(bar.GetGameObject(),
                      {{"Rarity", engine::AnimatorParameterType::Int}, "Count", {"Max", TriggerType}});
    });
    t.Field("Slider", &BlueprintSlider::_slider);
    t.Field("Fill", &BlueprintSlider::_sliderFillImage);
    t.Field("Icon", &BlueprintSlider::_blueprintIcon);
    t.Field("Header", &BlueprintSlider::_sliderHeader);
    t.Field("Amount", &BlueprintSlider::_blueprintRequiredAmountText);
    t.Field("Source", &BlueprintSlider::_blueprintParticleSource);
    t.Field("Destination", &BlueprintSlider::_blueprintParticleDestination);
    // Every built bar gets its own fountain source. SpewCurrency calls Get on it for each spew and
    // does without a fountain when that returns null.
    t.OnBuild([](BlueprintSlider& bar, UiBuildContext&) {
        bar.CoinFountainFactory = std::make_shared<hud::SceneCoinFountains>();
    });
}

}  // namespace

void RegisterBlueprintCompleteComponents(UiComponentRegistry& registry) {
    registry.Declare<BlueprintCompleteView>("BlueprintCompleteScreen", &DescribeBlueprintCompleteScreen);
    registry.Declare<BlueprintSlider>("BlueprintSlider", &DescribeBlueprintSlider);
}

}  // namespace skyrend::ui
