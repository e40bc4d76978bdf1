#pragma once
// Process-level facts and folders.

#include <filesystem>

namespace engine {

class Application {
public:
    // Folder for the player's persistent files: $SKYREND_DATA_DIR when set (tests),
    // else $XDG_DATA_HOME/skyrend, else ~/.local/share/skyrend. Created on first use.
    static std::filesystem::path PersistentDataPath();
    // Root of the shipped data: $SKYREND_CONTENT_DIR when set, else the build's content/ folder.
    static std::filesystem::path ContentPath();
    // Asks the running engine to stop after the current frame.
    static void Quit();
    static bool IsPlaying();
};

}  // namespace engine
