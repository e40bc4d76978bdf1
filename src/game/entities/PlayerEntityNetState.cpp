/*
 * Turns a player's replicated state into wire data and back, in a full form that stands alone and
 * a delta form coded against an earlier state. The data carries no field names or tags, so a value
 * is known only by its position. Each writer therefore has a reader that takes the same fields in
 * the same order, after the base class has handled its own part. Moving or adding a field on one
 * side alone makes the reader misread what follows.
 */
#include "game/entities/PlayerEntityNetState.h"

namespace skyrend::game {

namespace {
// Four bits hold the values 0 to 15, so a larger team number does not fit the full form. Serialize
// and Deserialize must share this width.
constexpr std::int32_t TeamBits = 4;
}  // namespace

void PlayerEntityNetState::Serialize(vireo::IDataWriter& w) const {
    LogicalEntityNetState::Serialize(w);
    w.WriteVarUInt32(ControlledEntity);
    w.WriteBits(Team, TeamBits);
    // A byte carries 0 to 255, while the player record keeps its counters as 32-bit integers; a
    // count of 300 has no byte form. The same limit holds for the other byte fields below, the
    // jetpack and perk ids among them.
    w.WriteByte(Kills);
    w.WriteByte(Deaths);
    w.WriteByte(Assists);
    w.WriteVarUInt16(Score);
    w.WriteByte(Suicides);
    w.WriteByte(Caps);
    w.WriteVarUInt32(Grabs);
    w.WriteVarUInt32(Drops);
    w.WriteVarUInt32(DamageDealt);
    w.WriteVarUInt16(Valor);
    w.WriteByte(SpreeCount);
    w.WriteString(Name);
    w.WriteVarUInt16(PlayerID);
    w.WriteVarInt32(UserID);
    w.WriteVarInt32(BadgeID);
    w.WriteBool(IsPassHolder);
    w.WriteString(ClanTag);
    w.WriteVarInt32(ClanTagSymbol);
    w.WriteVarInt32(ClanTagColor1);
    w.WriteVarInt32(ClanTagColor2);
    w.WriteVarInt32(Rank);
    w.WriteVarInt32(AvatarID);
    w.WriteByte(JetpackID);
    w.WriteVarInt32(WeaponID);
    w.WriteByte(Perk1ID);
    w.WriteByte(Perk2ID);
    w.WriteByte(Perk3ID);
    w.WriteByte(PerkCharge);
    w.WriteBool(IsReady);
    // No element count is written, and the ids come as one run before the levels. The reader fills
    // as many elements as its own arrays hold, so both sides must agree on the sizes.
    for (std::uint16_t id : LoadoutWeaponIDs) w.WriteVarUInt16(id);
    for (std::uint16_t level : LoadoutUpgradeLevelIDs) w.WriteVarUInt16(level);
    w.WriteBool(IsOwner);
}

// Fields are assigned as they are read, so an error thrown part way leaves the earlier ones
// already replaced.
void PlayerEntityNetState::Deserialize(vireo::DataReader& r) {
    LogicalEntityNetState::Deserialize(r);
    ControlledEntity = r.ReadVarUInt32();
    Team = r.ReadBits(TeamBits);
    Kills = r.ReadByte();
    Deaths = r.ReadByte();
    Assists = r.ReadByte();
    Score = r.ReadVarUInt16();
    Suicides = r.ReadByte();
    Caps = r.ReadByte();
    Grabs = r.ReadVarUInt32();
    Drops = r.ReadVarUInt32();
    DamageDealt = r.ReadVarUInt32();
    Valor = r.ReadVarUInt16();
    SpreeCount = r.ReadByte();
    Name = r.ReadString();
    PlayerID = r.ReadVarUInt16();
    UserID = r.ReadVarInt32();
    BadgeID = r.ReadVarInt32();
    IsPassHolder = r.ReadBool();
    ClanTag = r.ReadString();
    ClanTagSymbol = r.ReadVarInt32();
    ClanTagColor1 = r.ReadVarInt32();
    ClanTagColor2 = r.ReadVarInt32();
    Rank = r.ReadVarInt32();
    AvatarID = r.ReadVarInt32();
    JetpackID = r.ReadByte();
    WeaponID = r.ReadVarInt32();
    Perk1ID = r.ReadByte();
    Perk2ID = r.ReadByte();
    Perk3ID = r.ReadByte();
    PerkCharge = r.ReadByte();
    IsReady = r.ReadBool();
    for (std::uint16_t& id : LoadoutWeaponIDs) id = r.ReadVarUInt16();
    for (std::uint16_t& level : LoadoutUpgradeLevelIDs) level = r.ReadVarUInt16();
    IsOwner = r.ReadBool();
}

// Codes the state against p, which must equal the state the receiver passes to ReadDelta; against
// another one the differences would yield wrong values. The closing true must also match on both
// sides.
void PlayerEntityNetState::WriteDelta(const PlayerEntityNetState& p, vireo::IDataWriter& w) const {
    LogicalEntityNetState::WriteDelta(p, w);
    w.WriteUInt32Delta(p.ControlledEntity, ControlledEntity, true);
    // Team is a 32-bit delta here instead of the 4 raw bits of the full form, so data of one form
    // cannot be read as the other.
    w.WriteUInt32Delta(p.Team, Team, true);
    w.WriteByteDelta(p.Kills, Kills);
    w.WriteByteDelta(p.Deaths, Deaths);
    w.WriteByteDelta(p.Assists, Assists);
    w.WriteUInt16Delta(p.Score, Score, true);
    w.WriteByteDelta(p.Suicides, Suicides);
    w.WriteByteDelta(p.Caps, Caps);
    w.WriteUInt32Delta(p.Grabs, Grabs, true);
    w.WriteUInt32Delta(p.Drops, Drops, true);
    w.WriteUInt32Delta(p.DamageDealt, DamageDealt, true);
    w.WriteUInt16Delta(p.Valor, Valor, true);
    w.WriteByteDelta(p.SpreeCount, SpreeCount);
    w.WriteStringDelta(p.Name, Name);
    w.WriteUInt16Delta(p.PlayerID, PlayerID, true);
    w.WriteInt32Delta(p.UserID, UserID, true);
    w.WriteInt32Delta(p.BadgeID, BadgeID, true);
    // Booleans go out as they are: a flag telling whether one changed would take as much room as
    // the value.
    w.WriteBool(IsPassHolder);
    w.WriteStringDelta(p.ClanTag, ClanTag);
    w.WriteInt32Delta(p.ClanTagSymbol, ClanTagSymbol, true);
    w.WriteInt32Delta(p.ClanTagColor1, ClanTagColor1, true);
    w.WriteInt32Delta(p.ClanTagColor2, ClanTagColor2, true);
    w.WriteInt32Delta(p.Rank, Rank, true);
    w.WriteInt32Delta(p.AvatarID, AvatarID, true);
    w.WriteByteDelta(p.JetpackID, JetpackID);
    w.WriteInt32Delta(p.WeaponID, WeaponID, true);
    w.WriteByteDelta(p.Perk1ID, Perk1ID);
    w.WriteByteDelta(p.Perk2ID, Perk2ID);
    w.WriteByteDelta(p.Perk3ID, Perk3ID);
    w.WriteByteDelta(p.PerkCharge, PerkCharge);
    w.WriteBool(IsReady);
    // Elements are paired by index, so swapping two different weapons between slots 0 and 1 counts
    // as a change in both.
    for (std::size_t i = 0; i < LoadoutWeaponIDs.size(); ++i) {
        w.WriteUInt16Delta(p.LoadoutWeaponIDs[i], LoadoutWeaponIDs[i], true);
    }
    for (std::size_t i = 0; i < LoadoutUpgradeLevelIDs.size(); ++i) {
        w.WriteUInt16Delta(p.LoadoutUpgradeLevelIDs[i], LoadoutUpgradeLevelIDs[i], true);
    }
    w.WriteBool(IsOwner);
}

// The fields here are all assigned from p and the data, so what the object held before does not
// show through.
void PlayerEntityNetState::ReadDelta(const PlayerEntityNetState& p, vireo::DataReader& r) {
    LogicalEntityNetState::ReadDelta(p, r);
    ControlledEntity = r.ReadUInt32Delta(p.ControlledEntity, true);
    Team = r.ReadUInt32Delta(p.Team, true);
    Kills = r.ReadByteDelta(p.Kills);
    Deaths = r.ReadByteDelta(p.Deaths);
    Assists = r.ReadByteDelta(p.Assists);
    Score = r.ReadUInt16Delta(p.Score, true);
    Suicides = r.ReadByteDelta(p.Suicides);
    Caps = r.ReadByteDelta(p.Caps);
    Grabs = r.ReadUInt32Delta(p.Grabs, true);
    Drops = r.ReadUInt32Delta(p.Drops, true);
    DamageDealt = r.ReadUInt32Delta(p.DamageDealt, true);
    Valor = r.ReadUInt16Delta(p.Valor, true);
    SpreeCount = r.ReadByteDelta(p.SpreeCount);
    Name = r.ReadStringDelta(p.Name);
    PlayerID = r.ReadUInt16Delta(p.PlayerID, true);
    UserID = r.ReadInt32Delta(p.UserID, true);
    BadgeID = r.ReadInt32Delta(p.BadgeID, true);
    IsPassHolder = r.ReadBool();
    ClanTag = r.ReadStringDelta(p.ClanTag);
    ClanTagSymbol = r.ReadInt32Delta(p.ClanTagSymbol, true);
    ClanTagColor1 = r.ReadInt32Delta(p.ClanTagColor1, true);
    ClanTagColor2 = r.ReadInt32Delta(p.ClanTagColor2, true);
    Rank = r.ReadInt32Delta(p.Rank, true);
    AvatarID = r.ReadInt32Delta(p.AvatarID, true);
    JetpackID = r.ReadByteDelta(p.JetpackID);
    WeaponID = r.ReadInt32Delta(p.WeaponID, true);
    Perk1ID = r.ReadByteDelta(p.Perk1ID);
    Perk2ID = r.ReadByteDelta(p.Perk2ID);
    Perk3ID = r.ReadByteDelta(p.Perk3ID);
    PerkCharge = r.ReadByteDelta(p.PerkCharge);
    IsReady = r.ReadBool();
    for (std::size_t i = 0; i < LoadoutWeaponIDs.size(); ++i) {
        LoadoutWeaponIDs[i] = r.ReadUInt16Delta(p.LoadoutWeaponIDs[i], true);
    }
    for (std::size_t i = 0; i < LoadoutUpgradeLevelIDs.size(); ++i) {
        LoadoutUpgradeLevelIDs[i] = r.ReadUInt16Delta(p.LoadoutUpgradeLevelIDs[i], true);
    }
    IsOwner = r.ReadBool();
}

}  // namespace skyrend::game
