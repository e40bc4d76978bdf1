#pragma once
// Materials: a shader plus named values (float, int, colour, vector, matrix, texture, float
// arrays, vector arrays) and keywords. A renderer shares its material unless GetMaterial() made
// it a copy of its own; a property block overrides values per renderer. Values resolve
// block, then material, then the engine's global values, then the shader's defaults.

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/Color.h"
#include "engine/Geometry.h"
#include "engine/Texture.h"

namespace engine {

class Shader;

using PropertyValue = std::variant<float, int, Color, Vector4, Matrix4x4, std::shared_ptr<Texture>,
                                   std::vector<float>, std::vector<Vector4>>;

// Named values in set order. An array keeps the length of its first upload: longer ones are cut,
// shorter ones padded with zeros.
class PropertySheet {
public:
    void Set(std::string_view name, PropertyValue value);
    // Writes over an array already set under that name (its length kept: cut or padded with
    // zeros) without allocating; sets a new array of the values' length otherwise.
    void SetArray(std::string_view name, std::span<const float> values);
    void SetArray(std::string_view name, std::span<const Vector4> values);
    const PropertyValue* Find(std::string_view name) const;
    bool Has(std::string_view name) const { return Find(name) != nullptr; }
    bool Empty() const { return _entries.empty(); }
    std::size_t Size() const { return _entries.size(); }
    void Clear() { _entries.clear(); }
    void Reserve(std::size_t entries) { _entries.reserve(entries); }
    std::uint32_t Version() const { return _version; }

    struct Entry {
        std::string name;
        PropertyValue value;
    };
    const std::vector<Entry>& Entries() const { return _entries; }

private:
    template <class T>
    void SetArrayOf(std::string_view name, std::span<const T> values);

    std::vector<Entry> _entries;
    std::uint32_t _version = 0;
};

// Typed reads of a resolved value; colours and vectors convert into each other, ints and floats too.
std::optional<float> AsFloat(const PropertyValue* value);
std::optional<Color> AsColor(const PropertyValue* value);
std::optional<Vector4> AsVector(const PropertyValue* value);
const Texture* AsTexture(const PropertyValue* value);

// The values both Material and MaterialPropertyBlock take.
class PropertySetters {
public:
    void SetFloat(std::string_view name, float value) { _sheet.Set(name, value); }
    void SetInt(std::string_view name, int value) { _sheet.Set(name, value); }
    void SetColor(std::string_view name, Color value) { _sheet.Set(name, value); }
    void SetVector(std::string_view name, Vector4 value) { _sheet.Set(name, value); }
    void SetMatrix(std::string_view name, const Matrix4x4& value) { _sheet.Set(name, value); }
    void SetTexture(std::string_view name, std::shared_ptr<Texture> value) {
        _sheet.Set(name, std::move(value));
    }
    void SetFloatArray(std::string_view name, std::vector<float> values) {
        _sheet.Set(name, std::move(values));
    }
    void SetVectorArray(std::string_view name, std::vector<Vector4> values) {
        _sheet.Set(name, std::move(values));
    }
    const PropertySheet& Sheet() const { return _sheet; }

protected:
    PropertySheet _sheet;
};

class Material final : public PropertySetters {
public:
    // Throws std::invalid_argument for a null shader.
    explicit Material(const Shader* shader);
    // By shader name; throws std::invalid_argument when no shader has that name.
    explicit Material(std::string_view shaderName);
    Material(const Material& other);
    Material& operator=(const Material&) = delete;

    std::string name;
    const Shader& GetShader() const { return *_shader; }
    void SetShader(const Shader* shader);
    // -1 (the default) means the shader's queue.
    int GetRenderQueue() const;
    void SetRenderQueue(int queue) { _renderQueue = queue; }
    // Unique for the life of the process; a copy gets its own.
    std::uint64_t Id() const { return _id; }

    // Set on the material or declared by its shader.
    bool HasProperty(std::string_view name) const;
    float GetFloat(std::string_view name) const;
    int GetInt(std::string_view name) const;
    Color GetColor(std::string_view name) const;
    Vector4 GetVector(std::string_view name) const;
    std::shared_ptr<Texture> GetTexture(std::string_view name) const;
    Color GetMainColor() const { return GetColor("_Color"); }
    void SetMainColor(Color color) { SetColor("_Color", color); }
    std::shared_ptr<Texture> GetMainTexture() const { return GetTexture("_MainTex"); }
    void SetMainTexture(std::shared_ptr<Texture> texture) { SetTexture("_MainTex", std::move(texture)); }

    void EnableKeyword(std::string_view keyword);
    void DisableKeyword(std::string_view keyword);
    bool IsKeywordEnabled(std::string_view keyword) const;
    const std::vector<std::string>& Keywords() const { return _keywords; }

private:
    const Shader* _shader;
    int _renderQueue = -1;
    std::uint64_t _id;
    std::vector<std::string> _keywords;
};

class MaterialPropertyBlock final : public PropertySetters {
public:
    void Clear() { _sheet.Clear(); }
    void Reserve(std::size_t entries) { _sheet.Reserve(entries); }
    bool IsEmpty() const { return _sheet.Empty(); }
    // Into this block's own storage: no allocation while it has room for the other's entries.
    void CopyFrom(const MaterialPropertyBlock& other) { _sheet = other._sheet; }
};

// Stencil compare numbering: 0 disabled, 1 never, 2 less, 3 equal, 4 less-equal, 5 greater,
// 6 not-equal, 7 greater-equal, 8 always. Operations: 0 keep, 1 zero, 2 replace, 3 incr-sat,
// 4 decr-sat, 5 invert, 6 incr-wrap, 7 decr-wrap.
struct StencilState {
    std::uint8_t reference = 0;
    std::uint8_t compare = 0;
    std::uint8_t passOperation = 0;
    std::uint8_t readMask = 255;
    std::uint8_t writeMask = 255;
    bool Enabled() const { return compare != 0; }
    bool operator==(const StencilState&) const = default;
};

// The value a draw sees: block, then material, then globals, then the shader's default.
const PropertyValue* ResolveProperty(std::string_view name, const Material& material,
                                     const MaterialPropertyBlock* block, const PropertySheet& globals);
// From "_StencilRefValue"/"_Stencil", "_StencilCompareFunction"/"_StencilComp"/"_CompareFunction",
// "_StencilOp", "_StencilReadMask", "_StencilWriteMask".
StencilState ResolveStencil(const Material& material, const MaterialPropertyBlock* block,
                            const PropertySheet& globals);

}  // namespace engine
