#pragma once
// Binding helpers for installers: a second contract of an instance already bound under another (resolving
// C builds or finds the T of the container and hands that same object out), a single made by a function on
// first resolution, and several types bound to themselves at once.

#include <functional>
#include <memory>

#include "foundation/di/IContainer.h"
#include "foundation/di/Providers.h"

namespace zarvo {

template <class C, class T>
class AliasProvider final : public ProviderBase<C, T> {
public:
    explicit AliasProvider(IContainer& container) : _container(&container) {}
    ProviderType Type() const override { return ProviderType::AsSingle; }
    bool HasInstance() const override { return true; }
    ObjectRef Create() override { return ObjectRef::From<C>(_container->Build<T>()); }

private:
    IContainer* _container;
};

// Bind<C>() to the T bound in the same container.
template <class C, class T>
BindCondition<C> BindAlias(IContainer& container) {
    return container.Bind<C>().template ToFactory<C>(std::make_shared<AliasProvider<C, T>>(container));
}

// One T made by `make` on first resolution, for types the container cannot construct itself.
template <class C, class T>
class MadeProvider final : public ProviderBase<C, T> {
public:
    using Make = std::function<std::shared_ptr<T>(IContainer&)>;
    MadeProvider(IContainer& container, Make make) : _container(&container), _make(std::move(make)) {}
    ProviderType Type() const override { return ProviderType::AsSingle; }
    bool HasInstance() const override { return true; }
    ObjectRef Create() override { return ObjectRef::From<C>(std::shared_ptr<C>(_make(*_container))); }

private:
    IContainer* _container;
    Make _make;
};

template <class C, class T = C>
BindCondition<C> BindMade(IContainer& container, typename MadeProvider<C, T>::Make make) {
    return container.Bind<C>().template ToFactory<C>(
        std::make_shared<MadeProvider<C, T>>(container, std::move(make)));
}

// Each of S bound to itself, as a single made by the container.
template <class... S>
void BindSelves(IContainer& container) {
    (container.BindSelf<S>(), ...);
}

}  // namespace zarvo
