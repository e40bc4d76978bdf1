/*
 * Binds the top-level keys of the static data document to the members of StaticData, so that one
 * description covers the row tables, the regions, the statistics and the values about the document
 * itself. The element types carry their own Describe, and this one only names the member that
 * receives each part.
 */
#include "data/staticdata/StaticData.h"

namespace skyrend::data {

// Takes the concrete builder type, not a constrained template like the row types, so the body can
// live in this source file and is compiled once. Keys do not always follow the member names:
// "jets" fills JetTrails and "weaponcategories" fills WeaponTypeCategories. Words are run
// together, with underscores only in cdn_url and client_ip.
void StaticData::Describe(zarvo::TypeBuilder<StaticData>& t) {
    t.Name("StaticData")
        .Field("avatars", &StaticData::Avatars)
        .Field("avatartypes", &StaticData::AvatarTypes)
        .Field("jets", &StaticData::JetTrails)
        .Field("bots", &StaticData::Bots)
        .Field("badges", &StaticData::Badges)
        .Field("badgecategories", &StaticData::BadgeCategories)
        .Field("configs", &StaticData::Configs)
        .Field("gamemodes", &StaticData::GameModes)
        .Field("levels", &StaticData::Levels)
        .Field("maps", &StaticData::Maps)
        .Field("medals", &StaticData::Medals)
        .Field("medalcategories", &StaticData::MedalCategories)
        .Field("milestones", &StaticData::Milestones)
        .Field("mutators", &StaticData::Mutators)
        .Field("leagues", &StaticData::Leagues)
        .Field("perks", &StaticData::Perks)
        .Field("perkcategories", &StaticData::PerkCategories)
        .Field("playlists", &StaticData::Playlists)
        .Field("seasons", &StaticData::Seasons)
        .Field("seasontiers", &StaticData::SeasonTiers)
        .Field("stages", &StaticData::Stages)
        .Field("stagerewards", &StaticData::StageRewards)
        .Field("storebundles", &StaticData::StoreBundles)
        .Field("storebundlecategories", &StaticData::StoreBundleCategories)
        .Field("weapons", &StaticData::Weapons)
        .Field("weapontypes", &StaticData::WeaponTypes)
        .Field("weaponcategories", &StaticData::WeaponTypeCategories)
        .Field("weapongoals", &StaticData::WeaponGoals)
        .Field("packs", &StaticData::Packs)
        .Field("packcycles", &StaticData::PackCycles)
        .Field("cdn_url", &StaticData::CDNURL)
        .Field("regions", &StaticData::Regions)
        .Field("hash", &StaticData::Hash)
        .Field("cached", &StaticData::Cached)
        .Field("stats", &StaticData::Stats)
        .Field("client_ip", &StaticData::ClientIP)
        .Field("gameconfig", &StaticData::GameConfig);
}

}  // namespace skyrend::data
