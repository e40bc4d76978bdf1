#pragma once
// The GLSL (3.30 core) of the built-in shaders: one vertex stage for all, a fragment stage per
// shader name.

#include <string>
#include <string_view>

namespace engine::gl {

std::string_view VertexSource();
// Empty for a shader name without a fragment stage of its own (they fall back to the sprite one).
std::string FragmentSource(std::string_view shaderName);

}  // namespace engine::gl
