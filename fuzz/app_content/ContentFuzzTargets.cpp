#include "ContentFuzzTargets.h"

#include <string>
#include <string_view>

#include "app/content/AssetBundleArchive.h"
#include "app/content/AssetBundleContentSize.h"
#include "app/content/AssetBundleManifest.h"
#include "app/content/SpriteAtlasReader.h"
#include "engine/Console.h"

namespace fuzz {

namespace {

std::string Text(std::span<const std::uint8_t> bytes) {
    return std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

// Takes the console while alive: a refused page warns there, once per input, and the reader's error
// already says why.
class QuietConsole final : public engine::ILogHandler {
public:
    QuietConsole() : _previous(engine::Console::GetLogHandler()) { engine::Console::SetLogHandler(this); }
    ~QuietConsole() override {
        // The default is given back as none, so that it follows the engine's backend again.
        const bool wasDefault = &_previous == &engine::Console::DefaultLogHandler();
        engine::Console::SetLogHandler(wasDefault ? nullptr : &_previous);
    }
    QuietConsole(const QuietConsole&) = delete;
    QuietConsole& operator=(const QuietConsole&) = delete;
    void LogFormat(engine::LogType, const engine::Object*, std::string_view) override {}
    void LogException(const std::exception&, const engine::Object*) override {}

private:
    engine::ILogHandler& _previous;
};

}  // namespace

void FuzzBundleIndex(std::span<const std::uint8_t> bytes) {
    const auto reader = skyrend::app::AssetBundleReader::Open(Text(bytes));
    if (!reader) return;
    for (const auto& entry : reader->Entries()) {
        const auto blob = reader->Read(entry);
        // A blob either inflates to exactly its recorded size or is refused.
        if (blob && blob->size() != entry.Size) __builtin_trap();
    }
}

void FuzzManifest(std::span<const std::uint8_t> bytes) {
    const std::string text = Text(bytes);
    for (const auto& manifest : {skyrend::app::AssetBundleManifest::FromBundleBytes(text),
                                 skyrend::app::AssetBundleManifest::Parse(text)}) {
        if (!manifest) continue;
        for (const std::string& name : manifest->GetAllAssetBundles()) {
            const auto* dependencies = manifest->GetAllDependencies(name);
            if (dependencies == nullptr || !manifest->GetAssetBundleHash(name)) __builtin_trap();
            for (const std::string& d : *dependencies) {
                // Every dependency the parser accepted is a bundle of the same manifest.
                if (d == name || !manifest->GetAssetBundleHash(d)) __builtin_trap();
            }
        }
    }
    (void)skyrend::app::AssetBundleContentSize::Parse(text);
}

void FuzzSpriteAtlas(std::span<const std::uint8_t> bytes) {
    const QuietConsole quiet;
    const skyrend::app::BundleAsset asset{"Fuzz", skyrend::app::SpriteAtlasReader::AssetType, Text(bytes)};
    skyrend::app::SpriteAtlasReader whole(asset);
    const auto atlas = whole.ReadAll();
    // A refusal always says why.
    if (!atlas && whole.Error().empty()) __builtin_trap();
    if (!atlas) return;
    skyrend::app::SpriteAtlasReader lazy(asset);
    for (const auto& [name, points] : atlas->Points) {
        (void)points;
        // What the whole read accepted, the lazy read gives too.
        if (!lazy.Sprite(name)) __builtin_trap();
    }
}

}  // namespace fuzz
