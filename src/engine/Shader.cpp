/*
 * Holds the fixed table of built-in shader descriptions and forwards global shader state to the
 * running engine. The table is built on first use and lives until the program ends; lookups by
 * name read it through a parallel list of pointers. Global values and keywords are not kept here:
 * each call fetches the current RenderSystem and works on its property sheet or keyword list.
 */
#include "engine/Shader.h"

#include <algorithm>
#include <array>

#include "engine/detail/RenderSystem.h"

namespace engine {

namespace {

using P = Shader::Property;
// Default stencil operation of Custom/ColorWithStencil; the other built-in shaders leave that
// argument at 0.
constexpr std::uint8_t Replace = 2;

// A local static, so it is built once, on the first call, even if several threads get here
// together. The vector is not changed afterwards, which keeps the addresses taken by Pointers
// valid. A new built-in shader is added to this list.
const std::vector<Shader>& BuiltIn() {
    static const std::vector<Shader> shaders{
        Shader("Sprites/Default", 3000, BlendMode::Alpha, "Transparent", {P{"_Color", Color::White()}}),
        Shader("Unlit/Texture", 2000, BlendMode::Opaque, "Opaque", {P{"_MainTex_ST", Vector4{1, 1, 0, 0}}}),
        Shader("Unlit/Transparent", 3000, BlendMode::Alpha, "Transparent",
               {P{"_MainTex_ST", Vector4{1, 1, 0, 0}}}),
        Shader("Unlit/Color", 3000, BlendMode::Alpha, "Transparent", {P{"_Color", Color::White()}}),
        Shader("Custom/ColorWithStencil", 3000, BlendMode::Alpha, "Transparent",
               {P{"_Color", Color::White()}, P{"_StencilRefValue", 1.0f}, P{"_StencilCompareFunction", 8.0f}},
               Replace),
        Shader("Custom/Compose", 3000, BlendMode::Opaque, "",
               {P{"_BloomIntensity", 1.0f}, P{"_BlurSpread", 1.8f}, P{"_TexelSize", Vector4{}}}),
        Shader("Custom/Brightpass", 3000, BlendMode::Opaque, "",
               {P{"_BlurSpread", 1.8f}, P{"_TexelSize", Vector4{}}, P{"_Threshold", 0.2f}}),
        Shader("Custom/BlurH", 3000, BlendMode::Opaque, "",
               {P{"_BlurSpread", 1.8f}, P{"_TexelSize", Vector4{}}}),
        Shader("Custom/BlurV", 3000, BlendMode::Opaque, "",
               {P{"_BlurSpread", 1.8f}, P{"_TexelSize", Vector4{}}}),
        Shader("Particles/Alpha Blended", 3000, BlendMode::Alpha, "Transparent",
               {P{"_TintColor", Color::White()}}),
        Shader("Particles/Additive", 3000, BlendMode::Additive, "Transparent",
               {P{"_TintColor", Color::White()}}),
        Shader("UI/Default", 3000, BlendMode::Alpha, "Transparent",
               {P{"_Color", Color::White()}, P{"_StencilReadMask", 255.0f}, P{"_StencilWriteMask", 255.0f}}),
        Shader("Hidden/BlitCopy", 3000, BlendMode::Opaque, "", {}),
        // The blackout's shadow image from the visibility mask ("_VisibilityMask"), and the depth pass's
        // replacement for every shader with a "RenderType" tag.
        Shader("Custom/ShadowMask", 3000, BlendMode::Opaque, "", {P{"_Darkness", 0.15f}}),
        Shader("Custom/RenderDepth", 2000, BlendMode::Opaque, "Opaque", {}),
        // Whatever it replaces, drawn white: a camera's mask of where something was drawn.
        Shader("Custom/VisibilityMask", 3000, BlendMode::Opaque, "Opaque", {}),
    };
    return shaders;
}

// All returns a span of pointers, which needs them side by side in memory, so they are gathered
// once from BuiltIn. Calling BuiltIn while this list is being built also makes the shaders outlive
// it at exit.
const std::vector<const Shader*>& Pointers() {
    static const std::vector<const Shader*> pointers = [] {
        std::vector<const Shader*> p;
        for (const Shader& s : BuiltIn()) {
            p.push_back(&s);
        }
        return p;
    }();
    return pointers;
}

detail::RenderSystem& System() {
    return detail::RenderSystem::Current();
}

}  // namespace

// Only fills in the description. A Shader constructed outside BuiltIn is not registered, so Find
// and All do not see it.
Shader::Shader(std::string name, int renderQueue, BlendMode blend, std::string renderType,
               std::vector<Property> properties, std::uint8_t defaultStencilOperation)
    : _name(std::move(name)),
      _renderQueue(renderQueue),
      _blend(blend),
      _renderType(std::move(renderType)),
      _properties(std::move(properties)),
      _defaultStencilOperation(defaultStencilOperation) {}

// Compares names exactly, case included, going through the list in table order.
const Shader* Shader::Find(std::string_view name) {
    for (const Shader* shader : Pointers()) {
        if (shader->Name() == name) {
            return shader;
        }
    }
    return nullptr;
}

std::span<const Shader* const> Shader::All() {
    return Pointers();
}

// Null means the shader does not declare the property, which differs from a declared zero: for
// Custom/Compose, _BlurSpread gives 1.8 while _SourceTex gives null. The pointer leads into this
// shader's own list, so it must not outlive the shader.
const PropertyValue* Shader::Default(std::string_view property) const {
    for (const Property& p : _properties) {
        if (p.name == property) {
            return &p.defaultValue;
        }
    }
    return nullptr;
}

void Shader::SetGlobalFloat(std::string_view name, float value) {
    System().Globals().Set(name, value);
}
void Shader::SetGlobalInt(std::string_view name, int value) {
    System().Globals().Set(name, value);
}
void Shader::SetGlobalColor(std::string_view name, Color value) {
    System().Globals().Set(name, value);
}
void Shader::SetGlobalVector(std::string_view name, Vector4 value) {
    System().Globals().Set(name, value);
}
void Shader::SetGlobalMatrix(std::string_view name, const Matrix4x4& value) {
    System().Globals().Set(name, value);
}
void Shader::SetGlobalTexture(std::string_view name, std::shared_ptr<Texture> value) {
    System().Globals().Set(name, std::move(value));
}
void Shader::SetGlobalFloatArray(std::string_view name, std::vector<float> values) {
    System().Globals().Set(name, std::move(values));
}
void Shader::SetGlobalVectorArray(std::string_view name, std::vector<Vector4> values) {
    System().Globals().Set(name, std::move(values));
}
// A std::vector argument picks the by-value overload instead, since that needs no conversion to a
// span. Pass a std::span to reach this one.
void Shader::SetGlobalFloatArray(std::string_view name, std::span<const float> values) {
    System().Globals().SetArray(name, values);
}
void Shader::SetGlobalVectorArray(std::string_view name, std::span<const Vector4> values) {
    System().Globals().SetArray(name, values);
}

// A keyword already in the list is not added again. Enables are not counted, so one DisableKeyword
// undoes any number of them.
void Shader::EnableKeyword(std::string_view keyword) {
    auto& keywords = System().GlobalKeywords();
    if (std::find(keywords.begin(), keywords.end(), keyword) == keywords.end()) {
        keywords.emplace_back(keyword);
    }
}

// Does nothing when the keyword is not enabled.
void Shader::DisableKeyword(std::string_view keyword) {
    std::erase(System().GlobalKeywords(), keyword);
}

bool Shader::IsKeywordEnabled(std::string_view keyword) {
    const auto& keywords = System().GlobalKeywords();
    return std::find(keywords.begin(), keywords.end(), keyword) != keywords.end();
}

// The live sheet the setters write to, so later changes show through the reference.
const PropertySheet& Shader::Globals() {
    return System().Globals();
}

}  // namespace engine
