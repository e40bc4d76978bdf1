#pragma once
// The kill feed and its running score. The server's kill awards (and the medal feed's bonus) queue as
// AwardEventArgs; KillManager presents them paced (0.1 s start, 0.1 s apart) as pooled AwardKill lines,
// at most three on screen (each presentation moves every line up a place, the line at the top leaves),
// and pops AwardScore, which counts up to the burst's total. 2.5 s after the last line the lines leave and
// the counter grows and fades out; at game over the counter vanishes at once. The feed is transparent while
// the local pawn is dead. Names are player text, escaped; colours are rich-text tags.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/audio/AudioEvent.h"
#include "app/audio/AudioService.h"
#include "engine/Color.h"
#include "engine/ObjectRef.h"
#include "engine/Transform.h"
#include "engine/animation/Animator.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "foundation/di/Factories.h"
#include "foundation/di/IDisposable.h"
#include "foundation/util/CustomColors.h"
#include "foundation/util/UIUtilities.h"
#include "game/core/KillScoring.h"
#include "game/server/AwardMedalType.h"
#include "hud/controls/AnimateUIElement.h"
#include "hud/feed/EventProcessor.h"
#include "hud/overlays/HUDView.h"
#include "hud/state/HudServices.h"
#include "hud/state/HudSignals.h"
#include "netcode/messages/MulticastEvent.h"

namespace skyrend::hud {

// One award of either feed: a kill-kind award (medal Invalid) or a medal (kind Invalid).
struct AwardEventArgs {
    game::AwardActionType AwardActionType = game::AwardActionType::Invalid;
    std::int32_t Score = 0;
    game::AwardMedalType AwardMedalType = game::AwardMedalType::Invalid;
    bool Suicide = false;  // the victim is the local player
    std::string Alias;     // the victim's name as typed; empty when unknown
    engine::Color VictimColor{0.0f, 0.0f, 0.0f, 0.0f};

    AwardEventArgs() = default;
    AwardEventArgs(game::AwardActionType kind, std::int32_t score, bool suicide, std::string alias,
                   engine::Color victimColor)
        : AwardActionType(kind),
          Score(score),
          Suicide(suicide),
          Alias(std::move(alias)),
          VictimColor(victimColor) {}
    AwardEventArgs(game::AwardMedalType medal, std::int32_t score) : Score(score), AwardMedalType(medal) {}

    // "Kills: {0} Medals: {1} Score: {2} Alias: {3} Suicide: {4}", for logs.
    std::string ToString() const;
};

// The local pawn's player id and team as the client knows them; none without a client or a local pawn.
std::optional<zarvo::PlayerTeamInfo> LocalPawnTeam(const online::ISkyrendClientService* client);
// The name colour of `player` as the local pawn's player sees it (UIUtilities::GetPlayerTextColor).
engine::Color PlayerTextColor(const online::ISkyrendClientService* client, const zarvo::CustomColors& palette,
                              const game::PlayerEntity* player);
// "<color=#RRGGBBAA>" + text + "</color>".
std::string Coloured(engine::Color colour, std::string_view text);

// One line of the kill feed.
class AwardKill final : public zarvo::MonoPoolable {
public:
    static constexpr int MaxNotifs = 3;

    engine::ui::Text* _description = nullptr;  // designer reference
    vireo::MulticastEvent<AwardKill*> ExitFinished;

    void Init(std::string text);
    // Up one place; the line at the top place exits; an exited line stays put.
    void Move();
    void Exit();
    int Place() const { return _killQueue; }

private:
    int _killQueue = -1;
};

class AwardKillFactory final : public zarvo::MonoFactory<AwardKill> {
public:
    static constexpr int PoolSize = 6;
    explicit AwardKillFactory(const engine::Prefab* lineTemplate) : MonoFactory(lineTemplate, PoolSize) {}
};

// The running score beside the feed: counts on unscaled time to the total of its Enters, grows and fades
// out at Exit (in survival it never fades: it keeps the match's total). Its number shows while the HUD
// phase is Spawned (outside survival also only while the counter is shown).
class AwardScore final : public AnimateUIElement, public zarvo::IDisposable {
public:
    static constexpr float AnimatorOffDelay = 1.0f;

