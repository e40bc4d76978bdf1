#pragma once
// A scene: a named set of root GameObjects. Scenes are owned by the engine; an unloaded
// scene's memory stays valid until the end of the next frame.

#include <string>
#include <vector>

#include "engine/detail/EngineKey.h"

namespace engine {

class GameObject;

class Scene {
public:
    Scene(detail::EngineKey, std::string name, int handle) : _name(std::move(name)), _handle(handle) {}
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& GetName() const { return _name; }
    // Unique for the life of the process.
    int GetHandle() const { return _handle; }
    bool IsLoaded() const { return _loaded; }
    // Live root objects in creation order.
    std::vector<GameObject*> GetRootGameObjects() const;
    std::size_t RootCount() const;

    bool operator==(const Scene& other) const { return _handle == other._handle; }

private:
    friend class detail::World;
    std::string _name;
    int _handle;
    bool _loaded = true;
    bool _unloading = false;
    std::vector<GameObject*> _roots;
};

}  // namespace engine
