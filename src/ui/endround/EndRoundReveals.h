#pragma once
// The reveal steps of the end-of-round rewards screen, each a scene component the screen fills when it is
// populated and whose AnimateIn routine it waits on: the round result and valor (EndRoundValorView), the
// level bar filled in up to four phases (EndRoundRankView over an AE_AnimateSlider), one card per weapon type
// that gained XP (EndRoundWeaponRankView, EndRoundWeaponEntry), and the shard rows counted into a total
// followed by the shard doubler (EndRoundShardView, ShardBonusEntry). Rows and cards are made from their
// layouts under the content root. Every duration is designer data; time is the engine's frame time.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Routine.h"
#include "foundation/di/ZarvoBehaviour.h"
#include "ui/animationevents/AnimationEvents.h"
#include "ui/endround/EndRoundRewards.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine
namespace engine::ui {
class Text;
}
namespace zarvo {
class ILocalization;
class IZarvoLog;
}  // namespace zarvo
namespace skyrend::data {
class IDataService;
}

namespace skyrend::ui {

// Makes a row or card from its layout under `parent`; none when it cannot.
using RowFactory = std::function<engine::GameObject*(engine::Transform& parent)>;

class EndRoundValorView final : public zarvo::ZarvoBehaviour {
public:
    engine::ui::Text* _headerText = nullptr;
    engine::ui::Text* _valorGainedText = nullptr;
    UiAnimator* _animator = nullptr;
    float _transitionInDuration = 0.5f;
    float _valorIdleDuration = 1.0f;
    std::shared_ptr<const zarvo::ILocalization> Localization;
    std::shared_ptr<zarvo::IZarvoLog> Log;

    void Populate(online::RoundResult roundResult, std::int32_t oldValor, std::int32_t newValor);
    engine::Routine AnimateIn();
    // The result's text ("general.wavesurvived" with the value for a survival round); empty and logged for
    // an unknown result.
    static std::string ToResultText(online::RoundResult result, std::int32_t value,
                                    const zarvo::ILocalization* loc, zarvo::IZarvoLog* log);
    static const char* ToAnimationTrigger(online::RoundResult result);

private:
    online::RoundResult _roundResult = online::RoundResult::Invalid;
};

class EndRoundRankView final : public zarvo::ZarvoBehaviour {
public:
    AE_AnimateSlider* _xpSlider = nullptr;
    UiAnimator* _animator = nullptr;
    UiAnimator* _bonusTextAnimator = nullptr;
    engine::GameObject* _bonusTextObject = nullptr;
    engine::ui::Text* _bonusTypeText = nullptr;
    engine::ui::Text* _bonusAmountText = nullptr;
    float _transitionInDuration = 0.5f;
    float _xpRackUpDuration = 1.0f;
    float _levelUpDuration = 1.0f;
    float _xpIdleDuration = 0.5f;
    float _waitBetweenXpBonuses = 1.0f;
    std::shared_ptr<const data::IDataService> DataService;
    std::shared_ptr<const zarvo::ILocalization> Localization;

    void Populate(online::RoundResult roundResult, std::int32_t oldRank, std::int32_t newRank,
                  std::int32_t previousXP, std::int32_t newXP, std::int32_t firstWinXP,
                  float squadXPPercentBonus, float playAgainXPPercentBonus);
    engine::Routine AnimateIn();
    std::int32_t GetXPToCompleteLevel(std::int32_t level) const;
    std::int32_t GetLevelXP(std::int32_t level) const;
    // The phases run so far (each a populate of the slider), for the screen's tests.
    int Phases() const { return _phases; }

private:
    bool HasLevel(std::int32_t level) const;
    std::int32_t Advance(std::int32_t rank, std::int32_t endXP) const;
    engine::Routine Phase(std::int32_t newRank, std::int32_t endXP);
    engine::Routine Increment();
    void ShowBonus(const char* term, const std::string& amount);

