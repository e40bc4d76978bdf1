#pragma once
// Pools of short-lived objects. A factory keeps every object it ever made; an object is in use while
// its Active flag is set. Pools grow by one object per miss and never shrink. Main thread only.
//
// ObjectFactory<T> pools plain objects built by a container (T must be bound, normally AsTransient);
// MonoFactory<T> pools copies of a scene-object template (a prefab whose recipe adds a T);
// MonoDepot<T, F> keeps one MonoFactory per integer key.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/ObjectRef.h"
#include "engine/Prefab.h"
#include "foundation/di/Exceptions.h"
#include "foundation/di/IContainer.h"
#include "foundation/di/IDisposable.h"
#include "foundation/di/Lifecycle.h"
#include "foundation/di/ZarvoBehaviour.h"
#include "foundation/logging/IZarvoLog.h"

namespace zarvo {

class IPoolable {
public:
    virtual ~IPoolable() = default;
    virtual bool Active() const = 0;
    // Takes the object into use.
    virtual void Create() = 0;
    // Gives it back.
    virtual void Release() = 0;
};

class Poolable : public IPoolable {
public:
    bool Active() const override { return _active; }
    void Create() override { _active = true; }
    void Release() override { _active = false; }

private:
    bool _active = false;
};

class MonoPoolable : public ZarvoBehaviour, public IPoolable {
public:
    bool Active() const override { return _active; }
    void SetActive(bool active) { _active = active; }
    void Create() override {
        _active = true;
        if (IsAlive()) GetGameObject().SetActive(true);
    }
    void Release() override {
        _active = false;
        if (IsAlive()) GetGameObject().SetActive(false);
    }

private:
    bool _active = false;
};

template <class T>
class IFactory : public IInitialize, public IDisposable {
public:
    virtual std::vector<T*> Objects() const = 0;
    virtual int PoolSize() const = 0;
    // Objects in the pool, in use or not.
    virtual int Available() const = 0;
    virtual T* Spawn() = 0;
    virtual void Despawn(T* spawnedObject) = 0;
    virtual void Clear() = 0;
    virtual void PrintPoolDetails() const = 0;
    virtual int GetTotalActive() const = 0;
    virtual void CleanUpUsedElements() = 0;
};

namespace detail {

// "Spawn Type: ... PoolSize: ... Total: ..." then one "1"/"0" per existing object.
template <class T, class Range>
void PrintPool(IZarvoLog* logger, const Range& objects, int poolSize) {
    if (logger == nullptr) return;
    logger->Log("Spawn Type: {0} PoolSize: {1} Total: {2}", TypeOf<T>().Name, poolSize, objects.size());
    std::string line;
    for (T* object : objects) {
        if (object != nullptr) line += object->Active() ? "1 " : "0 ";
    }
    if (!line.empty()) line.pop_back();
    logger->Log(line);
}

}  // namespace detail

template <class T>
class ObjectFactory : public IFactory<T> {
public:
    static constexpr int DefaultPoolSize = 10;

    ObjectFactory(IContainer* container, int initialSize = DefaultPoolSize)
        : _container(container), _poolSize(initialSize) {
        _objects.reserve(static_cast<std::size_t>(initialSize > 0 ? initialSize : 0));
    }

    std::shared_ptr<IZarvoLog> Logger;

    void Initialize() override {
        if (_container == nullptr) return;
        for (int i = 0; i < _poolSize; ++i) {
            auto object = _container->Build<T>();
            object->Release();
            _objects.push_back(std::move(object));
        }
    }

    std::vector<T*> Objects() const override {
        std::vector<T*> result;
        for (const auto& object : _objects) result.push_back(object.get());
        return result;
    }
    int PoolSize() const override { return _poolSize; }
    int Available() const override { return static_cast<int>(_objects.size()); }

    T* Spawn() override {
        for (const auto& object : _objects) {
            if (object && !object->Active()) {
                object->Create();
                return object.get();
            }
        }
        if (_container == nullptr) return nullptr;
        ++_poolSize;
        auto object = _container->Build<T>();
        object->Create();
        _objects.push_back(object);
        return object.get();
    }

    void Despawn(T* spawnedObject) override {
        if (spawnedObject != nullptr) spawnedObject->Release();
    }
    void Clear() override { _objects.clear(); }
    void Dispose() override {
        Clear();
        _container = nullptr;
    }
    void PrintPoolDetails() const override { detail::PrintPool<T>(Logger.get(), Objects(), _poolSize); }
    int GetTotalActive() const override {
        int count = 0;
        for (const auto& object : _objects) count += object && object->Active() ? 1 : 0;
        return count;
    }
    void CleanUpUsedElements() override {
        for (const auto& object : _objects) {
            if (object && object->Active()) object->Release();
        }
    }

private:
    std::vector<std::shared_ptr<T>> _objects;
    IContainer* _container;
    int _poolSize;
};

template <class T>
class MonoFactory : public IFactory<T> {
public:
    static constexpr int DefaultPoolSize = 10;

    MonoFactory() : _initialSize(DefaultPoolSize) {}
    // `prefab`'s recipe must add a T; the registered prefab must outlive the factory.
    MonoFactory(const engine::Prefab* prefab, int initialSize) : _prefab(prefab), _initialSize(initialSize) {}

