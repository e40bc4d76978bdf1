#pragma once
// A playlist row: player counts, ranked flag, the room configuration and the game modes it offers
// (comma-separated ids; the first is the mode the menus show).

#include <cstdint>
#include <string>

#include "data/staticdata/BaseData.h"

namespace skyrend::data {

struct Playlist : BaseAssetData {
    std::string GameModeList;
    std::int32_t ConfigID = 0;
    std::int32_t MinPlayers = 0;
    std::int32_t MaxPlayers = 0;
    std::int32_t MaxSpectators = 0;
    float BonusPercent = 0.0f;  // extra shards as a fraction
    bool IsRanked = false;
    bool IsVisible = false;

    static void Describe(zarvo::BuilderOf<Playlist> auto& t) {
        t.Name("Playlist")
            .template Base<BaseAssetData>()
            .Field("game_mode_list", &Playlist::GameModeList)
            .Field("config_id", &Playlist::ConfigID)
            .Field("min_players", &Playlist::MinPlayers)
            .Field("max_players", &Playlist::MaxPlayers)
            .Field("max_spectators", &Playlist::MaxSpectators)
            .Field("bonus_percent", &Playlist::BonusPercent)
            .Field("is_ranked", &Playlist::IsRanked)
            .Field("is_visible", &Playlist::IsVisible);
    }
};

}  // namespace skyrend::data
