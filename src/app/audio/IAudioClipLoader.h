#pragma once
// Where the audio service gets its clips: the resource service implements this. A clip requested
// here is cached by asset name on the other side, so repeated plays do not load again.

#include <functional>
#include <memory>
#include <string>

#include "app/content/AssetReference.h"
#include "engine/audio/AudioClip.h"

namespace skyrend::app {

using AudioClipLoadedHandler = std::function<void(std::shared_ptr<const engine::AudioClip>)>;

class IAudioClipLoader {
public:
    virtual ~IAudioClipLoader() = default;
    // Calls `loaded` exactly once, at once or from a later frame, with the clip or nullptr when it
    // cannot be had.
    virtual void GetClip(const AssetReference& clip, AudioClipLoadedHandler loaded) = 0;
    // Keeps a clip that arrived by other means under its asset name.
    virtual void CacheClip(const std::string& assetName, std::shared_ptr<const engine::AudioClip> clip) = 0;
};

}  // namespace skyrend::app
