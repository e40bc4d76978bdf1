#pragma once
// Writes the server's session settings from the room parameters, the room configuration, the game mode
// record, the map, the playlist and the per-match overrides.

#include "game/core/DynamicSessionParameters.h"
#include "game/core/RoomParameters.h"
#include "game/core/StaticRows.h"

namespace skyrend::game {

class SessionEntity;

class SessionBuilder {
public:
    static constexpr float MicroWeaponForceScale = 1.4f;

    // `session` may be none until the core has spawned one; every Apply then does nothing.
    explicit SessionBuilder(SessionEntity* session = nullptr) : _session(session) {}

    SessionEntity* Session() const noexcept { return _session; }

    void ApplyServerParameters(const RoomParameters& parameters);
    void ApplyRoomConfig(const data::RoomConfig& config);
    void ApplyModeInfo(const data::GameMode& mode);
    void ApplyMapInfo(const data::Map& map);
    void ApplyPlaylist(const data::Playlist& playlist);
    void ApplyDynamicParameters(const DynamicSessionParameters& parameters);

private:
    SessionEntity* _session;
};

}  // namespace skyrend::game
