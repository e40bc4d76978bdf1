/*
 * Turns the published audio table into two lookups, events by name and sound slots to events. The
 * constructor reads the events first, because each slot is then resolved through Find. An entry
 * that cannot be used is noted in the error list and skipped, so one bad record does not cost the
 * others. Both maps share ownership of the events, and several slots may point to the same one.
 */
#include "app/audio/AudioEventLibrary.h"

#include <exception>

#include "app/audio/AudioEvent.h"

namespace skyrend::app {

namespace {

// The table names a clip by its asset ({"AssetName", "AssetBundle", "File", "Length"}); the event record
// reads references ({"_assetName", "_assetBundle"}).
nlohmann::json EventRecord(const nlohmann::json& entry) {
    nlohmann::json record = entry;
    const auto clips = record.is_object() ? record.find("_audioClips") : record.end();
    if (clips == record.end() || !clips->is_array()) return record;
    for (nlohmann::json& clip : *clips) {
        if (!clip.is_object() || !clip.contains("AssetName")) continue;
        // The new object is complete before it replaces the clip it was read from. {"AssetName":
        // "a", "AssetBundle": "b", "Length": 2} becomes {"_assetName": "a", "_assetBundle": "b"}.
        clip = {{"_assetName", clip.at("AssetName")}, {"_assetBundle", clip.value("AssetBundle", "")}};
    }
    return record;
}

}  // namespace

AudioEventLibrary::AudioEventLibrary(const nlohmann::json& published) {
    const auto events = published.is_object() ? published.find("Events") : published.end();
    if (events == published.end() || !events->is_array()) {
        _errors.emplace_back("AudioEvents: no \"Events\" list");
        return;
    }
    for (std::size_t i = 0; i < events->size(); ++i) {
        const nlohmann::json& entry = (*events)[i];
        auto event = std::make_shared<AudioEvent>();
        // Covers the clip rewrite as well as the record read, since a bundle of the wrong JSON
        // type already throws there.
        try {
            EventRecord(entry).get_to(*event);
        } catch (const std::exception& refused) {
            _errors.push_back("AudioEvents entry " + std::to_string(i) + ": " + refused.what());
            continue;
        }
        // A copy, because emplace may consume the event even when the name is taken, and the error
        // text still needs the name.
        const std::string name = event->Name();
        if (name.empty()) {
            _errors.push_back("AudioEvents entry " + std::to_string(i) + " has no name");
            continue;
        }
        if (!_events.emplace(name, std::move(event)).second)
            _errors.push_back("AudioEvents: a second event named " + name + " is left out");
    }
    const auto table = published.find("MatchSounds");
    if (table == published.end()) return;
    if (!table->is_object()) {
        _errors.emplace_back("AudioEvents: \"MatchSounds\" is not an object");
        return;
    }
    for (const auto& [slot, name] : table->items()) {
        std::shared_ptr<const AudioEvent> event = name.is_string() ? Find(name.get<std::string>()) : nullptr;
        if (!event) {
            _errors.push_back("MatchSounds: the slot " + slot + " names no published event");
            continue;
        }
        _assigned.emplace(slot, std::move(event));
    }
}

std::shared_ptr<const AudioEvent> AudioEventLibrary::Assigned(std::string_view slot) const {
    // The maps compare with std::less<>, so a string_view is looked up without building a string.
    const auto it = _assigned.find(slot);
    return it == _assigned.end() ? nullptr : it->second;
}

std::shared_ptr<const AudioEvent> AudioEventLibrary::Find(std::string_view name) const {
    const auto it = _events.find(name);
    return it == _events.end() ? nullptr : it->second;
}

}  // namespace skyrend::app
