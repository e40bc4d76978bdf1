#pragma once
// The term catalogue's operations. Loc::Key (LocKeys.h) holds one constant per term key and
// Loc::Translation (LocTranslation.h) one accessor per key; both are generated from
// content/Localization/Keys.txt. Everything reads the package bound by Loc::PackageScope.
//
// Main thread only: the positional form shares one parameter map between calls.

#include <cstddef>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "localization/package/ILocalizationPackage.h"
#include "localization/package/ParameterMap.h"

namespace Loc {

// Binds the package that every Loc operation reads, for the scope's lifetime (non-owning); the
// binding in force before it comes back when the scope ends. Without a binding nothing has a text.
class PackageScope {
public:
    explicit PackageScope(const skyrend::localization::ILocalizationPackage& package) noexcept;
    ~PackageScope();
    PackageScope(const PackageScope&) = delete;
    PackageScope& operator=(const PackageScope&) = delete;

private:
    const skyrend::localization::ILocalizationPackage* _previous;
};

const skyrend::localization::ILocalizationPackage* BoundPackage() noexcept;

// How many positional parameters have a name ("0" to "9"); further values are logged and dropped.
inline constexpr std::size_t PositionalParameterCount = 10;

// The term's text in the current language, or none when the package holds no such term.
std::optional<std::string_view> Translate(std::string_view key);
// The term's text in the current language, or the key itself when the package holds no such term.
std::string TranslateOrKey(std::string_view key);
// True with the text when the package holds the term; false with an empty `translation` otherwise.
bool TryTranslate(std::string_view key, std::string_view& translation);

// Positional form: the first value fills "{[0]}", the second "{[1]}", and so on; a value that is
// itself a term key shows that term's text. None when the package holds no such term.
std::optional<std::string> Translate(std::string_view key,
                                     std::initializer_list<std::string_view> parameters);
std::optional<std::string> Translate(std::string_view key, std::span<const std::string> parameters);

// Map form: the caller's names and values, applied to the term's text the same way.
std::optional<std::string> Translate(std::string_view key,
                                     const skyrend::localization::ParameterMap& parameters);

}  // namespace Loc
