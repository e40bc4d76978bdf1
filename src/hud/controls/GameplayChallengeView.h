#pragma once
// The daily challenges panel shown while the local player picks a loadout between lives: each row shows
// a challenge's progress including what this match has added, and a challenge that became complete
// since the panel was last shown plays its completion once, after the rows have appeared one by one.
// Inert in custom games and when no session is known.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/caches/PlayerCache.h"
#include "data/caches/ServerTime.h"
#include "data/staticdata/Challenge.h"
#include "engine/animation/Animator.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "foundation/di/Factories.h"
#include "foundation/di/IDisposable.h"
#include "foundation/di/Lifecycle.h"
#include "foundation/di/ZarvoBehaviour.h"
#include "hud/state/HudServices.h"
#include "hud/state/HudSignals.h"
#include "online/client/GameSignals.h"

namespace skyrend::hud {

// A challenge's description as the player reads it.
class IChallengeDescriptionFormatter {
public:
    virtual ~IChallengeDescriptionFormatter() = default;
    virtual std::string FormatDescription(const data::Challenge& challenge) const = 0;
};

class GameplayChallengeListEntry final : public zarvo::MonoPoolable {
public:
    // Designer references, optional.
    engine::ui::Text* ChallengeDescriptionText = nullptr;
    engine::ui::Text* ProgressBarText = nullptr;
    engine::ui::Slider* ProgressSlider = nullptr;
    engine::Animator* Animator = nullptr;

    void Populate(std::shared_ptr<const data::Challenge> challenge,
                  const IChallengeDescriptionFormatter* formatter);
    void UpdateProgress();
    void SetVisible(bool visible);
    void PlayQueuedAnimations();
    void SetAddedProgress(std::int32_t progress) { _addedProgress = progress; }

    const std::shared_ptr<const data::Challenge>& Challenge() const { return _challenge; }
    bool CompleteFlag() const { return _complete; }
    bool VisibleFlag() const { return _visible; }
    float ProgressFraction() const { return _fraction; }
    const std::string& ProgressText() const { return _progressText; }

private:
    void SetComplete(bool complete);

    std::int32_t _lastAddedProgress = 0;
    std::int32_t _addedProgress = 0;
    bool _queueCompletionAnimation = false;
    bool _complete = false;
    bool _visible = false;
    float _fraction = 0.0f;
    std::string _progressText;
    std::shared_ptr<const data::Challenge> _challenge;
};

class GameplayChallengeView final : public zarvo::ZarvoBehaviour,
                                    public zarvo::IInitialize,
                                    public zarvo::IDisposable {
public:
    static constexpr float AnimatorOffDelay = 1.0f;

    float IntroNextEntryDelay = 0.1f;
    float CompleteNextEntryDelay = 0.1f;

    // Designer references.
    engine::ui::Text* HeaderText = nullptr;
    std::vector<GameplayChallengeListEntry*> ChallengeEntries;  // their count is the number shown
    engine::Animator* Animator = nullptr;

    // Injected; any may be missing.
    std::shared_ptr<zarvo::IZarvoLog> Logger;
    std::shared_ptr<data::PlayerCache> PlayerCache;
    std::shared_ptr<data::ServerTime> ServerTime;
    std::shared_ptr<online::ISkyrendClientService> Match;
    std::shared_ptr<IChallengeDescriptionFormatter> ChallengeDescriptionFormatter;
    std::shared_ptr<GameplayUIStateChangeSignal> GameplayUIStateChange;
    std::shared_ptr<online::ChallengeProgressGameplaySignal> ChallengeProgress;

    void Initialize() override;
    void Dispose() override;
    void DrawSlots();

    void OnGameplayUIChanged(GameplayUIState state);
    void OnChallengeGameplayUpdate(std::int32_t challengeID, std::int32_t challengeProgress);

    bool ShowFlag() const { return _show; }
    bool AnimatorOn() const { return _animatorOn; }

protected:
    void Update() override;
    void OnDestroy() override;

private:
    engine::Routine AnimateInEntries();
    void StopReveal();
    void SetAnimatorEnabled(bool enabled);

    std::vector<std::shared_ptr<const data::Challenge>> _dailyChallenges;
    std::optional<zarvo::ZarvoCoroutine> _animateInCoroutine;
    float _disableAnimatorTime = 0.0f;
    bool _initialized = false;
    bool _show = false;
    bool _animatorOn = false;
};

}  // namespace skyrend::hud
