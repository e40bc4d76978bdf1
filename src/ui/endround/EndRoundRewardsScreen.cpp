/*
 * Runs the end-of-round screen from the moment its menu opens until the player exits or plays
 * again. OnMenuActive takes the round record and calls Populate, which chooses between the reward
 * reveal and the bare scoreboard. The reveal waits for the pilot model, then a coroutine animates
 * the panels in turn, reports squad news and brings in the buttons. Meanwhile Tick drives either
 * the matchmaking countdown, which presses play again by itself, or the rematch clock. The flag
 * _isWaitingForUserInput keeps live squad messages back until the reveal is done, and Initialize
 * and OnDestroy must stay matched in what they register.
 */
#include "ui/endround/EndRoundRewardsScreen.h"

#include <cmath>

#include "app/audio/MusicSignals.h"
#include "app/boot/Telemetry.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/WaitInstructions.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiUtilities.h"
#include "foundation/logging/IZarvoLog.h"
#include "foundation/util/ILocalization.h"
#include "foundation/util/LUTUtility.h"
#include "foundation/util/UIUtilities.h"
#include "hud/scoreboard/ScoreboardSource.h"
#include "netcode/service/IBlockingMessage.h"
#include "online/client/GameSignals.h"
#include "online/matchmaking/MatcherService.h"
#include "ui/endround/EndRoundChat.h"
#include "ui/home/LocalMatchStart.h"
#include "ui/showcase/MenuAvatar.h"
#include "ui/showcase/MenuAvatarView.h"
#include "ui/social/PartyInviteResponse.h"

