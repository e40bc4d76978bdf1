/*
 * Checks that two font faces can draw the game's translated texts, then copies them with their
 * licence into the installed game's folder. BuildFonts resolves the three source paths, runs
 * CheckGlyphCoverage on each face and writes only after both pass. The check walks the language
 * files in sorted order, decodes each term's UTF-8 text and asks FreeType for the glyph of each
 * code point, stopping at the first one missing.
 */
#include "Fonts.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ContentError.h"
#include "Json.h"

namespace skyrend::content {

namespace fs = std::filesystem;

namespace {

// FT_Library and FT_Face are pointers to FreeType's own records, so a unique_ptr over the record
// with these deleters releases them when an error is thrown too.
struct LibraryDone {
    void operator()(FT_Library library) const { FT_Done_FreeType(library); }
};
struct FaceDone {
    void operator()(FT_Face face) const { FT_Done_Face(face); }
};

// The code point at `at`, advancing past it; none for a malformed sequence.
std::optional<char32_t> NextCodePoint(std::string_view text, std::size_t& at) {
    const auto lead = static_cast<unsigned char>(text[at]);
    // The lead byte's high bits give the sequence length; 0 marks a byte that cannot start one.
    // For "é", bytes C3 A9: C3 >> 5 is 6, so the length is 2; C3 & 1F leaves 3, and (3 << 6) | 29
    // gives U+00E9.
    const int length = lead < 0x80           ? 1
                       : (lead >> 5) == 0x6  ? 2
                       : (lead >> 4) == 0xE  ? 3
                       : (lead >> 3) == 0x1E ? 4
                                             : 0;
    // Tests the length against the text before reading on, so a sequence cut off at the end counts
    // as malformed. `at` moves only on success.
    if (length == 0 || at + static_cast<std::size_t>(length) > text.size()) return std::nullopt;
    char32_t value = length == 1 ? lead : lead & (0x7F >> length);
    for (int i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(text[at + static_cast<std::size_t>(i)]);
        if ((next & 0xC0) != 0x80) return std::nullopt;
        value = (value << 6) | (next & 0x3F);
    }
    at += static_cast<std::size_t>(length);
    return value;
}

std::string Hex(char32_t codePoint) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "U+%04X", static_cast<unsigned>(codePoint));
    return buffer;
}

std::vector<fs::path> LanguageFiles(const fs::path& folder) {
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(folder)) {
        if (entry.is_regular_file() && entry.path().extension() == ".lang") files.push_back(entry.path());
    }
    // Directory order is unspecified; sorting makes the same content report the same first error.
    std::sort(files.begin(), files.end());
    return files;
}

}  // namespace

void CheckGlyphCoverage(const fs::path& localization, const fs::path& face) {
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0) throw ContentError("FreeType does not start");
    const std::unique_ptr<FT_LibraryRec_, LibraryDone> libraryOwner(library);
    FT_Face opened = nullptr;
    if (FT_New_Face(library, face.c_str(), 0, &opened) != 0)
        throw ContentError(face.string() + ": not a font");
    // Declared after the library's owner and so destroyed before it: FreeType needs the face
    // released while its library still exists.
    const std::unique_ptr<FT_FaceRec_, FaceDone> faceOwner(opened);

    for (const fs::path& file : LanguageFiles(localization)) {
        std::ifstream in(file);
        if (!in) throw ContentError(file.string() + ": unreadable");
        // The file's stem names the language in messages until an "@language " line replaces it.
        std::string language = file.stem().string();
        std::string line;
        for (std::size_t number = 1; std::getline(in, line); ++number) {
            if (line.rfind("@language ", 0) == 0) language = line.substr(10);
            const std::size_t equals = line.find(" = ");
            // Only "key = text" lines are checked. The split is at the first " = ", so the text
            // itself may hold another.
            if (line.empty() || line[0] == '#' || line[0] == '@' || equals == std::string::npos) continue;
            const std::string_view key = std::string_view(line).substr(0, equals);
            const std::string_view text = std::string_view(line).substr(equals + 3);
            for (std::size_t at = 0; at < text.size();) {
                const std::size_t start = at;
                const std::optional<char32_t> codePoint = NextCodePoint(text, at);
                if (!codePoint) {
                    throw ContentError(file.filename().string() + ":" + std::to_string(number) + ": term " +
                                       std::string(key) + " is not UTF-8");
                }
                // Index 0 is FreeType's answer for a character that the face does not map.
                if (FT_Get_Char_Index(opened, *codePoint) == 0) {
                    throw ContentError(file.filename().string() + ": language " + language + ", term " +
                                       std::string(key) + ": " + face.filename().string() +
                                       " has no glyph for '" + std::string(text.substr(start, at - start)) +
                                       "' (" + Hex(*codePoint) + ")");
                }
            }
        }
    }
}

void BuildFonts(const fs::path& contentRoot, const fs::path& outRoot) {
    const fs::path sourceFile = contentRoot / "Art" / "Fonts.json";
    const nlohmann::json source = ReadJson(sourceFile);
    const auto named = [&](const char* field) {
        if (!source.contains(field) || !source[field].is_string())
            throw ContentError(sourceFile.string() + ": names no " + field);
        // The path is used as written, so a relative one is resolved against the working
        // directory, not against the content folder.
        const fs::path path = source[field].get<std::string>();
        if (!fs::is_regular_file(path))
            throw ContentError(sourceFile.string() + ": " + field + " " + path.string() + " is not there");
        return path;
    };
    const fs::path regular = named("Regular");
    const fs::path bold = named("Bold");
    const fs::path licence = named("Licence");
    // Bold texts are drawn from the bold face, so it needs the same coverage.
    CheckGlyphCoverage(contentRoot / "Localization", regular);
    CheckGlyphCoverage(contentRoot / "Localization", bold);

    const fs::path folder = outRoot / "Offline" / "Fonts";
    fs::create_directories(folder);
    fs::copy_file(regular, folder / "Regular.ttf", fs::copy_options::overwrite_existing);
    fs::copy_file(bold, folder / "Bold.ttf", fs::copy_options::overwrite_existing);
    fs::copy_file(licence, folder / "LICENSE", fs::copy_options::overwrite_existing);
}

}  // namespace skyrend::content
