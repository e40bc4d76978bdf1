#pragma once
// Providers for the composition: a second contract of an instance already bound under another (resolving
// C builds or finds the T of the container and hands that same object out), and a single made by a
// function on first resolution.

#include <functional>
#include <memory>

#include "foundation/di/IContainer.h"
#include "foundation/di/Providers.h"

namespace skyrend::app {

template <class C, class T>
class AliasProvider final : public zarvo::ProviderBase<C, T> {
public:
    explicit AliasProvider(zarvo::IContainer& container) : _container(&container) {}
    zarvo::ProviderType Type() const override { return zarvo::ProviderType::AsSingle; }
    bool HasInstance() const override { return true; }
    zarvo::ObjectRef Create() override { return zarvo::ObjectRef::From<C>(_container->Build<T>()); }

private:
    zarvo::IContainer* _container;
};

// Bind<C>() to the T bound in the same container.
template <class C, class T>
zarvo::BindCondition<C> BindAlias(zarvo::IContainer& container) {
    return container.Bind<C>().template ToFactory<C>(std::make_shared<AliasProvider<C, T>>(container));
}

}  // namespace skyrend::app

namespace skyrend::app {

// One T made by `make` on first resolution, for types the container cannot construct itself.
template <class C, class T>
class MadeProvider final : public zarvo::ProviderBase<C, T> {
public:
    using Make = std::function<std::shared_ptr<T>(zarvo::IContainer&)>;
    MadeProvider(zarvo::IContainer& container, Make make) : _container(&container), _make(std::move(make)) {}
    zarvo::ProviderType Type() const override { return zarvo::ProviderType::AsSingle; }
    bool HasInstance() const override { return true; }
    zarvo::ObjectRef Create() override {
        return zarvo::ObjectRef::From<C>(std::shared_ptr<C>(_make(*_container)));
    }

private:
    zarvo::IContainer* _container;
    Make _make;
};

template <class C, class T = C>
zarvo::BindCondition<C> BindMade(zarvo::IContainer& container, typename MadeProvider<C, T>::Make make) {
    return container.Bind<C>().template ToFactory<C>(
        std::make_shared<MadeProvider<C, T>>(container, std::move(make)));
}

}  // namespace skyrend::app
