/*
 * Packs the replicated state of a game mode, either whole or as a difference from an earlier
 * state. Each read method mirrors its write method field by field, because the stream carries no
 * field names: a field added, moved or resized on one side alone shifts everything after it. The
 * base class part goes first in all four, and the team scores are present only when IsTeamBased
 * says so.
 */
#include "game/modes/GameModeNetState.h"

#include "netcode/io/MathUtils.h"

namespace skyrend::game {

namespace {
// Five bits hold 0 to 31, so a phase of 32 would not fit. Serialize and Deserialize share these
// widths; the delta methods do not use them.
constexpr std::int32_t GamePhaseBits = 5;
constexpr std::int32_t PauseStateBits = 2;
}  // namespace

float GameModeNetState::SubmergedHeight() const noexcept {
    return vireo::MathUtils::DecodeFloat(_SubmergedHeight, SubmergedHeightPrecision);
}
void GameModeNetState::SetSubmergedHeight(float value) noexcept {
    // The height is kept as an integer at SubmergedHeightPrecision, so deltas work on integers and
    // the getter returns the quantized value.
    _SubmergedHeight = vireo::MathUtils::EncodeFloat(value, SubmergedHeightPrecision);
}

void GameModeNetState::Serialize(vireo::IDataWriter& writer) const {
    LogicalEntityNetState::Serialize(writer);
    writer.WriteBits(GamePhase, GamePhaseBits);
    writer.WriteBits(PauseState, PauseStateBits);
    writer.WriteVarInt32(Round);
    writer.WriteDouble(GameTime);
    writer.WriteBool(TimerStopped);
    writer.WriteVarInt32(_SubmergedHeight);
    writer.WriteBool(IsTeamBased);
    if (IsTeamBased) {
        writer.WriteVarInt16(Team1Score);
        writer.WriteVarInt16(Team2Score);
    }
    writer.WriteDouble(PauseTime);
}

void GameModeNetState::Deserialize(vireo::DataReader& reader) {
    LogicalEntityNetState::Deserialize(reader);
    GamePhase = reader.ReadBits(GamePhaseBits);
    PauseState = reader.ReadBits(PauseStateBits);
    Round = reader.ReadVarInt32();
    GameTime = reader.ReadDouble();
    TimerStopped = reader.ReadBool();
    _SubmergedHeight = reader.ReadVarInt32();
    IsTeamBased = reader.ReadBool();
    // Outside team modes the scores are not in the stream, and this object keeps whatever scores
    // it held before.
    if (IsTeamBased) {
        Team1Score = reader.ReadVarInt16();
        Team2Score = reader.ReadVarInt16();
    }
    PauseTime = reader.ReadDouble();
}

void GameModeNetState::WriteDelta(const GameModeNetState& prev, vireo::IDataWriter& writer) const {
    LogicalEntityNetState::WriteDelta(prev, writer);
    writer.WriteUInt32Delta(prev.GamePhase, GamePhase, true);
    writer.WriteUInt32Delta(prev.PauseState, PauseState, true);
    writer.WriteInt32Delta(prev.Round, Round, true);
    writer.WriteDoubleDelta(prev.GameTime, GameTime);
    writer.WriteBool(TimerStopped);
    writer.WriteInt32Delta(prev._SubmergedHeight, _SubmergedHeight, true);
    writer.WriteBool(IsTeamBased);
    if (IsTeamBased) {
        // A prev that was not team based never carried its scores to the receiver, so there is no
        // common value to subtract from and the scores go out in full.
        if (prev.IsTeamBased) {
            writer.WriteInt16Delta(prev.Team1Score, Team1Score, true);
            writer.WriteInt16Delta(prev.Team2Score, Team2Score, true);
        } else {
            writer.WriteVarInt16(Team1Score);
            writer.WriteVarInt16(Team2Score);
        }
    }
    writer.WriteDoubleDelta(prev.PauseTime, PauseTime);
}

void GameModeNetState::ReadDelta(const GameModeNetState& prev, vireo::DataReader& reader) {
    LogicalEntityNetState::ReadDelta(prev, reader);
    GamePhase = reader.ReadUInt32Delta(prev.GamePhase, true);
    PauseState = reader.ReadUInt32Delta(prev.PauseState, true);
    Round = reader.ReadInt32Delta(prev.Round, true);
    GameTime = reader.ReadDoubleDelta(prev.GameTime);
    TimerStopped = reader.ReadBool();
    _SubmergedHeight = reader.ReadInt32Delta(prev._SubmergedHeight, true);
    IsTeamBased = reader.ReadBool();
    if (IsTeamBased) {
        // Must take the same branch as WriteDelta, so prev has to match the state the sender used.
        if (prev.IsTeamBased) {
            Team1Score = reader.ReadInt16Delta(prev.Team1Score, true);
            Team2Score = reader.ReadInt16Delta(prev.Team2Score, true);
        } else {
            Team1Score = reader.ReadVarInt16();
            Team2Score = reader.ReadVarInt16();
        }
    }
    PauseTime = reader.ReadDoubleDelta(prev.PauseTime);
}

}  // namespace skyrend::game
