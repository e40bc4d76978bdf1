#pragma once
// Resolves inventory-update paths against records in memory by the JSON keys of their fields, so one
// vocabulary serves the backend's JSON replies and its update paths.
//
// A path is split at every "." (no escaping; empty tokens are kept). A token holding both "(" and ")" is an
// element selector: key = the text before the last "(", id = the text between the last "(" and the last
// ")" as a signed 32-bit decimal (blanks around it allowed; anything else gives -1). "weapons(12).amount"
// is the key "amount" of the element with id 12 of the sequence under "weapons".
//
// The set walk replaces the value at the end of the path, appending a missing element on the way; it
// never removes anything. Every problem is logged and ends the walk, keeping what was done before it;
// no path, however malformed, raises to the caller. Key tables are taken from the records' field
// descriptions and cached per type; a table built after pre-caching is reported, as it means a type was
// missed. Main thread only.

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "data/caches/PathToken.h"
#include "foundation/logging/IZarvoLog.h"
#include "foundation/util/Reflection.h"

namespace skyrend::data {

// A record in memory with its description; a null Type is a value without keys.
struct RecordRef {
    void* Object = nullptr;
    const zarvo::TypeInfo* Type = nullptr;
    std::string TypeName;

    template <zarvo::DescribedRecord T>
    static RecordRef Of(T& record) {
        const zarvo::TypeInfo& info = zarvo::TypeOf<T>();
        return RecordRef{&record, &info, info.Name};
    }
};

class Pathing {
public:
    using KeyTable = std::map<std::string, const zarvo::FieldInfo*, std::less<>>;

    // The path by which element ids are read and written.
    static const std::vector<std::string>& IDPath();

    explicit Pathing(std::shared_ptr<zarvo::IZarvoLog> logger);

    // Builds the tables of the type and of every record type reachable from it.
    void InitializePathCache(const zarvo::TypeInfo& type);
    template <zarvo::DescribedRecord T>
    void InitializePathCache() {
        InitializePathCache(zarvo::TypeOf<T>());
    }
    const KeyTable& GetTable(const zarvo::TypeInfo& type, bool preCache);

    static std::vector<std::string> Split(std::string_view path);
    static std::vector<PathToken> Pathify(std::string_view path);
    static std::vector<PathToken> Pathify(std::span<const std::string> tokens);
    static PathToken PathifyToken(std::string_view token);
    static bool IsArrayToken(std::optional<std::string_view> token);
    // The key (absent without both parentheses) and the id (-1 when unreadable).
    static std::pair<std::optional<std::string>, std::int32_t> ParseArrayToken(std::string_view token);

    // The element of the sequence under `key` whose id is `id`; when missing and `create`, a new element
    // with that id appended at the end. None (Object null) otherwise.
    RecordRef GetArrayElementByID(const RecordRef& record, const std::optional<std::string>& key,
                                  std::int32_t id, bool create);

    // The value at the path as JSON (null when the walk found none).
    nlohmann::json GetValue(const RecordRef& record, std::string_view path);
    nlohmann::json GetToken(RecordRef record, std::span<const std::string> tokens, std::size_t index);
    // The value at the path with the integer conversion (0 when none or not convertible).
    std::int32_t GetInt32(const RecordRef& record, std::span<const std::string> tokens);

    // Stores the value at the path: a 32-bit integer field takes the integer conversion, a boolean field
    // the boolean conversion, an enumeration the member of that number, any other field the value as it
    // is (a value that does not fit is logged and not stored).
    void SetValue(const RecordRef& record, std::string_view path, const nlohmann::json& value);
    void SetToken(RecordRef record, std::span<const std::string> tokens, std::size_t index,
                  const nlohmann::json& value);

    // The conversions of JSON values: absent (null) gives 0 or false; none for a value that does not convert.
    // Integers must fit 32 bits; reals go to the nearest integer, halves to the even one; true is 1; decimal
    // text is read. Numbers are true when not zero; "true" and "false" in any letter case are read.
    static std::optional<std::int32_t> ToInt32(const nlohmann::json& value);
    static std::optional<bool> ToBoolean(const nlohmann::json& value);

private:
    const KeyTable* TableOf(const RecordRef& record);
    void BuildTable(const zarvo::TypeInfo& type, bool preCache);
    void StoreLeaf(const RecordRef& record, const zarvo::FieldInfo& field, const std::string& token,
                   const nlohmann::json& value);
    void Error(const std::string& text) const;

    std::unordered_map<const zarvo::TypeInfo*, KeyTable> _cachedTypes;
    std::unordered_set<const zarvo::TypeInfo*> _building;
    std::shared_ptr<zarvo::IZarvoLog> _logger;
};

}  // namespace skyrend::data
