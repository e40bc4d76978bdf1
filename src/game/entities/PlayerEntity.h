#pragma once
// One participant of a match (human or bot): identity, team, the entity it controls (as a rule its pawn),
// match counters, three loadouts with the selected one, three perks with the perk charge, the bounty state,
// and the short-lived lists of who damaged it and whom it hit and killed that the kill rules read. The
// server is the authority; a client keeps a replica filled from the player state. Bots derive from it.
//
// Player references are entity references: they resolve to nothing once the referenced player is gone.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "game/core/GameTeam.h"
#include "game/core/LoadoutInfo.h"
#include "game/core/StaticRows.h"
#include "game/entities/LogicalEntity.h"
#include "game/entities/PlayerInputState.h"
#include "game/entities/RoundChallengeProgress.h"
#include "game/netstate/PlayerEntityNetState.h"
#include "netcode/entities/GameEntityReference.h"

namespace skyrend::game {

class IGameMode;
class IPawn;
class IPlayableEntity;

enum class BountyLostStatus : std::uint8_t { BountyLeft = 0, BountyExpired = 1 };

struct BountyResult {
    std::int32_t UserID = 0;
    bool WonBounty = false;
    BountyLostStatus LostStatus = BountyLostStatus::BountyLeft;
};

// The plain data of a player record; a player back from its pool returns to these values.
struct PlayerEntityFields {
    // ---- identity and state ----
    // The display name (the entity's own Name is its template's).
    std::string PlayerName;
    std::uint16_t PlayerID = 0;
    std::int32_t UserID = 0;
    GameTeam Team = GameTeam::None;
    std::int32_t AvatarTypeUpgradeLevelID = 0;
    std::int32_t JetpackID = 0;
    std::vector<LoadoutInfo> Loadouts;
    std::int32_t SelectedLoadoutIndex = 0;
    std::int32_t WeaponID = 0;
    PerkRef EquippedPerk;
    std::int32_t Perk1ID = 0, Perk2ID = 0, Perk3ID = 0;
    std::int32_t LevelID = 0, BadgeID = 0;
    bool IsPassHolder = false;
    std::int32_t ClanID = 0;
    std::string ClanTag;
    std::int32_t ClanSymbol = 0, ClanColor1 = 0, ClanColor2 = 0;
    std::int32_t PlayShards = 0, Valor = 0;
    std::string PartyCode;
    // The connected client that owns this player; none for bots and on clients.
    const vireo::IServerClient* OwnerClient = nullptr;

    // ---- counters ----
    bool HasDiedThisRound = false;
    std::int32_t Kills = 0, Deaths = 0, Suicides = 0, Assists = 0;
    std::int32_t KillStreak = 0, AssistStreak = 0, BestKillSpree = 0;
    std::int32_t ConsecutiveSuicides = 0, ConsecutiveDeaths = 0;
    bool IsOnKillSpree = false;
    std::int32_t Score = 0, WaveScore = 0;
    std::int32_t Captures = 0, Grabs = 0, Drops = 0;
    std::int32_t DamageDealt = 0;
    std::int32_t PerkCharge = 0;
    std::int32_t MedalsEarned = 0, TotalShotsFired = 0, TotalHits = 0;
    double TimeStartedPlaying = 0.0;
    bool GodMode = false, QuadDamage = false, DebugFireFuelCells = false;
    double LastTimePassAward = 0.0, LastTimePickupAward = 0.0, LastTimeBombCarrierKillAward = 0.0;
    std::int32_t DisconnectCount = 0;
    double TimeLastDisconnected = 0.0;

    // ---- bounty ----
    std::optional<BountyResult> BountyResultValue;
    double BountyTargetExpireTime = 0.0;
    bool WaitingToAssignBounty = false;
    double BountyScheduledTime = 0.0;
    std::int32_t NumAssassins = 0;

    // The state writer has reported the selected loadout index as invalid; cleared once it is valid again.
    bool InvalidLoadoutIndexReported = false;

    // ---- challenges: progress gained this round, filled by the room's challenge rules ----
    std::vector<RoundChallengeProgress> RoundChallengeProgresses;
};

class PlayerEntity : public LogicalEntity<PlayerEntity, PlayerEntityNetState>, public PlayerEntityFields {
public:
    using PlayerRef = vireo::GameEntityReference<PlayerEntity>;

