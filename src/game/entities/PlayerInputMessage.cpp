/*
 * Packs a run of consecutive input frames into one message body and unpacks it, leaving the coding
 * of each input to PlayerInputState; ReadBody takes the parts in the order WriteBody puts them.
 */
#include "game/entities/PlayerInputMessage.h"

#include <string>

#include "netcode/io/NetcodeError.h"

namespace skyrend::game {

void PlayerInputMessage::WriteBody(vireo::IDataWriter& writer, std::uint16_t firstFrameNumber,
                                   std::span<const PlayerInputState> inputs) {
    WriteBody(writer, firstFrameNumber, inputs, {});
}

void PlayerInputMessage::WriteBody(vireo::IDataWriter& writer, std::uint16_t firstFrameNumber,
                                   std::span<const PlayerInputState> inputs,
                                   std::span<const EncodedInputDelta> deltas) {
    if (inputs.empty() || inputs.size() > 65536) vireo::ThrowError(vireo::ErrorKind::Argument, "inputs");
    // Storing the count less one lets 65536 inputs fit 16 bits as 65535; zero inputs would wrap to
    // that same value, hence the check above.
    writer.WriteVarUInt16(static_cast<std::uint16_t>(inputs.size() - 1));
    writer.WriteUInt16(firstFrameNumber);
    // An empty span means that no deltas were made beforehand.
    if (deltas.empty()) {
        PlayerInputState::SerializeChain(inputs, writer);
    } else {
        PlayerInputState::SerializeChain(inputs, deltas, writer);
    }
}

std::size_t PlayerInputMessage::ReadBody(vireo::DataReader& reader, std::span<InputFrame> frames) {
    const std::size_t count = std::size_t(reader.ReadVarUInt16()) + 1;
    // The count is at least 1, so this also rejects an empty span before frames[0] is touched.
    if (count > frames.size()) {
        vireo::ThrowError(vireo::ErrorKind::ArgumentOutOfRange,
                          "Input message carries " + std::to_string(count) + " frames; at most " +
                              std::to_string(frames.size()) + " are accepted");
    }
    std::uint16_t number = reader.ReadUInt16();
    frames[0].FrameNumber = number;
    frames[0].Input.Deserialize(reader);
    for (std::size_t i = 1; i < count; ++i) {
        frames[i].FrameNumber = ++number;
        frames[i].Input.DeserializeDelta(frames[i - 1].Input, reader);
    }
    return count;
}

}  // namespace skyrend::game
