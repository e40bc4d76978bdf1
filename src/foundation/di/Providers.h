#pragma once
// Providers make (or hold) the object behind one binding, seen as the binding's contract.

#include <any>
#include <memory>
#include <type_traits>

#include "engine/GameObject.h"
#include "engine/Prefab.h"
#include "foundation/di/ContainerRef.h"
#include "foundation/util/Reflection.h"

namespace zarvo {

enum class ProviderType { AsSingle = 0, Cached = 1, Transient = 2 };

class IProvider {
public:
    virtual ~IProvider() = default;
    // The concrete type the provider makes.
    virtual TypeId Contract() const = 0;
    virtual const TypeInfo& ContractInfo() const = 0;
    virtual ProviderType Type() const = 0;
    // Hands out an existing or self-made object and needs no constructor injection.
    virtual bool HasInstance() const = 0;
    // The object, or an empty reference.
    virtual ObjectRef Create() = 0;
    // Turns a std::any holding std::shared_ptr<Concrete> (made by constructor injection) into a reference
    // seen as the binding's contract.
    virtual ObjectRef Wrap(const std::any& concrete) const = 0;
};

// Shared part of the providers for contract C making concrete T.
template <class C, class T>
class ProviderBase : public IProvider {
    static_assert(std::is_base_of_v<C, T> || std::is_same_v<C, T>, "the concrete type must be a contract");

public:
    TypeId Contract() const override { return TypeIdOf<T>(); }
    const TypeInfo& ContractInfo() const override { return TypeOf<T>(); }
    ObjectRef Wrap(const std::any& concrete) const override {
        const auto* ptr = std::any_cast<std::shared_ptr<T>>(&concrete);
        if (ptr == nullptr || !*ptr) return {};
        return ObjectRef::From<C>(*ptr);
    }

protected:
    static ObjectRef DefaultConstruct() {
        if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>) {
            return ObjectRef::From<C>(std::make_shared<T>());
        } else {
            return {};
        }
    }
};

// AsSingle<T>(): one lazily created T.
template <class C, class T>
class DefaultProvider final : public ProviderBase<C, T> {
public:
    ProviderType Type() const override { return ProviderType::AsSingle; }
    bool HasInstance() const override { return false; }
    ObjectRef Create() override { return ProviderBase<C, T>::DefaultConstruct(); }
};

// AsSingle<T>(instance): the given object.
template <class C, class T>
class SingleProvider final : public ProviderBase<C, T> {
public:
    explicit SingleProvider(std::shared_ptr<T> instance) : _instance(std::move(instance)) {}
    ProviderType Type() const override { return ProviderType::AsSingle; }
    bool HasInstance() const override { return true; }
    ObjectRef Create() override { return ObjectRef::From<C>(_instance); }

private:
    std::shared_ptr<T> _instance;
};

// AsTransient<T>(): a new T for every resolution.
template <class C, class T>
class TransientProvider final : public ProviderBase<C, T> {
public:
    ProviderType Type() const override { return ProviderType::Transient; }
    bool HasInstance() const override { return false; }
    ObjectRef Create() override { return ProviderBase<C, T>::DefaultConstruct(); }
};

// AsPrefab<T>(prefab, dontDestroyOnLoad): one copy of a scene-object template whose recipe adds a T.
// The container does not own the copy: it lives with its scene (or across loads when asked).
template <class C, class T>
class PrefabProvider final : public ProviderBase<C, T> {
public:
    PrefabProvider(const engine::Prefab* prefab, bool dontDestroyOnLoad)
        : _prefab(prefab), _dontDestroyOnLoad(dontDestroyOnLoad) {}
    ProviderType Type() const override { return _type; }
    bool HasInstance() const override { return true; }
    ObjectRef Create() override {
        if (_prefab == nullptr) return {};
        engine::GameObject& copy = engine::Object::Instantiate(*_prefab);
        T* component = copy.GetComponent<T>();
        if (component == nullptr) return {};
        if (_dontDestroyOnLoad) engine::Object::DontDestroyOnLoad(copy);
        return ObjectRef::From<C>(Unowned(*component));
    }

private:
    const engine::Prefab* _prefab;
    ProviderType _type = ProviderType::AsSingle;
    bool _dontDestroyOnLoad;
};

}  // namespace zarvo
