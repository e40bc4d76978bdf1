#pragma once
// A named recipe for a GameObject: Object::Instantiate creates a fresh object with the
// prefab's name and runs the recipe on it, which adds the components (and children).

#include <functional>
#include <string>
#include <utility>

namespace engine {

class GameObject;

class Prefab {
public:
    using Recipe = std::function<void(GameObject&)>;

    Prefab() = default;
    Prefab(std::string name, Recipe recipe) : _name(std::move(name)), _recipe(std::move(recipe)) {}

    const std::string& GetName() const { return _name; }
    const Recipe& GetRecipe() const { return _recipe; }

private:
    std::string _name;
    Recipe _recipe;
};

}  // namespace engine
