/*
 * Packs a user id and two texts into the fixed user-data block and unpacks them again. Each text
 * is its byte count followed by its bytes, so ReadText must run in the order Write used: the
 * second text starts where the first one ends.
 */
#include "netcode/connection/ConnectTokenUserData.h"

#include <algorithm>
#include <stdexcept>

#include "netcode/connection/ByteArrayReaderWriter.h"

namespace vireo::connection {

namespace {

std::span<const std::uint8_t> Utf8Bytes(std::string_view text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

std::optional<std::string> ReadText(ByteArrayReader& reader) {
    const std::int32_t count = reader.ReadI32();
    // The count comes from the data, so it is checked against the bytes left before it becomes a
    // length. A count of 0 is valid and gives an empty text.
    if (!reader.Ok() || count < 0 || static_cast<std::size_t>(count) > reader.Remaining()) {
        return std::nullopt;
    }
    const auto bytes = reader.ReadSpan(static_cast<std::size_t>(count));
    return std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

}  // namespace

UserDataBytes ConnectTokenUserData::Write(std::int32_t userID, std::string_view jwt,
                                          std::string_view inviteCode) {
    // 12 is the three 32-bit fields: user id and two counts. Texts of 200 and 44 bytes fill the
    // block exactly; one byte more throws.
    if (12 + jwt.size() + inviteCode.size() > NETCODE_USER_DATA_BYTES) {
        throw std::invalid_argument("User data does not fit in 256 bytes");
    }
    UserDataBytes bytes{};
    ByteArrayWriter writer(bytes);
    writer.WriteI32(userID);
    writer.WriteI32(static_cast<std::int32_t>(jwt.size()));
    writer.WriteBytes(Utf8Bytes(jwt));
    writer.WriteI32(static_cast<std::int32_t>(inviteCode.size()));
    writer.WriteBytes(Utf8Bytes(inviteCode));
    return bytes;
}

// The bytes after the id stay zero, which Read takes as two counts of 0: the id with empty texts.
UserDataBytes ConnectTokenUserData::WriteUserIDOnly(std::int32_t userID) {
    UserDataBytes bytes{};
    ByteArrayWriter writer(bytes);
    writer.WriteI32(userID);
    return bytes;
}

std::optional<ConnectTokenUserData> ConnectTokenUserData::Read(std::span<const std::uint8_t> userData) {
    ByteArrayReader reader(userData.first(std::min(userData.size(), NETCODE_USER_DATA_BYTES)));
    ConnectTokenUserData data;
    data.UserID = reader.ReadI32();
    auto jwt = ReadText(reader);
    auto invite = jwt ? ReadText(reader) : std::nullopt;
    if (!reader.Ok() || !invite) {
        return std::nullopt;
    }
    data.Jwt = std::move(*jwt);
    data.InviteCode = std::move(*invite);
    return data;
}

}  // namespace vireo::connection
