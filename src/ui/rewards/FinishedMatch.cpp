/*
 * Copies the client's running match into plain values and keeps that copy in a shared record. The
 * recorder registers with both signals when built: a game over makes it lock the client, run
 * ReadMatch and store the result, and joining a room clears the record. Since names, teams and
 * scores are copied out row by row, a reader of the record needs neither the client nor its match
 * core to be alive.
 */
#include "ui/rewards/FinishedMatch.h"

#include "game/core/GameModeType.h"
#include "game/core/SkyrendGameCore.h"
#include "game/entities/PlayerEntity.h"
#include "game/modes/IGameMode.h"
#include "online/client/GameSignals.h"
#include "online/client/ISkyrendClientService.h"

namespace skyrend::ui {

std::optional<FinishedMatch> ReadMatch(const online::ISkyrendClientService* client, MatchPresence& presence) {
    presence = {};
    presence.ClientService = client != nullptr;
    // Each pointer is fetched only if the one it comes from exists, so a null client leaves all
    // the flags false instead of crashing here.
    const game::SkyrendGameCore* core = client != nullptr ? client->GameInstance() : nullptr;
    presence.GameInstance = core != nullptr;
    const game::IGameMode* mode = core != nullptr ? core->GameMode() : nullptr;
    presence.GameMode = mode != nullptr;
    const game::PlayerEntity* local = client != nullptr ? client->LocalPlayer() : nullptr;
    presence.LocalPlayer = local != nullptr;
    presence.Players = core != nullptr;
    // Past this check client, core and local are non-null, which the unguarded reads below rely
    // on.
    if (!presence.Complete()) return std::nullopt;

    const online::MatchInfo info = client->Match();
    FinishedMatch match;
    match.ModeType = info.ModeType;
    // A mode record of the survival type counts too, whatever mode class plays it.
    match.IsSurvival = info.IsSurvival || info.ModeType == zarvo::GameModeType::Survival;
    match.Wave = info.Wave.value_or(0);
    match.IsTeamBased = info.IsTeamBased;
    match.IsTied = info.IsTied;
    match.WinningTeam = info.WinningTeam;
    match.LocalTeam = local->Team;
    match.Players.reserve(core->Players().size());
    for (const game::PlayerEntity* player : core->Players()) {
        // Null entries are dropped, so there can be fewer rows than were reserved.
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

// The signals are held by shared_ptr so they still exist when the destructor unregisters, while
// the client is held weakly so that the recorder does not prolong its life.
FinishedMatchRecorder::FinishedMatchRecorder(std::shared_ptr<FinishedMatchRecord> record,
                                             std::shared_ptr<online::ISkyrendClientService> client,
                                             std::shared_ptr<online::GameStateChangedSignal> states,
                                             std::shared_ptr<online::PostJoinRoomSignal> joins)
    : _record(std::move(record)), _client(client), _states(std::move(states)), _joins(std::move(joins)) {
    if (_states) _states->Register(this, &FinishedMatchRecorder::OnGameStateChanged);
    if (_joins) _joins->Register(this, &FinishedMatchRecorder::OnJoinedRoom);
}

// Both signals were given this raw pointer, so it has to be withdrawn before the object goes.
FinishedMatchRecorder::~FinishedMatchRecorder() {
    if (_states) _states->UnRegister(this, &FinishedMatchRecorder::OnGameStateChanged);
    if (_joins) _joins->UnRegister(this, &FinishedMatchRecorder::OnJoinedRoom);
}

void FinishedMatchRecorder::OnGameStateChanged(const game::GameState& state) {
    if (state != game::GameState::GameOver || !_record) return;
    // If the client is already gone, the lock gives null and ReadMatch returns nothing, which also
    // replaces an older match.
    const std::shared_ptr<online::ISkyrendClientService> client = _client.lock();
    MatchPresence presence;
    // A game over without a whole match (a spectator) keeps nothing, so the showcase reports what it lacked.
    _record->Match = ReadMatch(client.get(), presence);
}

void FinishedMatchRecorder::OnJoinedRoom() {
    if (_record) _record->Match.reset();
}

}  // namespace skyrend::ui
