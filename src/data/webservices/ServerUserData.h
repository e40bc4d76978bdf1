/*
 * Models the authentication reply a game server receives: the common envelope plus a list of
 * player records, each with an optional clan, loadouts and challenges. Those nested parts may be
 * absent, and absence differs from an empty list, so test them before use. The clan and the
 * challenges are held by shared pointer, so a copied player record shares them with the source.
 */
#pragma once
// What a game server learns from the backend about each joining player.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/staticdata/Challenge.h"
#include "data/webservices/Response.h"

namespace skyrend::data {

struct UserClanData {
    std::int32_t ClanID = 0;
    std::string Code;
    std::string Name;
    std::string Motto;
    std::string tag;
    std::int32_t TagSymbol = 0;
    std::int32_t TagColor1 = 0;
    std::int32_t TagColor2 = 0;
    std::int32_t MemberAmount = 0;
    std::int32_t OwnerID = 0;
    std::int32_t MinValor = 0;
    std::int64_t DateCreated = 0;
    std::int32_t LocationID = 0;
    bool CanInvite = false;
    bool IsPrivate = false;

    static void Describe(zarvo::TypeBuilder<UserClanData>& t);
};

// One weapon pair, each side with its own upgrade level.
struct UserLoadoutData {
    std::int32_t ID = 0;
    std::int32_t PrimaryID = 0;
    std::int32_t SecondaryID = 0;
    std::int32_t PrimaryUpgradeLevelID = 0;
    std::int32_t SecondaryUpgradeLevelID = 0;

    static void Describe(zarvo::TypeBuilder<UserLoadoutData>& t);
};

struct ServerUserData {
    std::int32_t IsAdmin = 0;  // a flag carried as a number
    std::int32_t UserID = 0;
    std::string Alias;
    std::int32_t LevelID = 0;
    std::int32_t XP = 0;
    std::int32_t LeagueID = 0;
    std::int32_t Valor = 0;
    std::int32_t BadgeID = 0;
    bool IsPassHolder = false;
    std::int32_t AvatarID = 0;
    std::int32_t AvatarTypeUpgradeLevelID = 0;
    std::int32_t JetID = 0;
    std::int32_t Perk1ID = 0;
    std::int32_t Perk2ID = 0;
    std::int32_t Perk3ID = 0;
    // Copying the record copies the pointer only: a change made through one copy shows in the
    // other.
    std::shared_ptr<UserClanData> Clan;  // none without a clan
    std::optional<std::vector<UserLoadoutData>> Loadout;
    bool HasBounty = false;
    std::int32_t BountyRarity = 0;
    std::int32_t BountyTime = 0;
    std::int32_t TotalGames = 0;
    std::int32_t PlayShards = 0;
    // May be absent as a whole, and its elements are pointers too, so copies of the list share the
    // Challenge objects.
    std::optional<std::vector<std::shared_ptr<Challenge>>> Challenges;
    std::optional<std::string> PartyID;  // none outside a squad

    static void Describe(zarvo::TypeBuilder<ServerUserData>& t);
};

// Success() comes from the envelope and looks at the flags and the status code, not at Data. It
// can be true while Data is absent, which is why IndexOf tests Data itself.
class ServerAuthenticateUserResponse : public Response {
public:
    std::optional<std::vector<ServerUserData>> Data;

    // Position of the first record of the user, or -1.
    int IndexOf(std::int32_t userID) const;

    static void Describe(zarvo::BuilderOf<ServerAuthenticateUserResponse> auto& t) {
        // Base<Response>() brings in the envelope's "success" and "error" next to "data". The
        // template keyword is needed because the builder's type depends on the auto parameter;
        // without it the < would be read as less-than.
        t.Name("ServerAuthenticateUserResponse")
            .template Base<Response>()
            .Field("data", &ServerAuthenticateUserResponse::Data);
    }
};

}  // namespace skyrend::data
