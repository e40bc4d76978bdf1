#pragma once
// The file copy of the last static data reply that carried a new document: the reply text exactly as
// received. A name containing "json" holds the text itself; any other name holds it as a binary record.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "data/staticdata/StaticData.h"
#include "data/storage/IStorageService.h"
#include "foundation/logging/IZarvoLog.h"

namespace skyrend::data {

struct StaticDataFile {
    static constexpr std::uint32_t BinaryRecordId = 0x53444154;  // "SDAT"
    static constexpr std::uint32_t BinaryRecordVersion = 1;

    std::string Text;

    void WriteBinary(BinaryWriter& writer) const { writer.WriteString(Text); }
    void ReadBinary(BinaryReader& reader, std::uint32_t /*version*/) { Text = reader.ReadString(); }

    // In location AppData.
    static StorageResponse Write(IStorageService& storage, std::string_view fileName,
                                 const std::string& text);
    static StorageResponse Read(IStorageService& storage, std::string_view fileName,
                                std::optional<std::string>& text);

    // The document of the stored reply, or none: a missing or unreadable file logs `missingMessage`, a
    // reply that does not parse logs a warning.
    // The document of a stored reply's text, or none when it does not parse (a warning in `log`).
    static std::shared_ptr<StaticData> ParseDocument(const std::string& text,
                                                     zarvo::IZarvoLog* log = nullptr);
    static std::shared_ptr<StaticData> ReadDocument(IStorageService& storage, std::string_view fileName,
                                                    zarvo::IZarvoLog* log, std::string_view missingMessage);
};

}  // namespace skyrend::data
