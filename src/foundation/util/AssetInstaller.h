#pragma once
// Binds a designer data asset as a single instance of its own type: the asset given, else the
// shipped one (TAsset::Load, which throws std::runtime_error when it cannot be loaded).

#include <memory>

#include "foundation/di/Installers.h"

namespace zarvo {

template <class TAsset>
class AssetInstaller : public MonoInstaller {
public:
    void SetAsset(std::shared_ptr<TAsset> asset) { _asset = std::move(asset); }

    void InstallBindings(IContainer& container) override {
        if (!_asset) {
            _asset = std::make_shared<TAsset>(TAsset::Load());
        }
        container.Bind<TAsset>().AsSingle(_asset);
    }

private:
    std::shared_ptr<TAsset> _asset;
};

}  // namespace zarvo
