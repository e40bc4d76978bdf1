#pragma once
// A part of a GameObject. Components are created with GameObject::AddComponent and owned by
// their GameObject; their name is the GameObject's name.

#include "engine/Object.h"

namespace engine {

class Component : public Object {
public:
    GameObject& GetGameObject() const { return *_gameObject; }
    Transform& GetTransform() const;

    const std::string& GetName() const override;
    void SetName(std::string name) override;

protected:
    Component() = default;

private:
    friend class GameObject;
    friend class detail::World;
    GameObject* _gameObject = nullptr;
};

}  // namespace engine
