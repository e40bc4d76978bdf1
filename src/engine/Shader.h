#pragma once
// Shaders by name. The set is built in (the GLSL lives with the OpenGL executor); each declares
// its render queue, blending, "RenderType" tag and the properties it reads with their defaults.
// Global values are the running engine's: every draw sees them under its material's values.

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Material.h"

namespace engine {

enum class BlendMode { Opaque, Alpha, Additive };

class Shader {
public:
    struct Property {
        std::string name;
        PropertyValue defaultValue;
    };

    // Lights the light arrays hold.
    static constexpr int MaxLights = 18;

    Shader(std::string name, int renderQueue, BlendMode blend, std::string renderType,
           std::vector<Property> properties, std::uint8_t defaultStencilOperation = 0);

    // nullptr when no shader has that name.
    static const Shader* Find(std::string_view name);
    static std::span<const Shader* const> All();

    const std::string& Name() const { return _name; }
    int RenderQueue() const { return _renderQueue; }
    BlendMode Blend() const { return _blend; }
    // The "RenderType" tag replacement shaders match on.
    const std::string& RenderType() const { return _renderType; }
    const PropertyValue* Default(std::string_view property) const;
    std::uint8_t DefaultStencilOperation() const { return _defaultStencilOperation; }

    // The running engine's globals; throw std::logic_error without one.
    static void SetGlobalFloat(std::string_view name, float value);
    static void SetGlobalInt(std::string_view name, int value);
    static void SetGlobalColor(std::string_view name, Color value);
    static void SetGlobalVector(std::string_view name, Vector4 value);
    static void SetGlobalMatrix(std::string_view name, const Matrix4x4& value);
    static void SetGlobalTexture(std::string_view name, std::shared_ptr<Texture> value);
    static void SetGlobalFloatArray(std::string_view name, std::vector<float> values);
    static void SetGlobalVectorArray(std::string_view name, std::vector<Vector4> values);
    // Into the array already set under that name, without allocating (see PropertySheet::SetArray).
    static void SetGlobalFloatArray(std::string_view name, std::span<const float> values);
    static void SetGlobalVectorArray(std::string_view name, std::span<const Vector4> values);
    static void EnableKeyword(std::string_view keyword);
    static void DisableKeyword(std::string_view keyword);
    static bool IsKeywordEnabled(std::string_view keyword);
    static const PropertySheet& Globals();

private:
    std::string _name;
    int _renderQueue;
    BlendMode _blend;
    std::string _renderType;
    std::vector<Property> _properties;
    std::uint8_t _defaultStencilOperation;
};

}  // namespace engine
