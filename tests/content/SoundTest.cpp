// The generated clips as the client plays them: every clip of every event decodes, lasts as long as
// the event says, and is audible without clipping.

#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>

#include "Audio.h"
#include "ContentError.h"
#include "content/GeneratedContent.h"

namespace skyrend::content::test {
namespace {

using nlohmann::json;

// Checks the audio output at three levels: the event list and wav files already generated on disk,
// clips rendered in memory, and small sources built in a temporary folder. The event list is the
// hub: its entries lead to clip files, mixer groups and match sound slots, and each link is
// followed to see that its target exists. The disk tests need a finished content build, while
// AudioSource writes its own input, builds it and deletes it again.
TEST(SoundTest, EveryClipDecodesAtItsLengthAudibleAndUnclipped) {
    const json list = Read(Generated() / "Audio" / "AudioEvents.json");
    const int sampleRate = list.at("SampleRate").get<int>();
    std::set<std::string> checked;
    ASSERT_FALSE(list.at("Events").empty());
    for (const json& event : list.at("Events")) {
        const std::string name = event.at("_name").get<std::string>();
        ASSERT_FALSE(event.at("_audioClips").empty()) << name << " has no clip";
        for (const json& reference : event.at("_audioClips")) {
            EXPECT_EQ(reference.at("AssetBundle"), "audio") << name;
            const std::string file = reference.at("File").get<std::string>();
            // Events can share a clip file. The insert reports false for a file already seen, so
            // each file is decoded and measured once, and only the bundle check above repeats.
            if (!checked.insert(file).second) {
                continue;
            }
            const Clip clip = LoadWav(Generated() / "Audio" / file);
            // Stops the test here because the length below takes one sample as one frame; with two
            // channels the computed seconds would come out doubled.
            ASSERT_EQ(clip.channels, 1) << file << " did not decode as mono";
            EXPECT_EQ(clip.sampleRate, sampleRate) << file;
            const double seconds = static_cast<double>(clip.samples.size()) / clip.sampleRate;
            // The tolerance is one sample, for example about 0.000045 s at 22050 samples per
            // second, which leaves room for rounding a length to whole samples.
            EXPECT_NEAR(seconds, reference.at("Length").get<double>(), 1.0 / clip.sampleRate) << file;
            double peak = 0;
            double sum = 0;
            int fullScale = 0;
            for (float s : clip.samples) {
                peak = std::max(peak, static_cast<double>(std::abs(s)));
                sum += static_cast<double>(s) * s;
                fullScale += std::abs(s) >= 0.999f ? 1 : 0;
            }
            // Root mean square tells sustained loudness from a single spike: a steady sine peaking
            // at 0.7 gives about 0.49 and passes, a square wave at 0.7 gives 0.7 and fails the
            // upper bound. An empty clip gives NaN here, which fails both bounds.
            const double rms = std::sqrt(sum / static_cast<double>(clip.samples.size()));
            EXPECT_GT(peak, 0.5) << file << " is too quiet";
            EXPECT_LT(peak, 0.95) << file << " reaches full scale";
            EXPECT_EQ(fullScale, 0) << file << " clips";
            EXPECT_GT(rms, 0.02) << file << " is nearly silent";
            EXPECT_LT(rms, 0.6) << file << " is a wall of sound";
        }
    }
    // Counts distinct files, not references, so a list that shrinks to a few shared clips fails
    // even if each of them is good.
    EXPECT_GT(checked.size(), 40u);
}

TEST(SoundTest, EventsTheGameWaitsForArePresentWithLoopsWhereTheyMustRepeat) {
    const json list = Read(Generated() / "Audio" / "AudioEvents.json");
    std::map<std::string, json> events;
    for (const json& event : list.at("Events")) {
        // Keyed by name, so a later event of the same name replaces an earlier one.
        events[event.at("_name").get<std::string>()] = event;
    }
    const struct {
        const char* name;
        bool loop;
    } wanted[] = {
        {"LocalPlayerJetpack", true},
        {"EnemyJetpack", true},
        {"Alarm", true},
        {"MainMenuSoundtrack", true},
        {"GameplaySoundtrack", true},
        {"LowHealthMusic", true},
        {"PortalEnter", false},
        {"PortalExit", false},
        {"Jumper", false},
        {"Gib", false},
        {"Limb", false},
        {"Explode", false},
        {"HitConfirm", false},
        {"AnnouncerFight", false},
        {"UiClick", false},
    };
    for (const auto& w : wanted) {
        // Must stop the test on a missing name, since the at() below would throw without saying
        // which event was wanted.
        ASSERT_TRUE(events.contains(w.name)) << w.name;
        EXPECT_EQ(events.at(w.name).at("_loop").get<bool>(), w.loop) << w.name;
    }
    // A loopable event plays intro, loop and outro: exactly three clips.
    for (const auto& [name, event] : events) {
        if (event.at("_modeType").get<int>() == 3) {
            EXPECT_EQ(event.at("_audioClips").size(), 3u) << name;
        }
    }
}

TEST(SoundTest, ClipRenderingFollowsItsParameters) {
    // A 0.5 s tone of 441 Hz at 22050 samples per second: 50 samples per cycle, about 220 rising zero
    // crossings, peaking at the requested level.
    const json clip = json::parse(R"({"Name": "Tone", "Length": 0.5, "Peak": 0.7,
        "Layers": [{"Wave": "Sine", "Pitch": 441, "Envelope": {"Attack": 0, "Decay": 0, "Sustain": 1, "Release": 0}}]})");
    // With no attack, decay or release and a sustain of 1, the envelope stays at full level, so
    // only pitch, peak and length shape the result: 0.5 * 22050 = 11025 samples.
    const std::vector<float> samples = RenderClip(clip, 22050);
    ASSERT_EQ(samples.size(), 11025u);
    int rising = 0;
    float peak = 0;
    for (std::size_t i = 1; i < samples.size(); ++i) {
        // Counts a step from negative to zero or above, so each cycle counts once. A rise at
        // sample 0 has no predecessor and is missed, which the tolerance of 2 allows for.
        rising += samples[i - 1] < 0 && samples[i] >= 0 ? 1 : 0;
        peak = std::max(peak, std::abs(samples[i]));
    }
    EXPECT_NEAR(rising, 220, 2);
    // A quarter cycle is 12.5 samples, so a sine starting at zero may be sampled only beside its
    // top, at about 0.998 of it: 0.6986 for 0.7, well within the tolerance.
    EXPECT_NEAR(peak, 0.7f, 0.01f);
    // A downward sweep crosses zero faster at the start than at the end.
    const json sweep = json::parse(R"({"Name": "Sweep", "Length": 0.5,
        "Layers": [{"Wave": "Square", "Pitch": [2000, 200], "Envelope": {"Attack": 0, "Decay": 0, "Sustain": 1, "Release": 0}}]})");
    const std::vector<float> swept = RenderClip(sweep, 22050);
    // Counts sign changes in both directions within [from, to), two per cycle. Starting at from +
    // 1 keeps the earlier sample of each pair inside the window.
    auto crossings = [&](std::size_t from, std::size_t to) {
        int n = 0;
        for (std::size_t i = from + 1; i < to; ++i) {
            n += (swept[i - 1] < 0) != (swept[i] < 0) ? 1 : 0;
        }
        return n;
    };
    // Each window is 2000 of the 11025 samples, about 0.09 s. If the pitch falls linearly, that is
    // roughly 333 crossings against 66, so a factor of 3 leaves margin.
    EXPECT_GT(crossings(0, 2000), 3 * crossings(swept.size() - 2000, swept.size()));
    // The sweep above also has no Peak and renders, so what this clip lacks is its Layers.
    EXPECT_THROW(RenderClip(json::parse(R"({"Name": "Quiet", "Length": 0.1})"), 22050), std::exception);
}

