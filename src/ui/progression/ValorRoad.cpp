#include "ui/progression/ValorRoad.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "app/boot/Telemetry.h"
#include "data/caches/PlayerCache.h"
#include "data/staticdata/AvatarType.h"
#include "data/staticdata/Badge.h"
#include "data/staticdata/IDataService.h"
#include "data/staticdata/JetTrailData.h"
#include "data/staticdata/League.h"
#include "data/staticdata/Milestone.h"
#include "data/staticdata/Mutator.h"
#include "data/staticdata/Pack.h"
#include "data/staticdata/Perk.h"
#include "data/staticdata/StoreBundleExtensions.h"
#include "data/staticdata/Weapon.h"
#include "data/staticdata/WeaponType.h"
#include "data/webservices/ClientAPIService.h"
#include "data/webservices/ErrorResponseExtensions.h"
#include "data/webservices/ProfileData.h"
#include "data/webservices/UserData.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/Time.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "foundation/logging/IZarvoLog.h"
#include "foundation/util/ILocalization.h"
#include "localization/texts/TermPicks.h"
#include "netcode/service/IBlockingMessage.h"
#include "online/client/GameSignals.h"
#include "ui/animationevents/AnimationEvents.h"
#include "ui/overlays/MenuToast.h"
#include "ui/overlays/Spinner.h"
#include "ui/showcase/ItemSpriteLoader.h"
#include "ui/widgets/PooledScrollList.h"
#include "ui/widgets/PressedButton.h"

