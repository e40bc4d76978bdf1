/*
 * Keeps one player's record through a match: identity, statistics, streaks, perks, loadouts and
 * the entity under control. GetEntityState packs that record for one client, and SetEntityState
 * unpacks it on the receiving side, running InitPlayer when the first state arrives. Local input
 * goes from OnClientUpdate to the controlled entity, while OnServerUpdate tidies the combat lists
 * and settles consecutive kills. Other players and entities are held as references that may stop
 * resolving, so code that follows one has to cope with null. The record is reusable: Reset empties
 * it before another player takes it over.
 */
#include "game/entities/PlayerEntity.h"

#include <algorithm>

#include "game/core/IInputController.h"
#include "game/core/SkyrendGameCore.h"
#include "game/entities/IPawn.h"
#include "game/entities/IPlayableEntity.h"
#include "game/modes/IGameMode.h"

namespace skyrend::game {

namespace {

// A function-local static, so callers can return or hold a reference to it without lifetime
// concerns.
const LoadoutInfo& EmptyLoadout() {
    static const LoadoutInfo empty;
    return empty;
}

// A missing weapon becomes ID 0, so an empty slot still has a value in the network state.
std::uint16_t WeaponIDOf(const WeaponRef& weapon) {
    return weapon ? static_cast<std::uint16_t>(weapon->ID) : std::uint16_t{0};
}
std::uint16_t UpgradeLevelOf(const WeaponRef& weapon) {
    return weapon ? static_cast<std::uint16_t>(weapon->UpgradeLevelID) : std::uint16_t{0};
}

// Erases the entries whose reference no longer resolves and keeps the order of the rest, which
// matters for the newest-first killer list.
template <class Entry, class Resolve>
void PruneUnresolved(std::vector<Entry>& entries, Resolve resolve) {
    // Walks from the back so that an erase shifts only entries already visited. With three entries
    // it visits 2, 1, 0; with none, the test fails at once and the unsigned index is never used.
    for (std::size_t i = entries.size(); i-- > 0;) {
        if (resolve(entries[i]) == nullptr) entries.erase(entries.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

}  // namespace

// Null when there is no game core as well as when the core has no mode, so callers need to test
// just one pointer.
IGameMode* PlayerEntity::Mode() const {
    SkyrendGameCore* core = GameInstance();
    return core != nullptr ? core->GameMode() : nullptr;
}

// ---- lifecycle ----

void PlayerEntity::OnStart() {
    LogicalEntity::OnStart();
    _damagerList.clear();
    _victims.clear();
    _kills.clear();
    _recentKillers.clear();
    // Makes the next SetEntityState run InitPlayer again.
    _isInitialized = false;
}

// Fills in identity and starts the clocks. The server may pass an owning client; a null one makes
// IsOwner true on the server. SetEntityState calls this with values it has just stored, so
// repeating those assignments changes nothing.
void PlayerEntity::InitPlayer(const std::string& name, std::uint16_t id, std::int32_t avatarID,
                              std::int32_t jetpackID, std::int32_t userID, GameTeam preferredTeam,
                              const vireo::IServerClient* ownerClient) {
    SkyrendGameCore* core = GameInstance();
    const IGameMode* mode = Mode();
    PlayerName = name;
    // The fallback name is for the client side only, and not in PvE, where an empty name stays
    // empty.
    if (!IsServer() && (mode == nullptr || !mode->IsPvE()) && PlayerName.empty() && core != nullptr) {
        PlayerName = core->UnnamedPlayerName;
    }
    PlayerID = id;
    UserID = userID;
    OwnerClient = ownerClient;
    SetAvatarID(avatarID);
    JetpackID = jetpackID;
    Team = preferredTeam;
    SelectedLoadoutIndex = 0;
    // The survival loadout is preselected only for a player with an owning client; others in PvE
    // stay on index 0.
    if (ownerClient != nullptr && mode != nullptr && mode->IsPvE())
        SelectedLoadoutIndex = SurvivalLoadoutIndex;
    _timeLastInput = Now();
    if (core != nullptr) core->RegisterPlayer(*this);
    // The starting team is assigned directly rather than through SwitchTeam, so it does not count
    // as a team change.
    _timeLastChangeTeam = NeverTime;
    _isInitialized = true;
    TimeStartedPlaying = Now();
}

void PlayerEntity::OnDespawn() {
    LogicalEntity::OnDespawn();
    // Counterpart of the RegisterPlayer call in InitPlayer; the core may already be gone at this
    // point.
    if (SkyrendGameCore* core = GameInstance()) core->UnregisterPlayer(*this);
}

// Returns the record to its unused condition. ResetStats comes first because it releases the
// bounty target through SetBountyTarget, which lowers the target's NumAssassins; clearing
// _bountyTarget before that would leave the count too high.
void PlayerEntity::Reset() {
    ResetStats();
    Loadouts.clear();
    Team = GameTeam::None;
    PartyCode.clear();
    SelectedLoadoutIndex = 0;
    BountyScheduledTime = 0.0;
    BountyResultValue.reset();
    BountyTargetExpireTime = 0.0;
    WaitingToAssignBounty = false;
    RoundChallengeProgresses.clear();
    OwnerClient = nullptr;
    _isSurvivalWeaponOverridden = false;
    _survivalOriginalWeapon = nullptr;
    DisconnectCount = 0;
    TimeLastDisconnected = 0.0;
    LastTimePassAward = 0.0;
    LastTimePickupAward = 0.0;
    _bountyTarget = {};
    // Tells the controlled entity that control has ended before the remaining fields are wiped.
    EndControl();
    // Everything else too: a reused record must not carry the last player's identity into a new match.
    static_cast<PlayerEntityFields&>(*this) = PlayerEntityFields{};
    // The assignment above reaches only the PlayerEntityFields part of the object, so the members
    // from here on are cleared one by one.
    _isOwner = false;
    _timeLastInput = 0.0;
    _timeLastChangeTeam = NeverTime;
    _isInitialized = false;
    _avatarID = 0;
    _avatarType = nullptr;
    _avatarRow = nullptr;
    // Must go together with _avatarType. If the old key survived, the next player with the same
    // avatar would match it in SetAvatarID and return early with no type.
    _avatarLookup.reset();
    _absentPerk.reset();
    _lastDamageTime = 0.0;
    LogicalEntity::Reset();
}

// Clears the statistics of a whole match but leaves identity, team and loadouts alone. Compare
// ResetStatsRound, which keeps the running totals.
void PlayerEntity::ResetStats() {
    HasDiedThisRound = false;
    IsOnKillSpree = false;
    MedalsEarned = 0;
    TotalShotsFired = 0;
    TotalHits = 0;
    Kills = Deaths = Suicides = Assists = 0;
    KillStreak = AssistStreak = BestKillSpree = 0;
    Score = WaveScore = 0;
    Captures = Grabs = Drops = 0;
    DamageDealt = 0;
    PerkCharge = 0;
    _consecutiveKillCount = 0;
    ConsecutiveSuicides = ConsecutiveDeaths = 0;
    _usedLoadoutIndexes.clear();
    _perkEndTime = NeverTime;
    _lastKillTime = NeverTime;
    // Reset can reach this without an engine, in which case the start time is left as it is.
    if (Engine() != nullptr) TimeStartedPlaying = Now();
    // Players that are not human keep their ready flag.
    if (IsHuman()) _isReady = false;
    _nemesis = {};
    GodMode = false;
    QuadDamage = false;
    // Goes through the setter so that the former target's assassin count is lowered as well.
    SetBountyTarget(nullptr);
    _damagerList.clear();
    _kills.clear();
    _victims.clear();
    _recentKillers.clear();
}

// Appends one progress record per challenge and skips null entries. A missing list is logged as an
// error, while an empty one simply adds nothing. Existing records stay, so the list has to be
// emptied, as Reset does, before a new set is loaded.
void PlayerEntity::InitChallenges(
    const std::optional<std::vector<std::shared_ptr<data::Challenge>>>& challenges) {
    if (!challenges) {
        if (zarvo::IZarvoLog* logger = Logger()) logger->LogError("User challenges is null!");
        return;
    }
    for (const std::shared_ptr<data::Challenge>& challenge : *challenges) {
        if (challenge) RoundChallengeProgresses.push_back(RoundChallengeProgress::From(*challenge));
    }
}

// Clears what belongs to a single round: streaks, perk charge, used loadouts and the combat lists.
// Totals such as Kills and Score, the best spree, the nemesis and the bounty target carry over.
void PlayerEntity::ResetStatsRound() {
    HasDiedThisRound = false;
    IsOnKillSpree = false;
    PerkCharge = 0;
    _consecutiveKillCount = 0;
    KillStreak = AssistStreak = 0;
    ConsecutiveSuicides = ConsecutiveDeaths = 0;
    _usedLoadoutIndexes.clear();
    _perkEndTime = NeverTime;
    _lastKillTime = NeverTime;
    _damagerList.clear();
    _kills.clear();
    _victims.clear();
    _recentKillers.clear();
}

void PlayerEntity::OnLeftGame() {
    if (!IsServer()) return;
    if (IPawn* pawn = ControlledPawn()) {
        // Has to precede EndControl, which clears the reference through which the pawn is found.
        pawn->DropFuelCells();
        EndControl();
    }
}

// Takes over another record's statistics and combat history. Name, IDs, team and owning client are
// not copied, so this player keeps its own identity.
void PlayerEntity::CopyFrom(const PlayerEntity& other, bool copyLoadouts) {
    BountyResultValue = other.BountyResultValue;
    NumAssassins = other.NumAssassins;
    Valor = other.Valor;
    MedalsEarned = other.MedalsEarned;
    _consecutiveKillCount = other._consecutiveKillCount;
    _lastKillTime = other._lastKillTime;
    _kills = other._kills;
    _victims = other._victims;
    _damagerList = other._damagerList;
    _nemesis = other._nemesis;
    _recentKillers = other._recentKillers;
    IsOnKillSpree = other.IsOnKillSpree;
    BestKillSpree = other.BestKillSpree;
    AssistStreak = other.AssistStreak;
    KillStreak = other.KillStreak;
    _perkEndTime = other._perkEndTime;
    PerkCharge = other.PerkCharge;
    TimeStartedPlaying = other.TimeStartedPlaying;
    ConsecutiveSuicides = other.ConsecutiveSuicides;
    ConsecutiveDeaths = other.ConsecutiveDeaths;
    Captures = other.Captures;
    Grabs = other.Grabs;
    Drops = other.Drops;
    Score = other.Score;
    Assists = other.Assists;
    Deaths = other.Deaths;
    Suicides = other.Suicides;
    Kills = other.Kills;
    TotalShotsFired = other.TotalShotsFired;
    TotalHits = other.TotalHits;
    PartyCode = other.PartyCode;
    DisconnectCount = other.DisconnectCount;
    TimeLastDisconnected = other.TimeLastDisconnected;
    // Without copyLoadouts, this player also keeps its own weapons, perks, avatar and jetpack.
    if (!copyLoadouts) return;
    Loadouts = other.Loadouts;
    EquippedPerk = other.EquippedPerk;
    Perk1ID = other.Perk1ID;
    Perk2ID = other.Perk2ID;
    Perk3ID = other.Perk3ID;
    // Uses the setter rather than copying the ID, so that the avatar type is resolved for this
    // record too.
    SetAvatarID(other._avatarID);
    JetpackID = other.JetpackID;
}

// ---- control ----

void PlayerEntity::Control(vireo::GameEntity* entity) {
    // The reference is stored before the callback, so an entity that asks for the player's
    // controlled entity during OnControlBegin finds itself. A previously controlled entity is not
    // notified here; EndControl does that.
    _controlledEntity = vireo::GameEntityReference<vireo::GameEntity>(entity);
    if (auto* playable = dynamic_cast<IPlayableEntity*>(entity)) playable->OnControlBegin(*this);
}

// Notifies first and clears second, so the reference still resolves during OnControlEnd. Calling
// it with nothing under control does nothing.
void PlayerEntity::EndControl() {
    if (IPlayableEntity* playable = ControlledPlayable()) playable->OnControlEnd(*this);
    _controlledEntity = {};
}

// Through the entity's kind cache: asked on every update of every player.
IPlayableEntity* PlayerEntity::ControlledPlayable() const {
    vireo::GameEntity* controlled = _controlledEntity.Get();
    return controlled != nullptr ? controlled->As<IPlayableEntity>() : nullptr;
}

IPawn* PlayerEntity::ControlledPawn() const {
    vireo::GameEntity* controlled = _controlledEntity.Get();
    return controlled != nullptr ? controlled->As<IPawn>() : nullptr;
}

// On the server, a player without an owning client belongs to the server itself. On a client, the
// answer is the flag from the last received state.
bool PlayerEntity::IsOwner() const {
    return IsServer() ? OwnerClient == nullptr : _isOwner;
}

// Gives the device's input only while the mode is in a gameplay state. Otherwise it returns a
// default input, so OnClientUpdate keeps feeding the controlled entity, but with neutral values.
PlayerInputState PlayerEntity::GetInput() const {
    SkyrendGameCore* core = GameInstance();
    const IGameMode* mode = Mode();
    if (core != nullptr && core->InputDevice() != nullptr && mode != nullptr &&
        GameStateExtensions::IsGameplay(mode->State())) {
        return core->InputDevice()->CurrentInput();
    }
    return PlayerInputState{};
}

void PlayerEntity::OnClientUpdate(float dt) {
    LogicalEntity::OnClientUpdate(dt);
    if (!IsOwner()) return;
    if (IPlayableEntity* playable = ControlledPlayable()) playable->ProcessInput(GetInput(), dt);
}

// Drops list entries for players that no longer resolve, then asks the rules whether the current
// run of kills is due for an award.
void PlayerEntity::OnServerUpdate(float dt) {
    LogicalEntity::OnServerUpdate(dt);
    PruneUnresolved(_damagerList, [](const DamagerInfo& d) { return d.Player.Get(); });
    PruneUnresolved(_victims, [](const VictimEntry& v) { return v.Victim.Get(); });
    PruneUnresolved(_recentKillers, [](const PlayerRef& k) { return k.Get(); });
    SkyrendGameCore* core = GameInstance();
    if (_consecutiveKillCount > 0 && core != nullptr &&
        core->Rules().CheckAndAwardConsecutiveKills(*this, _consecutiveKillCount, _lastKillTime)) {
        // Cleared only once the rules report an award; until then the count stays and is offered
        // again on the next update.
        _consecutiveKillCount = 0;
    }
}

// ---- derived values ----

float PlayerEntity::Accuracy() const noexcept {
    // The zero test avoids a division by zero before the first shot. As an example, 3 hits from 12
    // shots give 0.25.
    return TotalShotsFired == 0 ? 0.0f : static_cast<float>(TotalHits) / static_cast<float>(TotalShotsFired);
}
// Seconds since the last TouchInputIdle, or since InitPlayer if there has been none.
float PlayerEntity::TimeIdle() const {
    return static_cast<float>(Now() - _timeLastInput);
}
float PlayerEntity::TimePlaying() const {
    return static_cast<float>(Now() - TimeStartedPlaying);
}
float PlayerEntity::TimeSinceLastChangedTeam() const {
    return static_cast<float>(Now() - _timeLastChangeTeam);
}

// Upgraded stats apply only in PvE; in other modes, or without a mode, the base-stats type is
// returned. The null test has to come first because the last line dereferences the type.
std::shared_ptr<const data::AvatarType> PlayerEntity::AvatarType() const {
    const IGameMode* mode = Mode();
    if (!_avatarType || (mode != nullptr && mode->IsPvE())) return _avatarType;
    return _avatarType->BaseStatsAvatarType();
}

// Resolves the avatar's type with its upgrades and remembers the lookup, since SetEntityState
// calls this for every received state. The ID is stored even when nothing can be resolved.
void PlayerEntity::SetAvatarID(std::int32_t avatarID) {
    _avatarID = avatarID;
    SkyrendGameCore* core = GameInstance();
    // An ID below 1 or a missing core leaves the previously resolved type in place.
    if (avatarID < 1 || core == nullptr) return;
    const data::IDataService& data = core->GameData();
    // The key covers everything the result depends on: the avatar, the upgrade level and the
    // revision of the game data.
    const AvatarLookup lookup{avatarID, AvatarTypeUpgradeLevelID, data.Revision()};
    if (_avatarLookup == lookup) return;
    // Stored before the result is known, so an avatar missing from the data is not searched for
    // again until part of the key changes.
    _avatarLookup = lookup;
    std::shared_ptr<const data::Avatar> avatar = data.GetAvatar(avatarID);
    // A newer Configure replaces every row, so the same avatar row still names the same type.
    if (avatar && avatar == _avatarRow && _avatarType && _avatarTypeLevel == AvatarTypeUpgradeLevelID) return;
    const std::shared_ptr<const data::AvatarType> type =
        avatar ? data.GetAvatarType(avatar->AvatarTypeID) : nullptr;
    // An unknown avatar or type ends as null here, replacing whatever type was held before.
    _avatarType = type ? type->ApplyUpgrades(AvatarTypeUpgradeLevelID) : nullptr;
    _avatarRow = std::move(avatar);
    _avatarTypeLevel = AvatarTypeUpgradeLevelID;
}

bool PlayerEntity::IsIgnited() const {
    const IPawn* pawn = ControlledPawn();
    return pawn != nullptr && pawn->IsBurning();
}

// Counts the registered players who share this party code. Without a code the answer is 1, because
// players with empty codes would otherwise all match each other.
std::int32_t PlayerEntity::PartySize() const {
    SkyrendGameCore* core = GameInstance();
    if (PartyCode.empty() || core == nullptr) return 1;
    return static_cast<std::int32_t>(
        std::count_if(core->Players().begin(), core->Players().end(),
                      [&](const PlayerEntity* p) { return p->PartyCode == PartyCode; }));
}

// Keeps NumAssassins equal on each side of a change: the old target loses one and the new one
// gains one. Setting the same target again lowers and raises the same counter, leaving it
// unchanged, and null just releases the old target.
void PlayerEntity::SetBountyTarget(PlayerEntity* target) {
    if (PlayerEntity* old = _bountyTarget.Get()) --old->NumAssassins;
    _bountyTarget = PlayerRef(target);
    if (target != nullptr) ++target->NumAssassins;
}

// ---- input and team ----

void PlayerEntity::TouchInputIdle() {
    _timeLastInput = Now();
}

void PlayerEntity::SwitchTeam(GameTeam team) {
    Team = team;
    _timeLastChangeTeam = Now();
}

// No other player counts as no match.
bool PlayerEntity::CompareTeam(const PlayerEntity* other) const noexcept {
    return other != nullptr && GameTeamExtensions::Compare(Team, other->Team);
}
bool PlayerEntity::CompareTeam(GameTeam team) const noexcept {
    return GameTeamExtensions::Compare(Team, team);
}

// ---- counters ----

void PlayerEntity::AddKill(PlayerEntity&) {
    // Counts the kill and ends any run of deaths or suicides. The victim itself is not used here;
    // UpdateKillList and UpdateVictimList record who was involved.
    ++Kills;
    ++_consecutiveKillCount;
    const IGameMode* mode = Mode();
    if (mode == nullptr || !mode->IsPvE()) ++KillStreak;  // the survival mode (the PvE mode) keeps no streak
    // Must follow the streak increment, otherwise the best spree would lag one kill behind.
    BestKillSpree = std::max(BestKillSpree, KillStreak);
    ConsecutiveDeaths = 0;
    ConsecutiveSuicides = 0;
    _lastKillTime = Now();
    AddPerkCharge(1);
}

// The kill streak is not touched here; ClearKillList and the stat resets set it to zero. The run
// of deaths lasts until the next AddKill or a reset.
void PlayerEntity::AddDeath() {
    ++Deaths;
    ++ConsecutiveDeaths;
}

void PlayerEntity::AddAssist() {
    ++Assists;
    ++AssistStreak;
}

void PlayerEntity::AddSuicide() {
    ++Suicides;
    ++ConsecutiveSuicides;
}

// Keeps one entry per pair of player and weapon. Two hits with the same weapon leave one entry
// with the later time, while a hit with a second weapon adds another. Damage without an instigator
// is ignored and does not move _lastDamageTime.
void PlayerEntity::UpdateDamageList(PlayerEntity* instigator, WeaponRef weapon) {
    if (instigator == nullptr) return;
    const double now = Now();
    const auto found = std::find_if(_damagerList.begin(), _damagerList.end(), [&](const DamagerInfo& d) {
        return d.Player.Get() == instigator && d.Weapon == weapon;
    });
    if (found == _damagerList.end()) {
        _damagerList.push_back({PlayerRef(instigator), std::move(weapon), now});
    } else {
        found->DamageTime = now;
    }
    _lastDamageTime = now;
}

void PlayerEntity::UpdateVictimList(PlayerEntity& victim) {
    const auto found = std::find_if(_victims.begin(), _victims.end(),
                                    [&](const VictimEntry& v) { return v.Victim.Get() == &victim; });
    if (found == _victims.end()) {
        _victims.push_back({PlayerRef(&victim), Now()});
    } else {
        found->Time = Now();
    }
}

// Keeps one entry per victim. A repeated kill refreshes only the time, so the entry retains the
// weapon recorded first.
void PlayerEntity::UpdateKillList(PlayerEntity& victim) {
    const auto found = std::find_if(_kills.begin(), _kills.end(),
                                    [&](const KillEntry& k) { return k.Victim.Get() == &victim; });
    if (found != _kills.end()) {
        found->Time = Now();
        return;
    }
    const IPawn* pawn = ControlledPawn();
    // The weapon is whatever the pawn has equipped at this moment, or null when no pawn is under
    // control.
    _kills.push_back({PlayerRef(&victim), pawn != nullptr ? pawn->EquippedWeapon() : nullptr, Now()});
}

// Newest first, and the same killer may appear several times. Since each call adds one entry,
// removing one from the back is enough to hold the limit.
void PlayerEntity::UpdateRecentKillersList(PlayerEntity& killer) {
    _recentKillers.insert(_recentKillers.begin(), PlayerRef(&killer));
    if (_recentKillers.size() > MaxRecentKillers) _recentKillers.pop_back();
}

// Appends to out without clearing it. The window includes its edge: at time 100 with 5 seconds, an
// entry stamped 95 is still returned. References are tested here because entries can go stale
// between prunings.
void PlayerEntity::GetDamagers(std::vector<DamagerInfo>& out, double seconds) const {
    const double since = Now() - seconds;
    for (const DamagerInfo& d : _damagerList) {
        if (d.Player.Get() != nullptr && d.DamageTime >= since) out.push_back(d);
    }
}

void PlayerEntity::GetVictims(std::vector<PlayerEntity*>& out, double seconds) const {
    const double since = Now() - seconds;
    for (const VictimEntry& v : _victims) {
        PlayerEntity* victim = v.Victim.Get();
        if (victim != nullptr && v.Time >= since) out.push_back(victim);
    }
}

void PlayerEntity::GetKills(std::vector<PlayerKillInfo>& out, double seconds) const {
    const double since = Now() - seconds;
    for (const KillEntry& k : _kills) {
        if (k.Victim.Get() != nullptr && k.Time >= since) out.push_back({k.Victim, k.Weapon});
    }
}

// Has no time window; the result runs from the latest killer to the oldest, skipping those that no
// longer resolve.
void PlayerEntity::GetRecentKillers(std::vector<PlayerEntity*>& out) const {
    for (const PlayerRef& killer : _recentKillers) {
        if (PlayerEntity* resolved = killer.Get()) out.push_back(resolved);
    }
}

void PlayerEntity::ClearDamageList() {
    _damagerList.clear();
}
void PlayerEntity::ClearVictimList() {
    _victims.clear();
}
void PlayerEntity::ClearRecentKillers() {
    _recentKillers.clear();
}
// Also ends the kill and assist streaks, so it is more than a list clear. The consecutive-kill
// count is kept.
void PlayerEntity::ClearKillList() {
    _kills.clear();
    KillStreak = 0;
    AssistStreak = 0;
}

// Differs from the check in OnServerUpdate by passing 0.0 as the time of the last kill instead of
// the recorded one. The count is cleared only if the rules report an award.
void PlayerEntity::AwardConsecutiveKillsNow() {
    SkyrendGameCore* core = GameInstance();
    if (core != nullptr && core->Rules().CheckAndAwardConsecutiveKills(*this, _consecutiveKillCount, 0.0)) {
        _consecutiveKillCount = 0;
    }
}

// ---- perks ----

bool PlayerEntity::CanUsePerk() const {
    // One full tier of charge is the minimum, and a perk must already be equipped.
    const IGameMode* mode = Mode();
    return mode != nullptr && mode->SupportsPerks() && EquippedPerk != nullptr &&
           PerkCharge >= mode->PerkChargeTierRequirement();
}

// Spends the whole charge, whatever tier was reached, and starts the perk's duration. CanUsePerk
// has already ruled out a null EquippedPerk.
PerkRef PlayerEntity::UsePerk() {
    if (!CanUsePerk()) return nullptr;
    PerkCharge = 0;
    _perkEndTime = Now() + EquippedPerk->DurationTime;
    return EquippedPerk;
}

void PlayerEntity::AddPerkCharge(std::int32_t charge) {
    const IGameMode* mode = Mode();
    if (Engine() == nullptr || mode == nullptr || !mode->SupportsPerks()) return;
    // No charge builds up while a used perk is still running, nor beyond the third tier.
    if (_perkEndTime > Now() || IsPerkChargeFull()) return;
    PerkCharge += charge;
    // The new charge may have crossed a tier, which can change the equipped perk or cap the
    // charge.
    UpdateEquippedPerk();
}

bool PlayerEntity::IsPerkChargeFull() const {
    const IGameMode* mode = Mode();
    return mode != nullptr && mode->SupportsPerks() && PerkCharge >= 3 * mode->PerkChargeTierRequirement();
}

void PlayerEntity::ResetPerkCharge() {
    PerkCharge = 0;
    _perkEndTime = NeverTime;
    EquippedPerk = nullptr;
}

// Rounds the charge down to the last full tier. With a requirement of 5, a charge of 13 becomes 10
// and a charge of 4 becomes 0. Without a mode the requirement is 0, which brings the charge to 0.
void PlayerEntity::ResetPerkTier() {
    const IGameMode* mode = Mode();
    const std::int32_t r = mode != nullptr ? mode->PerkChargeTierRequirement() : 0;
    if (PerkCharge >= 3 * r) {
        PerkCharge = 3 * r;
    } else if (PerkCharge >= 2 * r) {
        PerkCharge = 2 * r;
    } else if (PerkCharge >= r) {
        PerkCharge = r;
    } else {
        PerkCharge = 0;
    }
}

void PlayerEntity::ChangePerk(std::int32_t perk1, std::int32_t perk2, std::int32_t perk3) {
    Perk1ID = perk1;
    Perk2ID = perk2;
    Perk3ID = perk3;
    // The new choice can lower the charge as well, since tiers without a perk are not reachable.
    UpdateEquippedPerk();
}

// Caps the charge to the tiers this player has perks for, then equips the perk of the tier
// reached. Needs both a core and a mode; otherwise it logs and leaves everything unchanged.
void PlayerEntity::UpdateEquippedPerk() {
    SkyrendGameCore* core = GameInstance();
    const IGameMode* mode = Mode();
    if (core == nullptr || mode == nullptr) {
        if (zarvo::IZarvoLog* logger = Logger()) {
            logger->LogError("GameInstance null: {0} GameMode null: {1} GameData null: {2}", core == nullptr,
                             mode == nullptr, core == nullptr);
        }
        return;
    }
    const std::int32_t r = mode->PerkChargeTierRequirement();
    // The requirement is the divisor below, so zero must not get through.
    if (r <= 0) {
        if (zarvo::IZarvoLog* logger = Logger())
            logger->LogError("Perk charge tier requirement {0} is not positive", r);
        return;
    }
    // The caps run from the highest tier down, each working on the result of the one before. With
    // a requirement of 5 and no third perk, a charge of 12 drops to 10 and selects the second
    // perk. If the second perk is missing, the charge stops at 5 even when a third is set.
    if (PerkCharge > 3 * r) PerkCharge = 3 * r;
    if (PerkCharge > 2 * r && Perk3ID == 0) PerkCharge = 2 * r;
    if (PerkCharge > r && Perk2ID == 0) PerkCharge = r;
    const std::int32_t tier = PerkCharge / r;
    // Tiers 0 and 1 both select the first perk, so it is equipped before enough charge exists to
    // use it.
    const std::int32_t selected = tier == 2 ? Perk2ID : (tier == 3 ? Perk3ID : Perk1ID);
    if (EquippedPerk != nullptr && EquippedPerk->ID == selected) return;
    const data::IDataService& data = core->GameData();
    const std::pair<std::int32_t, std::uint64_t> lookup{selected, data.Revision()};
    // Skips a search already known to fail for this perk and data revision; a new revision makes
    // the key differ and allows another try.
    if (EquippedPerk == nullptr && _absentPerk == lookup) return;
    EquippedPerk = data.GetPerk(selected);
    if (EquippedPerk == nullptr) {
        _absentPerk = lookup;
    } else {
        _absentPerk.reset();
    }
}

// ---- loadouts ----

const LoadoutInfo& PlayerEntity::GetLoadout(std::int32_t index) const {
    // Always yields a usable reference: an invalid index is logged and answered with the first
    // loadout, or with the shared empty one if there are none. The result may point into Loadouts,
    // so it must not be kept across a change to that list.
    if (index >= 0 && index < static_cast<std::int32_t>(Loadouts.size())) return Loadouts[std::size_t(index)];
    if (zarvo::IZarvoLog* logger = Logger()) {
        logger->LogWarning(
            "Tried to retrieve invalid loadout index {0} for player {1} (userID: {2}, is human: {3})", index,
            PlayerName, UserID, IsHuman());
    }
    return Loadouts.empty() ? EmptyLoadout() : Loadouts.front();
}

// Prefers a loadout that has not been used yet. With three loadouts and 0 and 1 used, asking for 1
// selects 2. Once all are used, the requested index is taken after all. Choosing a loadout does
// not mark it as used.
void PlayerEntity::SelectLoadout(std::int32_t index) {
    const auto used = [this](std::int32_t i) {
        return std::find(_usedLoadoutIndexes.begin(), _usedLoadoutIndexes.end(), i) !=
               _usedLoadoutIndexes.end();
    };
    if (!used(index)) {
        SelectedLoadoutIndex = index;
        return;
    }
    for (std::int32_t i = 0; i < static_cast<std::int32_t>(Loadouts.size()); ++i) {
        if (!used(i)) {
            SelectedLoadoutIndex = i;
            return;
        }
    }
    SelectedLoadoutIndex = index;
}

void PlayerEntity::SelectRandomLoadout() {
    SkyrendGameCore* core = GameInstance();
    if (core == nullptr) return;
    // Passes through SelectLoadout, so a random pick that was already used moves to the first
    // unused loadout.
    SelectLoadout(core->RNG().Next(static_cast<std::int32_t>(Loadouts.size())));
}

// Searches every loadout without stopping at a hit, so with duplicates the last one wins, and a
// secondary beats a primary in the same loadout. Returns null if the weapon is not carried.
WeaponRef PlayerEntity::GetWeaponInLoadout(std::int32_t weaponID) const {
    WeaponRef found;
    for (const LoadoutInfo& loadout : Loadouts) {
        if (loadout.PrimaryWeapon && loadout.PrimaryWeapon->ID == weaponID) found = loadout.PrimaryWeapon;
        if (loadout.SecondaryWeapon && loadout.SecondaryWeapon->ID == weaponID)
            found = loadout.SecondaryWeapon;
    }
    return found;
}

std::int32_t PlayerEntity::GetWeaponUpgradeLevel(std::int32_t weaponID) const {
    const WeaponRef weapon = GetWeaponInLoadout(weaponID);
    return weapon ? weapon->UpgradeLevelID : 0;
}

// Replaces the primary weapon of the survival loadout, both in the list and on the controlled
// pawn, and keeps the secondary.
void PlayerEntity::OverrideSurvivalWeapon(WeaponRef weapon) {
    if (SurvivalLoadoutIndex >= static_cast<std::int32_t>(Loadouts.size())) {
        if (zarvo::IZarvoLog* logger = Logger()) {
            logger->LogError("Cannot override survival weapon, this player only has {0} loadouts",
                             Loadouts.size());
        }
        return;
    }
    LoadoutInfo& loadout = Loadouts[SurvivalLoadoutIndex];
    if (IPawn* pawn = ControlledPawn()) {
        // Saved only on the first override. If weapon A is replaced by B and then by C,
        // RevertSurvivalWeapon still brings back A rather than B.
        if (!_isSurvivalWeaponOverridden) _survivalOriginalWeapon = loadout.PrimaryWeapon;
        pawn->SetPrimaryWeapon(weapon);
    }
    // The weapon is moved only here, after the pawn has received it.
    loadout = LoadoutInfo{std::move(weapon), loadout.SecondaryWeapon};
    _isSurvivalWeaponOverridden = true;
}

// Does nothing unless an original weapon was saved. The saved weapon is released last because both
// the pawn and the loadout are restored from it.
void PlayerEntity::RevertSurvivalWeapon() {
    if (_survivalOriginalWeapon == nullptr) return;
    if (IPawn* pawn = ControlledPawn()) pawn->SetPrimaryWeapon(_survivalOriginalWeapon);
    if (SurvivalLoadoutIndex < static_cast<std::int32_t>(Loadouts.size())) {
        LoadoutInfo& loadout = Loadouts[SurvivalLoadoutIndex];
        loadout = LoadoutInfo{_survivalOriginalWeapon, loadout.SecondaryWeapon};
    }
    _isSurvivalWeaponOverridden = false;
    _survivalOriginalWeapon = nullptr;
}

// ---- network state ----

vireo::Pooled<PlayerEntityNetState> PlayerEntity::GetEntityState(const vireo::IServerClient* client,
                                                                 bool isInitialState) {
    // The base class supplies the pooled state, and the fields of this class are filled in on top.
    // The result depends on the client, since only the owner's copy has IsOwner set.
    vireo::Pooled<PlayerEntityNetState> state = LogicalEntity::GetEntityState(client, isInitialState);
    PlayerEntityNetState& s = *state;
    // A state requested for no particular client is marked as the owner's.
    s.IsOwner = client == nullptr || client == OwnerClient;
    s.Name = PlayerName;
    s.PlayerID = PlayerID;
    s.UserID = UserID;
    s.BadgeID = BadgeID;
    s.IsPassHolder = IsPassHolder;
    s.ClanTag = ClanTag;
    s.ClanTagSymbol = ClanSymbol;
    s.ClanTagColor1 = ClanColor1;
    s.ClanTagColor2 = ClanColor2;
    s.Rank = LevelID;
    s.Kills = static_cast<std::uint8_t>(Kills);
    s.Deaths = static_cast<std::uint8_t>(Deaths);
    s.Assists = static_cast<std::uint8_t>(Assists);
    s.Suicides = static_cast<std::uint8_t>(Suicides);
    s.Caps = static_cast<std::uint8_t>(Captures);
    s.Grabs = static_cast<std::uint32_t>(Grabs);
    s.Drops = static_cast<std::uint32_t>(Drops);
    s.DamageDealt = static_cast<std::uint32_t>(DamageDealt);
    s.Score = static_cast<std::uint16_t>(Score);
    s.Perk1ID = static_cast<std::uint8_t>(Perk1ID);
    s.Perk2ID = static_cast<std::uint8_t>(Perk2ID);
    s.Perk3ID = static_cast<std::uint8_t>(Perk3ID);
    s.PerkCharge = static_cast<std::uint8_t>(PerkCharge);
    s.SpreeCount = static_cast<std::uint8_t>(KillStreak);
    s.Team = static_cast<std::uint32_t>(Team);
    s.IsReady = IsReady();
    const vireo::GameEntity* controlled = ControlledEntity();
    // ID 0 stands for no controlled entity, and ApplyControlledEntityFromState reads it the same
    // way.
    s.ControlledEntity = controlled != nullptr ? controlled->NetworkID().Value : 0u;

    const auto count = static_cast<std::int32_t>(Loadouts.size());
    std::int32_t index = SelectedLoadoutIndex;
    if (index < 0 || index >= count) {
        // The state is written for every snapshot and client: a player left without that loadout (a client
        // that sent none) is reported once, not at the snapshot rate.
        zarvo::IZarvoLog* logger = Logger();
        if (logger != nullptr && !InvalidLoadoutIndexReported) {
            logger->LogError(
                "Selected Loadout Index of {0} is invalid for Loadout count of {1} for Player ID {2}", index,
                count, PlayerID);
            InvalidLoadoutIndexReported = true;
        }
        index = 0;
    } else {
        // A valid index re-arms the report, so a later invalid one is logged again.
        InvalidLoadoutIndexReported = false;
    }
    // The range test is still needed after the fallback to 0, because the player may have no
    // loadouts at all.
    s.WeaponID = index < count ? WeaponIDOf(Loadouts[std::size_t(index)].PrimaryWeapon) : 0;
    s.AvatarID = _avatarID;
    s.JetpackID = static_cast<std::uint8_t>(JetpackID);
    // Exactly three loadouts are written, with missing ones as zeros. Loadout i uses slot 2i for
    // its primary and 2i + 1 for its secondary, so loadout 1 fills slots 2 and 3.
    // ApplyLoadoutsFromState relies on this layout.
    for (std::size_t i = 0; i < 3; ++i) {
        const LoadoutInfo& loadout = i < Loadouts.size() ? Loadouts[i] : EmptyLoadout();
        s.LoadoutWeaponIDs[2 * i] = WeaponIDOf(loadout.PrimaryWeapon);
        s.LoadoutWeaponIDs[2 * i + 1] = WeaponIDOf(loadout.SecondaryWeapon);
        s.LoadoutUpgradeLevelIDs[2 * i] = UpgradeLevelOf(loadout.PrimaryWeapon);
        s.LoadoutUpgradeLevelIDs[2 * i + 1] = UpgradeLevelOf(loadout.SecondaryWeapon);
    }
    return state;
}

// Applies a received state. Order matters in places: the perk IDs and charge precede
// UpdateEquippedPerk, and the controlled entity is settled before the loadouts, which may hand new
// weapons to its pawn.
void PlayerEntity::SetEntityState(const PlayerEntityNetState& s, double timestamp) {
    LogicalEntity::SetEntityState(s, timestamp);
    Team = static_cast<GameTeam>(static_cast<std::uint8_t>(s.Team));
    _isReady = s.IsReady;
    UserID = s.UserID;
    BadgeID = s.BadgeID;
    IsPassHolder = s.IsPassHolder;
    if (ClanTag != s.ClanTag) ClanTag = s.ClanTag;
    ClanSymbol = s.ClanTagSymbol;
    ClanColor1 = s.ClanTagColor1;
    ClanColor2 = s.ClanTagColor2;
    LevelID = s.Rank;
    _isOwner = s.IsOwner;
    Kills = s.Kills;
    Deaths = s.Deaths;
    Assists = s.Assists;
    Suicides = s.Suicides;
    Captures = s.Caps;
    Grabs = static_cast<std::int32_t>(s.Grabs);
    Drops = static_cast<std::int32_t>(s.Drops);
    DamageDealt = static_cast<std::int32_t>(s.DamageDealt);
    Score = s.Score;
    KillStreak = s.SpreeCount;
    // The spree flag is not sent but derived from the streak: 2 kills are not yet a spree, 3 are.
    IsOnKillSpree = s.SpreeCount > 2;
    PerkCharge = s.PerkCharge;
    Perk1ID = s.Perk1ID;
    Perk2ID = s.Perk2ID;
    Perk3ID = s.Perk3ID;
    UpdateEquippedPerk();
    ApplyControlledEntityFromState(s.ControlledEntity);
    SetAvatarID(s.AvatarID);
    JetpackID = s.JetpackID;
    WeaponID = s.WeaponID;
    ApplyLoadoutsFromState(s);
    // The name and player ID are taken over only here, with the first state after OnStart or
    // Reset. UserID and Team were stored above, so passing them back keeps them.
    if (!_isInitialized) InitPlayer(s.Name, s.PlayerID, s.AvatarID, s.JetpackID, UserID, Team, OwnerClient);
}

// Moves control to the entity with this network ID. An ID that cannot be found yet leaves the
// reference empty, so the next state carrying it searches again.
void PlayerEntity::ApplyControlledEntityFromState(std::uint32_t networkID) {
    const vireo::GameEntity* current = ControlledEntity();
    // Most states repeat the same entity; returning here keeps the begin and end callbacks from
    // firing each time.
    if (current != nullptr && current->NetworkID().Value == networkID) return;
    if (IPlayableEntity* old = ControlledPlayable()) old->OnControlEnd(*this);
    vireo::GameEntity* found = networkID != 0 && Engine() != nullptr
                                   ? Engine()->FindByID(vireo::NetworkEntityID{networkID})
                                   : nullptr;
    // Runs before the reference changes, so during this callback ControlledPlayable still looks at
    // the previous entity, unlike in Control.
    if (auto* playable = dynamic_cast<IPlayableEntity*>(found)) playable->OnControlBegin(*this);
    _controlledEntity = vireo::GameEntityReference<vireo::GameEntity>(found);
}

// Rebuilds the three loadouts when the received weapon IDs differ from those held. A loadout
// lacking either weapon counts as different.
void PlayerEntity::ApplyLoadoutsFromState(const PlayerEntityNetState& s) {
    bool same = Loadouts.size() == 3;
    for (std::size_t i = 0; same && i < 3; ++i) {
        const LoadoutInfo& loadout = Loadouts[i];
        same = loadout.PrimaryWeapon && loadout.SecondaryWeapon &&
               loadout.PrimaryWeapon->ID == s.LoadoutWeaponIDs[2 * i] &&
               loadout.SecondaryWeapon->ID == s.LoadoutWeaponIDs[2 * i + 1];
    }
    SkyrendGameCore* core = GameInstance();
    if (same || core == nullptr) return;
    const data::IDataService& data = core->GameData();
    // Looks up the weapon in one slot and applies its upgrade level; an ID with no row in the game
    // data gives an empty slot.
    const auto weapon = [&](std::size_t slot) -> WeaponRef {
        const WeaponRef row = data.GetWeapon(s.LoadoutWeaponIDs[slot]);
        return row ? row->ApplyUpgrades(s.LoadoutUpgradeLevelIDs[slot]) : nullptr;
    };
    Loadouts.clear();
    for (std::size_t i = 0; i < 3; ++i) Loadouts.push_back({weapon(2 * i), weapon(2 * i + 1)});
    IPawn* pawn = ControlledPawn();
    // The pawn still holds the old weapon objects. Each is exchanged for the rebuilt one with the
    // same ID, and a weapon that is in no loadout stays as it is.
    if (pawn == nullptr || !pawn->PrimaryWeapon() || !pawn->SecondaryWeapon()) return;
    if (WeaponRef primary = GetWeaponInLoadout(pawn->PrimaryWeapon()->ID)) pawn->SetPrimaryWeapon(primary);
    if (WeaponRef secondary = GetWeaponInLoadout(pawn->SecondaryWeapon()->ID))
        pawn->SetSecondaryWeapon(secondary);
}

}  // namespace skyrend::game
