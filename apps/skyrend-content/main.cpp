// skyrend-content <content folder> <output folder>: renders the game's art and sounds from their
// readable sources and packs them into the client's bundles. The build runs it;
// docs/CONTENT-PIPELINE.md describes inputs and outputs.

#include <cstdio>
#include <exception>

#include "Art.h"
#include "Audio.h"
#include "Bundles.h"
#include "Fonts.h"
#include "Tutorials.h"
#include "Ui.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: skyrend-content <content folder> <output folder>\n");
        return 2;
    }
    try {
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
