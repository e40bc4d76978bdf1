#include "ui/rewards/FinishedMatch.h"

#include "game/core/GameModeType.h"
#include "game/core/SessionEntity.h"
#include "game/core/SkyrendGameCore.h"
#include "game/entities/PlayerEntity.h"
#include "game/modes/GameModeSurvival.h"
#include "game/modes/IGameMode.h"
#include "online/client/GameSignals.h"
#include "online/client/ISkyrendClientService.h"

namespace skyrend::ui {

std::optional<FinishedMatch> ReadMatch(const online::ISkyrendClientService* client, MatchPresence& presence) {
    presence = {};
    presence.ClientService = client != nullptr;
    const game::SkyrendGameCore* core = client != nullptr ? client->GameInstance() : nullptr;
    presence.GameInstance = core != nullptr;
    const game::IGameMode* mode = core != nullptr ? core->GameMode() : nullptr;
    presence.GameMode = mode != nullptr;
    const game::PlayerEntity* local = client != nullptr ? client->LocalPlayer() : nullptr;
    presence.LocalPlayer = local != nullptr;
    presence.Players = core != nullptr;
    if (!presence.Complete()) return std::nullopt;

    FinishedMatch match;
    if (const game::SessionEntity* session = core->Session)
        match.ModeType =
            game::GameModeTypeExtensions::ToGameModeType(core->GameData().GetGameMode(session->ModeID).get());
    const auto* survival = dynamic_cast<const game::GameModeSurvival*>(mode);
    match.IsSurvival = survival != nullptr || match.ModeType == zarvo::GameModeType::Survival;
    if (survival != nullptr) match.Wave = survival->Wave;
    match.IsTeamBased = mode->IsTeamBased();
    match.IsTied = mode->IsTied();
    match.WinningTeam = mode->GetWinningTeam();
    match.LocalTeam = local->Team;
    match.Players.reserve(core->Players().size());
    for (const game::PlayerEntity* player : core->Players()) {
        if (player == nullptr) continue;
        match.Players.push_back({.Name = player->PlayerName,
                                 .UserID = player->UserID,
                                 .Team = player->Team,
                                 .Kills = player->Kills,
                                 .Score = player->Score,
                                 .AvatarID = player->AvatarID(),
                                 .WeaponID = player->WeaponID,
                                 .BadgeID = player->BadgeID,
                                 .IsPassHolder = player->IsPassHolder,
                                 .IsOwner = player == local});
    }
    return match;
}

FinishedMatchRecorder::FinishedMatchRecorder(std::shared_ptr<FinishedMatchRecord> record,
                                             std::shared_ptr<online::ISkyrendClientService> client,
                                             std::shared_ptr<online::GameStateChangedSignal> states,
                                             std::shared_ptr<online::PostJoinRoomSignal> joins)
    : _record(std::move(record)), _client(client), _states(std::move(states)), _joins(std::move(joins)) {
    if (_states) _states->Register(this, &FinishedMatchRecorder::OnGameStateChanged);
    if (_joins) _joins->Register(this, &FinishedMatchRecorder::OnJoinedRoom);
}

FinishedMatchRecorder::~FinishedMatchRecorder() {
    if (_states) _states->UnRegister(this, &FinishedMatchRecorder::OnGameStateChanged);
    if (_joins) _joins->UnRegister(this, &FinishedMatchRecorder::OnJoinedRoom);
}

void FinishedMatchRecorder::OnGameStateChanged(const game::GameState& state) {
    if (state != game::GameState::GameOver || !_record) return;
    const std::shared_ptr<online::ISkyrendClientService> client = _client.lock();
    MatchPresence presence;
    // A game over without a whole match (a spectator) keeps nothing, so the showcase reports what it lacked.
    _record->Match = ReadMatch(client.get(), presence);
}

void FinishedMatchRecorder::OnJoinedRoom() {
    if (_record) _record->Match.reset();
}

}  // namespace skyrend::ui