namespace skyrend::ui {

using data::StoreBundleItemType;
using valor_road::SetLabel;
using valor_road::Show;

std::string_view ValorRoadAutoScrollTypeName(ValorRoadAutoScrollType type) {
    switch (type) {
        case ValorRoadAutoScrollType::InitialScroll:
            return "InitialScroll";
        case ValorRoadAutoScrollType::CollectScroll:
            return "CollectScroll";
    }
    return "Unknown";
}

namespace {

float InverseLerp(float a, float b, float value) {
    if (a == b) return value >= b ? 1.0f : 0.0f;
    return std::clamp((value - a) / (b - a), 0.0f, 1.0f);
}

constexpr const char* ParagonTag = "<sprite name=\"EmojiParagon\">";

}  // namespace

namespace valor_road {

void SetLabel(engine::ui::Text* text, const std::string& value) {
    if (text != nullptr && text->GetText() != value) text->SetText(value);
}

void Show(engine::GameObject* object, bool shown) {
    if (object != nullptr && object->ActiveSelf() != shown) object->SetActive(shown);
}

float GetValorSliderValue(const MilestoneList& milestones, std::int32_t valor, zarvo::IZarvoLog* log) {
    if (milestones.size() < 2 && log != nullptr)
        log->LogError("Cannot calculate a slider value without a data set of size 2 or greater");
    if (milestones.empty()) return 0.0f;
    const int count = static_cast<int>(milestones.size());
    int reached = -1;
    for (int i = 0; i < count; ++i)
        if (milestones[i] && milestones[i]->ValorRequired <= valor) reached = i;
    const auto required = [&](int i) { return milestones[i] ? float(milestones[i]->ValorRequired) : 0.0f; };
    if (reached == -1) return InverseLerp(0.0f, required(0), float(valor)) / float(count);
    if (reached == count - 1) return 1.0f;
    return (float(reached + 1) + InverseLerp(required(reached), required(reached + 1), float(valor))) /
           float(count);
}

float ScrollPosition(float viewport, float content, int rows, float row) {
    if (content <= 0.0f || rows <= 0) return 0.0f;
    const float half = viewport / 2.0f;
    return InverseLerp(half / content, (content - half) / content, (row + 1.5f) / float(rows));
}

int EndIndex(const MilestoneList& milestones, std::int32_t lastMilestoneID) {
    const auto found = std::find_if(milestones.begin(), milestones.end(),
                                    [&](const auto& m) { return m && m->ID == lastMilestoneID; });
    if (found == milestones.end()) return 0;
    const int position = static_cast<int>(found - milestones.begin());
    return std::min(position + 1, static_cast<int>(milestones.size()) - 1);
}

RowState StateOf(const MilestoneList& milestones, std::size_t index, std::int32_t valorHighest,
                 std::int32_t lastMilestoneID) {
    RowState state;
    if (index >= milestones.size() || !milestones[index]) return state;
    const data::Milestone& m = *milestones[index];
    const data::Milestone* previous = index > 0 ? milestones[index - 1].get() : nullptr;
    state.Collected = lastMilestoneID >= m.ID;
    state.Locked = valorHighest < m.ValorRequired;
    state.NextToComplete = !state.Collected && !state.Locked &&
                           (index == 0 || (previous != nullptr && previous->ID == lastMilestoneID));
    state.NextGoal =
        state.Locked && (index == 0 || (previous != nullptr && valorHighest >= previous->ValorRequired));
    state.Large = m.IsLarge || !UseLayoutSize(StoreBundleItemType(m.ItemTypeID));
    return state;
}

bool UseLayoutSize(StoreBundleItemType type) {
    return !data::StoreBundleItemTypeExtensions::IsInherentlyDisplayable(type);
}

PackDisplaySize GetPackDisplaySize(const data::IDataService* dataService, StoreBundleItemType type,
                                   std::int32_t itemID, zarvo::IZarvoLog* log) {
    if (type != StoreBundleItemType::Pack) return PackDisplaySize::None;
    const auto pack = dataService != nullptr ? dataService->GetPack(itemID) : nullptr;
    if (!pack) {
        if (log != nullptr) log->LogError("Could not find pack id: {0}", itemID);
        return PackDisplaySize::None;
    }
    return PackDisplaySize(std::clamp(pack->Size + 1, 0, 3));
}

ScrollPlan TakeScrollPlan(ValorRoadContext* context, int maxEntries, zarvo::EasingTypes easing, float seconds,
                          zarvo::EasingTypes collectEasing, float collectSeconds) {
    ScrollPlan plan;
    switch (context != nullptr ? context->ScrollType : ValorRoadAutoScrollType::InitialScroll) {
        case ValorRoadAutoScrollType::InitialScroll:
            plan = {maxEntries, seconds, easing, true};
            break;
        case ValorRoadAutoScrollType::CollectScroll:
            plan = {1, collectSeconds, collectEasing, true};
            break;
        default:
            plan.Supported = false;
            break;
    }
    if (context != nullptr) context->ScrollType = ValorRoadAutoScrollType::InitialScroll;
    return plan;
}

zarvo::MonoPoolable* LiveRow(const PooledScrollList* list, int index) {
    if (list == nullptr) return nullptr;
    int i = list->FirstIndex();
    for (zarvo::MonoPoolable* row : list->VisibleEntries()) {
        if (i == index) return row;
        ++i;
    }
    return nullptr;
}

std::pair<float, bool> RoadScroll::Advance(float dt) {
    _time += dt;
    if (_time >= _duration) return {_to, false};
    try {
        return {zarvo::Easing::Value(_easing, _time, _from, _to, _duration), true};
    } catch (const std::out_of_range&) {
        return {_to, false};
    }
}

}  // namespace valor_road

// --- the row ---

void ValorRoadEntry::Awake() {
    MonoPoolable::Awake();
    if (_button != nullptr)
        _pressToken = _button->ButtonPressed.Add([this](PressedButton&) { EntryPressed.Invoke(*this); });
}

void ValorRoadEntry::OnDestroy() {
    if (_button != nullptr && engine::IsAlive(_button)) _button->ButtonPressed.Remove(_pressToken);
    MonoPoolable::OnDestroy();
}

std::string ValorRoadEntry::Translate(const std::string& key,
                                      const std::vector<std::string>& parameters) const {
    return Localization ? Localization->Translate(key, parameters) : key;
}

void ValorRoadEntry::Populate(std::int32_t id, bool isLargeItem, StoreBundleItemType type,
                              std::int32_t itemID, std::int32_t valorRequirement, bool isRequirementReached,
                              bool isCollected, bool isNextToComplete, bool isNextGoal,
                              const data::League* league, std::int32_t amount) {
    IsUnlocked = isRequirementReached;
    ID = id;
    Valor = valorRequirement;
    ItemType = type;
    ItemID = itemID;
    IsCompleted = isCollected;
    IsNextToComplete = isNextToComplete;
    if (_animator != nullptr) {
        _animator->SetTrigger("Default");
        _animator->SetBool("Unlocked", isRequirementReached && !isCollected);
        _animator->SetBool("Collected", isCollected);
        _animator->SetBool("CollectNow", isNextToComplete);
        if (isNextGoal) _animator->SetTrigger("NextGoal");
        _animator->SetBool("SizeNormal", !isLargeItem);
        _animator->SetBool("WeaponMod", type == StoreBundleItemType::Weapon);
    }
    Show(_rootLayout, true);
    Show(_notchLayout, true);
    Show(_collectedMark, isCollected);
    Show(_lockedMark, !isRequirementReached);
    Show(_collectNowMark, isNextToComplete);
    SetLabel(_valorRequirementText, std::to_string(valorRequirement));
    LoadSprite(type, itemID, isLargeItem);

    const UnlockText text = UnlockTextOf(type, itemID, amount);
    if (text.Theme) SetColorTheme(*text.Theme);
    SetLabel(_titleText, isCollected && !isLargeItem ? std::string() : text.Title);
    SetLabel(_loreText, text.Lore);
    SetLabel(_statusText, isNextToComplete ? Translate("valorroad.collect")
                          : isNextGoal     ? Translate("valorroad.nextgoal")
                                           : std::string());
    if (_rewardNameText != nullptr) {
        Show(&_rewardNameText->GetGameObject(), !text.RewardName.empty());
        if (!text.RewardName.empty()) SetLabel(_rewardNameText, text.RewardName);
    }
    SetLeague(league);
    SetLoreActive(false);
}

void ValorRoadEntry::PopulateAsDummy(std::int32_t valorRequirement) {
    Show(_rootLayout, false);
    Show(_notchLayout, true);
    SetLabel(_valorRequirementText, std::to_string(valorRequirement));
}

void ValorRoadEntry::PopulateAsDummy() {
    Show(_rootLayout, false);
    Show(_notchLayout, false);
}

void ValorRoadEntry::Depopulate() {
    if (_spriteLoader != nullptr) _spriteLoader->UnloadSprite();
}

void ValorRoadEntry::SetLoreActive(bool active) {
    IsLoreShown = active;
    Show(_lorePanel, active);
    if (_animator != nullptr) _animator->SetBool("StatsShow", active);
}

void ValorRoadEntry::SetColorTheme(ColorTheme theme) {
    Theme = theme;
}

std::string ValorRoadEntry::GetPackTitleFromSize(std::int32_t packSize, zarvo::IZarvoLog* log) {
    if (const auto key = localization::TermPicks::PackTitleKey(packSize)) return std::string(*key);
    if (log != nullptr) log->LogError("Unsupported packSize: {0}", packSize);
    return {};
}

ValorRoadEntry::UnlockText ValorRoadEntry::UnlockTextOf(StoreBundleItemType type, std::int32_t itemID,
                                                        std::int32_t amount) const {
    UnlockText text;
    const data::IDataService* data = DataService.get();
    const std::string count = std::to_string(amount);
    const auto name = [&](const auto& row) { return row ? Translate(row->Name) : std::string(); };
    const auto packTitle = [&](std::optional<std::int32_t> size) {
        const std::string key = size ? GetPackTitleFromSize(*size, nullptr) : std::string();
        return key.empty() ? std::string() : Translate(key);
    };
    switch (type) {
        case StoreBundleItemType::Paragon:
            text = {count, Translate("valorroad.loreparagon"), {}, ColorTheme::Paragon};
            break;
        case StoreBundleItemType::Gold:
            text = {count, Translate("valorroad.loregold"), {}, ColorTheme::Gold};
            break;
        case StoreBundleItemType::Weapon: {
            const auto weapon = data ? data->GetWeapon(itemID) : nullptr;
            const auto weaponType = weapon && data ? data->GetWeaponType(weapon->WeaponTypeID) : nullptr;
            text = {Translate("store.abstractmod", {name(weaponType)}), Translate("valorroad.loreweapon"),
                    name(weapon), ThemeFromRarity(weapon ? weapon->RarityID : 0)};
            break;
        }
        case StoreBundleItemType::WeaponType:
            text = {Translate("valorroad.newweapon"), Translate("valorroad.loreweapontype"),
                    name(data ? data->GetWeaponType(itemID) : nullptr), ColorTheme::Rare};
            break;
        case StoreBundleItemType::PerkBlueprint:
            text = {Translate("valorroad.newperk"), Translate("valorroad.lorenewperk"),
                    name(data ? data->GetPerk(itemID) : nullptr), ColorTheme::Rare};
            break;
        case StoreBundleItemType::Avatar: {
            const auto skin = data ? data->GetAvatar(itemID) : nullptr;
            const auto pilot = skin && data ? data->GetAvatarType(skin->AvatarTypeID) : nullptr;
            text = {Translate("store.abstractskin", {name(pilot)}), Translate("valorroad.loreavatar"),
                    name(skin), ThemeFromRarity(skin ? skin->RarityID : 0)};
            break;
        }
        case StoreBundleItemType::Badge: {
            const auto badge = data ? data->GetBadge(itemID) : nullptr;
            text = {Translate("valorroad.newbadge"), Translate("valorroad.lorebadge"), name(badge),
                    ThemeFromRarity(badge ? badge->RarityID : 0)};
            break;
        }
        case StoreBundleItemType::PackCycle: {
            const auto cycle = data ? data->GetPackCycle(itemID) : nullptr;
            text = {packTitle(cycle ? std::optional(cycle->Size) : std::nullopt),
                    Translate("valorroad.lorepack"),
                    {},
                    ColorTheme::Generic};
            break;
        }
        case StoreBundleItemType::Pack: {
            const auto pack = data ? data->GetPack(itemID) : nullptr;
            text = {packTitle(pack ? std::optional(pack->Size) : std::nullopt),
                    Translate("valorroad.lorepack"),
                    {},
                    ColorTheme::Generic};
            break;
        }
        case StoreBundleItemType::AvatarType:
            text = {Translate("valorroad.newpilot"), Translate("valorroad.loreavatartype"),
                    name(data ? data->GetAvatarType(itemID) : nullptr), ColorTheme::Rare};
            break;
        case StoreBundleItemType::Jet: {
            const auto jet = data ? data->GetJetTrail(itemID) : nullptr;
            text = {Translate("valorroad.newjet"), Translate("valorroad.lorejet"), name(jet),
                    ThemeFromRarity(jet ? jet->RarityID : 0)};
            break;
        }
        case StoreBundleItemType::ShardsDoubler:
            text = {count, Translate("valorroad.loreshardsdoubler"), {}, ColorTheme::Shards};
            break;
        case StoreBundleItemType::Mutator:
            text = {Translate("valorroad.newmutator"), Translate("valorroad.loremutator"),
                    name(data ? data->GetMutator(itemID) : nullptr), ColorTheme::Generic};
            break;
        default:
            LogError("Unsupported StoreBundleItemType: {0}", static_cast<std::int32_t>(type));
            break;
    }
    return text;
}

void ValorRoadEntry::LoadSprite(StoreBundleItemType type, std::int32_t itemID, bool isLarge) {
    bool art = true;
    switch (type) {
        case StoreBundleItemType::Paragon:
        case StoreBundleItemType::Gold:
        case StoreBundleItemType::Weapon:
        case StoreBundleItemType::WeaponType:
        case StoreBundleItemType::PerkBlueprint:
        case StoreBundleItemType::Avatar:
        case StoreBundleItemType::AvatarType:
        case StoreBundleItemType::Badge:
        case StoreBundleItemType::Pack:
        case StoreBundleItemType::Jet:
        case StoreBundleItemType::ShardsDoubler:
        case StoreBundleItemType::Mutator:
            break;
        case StoreBundleItemType::PackCycle:
            // A pack cycle has no art of its own.
            art = false;
            break;
        default:
            LogError("Unsupported StoreBundleItemType: {0}", static_cast<std::int32_t>(type));
            art = false;
            break;
    }
    if (_rewardImage != nullptr) Show(&_rewardImage->GetGameObject(), art);
    if (_spriteLoader == nullptr) return;
    if (art)
        _spriteLoader->LoadSprite(_rewardImage, type, itemID, isLarge);
    else
        _spriteLoader->UnloadSprite();
}

void ValorRoadEntry::SetLeague(const data::League* league) {
    const bool seasonReward = league != nullptr && league->RewardParagon > 0;
    if (_animator != nullptr) {
        _animator->SetBool("IsLeague", league != nullptr);
        _animator->SetBool("HasSeasonReward", seasonReward);
    }
    Show(_leagueMarker, league != nullptr);
    if (league != nullptr) SetLabel(_leagueNumeralText, league->Tier);
    if (_seasonRewardText != nullptr) {
        Show(&_seasonRewardText->GetGameObject(), seasonReward);
        if (seasonReward) SetLabel(_seasonRewardText, ParagonTag + std::to_string(league->RewardParagon));
    }
}

// --- the screen ---

void ValorRoadMenu::Initialize() {
    MenuView::Initialize();
    if (_list == nullptr) LogError("The valor road has no list");
}

void ValorRoadMenu::InitList() {
    // The list is woken by then: its rows go under its spacer.
    if (_listReady || _list == nullptr) return;
    _listReady = true;
    _list->Init(
        [this](engine::Transform& parent) -> zarvo::MonoPoolable* {
            return MakeRow ? MakeRow(parent) : nullptr;
        },
        [this](zarvo::MonoPoolable& row, int index) { OnEntryPopulated(row, index); },
        [this](zarvo::MonoPoolable& row) { OnEntryDepopulated(row); });
}

void ValorRoadMenu::OnMenuActive() {
    MenuView::OnMenuActive();
    const auto list = DataService ? DataService->Milestones() : nullptr;
    _milestones = list ? *list : MilestoneList{};
    const auto profile = PlayerCache && PlayerCache->UserData ? PlayerCache->UserData->Profile : nullptr;
    if (_testMode) {
        _valor = _testValor;
        _valorHighest = _testValorHighest;
        _lastMilestoneID = _testLastMilestoneID;
    } else {
        _valor = profile ? profile->Valor : 0;
        _valorHighest = profile ? profile->ValorHighest : 0;
        _lastMilestoneID = profile ? profile->LastMilestoneID : 0;
    }
    InitList();
    if (_list != nullptr) _list->RefreshList(static_cast<int>(_milestones.size()) + 2);
    RefreshValorSliders();
    SetInputBlockerActive(false);

    const int end = valor_road::EndIndex(_milestones, _lastMilestoneID);
    const ValorRoadAutoScrollType type =
        Context ? Context->ScrollType : ValorRoadAutoScrollType::InitialScroll;
    const valor_road::ScrollPlan plan =
        valor_road::TakeScrollPlan(Context.get(), _maxEntriesToScroll, _scrollEasing, _scrollSecondsPerEntry,
                                   _collectScrollEasing, _collectScrollSecondsPerEntry);
    if (!plan.Supported)
        LogError("Unsupported ValorRoadAutoScrollType: {0}", std::string(ValorRoadAutoScrollTypeName(type)));
    AutoScrollTo(std::max(0, end - plan.Entries), end, plan.SecondsPerEntry, plan.Easing);
}

void ValorRoadMenu::OnMenuTransitionOut() {
    StopScroll();
    SetInputBlockerActive(false);
    if (_list != nullptr) _list->RefreshList(0);
}

void ValorRoadMenu::RefreshValorSliders() {
    zarvo::IZarvoLog* log = Logger.get();
    if (_highestValorSlider != nullptr)
        _highestValorSlider->SetValueWithoutNotify(
            valor_road::GetValorSliderValue(_milestones, _valorHighest, log));
    if (_valorSlider != nullptr)
        _valorSlider->SetValueWithoutNotify(valor_road::GetValorSliderValue(_milestones, _valor, nullptr));
    SetLabel(_valorText, std::to_string(_valor));
}

std::pair<float, float> ValorRoadMenu::GetAutoScrollTweenPosition(int startIndex, int endIndex) const {
    if (_viewport == nullptr || _content == nullptr || _milestones.empty()) {
        LogError("Cannot auto scroll, null dependency");
        return {0.0f, 0.0f};
    }
    engine::ui::LayoutRebuilder::ForceRebuildLayoutImmediate(*_content);
    const float viewport = _viewport->GetRect().width;
    const float content =
        _list != nullptr && _list->TotalSize() > 0.0f ? _list->TotalSize() : _content->GetRect().width;
    const int rows = static_cast<int>(_milestones.size()) + 2;
    return {valor_road::ScrollPosition(viewport, content, rows, float(startIndex)),
            valor_road::ScrollPosition(viewport, content, rows, float(endIndex))};
}

void ValorRoadMenu::SetNormalizedScrollPosition(float t) {
    if (_scrollView != nullptr) _scrollView->SetNormalizedPosition(t);
}

void ValorRoadMenu::SetInputBlockerActive(bool active) {
    Show(_inputBlocker, active);
}

void ValorRoadMenu::AutoScrollTo(int startIndex, int endIndex, float secondsPerEntry,
                                 zarvo::EasingTypes easing) {
    StopScroll();
    const auto [from, to] = GetAutoScrollTweenPosition(startIndex, endIndex);
    SetInputBlockerActive(true);
    SetNormalizedScrollPosition(from);
    if (from >= to) {
        SetNormalizedScrollPosition(to);
        SetInputBlockerActive(false);
        return;
    }
    _scroll.emplace(
        from, to, secondsPerEntry * float(std::min(endIndex - startIndex, std::max(0, _maxEntriesToScroll))),
        easing);
}

void ValorRoadMenu::StopScroll() {
    _scroll.reset();
}

void ValorRoadMenu::Update() {
    if (!_scroll) return;
    const auto [position, going] = _scroll->Advance(engine::Time::DeltaTime());
    SetNormalizedScrollPosition(position);
    if (going) return;
    _scroll.reset();
    SetInputBlockerActive(false);
}

ValorRoadEntry* ValorRoadMenu::Row(int index) const {
    return dynamic_cast<ValorRoadEntry*>(valor_road::LiveRow(_list, index));
}

void ValorRoadMenu::OnEntryPopulated(zarvo::MonoPoolable& row, int index) {
    auto* entry = dynamic_cast<ValorRoadEntry*>(&row);
    if (entry == nullptr) return;
    entry->GetGameObject().SetActive(true);
    const int count = static_cast<int>(_milestones.size());
    if (index == 0) {
        entry->GetGameObject().SetActive(false);
        entry->PopulateAsDummy(0);
        return;
    }
    if (index == count + 1) {
        entry->PopulateAsDummy();
        entry->GetGameObject().SetActive(false);
        return;
    }
    if (index < 1 || index > count) {
        LogError("Index is out of _milestones range");
        return;
    }
    const std::size_t m = static_cast<std::size_t>(index - 1);
    const data::Milestone& milestone = *_milestones[m];
    const valor_road::RowState state = valor_road::StateOf(_milestones, m, _valorHighest, _lastMilestoneID);
    const data::League* league = nullptr;
    if (const auto leagues = DataService ? DataService->Leagues() : nullptr)
        for (const auto& row : *leagues)
            if (row && row->ValorRequired == milestone.ValorRequired) {
                league = row.get();
                break;
            }
    entry->Populate(milestone.ID, state.Large, StoreBundleItemType(milestone.ItemTypeID), milestone.ItemID,
                    milestone.ValorRequired, !state.Locked, state.Collected, state.NextToComplete,
                    state.NextGoal, league, milestone.Amount);
    _rowTokens.emplace_back(entry, entry->EntryPressed.Add([this](ValorRoadEntry& e) { OnEntryPressed(e); }));
}

void ValorRoadMenu::OnEntryDepopulated(zarvo::MonoPoolable& row) {
    auto* entry = dynamic_cast<ValorRoadEntry*>(&row);
    if (entry == nullptr) return;
    entry->Depopulate();
    std::erase_if(_rowTokens, [entry](const auto& held) {
        if (held.first != entry) return false;
        entry->EntryPressed.Remove(held.second);
        return true;
    });
}

void ValorRoadMenu::Toast(const std::string& text) const {
    if (BlockingMessage) BlockingMessage->Display(text, ToastDuration);
}

void ValorRoadMenu::OnEntryPressed(ValorRoadEntry& entry) {
    if (entry.IsNextToComplete) {
        if (_collectPending) return;
        if (ServiceAvailable && !ServiceAvailable()) {
            Toast(Localization ? Localization->Translate(ui::Spinner::ServiceNotAvailableTerm)
                               : std::string(ui::Spinner::ServiceNotAvailableTerm));
            return;
        }
        if (!ClientAPIService) return;
        _collectPending = true;
        if (Spinner) Spinner(true, _spinnerTarget);
        if (_collectAudioEvent) _collectAudioEvent();
        engine::ObjectRef<ValorRoadMenu> self(this);
        const std::int32_t id = entry.ID;
        const StoreBundleItemType type = entry.ItemType;
        const std::int32_t itemID = entry.ItemID;
        const auto signal = CollectMilestoneSignal;
        ClientAPIService->CollectMilestone(
            [self, id, type, itemID, signal](const data::CollectMilestoneResponse& reply) {
                if (ValorRoadMenu* menu = self.Get())
                    menu->OnMilestoneCollected(id, type, itemID, reply);
                else if (signal)
                    signal->Fire(reply);
            });
        return;
    }
    if (entry.IsCompleted) return;
    if (!entry.IsUnlocked) {
        entry.SetLoreActive(!entry.IsLoreShown);
        return;
    }
    Toast(Localization ? Localization->Translate(CollectInOrderTerm) : std::string(CollectInOrderTerm));
}

void ValorRoadMenu::OnMilestoneCollected(std::int32_t milestoneID, StoreBundleItemType itemType,
                                         std::int32_t itemID,
                                         const data::CollectMilestoneResponse& response) {
    _collectPending = false;
    if (Spinner) Spinner(false, _spinnerTarget);
    if (response.Success()) {
        if (Context) Context->ScrollType = ValorRoadAutoScrollType::CollectScroll;
        std::vector<data::PackItemData> items =
            response.Data ? *response.Data : std::vector<data::PackItemData>{};
        const auto milestone = DataService ? DataService->GetMilestone(milestoneID) : nullptr;
        const bool large = milestone && milestone->IsLarge;
        for (data::PackItemData& item : items)
            if (item.Type == StoreBundleItemType::Paragon || item.Type == StoreBundleItemType::Gold ||
                item.Type == StoreBundleItemType::ShardsDoubler)
                item.Rarity = large ? zarvo::ItemRarity::Epic : zarvo::ItemRarity::Common;
        _rewardsContext = RewardsMenuContext{};
        _rewardsContext.IsValorRoadItem = true;
        _rewardsContext.Rewards = items;
        _rewardsContext.Size =
            valor_road::GetPackDisplaySize(DataService.get(), itemType, itemID, Logger.get());
        if (RequestActiveMenuSignal)
            RequestActiveMenuSignal->Fire(ScreenTransitionType::Push, ScreenId::ItemRewards,
                                          &_rewardsContext);
        if (TelemetryService) TelemetryService->PackOpen(-1, -1, app::TelemetryPackType::Shard, items);
    } else {
        Toast(data::ErrorResponseExtensions::ToUserFacingErrorString(response));
    }
    if (CollectMilestoneSignal) CollectMilestoneSignal->Fire(response);
}

}  // namespace skyrend::ui
