/*
 * Turns the settings record into one JSON document and takes such a document back over into a
 * record. Most of the work is split into a small writer and reader per section, which spell the
 * same keys, so a renamed key has to change in both. A scalar field that is absent or refused
 * keeps what the record already held, so the caller's record supplies the defaults. One Notes
 * value, handed to the readers that report refusals, fills the result's Dropped list and the
 * optional log. Migrations run after the values they override have been read, so the order of the
 * steps matters.
 */
#include "data/settings/UserSettingsCodec.h"

#include <cstdint>
#include <exception>
#include <string>
#include <type_traits>

#include "data/webservices/UserData.h"
#include "foundation/logging/IZarvoLog.h"
#include "foundation/util/Reflection.h"

namespace skyrend::data {

namespace {

using nlohmann::json;

// Where a read names what it does not take: the log's warnings (when there is a log) and the take-over's
// list (always).
struct Notes {
    // May be null, so a call through the arrow operator needs the bool test first.
    zarvo::IZarvoLog* Log = nullptr;
    // Not owned: it points at the Dropped list of the result that ReadUserSettings is building.
    std::vector<std::string>* Dropped = nullptr;

    // Tests for the logger alone; Drop still fills the list when this is false.
    explicit operator bool() const { return Log != nullptr; }
    zarvo::IZarvoLog* operator->() const { return Log; }
    void Drop(std::string what) const {
        if (Dropped != nullptr) Dropped->push_back(std::move(what));
    }
};

// Reads `key` of `object` into `value` when it has the value's type; a value of another type is named in
// a warning and `value` keeps what it had.
template <class T>
void ReadField(const json& object, const char* key, T& value, const Notes& log) {
    // An absent key is not reported, which lets a file without a newer field load quietly.
    const auto it = object.find(key);
    if (it == object.end()) return;
    constexpr bool isBool = std::is_same_v<T, bool>;
    constexpr bool isFloat = std::is_floating_point_v<T>;
    // The JSON type has to match before anything is converted. A whole-number field takes 5 but
    // neither 5.0 nor "5", since the library parses 5.0 as a floating-point number; a float field
    // takes both 5 and 5.0.
    const bool typed = isBool ? it->is_boolean() : isFloat ? it->is_number() : it->is_number_integer();
    bool inRange = true;
    // Only a number of the right kind gets the range test: 3000000000 has the right type for a
    // 32-bit field, so this test decides about it. A wrong type skips it and is reported as such
    // below. The if constexpr keeps JsonNumberFits from being instantiated for bool.
    if constexpr (!isBool) inRange = !typed || zarvo::JsonNumberFits<T>(*it);
    const char* kind = isBool ? "true or false" : isFloat ? "number" : "whole number";
    if (typed && inRange) {
        value = it->get<T>();
    } else if (!typed) {
        // The refused value itself goes into the list, for example MusicVolume "loud" (not a
        // number).
        log.Drop(std::string(key) + " " + it->dump() + " (not a " + kind + ")");
        if (log) log->LogWarning("User settings: {0} is not a {1}; it keeps {2}", key, kind, value);
    } else {
        log.Drop(std::string(key) + " " + it->dump() + " (out of range)");
        if (log)
            log->LogWarning("User settings: {0} {1} is out of range; it keeps {2}", key, it->dump(), value);
    }
}

// Replaces the whole list and does not merge: an empty array empties `texts`, while an absent key
// or a value that is no array leaves it alone.
void ReadTexts(const json& object, const char* key, std::vector<std::string>& texts, const Notes& log) {
    const auto it = object.find(key);
    if (it == object.end()) return;
    if (!it->is_array()) {
        log.Drop(std::string(key) + " (not a list)");
        return;
    }
    texts.clear();
    for (std::size_t i = 0; i < it->size(); ++i) {
        const json& text = (*it)[i];
        if (text.is_string()) {
            texts.push_back(text.get<std::string>());
        } else {
            // The index is the place in the document, not in `texts`: ["a", 5, "b"] gives the
            // texts a and b and a note about [1].
            log.Drop(std::string(key) + "[" + std::to_string(i) + "] " + text.dump() + " (not a text)");
        }
    }
}

// Names a dropped entry in the warning and the take-over's list.
void DropEntry(const Notes& log, const std::string& entry, const char* why) {
    log.Drop(entry + " (" + why + ")");
    if (log) log->LogWarning("User settings: {0} is left out: {1}", entry, why);
}

// The member `key` of `document` when it is an object; else the earlier form's `legacyKey` when that is
// one (`legacy` tells which); else nullptr.
const json* Section(const json& document, const char* key, const char* legacyKey = nullptr,
                    bool* legacy = nullptr) {
    // A member under the current key that is no object counts as missing, so the legacy key still
    // gets its turn. The returned pointer refers into `document` and must not outlive it.
    if (const auto it = document.find(key); it != document.end() && it->is_object()) return &*it;
    if (legacyKey == nullptr) return nullptr;
    if (const auto it = document.find(legacyKey); it != document.end() && it->is_object()) {
        // Written only on this path, so the caller has to start the flag at false.
        if (legacy) *legacy = true;
        return &*it;
    }
    return nullptr;
}

// ---- audio, gameplay --------------------------------------------------------------------------------------

json WriteAudio(const AudioSettingsData& a) {
    return {{"MusicVolume", a.MusicVolume}, {"SFXVolume", a.SFXVolume}, {"VOVolume", a.VOVolume}};
}

void ReadAudio(const json& object, AudioSettingsData& a, const Notes& log) {
    ReadField(object, "MusicVolume", a.MusicVolume, log);
    ReadField(object, "SFXVolume", a.SFXVolume, log);
    ReadField(object, "VOVolume", a.VOVolume, log);
}

// Keeps "no list" and "empty list" apart: an unset optional becomes null and an empty vector
// becomes []. ReadResolutions turns them back the same way.
json WriteResolutions(const std::optional<std::vector<ResolutionData>>& resolutions) {
    if (!resolutions) return nullptr;
    json list = json::array();
    for (const ResolutionData& r : *resolutions)
        list.push_back({{"Width", r.Width}, {"Height", r.Height}, {"RefreshRate", r.RefreshRate}});
    return list;
}

void ReadResolutions(const json& object, std::optional<std::vector<ResolutionData>>& resolutions,
                     const Notes& log) {
    const auto it = object.find("Resolutions");
    if (it == object.end()) return;
    if (!it->is_array()) {
        // The null written for an unset list arrives here; any other value that is no array unsets
        // the list as well.
        resolutions.reset();
        return;
    }
    resolutions.emplace();
    for (const json& mode : *it) {
        if (!mode.is_object()) continue;
        // All three numbers start at 0, so a missing or refused member stays 0 and the mode is
        // still added.
        ResolutionData r;
        ReadField(mode, "Width", r.Width, log);
        ReadField(mode, "Height", r.Height, log);
        ReadField(mode, "RefreshRate", r.RefreshRate, log);
        resolutions->push_back(r);
    }
}

// ShowDamageNumbers is stored as "DamageNumbers", without the prefix its neighbours keep;
// ReadGameplay uses the same spelling.
json WriteGameplay(const GameplaySettingsData& g) {
    return {{"GamePlaySettingsVersion", g.GamePlaySettingsVersion},
            {"PlayerNames", g.PlayerNames},
            {"DamageNumbers", g.ShowDamageNumbers},
            {"ShowHUD", g.ShowHUD},
            {"ShowCrosshair", g.ShowCrosshair},
            {"ShowHealthBars", g.ShowHealthBars},
            {"ShowGore", g.ShowGore},
            {"ShowDecals", g.ShowDecals},
            {"CrosshairColorIndex", g.CrosshairColorIndex},
            {"FullScreenMode", g.FullScreenMode},
            {"Resolutions", WriteResolutions(g.Resolutions)},
            {"ResolutionIndex", g.ResolutionIndex},
            {"ResolutionScaleIndex", g.ResolutionScaleIndex},
            {"VSync", g.VSync},
            {"FPS", g.FPS},
            {"Chat", g.Chat},
            {"NetworkMonitor", g.NetworkMonitor}};
}

// Reads the version like any other value and migrates nothing. ReadUserSettings does that
// afterwards, because only there is it known which form of the section was found.
void ReadGameplay(const json& object, GameplaySettingsData& g, const Notes& log) {
    ReadField(object, "GamePlaySettingsVersion", g.GamePlaySettingsVersion, log);
    ReadField(object, "PlayerNames", g.PlayerNames, log);
    ReadField(object, "DamageNumbers", g.ShowDamageNumbers, log);
    ReadField(object, "ShowHUD", g.ShowHUD, log);
    ReadField(object, "ShowCrosshair", g.ShowCrosshair, log);
    ReadField(object, "ShowHealthBars", g.ShowHealthBars, log);
    ReadField(object, "ShowGore", g.ShowGore, log);
    ReadField(object, "ShowDecals", g.ShowDecals, log);
    ReadField(object, "CrosshairColorIndex", g.CrosshairColorIndex, log);
    ReadField(object, "FullScreenMode", g.FullScreenMode, log);
    ReadResolutions(object, g.Resolutions, log);
    ReadField(object, "ResolutionIndex", g.ResolutionIndex, log);
    ReadField(object, "ResolutionScaleIndex", g.ResolutionScaleIndex, log);
    ReadField(object, "VSync", g.VSync, log);
    ReadField(object, "FPS", g.FPS, log);
    ReadField(object, "Chat", g.Chat, log);
    ReadField(object, "NetworkMonitor", g.NetworkMonitor, log);
}

// ---- profiles ---------------------------------------------------------------------------------------------

// The id only: tokens live in the credential store.
json WriteProfile(const ProfileSettingsData& p) {
    return {{"ID", p.ID}};
}

// Gives nullopt unless the value is an object with a text ID, so null, a list or a numeric ID all
// count as no profile. It reports nothing itself; the caller knows which entry it was.
std::optional<ProfileSettingsData> ReadProfile(const json& object) {
    if (!object.is_object()) return std::nullopt;
    const auto id = object.find("ID");
    if (id == object.end() || !id->is_string()) return std::nullopt;
    ProfileSettingsData profile{id->get<std::string>(), {}};
    // WriteProfile stores no Token, so a file may well lack one. A profile without a text token is
    // still accepted, with Token left empty.
    if (const auto token = object.find("Token"); token != object.end() && token->is_string())
        profile.Token = token->get<std::string>();
    return profile;
}

// ---- controls ---------------------------------------------------------------------------------------------

json WriteControls(const ControlsSettingData& c) {
    // Starts as an explicit array so that having no bindings is written as []. A default json
    // value would be null, which ReadControls does not take as a list, and the old bindings would
    // stay.
    json keys = json::array();
    for (const SavedKeyBinding& k : c.DesktopButtons) {
        keys.push_back({{"Action", k.Action},
                        {"Button", k.Button},
                        {"MouseScrollWheel", k.MouseScrollWheel},
                        {"MouseScrollUpDirection", k.MouseScrollUpDirection}});
    }
    // The icon setting goes out as its number and GamepadActionJson as one text, not as a nested
    // object; ReadControls expects these shapes. Both arms of the conditional are wrapped in json
    // because they need a common type.
    return {{"Version", c.Version},
            {"DesktopButtons", std::move(keys)},
            {"AdaptiveJoystick", c.AdaptiveJoystick},
            {"MouseSensitivity", c.MouseSensitivity},
            {"Haptics", c.Haptics},
            {"AimAssist", c.AimAssist},
            {"DisableGamepadJetpackWithUp", c.DisableGamepadJetpackWithUp},
            {"GamepadIconSetting", static_cast<int>(c.GamepadIconSetting)},
            {"GamepadActionJson", c.GamepadActionJson ? json(*c.GamepadActionJson) : json(nullptr)},
            {"TouchDedicatedJetpack", c.TouchDedicatedJetpack}};
}

void ReadIconSetting(const json& object, GamePadIconSetting& setting, const Notes& log) {
    // Seeded with the current setting, so an absent field or one of the wrong type simply assigns
    // that setting again, as long as it lies within the bounds below.
    int value = static_cast<int>(setting);
    ReadField(object, "GamepadIconSetting", value, log);
    // The cast would accept any int, so the number is held against two enumerators first. An
    // enumerator placed after PlayStation needs a new upper bound here.
    if (value >= static_cast<int>(GamePadIconSetting::AutoDetect) &&
        value <= static_cast<int>(GamePadIconSetting::PlayStation)) {
        setting = static_cast<GamePadIconSetting>(value);
    } else {
        log.Drop("GamepadIconSetting " + std::to_string(value) + " (no icon set)");
        if (log)
            log->LogWarning("User settings: GamepadIconSetting {0} is no icon set; it keeps {1}", value,
                            static_cast<int>(setting));
    }
}

void ReadControls(const json& object, ControlsSettingData& c, const Notes& log) {
    ReadField(object, "Version", c.Version, log);
    ReadField(object, "AimAssist", c.AimAssist, log);
    ReadField(object, "AdaptiveJoystick", c.AdaptiveJoystick, log);
    ReadField(object, "TouchDedicatedJetpack", c.TouchDedicatedJetpack, log);
    ReadField(object, "DisableGamepadJetpackWithUp", c.DisableGamepadJetpackWithUp, log);
    ReadField(object, "Haptics", c.Haptics, log);
    ReadField(object, "MouseSensitivity", c.MouseSensitivity, log);
    // Records older than the current format had no working haptics or aim assist choice.
    if (c.Version < ControlsSettingData::CurrentVersion) {
        c.Haptics = true;
        c.AimAssist = true;
    }
    ReadIconSetting(object, c.GamepadIconSetting, log);
    const auto overrides = object.find("GamepadActionJson");
    // The text is stored as it stands, without being parsed. An absent or null member changes
    // nothing.
    if (overrides != object.end() && overrides->is_string()) {
        c.GamepadActionJson = overrides->get<std::string>();
    } else if (overrides != object.end() && !overrides->is_null()) {
        log.Drop("GamepadActionJson (not a text)");
        if (log)
            log->LogWarning(
                "User settings: GamepadActionJson is not a text; the gamepad keeps its default bindings");
    }
    const auto keys = object.find("DesktopButtons");
    // Without a list the bindings already in the record stay; with one, even an empty one, they
    // are all replaced.
    if (keys == object.end() || !keys->is_array()) return;
    c.DesktopButtons.clear();
    for (std::size_t i = 0; i < keys->size(); ++i) {
        const json& key = (*keys)[i];
        // For an entry that is no object, its own end() stands for "not found", so the test below
        // compares iterators of the same value.
        const auto action = key.is_object() ? key.find("Action") : key.end();
        if (action == key.end() || !action->is_string()) {  // no action: nothing to bind
            DropEntry(log, "DesktopButtons[" + std::to_string(i) + "]", "it names no action");
            continue;
        }
        // A fresh binding for each entry, so a refused Button or scroll value falls back to the
        // default and not to the previous entry's value.
        SavedKeyBinding binding;
        binding.Action = action->get<std::string>();
        ReadField(key, "Button", binding.Button, log);
        ReadField(key, "MouseScrollWheel", binding.MouseScrollWheel, log);
        ReadField(key, "MouseScrollUpDirection", binding.MouseScrollUpDirection, log);
        c.DesktopButtons.push_back(std::move(binding));
    }
}

// ---- accounts, user data ----------------------------------------------------------------------------------

json WriteAccount(const IndividualUserSettingsData& a) {
    return {{"ID", a.ID},
            {"ReadMessages", a.ReadMessages},
            {"NotifiedMessages", a.NotifiedMessages},
            {"SeenMessages", a.SeenMessages},
            {"CustomizeHUDElements", a.CustomizeHUDElements},
            {"CompletedTutorials", a.CompletedTutorials}};
}

// Checks the ID before creating anything: 7 passes, while 7.5 and "7" give nullptr. Without this
// check a refused ID would leave the default in place, and the message lists would be filed under
// the wrong account.
std::shared_ptr<IndividualUserSettingsData> ReadAccount(const json& object, const Notes& log) {
    const auto id = object.is_object() ? object.find("ID") : object.end();
    // No account to file it under.
    if (id == object.end() || !id->is_number_integer() || !zarvo::JsonNumberFits<std::int32_t>(*id))
        return nullptr;
    auto account = std::make_shared<IndividualUserSettingsData>();
    ReadField(object, "ID", account->ID, log);
    ReadTexts(object, "ReadMessages", account->ReadMessages, log);
    ReadTexts(object, "NotifiedMessages", account->NotifiedMessages, log);
    ReadTexts(object, "SeenMessages", account->SeenMessages, log);
    ReadTexts(object, "CompletedTutorials", account->CompletedTutorials, log);
    const auto elements = object.find("CustomizeHUDElements");
    if (elements != object.end() && elements->is_array()) {
        // The entries are taken in file order without a look at their content. ReadUserSettings
        // may clear them again when the gameplay section is old.
        account->CustomizeHUDElements.assign(elements->begin(), elements->end());
    } else if (elements != object.end()) {
        log.Drop("CustomizeHUDElements (not a list)");
    }
    return account;
}

json WriteUserData(const std::shared_ptr<UserData>& user) {
    // Null stands for "no user"; on reading, ReadUserSettings calls ReadUserData only for an
    // object, so null leaves the record's user as it is.
    if (!user) return nullptr;
    json out = json::object();
    zarvo::WriteFields(*user, out);
    return out;
}

void ReadUserData(const json& object, std::shared_ptr<UserData>& user, const Notes& log) {
    // Filled apart from the record and moved in only on success, so an exception halfway through
    // leaves the user the record had.
    auto read = std::make_shared<UserData>();
    try {
        zarvo::ReadFields(*read, object);
    } catch (const std::exception& e) {
        log.Drop(std::string("LastLoggedUserData (") + e.what() + ")");
        if (log)
            log->LogWarning("User settings: LastLoggedUserData does not read ({0}); it is not taken",
                            e.what());
        return;
    }
    user = std::move(read);
}

}  // namespace

json WriteUserSettings(const UserSettingsData& record) {
    json remembered = json::array();
    for (const ProfileSettingsData& profile : record.RememberedProfiles)
        remembered.push_back(WriteProfile(profile));
    json users = json::array();
    // Null accounts are skipped, so a position in the written list can differ from the one in the
    // record.
    for (const auto& account : record.IndividualUserSettings)
        if (account) users.push_back(WriteAccount(*account));
    // A record without audio settings is written with the default volumes of 100. The doubled
    // braces around the member of GameplayData make it an object; with a single pair the library
    // would build a two-element array. OfflineMode is written although ReadUserSettings does not
    // read it back.
    return {
        {"AudioSettingsData", WriteAudio(record.AudioSettings ? *record.AudioSettings : AudioSettingsData{})},
        {"GameplaySettingsData", WriteGameplay(record.GameplaySettings)},
        {"LoggedInProfile", record.LoggedInProfile ? WriteProfile(*record.LoggedInProfile) : json(nullptr)},
        {"RememberedProfiles", std::move(remembered)},
        {"ControllerSetttings", WriteControls(record.ControllerSetttings)},
        {"Users", std::move(users)},
        {"GameplayData", {{"GamesPlayedThisSession", record.GameplayCounters.GamesPlayedThisSession}}},
        {"LastLoggedUserData", WriteUserData(record.LastLoggedUserData)},
        {"OfflineMode", record.OfflineMode},
        {"FavoritedCheats", record.FavoritedCheats}};
}

UserSettingsTakeOver ReadUserSettings(const json& file, UserSettingsData& record, bool demoMode,
                                      zarvo::IZarvoLog* logger) {
    // A document that is no object has no members to find, so the sections stay as they are, but
    // the signed-in profile is still cleared and OfflineMode still set.
    UserSettingsTakeOver result;
    const Notes log{logger, &result.Dropped};
    if (const json* audio = Section(file, "AudioSettingsData")) {
        // ReadAudio needs an object to write into. An existing one is changed in place, which
        // everyone sharing the pointer sees.
        if (!record.AudioSettings) record.AudioSettings = std::make_shared<AudioSettingsData>();
        ReadAudio(*audio, *record.AudioSettings, log);
    }
    bool legacyGameplay = false;
    bool layoutsOutdated = false;
    if (const json* gameplay = Section(file, "GameplaySettingsData", "Gameplay", &legacyGameplay)) {
        ReadGameplay(*gameplay, record.GameplaySettings, log);
        // The earlier form kept no version; its layouts are already of the current form.
        if (legacyGameplay)
            record.GameplaySettings.GamePlaySettingsVersion = GameplaySettingsData::CurrentVersion;
        // Tests the version after the stamp above, so the order of the two matters. With version 2
        // in the file a Chat of false ends up true; with version 3 the false stands.
        if (record.GameplaySettings.GamePlaySettingsVersion <= 2) {
            record.GameplaySettings.Chat = true;
            record.GameplaySettings.ShowHealthBars = true;
            // Only noted here, because the accounts are read further down and would bring their
            // old layouts in after an early clearing.
            layoutsOutdated = true;
        }
    }
    if (const auto it = file.find("RememberedProfiles"); it != file.end() && it->is_array()) {
        record.RememberedProfiles.clear();
        for (std::size_t i = 0; i < it->size(); ++i) {
            if (auto profile = ReadProfile((*it)[i])) {
                record.RememberedProfiles.push_back(std::move(*profile));
            } else {
                // Names the entry by its index alone: a dump of it could carry its Token into the
                // log.
                DropEntry(log, "RememberedProfiles[" + std::to_string(i) + "]", "its ID is not a text");
            }
        }
    }
    ReadTexts(file, "FavoritedCheats", record.FavoritedCheats, log);
    // Taken also when the file has none: that signs the account out.
    const auto loggedIn = file.find("LoggedInProfile");
    record.LoggedInProfile = loggedIn != file.end() ? ReadProfile(*loggedIn) : std::nullopt;
    // Null is what WriteUserSettings stores for a signed-out record, so it passes without a
    // warning.
    if (loggedIn != file.end() && !loggedIn->is_null() && !record.LoggedInProfile)
        DropEntry(log, "LoggedInProfile", "its ID is not a text");
    if (const json* controls = Section(file, "ControllerSetttings", "Controls")) {
        ReadControls(*controls, record.ControllerSetttings, log);
        // Set once the section exists, even if values inside it were refused.
        result.HadControls = true;
    }
    // The presence of "Users" alone decides; "Accounts" is looked at only when that key is absent,
    // so the two lists are never mixed.
    const auto users = file.contains("Users") ? file.find("Users") : file.find("Accounts");
    if (users != file.end() && users->is_array()) {
        record.IndividualUserSettings.clear();
        // The key under which the list was found, so that a note reads Users[1] or Accounts[1] as
        // the file has it.
        const std::string list = users.key();
        for (std::size_t i = 0; i < users->size(); ++i) {
            if (auto account = ReadAccount((*users)[i], log)) {
                record.IndividualUserSettings.push_back(std::move(account));
            } else {
                DropEntry(log, list + "[" + std::to_string(i) + "] " + (*users)[i].dump(),
                          "its ID is not a whole number of an account");
            }
        }
    }
    if (const auto user = file.find("LastLoggedUserData"); user != file.end() && user->is_object())
        ReadUserData(*user, record.LastLoggedUserData, log);
    if (const json* counters = Section(file, "GameplayData"))
        ReadField(*counters, "GamesPlayedThisSession", record.GameplayCounters.GamesPlayedThisSession, log);
    // Runs once the accounts are final and covers those the record kept because the file had no
    // list. Accounts with an empty layout are passed over, so each log line stands for a layout
    // that was really cleared.
    if (layoutsOutdated) {
        for (const auto& account : record.IndividualUserSettings) {
            if (!account || account->CustomizeHUDElements.empty()) continue;
            account->CustomizeHUDElements.clear();
            if (log) log->Log("HUD element positions were reset for save v4");
        }
    }
    record.OfflineMode = demoMode;
    if (demoMode && log) log->LogWarning("****** Offline Mode ******");
    return result;
}

}  // namespace skyrend::data