TEST(SoundTest, EveryEventPlaysIntoAGroupOfTheMixerWhoseVolumeCurveRisesFromMuteToFull) {
    const nlohmann::json mixer = Read(Sources() / "Audio" / "Mixer.json");
    std::set<std::string> groups;
    for (const nlohmann::json& group : mixer.at("Groups")) {
        const std::string parent = group.at("Parent").get<std::string>();
        // An empty parent is accepted only while no group has been seen, so the first group is the
        // single root. A second group without a parent fails, as does a child listed before its
        // parent.
        EXPECT_TRUE(parent.empty() ? groups.empty() : groups.contains(parent))
            << group;  // parents come first
        // Inserted after the check, so a group naming itself as parent fails.
        groups.insert(group.at("Name").get<std::string>());
    }
    // The exposed parameters the audio service sets by name.
    std::set<std::string> parameters;
    for (const nlohmann::json& parameter : mixer.at("Parameters")) {
        EXPECT_TRUE(groups.contains(parameter.at("Group").get<std::string>())) << parameter;
        parameters.insert(parameter.at("Name").get<std::string>());
    }
    for (const char* name : {"MusicVolume", "VOVolume", "SFXVolume", "SFX_Gameplay_Volume", "LowHealthFilter",
                             "LowHealthMusic", "KillStreakEffectDepth", "KillStreakWetMix"}) {
        EXPECT_TRUE(parameters.contains(name)) << name;
    }
    const nlohmann::json events = Read(Generated() / "Audio" / "AudioEvents.json");
    for (const nlohmann::json& event : events.at("Events")) {
        for (const char* output : {"_output", "_localOutput"}) {
            EXPECT_TRUE(groups.contains(event.at(output).get<std::string>()))
                << event.at("_name") << " " << output;
        }
    }
    const nlohmann::json& curve = mixer.at("AttenuationCurve");
    EXPECT_EQ(curve.front().at("time"), 0);
    EXPECT_EQ(curve.front().at("value"), 0);
    EXPECT_EQ(curve.back().at("time"), 1);
    EXPECT_EQ(curve.back().at("value"), 1);
    for (std::size_t i = 1; i < curve.size(); ++i) {
        EXPECT_GT(curve[i].at("time").get<double>(), curve[i - 1].at("time").get<double>());
        // Both comparisons are strict: two keys at one time, or a flat stretch of volume, fail.
        // Together with the end points this keeps the whole curve within 0 to 1.
        EXPECT_GT(curve[i].at("value").get<double>(), curve[i - 1].at("value").get<double>());
    }
}

