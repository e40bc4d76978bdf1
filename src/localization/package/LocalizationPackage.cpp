/*
 * Parses language files line by line into sorted maps of display-ready texts and answers term
 * lookups from them. LoadFolder passes each file to LoadLanguageFile, which hands the content to
 * LoadLanguage; that one builds a language aside and appends it only once nothing fatal was found.
 * Bad lines are collected and skipped, while a failure ends the load. Lookups without a language
 * name go through _current, an index into _languages that stays usable because languages are only
 * added, at the end.
 */
#include "localization/package/LocalizationPackage.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>

#include "localization/package/RightToLeft.h"
#include "localization/package/Utf8Validation.h"

namespace skyrend::localization {

namespace {

constexpr std::string_view Separator = " = ";
constexpr std::string_view PlaceholderOpen = "{[";
constexpr std::string_view PlaceholderClose = "]}";

// Empty text counts as blank too, so this one test also rejects a missing language code and an
// empty key.
bool HasOuterBlank(std::string_view text) {
    return text.empty() || text.front() == ' ' || text.front() == '\t' || text.back() == ' ' ||
           text.back() == '\t';
}

// Each escape is consumed as a pair, so two backslashes followed by "n" give one backslash and the
// letter, not a line break. On false, `out` holds only the part read so far and must not be used.
bool Unescape(std::string_view raw, std::string& out) {
    out.clear();
    out.reserve(raw.size());
    for (std::size_t i = 0; i < raw.size(); ++i) {
        if (raw[i] != '\\') {
            out += raw[i];
            continue;
        }
        // A backslash at the end of the text has no partner; without this test the next read would
        // pass the end.
        if (i + 1 == raw.size()) return false;
        const char next = raw[++i];
        if (next == 'n') {
            out += '\n';
        } else if (next == '\\') {
            out += '\\';
        } else {
            return false;
        }
    }
    return true;
}

}  // namespace

std::string_view to_string(LocalizationError error) noexcept {
    switch (error) {
        case LocalizationError::None:
            return "None";
        case LocalizationError::FileUnreadable:
            return "FileUnreadable";
        case LocalizationError::MissingLanguage:
            return "MissingLanguage";
        case LocalizationError::UnknownDirective:
            return "UnknownDirective";
        case LocalizationError::RepeatedLanguage:
            return "RepeatedLanguage";
        case LocalizationError::EmptyLanguage:
            return "EmptyLanguage";
        case LocalizationError::MalformedLine:
            return "MalformedLine";
        case LocalizationError::BadEscape:
            return "BadEscape";
        case LocalizationError::InvalidUtf8:
            return "InvalidUtf8";
        case LocalizationError::DuplicateKey:
            return "DuplicateKey";
        case LocalizationError::DuplicateLanguage:
            return "DuplicateLanguage";
    }
    // Reached only by a value outside the enumeration, since each enumerator returns above.
    return "Unknown";
}

LoadStatus LocalizationPackage::LoadLanguage(std::string_view text, std::string_view origin) {
    auto language = std::make_unique<Language>();
    bool named = false;
    std::size_t lineNumber = 0;
    std::string unescaped;
    std::vector<DroppedLine> dropped;
    // Captures lineNumber by reference, so the status carries the line being read at the moment of
    // the call. The lines dropped until then are not passed on.
    const auto failure = [&](LocalizationError error) {
        return LoadStatus{error, std::string(origin), lineNumber, {}};
    };
    const auto drop = [&](LocalizationError error) {
        dropped.push_back({error, std::string(origin), lineNumber});
    };
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        // A last line without a line break ends at the end of the text; `start` then lies past the
        // size and the loop stops.
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        start = end + 1;
        ++lineNumber;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.empty() || line.front() == '#') continue;
        // Checked before the line is interpreted, so codes, keys and texts are all valid UTF-8.
        // Unescape keeps them so, as it only replaces ASCII characters.
        if (!IsValidUtf8(line)) {
            drop(LocalizationError::InvalidUtf8);
            continue;
        }
        // Any line starting with "@" is taken as a directive, so a term key cannot start with that
        // character, nor with "#".
        if (line.front() == '@') {
            const std::size_t blank = line.find(' ');
            const std::string_view directive = line.substr(0, blank);
            // Only the first blank separates directive and value: "@language  en" with two blanks
            // yields " en", which is dropped as EmptyLanguage.
            const std::string_view value =
                blank == std::string_view::npos ? std::string_view{} : line.substr(blank + 1);
            if (directive == "@language") {
                if (named) {
                    drop(LocalizationError::RepeatedLanguage);
                } else if (HasOuterBlank(value)) {
                    drop(LocalizationError::EmptyLanguage);
                } else {
                    language->Code = std::string(value);
                    named = true;
                }
            } else if (directive == "@direction" && (value == "rtl" || value == "ltr")) {
                // May stand before or after the terms, because reordering waits until all lines
                // are read; the last valid direction wins.
                language->RightToLeft = value == "rtl";
            } else {
                drop(LocalizationError::UnknownDirective);
            }
            continue;
        }
        // Terms of no known language: this is not a language file, or its header is lost.
        if (!named) return failure(LocalizationError::MissingLanguage);
        std::string_view key;
        std::string_view raw;
        // The first separator splits the line, so the text may itself contain " = ": "a = b = c"
        // gives key "a" and text "b = c".
        if (const std::size_t at = line.find(Separator); at != std::string_view::npos) {
            key = line.substr(0, at);
            raw = line.substr(at + Separator.size());
        } else if (line.size() > 2 && line.substr(line.size() - 2) == " =") {
            // A line such as "title =", whose trailing blank is gone, still declares a term; `raw`
            // stays empty and so does its text.
            key = line.substr(0, line.size() - 2);
        } else {
            drop(LocalizationError::MalformedLine);
            continue;
        }
        // The key is stored only after both key and text pass, so a line with a bad escape does
        // not occupy its key and a later correct line can still supply it.
        if (HasOuterBlank(key)) {
            drop(LocalizationError::MalformedLine);
        } else if (!Unescape(raw, unescaped)) {
            drop(LocalizationError::BadEscape);
        } else if (!language->Texts.emplace(std::string(key), unescaped).second) {
            drop(LocalizationError::DuplicateKey);  // the first text stays
        }
    }
    // The remaining failures concern the whole text, and 0 marks a status without a line.
    lineNumber = 0;
    if (!named) return failure(LocalizationError::MissingLanguage);
    if (Find(language->Code) != nullptr) return failure(LocalizationError::DuplicateLanguage);
    if (language->RightToLeft) {
        for (auto& [key, value] : language->Texts) {
            // Valid UTF-8 was checked per line, so the reordering cannot fail here.
            if (auto display = ToDisplayOrder(value)) value = std::move(*display);
        }
    }
    // Last step, after every failure return, so a failed load leaves the package unchanged. The
    // first language added lands at index 0, where _current starts.
    _languages.push_back(std::move(language));
    LoadStatus loaded;
    loaded.Dropped = std::move(dropped);
    return loaded;
}

