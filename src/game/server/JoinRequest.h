#pragma once
// A client's wish to play, queued by the room until its next tick.

#include <memory>
#include <optional>

#include "data/webservices/ServerSubmitScoresPayload.h"
#include "data/webservices/ServerUserData.h"
#include "game/core/GameTeam.h"
#include "netcode/server/IServerClient.h"

namespace skyrend::game {

struct JoinRequest {
    std::shared_ptr<vireo::IServerClient> JoiningClient;
    GameTeam PreferredTeam = GameTeam::None;
    // What the client sent about itself (offline and tournament servers only).
    std::optional<data::ServerUserData> UserData;
    std::optional<data::SkillzMatchData> MatchData;

    // Same client and same team; the carried records do not count.
    friend bool operator==(const JoinRequest& a, const JoinRequest& b) noexcept {
        return a.JoiningClient == b.JoiningClient && a.PreferredTeam == b.PreferredTeam;
    }
};

}  // namespace skyrend::game
