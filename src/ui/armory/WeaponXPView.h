#pragma once
// A weapon type's progress toward its next level: the level label, the XP bar and "<gained>/<span>" of the
// level, filled by a timed tween that starts from what the bar shows (so successive calls animate only the
// difference) and plays a level-up as fill, wrap and fill. WeaponXPProgress is the arithmetic and the tween
// stepped by frame time; WeaponXPView draws it and flashes its XP icon when XP particles finish.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "effects/ParticleAttractor.h"  // presentation::ParticleAttractor
#include "foundation/di/ZarvoBehaviour.h"

namespace engine {
class Transform;
}
namespace engine::ui {
class Slider;
class Text;
}  // namespace engine::ui
namespace skyrend::data {
struct WeaponType;
}
namespace skyrend::effects {
class XPIcon;
}  // namespace skyrend::effects
namespace zarvo {
class ILocalization;
class IZarvoLog;
}  // namespace zarvo

namespace skyrend::ui {

class WeaponXPProgress {
public:
    static constexpr float StandardAnimationTime = 0.25f;
    static constexpr float FanfareAnimationTime = 0.75f;
    static constexpr const char* BoldXPFormat = "<b>{0}</b>/{1}";
    static constexpr const char* StandardXPFormat = "{0}/{1}";

    // A fresh type at level 0 with an empty bar.
    void Init(std::shared_ptr<const data::WeaponType> weaponType);
    // `xp` is the type's total XP. False (nothing changes) before Init.
    bool SetXP(std::int32_t level, std::int32_t xp);
    // Starts the bar's tween from the value shown: up to the level's XP, or down to 0.
    void Start(bool up, bool bold, float duration);
    // One frame of the running tween.
    void Advance(float seconds);
    void Stop() { _phase.reset(); }

    bool Running() const { return _phase.has_value(); }
    const std::string& Label() const { return _label; }
    float Bar() const { return _bar; }
    std::int32_t CurrentXPGain() const { return _xp; }
    std::int32_t MaxXP() const { return _maxXP; }
    std::int32_t Level() const { return _currentLevel; }
    bool IsLevelingUp() const { return _isLevelingUp; }
    bool IsAtMaxLevel() const { return _isAtMaxLevel; }
    bool HasType() const { return _weaponType != nullptr; }

private:
    struct Phase {
        float From = 0.0f;
        float To = 0.0f;
        float Duration = 0.0f;
        float Timer = 0.0f;
        float LastT = 0.0f;
        std::optional<float> NextDuration;  // the level-up's second fill, from 0
    };
    void Show(std::int32_t value, const char* format);

    std::shared_ptr<const data::WeaponType> _weaponType;
    std::int32_t _currentLevel = 0;
    bool _isLevelingUp = false;
    bool _isAtMaxLevel = false;
    std::int32_t _xp = 0;
    std::int32_t _maxXP = 0;
    std::int32_t _initialXP = 0;
    std::int32_t _end = 0;
    bool _up = true;
    const char* _format = StandardXPFormat;
    std::optional<Phase> _phase;
    std::string _label;
    float _bar = 0.0f;
};

class WeaponXPView final : public zarvo::ZarvoBehaviour {
public:
    static constexpr const char* WeaponLevelTerm = "armory.weaponlevel";

    // Designer references; the tween needs the bar and the XP label.
    engine::ui::Slider* XPBar = nullptr;
    engine::ui::Text* XPLabel = nullptr;
    engine::ui::Text* LevelLabel = nullptr;
    engine::Transform* _attractorTarget = nullptr;
    effects::XPIcon* _xpIcon = nullptr;
    // Injected.
    std::shared_ptr<presentation::ParticleAttractor::ParticleLifetimeCompleteSignal>
        ParticleLifetimeCompleteSignal;
    std::shared_ptr<zarvo::ILocalization> Localization;

    void Init(std::shared_ptr<const data::WeaponType> weaponType);
    void SetXP(std::int32_t level, std::int32_t xp);
    // Only while the view is shown.
    void Tween(bool up);
    void TweenWithFanfare(bool up);
    void OnParticleLifetimeComplete(presentation::ParticleAttractor::ParticleType type);

    engine::Transform* AttractorLocator() const { return _attractorTarget; }
    std::int32_t CurrentXPGain() const { return _progress.CurrentXPGain(); }
    const WeaponXPProgress& Progress() const { return _progress; }

protected:
    void Awake() override;
    void OnDestroy() override;
    void Update() override;

private:
    void Draw();
    WeaponXPProgress _progress;
    bool _listening = false;
};

}  // namespace skyrend::ui
