#pragma once
// Whether the user settings file is kept this run. Bound by the file's owner; the settings screen tells
// the player once a run when changes will not be kept.

namespace skyrend::data {

class SettingsFileState {
public:
    virtual ~SettingsFileState() = default;
    // The file could not be read and is left as it is: nothing is saved for the rest of the run.
    virtual bool SavesSkipped() const = 0;
    // The settings screen has told the player.
    bool SavesSkippedShown = false;
};

}  // namespace skyrend::data
