/*
 * Turns each team score change into voice lines according to the game mode. A change arrives
 * through the registered signal, OnTeamScoreChanged reads the match from the client, and
 * PlayRemaining and PlayLeadChangedAudio decide what reaches Play. PlayRemaining goes by the score
 * in the signal, while PlayLeadChangedAudio reads both teams' scores from the client.
 * _highestScore and _previousWinner carry over from one change to the next, so that a count or a
 * leader already dealt with stays silent.
 */
#include "hud/feed/KillAnnouncer.h"

#include "game/core/GameTeam.h"

namespace skyrend::hud {

using zarvo::GameModeType;

void KillAnnouncer::Initialize() {
    // Only the signal is required: without audio or client the handler is still registered, and
    // the methods check for both at each use.
    if (AudioService == nullptr) LogError("_audioService is null!");
    if (!Match) LogError("_clientService is null!");
    if (!TeamScoreChangedSignal) {
        LogError("KillAnnouncer: _teamScoreChangedSignal is null!");
        return;
    }
    if (_registered) return;
    TeamScoreChangedSignal->Register(this, &KillAnnouncer::OnTeamScoreChanged);
    _registered = true;
}

void KillAnnouncer::OnDestroy() {
    if (_registered && TeamScoreChangedSignal)
        TeamScoreChangedSignal->UnRegister(this, &KillAnnouncer::OnTeamScoreChanged);
    _registered = false;
    AudioService = nullptr;
    Match.reset();
    ZarvoBehaviour::OnDestroy();
}

void KillAnnouncer::Play(const std::shared_ptr<const app::AudioEvent>& sound) {
    if (!sound) return;
    if (Played) Played(*sound);
    if (AudioService != nullptr) AudioService->Play(sound.get(), nullptr, false);
}

void KillAnnouncer::OnTeamScoreChanged(const game::GameTeam&, const std::int32_t& score) {
    if (!Match) return;
    const online::MatchInfo info = Match->Match();
    if (!info.HasGameMode) return;
    switch (info.ModeType) {
        case GameModeType::TeamDeathmatch:
            if (!info.HasSession) return;
            PlayRemaining(score, info.GoalLimit, false);
            PlayLeadChangedAudio(info.GoalLimit);
            return;
        case GameModeType::FuelFrenzy:
            if (!info.HasSession) return;
            PlayRemaining(score, info.GoalLimit, true);
            return;
        case GameModeType::BattleBall:
            PlayLeadChangedAudio(info.GoalLimit);
            return;
        case GameModeType::Duel:
            if (!info.HasSession) return;
            // PlayLeadChangedAudio returns true even if its sound is unset; the remaining count is
            // then skipped and _highestScore is not raised by this score.
            if (!PlayLeadChangedAudio(info.GoalLimit)) PlayRemaining(score, info.GoalLimit, false);
            return;
        case GameModeType::Survival:
            return;
        default:
            LogWarning(
                "{0} called with unsupported gameMode: {1}! Make sure to implement {2}.OnTeamScoreChanged "
                "for "
                "this mode!",
                "OnTeamScoreChanged", static_cast<int>(info.ModeType), "KillAnnouncer");
    }
}

void KillAnnouncer::PlayRemaining(std::int32_t score, std::int32_t goal, bool cells) {
    if (score <= _highestScore) return;
    // Raised even when nothing plays, and shared by both teams: with a goal of 30, the first team
    // to reach 27 gets the three-left sound and the other team's 27 is silent.
    _highestScore = score;
    const auto& three = cells ? _threeCellsRemainingAudio : _threeKillsRemainingAudio;
    const auto& two = cells ? _twoCellsRemainingAudio : _twoKillsRemainingAudio;
    const auto& one = cells ? _oneCellRemainingAudio : _oneKillRemainingAudio;
    if (goal == score + 3 && three) {
        Play(three);
    } else if (goal == score + 2 && two) {
        Play(two);
    } else if (goal == score + 1 && one) {
        Play(one);
    }
}

bool KillAnnouncer::PlayLeadChangedAudio(std::int32_t modeGoal) {
    if (!Match) return false;
    const std::optional<game::GameTeam> local = Match->Match().LocalPlayerTeam;
    if (!local) return false;
    const RoundScores scores = RoundScoresOf(Match.get());
    const std::int32_t s1 = scores.TeamOneScore;
    const std::int32_t s2 = scores.TeamTwoScore;
    if (s1 == 0 && s2 == 0) return false;
    if (s1 == s2) {
        if (modeGoal > GoalLimitToAnnounceTies) return false;
        Play(_leadTiedAudio);
        return true;
    }
    const game::GameTeam leader = s1 > s2 ? game::GameTeam::Team1 : game::GameTeam::Team2;
    // A tie leaves _previousWinner as it was, so Team1 going 5-4, 5-5, 6-5 is announced as leader
    // once. The initial None lets the first lead through.
    if (leader == _previousWinner) return false;
    Play(game::GameTeamExtensions::Compare(*local, leader) ? _leadTakenAudio : _leadLostAudio);
    _previousWinner = leader;
    return true;
}

}  // namespace skyrend::hud
