/*
 * Loads audio clips out of asset bundles and decodes them through libsndfile from bytes in memory.
 * A request is answered from the kept clips, joins a load already pending under the same asset
 * name, or starts a coroutine that polls the load each frame. The arrival is decoded, stored with
 * its bundle name, and handed to every handler that waited. Kept clips and pending handlers are
 * separate maps under the same key, and the bundle name stored with a clip decides whether
 * releasing it also unloads a bundle.
 */
#include "app/audio/BundleAudioClipLoader.h"

#include <sndfile.h>

#include <algorithm>
#include <cstring>
#include <utility>

#include "app/content/ResourceService.h"
#include "data/caches/ApplicationSignals.h"
#include "engine/WaitInstructions.h"
#include "foundation/di/Installers.h"
#include "foundation/logging/IZarvoLog.h"
#include "netcode/service/VireoSignals.h"

namespace skyrend::app {

namespace {

// libsndfile reading from a byte string.
struct MemoryFile {
    // Borrowed, so the string must outlive the sound handle; DecodeAudioClip closes the handle
    // before it returns.
    const std::string& bytes;
    sf_count_t at = 0;

    sf_count_t Size() const { return static_cast<sf_count_t>(bytes.size()); }
};

sf_count_t MemoryLength(void* file) {
    return static_cast<MemoryFile*>(file)->Size();
}

sf_count_t MemorySeek(sf_count_t offset, int whence, void* file) {
    auto& memory = *static_cast<MemoryFile*>(file);
    sf_count_t base = 0;
    if (whence == SEEK_CUR) base = memory.at;
    if (whence == SEEK_END) base = memory.Size();
    // Headers steer seeks: keep every position inside the bytes.
    memory.at = std::clamp<sf_count_t>(base + offset, 0, memory.Size());
    return memory.at;
}

sf_count_t MemoryRead(void* destination, sf_count_t count, void* file) {
    auto& memory = *static_cast<MemoryFile*>(file);
    // With 100 bytes and the position at 90, a request for 32 yields 10 and the next yields 0,
    // which ends the data.
    const sf_count_t n = std::clamp<sf_count_t>(count, 0, memory.Size() - memory.at);
    if (n > 0) std::memcpy(destination, memory.bytes.data() + memory.at, static_cast<std::size_t>(n));
    memory.at += n;
    return n;
}

// The handle is opened for reading only; this fills the write entry of the callback table.
sf_count_t MemoryWrite(const void*, sf_count_t, void*) {
    return 0;
}

sf_count_t MemoryTell(void* file) {
    return static_cast<MemoryFile*>(file)->at;
}

}  // namespace

std::shared_ptr<const engine::AudioClip> DecodeAudioClip(std::string name, const std::string& bytes) {
    MemoryFile memory{bytes};
    SF_VIRTUAL_IO io{MemoryLength, MemorySeek, MemoryRead, MemoryWrite, MemoryTell};
    // libsndfile expects a zeroed format field when it opens a file for reading, hence the braces.
    SF_INFO info{};
    SNDFILE* sound = sf_open_virtual(&io, SFM_READ, &info, &memory);
    if (sound == nullptr) return nullptr;
    // Refuse absurd headers before allocating for them.
    constexpr sf_count_t MaxFrames = 48000LL * 60 * 30;
    std::shared_ptr<const engine::AudioClip> clip;
    // The limit counts frames, not time: 86,400,000 at any sample rate, so a 24 kHz file may last
    // 60 minutes.
    if (info.channels >= 1 && info.channels <= 8 && info.samplerate >= 1 && info.frames >= 0 &&
        info.frames <= MaxFrames) {
        std::vector<float> samples(static_cast<std::size_t>(info.frames) *
                                   static_cast<std::size_t>(info.channels));
        const sf_count_t read = sf_readf_float(sound, samples.data(), info.frames);
        // The header may promise more than the data holds. With 1000 stereo frames promised and
        // 600 read, 2000 floats shrink to 1200.
        samples.resize(static_cast<std::size_t>(std::max<sf_count_t>(read, 0)) *
                       static_cast<std::size_t>(info.channels));
        clip = std::make_shared<const engine::AudioClip>(std::move(name), info.channels, info.samplerate,
                                                         std::move(samples));
    }
    // Refused layouts come through here too, with the clip still null, so their handle is closed
    // as well.
    sf_close(sound);
    return clip;
}

BundleAudioClipLoader::BundleAudioClipLoader(std::shared_ptr<zarvo::IZarvoLog> logger,
                                             std::shared_ptr<ResourceService> resources,
                                             std::shared_ptr<zarvo::CoroutineStarter> routines,
                                             std::shared_ptr<data::ApplicationReloadSignal> reload)
    : _logger(std::move(logger)),
      _resources(std::move(resources)),
      _routines(std::move(routines)),
      _reload(std::move(reload)) {
    if (_logger) {
        if (!_resources) _logger->LogError("Resource service not found!");
        if (!_routines) _logger->LogError("Coroutine service not injected!");
    }
    if (_reload) _reload->AddListener({this, &BundleAudioClipLoader::OnApplicationReload});
}

BundleAudioClipLoader::~BundleAudioClipLoader() {
    if (_reload) _reload->RemoveListener({this, &BundleAudioClipLoader::OnApplicationReload});
    ReleaseAll();
}

void BundleAudioClipLoader::GetClip(const AssetReference& clip, AudioClipLoadedHandler loaded) {
    if (!loaded) return;
    // The lookup goes by asset name alone and comes before the validity check, so a clip put in by
    // CacheClip answers even when the loader has no resource service.
    if (const auto kept = _clips.find(clip.AssetName()); kept != _clips.end()) {
        loaded(kept->second.Clip);
        return;
    }
    if (const auto waiting = _pending.find(clip.AssetName()); waiting != _pending.end()) {
        waiting->second.push_back(std::move(loaded));
        return;
    }
    if (!clip.IsValid(true) || !_resources || !_routines) {
        loaded(nullptr);
        return;
    }
    // The entry must exist before the coroutine starts: it makes later requests wait, and
    // OnArrived drops an arrival that has no entry.
    _pending[clip.AssetName()].push_back(std::move(loaded));
    // The lambda captures nothing and takes all it needs as parameters. Captures would live in the
    // lambda object, which is gone once GetClip returns, while parameters are kept in the
    // coroutine's own frame.
    auto wait = [](BundleAudioClipLoader* self, std::weak_ptr<int> life,
                   std::shared_ptr<AssetBundleLoadAsyncOperation> op, std::string name,
                   std::string bundle) -> engine::Routine {
        while (!op->IsDone()) {
            co_yield engine::WaitForNextFrame{};
            // The loader may be destroyed during the wait. _life dies with it, so this check must
            // come before self is used again.
            if (life.expired()) co_return;
        }
        if (!life.expired()) self->OnArrived(name, bundle, op->Asset());
    };
    _routines->StartCoroutine(
        wait(this, _life, _resources->GetAsset(clip), clip.AssetName(), clip.AssetBundle()));
}

void BundleAudioClipLoader::OnArrived(const std::string& assetName, const std::string& bundle,
                                      const std::optional<BundleAsset>& asset) {
    const auto waiting = _pending.find(assetName);
    if (waiting == _pending.end()) return;
    // The handlers are moved out and the entry erased before any of them runs, so a handler may
    // request the same name again without changing the list being walked.
    std::vector<AudioClipLoadedHandler> handlers = std::move(waiting->second);
    _pending.erase(waiting);

    std::shared_ptr<const engine::AudioClip> clip;
    if (!asset) {
        if (_logger) _logger->LogError("Unable to load audio clip {0} from bundle {1}", assetName, bundle);
    } else if (asset->Type != ClipAssetType || !(clip = DecodeAudioClip(assetName, asset->Bytes))) {
        if (_logger)
            _logger->LogError("Asset {0} of bundle {1} is not a readable audio clip", assetName, bundle);
        // Here the asset did arrive but no clip will be kept, so there is no later ReleaseClip to
        // give the bundle reference back.
        _resources->UnloadAssetBundle(bundle, false);
    } else {
        // Replaces a clip that CacheClip stored under this name during the load; otherwise the
        // bundle name, and with it the reference to give back, would go unrecorded.
        _clips.insert_or_assign(assetName, Kept{clip, bundle});
    }
    for (AudioClipLoadedHandler& handler : handlers) handler(clip);
}

void BundleAudioClipLoader::CacheClip(const std::string& assetName,
                                      std::shared_ptr<const engine::AudioClip> clip) {
    // An existing entry wins: overwriting it would lose the bundle name that ReleaseClip needs.
    if (!clip || _clips.contains(assetName)) return;
    _clips.emplace(assetName, Kept{std::move(clip), {}});
}

void BundleAudioClipLoader::ReleaseClip(std::string_view assetName) {
    const auto kept = _clips.find(assetName);
    if (kept == _clips.end()) return;
    // Moved out before the erase because the entry is gone afterwards. ReleaseAll passes a view of
    // the entry's own key, so assetName must not be read after the erase either.
    const std::string bundle = std::move(kept->second.Bundle);
    _clips.erase(kept);
    if (!bundle.empty() && _resources) _resources->UnloadAssetBundle(bundle, false);
}

void BundleAudioClipLoader::ReleaseAll() {
    while (!_clips.empty()) ReleaseClip(_clips.begin()->first);
}

}  // namespace skyrend::app
