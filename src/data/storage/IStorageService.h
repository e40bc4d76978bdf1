#pragma once
// Local files by location and name. A file whose name contains "json" holds text: a text written as it
// is, any other object as its JSON (null members written); other names hold an object's binary record
// form (BinaryRecord types only). WriteBytes/ReadBytes move raw bytes. A name may hold sub-folders
// ("Arena/x.dat") but can never leave its location. Every outcome is a StorageResponse; nothing throws.

#include <concepts>
#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

#include "data/staticdata/RecordJson.h"
#include "data/storage/BinaryRecord.h"
#include "data/storage/StorageResponse.h"

namespace skyrend::data {

// What a text file stores as it is. Named exactly: JSON values convert to text implicitly too.
template <class T>
inline constexpr bool IsCharPointer = (std::is_same_v<std::decay_t<T>, const char*> ||
                                       std::is_same_v<std::decay_t<T>, char*>);
template <class T>
concept StorageText = std::same_as<T, std::string> || std::same_as<T, std::string_view> || IsCharPointer<T>;

class IStorageService {
public:
    static constexpr std::string_view JSONExtension = "json";

    virtual ~IStorageService() = default;

    virtual bool FileExist(LocationDirectory directory, std::string_view fileName) = 0;
    template <class T>
    StorageResponse Write(const T& writeObject, LocationDirectory directory, std::string_view fileName);
    virtual StorageResponse WriteBytes(std::span<const std::uint8_t> writeBytes, LocationDirectory directory,
                                       std::string_view fileName) = 0;
    // readObject is reset first and holds the object only on success.
    template <class T>
    StorageResponse Read(std::optional<T>& readObject, LocationDirectory directory,
                         std::string_view fileName);
    // readBytes is reset first and holds the file's bytes only on success. A file larger than maxBytes is
    // refused without being read.
    virtual StorageResponse ReadBytes(std::optional<std::vector<std::uint8_t>>& readBytes,
                                      LocationDirectory directory, std::string_view fileName,
                                      std::uintmax_t maxBytes) = 0;
    StorageResponse ReadBytes(std::optional<std::vector<std::uint8_t>>& readBytes,
                              LocationDirectory directory, std::string_view fileName) {
        return ReadBytes(readBytes, directory, fileName, std::numeric_limits<std::uintmax_t>::max());
    }
    virtual StorageResponse Delete(LocationDirectory directory, std::string_view fileName) = 0;
    // The file's path; the empty text for a name that would leave its location.
    virtual std::string GenerateFilePath(LocationDirectory directory, std::string_view fileName) = 0;

    static bool IsTextFileName(std::string_view fileName) {
        return fileName.find(JSONExtension) != std::string_view::npos;
    }

protected:
    // The file's contents for an object; empty when the object has no form for that file. May throw to
    // report a serialisation failure.
    using Encoder = std::function<std::string()>;
    // Takes the file's contents into the object; empty when the object cannot be read from that file.
    // Throws to report a parse failure.
    using Decoder = std::function<void(std::string_view contents)>;

    virtual StorageResponse WriteObject(const Encoder& encode, LocationDirectory directory,
                                        std::string_view fileName) = 0;
    virtual StorageResponse ReadObject(const Decoder& decode, LocationDirectory directory,
                                       std::string_view fileName) = 0;
};

template <class T>
StorageResponse IStorageService::Write(const T& writeObject, LocationDirectory directory,
                                       std::string_view fileName) {
    Encoder encode;
    if (IsTextFileName(fileName)) {
        if constexpr (StorageText<T>) {
            encode = [&writeObject] { return std::string(std::string_view(writeObject)); };
        } else if constexpr (requires { nlohmann::json(writeObject); }) {
            encode = [&writeObject] { return nlohmann::json(writeObject).dump(); };
        }
    } else if constexpr (BinaryRecord<T>) {
        encode = [&writeObject] { return EncodeBinaryRecord(writeObject); };
    }
    return WriteObject(encode, directory, fileName);
}

template <class T>
StorageResponse IStorageService::Read(std::optional<T>& readObject, LocationDirectory directory,
                                      std::string_view fileName) {
    readObject.reset();
    Decoder decode;
    if (IsTextFileName(fileName)) {
        if constexpr (std::is_same_v<T, std::string>) {
            decode = [&readObject](std::string_view text) { readObject.emplace(text); };
        } else if constexpr (std::is_default_constructible_v<T> &&
                             requires(const nlohmann::json& j, T& value) { j.get_to(value); }) {
            decode = [&readObject](std::string_view text) {
                T value{};
                nlohmann::json::parse(text).get_to(value);
                readObject = std::move(value);
            };
        }
    } else if constexpr (BinaryRecord<T>) {
        decode = [&readObject](std::string_view bytes) { readObject = DecodeBinaryRecord<T>(bytes); };
    }
    return ReadObject(decode, directory, fileName);
}

}  // namespace skyrend::data
