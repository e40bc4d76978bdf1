#pragma once
// Asynchronous bundle operations. A routine waits on one with
//   while (!op->IsDone()) co_yield engine::WaitForNextFrame{};
// Every operation completes: an asset the bundle does not hold, or a bundle that never arrived, completes
// with no asset rather than leaving its waiter hanging.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/content/AssetBundleArchive.h"

namespace skyrend::app {

class AssetBundleAsyncOperation {
public:
    virtual ~AssetBundleAsyncOperation() = default;
    virtual bool IsDone() = 0;

    // The simulated-download values copied from the settings; they do not affect completion.
    bool IsDownloading = false;
    float DownloadRate = 0;
    float DownloadSize = 0;
    bool IsSimulatedDownloadComplete() const { return true; }
};

class AssetBundleLoadAsyncOperation : public AssetBundleAsyncOperation {
public:
    // The asset once done; none for a failed load.
    const std::optional<BundleAsset>& Asset() const { return _asset; }

protected:
    std::optional<BundleAsset> _asset;
};

// Already complete, with the given asset or none.
class CachedAssetLoadedOperation : public AssetBundleLoadAsyncOperation {
public:
    explicit CachedAssetLoadedOperation(std::optional<BundleAsset> asset) { _asset = std::move(asset); }
    bool IsDone() override { return true; }
};

// Completes once `poll` answers: it returns true when finished, setting the asset when there is one.
class PolledAssetLoadOperation : public AssetBundleLoadAsyncOperation {
public:
    using Poll = std::function<bool(std::optional<BundleAsset>& asset)>;
    explicit PolledAssetLoadOperation(Poll poll) : _poll(std::move(poll)) {}
    bool IsDone() override {
        if (!_done && _poll(_asset)) {
            _done = true;
            _poll = nullptr;
        }
        return _done;
    }

private:
    Poll _poll;
    bool _done = false;
};

// A scene load from a bundle: done once the scene was handed to the scene manager, or refused.
class LoadLevelAsyncOperation : public AssetBundleAsyncOperation {
public:
    using Poll = std::function<std::optional<bool>()>;  // none while waiting, else whether it loaded
    explicit LoadLevelAsyncOperation(Poll poll) : _poll(std::move(poll)) {}
    bool IsDone() override {
        if (!_result) _result = _poll();
        return _result.has_value();
    }
    bool Loaded() const { return _result.value_or(false); }

private:
    Poll _poll;
    std::optional<bool> _result;
};

}  // namespace skyrend::app
