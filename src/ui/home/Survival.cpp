/*
 * Turns the static stage data, the player's cached progress and the squad state into rows of plain
 * values, then copies those rows onto the screen's widgets. RefreshAll rebuilds the rows when the
 * menu opens and after a granted collection, and Show paints one of them. The press handlers
 * decide from the stored rows, not from the widgets. Entries, rows and stages are matched by
 * index, so the three lists have to keep the same order. A collection leaves through
 * CollectStageReward and comes back in a callback that refreshes the rows and then opens the
 * rewards screen.
 */
#include "ui/home/Survival.h"

#include <algorithm>
#include <utility>

#include "data/caches/PlayerCache.h"
#include "data/staticdata/IDataService.h"
#include "data/staticdata/Pack.h"
#include "data/staticdata/Stage.h"
#include "data/webservices/ClientAPIService.h"
#include "data/webservices/UserData.h"
#include "data/webservices/UserResponses.h"
#include "engine/GameObject.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "foundation/logging/IZarvoLog.h"
#include "foundation/util/ILocalization.h"
#include "ui/composition/OverlaysInstaller.h"
#include "ui/home/HomeWidgets.h"
#include "ui/overlays/BlockingMessage.h"

namespace skyrend::ui {

namespace {

using home::SetShown;
using home::SetText;
using home::Translate;

}  // namespace

// Works from its arguments alone and touches no widget. It settles the open or locked text first,
// lets the squad override that, and fills in the rewards last. A null `user` counts as a player
// without progress: best wave 0 and nothing collected.
SurvivalStageRow ComputeSurvivalStage(const data::Stage& stage,
                                      const std::optional<std::string>& previousName,
                                      const std::vector<std::shared_ptr<const data::StageReward>>& rewards,
                                      const data::UserData* user, const SurvivalSquad& squad,
                                      std::size_t rewardSlots, const zarvo::ILocalization* localization) {
    SurvivalStageRow row;
    std::shared_ptr<data::PlayerStageData> progress;
    if (user != nullptr && user->Stages)
        for (const auto& entry : *user->Stages)
            if (entry && entry->ID == stage.ID) {
                progress = entry;
                break;
            }
    const std::int32_t best = progress ? progress->HighestWave : 0;
    // A progress entry opens the stage even when its best wave is still 0.
    const bool open = progress || !previousName;
    const std::string previous = previousName.value_or(std::string());
    if (open) {
        row.WavesText = Translate(localization, "survival.wavessurvived", {std::to_string(best)});
        row.LockShown = false;
        row.Pressable = true;
    } else {
        row.WavesText = Translate(localization, "survival.stagelocked", {previous});
    }
    // The squad rules run after the player's own and overwrite them. The weakest member is tested
    // first, so that text wins when both rules apply. With LowestStageUnlocked 2, stage 3 closes
    // for a player who has progress there, while stage 2 stays pressable if the player may choose.
    if (squad.InParty) {
        if (progress && squad.LowestStageUnlocked < stage.ID) {
            row.LockShown = false;
            row.LockedText = Translate(localization, "survival.stagepartylocked", {previous});
            row.Pressable = false;
        } else if (!squad.CanControlPlayMode) {
            row.LockShown = false;
            row.LockedText = Translate(localization, "survival.squadleaderselect");
            row.Pressable = false;
        }
    }
    // The empty test matters when `rewardSlots` is 0, because front() below needs an element.
    if (rewards.size() < rewardSlots || rewards.empty()) return row;
    row.RewardsKnown = true;
    // The slider runs from the first milestone's wave to WavesToAdvance. With 10 and 30, a best
    // wave of 15 gives (15 - 10) / 20 = 0.25, and a best wave of 5 gives 0. A span of zero yields
    // 0 instead of a division.
    const std::int32_t first = rewards.front()->WavesRequired;
    const std::int32_t span = stage.WavesToAdvance - first;
    row.Progress =
        span != 0 ? static_cast<float>(std::max(0, best - first)) / static_cast<float>(span) : 0.0f;
    // A single stored ID marks how far collecting has come. With 4 stored and a best wave of 20,
    // rewards 4, 5 and 6 at waves 10, 20 and 30 become Collected, Collectable and Locked.
    const std::int32_t lastCollected =
        user != nullptr && user->Profile ? user->Profile->LastStageRewardID : 0;
    for (std::size_t i = 0; i < rewardSlots; ++i) {
        const data::StageReward& reward = *rewards[i];
        if (reward.ID > lastCollected)
            row.Rewards.push_back(best < reward.WavesRequired ? SurvivalRewardState::Locked
                                                              : SurvivalRewardState::Collectable);
        else
            row.Rewards.push_back(SurvivalRewardState::Collected);
    }
    return row;
}

void SurvivalMenu::Initialize() {
    // Null stages are dropped here, so the rest of the menu dereferences the elements of _stages
    // without a check.
    if (const auto stages = Data ? Data->Stages() : nullptr)
        for (const auto& stage : *stages)
            if (stage) _stages.push_back(stage);
    if (_stages.size() < _stageEntries.size() && Log)
        Log->LogError("The static data lists fewer stages than the survival screen shows");
    // The handlers capture indices, which the press methods check against the rows. Each token is
    // kept beside its button so that OnDestroy can take the handler off again.
    for (std::size_t i = 0; i < _stageEntries.size(); ++i) {
        StageEntry& entry = _stageEntries[i];
        if (engine::IsAlive(entry.Button))
            _clicks.emplace_back(entry.Button, entry.Button->onClick.Add([this, i] { PressStage(i); }));
        for (std::size_t r = 0; r < entry.Rewards.size(); ++r)
            if (engine::IsAlive(entry.Rewards[r].Button))
                _clicks.emplace_back(entry.Rewards[r].Button, entry.Rewards[r].Button->onClick.Add(
                                                                  [this, i, r] { PressReward(i, r); }));
    }
}

// The click handlers hold `this`, so they must come off before the menu is gone. A button may have
// been destroyed earlier, hence the alive test.
void SurvivalMenu::OnDestroy() {
    for (auto& [button, token] : _clicks)
        if (engine::IsAlive(button)) button->onClick.Remove(token);
    _clicks.clear();
    MenuView::OnDestroy();
}

void SurvivalMenu::OnMenuTransitionIn(const void*) {
    RefreshAll();
}

void SurvivalMenu::RefreshAll() {
    // Starting from default rows leaves an entry without a stage unpressable and without rewards,
    // so both press handlers ignore it.
    _rows.assign(_stageEntries.size(), SurvivalStageRow{});
    const data::UserData* user = PlayerCache ? PlayerCache->UserData.get() : nullptr;
    const SurvivalSquad squad = Squad ? Squad() : SurvivalSquad{};
    for (std::size_t i = 0; i < _stageEntries.size() && i < _stages.size(); ++i) {
        const data::Stage& stage = *_stages[i];
        const std::vector<std::shared_ptr<const data::StageReward>> rewards = RewardsOf(stage);
        // A mismatch is logged and the refresh goes on. Surplus rewards are left out; if there are
        // too few, those present still get their texts below while their states stay unknown.
        if (rewards.size() != _stageEntries[i].Rewards.size() && Log)
            Log->LogError("The rewards on the client don't match the amount of rewards from the server!");
        const std::optional<std::string> previous =
            i > 0 ? std::optional(Translate(Localization.get(), _stages[i - 1]->Name)) : std::nullopt;
        _rows[i] = ComputeSurvivalStage(stage, previous, rewards, user, squad,
                                        _stageEntries[i].Rewards.size(), Localization.get());
        StageEntry& entry = _stageEntries[i];
        SetText(entry.Name, Translate(Localization.get(), stage.Name));
        SetText(entry.UpgradeCap, Translate(Localization.get(), "survival.upgradecap",
                                            {std::to_string(stage.UpgradeLevelCap)}));
        for (std::size_t r = 0; r < entry.Rewards.size() && r < rewards.size(); ++r) {
            SetText(entry.Rewards[r].Waves, std::to_string(rewards[r]->WavesRequired));
            SetText(entry.Rewards[r].Amount, std::to_string(rewards[r]->Amount));
        }
        Show(i);
    }
}

// Keeps the order of the static data. The slot index, the first milestone in ComputeSurvivalStage
// and the lookup in PressReward all depend on it.
std::vector<std::shared_ptr<const data::StageReward>> SurvivalMenu::RewardsOf(
    const data::Stage& stage) const {
    std::vector<std::shared_ptr<const data::StageReward>> rewards;
    if (const auto all = Data ? Data->StageRewards() : nullptr)
        for (const auto& reward : *all)
            if (reward && reward->StageID == stage.ID) rewards.push_back(reward);
    return rewards;
}

void SurvivalMenu::Show(std::size_t index) {
    const SurvivalStageRow& row = _rows[index];
    StageEntry& entry = _stageEntries[index];
    SetText(entry.Waves, row.WavesText);
    SetText(entry.LockedText, row.LockedText);
    SetShown(entry.LockIcon, row.LockShown);
    if (engine::IsAlive(entry.Button)) entry.Button->SetInteractable(row.Pressable);
    if (!row.RewardsKnown) return;
    if (engine::IsAlive(entry.Progress)) entry.Progress->SetValueWithoutNotify(row.Progress);
    for (std::size_t r = 0; r < entry.Rewards.size() && r < row.Rewards.size(); ++r) {
        const SurvivalRewardState state = row.Rewards[r];
        SetShown(entry.Rewards[r].Locked, state == SurvivalRewardState::Locked);
        SetShown(entry.Rewards[r].Ready, state == SurvivalRewardState::Collectable);
        SetShown(entry.Rewards[r].Done, state == SurvivalRewardState::Collected);
    }
}

// The rows are empty until the first refresh, so a press before that does nothing. Both choices
// are saved before the signal fires, so the screen it leads to can already read them.
void SurvivalMenu::PressStage(std::size_t entry) {
    if (entry >= _rows.size() || entry >= _stages.size() || !_rows[entry].Pressable) return;
    if (PlayerCache) {
        PlayerCache->SavePlayModeSelection(data::PlayModeType::Survival);
        PlayerCache->SaveSurvivalStageSelection(_stages[entry]->ID);
    }
    if (RequestActiveMenuSignal)
        RequestActiveMenuSignal->Fire(ScreenTransitionType::PopToRoot, ScreenId::Back, nullptr);
}

void SurvivalMenu::PressReward(std::size_t entry, std::size_t reward) {
    if (_collecting || entry >= _rows.size() || reward >= _rows[entry].Rewards.size() ||
        _rows[entry].Rewards[reward] != SurvivalRewardState::Collectable || !CollectStageReward)
        return;
    // The size comes from the reward that was pressed and travels into the callback by value. It
    // stays None when no matching reward is found.
    PackDisplaySize size = PackDisplaySize::None;
    if (entry < _stages.size()) {
        const std::vector<std::shared_ptr<const data::StageReward>> rewards = RewardsOf(*_stages[entry]);
        if (reward < rewards.size()) size = StageRewardPackSize(*rewards[reward], Data.get(), Log.get());
    }
    // The flag and the spinner are set before the call because the answer can arrive inside it:
    // CollectThrough answers at once when the service is gone. Set afterwards, the flag would stay
    // true and block later collections.
    _collecting = true;
    if (Spin) Spin(true);
    CollectStageReward([this, size](bool success, std::vector<data::PackItemData> items) {
        _collecting = false;
        if (Spin) Spin(false);
        if (!success) return;
        // The backend decides which milestone it granted: every entry shows what the updated cache holds.
        RefreshAll();
        _collected = RewardsMenuContext{};
        _collected.Rewards = std::move(items);
        _collected.Size = size;
        if (RequestActiveMenuSignal)
            RequestActiveMenuSignal->Fire(ScreenTransitionType::Push, ScreenId::ItemRewards, &_collected);
    });
}

std::function<void(SurvivalMenu::CollectAnswer)> SurvivalMenu::CollectThrough(
    std::weak_ptr<data::ClientAPIService> api, std::weak_ptr<OverlayLayer> overlays) {
    // The returned function holds weak references, so it keeps neither the service nor the
    // overlays alive. Failures call `done` as well, since the menu clears its flag and stops its
    // spinner only there.
    return [api = std::move(api), overlays = std::move(overlays)](CollectAnswer done) {
        const auto held = api.lock();
        if (!held) return done(false, {});
        held->CollectStageReward([done, overlays](const data::CollectStageRewardResponse& response) {
            if (!response.Success()) {
                if (BlockingMessage* toast = OverlayToast(overlays)) toast->DisplayServerError(response);
                return done(false, {});
            }
            // A success without data is still a success and passes an empty item list.
            done(true, response.Data.value_or(std::vector<data::PackItemData>{}));
        });
    };
}

PackDisplaySize StageRewardPackSize(const data::StageReward& reward, const data::IDataService* data,
                                    zarvo::IZarvoLog* log) {
    if (reward.ItemType != data::StoreBundleItemType::Pack) return PackDisplaySize::None;
    const auto pack = data != nullptr ? data->GetPack(reward.ItemID) : nullptr;
    // The range check limits the cast below to 1 through 3: size 0 becomes 1 and size 2 becomes 3.
    // A size outside it is logged with the same message as a missing pack.
    if (!pack || pack->Size < 0 || pack->Size > 2) {
        if (log != nullptr) log->LogError("Could not find pack id: {0}", reward.ItemID);
        return PackDisplaySize::None;
    }
    return static_cast<PackDisplaySize>(pack->Size + 1);
}

}  // namespace skyrend::ui