    struct DamagerInfo {
        PlayerRef Player;
        WeaponRef Weapon;
        double DamageTime = 0.0;
    };
    struct PlayerKillInfo {
        PlayerRef Victim;
        WeaponRef Weapon;
    };

    static constexpr std::size_t MaxRecentKillers = 5;
    static constexpr std::int32_t LoadoutCount = 3;
    static constexpr std::int32_t SurvivalLoadoutIndex = 0;
    static constexpr double NeverTime = -100.0;

    PlayerEntity* BountyTarget() const { return _bountyTarget.Get(); }
    // Moves one assassin count from the old target to the new one.
    void SetBountyTarget(PlayerEntity* target);

    // ---- virtual operations ----
    virtual bool IsHuman() const { return true; }
    virtual bool IsReady() const { return _isReady; }
    virtual void SetIsReady(bool ready) { _isReady = ready; }
    virtual PlayerInputState GetInput() const;
    // Takes control of the entity (no earlier control is ended here).
    virtual void Control(vireo::GameEntity* entity);
    virtual void EndControl();

    // ---- lifecycle ----
    void InitPlayer(const std::string& name, std::uint16_t id, std::int32_t avatarID, std::int32_t jetpackID,
                    std::int32_t userID, GameTeam preferredTeam, const vireo::IServerClient* ownerClient);
    bool IsInitialized() const noexcept { return _isInitialized; }
    void OnDespawn() override;
    void Reset() override;
    void OnLeftGame();
    void ResetStats();
    void ResetStatsRound();
    // Appends one progress entry per challenge, in order; none (logged) when the user data has no challenge
    // list.
    void InitChallenges(const std::optional<std::vector<std::shared_ptr<data::Challenge>>>& challenges);
    void CopyFrom(const PlayerEntity& other, bool copyLoadouts);

    // ---- control ----
    vireo::GameEntity* ControlledEntity() const { return _controlledEntity.Get(); }
    IPlayableEntity* ControlledPlayable() const;
    IPawn* ControlledPawn() const;
    // Server: no owning client (the server drives it). Client: the state marked it as the local player.
    bool IsOwner() const;

    // ---- derived values ----
    std::int32_t KillScore() const noexcept { return Kills - Suicides; }
    float Accuracy() const noexcept;
    float TimeIdle() const;
    float TimePlaying() const;
    float TimeSinceLastChangedTeam() const;
    std::int32_t RoundDeaths() const noexcept {
        return static_cast<std::int32_t>(_usedLoadoutIndexes.size());
    }
    const LoadoutInfo& ActiveLoadout() const { return GetLoadout(SelectedLoadoutIndex); }
    // Upgraded pilot type in PvE modes, the base-stats type otherwise.
    std::shared_ptr<const data::AvatarType> AvatarType() const;
    std::int32_t AvatarID() const noexcept { return _avatarID; }
    void SetAvatarID(std::int32_t avatarID);
    bool IsIgnited() const;
    bool IsInParty() const noexcept { return !PartyCode.empty(); }
    std::int32_t PartySize() const;
    PlayerEntity* Nemesis() const { return _nemesis.Get(); }
    void SetNemesis(PlayerEntity* nemesis) { _nemesis = PlayerRef(nemesis); }

    // ---- input and team ----
    void TouchInputIdle();
    void ShiftInputIdle(float dt) noexcept { _timeLastInput += dt; }
    void SwitchTeam(GameTeam team);
    bool CompareTeam(const PlayerEntity* other) const noexcept;
    bool CompareTeam(GameTeam team) const noexcept;

    // ---- counters ----
    void AddKill(PlayerEntity& victim);
    void AddDeath();
    void AddAssist();
    void AddSuicide();
    void AddCapture() { ++Captures; }
    void AddGrab() { ++Grabs; }
    void AddDrop() { ++Drops; }
    void UpdateDamageList(PlayerEntity* instigator, WeaponRef weapon);
    void UpdateVictimList(PlayerEntity& victim);
    void UpdateKillList(PlayerEntity& victim);
    void UpdateRecentKillersList(PlayerEntity& killer);
    void GetDamagers(std::vector<DamagerInfo>& out, double seconds) const;
    void GetVictims(std::vector<PlayerEntity*>& out, double seconds) const;
    void GetKills(std::vector<PlayerKillInfo>& out, double seconds) const;
    void GetRecentKillers(std::vector<PlayerEntity*>& out) const;
    void ClearDamageList();
    void ClearVictimList();
    void ClearRecentKillers();
    void ClearKillList();
    void AwardConsecutiveKillsNow();