LoadStatus LocalizationPackage::LoadLanguageFile(const std::filesystem::path& path) {
    // Binary mode keeps the bytes as stored; LoadLanguage strips the carriage return of each line
    // itself.
    std::ifstream in(path, std::ios::binary);
    if (!in) return {LocalizationError::FileUnreadable, path.string(), 0, {}};
    std::ostringstream content;
    content << in.rdbuf();
    if (in.bad()) return {LocalizationError::FileUnreadable, path.string(), 0, {}};
    return LoadLanguage(content.str(), path.string());
}

LoadStatus LocalizationPackage::LoadFolder(const std::filesystem::path& folder) {
    std::error_code error;
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        if (entry.is_regular_file() && entry.path().extension() == ".lang") files.push_back(entry.path());
    }
    if (error) return {LocalizationError::FileUnreadable, folder.string(), 0, {}};
    // Directory iteration has no specified order. Sorting makes the load order repeatable, and
    // with it the current language when the package was empty.
    std::sort(files.begin(), files.end());
    std::vector<DroppedLine> dropped;
    for (const auto& file : files) {
        LoadStatus status = LoadLanguageFile(file);
        if (!status.Ok()) {
            // A failed status arrives without dropped lines, so those of the earlier files take
            // their place. The languages of these files stay loaded.
            status.Dropped = std::move(dropped);
            return status;
        }
        dropped.insert(dropped.end(), std::make_move_iterator(status.Dropped.begin()),
                       std::make_move_iterator(status.Dropped.end()));
    }
    LoadStatus loaded;
    loaded.Dropped = std::move(dropped);
    return loaded;
}