    engine::ui::Text* _text = nullptr;      // designer reference
    engine::Animator* _animator = nullptr;  // optional
    // Injected; any may be missing.
    std::shared_ptr<zarvo::ITween<std::int32_t>> ScoreTweener;
    std::shared_ptr<GameplayUIStateChangeSignal> GameplayUIStateChange;
    std::shared_ptr<online::ISkyrendClientService> Match;

    void PullInject(zarvo::IContainer& container) override;
    void Initialize() override;
    void Tick() override;
    void Dispose() override;

    using AnimateUIElement::Enter;
    void Enter(std::int32_t score, engine::Vector3 startScale, engine::Vector3 endScale, float countTime);
    void Exit(engine::Vector3 offset, engine::Vector3 scale, float time, zarvo::EasingTypes easing) override;
    void Activate(bool show) override;
    void OnGameplayUIStateChanged(const input::GameplayUIState& state);

    std::int32_t CurrentScore() const { return _currentScore; }
    std::int32_t TargetScore() const { return _targetScore; }

protected:
    void OnDestroy() override;

private:
    bool IsSurvival() const;
    void RefreshText();
    void WriteScore();

    std::int32_t _currentScore = 0;
    std::int32_t _targetScore = 0;
    std::int32_t _shownScore = -1;
    input::GameplayUIState _state = input::GameplayUIState::None;
    float _disableAnimatorOnTime = 0.0f;
    bool _registered = false;
};

class KillManager final : public EventProcessor<AwardEventArgs> {
public:
    static constexpr float PresentDelay = 0.1f;
    static constexpr float ExitDelay = 2.5f;
    static constexpr float StartDelay = 0.1f;
    static constexpr float TweenTime = 0.4f;
    static constexpr engine::Vector3 ScaledUp{1.5f, 1.5f, 1.5f};
    static constexpr engine::Vector3 DefaultSize{1.0f, 1.0f, 1.0f};
    static constexpr engine::Vector3 EndPosition{0.0f, 240.0f, 0.0f};

    // Scene objects (not owned); any may be missing.
    KillManager(engine::Transform* notifTransform, AwardScore* awardScore,
                engine::ui::CanvasGroup* notificationCanvas,
                std::shared_ptr<const app::AudioEvent> killConfirmAudio);

    // Injected; any may be missing.
    // The match's players and local pawn.
    std::shared_ptr<const online::ISkyrendClientService> Client;
    app::AudioService* AudioService = nullptr;
    std::shared_ptr<online::GameKillAwardSignal> GameKilledAward;
    std::shared_ptr<online::LocalPawnCreatedSignal> LocalPlayerCreatedSignal;
    std::shared_ptr<AwardKillFactory> KillFactory;
    std::shared_ptr<const zarvo::CustomColors> CustomColors;

    void Initialize() override;
    void Dispose() override;

    void OnGameEventKilled(const game::AwardActionType& actionType, const std::int32_t& score,
                           const std::int32_t& victimID);
    void OnPlayerCreated(online::IClientPawn* const& localPlayer);
    void OnLocalPlayerFacadeRespawned();
    void OnLocalPawnFacadeDied();
    void OnExitFinished(AwardKill* line);

    // The line's text: the kill message or the kind's term, then the points in yellow.
    std::string GetAwardDisplayText(game::AwardActionType kind, std::string_view alias,
                                    engine::Color victimColor, std::int32_t score) const;
    static std::string_view GetDisplayString(game::AwardActionType kind);

    const std::vector<AwardKill*>& Lines() const { return _killList; }
    bool IsSpawned() const { return _isSpawned; }
    const std::shared_ptr<const app::AudioEvent>& KillConfirmAudio() const { return _killConfirmAudio; }

protected:
    void KillEvents() override;
    void OnEventReady(const AwardEventArgs& gameEvent) override;
    void OnEventQueueEmpty() override;

private:
    void RefreshVisibility();
    void Unhook();

    engine::ObjectRef<engine::Transform> _notifTransform;
    engine::ObjectRef<AwardScore> _awardScore;
    engine::ObjectRef<engine::ui::CanvasGroup> _notificationCanvas;
    std::shared_ptr<const app::AudioEvent> _killConfirmAudio;
    std::vector<AwardKill*> _killList;
    std::vector<AwardKill*> _leaving;  // reused copy of the list while lines leave it
    FollowedPawn _localPawn;
    bool _hasLocalPlayer = false;
    bool _isSpawned = false;
    bool _initialized = false;
};

}  // namespace skyrend::hud
