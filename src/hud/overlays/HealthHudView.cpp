/*
 * Drives the screen's and the mixer's reaction to the local player's health. HealthHudView turns
 * health, pawn, match state and UI state signals into the overlay animator's enabled flag and
 * "Dead" bool, and hands a health fraction to the audio service. DeadOverlayTint polls an animator
 * for that same pair, so it needs no signal of its own. PlayerHealthDisplay works apart from both
 * and shows, hides or fades a set of images. PullInject has to run before Initialize, which
 * registers only on the signals it finds.
 */
#include "hud/overlays/HealthHudView.h"

#include <algorithm>

#include "engine/Time.h"
#include "engine/WaitInstructions.h"
#include "foundation/di/IContainer.h"

namespace skyrend::hud {

const int HealthHudView::DeadParam = engine::Animator::StringToHash("Dead");

namespace {
bool RoundStartsOrEnds(game::GameState state) {
    return state == game::GameState::Starting || state == game::GameState::GameOver;
}
}  // namespace

void HealthHudView::PullInject(zarvo::IContainer& c) {
    HealthChangedSignal = c.Get<presentation::PlayerHealthChangedSignal>();
    LocalPlayerCreated = c.Get<online::LocalPawnCreatedSignal>();
    GameStateChangedSignal = c.Get<online::GameStateChangedSignal>();
    GameplayUIStateChangeSignal = c.Get<hud::GameplayUIStateChangeSignal>();
    AudioService = c.Get<app::AudioService>();
    Match = c.Get<online::ISkyrendClientService>();
}

void HealthHudView::Initialize() {
    using V = HealthHudView;
    if (HealthChangedSignal) HealthChangedSignal->Register(this, &V::OnUpdateHealthHUDSignal);
    if (LocalPlayerCreated) LocalPlayerCreated->Register(this, &V::OnLocalPlayerCreated);
    if (GameStateChangedSignal) GameStateChangedSignal->Register(this, &V::OnGameStateChanged);
    if (GameplayUIStateChangeSignal)
        GameplayUIStateChangeSignal->Register(this, &V::OnGameplayUIStateChanged);
    if (Match) {
        // Picks up the state of a match already under way; _state would otherwise stay Idle until
        // the next state signal.
        const online::MatchInfo info = Match->Match();
        if (info.HasGameMode) _state = info.State;
    }
}

void HealthHudView::Unhook() {
    _localPlayer.Drop();
}

void HealthHudView::Dispose() {
    using V = HealthHudView;
    HideAllDisplays();
    if (LocalPlayerCreated) LocalPlayerCreated->UnRegister(this, &V::OnLocalPlayerCreated);
    if (HealthChangedSignal) HealthChangedSignal->UnRegister(this, &V::OnUpdateHealthHUDSignal);
    Unhook();
    if (GameStateChangedSignal) GameStateChangedSignal->UnRegister(this, &V::OnGameStateChanged);
    if (GameplayUIStateChangeSignal)
        GameplayUIStateChangeSignal->UnRegister(this, &V::OnGameplayUIStateChanged);
    // Must come before AudioService is cleared: without the service SetHealthParams does nothing,
    // and the mixer would keep the last fraction.
    SetHealthParams(1.0f);
    HealthChangedSignal = nullptr;
    LocalPlayerCreated = nullptr;
    GameStateChangedSignal = nullptr;
    GameplayUIStateChangeSignal = nullptr;
    AudioService = nullptr;
    Match = nullptr;
}

void HealthHudView::HideAllDisplays() {
    if (Animator == nullptr) return;
    Animator->SetEnabled(false);
    // DeadOverlayTint needs both the enabled animator and this bool, so either change alone
    // already ends its tint.
    Animator->SetBool(DeadParam, false);
}

float HealthHudView::HealthFraction(std::int32_t health, std::int32_t maxHealth) {
    if (maxHealth <= 0) return health > 0 ? 1.0f : 0.0f;
    // The casts keep the fraction: 50 of 200 gives 0.25, where integer division would give 0.
    // Nothing is clamped, so 150 of 100 gives 1.5.
    return static_cast<float>(health) / static_cast<float>(maxHealth);
}

void HealthHudView::OnUpdateHealthHUDSignal(std::int32_t health, std::int32_t maxHealth) {
    // Keeps the full-health reset of OnGameStateChanged in force: a health of 0 arriving after
    // GameOver neither starts the "Dead" look nor moves the mixer.
    if (RoundStartsOrEnds(_state)) return;
    if (health == 0) {
        if (Animator != nullptr) {
            Animator->SetEnabled(true);
            Animator->SetBool(DeadParam, true);
        }
    } else {
        HideAllDisplays();
    }
    SetHealthParams(HealthFraction(health, maxHealth));
}

void HealthHudView::OnLocalPlayerCreated(online::IClientPawn* localPlayer) {
    // The callback captures this, which is why Dispose drops the followed pawn through Unhook.
    _localPlayer.Follow(localPlayer, [this](const online::PawnEvent& event) {
        if (event.Kind == online::PawnEventKind::Respawned) OnLocalPlayerFacadeRespawned();
    });
}

void HealthHudView::OnLocalPlayerFacadeRespawned() {
    // Touches the visuals only; the mixer keeps its fraction until the next health signal.
    HideAllDisplays();
}

void HealthHudView::OnGameStateChanged(game::GameState state) {
    _state = state;
    if (RoundStartsOrEnds(state)) {
        HideAllDisplays();
        SetHealthParams(1.0f);
    }
}

void HealthHudView::OnGameplayUIStateChanged(GameplayUIState uiState) {
    if (uiState == GameplayUIState::Spectating) HideAllDisplays();
}

// ---- health images ----

void DeadOverlayTint::LateUpdate() {
    if (Tint == nullptr) return;
    const bool dead =
        Animator != nullptr && Animator->IsEnabled() && Animator->GetBool(HealthHudView::DeadParam);
    if (!dead) {
        // Starts the next death's fade from zero again.
        _shownFor = 0.0f;
        if (Tint->IsEnabled()) Tint->SetEnabled(false);
        return;
    }
    // Unscaled: the fade keeps its pace while the match's time is slowed.
    _shownFor += engine::Time::UnscaledDeltaTime();
    // Only alpha is written, so the tint keeps its own colour. After 0.3 s it is 0.55 * 0.5 =
    // 0.275; from 0.6 s on it stays at 0.55.
    Tint->color.a = ShownAlpha * std::min(1.0f, _shownFor / FadeDuration);
    // Enabled after the alpha is set, so a new death doesn't begin with the alpha left by the last
    // one.
    if (!Tint->IsEnabled()) Tint->SetEnabled(true);
}

void PlayerHealthDisplay::Awake() {
    ZarvoBehaviour::Awake();
    if (Images.empty()) LogError("Image Collection for health displays is null.");
    _cachedColor = engine::Color::White();
}

void PlayerHealthDisplay::StopFade() {
    // Show, Hide, Reset and OnDestroy all come through here, so two fades never write the same
    // images' alpha at once.
    if (_zarvoRoutine) _zarvoRoutine->Stop();
    _zarvoRoutine.reset();
}

void PlayerHealthDisplay::Show(bool tween) {
    StopFade();
    if (tween) {
        _zarvoRoutine.emplace(ZarvoStartCoroutine(FadeRoutine(1.0f)));
        return;
    }
    for (engine::ui::Graphic* image : Images) {
        if (image == nullptr) continue;
        image->SetEnabled(true);
        image->color = engine::Color::White();
    }
}

void PlayerHealthDisplay::Hide(bool tween) {
    StopFade();
    if (tween) {
        _zarvoRoutine.emplace(ZarvoStartCoroutine(FadeRoutine(0.0f)));
        return;
    }
    for (engine::ui::Graphic* image : Images) {
        if (image != nullptr) image->SetEnabled(false);
    }
}

void PlayerHealthDisplay::Reset() {
    StopFade();
    for (engine::ui::Graphic* image : Images) {
        if (image != nullptr) image->color = engine::Color::White();
    }
}

engine::Routine PlayerHealthDisplay::FadeRoutine(float targetAlpha) {
    // A fade begins at the opposite end, not at the images' present alpha: Show runs from 0 to 1,
    // Hide from 1 to 0.
    const float start = targetAlpha == 0.0f ? 1.0f : 0.0f;
    float current = start;
    float t = 0.0f;
    if (Images.empty()) co_return;
    // The exact float comparison does end the loop: once t is clamped to 1, the formula below
    // yields precisely 1 or 0. With frames of 0.125 s, t grows by 0.25, and a fade in writes 0,
    // 0.25, 0.5, 0.75 and 1.
    while (current != targetAlpha) {
        current = start + (targetAlpha - start) * std::clamp(t, 0.0f, 1.0f);
        t += 2.0f * engine::Time::DeltaTime();
        for (engine::ui::Graphic* image : Images) {
            if (image == nullptr) continue;
            image->SetEnabled(true);
            image->color = engine::Color{image->color.r, image->color.g, image->color.b, current};
        }
        co_yield engine::WaitForNextFrame{};
    }
}

void PlayerHealthDisplay::OnDestroy() {
    ZarvoBehaviour::OnDestroy();
    StopFade();
}

}  // namespace skyrend::hud
