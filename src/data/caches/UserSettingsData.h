#pragma once
// The part of the persisted user settings that the caches use: per signed-in account, which inbox messages
// were read, notified and seen; the offline choice and the display settings. Save writes the whole settings
// record to its file at once.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace skyrend::data {

struct UserData;

struct IndividualUserSettingsData {
    std::int32_t ID = 0;  // the account's user id
    std::vector<std::string> ReadMessages;
    std::vector<std::string> NotifiedMessages;
    std::vector<std::string> SeenMessages;
    // Touch HUD layout elements, in the form their screens write them.
    std::vector<nlohmann::json> CustomizeHUDElements;
    std::vector<std::string> CompletedTutorials;
};

// The player's display choices.
struct GameplaySettingsData {
    int FPS = -1;  // frames per second; -1 for as fast as possible, below 1 otherwise: the screen's rate
    int VSync = 0;
};

class UserSettingsData {
public:
    virtual ~UserSettingsData() = default;

    std::vector<std::shared_ptr<IndividualUserSettingsData>> IndividualUserSettings;
    // The last user data received, kept for an offline start.
    std::shared_ptr<UserData> LastLoggedUserData;
    // Play without the backend: offline API, shipped content and the user data above.
    bool OfflineMode = false;
    GameplaySettingsData GameplaySettings;

    virtual void Save() = 0;
};

}  // namespace skyrend::data
