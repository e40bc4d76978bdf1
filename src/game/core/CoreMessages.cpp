/*
 * Puts message bodies field by field into a writer that the caller has already framed, usually
 * through CoreMessages::Send. No field names are written, so the order and width of each call are
 * the format, and a change here needs the same change in whatever reads the message. Optional
 * parts are preceded by a bool that says whether they follow.
 */
#include "game/core/CoreMessages.h"

#include "game/core/CoreErrors.h"

namespace skyrend::game {

void CoreMessages::WriteGetAwardAction(vireo::IDataWriter& writer, std::uint8_t awardAction,
                                       std::int16_t points, std::int16_t affectedPlayerID) {
    // The action and medal forms share one message type, so this first byte is what tells a reader
    // which layout follows.
    writer.WriteByte(static_cast<std::uint8_t>(AwardMessageType::Action));
    writer.WriteByte(awardAction);
    writer.WriteVarInt16(points);
    writer.WriteInt16(affectedPlayerID);
}

void CoreMessages::WriteGetAwardMedal(vireo::IDataWriter& writer, std::uint8_t medal, std::int16_t points) {
    writer.WriteByte(static_cast<std::uint8_t>(AwardMessageType::Medal));
    writer.WriteByte(medal);
    // The medal form ends here, without the affected player that the action form carries.
    writer.WriteVarInt16(points);
}

void CoreMessages::WritePlayerKill(vireo::IDataWriter& writer, std::uint16_t victimPlayerID,
                                   std::int32_t weaponID, const std::optional<ProjectileKill>& projectile,
                                   const std::optional<Killer>& killer) {
    writer.WriteUInt16(victimPlayerID);
    writer.WriteInt32(weaponID);
    writer.WriteBool(projectile.has_value());
    if (projectile) writer.WriteUInt32(projectile->ProjectileNetworkID);
    // Unlike the network ID, the offset is written even without a projectile, as two zeros. A kill
    // with neither projectile nor killer is therefore victim, weapon, false, zero, zero, false.
    const Vector2D offset = projectile ? projectile->Offset : Vector2D::Zero;
    writer.WriteSingle(offset.X, KillOffsetResolution);
    writer.WriteSingle(offset.Y, KillOffsetResolution);
    writer.WriteBool(killer.has_value());
    if (killer) {
        writer.WriteUInt16(killer->PlayerID);
        writer.WriteUInt16(killer->KillStreak);
    }
}

void CoreMessages::WriteAirstrikeBegin(vireo::IDataWriter& writer, std::uint16_t instigatorPlayerID) {
    writer.WriteUInt16(instigatorPlayerID);
}

void CoreMessages::WriteBountyLost(vireo::IDataWriter& writer, bool expired) {
    writer.WriteBool(expired);
}

void CoreMessages::WriteLoadoutUsed(vireo::IDataWriter& writer, std::uint16_t playerID,
                                    std::uint8_t loadoutIndex) {
    writer.WriteUInt16(playerID);
    writer.WriteByte(loadoutIndex);
}

void CoreMessages::WriteTimeScaleChanged(vireo::IDataWriter& writer, float target, float inDuration,
                                         float outDuration, float holdDuration) {
    // All four values are plain floats, so swapping two would still compile; the hold time goes
    // last, after both tweens.
    writer.WriteSingle(target);
    writer.WriteSingle(inDuration);
    writer.WriteSingle(outDuration);
    writer.WriteSingle(holdDuration);
}

void CoreMessages::WriteChallengeProgress(vireo::IDataWriter& writer,
                                          std::span<const ChallengeProgressEntry> entries) {
    // The count travels in one byte: 256 entries would be announced as 0 with their data still
    // following. Checking first also means that a refused call writes nothing.
    if (entries.size() > MaxChallengeEntries) throw ArgumentOutOfRangeError("entries");
    writer.WriteByte(static_cast<std::uint8_t>(entries.size()));
    for (const ChallengeProgressEntry& entry : entries) {
        writer.WriteInt32(entry.ChallengeID);
        writer.WriteInt32(entry.Progress);
    }
}

}  // namespace skyrend::game
