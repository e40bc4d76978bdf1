#pragma once
// Kits of the players of one room: a human's from its server data (within the survival stage's upgrade cap),
// a random kit otherwise, its strength following the room's humans and its weapons dealt from two decks the
// room shares; then the match mutator and the mode may replace them. Also message 16, the switch of the
// active loadout. Room work thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "data/webservices/ServerUserData.h"
#include "game/core/StaticRows.h"

namespace vireo {
class DataReader;
class IServerClient;
}  // namespace vireo

namespace skyrend::game {

class PlayerEntity;
class SkyrendGameCore;

class RoomLoadouts {
public:
    static constexpr float BotLevelVariance = 0.5f;
    static constexpr float BotValorVariance = 0.5f;
    static constexpr std::int32_t TutorialWeapons[] = {2, 6, 21};
    static constexpr std::int32_t TutorialLevel = 5;

    using WeaponList = std::vector<WeaponRef>;
    // The server's record of the client that owns a player; none when the client is gone.
    using UserDataLookup = std::function<std::shared_ptr<const data::ServerUserData>(const PlayerEntity&)>;

    RoomLoadouts(SkyrendGameCore& game, UserDataLookup userData)
        : _game(game), _userData(std::move(userData)) {}

    bool RandomizeLoadouts() const noexcept { return _randomizeLoadouts; }
    void SetRandomizeLoadouts(bool randomize) noexcept { _randomizeLoadouts = randomize; }

    void InitLoadouts(PlayerEntity& player);
    void InitLoadouts(PlayerEntity& player, const data::ServerUserData& userData);
    void RefreshLoadouts();
    // Selects the loadout; a dead respawnable pawn respawns with it on the next update.
    void SetPlayerLoadoutAndSpawn(PlayerEntity& player, std::int32_t loadout);
    void HandleMsgSetActiveLoadout(const vireo::IServerClient& sender, vireo::DataReader& reader);

    static void FilterWeapons(const std::vector<std::shared_ptr<data::Weapon>>& src, WeaponList& dest,
                              bool isPrimary, std::int32_t levelID, std::int32_t valor,
                              const data::IDataService& data);
    // Deals the top of the deck, reshuffling it from `allWeapons` when it is empty; none without candidates.
    WeaponRef GetNextWeapon(WeaponList& weaponPool, const WeaponList& allWeapons);
    static std::int32_t GetRarityFromValor(std::int32_t valor) noexcept;
    static void SetClan(PlayerEntity& player, const data::UserClanData* clan);

    const WeaponList& PrimaryWeaponPool() const noexcept { return _primaryWeaponPool; }

private:
    void InitRandomLoadouts(PlayerEntity& player);
    // Appends `LoadoutData::Count` kits dealt from the weapons that the filter level and valor allow.
    void DealRandomKits(PlayerEntity& player, std::int32_t filterLevel, std::int32_t filterValor);
    void ApplyMatchOverrides(PlayerEntity& player);

    SkyrendGameCore& _game;
    UserDataLookup _userData;
    bool _randomizeLoadouts = false;
    WeaponList _primaryWeaponPool, _secondaryWeaponPool;
    WeaponList _tempLoadoutPrimaryWeapons, _tempLoadoutSecondaryWeapons;
};

}  // namespace skyrend::game