    std::int32_t _rank = 0;
    std::int32_t _startXP = 0;
    end_round::XPSplit _split;
    int _phases = 0;
};

class EndRoundWeaponEntry final : public zarvo::ZarvoBehaviour {
public:
    AE_AnimateSlider* _xpSlider = nullptr;
    engine::ui::Text* _xpGainedText = nullptr;
    UiAnimator* _animator = nullptr;
    std::shared_ptr<zarvo::IZarvoLog> Log;

    void Populate(const data::WeaponType* weaponType, const data::PlayerWeaponTypeData* oldInventory,
                  const data::PlayerWeaponTypeData* newInventory);
    engine::Routine AnimateIn(float duration, float levelUpDuration);

private:
    const data::WeaponType* _type = nullptr;
};

class EndRoundWeaponRankView final : public zarvo::ZarvoBehaviour {
public:
    RowFactory _template;
    engine::Transform* _contentRoot = nullptr;
    UiAnimator* _animator = nullptr;
    engine::GameObject* _placeholder = nullptr;
    float _transitionInDuration = 0.5f;
    float _entryLevelUpDuration = 0.5f;
    float _entryRackUpDelayDuration = 0.2f;
    float _xpRackUpSpeed = 1.0f;
    float _weaponIdleDuration = 0.5f;
    std::shared_ptr<const data::IDataService> DataService;

    void Populate(const PreviousWeaponTypes& oldPlayerWeaponTypes,
                  const CurrentWeaponTypes& newPlayerWeaponTypes);
    engine::Routine AnimateIn();
    const std::vector<EndRoundWeaponEntry*>& Entries() const { return _entries; }

private:
    void Clear();
    std::vector<EndRoundWeaponEntry*> _entries;
};

class ShardBonusEntry final : public zarvo::ZarvoBehaviour {
public:
    engine::ui::Text* _titleText = nullptr;
    engine::ui::Text* _shardText = nullptr;
    engine::GameObject* _shardLayout = nullptr;
    std::int32_t ShardAmount = 0;

    void Populate(const std::string& title, std::int32_t shardCount);
    void SetVisible(bool isVisible);
};

class EndRoundShardView final : public zarvo::ZarvoBehaviour {
public:
    UiAnimator* _animator = nullptr;
    RowFactory _template;
    engine::Transform* _contentRoot = nullptr;
    engine::ui::Text* _totalText = nullptr;
    engine::ui::Text* _doublerText = nullptr;
    engine::GameObject* _exhaustedLarge = nullptr;
    engine::GameObject* _exhaustedSmall = nullptr;
    AnimationSound _tickSound;
    AnimationSound _doublerTickSound;
    float _transitionInDuration = 0.5f;
    float _entryRackUpDelayDuration = 0.2f;
    float _entryRackUpDuration = 0.6f;
    float _entryIdleDuration = 0.3f;
    float _doublerWaitDuration = 0.3f;
    float _doublerRackUpDelayDuration = 0.2f;
    float _doublerRackUpSpeed = 0.8f;
    float _shardIdleDuration = 0.5f;
    std::shared_ptr<const zarvo::ILocalization> Localization;
    std::shared_ptr<zarvo::IZarvoLog> Log;

    // `audio`: whether the screen gave an audio service (the counts tick only then).
    void Populate(bool audio, std::int32_t lastWave, online::RoundResult roundResult,
                  std::int32_t roundShards, std::int32_t playerLevelUpShards,
                  std::int32_t weaponLevelUpShards, std::int32_t bountyShards, std::int32_t doublerBalance);
    engine::Routine AnimateIn();
    const std::vector<ShardBonusEntry*>& Rows() const { return _rows; }
    std::int32_t ShardTotal() const { return _shardTotal; }

private:
    void AddRow(const std::string& title, std::int32_t shards);
    void Clear();

    std::vector<ShardBonusEntry*> _rows;
    bool _audio = false;
    std::int32_t _subtotal = 0;
    std::int32_t _shardTotal = 0;
    std::int32_t _doublerStart = 0;
    std::int32_t _doublerEnd = 0;
};

}  // namespace skyrend::ui