const LocalizationPackage::Language* LocalizationPackage::Find(std::string_view code) const {
    for (const auto& language : _languages) {
        if (language->Code == code) return language.get();
    }
    return nullptr;
}

// A null language stands for "not found" or "nothing loaded", which lets both GetTermText forms
// pass their result on unchecked. The returned view points into the map's own string.
std::optional<std::string_view> LocalizationPackage::Lookup(const Language* language, std::string_view key) {
    if (language == nullptr || key.empty()) return std::nullopt;
    const auto found = language->Texts.find(key);
    if (found == language->Texts.end()) return std::nullopt;
    return std::string_view(found->second);
}

std::optional<std::string_view> LocalizationPackage::GetTermText(std::string_view key) const {
    // _current is 0 even when nothing is loaded, so the list must be tested before indexing.
    return Lookup(_languages.empty() ? nullptr : _languages[_current].get(), key);
}

std::optional<std::string_view> LocalizationPackage::GetTermText(std::string_view key,
                                                                 std::string_view language) const {
    return Lookup(Find(language), key);
}

void LocalizationPackage::ApplyParameters(std::string& text, const ParameterMap& parameters,
                                          bool localizedValues) const {
    // Texts without a placeholder are left untouched and cost no allocation.
    if (text.find(PlaceholderOpen) == std::string::npos) return;
    std::string result;
    result.reserve(text.size());
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t open = text.find(PlaceholderOpen, at);
        if (open == std::string::npos) break;
        const std::size_t close = text.find(PlaceholderClose, open + PlaceholderOpen.size());
        // An opening without any closing after it cannot be completed, so the rest is copied as it
        // stands.
        if (close == std::string::npos) break;
        const std::string_view name(text.data() + open + PlaceholderOpen.size(),
                                    close - open - PlaceholderOpen.size());
        result.append(text, at, open - at);
        if (const std::string_view* value = parameters.Find(name)) {
            // A value that is no term key, or is empty, finds no term and is inserted literally.
            const auto term = localizedValues ? GetTermText(*value) : std::nullopt;
            result += term ? *term : *value;
            at = close + PlaceholderClose.size();
        } else {
            // Not a name of the map: keep the brace and look for a placeholder inside what follows.
            result += text[open];
            // Advancing by one character finds nested openings: in "{[{[0]}" the first name reads
            // "{[0", which is unknown, then "0" is found, and a value of "5" gives "{[5".
            at = open + 1;
        }
    }
    result.append(text, at, std::string::npos);
    // `name` and possibly some values are views into `text`, so it is replaced only after the last
    // of them was read.
    text = std::move(result);
}

std::vector<std::string> LocalizationPackage::GetLanguages() const {
    std::vector<std::string> codes;
    codes.reserve(_languages.size());
    for (const auto& language : _languages) codes.push_back(language->Code);
    return codes;
}

std::string LocalizationPackage::CurrentLanguage() const {
    return _languages.empty() ? std::string{} : _languages[_current]->Code;
}

bool LocalizationPackage::SetCurrentLanguage(std::string_view code) {
    for (std::size_t i = 0; i < _languages.size(); ++i) {
        if (_languages[i]->Code == code) {
            // Views handed out earlier stay valid but keep showing the previous language.
            _current = i;
            return true;
        }
    }
    return false;
}

std::vector<std::string> LocalizationPackage::GetCategoryKeys(std::string_view category) const {
    // The slash belongs to the prefix so that "tips" does not match "tipsy/a".
    const std::string prefix = std::string(category) + "/";
    std::set<std::string, std::less<>> keys;
    for (const auto& language : _languages) {
        // Keys sharing a prefix are adjacent in the sorted map, so the walk starts at the first
        // candidate and stops at the first mismatch.
        for (auto it = language->Texts.lower_bound(prefix);
             it != language->Texts.end() && it->first.compare(0, prefix.size(), prefix) == 0; ++it) {
            // The set merges keys held by several languages and sorts the result.
            keys.insert(it->first);
        }
    }
    return {keys.begin(), keys.end()};
}

bool LocalizationPackage::IsRightToLeft(std::string_view code) const {
    const Language* language = Find(code);
    // An unknown language counts as left-to-right.
    return language != nullptr && language->RightToLeft;
}

}  // namespace skyrend::localization