TEST(SoundTest, TheMatchSoundTableIsPublishedWithEverySlotNamingAPublishedEvent) {
    const json list = Read(Generated() / "Audio" / "AudioEvents.json");
    std::set<std::string> events;
    for (const json& event : list.at("Events")) events.insert(event.at("_name").get<std::string>());
    const json& table = list.at("MatchSounds");
    // The build must carry the table over unchanged, with no slot added, dropped or renamed.
    EXPECT_EQ(table, Read(Sources() / "Audio" / "MatchSounds.json").at("Sounds"));
    ASSERT_FALSE(table.empty());
    for (const auto& [slot, event] : table.items())
        EXPECT_TRUE(events.contains(event.get<std::string>())) << slot;
}

// A source of one clip and one event, with the given match sound table.
class AudioSource {
public:
    // The process id keeps test processes running side by side apart, but sources within one
    // process share the path, so only one may be alive at a time. Clearing the folder first
    // removes what an aborted run left behind.
    explicit AudioSource(const json& table)
        : root(std::filesystem::temp_directory_path() / ("skyrend_sounds_" + std::to_string(::getpid()))) {
        std::filesystem::remove_all(root);
        Write("Sounds.json", json::parse(R"({"Clips": [{"Name": "Beep", "Length": 0.1,
            "Layers": [{"Wave": "Sine", "Pitch": 440, "Envelope": {"Attack": 0, "Decay": 0, "Sustain": 1, "Release": 0}}]}]})"));
        Write("AudioEvents.json", json::parse(R"({"Events": [{"Name": "Beep", "Clips": ["Beep"]}]})"));
        Write("MatchSounds.json", {{"Sounds", table}});
    }
    ~AudioSource() { std::filesystem::remove_all(root); }
    // A copy would share the folder, and whichever was destroyed first would delete it under the
    // other.
    AudioSource(const AudioSource&) = delete;
    AudioSource& operator=(const AudioSource&) = delete;

    void Build() const { BuildAudio(root / "content", root / "out"); }
    // Valid only after Build has succeeded, since the constructor writes nothing under out.
    json Published() const { return Read(root / "out" / "Audio" / "AudioEvents.json"); }

    std::filesystem::path root;

private:
    void Write(const std::string& file, const json& value) const {
        std::filesystem::create_directories(root / "content" / "Audio");
        // The temporary stream is closed at the end of the statement, so the text is on disk
        // before Build reads it.
        std::ofstream(root / "content" / "Audio" / file) << value.dump();
    }
};

TEST(SoundTest, ATableSlotNamingAnEventTheListLacksStopsTheBuildNamingTheSlot) {
    {
        // The inner block destroys this source before the loop below creates others in the same
        // folder.
        const AudioSource source(json{{"Hud.Ready", "Beep"}});
        source.Build();
        EXPECT_EQ(source.Published().at("MatchSounds"), (json{{"Hud.Ready", "Beep"}}));
    }
    // One value is a string naming no event, the other is not a string at all; both must raise
    // ContentError. The valid Hud.Ready beside them shows that the message picks out the bad slot.
    for (const json& wrong : {json("Boop"), json(3)}) {
        const AudioSource source(json{{"Hud.Ready", "Beep"}, {"Pawn.Spawn", wrong}});
        try {
            source.Build();
            ADD_FAILURE() << "built with " << wrong;
        } catch (const ContentError& error) {
            EXPECT_NE(std::string(error.what()).find("Pawn.Spawn"), std::string::npos) << error.what();
        }
    }
}

}  // namespace
}  // namespace skyrend::content::test
