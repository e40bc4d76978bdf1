#pragma once
// The exceptions of the arena: a scene-info file that cannot be read, and operations a collider does not
// offer. Truncated files fail inside the bit-stream reader with its own error (vireo::NetcodeError).

#include <stdexcept>
#include <string>

namespace skyrend::game {

// A scene-info file whose content is not a valid arena: unknown or misplaced record types, impossible
// counts, links to missing waypoints, degenerate shapes.
class SceneInfoError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// An operation that a collider kind does not support (point containment of polygons and edge sets).
class NotImplementedError : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

}  // namespace skyrend::game
