#pragma once
// What a match room is built from, read out of a matchmaking server record's criteria: the room-level
// parameters, the server playlist, the session overrides and the first game mode and map.

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string_view>

#include "data/staticdata/IDataService.h"
#include "data/staticdata/Playlist.h"
#include "data/webservices/MatchmakingRecords.h"
#include "game/core/DynamicSessionParameters.h"
#include "game/core/RoomParameters.h"

namespace skyrend::game {

// A record the server cannot build a room from; the message is fit for the log.
class RoomCriteriaError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct RoomSetup {
    std::int32_t PlaylistID = 0;
    RoomParameters Parameters;
    data::Playlist ServerPlaylist;
    // None for a public room without a mutator.
    std::optional<DynamicSessionParameters> Overrides;
    std::int32_t GameModeID = 0;
    std::int32_t MapID = 0;
};

class RoomCriteria {
public:
    // A criterion's value as a 32-bit integer: 0 when missing or null; a float rounds to nearest (ties to
    // even), a bool is 0 or 1, a text must hold a whole number. RoomCriteriaError otherwise.
    static std::int32_t GetInt(const data::ServerInfo& info, std::string_view name);
    static float GetFloat(const data::ServerInfo& info, std::string_view name);
    static bool Has(const data::ServerInfo& info, std::string_view name) {
        return info.FindCriterion(name) != nullptr;
    }

    // Throws RoomCriteriaError for a record without "Playlist" or with a criterion that is not a number.
    static RoomSetup Read(const data::ServerInfo& info, const data::IDataService& data, std::int32_t tickrate,
                          bool isSkillzServer);

private:
    static DynamicSessionParameters ReadCustomOverrides(const data::ServerInfo& info);
};

}  // namespace skyrend::game
