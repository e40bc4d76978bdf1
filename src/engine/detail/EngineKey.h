#pragma once
// Pass key: only the engine can construct scene objects and scenes, which it then owns.

namespace engine {
class GameObject;
}

namespace engine::detail {

class World;

class EngineKey {
private:
    friend class World;
    friend class engine::GameObject;
    EngineKey() = default;
};

}  // namespace engine::detail
