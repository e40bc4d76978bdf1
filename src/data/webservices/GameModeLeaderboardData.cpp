/*
 * Binds the members of a ranked player to their record keys and derives the ratio and score of a
 * ranking row from its two counts.
 */
#include "data/webservices/GameModeLeaderboardData.h"

namespace skyrend::data {

void UserProfile::Describe(zarvo::TypeBuilder<UserProfile>& t) {
    using U = UserProfile;
    t.Name("UserProfile")
        .Field("rank", &U::rank)
        .Field("valor", &U::Valor)
        .Field("user_id", &U::UserID)
        .Field("clan_id", &U::ClanID)
        .Field("alias", &U::Alias)
        .Field("level_id", &U::LevelID)
        .Field("badge_id", &U::BadgeID)
        .Field("avatar_id", &U::AvatarID)
        .Field("tag", &U::Tag)
        .Field("tag_symbol", &U::TagSymbol)
        .Field("tag_color1", &U::TagColor1)
        .Field("tag_color2", &U::TagColor2)
        .Field("league_id", &U::LeagueID);
}

float GameModeRankingData::WLRatio() const {
    // Without the zero test, 0 / 0 would give NaN, which cannot be ordered.
    return GamesPlayed == 0 ? 0.0f : static_cast<float>(Wins) / static_cast<float>(GamesPlayed);
}

std::int32_t GameModeRankingData::WLScore() const {
    // Equals wins minus the other games: 7 wins in 10 games give 14 - 10 = 4.
    return 2 * Wins - GamesPlayed;
}

}  // namespace skyrend::data
