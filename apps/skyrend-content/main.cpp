// skyrend-content <content folder> <output folder>: renders the game's art and sounds from their
// readable sources and packs them into the client's bundles. The build runs it;
// docs/CONTENT-PIPELINE.md describes inputs and outputs.
// skyrend-content --format-ui <folder>: rewrites the folder's layouts (content/Ui/*.json) in the one layout
// form; --check-ui-format <folder> names each file not in it and fails.

#include <cstdio>
#include <exception>
#include <string_view>

#include "Art.h"
#include "Audio.h"
#include "Bundles.h"
#include "Fonts.h"
#include "Tutorials.h"
#include "Ui.h"

namespace {

int FormatUi(std::string_view command, const char* folder) {
    if (command == "--format-ui") {
        for (const auto& file : skyrend::content::FormatUiFiles(folder))
            std::printf("formatted %s\n", file.c_str());
        return 0;
    }
    const auto unformatted = skyrend::content::UnformattedUiFiles(folder);
    for (const auto& file : unformatted)
        std::fprintf(stderr, "skyrend-content: %s is not in the layout form\n", file.c_str());
    if (unformatted.empty()) return 0;
    std::fprintf(stderr, "skyrend-content: skyrend-content --format-ui %s rewrites them\n", folder);
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string_view command = argc > 1 ? argv[1] : "";
    const bool formatUi = command == "--format-ui" || command == "--check-ui-format";
    if (argc != 3 || (!formatUi && command.starts_with("--"))) {
        std::fprintf(stderr,
                     "usage: skyrend-content <content folder> <output folder>\n"
                     "       skyrend-content --format-ui | --check-ui-format <layout folder>\n");
        return 2;
    }
    try {
        if (formatUi) return FormatUi(command, argv[2]);
        skyrend::content::BuildArt(argv[1], argv[2]);
        skyrend::content::BuildAudio(argv[1], argv[2]);
        skyrend::content::CheckUiLayouts(argv[1], argv[2]);
        skyrend::content::CheckMenuTutorials(argv[1]);
        skyrend::content::BuildBundles(argv[1], argv[2]);
        skyrend::content::BuildFonts(argv[1], argv[2]);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "skyrend-content: %s\n", error.what());
        return 1;
    }
    return 0;
}
