#pragma once
// The game's clip loader: a clip is an "AudioClip" asset (sound-file bytes) of its bundle, read through the
// resource service, decoded once and kept by asset name until it is released or the application reloads.
// A request for a clip already on its way waits for the same load. A clip that loaded holds one reference
// on its bundle, given back when the clip is released. Main thread only.

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/audio/IAudioClipLoader.h"
#include "app/content/AssetBundleArchive.h"

namespace zarvo {
class IZarvoLog;
class CoroutineStarter;
}  // namespace zarvo
namespace skyrend::data {
class ApplicationReloadSignal;
}  // namespace skyrend::data

namespace skyrend::app {

class ResourceService;

// Sound-file bytes (WAV, OGG, FLAC: whatever libsndfile reads) as a clip named `name`; nullptr for bytes
// that do not decode or a layout out of bounds (more than 8 channels, more than 30 minutes at 48 kHz).
std::shared_ptr<const engine::AudioClip> DecodeAudioClip(std::string name, const std::string& bytes);

class BundleAudioClipLoader final : public IAudioClipLoader {
public:
    static constexpr std::string_view ClipAssetType = "AudioClip";

    BundleAudioClipLoader(std::shared_ptr<zarvo::IZarvoLog> logger,
                          std::shared_ptr<ResourceService> resources,
                          std::shared_ptr<zarvo::CoroutineStarter> routines,
                          std::shared_ptr<data::ApplicationReloadSignal> reload);
    ~BundleAudioClipLoader() override;
    BundleAudioClipLoader(const BundleAudioClipLoader&) = delete;
    BundleAudioClipLoader& operator=(const BundleAudioClipLoader&) = delete;

    // A kept clip answers at once; otherwise from a later frame once the asset arrived.
    void GetClip(const AssetReference& clip, AudioClipLoadedHandler loaded) override;
    void CacheClip(const std::string& assetName, std::shared_ptr<const engine::AudioClip> clip) override;
    // Forgets the kept clip (sources still playing it keep their copy) and gives back its bundle reference.
    void ReleaseClip(std::string_view assetName);
    void ReleaseAll();

    bool IsKept(std::string_view assetName) const { return _clips.find(assetName) != _clips.end(); }
    bool IsLoading(std::string_view assetName) const { return _pending.find(assetName) != _pending.end(); }

private:
    struct Kept {
        std::shared_ptr<const engine::AudioClip> Clip;
        std::string Bundle;  // empty: cached from elsewhere, no bundle reference held
    };
    void OnArrived(const std::string& assetName, const std::string& bundle,
                   const std::optional<BundleAsset>& asset);
    void OnApplicationReload() { ReleaseAll(); }

    std::shared_ptr<zarvo::IZarvoLog> _logger;
    std::shared_ptr<ResourceService> _resources;
    std::shared_ptr<zarvo::CoroutineStarter> _routines;
    std::shared_ptr<data::ApplicationReloadSignal> _reload;
    std::map<std::string, Kept, std::less<>> _clips;
    std::map<std::string, std::vector<AudioClipLoadedHandler>, std::less<>> _pending;
    std::shared_ptr<int> _life = std::make_shared<int>(0);
};

}  // namespace skyrend::app
