#pragma once
// The localisation package: term texts per language, the list of languages and the current
// language. Texts come back in display form: texts of right-to-left languages are already
// reordered (digits kept in reading order), with no line-length limit. Main thread only.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "localization/package/ParameterMap.h"

namespace skyrend::localization {

class ILocalizationPackage {
public:
    virtual ~ILocalizationPackage() = default;

    // The term's text in the current language; none when that language holds no such term or the
    // key is empty. The view stays valid while the package lives and its languages are not reloaded.
    virtual std::optional<std::string_view> GetTermText(std::string_view key) const = 0;
    // The same in a named language instead of the current one.
    virtual std::optional<std::string_view> GetTermText(std::string_view key,
                                                        std::string_view language) const = 0;

    // Replaces every "{[name]}" whose name is in `parameters` by its value, in one pass (values are
    // never scanned for placeholders). With `localizedValues`, a value that is itself a term key is
    // replaced by that term's text in the current language. Other placeholders stay as written.
    virtual void ApplyParameters(std::string& text, const ParameterMap& parameters,
                                 bool localizedValues) const = 0;

    // Language codes in the package's order.
    virtual std::vector<std::string> GetLanguages() const = 0;
    virtual std::string CurrentLanguage() const = 0;
    // False, changing nothing, for a language the package does not hold.
    virtual bool SetCurrentLanguage(std::string_view language) = 0;

    // Every key of the category ("tips" gives "tips/tip01", ...) held in any language, in ordinal order.
    virtual std::vector<std::string> GetCategoryKeys(std::string_view category) const = 0;
};

}  // namespace skyrend::localization
