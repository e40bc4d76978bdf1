/*
 * Turns awards into paced feed lines and a running count. OnGameEventKilled packs an award with
 * the victim's name and colour and queues it; when its turn comes, OnEventReady moves the present
 * lines up, spawns a pooled one and feeds the counter. A line leaves by raising ExitFinished, on
 * which KillManager takes it off _killList and gives it back to the pool, so loops that can make
 * lines leave run over the copy in _leaving. AwardScore advances its number in its own Tick and
 * shows it by HUD phase. Initialize and Dispose pair the signal registrations.
 */
#include "hud/feed/KillFeed.h"

#include <algorithm>

#include "engine/Time.h"
#include "foundation/util/ColorExtensions.h"
#include "foundation/util/LUTUtility.h"
#include "foundation/util/PlayerText.h"
#include "foundation/util/Tweeners.h"
#include "game/entities/PlayerEntity.h"
#include "localization/catalogue/Loc.h"
#include "online/client/IClientPawn.h"
#include "online/client/ISkyrendClientService.h"

namespace skyrend::hud {

using game::AwardActionType;

std::string AwardEventArgs::ToString() const {
    return "Kills: " + std::to_string(static_cast<int>(AwardActionType)) +
           " Medals: " + std::to_string(static_cast<int>(AwardMedalType)) +
           " Score: " + std::to_string(Score) + " Alias: " + Alias +
           " Suicide: " + (Suicide ? "True" : "False");
}

std::optional<zarvo::PlayerTeamInfo> LocalPawnTeam(const online::ISkyrendClientService* client) {
    const online::IClientPawn* pawn = client != nullptr ? client->LocalPawnFacade() : nullptr;
    if (pawn == nullptr) return std::nullopt;
    return zarvo::PlayerTeamInfo{pawn->PlayerID(), static_cast<std::uint8_t>(pawn->OwnerTeam())};
}

// A missing local pawn or player goes on as a null pointer. The pointers lead into this function's
// own optionals, so they hold only for the duration of the call.
engine::Color PlayerTextColor(const online::ISkyrendClientService* client, const zarvo::CustomColors& palette,
                              const game::PlayerEntity* player) {
    const std::optional<zarvo::PlayerTeamInfo> local = LocalPawnTeam(client);
    std::optional<zarvo::PlayerTeamInfo> seen;
    if (player != nullptr)
        seen = zarvo::PlayerTeamInfo{player->PlayerID, static_cast<std::uint8_t>(player->Team)};
    return zarvo::UIUtilities::GetPlayerTextColor(local ? &*local : nullptr, palette,
                                                  seen ? &*seen : nullptr);
}

// The text goes in unchanged, so player text has to pass through PlayerText::Name before it comes
// here, as GetAwardDisplayText does.
std::string Coloured(engine::Color colour, std::string_view text) {
    std::string out = "<color=#";
    out += zarvo::ColorExtensions::ToHex(colour);
    out += '>';
    out += text;
    out += "</color>";
    return out;
}

// ---- AwardKill ----

void AwardKill::Init(std::string text) {
    if (_description != nullptr) _description->SetText(std::move(text));
    // Place 0 is the newest line's; -1 marks a line that is not in the feed.
    _killQueue = 0;
}

void AwardKill::Move() {
    if (_killQueue < 0) return;
    // With MaxNotifs at 3 a line goes 0, 1, 2 and exits on the third move, so the fourth award
    // pushes out the first.
    if (_killQueue < MaxNotifs - 1) {
        ++_killQueue;
    } else {
        Exit();
    }
}

void AwardKill::Exit() {
    // The handler runs before the place is reset, and KillManager's returns the line to the pool.
    // A handler must not call Init on the same line here, since the -1 below would overwrite its
    // new place.
    ExitFinished.Raise(this);
    _killQueue = -1;
}

// ---- AwardScore ----

// Tweens the composition gave are kept.
void AwardScore::PullInject(zarvo::IContainer& container) {
    if (!ScaleTween) ScaleTween = container.Get<zarvo::ITween<engine::Vector3>>();
    if (!Fade) Fade = container.Get<zarvo::ITween<float>>();
    if (!PositionTween) PositionTween = container.Get<zarvo::ITween<engine::Vector3>>();
    if (!ScoreTweener) ScoreTweener = container.Get<zarvo::ITween<std::int32_t>>();
    if (!GameplayUIStateChange) GameplayUIStateChange = container.Get<GameplayUIStateChangeSignal>();
    if (!Match) Match = container.Get<online::ISkyrendClientService>();
}

void AwardScore::Initialize() {
    AnimateUIElement::Initialize();
    if (!ScoreTweener) LogError("Unable to find score tweener!");
    if (_text == nullptr) LogError("Score text is missing! GameObject: {0}", GetGameObject().GetName());
    // _registered keeps a second Initialize from registering twice and lets Dispose run again
    // without effect, which happens when OnDestroy follows an explicit Dispose.
    if (GameplayUIStateChange && !_registered) {
        GameplayUIStateChange->Register(this, &AwardScore::OnGameplayUIStateChanged);
        _registered = true;
    }
    if (_animator != nullptr) _animator->SetEnabled(false);
    RefreshText();
}

void AwardScore::Dispose() {
    if (_registered && GameplayUIStateChange)
        GameplayUIStateChange->UnRegister(this, &AwardScore::OnGameplayUIStateChanged);
    _registered = false;
}

void AwardScore::OnDestroy() {
    Dispose();
    AnimateUIElement::OnDestroy();
}

bool AwardScore::IsSurvival() const {
    return Match && Match->Match().IsSurvival;
}

void AwardScore::Enter(std::int32_t score, engine::Vector3 startScale, engine::Vector3 endScale,
                       float countTime) {
    // Awards of one burst add up, and the count goes on from the number reached: after Enter(100),
    // an Enter(50) that comes while 40 is showing counts from 40 to 150 within countTime.
    _targetScore += score;
    if (CanvasGroup != nullptr) CanvasGroup->alpha = 1.0f;
    Activate(true);
    Scale(startScale, endScale, AnimateUIElement::EnterDuration, zarvo::EasingTypes::CubicOut);
    if (ScoreTweener)
        ScoreTweener->Start(_currentScore, _targetScore, zarvo::EasingTypes::LinearIn, countTime);
    // The next tick writes the number.
    if (_text != nullptr) _text->SetText({});
    // With -1 here, WriteScore does not take the emptied text for up to date, even if the number
    // has not moved.
    _shownScore = -1;
}

void AwardScore::Exit(engine::Vector3 offset, engine::Vector3 scale, float time, zarvo::EasingTypes easing) {
    if (IsSurvival()) {
        // In survival the base Exit is not called, so the counter and its total stay; only the
        // animator is switched off later. An Exit at 12.0 s takes effect on the first Tick past
        // 13.0 s.
        _disableAnimatorOnTime = engine::Time::ScaledTime() + AnimatorOffDelay;
        return;
    }
    AnimateUIElement::Exit(offset, scale, time, easing);
}

void AwardScore::Activate(bool show) {
    AnimateUIElement::Activate(show);
    RefreshText();
    if (!show) {
        // Hiding ends the burst: the next Enter counts up from zero.
        _currentScore = 0;
        _targetScore = 0;
    }
}

void AwardScore::OnGameplayUIStateChanged(const input::GameplayUIState& state) {
    _state = state;
    RefreshText();
}

// Runs on Initialize, Activate and a phase change, so whatever else is to affect the text's
// visibility has to call it too.
void AwardScore::RefreshText() {
    if (_text == nullptr) return;
    const bool spawned = _state == input::GameplayUIState::Spawned;
    _text->SetEnabled(IsSurvival() ? spawned : Visible() && spawned);
}

void AwardScore::WriteScore() {
    // Skips the text update while the rounded count stays the same from one tick to the next.
    if (_text == nullptr || _shownScore == _currentScore) return;
    _shownScore = _currentScore;
    _text->SetText(zarvo::LUTUtility::GetIntStringFromLUT(_currentScore));
}

void AwardScore::Tick() {
    AnimateUIElement::Tick();
    if (ScoreTweener && ScoreTweener->State() == zarvo::TweenState::Running) {
        ScoreTweener->Update(true);
        // The value is read after Update, so the tick on which the tween finishes still writes its
        // number.
        _currentScore = ScoreTweener->Value();
        WriteScore();
    }
    // Zero means that no switch-off is pending.
    if (_disableAnimatorOnTime > 0.0f && engine::Time::ScaledTime() > _disableAnimatorOnTime) {
        _disableAnimatorOnTime = 0.0f;
        if (_animator != nullptr) _animator->SetEnabled(false);
    }
}

// ---- KillManager ----

KillManager::KillManager(engine::Transform* notifTransform, AwardScore* awardScore,
                         engine::ui::CanvasGroup* notificationCanvas,
                         std::shared_ptr<const app::AudioEvent> killConfirmAudio)
    : EventProcessor(PresentDelay, ExitDelay, StartDelay),
      _notifTransform(notifTransform),
      _awardScore(awardScore),
      _notificationCanvas(notificationCanvas),
      _killConfirmAudio(std::move(killConfirmAudio)) {
    // Room for the three lines and one spare, so that copying the list into _leaving for each
    // award needs no new allocation.
    _killList.reserve(AwardKill::MaxNotifs + 1);
    _leaving.reserve(AwardKill::MaxNotifs + 1);
}

void KillManager::Initialize() {
    if (_initialized) return;
    _initialized = true;
    EventProcessor::Initialize();
    if (GameKilledAward) GameKilledAward->Register(this, &KillManager::OnGameEventKilled);
    if (LocalPlayerCreatedSignal) LocalPlayerCreatedSignal->Register(this, &KillManager::OnPlayerCreated);
}

void KillManager::Dispose() {
    if (!_initialized) return;
    _initialized = false;
    EventProcessor::Dispose();
    if (GameKilledAward) GameKilledAward->UnRegister(this, &KillManager::OnGameEventKilled);
    if (LocalPlayerCreatedSignal) LocalPlayerCreatedSignal->UnRegister(this, &KillManager::OnPlayerCreated);
    Unhook();
    for (AwardKill* line : _killList) {
        // Unsubscribed before the Exit calls below; otherwise each would come back through
        // OnExitFinished and despawn its line into the pool.
        if (engine::IsAlive(line)) line->ExitFinished.Remove(this, &KillManager::OnExitFinished);
    }
    // The lines leave; the scene takes them with their pool.
    _leaving = _killList;
    _killList.clear();
    for (AwardKill* line : _leaving) {
        if (engine::IsAlive(line)) line->Exit();
    }
    _leaving.clear();
}

void KillManager::Unhook() {
    _localPawn.Drop();
}

void KillManager::OnGameEventKilled(const AwardActionType& actionType, const std::int32_t& score,
                                    const std::int32_t& victimID) {
    const game::PlayerEntity* victim = Client ? Client->GetPlayer(victimID) : nullptr;
    const std::optional<zarvo::PlayerTeamInfo> local = LocalPawnTeam(Client.get());
    // A suicide needs a local pawn that was announced through OnPlayerCreated as well as a
    // matching player id.
    const bool suicide = _hasLocalPlayer && local && local->PlayerID == victimID;
    engine::Color colour{0.0f, 0.0f, 0.0f, 0.0f};
    std::string alias;
    // Name and colour are taken now, not when the line is shown, so a victim who leaves while the
    // award is queued is still named. An unknown victim gives an empty alias and the transparent
    // colour.
    if (victim != nullptr) {
        if (CustomColors) colour = PlayerTextColor(Client.get(), *CustomColors, victim);
        alias = victim->PlayerName;
    }
    AddEvent(AwardEventArgs(actionType, score, suicide, std::move(alias), colour));
}

void KillManager::OnPlayerCreated(online::IClientPawn* const& localPlayer) {
    // The former pawn is dropped first, so its events no longer switch the feed. A null pawn stops
    // there and leaves _isSpawned as it was.
    Unhook();
    _hasLocalPlayer = localPlayer != nullptr;
    if (localPlayer == nullptr) return;
    const online::IClientPawn* pawn = _localPawn.Follow(localPlayer, [this](const online::PawnEvent& event) {
        if (event.Kind == online::PawnEventKind::Respawned) OnLocalPlayerFacadeRespawned();
        if (event.Kind == online::PawnEventKind::Died) OnLocalPawnFacadeDied();
    });
    if (pawn != nullptr) {
        // A pawn already alive (the scene came up after its spawn) shows the feed without waiting for
        // its next respawn.
        if (pawn->IsAlive()) {
            _isSpawned = true;
            RefreshVisibility();
        }
    }
}

void KillManager::OnLocalPlayerFacadeRespawned() {
    _isSpawned = true;
    RefreshVisibility();
}

void KillManager::OnLocalPawnFacadeDied() {
    _isSpawned = false;
    RefreshVisibility();
}

void KillManager::RefreshVisibility() {
    // Only the alpha changes: awards that come while the pawn is dead are still queued, presented
    // and counted.
    if (engine::ui::CanvasGroup* group = _notificationCanvas.Get()) group->alpha = _isSpawned ? 1.0f : 0.0f;
}

// Gives the localization term of a kind. Kill has none because GetAwardDisplayText words it
// separately; any other kind not listed here also returns empty and is titled "Invalid".
std::string_view KillManager::GetDisplayString(AwardActionType kind) {
    switch (kind) {
        case AwardActionType::Assist:
            return "game.assist";
        case AwardActionType::Savior:
            return "game.savior";
        case AwardActionType::Avenger:
            return "game.avenger";
        case AwardActionType::SentryDestroyed:
            return "game.sentrydestroyed";
        case AwardActionType::DroneDestroyed:
            return "game.dronedestroyed";
        case AwardActionType::Suicide:
            return "game.suicide";
        case AwardActionType::MedalBonus:
            return "game.medalbonus";
        case AwardActionType::CellHoldBonus:
            return "game.cellholdbonus";
        case AwardActionType::BombPickup:
            return "game.bombpickup";
        case AwardActionType::BombCarrierKill:
            return "game.bombcarrier";
        case AwardActionType::Goal:
            return "game.goal";
        case AwardActionType::GoalAssist:
            return "game.goalassist";
        case AwardActionType::ShortPass:
            return "game.shortpass";
        case AwardActionType::LongPass:
            return "game.longpass";
        case AwardActionType::NiceSave:
            return "game.nicesave";
        case AwardActionType::WaveTimeBonus:
            return "game.survivalwavetimebonus";
        case AwardActionType::WaveCompletedBonus:
            return "game.survivalwavesurvived";
        default:
            return {};
    }
}

std::string KillManager::GetAwardDisplayText(AwardActionType kind, std::string_view alias,
                                             engine::Color victimColor, std::int32_t score) const {
    const engine::Color yellow =
        CustomColors ? CustomColors->Yellow() : engine::Color{1.0f, 0.92f, 0.016f, 1.0f};
    const std::string points = Coloured(yellow, "+" + std::to_string(score));
    if (kind == AwardActionType::Kill) {
        // The name is escaped before the colour tags go round it; the other way round, the tags
        // themselves would be escaped.
        const std::string victim = Coloured(victimColor, zarvo::PlayerText::Name(alias));
        // Without a translation the line is the name, a space and the points, such as "+100".
        return Loc::Translate("game.killedmessage", {victim, points}).value_or(victim + " " + points);
    }
    const std::string_view term = GetDisplayString(kind);
    const std::string title = term.empty() ? std::string("Invalid") : Loc::TranslateOrKey(term);
    return title + " " + points;
}

void KillManager::OnEventReady(const AwardEventArgs& award) {
    // Every line moves up once; the one at the top leaves (and the list) through OnExitFinished.
    _leaving = _killList;
    // Move can end in OnExitFinished, which erases the line from _killList; looping over that list
    // directly would break the iteration.
    for (AwardKill* line : _leaving) {
        if (engine::IsAlive(line)) line->Move();
    }
    _leaving.clear();
    if (AudioService != nullptr && _killConfirmAudio)
        AudioService->Play(_killConfirmAudio.get(), nullptr, false);
    if (KillFactory) {
        if (AwardKill* line = KillFactory->Spawn()) {
            if (engine::Transform* parent = _notifTransform.Get()) {
                line->GetTransform().SetParent(parent, false);
                // Whatever place a reused line had among its siblings, the newest one becomes the
                // last.
                line->GetTransform().SetAsLastSibling();
            }
            line->Init(
                GetAwardDisplayText(award.AwardActionType, award.Alias, award.VictimColor, award.Score));
            // Added once per spawn and removed in OnExitFinished, so a line that comes back from
            // the pool does not report its exit twice.
            line->ExitFinished.Add(this, &KillManager::OnExitFinished);
            _killList.push_back(line);
        }
    }
    // A medal bonus gets a line but adds nothing to the counter. The counter is fed even when no
    // line could be spawned.
    if (award.AwardActionType != AwardActionType::MedalBonus) {
        if (AwardScore* counter = _awardScore.Get()) counter->Enter(award.Score, ScaledUp, DefaultSize, 1.0f);
    }
}

void KillManager::OnEventQueueEmpty() {
    RefreshVisibility();
    // With no offset the counter stays in place while it grows to one and a half times its size
    // over 0.4 s.
    if (AwardScore* counter = _awardScore.Get())
        counter->Exit({0.0f, 0.0f, 0.0f}, ScaledUp, TweenTime, zarvo::EasingTypes::CubicOut);
    _leaving = _killList;
    for (AwardKill* line : _leaving) {
        if (engine::IsAlive(line)) line->Exit();
    }
    _leaving.clear();
    // The exits above already take living lines off the list; this drops the entries of lines that
    // were no longer alive and so were skipped.
    _killList.clear();
}

// Dismisses only the counter, in zero time; the lines are not touched here.
void KillManager::KillEvents() {
    if (AwardScore* counter = _awardScore.Get())
        counter->Exit(EndPosition, {0.0f, 0.0f, 0.0f}, 0.0f, zarvo::EasingTypes::CubicOut);
}

void KillManager::OnExitFinished(AwardKill* line) {
    if (line == nullptr) return;
    // Runs inside the line's own Exit. The handler and the list entry go before Despawn, since
    // from then on the pool may hand the line out again.
    line->ExitFinished.Remove(this, &KillManager::OnExitFinished);
    std::erase(_killList, line);
    if (KillFactory) KillFactory->Despawn(line);
}

}  // namespace skyrend::hud
