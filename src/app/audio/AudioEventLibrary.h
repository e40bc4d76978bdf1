#pragma once
// The audio bundle's published events by name ("AudioEvents": {"Events": [event records whose clips are
// named {"AssetName", "AssetBundle"}]}), for the objects the game builds in code that name their sounds
// (the jetpack effect, the in-game menu). Records from the content chain carry their events inline and do
// not need it. Read once at start-up; the events live as long as the library, so a raw pointer from Find
// stays valid while the library is bound.
// It also holds the match's sound table ("MatchSounds": {slot: event name}): the one place that says which
// event each sound slot of the match's views, facades and HUD plays (AudioSlots fills them).

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace skyrend::app {

class AudioEvent;

class AudioEventLibrary {
public:
    AudioEventLibrary() = default;
    // Every entry of `published`'s "Events" that reads as an event record; each one that does not (or a
    // second entry of a name) is left out and named in Errors. So is a "MatchSounds" slot naming an event
    // that is not there.
    explicit AudioEventLibrary(const nlohmann::json& published);

    // None for a name the bundle does not publish.
    std::shared_ptr<const AudioEvent> Find(std::string_view name) const;
    std::size_t Count() const { return _events.size(); }
    // The event the match's sound table assigns to `slot`; none for a slot it leaves out.
    std::shared_ptr<const AudioEvent> Assigned(std::string_view slot) const;
    const std::map<std::string, std::shared_ptr<const AudioEvent>, std::less<>>& Assignments() const {
        return _assigned;
    }
    const std::vector<std::string>& Errors() const { return _errors; }

private:
    std::map<std::string, std::shared_ptr<const AudioEvent>, std::less<>> _events;
    std::map<std::string, std::shared_ptr<const AudioEvent>, std::less<>> _assigned;
    std::vector<std::string> _errors;
};

}  // namespace skyrend::app
