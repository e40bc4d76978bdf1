#pragma once
// The localisation package over language files, one file per language:
//
//   # comment
//   @language en            (the language code; required before the first term)
//   @direction rtl          (optional; texts are reordered for display when loaded)
//   armory.accuracy = Accuracy
//   boot.abouttodownload = About to download {[0]} MB.\nContinue?
//
// A term line is the key, " = " and the text; "\n" in a text is a line break and "\\" a backslash.
// A line that does not read (a malformed term, a bad escape, invalid UTF-8, a repeated key, an unknown
// directive, a second or empty "@language") is dropped and reported in the status; the rest of the
// language loads. A file that fails to load (unreadable, no language, a term before "@language", a
// language already loaded) adds nothing. The first language loaded is the current one.

#include <cstddef>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "localization/package/ILocalizationPackage.h"

namespace skyrend::localization {

enum class LocalizationError {
    None,
    FileUnreadable,
    MissingLanguage,  // a term before "@language", or no "@language" at all
    UnknownDirective,
    RepeatedLanguage,  // a second "@language" line
    EmptyLanguage,     // "@language" without a code, or with blanks around it
    MalformedLine,     // no " = " after a key, or blanks around the key
    BadEscape,
    InvalidUtf8,
    DuplicateKey,
    DuplicateLanguage,
};

std::string_view to_string(LocalizationError error) noexcept;

// A line left out of a language that loaded.
struct DroppedLine {
    LocalizationError Error = LocalizationError::None;
    std::string Origin;    // the file or text
    std::size_t Line = 0;  // 1-based
};

struct LoadStatus {
    LocalizationError Error = LocalizationError::None;
    std::string Origin;    // the file or text that failed
    std::size_t Line = 0;  // 1-based, 0 when the failure has no line
    // The lines dropped from what loaded, also when a later file of a folder failed.
    std::vector<DroppedLine> Dropped;
    bool Ok() const noexcept { return Error == LocalizationError::None; }
};

class LocalizationPackage final : public ILocalizationPackage {
public:
    LoadStatus LoadLanguage(std::string_view text, std::string_view origin);
    LoadStatus LoadLanguageFile(const std::filesystem::path& path);
    // Every "*.lang" file of the folder, in file-name order; stops at the first failure.
    LoadStatus LoadFolder(const std::filesystem::path& folder);

    std::optional<std::string_view> GetTermText(std::string_view key) const override;
    std::optional<std::string_view> GetTermText(std::string_view key,
                                                std::string_view language) const override;
    void ApplyParameters(std::string& text, const ParameterMap& parameters,
                         bool localizedValues) const override;
    std::vector<std::string> GetLanguages() const override;
    std::string CurrentLanguage() const override;
    bool SetCurrentLanguage(std::string_view language) override;
    std::vector<std::string> GetCategoryKeys(std::string_view category) const override;

    bool IsRightToLeft(std::string_view language) const;

private:
    struct Language {
        std::string Code;
        bool RightToLeft = false;
        std::map<std::string, std::string, std::less<>> Texts;  // display form
    };

    const Language* Find(std::string_view code) const;
    static std::optional<std::string_view> Lookup(const Language* language, std::string_view key);

    // Owned one by one so that texts handed out as views never move when a language is added.
    std::vector<std::unique_ptr<Language>> _languages;
    std::size_t _current = 0;
};

}  // namespace skyrend::localization
