#pragma once
// Every term of the generated catalogue, in ordinal key order: top-level terms first, then each
// category. For checks over the whole catalogue (shipped texts, naming, counts).

#include <optional>
#include <span>
#include <string_view>

namespace Loc::Catalogue {

struct Entry {
    std::string_view Key;
    std::string_view Category;  // empty for a top-level term
    std::string_view Member;    // the name of the accessor and of the constant
    const std::string_view* Constant;
    std::optional<std::string_view> (*Accessor)();
    int ParameterCount;  // placeholders {[0]} .. {[n-1]} that callers fill
};

std::span<const Entry> Entries() noexcept;

}  // namespace Loc::Catalogue
