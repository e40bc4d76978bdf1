#pragma once
// Reading designer records from JSON through their descriptions (Describe). A record document is an
// object whose members are the record's fields by key; keys the record does not describe are skipped
// (authoring data), absent keys keep the record's defaults. Every failure names the record and the
// field: a record read from content must never be half-accepted silently.

#include <nlohmann/json.hpp>

#include <stdexcept>
#include <string>
#include <string_view>

#include "foundation/util/Reflection.h"

namespace skyrend::app {

class RecordReadError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

namespace detail {

inline std::string RecordErrorText(std::string_view record, std::string_view field, std::string_view why) {
    std::string text = "Bad ";
    text += record;
    if (!field.empty()) {
        text += " field ";
        text += field;
    }
    text += ": ";
    text += why;
    return text;
}

}  // namespace detail

// Reads the described fields of `record` from `j`; throws RecordReadError naming `recordName` and the
// first field that does not fit.
template <class T>
void ReadRecord(T& record, const nlohmann::json& j, std::string_view recordName) {
    if (!j.is_object()) {
        throw RecordReadError(detail::RecordErrorText(recordName, {}, "expected a JSON object"));
    }
    for (const auto& field : zarvo::TypeOf<T>().Fields) {
        const auto it = j.find(field.Key);
        if (it == j.end()) continue;
        try {
            if (field.Nested) {
                field.Nested->Read(field.Address(&record), *it, nullptr);
            } else {
                field.Read(&record, *it);
            }
        } catch (const RecordReadError& e) {
            throw RecordReadError(detail::RecordErrorText(recordName, field.Key, e.what()));
        } catch (const std::exception& e) {
            throw RecordReadError(detail::RecordErrorText(recordName, field.Key, e.what()));
        }
    }
}

// Parses `text` as one record.
template <class T>
T ParseRecord(std::string_view text, std::string_view recordName) {
    nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded()) {
        throw RecordReadError(detail::RecordErrorText(recordName, {}, "not valid JSON"));
    }
    T record;
    ReadRecord(record, j, recordName);
    return record;
}

// For a value record nested in another (its from_json): the same reading, named by its type.
template <class T>
void ReadNestedRecord(const nlohmann::json& j, T& record) {
    ReadRecord(record, j, zarvo::TypeOf<T>().Name);
}

template <class T>
void WriteNestedRecord(nlohmann::json& j, const T& record) {
    j = nlohmann::json::object();
    zarvo::WriteFields(record, j);
}

}  // namespace skyrend::app