    // ---- perks ----
    bool CanUsePerk() const;
    PerkRef UsePerk();
    void AddPerkCharge(std::int32_t charge);
    bool IsPerkChargeFull() const;
    void ResetPerkCharge();
    void ResetPerkTier();
    void ChangePerk(std::int32_t perk1, std::int32_t perk2, std::int32_t perk3);
    void UpdateEquippedPerk();
    double PerkEndTime() const noexcept { return _perkEndTime; }

    // ---- loadouts ----
    // An index outside the list is logged and loadout 0 answered (an empty loadout when there is none).
    const LoadoutInfo& GetLoadout(std::int32_t index) const;
    void SelectLoadout(std::int32_t index);
    void SelectRandomLoadout();
    void SetLoadoutAsUsed(std::int32_t index) { _usedLoadoutIndexes.push_back(index); }
    WeaponRef GetWeaponInLoadout(std::int32_t weaponID) const;
    std::int32_t GetWeaponUpgradeLevel(std::int32_t weaponID) const;
    void OverrideSurvivalWeapon(WeaponRef weapon);
    void RevertSurvivalWeapon();

protected:
    void OnStart() override;
    void OnServerUpdate(float dt) override;
    void OnClientUpdate(float dt) override;
    vireo::Pooled<PlayerEntityNetState> GetEntityState(const vireo::IServerClient* client,
                                                       bool isInitialState) override;
    void SetEntityState(const PlayerEntityNetState& state, double timestamp) override;

private:
    struct VictimEntry {
        PlayerRef Victim;
        double Time = 0.0;
    };
    struct KillEntry {
        PlayerRef Victim;
        WeaponRef Weapon;
        double Time = 0.0;
    };

    IGameMode* Mode() const;
    void ApplyLoadoutsFromState(const PlayerEntityNetState& state);
    void ApplyControlledEntityFromState(std::uint32_t networkID);

    bool _isOwner = false;
    PlayerRef _bountyTarget;
    vireo::GameEntityReference<vireo::GameEntity> _controlledEntity;
    std::vector<std::int32_t> _usedLoadoutIndexes;
    double _timeLastInput = 0.0;
    double _timeLastChangeTeam = NeverTime;
    double _perkEndTime = NeverTime;
    bool _isInitialized = false;
    std::vector<PlayerRef> _recentKillers;  // newest first
    PlayerRef _nemesis;
    std::vector<DamagerInfo> _damagerList;
    std::vector<VictimEntry> _victims;  // first-damage order, with the last damage time
    std::vector<KillEntry> _kills;      // first-kill order, with the last kill time
    double _lastKillTime = NeverTime;
    std::int32_t _consecutiveKillCount = 0;
    bool _isReady = false;
    std::int32_t _avatarID = 0;
    std::shared_ptr<const data::AvatarType> _avatarType;
    // The avatar row and upgrade level _avatarType was made from: the same pair makes the same type.
    std::shared_ptr<const data::Avatar> _avatarRow;
    std::int32_t _avatarTypeLevel = 0;
    // The lookup _avatarType answers: the same avatar id and level in the same revision of the static data
    // find the same rows, so a snapshot that repeats them looks nothing up.
    struct AvatarLookup {
        std::int32_t AvatarID = 0, Level = 0;
        std::uint64_t Revision = 0;
        bool operator==(const AvatarLookup&) const = default;
    };
    std::optional<AvatarLookup> _avatarLookup;
    // The perk id last found to have no row, and the revision it was looked up in.
    std::optional<std::pair<std::int32_t, std::uint64_t>> _absentPerk;
    double _lastDamageTime = 0.0;
    bool _isSurvivalWeaponOverridden = false;
    WeaponRef _survivalOriginalWeapon;
};

}  // namespace skyrend::game
