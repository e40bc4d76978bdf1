/*
 * Loads the mixer layout, music cues and event records from the installed audio bundle and builds
 * the game's audio system on that layout. The bundle's bytes pass the manifest lookup, the hash
 * comparison and the bundle reader in that order before a document in it is parsed. Mixer members
 * are read by small helpers that throw RecordReadError with the member's path; ReadShippedAudio
 * turns that into an error text, and MakeGameAudio answers a missing mixer with the engine's
 * default one. The finished system is then shared through a slot held by the running engine.
 */
#include "app/audio/PublishedAudio.h"

#include <array>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <utility>

#include "app/content/AssetBundleArchive.h"
#include "app/content/ContentHash.h"
#include "app/content/VisualDataReader.h"
#include "engine/Application.h"
#include "engine/Console.h"
#include "engine/Engine.h"
#include "engine/audio/AudioOutput.h"

namespace skyrend::app {

namespace {

using nlohmann::json;

[[noreturn]] void Refuse(const std::string& field, const std::string& why) {
    throw RecordReadError(detail::RecordErrorText("AudioMixer", field, why));
}

// A value that is no object is reported as missing the key, so callers may pass a list element
// without checking its type. The result refers into the document, which must outlive it.
const json& Member(const json& object, const char* key, const std::string& where) {
    const auto it = object.is_object() ? object.find(key) : object.end();
    if (it == object.end()) Refuse(where + key, "missing");
    return *it;
}

std::string Text(const json& object, const char* key, const std::string& where) {
    const json& value = Member(object, key, where);
    if (!value.is_string()) Refuse(where + key, "not a string");
    return value.get<std::string>();
}

float Number(const json& object, const char* key, const std::string& where) {
    const json& value = Member(object, key, where);
    if (!value.is_number()) Refuse(where + key, "not a number");
    return value.get<float>();
}

const json& List(const json& object, const char* key) {
    const json& value = Member(object, key, "");
    if (!value.is_array()) Refuse(key, "not a list");
    return value;
}

// Names match exactly, including case. Refuse never returns, so there is no fallback control after
// the loop.
engine::MixerControl Control(const std::string& name, const std::string& where) {
    constexpr std::array<std::pair<const char*, engine::MixerControl>, 5> controls{{
        {"VolumeDb", engine::MixerControl::VolumeDb},
        {"LowPassCutoffHz", engine::MixerControl::LowPassCutoffHz},
        {"HighPassCutoffHz", engine::MixerControl::HighPassCutoffHz},
        {"EffectDepth", engine::MixerControl::EffectDepth},
        {"EffectWetMix", engine::MixerControl::EffectWetMix},
    }};
    for (const auto& [text, control] : controls) {
        if (name == text) return control;
    }
    Refuse(where + "Control", "unknown control " + name);
}

// Builds the prefix of an error path: Where("Groups", 2) gives "Groups[2].", and a missing name is
// then reported as "Groups[2].Name".
std::string Where(const char* list, std::size_t index) {
    return std::string(list) + "[" + std::to_string(index) + "].";
}

std::optional<std::string> FileBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

constexpr const char* AudioBundle = "audio";

}  // namespace

// Checks types member by member while copying, then the layout as a whole. It either returns a
// complete mixer or throws, so a caller never sees a half-read one.
PublishedAudioMixer ReadAudioMixer(const json& document) {
    PublishedAudioMixer published;
    const json& groups = List(document, "Groups");
    for (std::size_t i = 0; i < groups.size(); ++i) {
        const std::string where = Where("Groups", i);
        const json& effect = Member(groups[i], "Effect", where);
        if (!effect.is_boolean()) Refuse(where + "Effect", "not a boolean");
        published.Mixer.groups.push_back(
            {Text(groups[i], "Name", where), Text(groups[i], "Parent", where), effect.get<bool>()});
    }
    const json& parameters = List(document, "Parameters");
    for (std::size_t i = 0; i < parameters.size(); ++i) {
        const std::string where = Where("Parameters", i);
        published.Mixer.parameters.push_back(
            {Text(parameters[i], "Name", where), Text(parameters[i], "Group", where),
             Control(Text(parameters[i], "Control", where), where), Number(parameters[i], "Value", where)});
    }
    const json& keys = List(document, "AttenuationCurve");
    std::vector<engine::Keyframe> frames;
    for (std::size_t i = 0; i < keys.size(); ++i) {
        const std::string where = Where("AttenuationCurve", i);
        frames.push_back({Number(keys[i], "time", where), Number(keys[i], "value", where),
                          Number(keys[i], "inTangent", where), Number(keys[i], "outTangent", where)});
    }
    // Checked before the curve is built, so a published curve has at least one key.
    if (frames.empty()) Refuse("AttenuationCurve", "no keys");
    published.AttenuationCurve = engine::AnimationCurve(std::move(frames));
    // A trial mixer is built only to run the engine's own checks on the layout. Its
    // invalid_argument is turned into RecordReadError, the one type ReadShippedAudio catches.
    try {
        engine::AudioMixer check(published.Mixer);
    } catch (const std::invalid_argument& error) {
        Refuse("Groups", error.what());
    }
    return published;
}

ShippedAudio ReadShippedAudio(const std::filesystem::path& contentRoot,
                              const std::optional<ClientManifest>& manifest, std::string& error) {
    ShippedAudio shipped;
    const ClientLocalBundle* listed = manifest ? manifest->GetLocalBundle(AudioBundle) : nullptr;
    // No manifest, an unlisted bundle and a listed hash that does not parse all end as no expected
    // hash, and so in the same early return.
    const std::optional<ContentHash> expected =
        listed ? ContentHash::Parse(listed->LocalHash) : std::optional<ContentHash>{};
    if (!expected) {
        error = "the client manifest ships no audio bundle";
        return shipped;
    }
    const std::filesystem::path path = contentRoot / "AssetBundles" / AudioBundle;
    std::optional<std::string> bytes = FileBytes(path);
    if (!bytes) {
        error = "unable to read " + path.string();
        return shipped;
    }
    // Only bytes the manifest vouches for are parsed.
    if (ContentHash::Of(*bytes) != *expected) {
        error = path.string() + " does not have the client manifest's hash";
        return shipped;
    }
    // The bytes are moved into the reader here, so the hash has to be taken before this line.
    const std::optional<AssetBundleReader> bundle = AssetBundleReader::Open(std::move(*bytes));
    if (!bundle) {
        error = path.string() + " is not a bundle";
        return shipped;
    }
    // Loads and parses one document of the bundle. Both failures set the error text and return
    // none, which leaves the other documents readable.
    const auto document = [&](const char* asset) -> std::optional<json> {
        const std::optional<BundleAsset> found = bundle->Load(asset);
        if (!found) {
            error = std::string("the audio bundle has no ") + asset;
            return std::nullopt;
        }
        // With exceptions turned off, the parser returns a discarded value for malformed text,
        // which is tested next.
        json parsed = json::parse(found->Bytes, nullptr, false);
        if (parsed.is_discarded()) {
            error = std::string(asset) + " of the audio bundle is not JSON";
            return std::nullopt;
        }
        return parsed;
    };
    // A refused mixer leaves only its own part empty; the cues and events are still read below.
    if (std::optional<json> mixer = document("AudioMixer")) {
        try {
            shipped.Mixer = ReadAudioMixer(*mixer);
        } catch (const RecordReadError& refused) {
            error = refused.what();
        }
    }
    if (std::optional<json> cues = document("MusicCues"); cues && cues->is_object()) {
        shipped.MusicCues = std::move(*cues);
    }
    if (std::optional<json> events = document("AudioEvents"); events && events->is_object()) {
        shipped.Events = std::move(*events);
    }
    return shipped;
}

ShippedAudio ReadShippedAudio(std::string& error) {
    return ReadShippedAudio(engine::Application::ContentPath(), ClientManifest::Load(), error);
}

std::unique_ptr<engine::AudioSystem> MakeGameAudio(bool silent) {
    std::string error;
    std::optional<PublishedAudioMixer> published = ReadShippedAudio(error).Mixer;
    if (!published) {
        engine::Console::LogWarning("The shipped audio mixer does not read (" + error +
                                    "); sound plays on the default mixer");
    }
    // The layout is moved out of the published mixer; its attenuation curve is not used here.
    const engine::AudioMixerDesc mixer =
        published ? std::move(published->Mixer) : engine::AudioMixerDesc::Default();
    if (silent)
        return std::make_unique<engine::AudioSystem>(std::make_unique<engine::NullAudioDevice>(), mixer);
    return engine::AudioSystem::Create(mixer);
}

namespace {

// Does not own the system. One slot belongs to each engine, so a new engine starts again with
// nullptr.
struct EngineAudioSlot {
    engine::AudioSystem* audio = nullptr;
};

}  // namespace

// Without a running engine there is no slot to write to, and the call does nothing.
void SetEngineAudio(engine::AudioSystem* audio) {
    if (engine::Engine* running = engine::Engine::Current()) running->Local<EngineAudioSlot>().audio = audio;
}

engine::AudioSystem* EngineAudio() {
    engine::Engine* running = engine::Engine::Current();
    return running != nullptr ? running->Local<EngineAudioSlot>().audio : nullptr;
}

}  // namespace skyrend::app