    std::shared_ptr<IZarvoLog> Logger;

    void Initialize() override {
        if (_prefab != nullptr && _initialSize > 0) {
            for (int i = 0; i < _initialSize; ++i) {
                T* copy = MakeCopy();
                copy->Release();
                _objects.emplace_back(copy);
            }
        }
        _poolSize = _initialSize;
    }

    std::vector<T*> Objects() const override {
        std::vector<T*> result;
        for (const auto& object : _objects) result.push_back(object.Get());
        return result;
    }
    int PoolSize() const override { return _poolSize; }
    int Available() const override { return static_cast<int>(_objects.size()); }

    T* Spawn() override {
        for (const auto& object : _objects) {
            if (T* copy = object.Get(); copy != nullptr && !copy->Active()) {
                copy->Create();
                return copy;
            }
        }
        T* copy = MakeCopy();
        copy->Create();
        _objects.emplace_back(copy);
        ++_poolSize;
        return copy;
    }

    void Despawn(T* spawnedObject) override {
        if (engine::IsAlive(spawnedObject)) spawnedObject->Release();
    }
    // Destroys every copy, in use or not.
    void Clear() override {
        for (auto it = _objects.rbegin(); it != _objects.rend(); ++it) {
            if (T* copy = it->Get()) engine::Object::Destroy(copy->GetGameObject());
        }
        _objects.clear();
    }
    void Dispose() override {
        Clear();
        _prefab = nullptr;
    }
    void PrintPoolDetails() const override { detail::PrintPool<T>(Logger.get(), Objects(), _poolSize); }
    int GetTotalActive() const override {
        int count = 0;
        for (const auto& object : _objects) count += object.Get() && object->Active() ? 1 : 0;
        return count;
    }
    void CleanUpUsedElements() override {
        for (const auto& object : _objects) {
            if (T* copy = object.Get(); copy != nullptr && copy->Active()) copy->Release();
        }
    }

private:
    T* MakeCopy() {
        if (_prefab == nullptr)
            throw NullReferenceException("Invalid prefab reference! Type: " + TypeOf<T>().Name);
        engine::GameObject& object = engine::Object::Instantiate(*_prefab);
        T* copy = object.GetComponent<T>();
        if (copy == nullptr) {
            engine::Object::Destroy(object);
            throw NullReferenceException("Invalid prefab reference! Type: " + TypeOf<T>().Name);
        }
        return copy;
    }

    int _poolSize = 0;
    std::vector<engine::ObjectRef<T>> _objects;
    const engine::Prefab* _prefab = nullptr;
    int _initialSize;
};

class MonoDepotHelper {
public:
    // Packs an id (0..4095) and a variant (0..15) into a depot key: the low 16 bits of
    // id | (variant << 12), read as a signed 16-bit number.
    static constexpr std::int32_t GenerateHash(std::int32_t id, std::int32_t variant) {
        const auto bits =
            static_cast<std::uint16_t>(static_cast<std::uint32_t>(id | (variant << 12)) & 0xFFFFu);
        return static_cast<std::int16_t>(bits);
    }
};

template <class T, class F = MonoFactory<T>>
class MonoDepot : public IDisposable {
public:
    static constexpr int DefaultPoolSize = 20;

    explicit MonoDepot(int initialSize = DefaultPoolSize) : _initialSize(initialSize) {}

    std::shared_ptr<IZarvoLog> Logger;

    const std::map<std::int32_t, std::unique_ptr<F>>& Depot() const { return _depot; }

    void AddFactory(std::int32_t hash, const engine::Prefab* prefab) {
        AddFactory(hash, prefab, _initialSize);
    }
    void AddFactory(std::int32_t hash, const engine::Prefab* prefab, int initialSize) {
        if (_disposed || _depot.contains(hash)) return;
        std::unique_ptr<F> factory;
        if (prefab != nullptr) {
            factory = std::make_unique<F>(prefab, initialSize);
            factory->Initialize();
        }
        _depot.emplace(hash, std::move(factory));
    }
    bool Contains(std::int32_t hash) const { return _depot.contains(hash); }

    T* Spawn(std::int32_t hash) {
        auto it = _depot.find(hash);
        if (it == _depot.end()) {
            if (Logger) Logger->LogError("This should never happen when spawning! Hash: {0}", hash);
            return nullptr;
        }
        return it->second ? it->second->Spawn() : nullptr;
    }
    void Despawn(std::int32_t hash, T* instance) {
        auto it = _depot.find(hash);
        if (it == _depot.end()) {
            if (Logger) Logger->LogError("Unable to despawn due to cache miss! Hash: {0}", hash);
            return;
        }
        if (it->second) it->second->Despawn(instance);
    }
    bool CanSpawn(std::int32_t hash) const {
        auto it = _depot.find(hash);
        return it != _depot.end() && it->second && it->second->Available() > 0;
    }
    void Clear() {
        for (auto& [hash, factory] : _depot) {
            if (factory) factory->Clear();
        }
        _depot.clear();
    }
    void Dispose() override {
        Clear();
        _disposed = true;
    }

private:
    std::map<std::int32_t, std::unique_ptr<F>> _depot;
    int _initialSize;
    bool _disposed = false;
};

}  // namespace zarvo