namespace skyrend::ui {

namespace {

void Play(const AnimationSound& sound) {
    if (sound) sound();
}

// Accepts a missing or destroyed component, and calls SetActive only on a real change.
void Shown(engine::Component* component, bool shown) {
    if (engine::IsAlive(component) && component->GetGameObject().ActiveSelf() != shown)
        component->GetGameObject().SetActive(shown);
}

void Shown(engine::GameObject* node, bool shown) {
    if (node != nullptr && node->ActiveSelf() != shown) node->SetActive(shown);
}

void Interactable(engine::ui::Button* button, bool interactable) {
    if (engine::IsAlive(button)) button->SetInteractable(interactable);
}

}  // namespace

std::string EndRoundRewardsMenu::Translate(std::string_view term,
                                           const std::vector<std::string>& parameters) const {
    // Without localization the term itself becomes the text, so a label then reads
    // "endround.playagain".
    return Localization ? Localization->Translate(term, parameters) : std::string(term);
}

// Scaled game time, used for the matchmaking countdown and the pilot wait; both slow down or stop
// with the time scale.
double EndRoundRewardsMenu::Game() const {
    return GameTime ? GameTime() : static_cast<double>(engine::Time::ScaledTime());
}

// Unscaled time, used for the rematch deadline, which goes on whatever the time scale is.
double EndRoundRewardsMenu::Real() const {
    return RealTime ? RealTime() : engine::Time::RealtimeSinceStartupAsDouble();
}

void EndRoundRewardsMenu::Initialize() {
    const auto click = [this](engine::ui::Button* button, std::function<void()> handler) {
        // The token is kept with its button so that OnDestroy can take off exactly this handler.
        if (engine::IsAlive(button)) _clicks.emplace_back(button, button->onClick.Add(std::move(handler)));
    };
    click(_playAgainButton, [this] { PressPlayAgain(); });
    click(_cancelPlayAgainButton, [this] { PressCancelPlayAgain(); });
    click(_layoutToggleButton, [this] { PressLayoutToggle(); });
    click(_exitButton, [this] { PressExit(); });
    click(_emojiMenuButton, [this] { ToggleEmojiMenu(); });
    click(_chatButton, [this] {
        if (EndRoundChat* chat = Chat()) chat->Toggle();
    });
    // Emoji ids start at 1, so the first button sends 1. The id is captured by value because the
    // loop variable is gone by the time of a click.
    for (std::size_t i = 0; i < _emojiButtons.size(); ++i)
        click(_emojiButtons[i], [this, id = static_cast<std::int32_t>(i) + 1] { OnEmojiPressed(id); });
    Shown(_emojiMenu, false);
    if (ViewModel) {
        ViewModel->AddOptInVotesUpdated(this, [this] { OnVotesUpdated(); });
        ViewModel->AddDisconnected(
            this, [this](::vireo::ConnectionStatus, const std::string&) { OnDisconnected(); });
        ViewModel->AddPartyStateChanged(this, [this] {
            // During the reveal joins are ignored here, as SquadNews reads the same list at its
            // end.
            if (!_isWaitingForUserInput || !Visible() || !ViewModel) return;
            for (const std::string& alias : ViewModel->NewlyJoinedPartyMembers()) {
                // The insert succeeds once per alias, so nobody is announced twice. Only one toast
                // is shown per state change; a second new member waits for the next change.
                if (_notifiedPartyMembers.insert(alias).second) {
                    ToastJoined(alias);
                    return;
                }
            }
        });
        ViewModel->AddPartyInviteReceived(this, [this] { OnPartyInviteReceived(); });
    }
    if (HideEndRoundPlayAgainSignal)
        HideEndRoundPlayAgainSignal->Register(this, &EndRoundRewardsMenu::OnHideEndRoundPlayAgain);
    if (EmojiMessageReceivedSignal)
        EmojiMessageReceivedSignal->Register(this, &EndRoundRewardsMenu::OnEmojiMessageReceived);
    if (PartyInviteAccepted) PartyInviteAccepted->Register(this, &EndRoundRewardsMenu::OnInviteAccepted);
    _listening = true;
}

void EndRoundRewardsMenu::OnDestroy() {
    // Buttons may be destroyed before this screen, so each is checked before its handler is
    // removed.
    for (auto& [button, token] : _clicks)
        if (engine::IsAlive(button)) button->onClick.Remove(token);
    _clicks.clear();
    // One call clears all four listeners, since each was added with this object as key. Left
    // behind, they would call into a destroyed screen.
    if (ViewModel) ViewModel->RemoveListeners(this);
    if (_listening) {
        if (HideEndRoundPlayAgainSignal)
            HideEndRoundPlayAgainSignal->UnRegister(this, &EndRoundRewardsMenu::OnHideEndRoundPlayAgain);
        if (EmojiMessageReceivedSignal)
            EmojiMessageReceivedSignal->UnRegister(this, &EndRoundRewardsMenu::OnEmojiMessageReceived);
        if (PartyInviteAccepted)
            PartyInviteAccepted->UnRegister(this, &EndRoundRewardsMenu::OnInviteAccepted);
        _listening = false;
    }
    MenuView::OnDestroy();
}

void EndRoundRewardsMenu::OnMenuActive() {
    MenuView::OnMenuActive();
    if (EndRoundActiveSignal) EndRoundActiveSignal->Fire();
    if (EndRoundChat* chat = Chat()) chat->Show(true);
    // Borrowed from the view model, and needed before Populate, which decides the whole layout
    // from it.
    _roundStats = ViewModel ? ViewModel->RoundEndStats() : nullptr;
    // Cleared on each opening, so members can be announced again after another round.
    _notifiedPartyMembers.clear();
    Populate();
}

void EndRoundRewardsMenu::OnMenuTransitionOut() {
    if (EndRoundChat* chat = Chat()) chat->Show(false);
    // Reset on the way out and not in Populate, so that a hide signal arriving before the screen
    // opens still counts when it does.
    _hidePlayAgainButton = false;
    _awaitingPilot = false;
    // A reveal left running would go on animating and bring in the buttons of a screen that has
    // closed.
    if (_reveal) {
        StopCoroutine(*_reveal);
        _reveal.reset();
    }
}

void EndRoundRewardsMenu::SetPlayAgainText(const std::string& term, const std::string& suffix) {
    if (_playAgainText != nullptr) _playAgainText->SetText(Translate(term) + suffix);
}

void EndRoundRewardsMenu::Populate() {
    _isWaitingForUserInput = false;
    // Custom games, a missing record and an Invalid result all count as having no round results,
    // which leads to the scoreboard alone.
    _hasRoundResults = ViewModel && !ViewModel->IsCustom() && _roundStats != nullptr &&
                       _roundStats->RoundResult != online::RoundResult::Invalid;
    _hasScoreboard = ScoreboardData && ScoreboardData->Config && ScoreboardData->Players;
    // Switching makes sense only when both layouts have something to show.
    Shown(_layoutToggleButton, _hasRoundResults && _hasScoreboard);
    Shown(_playAgainButton, _hasRoundResults && !_hidePlayAgainButton);
    // Offline there are no round results: the local game's own start plays again.
    Shown(_localPlayAgain, !_hasRoundResults && _localPlayAgain != nullptr && !_localPlayAgain->Online() &&
                               !_hidePlayAgainButton);
    SetPlayAgainText("endround.playagain");
    if (_playAgainSlider != nullptr) _playAgainSlider->SetValueWithoutNotify(0.0f);
    SetContinueButtonsInteractable(true);
    _isWaitingForUserInput = false;
    _leftForSquad = false;
    Interactable(_emojiMenuButton, true);
    Shown(_emojiMenu, false);

    // The countdown is for players matching without a party, after a round whose LastWave is 0. A
    // round that recorded a wave leaves the choice to the player.
    _autoMatchmaking = _hasRoundResults && _hasScoreboard && MatcherService &&
                       !MatcherService->IsMatchingWithParty() && _roundStats->LastWave == 0;
    // No elapsed second equals -1, so the first Tick writes the timer even at 0.
    _lastMatchmakingTimeShown = -1;
    if (_autoMatchmaking) {
        _matchmakingTimeStart = Game();
        SetPlayAgainText("matchmaking.searching");
    }
    Shown(_cancelPlayAgainButton, _autoMatchmaking);
    Shown(_timerObject, _autoMatchmaking);

    if (_hasRoundResults) {
        PopulateRoundResults();
        PopulateOptIn();
    }
    if (_hasScoreboard) PopulateScoreboard();

    if (_hasRoundResults) {
        ShowLayout(false);
        MenuAvatarShowcase* showcase = Showcase ? Showcase() : nullptr;
        if (showcase != nullptr) {
            // Set before the request: if the pilot is reported within the call, OnPilotLoaded must
            // find the flag set and clear it, or Tick would take the pilot as still awaited.
            _awaitingPilot = true;
            _pilotRequestedAt = Game();
            // Loading may outlast the screen, so the callback holds a reference that yields null
            // once the screen is destroyed, not a bare this.
            const engine::ObjectRef<EndRoundRewardsMenu> self(this);
            // A player with no weapon known (no match player, a profile without loadouts) stands empty
            // handed.
            const std::int32_t weapon = ViewModel->LocalPlayerWeaponID();
            // A weapon id of 0 or less is passed on as -1.
            showcase->SetAvatarAndWeapon(
                ViewModel->LocalPlayerAvatarID(), weapon > 0 ? weapon : -1,
                [self](MenuAvatar&) {
                    if (EndRoundRewardsMenu* screen = self.Get()) screen->OnPilotLoaded();
                },
                nullptr, false);
        } else {
            // With no showcase there is nothing to load, so the reveal starts straight away.
            OnPilotLoaded();
        }
        // On this path the buttons come in at the end of the reveal and OnPilotLoaded fires the
        // assets signal, so the steps below must not run too.
        return;
    }
    if (_hasScoreboard) {
        ShowLayout(true);
    } else if (Log) {
        Log->LogError(
            "There is no scoreboard or round stats, the round end sequence should always have at least one "
            "of "
            "the two.");
    }
    ContinueButtonsIn();
    if (MenuAssetsLoadedSignal) MenuAssetsLoadedSignal->Fire();
}

void EndRoundRewardsMenu::PopulateRoundResults() {
    if (!ViewModel || _roundStats == nullptr) {
        if (Log) Log->LogError("Cannot populate round results");
        return;
    }
    const online::RoundEndStats& stats = *_roundStats;
    const std::int32_t valor = ViewModel->Valor();
    // The record holds only the change, so the old valor is worked back from the new: 520 now with
    // a delta of 20 started at 500.
    if (_valorView != nullptr) _valorView->Populate(stats.RoundResult, valor - stats.ValorDelta, valor);
    if (_rankView != nullptr)
        _rankView->Populate(stats.RoundResult, stats.PreviousLevelID, ViewModel->LevelID(), stats.PreviousXP,
                            ViewModel->XP(), stats.FirstWinXP, stats.SquadSizeBonusXPPercent,
                            stats.PlayAgainBonusXPPercent);
    if (_weaponRankView != nullptr)
        _weaponRankView->Populate(stats.PreviousWeaponTypes, ViewModel->WeaponTypes());
    if (_shardView != nullptr)
        _shardView->Populate(true, stats.LastWave, stats.RoundResult, ViewModel->RoundShards(),
                             ViewModel->PlayerLevelUpShards(), ViewModel->WeaponLevelUpShards(),
                             ViewModel->BountyShards(), ViewModel->DoublerBalance());
}

void EndRoundRewardsMenu::PopulateOptIn() {
    if (_optInView == nullptr) {
        if (Log) Log->LogError("Cannot populate opt-in view");
        return;
    }
    const auto players = ViewModel->OptInPlayers();
    if (!players) {
        if (Log) Log->LogError("Cannot populate opt-in view, not enough info on the players");
        return;
    }
    // The local player goes in separately from the full list so that the ordering can tell that
    // row apart.
    _optInView->Populate(OrderOptInRows(ViewModel->OptInLocalPlayer(), *players, ViewModel->IsCustom()));
    // Votes may have come in before the rows existed, so the current ones are applied at once.
    OnVotesUpdated();
}

void EndRoundRewardsMenu::PopulateScoreboard() {
    if (_scoreboardText == nullptr) {
        if (Log) Log->LogError("Cannot populate scoreboard");
        return;
    }
    // The final standings, best score first.
    std::vector<const hud::ScoreboardPlayerData*> rows;
    // Pointers are sorted instead of the player records; they lead into the shared list and are
    // not kept after this method.
    for (const auto& player : *ScoreboardData->Players) rows.push_back(&player);
    const int sort = 0;
    // The stable sort leaves players with equal scores in the order of the source.
    std::stable_sort(rows.begin(), rows.end(),
                     [sort](const auto* a, const auto* b) { return a->Column(sort) > b->Column(sort); });
    std::string text;
    for (const hud::ScoreboardPlayerData* row : rows) {
        if (!text.empty()) text += "\n";
        text += row->Name + "   " + std::to_string(row->Column(sort));
    }
    _scoreboardText->SetText(text);
}

void EndRoundRewardsMenu::ShowLayout(bool scoreboard) {
    _isScoreboardLayout = scoreboard;
    engine::ui::Display(_mainPanel, !scoreboard);
    engine::ui::Display(_scoreboardPanel, scoreboard);
    // The label names the layout the button leads to, not the one on show.
    if (_layoutToggleText != nullptr)
        _layoutToggleText->SetText(Translate(scoreboard ? "general.player" : "general.scoreboard"));
    MenuAvatarShowcase* showcase = Showcase ? Showcase() : nullptr;
    // The pilot is touched only while the screen is in view, and is hidden behind the scoreboard.
    if (showcase != nullptr && InView()) {
        showcase->SetVisible(!scoreboard);
        if (MenuAvatar* avatar = showcase->Avatar()) avatar->SetWeaponPose();
    }
}

void EndRoundRewardsMenu::PressLayoutToggle() {
    ShowLayout(!_isScoreboardLayout);
    Play(_generalButtonSound);
}

void EndRoundRewardsMenu::OnPilotLoaded() {
    // This can be reached from the load callback, from Populate and from Tick. Once the wait is
    // over and a reveal has been started, a late report is ignored; _reveal stays set after the
    // sequence ends, so that also holds for a very late one.
    if (!_awaitingPilot && _reveal) return;
    _awaitingPilot = false;
    if (MenuAssetsLoadedSignal) MenuAssetsLoadedSignal->Fire();
    if (!InView()) return;
    // The player may have switched to the scoreboard during loading, so the content is shown only
    // in the rewards layout.
    if (_contentAnimator != nullptr) _contentAnimator->SetBool("Visible", !_isScoreboardLayout);
    _reveal = StartCoroutine(RevealSequence());
    if (MenuAvatarShowcase* showcase = Showcase ? Showcase() : nullptr)
        showcase->SnapToScreenPose("EndRoundRewards", false);
    // Applied again because the earlier call in Populate came before the pilot was there to be
    // shown or posed.
    ShowLayout(_isScoreboardLayout);
}

engine::Routine EndRoundRewardsMenu::RevealSequence() {
    // The panels come one after another, each yielded routine finishing before the next begins; a
    // missing panel is passed over without a pause.
    if (_valorView != nullptr) co_yield _valorView->AnimateIn();
    if (_rankView != nullptr) co_yield _rankView->AnimateIn();
    if (_weaponRankView != nullptr) co_yield _weaponRankView->AnimateIn();
    if (_shardView != nullptr) co_yield _shardView->AnimateIn();
    co_yield SquadNews();
    // Exit has already been pressed by SquadNews, so the buttons must not come back in.
    if (_leftForSquad) co_return;
    ContinueButtonsIn();
}

engine::Routine EndRoundRewardsMenu::SquadNews() {
    if (!ViewModel) co_return;
    for (const std::string& alias : ViewModel->NewlyJoinedPartyMembers()) {
        // Those already announced are passed over without the wait, so a pause follows only a
        // toast that was shown.
        if (!_notifiedPartyMembers.insert(alias).second) continue;
        ToastJoined(alias);
        co_yield engine::WaitForSeconds{PartyMemberJoinedMessageDuration};
    }
    // The squad's requests that came meanwhile, one pop-up at a time; accepting one leaves as exit does.
    _acceptedPartyInvite = false;
    // Checked afresh on each pass, so a request that arrives while a pop-up is open gets its turn.
    // Without an opener the loop never starts.
    while (ViewModel->HasPartyResponsePopup() && OpenPartyResponse) {
        OpenPartyResponse();
        if (!AnyPopupOpen()) co_return;  // no pop-up layer: nothing to wait for
        while (AnyPopupOpen()) co_yield nullptr;
        if (_acceptedPartyInvite) {
            // Set before leaving, so that RevealSequence stops when control returns to it.
            _leftForSquad = true;
            PressExit();
            co_return;
        }
        co_yield nullptr;
    }
}

bool EndRoundRewardsMenu::AnyPopupOpen() const {
    // Without a callback no pop-up counts as open, which ends the loop in SquadNews after one try.
    return PopupOpen && PopupOpen();
}

void EndRoundRewardsMenu::OnInviteAccepted() {
    _acceptedPartyInvite = true;
}

void EndRoundRewardsMenu::OnPartyInviteReceived() {
    // Requests during the reveal are left for SquadNews, and an open pop-up is not covered by
    // another.
    if (!_isWaitingForUserInput || !Visible() || AnyPopupOpen()) return;
    if (OpenPartyResponse) OpenPartyResponse();
}

void EndRoundRewardsMenu::OnEmojiMessageReceived(online::EmojiMessageReceivedInfo info) {
    if (_optInView != nullptr) _optInView->PlayEmoji(info.EmojiID, info.PlayerID, info.UserID);
}

EndRoundChat* EndRoundRewardsMenu::Chat() {
    // Looked up on first use and then kept; while nothing is found, each call tries again.
    if (!MatchChat && FindMatchChat) MatchChat = FindMatchChat();
    return MatchChat.get();
}

void EndRoundRewardsMenu::ToggleEmojiMenu() {
    if (_emojiMenu != nullptr) _emojiMenu->SetActive(!_emojiMenu->ActiveSelf());
}

void EndRoundRewardsMenu::OnEmojiPressed(std::int32_t emojiID) {
    if (InGameAnimatedEmojiButtonPressed) InGameAnimatedEmojiButtonPressed->Fire(emojiID);
    Shown(_emojiMenu, false);
}

void EndRoundRewardsMenu::ToastJoined(const std::string& alias) {
    if (BlockingMessage)
        BlockingMessage->Display(Translate("party.joinedMessage", {alias}), PartyMemberJoinedMessageDuration);
}

void EndRoundRewardsMenu::ContinueButtonsIn() {
    if (_bottomTrayAnimator != nullptr) _bottomTrayAnimator->SetTrigger("Enter");
    // From here on joins and invites are shown as they arrive.
    _isWaitingForUserInput = true;
}

void EndRoundRewardsMenu::SetContinueButtonsInteractable(bool interactable) {
    _isWaitingForUserInput = !interactable;
    // Play again is left as it is in one case: disabling after the connection is lost, with round
    // results on show. Enabling always goes through, and the exit button follows the argument
    // either way.
    if (!(!interactable && ViewModel && !ViewModel->IsConnected() && _hasRoundResults))
        Interactable(_playAgainButton, interactable);
    Interactable(_exitButton, interactable);
}

// Also called by Tick when the countdown runs out, so it must work without a click.
void EndRoundRewardsMenu::PressPlayAgain() {
    if (_autoMatchmaking) {
        Shown(_cancelPlayAgainButton, false);
        if (MatcherService)
            MatcherService->FastForwardTimeElapsed =
                static_cast<std::int32_t>(Game() - _matchmakingTimeStart);
    }
    if (_playAgainSlider != nullptr) _playAgainSlider->SetValueWithoutNotify(0.0f);
    SetContinueButtonsInteractable(false);
    if (ViewModel) ViewModel->PlayAgain();
    // Keeps Tick from pressing again on the next frame, and switches the rematch text to waiting
    // for players.
    _sentOptIn = true;
    Play(_playAgainPressedSound);
}

void EndRoundRewardsMenu::PressCancelPlayAgain() {
    Shown(_cancelPlayAgainButton, false);
    if (_autoMatchmaking) {
        // With the flag down, Tick leaves the countdown and shows the rematch clock if there is
        // one.
        _autoMatchmaking = false;
        if (MatcherService) MatcherService->FastForwardTimeElapsed = 0;
        SetPlayAgainText("endround.playagain");
        if (_playAgainSlider != nullptr) _playAgainSlider->SetValueWithoutNotify(0.0f);
        Shown(_timerObject, false);
    }
    Play(_generalButtonSound);
}

void EndRoundRewardsMenu::PressExit() {
    SetContinueButtonsInteractable(false);
    Play(_quitPressedSound);
    // The tutorial step is reported only when play again was not hidden by the signal.
    if (!_hidePlayAgainButton && TelemetryService)
        TelemetryService->TutorialCompleted(app::FTUEStep::FinishFreePlay);
    if (MainMenuActiveSignal) MainMenuActiveSignal->Fire();
    if (ViewModel) ViewModel->ExitEndOfRound();
}

void EndRoundRewardsMenu::OnHideEndRoundPlayAgain() {
    // Remembered as well as applied, because Populate would otherwise show the buttons again.
    _hidePlayAgainButton = true;
    Shown(_playAgainButton, false);
    Shown(_localPlayAgain, false);
    if (_exitText != nullptr) _exitText->SetText(Translate("qxid.ok"));
}

void EndRoundRewardsMenu::OnVotesUpdated() {
    if (_optInView == nullptr || !Visible() || !ViewModel) return;
    // Worked out anew from the full vote map on each update, so a withdrawn Yes does not linger.
    _hasAnyoneOptedIn = false;
    const std::uint16_t local = ViewModel->LocalPlayerPlayerID();
    for (const auto& [player, vote] : ViewModel->OptInVotes()) {
        _optInView->SetOptInStatus(player, vote.Vote);
        if (vote.Vote == game::OptInVote::Yes) _hasAnyoneOptedIn = true;
        // Only the local player's own No locks the button; a No from others just marks their row.
        if (vote.Vote == game::OptInVote::No && player == local) Interactable(_playAgainButton, false);
    }
}

void EndRoundRewardsMenu::OnDisconnected() {
    if (!Visible()) return;
    Interactable(_exitButton, true);
    // The local row stays undecided by default. It turns to No only for a player matching with a
    // party who had not opted in, and who then loses the play-again button too.
    bool leaveLocalUndecided = true;
    if (MatcherService && MatcherService->IsMatchingWithParty()) {
        if (_sentOptIn) {
            SetPlayAgainText("endround.waitingforplayers");
        } else {
            SetPlayAgainText("endround.playagain");
            Interactable(_playAgainButton, false);
            if (_bottomTrayAnimator != nullptr) _bottomTrayAnimator->SetTrigger("Exit");
            leaveLocalUndecided = false;
        }
    }
    if (_optInView != nullptr) _optInView->TurnUndecidedsToNos(leaveLocalUndecided);
    Interactable(_emojiMenuButton, false);
    Shown(_emojiMenu, false);
}

void EndRoundRewardsMenu::Tick() {
    // A pilot that fails to load never reports: the reveal goes on without it, so the player is never held.
    if (_awaitingPilot) {
        MenuAvatarShowcase* showcase = Showcase ? Showcase() : nullptr;
        // Three things end the wait: no showcase, a showcase that is no longer loading, or the
        // time limit.
        if (showcase == nullptr || !showcase->Loading() || Game() - _pilotRequestedAt > PilotWaitLimit)
            OnPilotLoaded();
    }
    if (!IsActiveAndEnabled() || _playAgainText == nullptr || !_hasRoundResults) return;
    if (_autoMatchmaking) {
        const double elapsed = Game() - _matchmakingTimeStart;
        const auto whole = static_cast<int>(elapsed);
        // Tick runs each frame, but the text is set only when the whole second changes.
        if (whole != _lastMatchmakingTimeShown) {
            _lastMatchmakingTimeShown = whole;
            if (_timerText != nullptr)
                _timerText->SetText(zarvo::LUTUtility::GetMinuteAndSecondsString(whole));
        }
        // With a limit of 10, 4 seconds give 0.4. A limit of 0 or less gives exactly 1.0, which
        // fills the bar but never passes the test below, so nothing is pressed automatically.
        const double ratio =
            _startMatchmakingAtTimeElapsed > 0 ? elapsed / _startMatchmakingAtTimeElapsed : 1.0;
        if (_playAgainSlider != nullptr)
            _playAgainSlider->SetValueWithoutNotify(static_cast<float>(std::min(ratio, 1.0)));
        if (ratio > 1.0 && !_sentOptIn) PressPlayAgain();
        return;
    }
    const std::optional<float> complete = ViewModel ? ViewModel->OptInRematchingCompleteTime() : std::nullopt;
    if (!complete) return;
    // The deadline is on the real-time clock, and once it has passed the time left stays at 0.
    const double left = std::max(0.0, static_cast<double>(*complete) - Real());
    // Rounded up, so 0.2 seconds left still shows as 1 and 0 appears only at the deadline.
    const std::string time = Localization ? zarvo::UIUtilities::ToDisplayTime(
                                                static_cast<std::int32_t>(std::ceil(left)), *Localization)
                                          : "";
    SetPlayAgainText(_sentOptIn ? "endround.waitingforplayers" : "endround.playagain", " " + time);
    // The bar fills over the last five seconds: 8 left gives 0, 2 left gives 0.6 and 0 left gives
    // 1.
    if (_playAgainSlider != nullptr)
        _playAgainSlider->SetValueWithoutNotify(static_cast<float>(1.0 - std::min(1.0, left / 5.0)));
}

}  // namespace skyrend::ui
