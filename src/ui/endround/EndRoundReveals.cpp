/*
 * Turns a round's results into on-screen reveals: the outcome with its valor, the rank bar, the
 * weapon cards and the shard count. Populate on a view stores the figures and prepares its texts,
 * rows or cards, and AnimateIn, run afterwards, plays them as a coroutine that yields timed waits,
 * nested routines or a single frame. The rank view and the weapon cards both hand their bar to an
 * AE_AnimateSlider and share one fill loop. Rank phases and shard rows run in sequence, each
 * starting from the figure the previous one left behind. The shard count is checked against totals
 * worked out beforehand, and a mismatch is logged.
 */
#include "ui/endround/EndRoundReveals.h"

#include <algorithm>
#include <cmath>

#include "data/staticdata/IDataService.h"
#include "data/staticdata/Level.h"
#include "data/staticdata/WeaponType.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/WaitInstructions.h"
#include "engine/ui/Text.h"
#include "foundation/logging/IZarvoLog.h"
#include "foundation/util/ILocalization.h"
#include "ui/endround/EndRoundRewards.h"

namespace skyrend::ui {

namespace {

// With no localization service the term itself is returned, so a label shows its key instead of
// staying blank.
std::string Translate(const zarvo::ILocalization* loc, std::string_view term,
                      const std::vector<std::string>& parameters = {}) {
    return loc != nullptr ? loc->Translate(term, parameters) : std::string(term);
}

// Accepts null, so a layout may leave out a text node without each caller testing for it.
void SetText(engine::ui::Text* text, std::string value) {
    if (text != nullptr) text->SetText(std::move(value));
}

void SetActive(engine::GameObject* node, bool active) {
    if (node != nullptr) node->SetActive(active);
}

// Frames until the slider's fill has run (holding still while it plays a level-up), as the rank and weapon
// reveals fill their bars.
engine::Routine Fill(AE_AnimateSlider& slider, float duration, float levelUpDuration) {
    // t is the finished fraction of the fill and u that of the level-up hold. u is not reset, so
    // one call holds for about levelUpDuration in total, even if the bar passes several levels.
    float t = 0.0f;
    float u = 0.0f;
    for (;;) {
        // The hold is tested before the exit, so a level-up reached just as t gets to 1 still
        // plays out before the routine ends.
        const bool holding = slider.LeveledUp() && u < 1.0f && levelUpDuration > 0.0f;
        if (!holding && t >= 1.0f) break;
        co_yield nullptr;
        const float dt = engine::Time::DeltaTime();
        // LeveledUp is read again after the yield because the slider may have changed during that
        // frame. Time goes to either u or t, never both, which is what keeps the bar still during
        // a hold.
        if (slider.LeveledUp() && u < 1.0f && levelUpDuration > 0.0f) {
            u += dt / levelUpDuration;
        } else {
            // A zero or negative duration completes the fill in one step instead of dividing by
            // it. With duration 2 and a frame of 0.1 s, t grows by 0.05.
            t += duration > 0.0f ? dt / duration : 1.0f;
            slider.value = std::min(t, 1.0f);
        }
    }
    slider.value = 1.0f;
}

}  // namespace

// ---- valor ----

std::string EndRoundValorView::ToResultText(online::RoundResult result, std::int32_t value,
                                            const zarvo::ILocalization* loc, zarvo::IZarvoLog* log) {
    switch (result) {
        case online::RoundResult::Won:
            return Translate(loc, "general.won");
        case online::RoundResult::Lost:
            return Translate(loc, "general.lost");
        case online::RoundResult::Tied:
            return Translate(loc, "general.tied");
        case online::RoundResult::WaveComplete:
            return Translate(loc, "general.wavesurvived", {std::to_string(value)});
        default:
            if (log != nullptr)
                log->LogError("Unhandled round result: {0}", end_round::RoundResultName(result));
            return {};
    }
}

// Null means the result has no trigger. AnimateIn then leaves the animator alone, and logs an
// error unless the result is WaveComplete, which is expected to have none.
const char* EndRoundValorView::ToAnimationTrigger(online::RoundResult result) {
    switch (result) {
        case online::RoundResult::Won:
            return "Enter";
        case online::RoundResult::Lost:
            return "Defeat";
        case online::RoundResult::Tied:
            return "Tie";
        default:
            return nullptr;
    }
}

void EndRoundValorView::Populate(online::RoundResult roundResult, std::int32_t oldValor,
                                 std::int32_t newValor) {
    _roundResult = roundResult;
    if (_headerText != nullptr)
        _headerText->SetText(ToResultText(roundResult, -1, Localization.get(), Log.get()));
    const std::int32_t gain = newValor - oldValor;
    // Only a gain gets an explicit sign: 100 to 125 gives "+25", no change gives "0", and a loss
    // keeps the minus from to_string.
    SetText(_valorGainedText, (gain >= 1 ? "+" : "") + std::to_string(gain));
}

// Without an animator the step ends at once and both waits are skipped, so the screen does not
// pause on a reveal that cannot play.
engine::Routine EndRoundValorView::AnimateIn() {
    if (_animator == nullptr) co_return;
    if (const char* trigger = ToAnimationTrigger(_roundResult)) {
        _animator->SetTrigger(trigger);
    } else if (_roundResult != online::RoundResult::WaveComplete && Log) {
        Log->LogError("Unhandled round result: {0}", end_round::RoundResultName(_roundResult));
    }
    co_yield engine::WaitForSeconds{_transitionInDuration};
    co_yield engine::WaitForSeconds{_valorIdleDuration};
}

// ---- rank ----

std::int32_t EndRoundRankView::GetXPToCompleteLevel(std::int32_t level) const {
    return end_round::XPToCompleteLevel(DataService.get(), level);
}

std::int32_t EndRoundRankView::GetLevelXP(std::int32_t level) const {
    // A missing service or row counts as 0 XP, which any non-negative total would satisfy. Advance
    // therefore checks HasLevel before it compares.
    const auto row = DataService ? DataService->GetLevel(level) : nullptr;
    return row ? row->XPRequired : 0;
}

bool EndRoundRankView::HasLevel(std::int32_t level) const {
    return DataService && DataService->GetLevel(level);
}

// Climbs one level at a time while the next level exists and the XP total reaches its requirement.
// If levels 4, 5 and 6 require 100, 250 and 400, rank 3 with 260 XP ends at 5.
std::int32_t EndRoundRankView::Advance(std::int32_t rank, std::int32_t endXP) const {
    while (HasLevel(rank + 1) && endXP >= GetLevelXP(rank + 1)) ++rank;
    return rank;
}

// Only the starting point and the XP split are stored. The rank at the end of each phase is worked
// out from XP by Advance, not taken from the caller's new rank.
void EndRoundRankView::Populate(online::RoundResult, std::int32_t oldRank, std::int32_t,
                                std::int32_t previousXP, std::int32_t newXP, std::int32_t firstWinXP,
                                float squadXPPercentBonus, float playAgainXPPercentBonus) {
    if (_xpSlider != nullptr) _xpSlider->SetRankNumber(oldRank);
    _rank = oldRank;
    _startXP = previousXP;
    _split = end_round::SplitXP(previousXP, newXP, firstWinXP, squadXPPercentBonus, playAgainXPPercentBonus);
    _phases = 0;
}

// "Count" is left on when this returns, so it spans the pauses between phases; AnimateIn switches
// it off at the end. With no animator or slider the routine finishes immediately, and Phase still
// moves its figures on.
engine::Routine EndRoundRankView::Increment() {
    if (_animator == nullptr || _xpSlider == nullptr) co_return;
    _animator->SetBool("Count", true);
    co_yield Fill(*_xpSlider, _xpRackUpDuration, _levelUpDuration);
    co_yield engine::WaitForSeconds{_xpIdleDuration};
}

engine::Routine EndRoundRankView::Phase(std::int32_t newRank, std::int32_t endXP) {
    if (_xpSlider != nullptr) {
        ++_phases;
        // The callback captures this view, so the view must outlive the slider's use of it.
        _xpSlider->Populate("LevelUp", _rank, newRank, _startXP, endXP,
                            [this](std::int32_t level) { return GetXPToCompleteLevel(level); });
    }
    co_yield Increment();
    // Updated only after the bar has run, because the slider was filled from the old values. The
    // next phase then starts exactly where this one stopped.
    _startXP = endXP;
    _rank = newRank;
}

void EndRoundRankView::ShowBonus(const char* term, const std::string& amount) {
    SetActive(_bonusTextObject, true);
    if (_bonusTextAnimator != nullptr) _bonusTextAnimator->SetTrigger("Change");
    SetText(_bonusTypeText, Translate(Localization.get(), term));
    SetText(_bonusAmountText, amount);
}

// Plays the base XP first, then one phase for each bonus that gave XP. Needs Populate beforehand,
// and moves _rank and _startXP as it goes, so a replay needs a fresh Populate.
engine::Routine EndRoundRankView::AnimateIn() {
    if (!HasLevel(_rank + 1)) {
        // The top level: the bar where it stands, no bonus phases.
        if (_xpSlider != nullptr) {
            ++_phases;
            _xpSlider->Populate("LevelUp", _rank, _rank, _startXP, _startXP,
                                [this](std::int32_t level) { return GetXPToCompleteLevel(level); });
        }
        if (_animator != nullptr) _animator->SetTrigger("Enter");
        co_yield Increment();
        if (_animator != nullptr) _animator->SetBool("Count", false);
        co_return;
    }
    SetActive(_bonusTextObject, false);
    // endXP is a running target, not a gain. Starting at 100 with 50 base, 20 first-win and 10
    // squad XP, the phases run 100 to 150, 150 to 170 and 170 to 180.
    std::int32_t endXP = _startXP + _split.BaseXP;
    if (_xpSlider != nullptr && _animator != nullptr) {
        _animator->SetTrigger("Enter");
        co_yield engine::WaitForSeconds{_transitionInDuration};
    }
    co_yield Phase(Advance(_rank, endXP), endXP);
    // The first-win bonus is shown as an XP amount and the other two as percentages, while xp
    // drives the bar for all three. The array lives in the coroutine frame, so its strings survive
    // the yields below.
    const struct {
        std::int32_t xp;
        const char* term;
        std::string amount;
    } bonuses[] = {
        {_split.FirstWinXP, "eor.firstwin", "+" + std::to_string(_split.FirstWinXP)},
        {_split.SquadXP, "eor.squadbonus", "+" + std::to_string(_split.SquadPercent) + "%"},
        {_split.PlayAgainXP, "eor.playagainbonus", "+" + std::to_string(_split.PlayAgainPercent) + "%"},
    };
    for (const auto& bonus : bonuses) {
        // Tested on XP rather than percent: a percentage that yields no XP gets neither a label
        // nor a phase.
        if (bonus.xp < 1) continue;
        co_yield engine::WaitForSeconds{_waitBetweenXpBonuses};
        ShowBonus(bonus.term, bonus.amount);
        endXP += bonus.xp;
        co_yield Phase(Advance(_rank, endXP), endXP);
    }
    if (_animator != nullptr) _animator->SetBool("Count", false);
}

// ---- weapon ranks ----

void EndRoundWeaponEntry::Populate(const data::WeaponType* weaponType,
                                   const data::PlayerWeaponTypeData* oldInventory,
                                   const data::PlayerWeaponTypeData* newInventory) {
    _type = weaponType;
    if (_xpSlider == nullptr) return;
    // A missing record stands for level 1 with 0 XP. With no old record and a new one at level 2
    // with 120 XP, the bar runs from level 1 to 2 and the text reads "+120".
    const std::int32_t endLevel = newInventory != nullptr ? newInventory->LevelID : 1;
    const std::int32_t endXP = newInventory != nullptr ? newInventory->XP : 0;
    const std::int32_t startLevel = oldInventory != nullptr ? oldInventory->LevelID : 1;
    const std::int32_t startXP = oldInventory != nullptr ? oldInventory->XP : 0;
    if (oldInventory != nullptr && oldInventory->LevelID == 0 && Log)
        Log->LogError("Weapon {0} is at level 0", oldInventory->ID);
    // Captures the weapon type pointer by value instead of the card, so the type must stay alive
    // as long as the slider may call this.
    _xpSlider->Populate("LevelUp", startLevel, endLevel, startXP, endXP, [type = _type](std::int32_t level) {
        return end_round::WeaponXPToCompleteLevel(type, level);
    });
    if (_xpGainedText != nullptr) {
        const std::int32_t gain = endXP - startXP;
        // The whole text object is hidden when nothing was gained, so no "+0" or stale amount
        // shows.
        _xpGainedText->GetGameObject().SetActive(gain >= 1);
        if (gain >= 1) _xpGainedText->SetText("+" + std::to_string(gain));
    }
}

engine::Routine EndRoundWeaponEntry::AnimateIn(float duration, float levelUpDuration) {
    if (_animator == nullptr || _xpSlider == nullptr) co_return;
    _animator->SetBool("Count", true);
    co_yield Fill(*_xpSlider, duration, levelUpDuration);
    // Unlike the rank view, each card switches its own "Count" off, since each has one fill only.
    _animator->SetBool("Count", false);
}

// The list holds plain pointers to cards in the scene, so destroying the cards and emptying the
// list must go together.
void EndRoundWeaponRankView::Clear() {
    for (EndRoundWeaponEntry* entry : _entries)
        if (entry != nullptr) engine::Object::Destroy(entry->GetGameObject());
    _entries.clear();
}

// Replaces the cards of an earlier call. Call it before AnimateIn, not during it, because that
// routine walks _entries across many frames.
void EndRoundWeaponRankView::Populate(const PreviousWeaponTypes& oldPlayerWeaponTypes,
                                      const CurrentWeaponTypes& newPlayerWeaponTypes) {
    Clear();
    const std::vector<std::int32_t> used =
        end_round::GetUsedWeaponTypes(oldPlayerWeaponTypes, newPlayerWeaponTypes);
    // Set before the template check, so the placeholder is right even when no cards can be made.
    SetActive(_placeholder, used.empty());
    if (!_template || _contentRoot == nullptr) return;
    for (const std::int32_t id : used) {
        engine::GameObject* card = _template(*_contentRoot);
        auto* entry = card != nullptr ? card->GetComponent<EndRoundWeaponEntry>() : nullptr;
        if (entry == nullptr) continue;
        _entries.push_back(entry);
        const auto type = DataService ? DataService->GetWeaponType(id) : nullptr;
        entry->Populate(type.get(), end_round::GetWeaponType(oldPlayerWeaponTypes, id),
                        end_round::GetWeaponType(newPlayerWeaponTypes, id));
        // Cards are filled while hidden; AnimateIn shows them one by one in list order.
        card->SetActive(false);
    }
}

engine::Routine EndRoundWeaponRankView::AnimateIn() {
    if (_animator != nullptr) _animator->SetTrigger("Enter");
    co_yield engine::WaitForSeconds{_transitionInDuration};
    for (EndRoundWeaponEntry* entry : _entries) {
        entry->GetGameObject().SetActive(true);
        co_yield engine::WaitForSeconds{_entryRackUpDelayDuration};
        // _xpRackUpSpeed is passed as the fill's duration in seconds, so a larger value makes the
        // bar slower.
        co_yield entry->AnimateIn(_xpRackUpSpeed, _entryLevelUpDuration);
    }
    co_yield engine::WaitForSeconds{_weaponIdleDuration};
}

// ---- shards ----

void ShardBonusEntry::Populate(const std::string& title, std::int32_t shardCount) {
    // Stored before the node checks because the shard view's AnimateIn adds up ShardAmount even
    // for a row with no texts.
    ShardAmount = shardCount;
    if (_titleText != nullptr && shardCount > 0) _titleText->SetText(title);
    if (_shardText == nullptr || _shardLayout == nullptr) return;
    _shardLayout->SetActive(shardCount >= 1);
    if (shardCount >= 1) _shardText->SetText(std::to_string(shardCount));
}

void ShardBonusEntry::SetVisible(bool isVisible) {
    GetGameObject().SetActive(isVisible);
}

void EndRoundShardView::Clear() {
    for (ShardBonusEntry* row : _rows)
        if (row != nullptr) engine::Object::Destroy(row->GetGameObject());
    _rows.clear();
}

// Rows are revealed and counted in the order they are added here. A row that cannot be made is
// left out, and its shards will then be absent from the animated count.
void EndRoundShardView::AddRow(const std::string& title, std::int32_t shards) {
    if (!_template || _contentRoot == nullptr) return;
    engine::GameObject* made = _template(*_contentRoot);
    auto* row = made != nullptr ? made->GetComponent<ShardBonusEntry>() : nullptr;
    if (row == nullptr) return;
    row->Populate(title, shards);
    row->SetVisible(false);
    _rows.push_back(row);
}

void EndRoundShardView::Populate(bool audio, std::int32_t lastWave, online::RoundResult roundResult,
                                 std::int32_t roundShards, std::int32_t playerLevelUpShards,
                                 std::int32_t weaponLevelUpShards, std::int32_t bountyShards,
                                 std::int32_t doublerBalance) {
    _audio = audio;
    Clear();
    // The totals are computed up front; AnimateIn counts up from the rows on its own and compares
    // its result with them.
    const end_round::ShardTotals totals = end_round::Shards(
        roundShards, playerLevelUpShards, weaponLevelUpShards, bountyShards, doublerBalance);
    _doublerStart = doublerBalance;
    _subtotal = totals.Subtotal;
    SetActive(_exhaustedLarge, false);
    SetActive(_exhaustedSmall, false);
    const auto* loc = Localization.get();
    if (roundShards > 0) {
        // The survival text takes the wave before lastWave: lastWave 6 puts 5 into it. Other
        // results ignore the number.
        AddRow(EndRoundValorView::ToResultText(roundResult, lastWave - 1, loc, Log.get()), roundShards);
    } else if (_subtotal > 0) {
        // The small notice is for a round that gave no shards itself while other sources did. When
        // the subtotal is 0, AnimateIn shows the large one instead.
        SetActive(_exhaustedSmall, true);
    }
    if (playerLevelUpShards > 0) AddRow(Translate(loc, "endround.playerrankup"), playerLevelUpShards);
    if (weaponLevelUpShards > 0) AddRow(Translate(loc, "endround.weaponrankup"), weaponLevelUpShards);
    if (bountyShards > 0) AddRow(Translate(loc, "endround.bountykilled"), bountyShards);
    _shardTotal = totals.Total;
    _doublerEnd = totals.DoublerAfter;
    SetText(_totalText, "0");
    SetText(_doublerText, std::to_string(_doublerStart));
}

engine::Routine EndRoundShardView::AnimateIn() {
    if (_animator != nullptr) _animator->SetTrigger("Enter");
    co_yield engine::WaitForSeconds{_transitionInDuration};
    SetActive(_exhaustedLarge, _subtotal == 0);
    // Shards counted so far. Each row counts from this value up to it plus the row's amount, so
    // the total never jumps back between rows.
    std::int32_t running = 0;
    for (std::size_t i = 0; i < _rows.size(); ++i) {
        ShardBonusEntry* row = _rows[i];
        const std::int32_t amount = row->ShardAmount;
        row->SetVisible(true);
        co_yield engine::WaitForSeconds{_entryRackUpDelayDuration};
        if (_animator != nullptr) _animator->SetBool("Count", true);
        for (float t = 0.0f; t < 1.0f;) {
            const float from = static_cast<float>(running);
            // Simplifies to from + amount * t, cut to a whole number: with 20 counted, a row of 10
            // and t at 0.5, the text shows 25.
            SetText(_totalText, std::to_string(static_cast<std::int32_t>(from + (from + amount - from) * t)));
            t += _entryRackUpDuration > 0.0f ? engine::Time::DeltaTime() / _entryRackUpDuration : 1.0f;
            if (_audio && _tickSound) _tickSound();
            co_yield nullptr;
        }
        if (_animator != nullptr) _animator->SetBool("Count", false);
        running += amount;
        // The loop's last drawn frame has t below 1 and may fall short, so the exact sum is
        // written afterwards.
        SetText(_totalText, std::to_string(running));
        // The pause falls between rows only; after the last one the count goes straight on to the
        // check and the doubler.
        if (i + 1 < _rows.size()) co_yield engine::WaitForSeconds{_entryIdleDuration};
    }
    if (running != _subtotal && Log)
        Log->LogError("Math error, shard balance was supposed to be {0}, was {1}", _subtotal, running);
    // The balance spent equals the shards added. Going from 50 to 20 gives 30 more shards, and
    // when nothing was spent the whole doubler sequence is skipped.
    const std::int32_t gained = _doublerStart - _doublerEnd;
    if (gained >= 1) {
        SetText(_doublerText, std::to_string(_doublerStart));
        co_yield engine::WaitForSeconds{_doublerWaitDuration};
        if (_animator != nullptr) _animator->SetTrigger("Double");
        co_yield engine::WaitForSeconds{_doublerRackUpDelayDuration};
        if (_animator != nullptr) _animator->SetBool("Count", true);
        for (float t = 0.0f; t < 1.0f;) {
            // One truncated step is added to the total and taken from the balance, so the two
            // texts always move by the same amount in a frame.
            const auto a = static_cast<std::int32_t>(static_cast<float>(gained) * t);
            SetText(_totalText, std::to_string(running + a));
            SetText(_doublerText, std::to_string(_doublerStart - a));
            // _doublerRackUpSpeed acts as a duration in seconds: 0.8 means the count takes about
            // 0.8 s, and zero or less finishes after one frame.
            t += _doublerRackUpSpeed > 0.0f ? engine::Time::DeltaTime() / _doublerRackUpSpeed : 1.0f;
            if (_audio && _doublerTickSound) _doublerTickSound();
            co_yield nullptr;
        }
        if (_animator != nullptr) _animator->SetBool("Count", false);
        running += gained;
        SetText(_totalText, std::to_string(running));
        SetText(_doublerText, std::to_string(_doublerEnd));
        if (running != _shardTotal && Log)
            Log->LogError("Math error, post doubler shard balance was supposed to be {0}, was {1}",
                          _shardTotal, running);
    }
    co_yield engine::WaitForSeconds{_shardIdleDuration};
}

}  // namespace skyrend::ui
