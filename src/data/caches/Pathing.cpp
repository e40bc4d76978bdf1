/*
 * Reads and writes single values inside records by a dotted path such as "weapons(12).amount".
 * GetValue and SetValue split the path and hand the tokens to GetToken and SetToken, which walk
 * one token at a time: a plain key goes into a field, a selector through GetArrayElementByID to an
 * element. Both find keys in per-type tables that BuildTable fills and _cachedTypes keeps.
 * GetArrayElementByID in turn uses GetInt32 and SetToken on the "id" path, so the element lookup
 * and the walks call each other.
 */
#include "data/caches/Pathing.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <exception>
#include <limits>

namespace skyrend::data {

namespace {

using zarvo::FieldInfo;
using zarvo::FieldShape;
using zarvo::ValueKind;

std::string Join(std::span<const std::string> tokens) {
    std::string joined;
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        if (i > 0) joined += '.';
        joined += tokens[i];
    }
    return joined;
}

std::string_view Trim(std::string_view text) {
    constexpr std::string_view Blanks = " \t\r\n\v\f";
    const std::size_t first = text.find_first_not_of(Blanks);
    if (first == std::string_view::npos) return {};
    const std::size_t last = text.find_last_not_of(Blanks);
    return text.substr(first, last - first + 1);
}

// A signed decimal that fits 32 bits, blanks around it allowed.
std::optional<std::int32_t> ParseInt32(std::string_view text) {
    text = Trim(text);
    // from_chars takes a minus sign but no plus sign, so a leading "+" is dropped first: "+7"
    // reads as 7.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    std::int32_t value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, error] = std::from_chars(text.data(), end, value);
    // ptr must reach the end, or "12abc" would pass as 12; a number beyond 32 bits comes back as
    // an error.
    if (text.empty() || error != std::errc() || ptr != end) return std::nullopt;
    return value;
}

// Text fit for a log line: invalid UTF-8 is replaced rather than failing.
std::string Dump(const nlohmann::json& value) {
    // StoreLeaf calls this from inside its catch block, where a throw from a plain dump would
    // reach the caller.
    return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

const FieldInfo* Find(const Pathing::KeyTable& table, std::string_view key) {
    const auto it = table.find(key);
    return it == table.end() ? nullptr : it->second;
}

// The record (or plain value) held by a field of `record`.
RecordRef Descend(const RecordRef& record, const FieldInfo& field) {
    void* member = field.Address(record.Object);
    if (field.Navigation.Shape == FieldShape::Record) {
        const zarvo::TypeInfo* type = field.Navigation.RecordType();
        return RecordRef{field.Navigation.RecordOf(member), type, type->Name};
    }
    // A plain value has no keys, so it goes on with a null Type; TableOf then gives an empty table
    // and the next key is reported as not found.
    return RecordRef{member, nullptr, zarvo::NameOf(field.Type)};
}

}  // namespace

const std::vector<std::string>& Pathing::IDPath() {
    static const std::vector<std::string> path{"id"};
    return path;
}

Pathing::Pathing(std::shared_ptr<zarvo::IZarvoLog> logger) : _logger(std::move(logger)) {}

void Pathing::Error(const std::string& text) const {
    // The text goes in as an argument, not as the format, because paths and dumped JSON can hold
    // braces of their own.
    if (_logger) _logger->LogError("{0}", zarvo::LogArgs{text});
}

void Pathing::InitializePathCache(const zarvo::TypeInfo& type) {
    GetTable(type, true);
}

// The reference stays good while other types are added, since unordered_map does not move its
// elements. A type whose table is still being built has no entry yet and gets the empty table.
const Pathing::KeyTable& Pathing::GetTable(const zarvo::TypeInfo& type, bool preCache) {
    static const KeyTable none;
    BuildTable(type, preCache);
    const auto it = _cachedTypes.find(&type);
    return it == _cachedTypes.end() ? none : it->second;
}

// The table holds pointers into type.Fields, so the description must outlive this object. With
// preCache the build also goes into the record types its fields refer to; at runtime it covers
// this one type and logs a warning.
void Pathing::BuildTable(const zarvo::TypeInfo& type, bool preCache) {
    // _building stops endless recursion when a record type refers to itself, directly or through
    // others: the inner call finds the type there and returns.
    if (_cachedTypes.contains(&type) || _building.contains(&type)) return;
    if (!preCache && _logger) {
        _logger->LogWarning(
            "A pathing table was built at runtime (all types should be pre-cached at startup): {0}",
            zarvo::LogArgs{type.Name});
    }
    _building.insert(&type);
    KeyTable table;
    for (const FieldInfo& field : type.Fields) {
        table.emplace(field.Key, &field);
        if (preCache && field.Navigation.RecordType != nullptr)
            BuildTable(*field.Navigation.RecordType(), true);
    }
    _building.erase(&type);
    _cachedTypes.emplace(&type, std::move(table));
}

const Pathing::KeyTable* Pathing::TableOf(const RecordRef& record) {
    static const KeyTable none;
    return record.Type == nullptr ? &none : &GetTable(*record.Type, false);
}

// Gives at least one token: an empty path gives one empty token, and "a..b" gives "a", "" and "b".
std::vector<std::string> Pathing::Split(std::string_view path) {
    std::vector<std::string> tokens;
    std::size_t start = 0;
    for (;;) {
        const std::size_t dot = path.find('.', start);
        if (dot == std::string_view::npos) {
            tokens.emplace_back(path.substr(start));
            return tokens;
        }
        tokens.emplace_back(path.substr(start, dot - start));
        start = dot + 1;
    }
}

std::vector<PathToken> Pathing::Pathify(std::string_view path) {
    const std::vector<std::string> tokens = Split(path);
    return Pathify(tokens);
}

std::vector<PathToken> Pathing::Pathify(std::span<const std::string> tokens) {
    std::vector<PathToken> parsed;
    parsed.reserve(tokens.size());
    for (const std::string& token : tokens) parsed.push_back(PathifyToken(token));
    return parsed;
}

PathToken Pathing::PathifyToken(std::string_view token) {
    if (!IsArrayToken(token)) return PathToken{std::string(token), false, 0};
    auto [key, id] = ParseArrayToken(token);
    return PathToken{std::move(key), true, id};
}

// The presence of both parentheses counts, not their order, so ")(" is a selector too and
// ParseArrayToken has to cope with it.
bool Pathing::IsArrayToken(std::optional<std::string_view> token) {
    return token && token->find('(') != std::string_view::npos && token->find(')') != std::string_view::npos;
}

// For "weapons(12)" open is 7 and close is 10, so the key is the first 7 characters and the id
// text the 2 characters from position 8. Searching from the end makes "a(b)(3)" the key "a(b)"
// with id 3; text after the last ")" is ignored.
std::pair<std::optional<std::string>, std::int32_t> Pathing::ParseArrayToken(std::string_view token) {
    const std::size_t open = token.rfind('(');
    const std::size_t close = token.rfind(')');
    if (open == std::string_view::npos || close == std::string_view::npos) return {std::nullopt, -1};
    std::string key(token.substr(0, open));
    // A ")" before the last "(" leaves no id text.
    if (close < open) return {std::move(key), -1};
    return {std::move(key), ParseInt32(token.substr(open + 1, close - open - 1)).value_or(-1)};
}

// Scans the sequence from the start and returns a reference to the first element whose "id" reads
// as the wanted number. An unknown key, a field that is no sequence and a sequence without records
// are logged; an element that is simply not there is not.
RecordRef Pathing::GetArrayElementByID(const RecordRef& record, const std::optional<std::string>& key,
                                       std::int32_t id, bool create) {
    if (record.Object == nullptr) return {};
    const FieldInfo* field = key ? Find(*TableOf(record), *key) : nullptr;
    if (field == nullptr) {
        Error("Could not parse array element [" + std::to_string(id) +
              "] because the array could not be found: " + key.value_or(std::string()));
        return {};
    }
    const zarvo::FieldNavigation& navigation = field->Navigation;
    if (navigation.Shape != FieldShape::Sequence) {
        Error("Could not parse token [" + *key +
              "] because it was expected to be an array but wasn't: " + zarvo::NameOf(field->Type));
        return {};
    }
    if (navigation.Kind != ValueKind::Record) {
        Error("Could not parse array element [" + std::to_string(id) +
              "] because the array holds no records: " + *key);
        return {};
    }
    void* member = field->Address(record.Object);
    const zarvo::TypeInfo* elementType = navigation.RecordType();
    const std::size_t count = navigation.Count(member);
    for (std::size_t i = 0; i < count; ++i) {
        void* element = navigation.ElementAt(member, i);
        if (element == nullptr) continue;
        RecordRef candidate{element, elementType, elementType->Name};
        if (GetInt32(candidate, IDPath()) == id) return candidate;
    }
    if (!create) return {};
    RecordRef added{navigation.AppendDefault(member), elementType, elementType->Name};
    // The id is written by the same path the scan reads, so the next lookup of this id finds the
    // new element instead of appending another.
    SetToken(added, IDPath(), 0, nlohmann::json(id));
    return added;
}

nlohmann::json Pathing::GetValue(const RecordRef& record, std::string_view path) {
    const std::vector<std::string> tokens = Split(path);
    return GetToken(record, tokens, 0);
}

// A missing value and one that does not convert both read as 0, so an element without a readable
// id matches id 0.
std::int32_t Pathing::GetInt32(const RecordRef& record, std::span<const std::string> tokens) {
    return ToInt32(GetToken(record, tokens, 0)).value_or(0);
}

// Walks in a loop, replacing its own copy of the record at each step, so the caller's reference
// stays as it was. For "weapons(12).amount" the first pass moves to the element with id 12 and the
// second returns its "amount" as JSON.
nlohmann::json Pathing::GetToken(RecordRef record, std::span<const std::string> tokens, std::size_t index) {
    for (;;) {
        if (record.Object == nullptr || tokens.empty()) {
            Error("Could not parse path [" + Join(tokens) + "] in " +
                  (record.Object ? record.TypeName : std::string()));
            return nullptr;
        }
        if (index >= tokens.size()) {
            // The path ended at an element: the element itself.
            nlohmann::json whole = nlohmann::json::object();
            for (const FieldInfo& field : record.Type->Fields) field.Write(record.Object, whole);
            return whole;
        }
        const std::string& token = tokens[index];
        if (IsArrayToken(token)) {
            auto [key, id] = ParseArrayToken(token);
            record = GetArrayElementByID(record, key, id, false);
            // A bad token has been logged by GetArrayElementByID; an element that does not exist
            // ends the read with null and no log entry.
            if (record.Object == nullptr) return nullptr;
            ++index;
            continue;
        }
        const FieldInfo* field = Find(*TableOf(record), token);
        if (field == nullptr) {
            Error("Could not parse path [" + token + "] in " + record.TypeName);
            return nullptr;
        }
        if (field->Navigation.Shape == FieldShape::Sequence) {
            Error("Could not parse token [" + token +
                  "] because it wasn't expected to be an array but was: " + zarvo::NameOf(field->Type));
            return nullptr;
        }
        if (index + 1 < tokens.size()) {
            record = Descend(record, *field);
            ++index;
            continue;
        }
        nlohmann::json out = nlohmann::json::object();
        // Write puts the field under its own key in the object; if it writes nothing there,
        // operator[] adds the key with null and the read gives null.
        field->Write(record.Object, out);
        return out[field->Key];
    }
}

void Pathing::SetValue(const RecordRef& record, std::string_view path, const nlohmann::json& value) {
    const std::vector<std::string> tokens = Split(path);
    SetToken(record, tokens, 0, value);
}

// Walks like GetToken, but creates missing elements and needs the path to end on a field.
// "weapons(12)" alone runs out of tokens and is logged, with element 12 appended if it was not
// there.
void Pathing::SetToken(RecordRef record, std::span<const std::string> tokens, std::size_t index,
                       const nlohmann::json& value) {
    for (;;) {
        if (record.Object == nullptr || index >= tokens.size()) {
            Error("Could not parse path [" + Join(tokens) + "] in " +
                  (record.Object ? record.TypeName : std::string()));
            return;
        }
        const std::string& token = tokens[index];
        if (IsArrayToken(token)) {
            auto [key, id] = ParseArrayToken(token);
            // When this fails, Object is null and the check at the top of the loop logs the whole
            // path and returns.
            record = GetArrayElementByID(record, key, id, true);
            ++index;
            continue;
        }
        const FieldInfo* field = Find(*TableOf(record), token);
        if (field == nullptr) {
            Error("Could not parse token [" + token + "] because the property wasn't found in type " +
                  record.TypeName + ", path: " + Join(tokens));
            return;
        }
        if (field->Navigation.Shape == FieldShape::Sequence) {
            Error("Could not parse token [" + token +
                  "] because it wasn't expected to be an array but was: " + zarvo::NameOf(field->Type));
            return;
        }
        if (index + 1 < tokens.size()) {
            record = Descend(record, *field);
            ++index;
            continue;
        }
        StoreLeaf(record, *field, token, value);
        return;
    }
}

// 32-bit integer and boolean fields are written straight to memory and keep their old value when
// the conversion fails; other kinds go through the field's Read.
void Pathing::StoreLeaf(const RecordRef& record, const FieldInfo& field, const std::string& token,
                        const nlohmann::json& value) {
    const auto refuse = [&] {
        Error("Could not set token [" + token + "] in " + record.TypeName + " to the value " + Dump(value));
    };
    void* member = field.Address(record.Object);
    switch (field.Navigation.Kind) {
        case ValueKind::Int32:
            if (const auto converted = ToInt32(value)) {
                *static_cast<std::int32_t*>(member) = *converted;
            } else {
                refuse();
            }
            return;
        case ValueKind::Boolean:
            if (const auto converted = ToBoolean(value)) {
                *static_cast<bool*>(member) = *converted;
            } else {
                refuse();
            }
            return;
        default:
            break;
    }
    // Read may throw on a value of the wrong JSON type; catching it here turns that into a log
    // entry, so the caller sees no exception.
    try {
        if (field.Navigation.Kind == ValueKind::Enumeration) {
            // Converted first so that text and reals work for enumerations too: "2" and 2.0 both
            // become the number 2.
            const auto converted = ToInt32(value);
            if (!converted) {
                refuse();
                return;
            }
            field.Read(record.Object, nlohmann::json(*converted));
        } else {
            field.Read(record.Object, value);
        }
    } catch (const std::exception&) {
        refuse();
    }
}

std::optional<std::int32_t> Pathing::ToInt32(const nlohmann::json& value) {
    constexpr auto Min = std::numeric_limits<std::int32_t>::min();
    constexpr auto Max = std::numeric_limits<std::int32_t>::max();
    switch (value.type()) {
        case nlohmann::json::value_t::null:
            return 0;
        case nlohmann::json::value_t::boolean:
            return value.get<bool>() ? 1 : 0;
        case nlohmann::json::value_t::number_integer: {
            const auto number = value.get<std::int64_t>();
            if (number < Min || number > Max) return std::nullopt;
            return static_cast<std::int32_t>(number);
        }
        // The JSON parser gives non-negative whole numbers this type. The comparison is made in 64
        // unsigned bits, because casting first could wrap a large value into range.
        case nlohmann::json::value_t::number_unsigned: {
            const auto number = value.get<std::uint64_t>();
            if (number > static_cast<std::uint64_t>(Max)) return std::nullopt;
            return static_cast<std::int32_t>(number);
        }
        case nlohmann::json::value_t::number_float: {
            // 2.5 gives 2 and 3.5 gives 4. Rounding comes before the range check, so 2147483647.4
            // still fits, while 2147483647.5 becomes 2147483648 and is refused.
            const double rounded = std::nearbyint(value.get<double>());  // the default mode: halves to even
            // NaN compares false with both limits, so the finite check is what keeps it from the
            // cast.
            if (!std::isfinite(rounded) || rounded < Min || rounded > Max) return std::nullopt;
            return static_cast<std::int32_t>(rounded);
        }
        case nlohmann::json::value_t::string:
            return ParseInt32(value.get_ref<const std::string&>());
        default:
            return std::nullopt;
    }
}

// Text is held to a stricter rule than numbers: the number 1 is true, but the text "1" converts to
// nothing.
std::optional<bool> Pathing::ToBoolean(const nlohmann::json& value) {
    switch (value.type()) {
        case nlohmann::json::value_t::null:
            return false;
        case nlohmann::json::value_t::boolean:
            return value.get<bool>();
        case nlohmann::json::value_t::number_integer:
            return value.get<std::int64_t>() != 0;
        case nlohmann::json::value_t::number_unsigned:
            return value.get<std::uint64_t>() != 0;
        case nlohmann::json::value_t::number_float:
            return value.get<double>() != 0.0;
        case nlohmann::json::value_t::string: {
            std::string text(Trim(value.get_ref<const std::string&>()));
            // tolower needs a value in the unsigned char range; a negative char from a non-ASCII
            // byte would be undefined behaviour.
            for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            if (text == "true") return true;
            if (text == "false") return false;
            return std::nullopt;
        }
        default:
            return std::nullopt;
    }
}

}  // namespace skyrend::data
