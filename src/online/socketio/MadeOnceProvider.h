#pragma once
// A container provider that makes its one object with a function of the installer's: for the online
// services, whose constructors take a socket and seams the container cannot build by itself. The
// object describes no injected properties; the container runs its lifecycle (initialise, tick, dispose).

#include <functional>
#include <memory>
#include <utility>

#include "foundation/di/Providers.h"

namespace skyrend::online {

template <class C, class T = C>
class MadeOnceProvider final : public zarvo::ProviderBase<C, T> {
public:
    explicit MadeOnceProvider(std::function<std::shared_ptr<T>()> make) : _make(std::move(make)) {}
    zarvo::ProviderType Type() const override { return zarvo::ProviderType::AsSingle; }
    bool HasInstance() const override { return true; }
    zarvo::ObjectRef Create() override { return zarvo::ObjectRef::From<C>(std::shared_ptr<C>(_make())); }

private:
    std::function<std::shared_ptr<T>()> _make;
};

}  // namespace skyrend::online
