#pragma once
// The finished match as the end-of-round showcase reads it. The client drops its match core a moment after
// the round ends (it leaves the room), long before the menus load, so the record is taken when the round
// reaches game over and kept for the run: the mode's kind and result, and one row per player.
// FinishedMatchRecorder takes it on the game-state signal and forgets it when the next room is joined.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundation/util/GameEnums.h"
#include "game/core/GameState.h"
#include "game/core/GameTeam.h"

namespace skyrend::online {
class GameStateChangedSignal;
class PostJoinRoomSignal;
class ISkyrendClientService;
}  // namespace skyrend::online

namespace skyrend::ui {

struct FinishedPlayer {
    std::string Name;
    std::int32_t UserID = 0;
    game::GameTeam Team = game::GameTeam::None;
    std::int32_t Kills = 0;
    std::int32_t Score = 0;
    std::int32_t AvatarID = 0;
    std::int32_t WeaponID = 0;
    std::int32_t BadgeID = 0;
    bool IsPassHolder = false;
    bool IsOwner = false;  // the local player
};

struct FinishedMatch {
    zarvo::GameModeType ModeType = zarvo::GameModeType::Invalid;
    bool IsSurvival = false;  // the survival mode (or one derived from it)
    bool IsTeamBased = false;
    bool IsTied = false;
    game::GameTeam WinningTeam = game::GameTeam::None;
    std::int32_t Wave = 0;  // the survival mode's wave
    game::GameTeam LocalTeam = game::GameTeam::None;
    std::vector<FinishedPlayer> Players;  // in the match's player order
};

// Which parts of a match the client held when it was read (all true for a complete match).
struct MatchPresence {
    bool ClientService = false;
    bool GameInstance = false;
    bool GameMode = false;
    bool LocalPlayer = false;
    bool Players = false;
    bool Complete() const { return ClientService && GameInstance && GameMode && LocalPlayer && Players; }
};

// Reads the client's running match; the presence says what was missing when none is given.
std::optional<FinishedMatch> ReadMatch(const online::ISkyrendClientService* client, MatchPresence& presence);

// The last finished match of the run (none before the first game over and after a room is joined).
class FinishedMatchRecord {
public:
    std::optional<FinishedMatch> Match;
};

class FinishedMatchRecorder {
public:
    FinishedMatchRecorder(std::shared_ptr<FinishedMatchRecord> record,
                          std::shared_ptr<online::ISkyrendClientService> client,
                          std::shared_ptr<online::GameStateChangedSignal> states,
                          std::shared_ptr<online::PostJoinRoomSignal> joins);
    ~FinishedMatchRecorder();
    FinishedMatchRecorder(const FinishedMatchRecorder&) = delete;
    FinishedMatchRecorder& operator=(const FinishedMatchRecorder&) = delete;

    void OnGameStateChanged(const game::GameState& state);
    void OnJoinedRoom();

private:
    std::shared_ptr<FinishedMatchRecord> _record;
    std::weak_ptr<online::ISkyrendClientService> _client;
    std::shared_ptr<online::GameStateChangedSignal> _states;
    std::shared_ptr<online::PostJoinRoomSignal> _joins;
};

}  // namespace skyrend::ui
