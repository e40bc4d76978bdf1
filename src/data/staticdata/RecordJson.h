#pragma once
// JSON form of the data records. A record is a class of this namespace that declares Describe with its
// fields; it is read by key, and a key that is missing or null leaves the member as constructed (keys not
// described are ignored). Shared rows travel as std::shared_ptr, where JSON null stands for no row. A
// malformed member (also a number outside its member's range) fails the whole read with a
// RecordFormatError naming the record and the key.

#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "foundation/util/Reflection.h"

namespace skyrend::data {

class RecordFormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

template <class T>
concept Record = requires(zarvo::TypeBuilder<T>& builder) {
    T::Describe(builder);
};

template <Record T>
void ReadRecord(const nlohmann::json& j, T& record) {
    const zarvo::TypeInfo& info = zarvo::TypeOf<T>();
    if (!j.is_object()) {
        throw RecordFormatError(info.Name + ": expected a JSON object, found " + j.type_name());
    }
    for (const auto& field : info.Fields) {
        auto it = j.find(field.Key);
        if (it == j.end() || it->is_null()) {
            continue;
        }
        try {
            field.Read(&record, *it);
        } catch (const RecordFormatError& e) {
            throw RecordFormatError(info.Name + "." + field.Key + " > " + e.what());
        } catch (const nlohmann::json::exception& e) {
            throw RecordFormatError(info.Name + "." + field.Key + ": " + e.what());
        }
    }
}

template <Record T>
nlohmann::json WriteRecord(const T& record) {
    nlohmann::json j = nlohmann::json::object();
    zarvo::WriteFields(record, j);
    return j;
}

// Parses a JSON text into a new record; throws nlohmann::json::parse_error or RecordFormatError.
template <Record T>
std::shared_ptr<T> ParseRecord(std::string_view text) {
    auto record = std::make_shared<T>();
    ReadRecord(nlohmann::json::parse(text), *record);
    return record;
}

// Hooks found by nlohmann through argument-dependent lookup.
template <Record T>
void from_json(const nlohmann::json& j, T& record) {
    ReadRecord(j, record);
}

template <Record T>
void to_json(nlohmann::json& j, const T& record) {
    j = WriteRecord(record);
}

template <Record T>
void from_json(const nlohmann::json& j, std::shared_ptr<T>& row) {
    if (j.is_null()) {
        row.reset();
        return;
    }
    auto created = std::make_shared<T>();
    ReadRecord(j, *created);
    row = std::move(created);
}

template <Record T>
void to_json(nlohmann::json& j, const std::shared_ptr<T>& row) {
    if (row) {
        j = WriteRecord(*row);
    } else {
        j = nullptr;
    }
}

}  // namespace skyrend::data
