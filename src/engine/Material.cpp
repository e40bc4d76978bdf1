/*
 * Stores named shader properties and decides which value a draw sees. A PropertySheet is a list
 * searched by name; the As functions read a stored value as the type wanted, or report that it
 * does not fit. A material's own getters look in its sheet and then in the shader's defaults,
 * while ResolveProperty also takes in a property block and the globals. ResolveStencil builds on
 * ResolveProperty to gather the stencil settings of one draw.
 */
#include "engine/Material.h"

#include <algorithm>
#include <atomic>
#include <stdexcept>

#include "engine/Shader.h"

namespace engine {

namespace {

// Atomic, so materials created on different threads still get different ids. Counting starts at 1,
// so 0 is not handed out at first.
std::atomic<std::uint64_t> g_nextMaterialId{1};

template <class T>
void FitArray(std::vector<T>& incoming, const std::vector<T>& existing) {
    // Cuts a longer upload and pads a shorter one with zeros: 3 values for an array of 8 become
    // those 3 and five zeros.
    incoming.resize(existing.size());
}

// Applies the same length rule as FitArray, but inside the existing storage, so repeated uploads
// allocate nothing. Clearing the tail keeps values of an earlier, longer upload from lingering.
template <class T>
void WriteOver(std::vector<T>& existing, std::span<const T> values) {
    const std::size_t n = std::min(existing.size(), values.size());
    std::copy_n(values.begin(), n, existing.begin());
    std::fill(existing.begin() + static_cast<std::ptrdiff_t>(n), existing.end(), T{});
}

}  // namespace

template <class T>
void PropertySheet::SetArrayOf(std::string_view name, std::span<const T> values) {
    for (Entry& entry : _entries) {
        if (entry.name == name) {
            if (auto* old = std::get_if<std::vector<T>>(&entry.value)) {
                // Counted here because this path returns without reaching Set, which does its own
                // counting; either way one call raises the version once.
                ++_version;
                WriteOver(*old, values);
                return;
            }
            // The name exists with another type, so nothing can be reused and Set replaces the
            // value.
            break;
        }
    }
    Set(name, std::vector<T>(values.begin(), values.end()));
}

void PropertySheet::SetArray(std::string_view name, std::span<const float> values) {
    SetArrayOf(name, values);
}

void PropertySheet::SetArray(std::string_view name, std::span<const Vector4> values) {
    SetArrayOf(name, values);
}

void PropertySheet::Set(std::string_view name, PropertyValue value) {
    // Rises on every call, even when the new value equals the old one.
    ++_version;
    for (Entry& entry : _entries) {
        if (entry.name == name) {
            // Arrays keep the length of their first upload.
            if (auto* floats = std::get_if<std::vector<float>>(&value)) {
                if (const auto* old = std::get_if<std::vector<float>>(&entry.value)) {
                    FitArray(*floats, *old);
                }
            } else if (auto* vectors = std::get_if<std::vector<Vector4>>(&value)) {
                if (const auto* old = std::get_if<std::vector<Vector4>>(&entry.value)) {
                    FitArray(*vectors, *old);
                }
            }
            // A value of another type simply takes the entry over; the length rule applies only
            // between arrays of the same element type.
            entry.value = std::move(value);
            return;
        }
    }
    _entries.push_back({std::string(name), std::move(value)});
}

// The result points into the sheet itself, so read it before changing the sheet again. Null means
// the name was never set here.
const PropertyValue* PropertySheet::Find(std::string_view name) const {
    for (const Entry& entry : _entries) {
        if (entry.name == name) {
            return &entry.value;
        }
    }
    return nullptr;
}

std::optional<float> AsFloat(const PropertyValue* value) {
    if (value == nullptr) {
        return std::nullopt;
    }
    if (const auto* f = std::get_if<float>(value)) {
        return *f;
    }
    // Integers are accepted as well, so a property set as an int can be read as a float; other
    // types give no value.
    if (const auto* i = std::get_if<int>(value)) {
        return static_cast<float>(*i);
    }
    return std::nullopt;
}

std::optional<Color> AsColor(const PropertyValue* value) {
    if (value == nullptr) {
        return std::nullopt;
    }
    if (const auto* c = std::get_if<Color>(value)) {
        return *c;
    }
    // Colors and vectors are interchangeable component by component, here and in AsVector, so it
    // does not matter which of the two a property was set as.
    if (const auto* v = std::get_if<Vector4>(value)) {
        return Color{v->x, v->y, v->z, v->w};
    }
    return std::nullopt;
}

std::optional<Vector4> AsVector(const PropertyValue* value) {
    if (value == nullptr) {
        return std::nullopt;
    }
    if (const auto* v = std::get_if<Vector4>(value)) {
        return *v;
    }
    if (const auto* c = std::get_if<Color>(value)) {
        return Vector4{c->r, c->g, c->b, c->a};
    }
    return std::nullopt;
}

// The raw pointer does not keep the texture alive; the stored value does. Null covers a missing
// property, another type and an empty texture alike.
const Texture* AsTexture(const PropertyValue* value) {
    if (value == nullptr) {
        return nullptr;
    }
    const auto* texture = std::get_if<std::shared_ptr<Texture>>(value);
    return texture != nullptr ? texture->get() : nullptr;
}

Material::Material(const Shader* shader) : _shader(shader), _id(g_nextMaterialId.fetch_add(1)) {
    // Refusing null here and ignoring it in SetShader keeps _shader non-null, which the other
    // methods rely on when they dereference it unchecked.
    if (shader == nullptr) {
        throw std::invalid_argument("A material needs a shader");
    }
}

Material::Material(std::string_view shaderName) : Material(Shader::Find(shaderName)) {}

// Shares the shader but draws a new id, so a copy can be told apart from its source even while all
// their properties match.
Material::Material(const Material& other)
    : PropertySetters(other),
      name(other.name),
      _shader(other._shader),
      _renderQueue(other._renderQueue),
      _id(g_nextMaterialId.fetch_add(1)),
      _keywords(other._keywords) {}

void Material::SetShader(const Shader* shader) {
    if (shader != nullptr) {
        _shader = shader;
    }
}

int Material::GetRenderQueue() const {
    // A negative queue of its own means that the material follows its shader, including after
    // SetShader.
    return _renderQueue >= 0 ? _renderQueue : _shader->RenderQueue();
}

bool Material::HasProperty(std::string_view property) const {
    return _sheet.Has(property) || _shader->Default(property) != nullptr;
}

namespace {
// Property blocks and globals are left out, so a getter can report something other than what
// ResolveProperty finds for a draw.
const PropertyValue* Own(const Material& m, std::string_view name) {
    const PropertyValue* value = m.Sheet().Find(name);
    return value != nullptr ? value : m.GetShader().Default(name);
}
}  // namespace

float Material::GetFloat(std::string_view property) const {
    return AsFloat(Own(*this, property)).value_or(0.0f);
}

int Material::GetInt(std::string_view property) const {
    // Goes through float: 2.9 becomes 2, and whole numbers beyond 16777216 may lose their last
    // digits, so 16777217 reads as 16777216.
    return static_cast<int>(GetFloat(property));
}

Color Material::GetColor(std::string_view property) const {
    return AsColor(Own(*this, property)).value_or(Color::Clear());
}

Vector4 Material::GetVector(std::string_view property) const {
    return AsVector(Own(*this, property)).value_or(Vector4{});
}

std::shared_ptr<Texture> Material::GetTexture(std::string_view property) const {
    const PropertyValue* value = Own(*this, property);
    const auto* texture = value != nullptr ? std::get_if<std::shared_ptr<Texture>>(value) : nullptr;
    return texture != nullptr ? *texture : nullptr;
}

void Material::EnableKeyword(std::string_view keyword) {
    // The check keeps each keyword in the list once, however often it is enabled.
    if (!IsKeywordEnabled(keyword)) {
        _keywords.emplace_back(keyword);
    }
}

void Material::DisableKeyword(std::string_view keyword) {
    std::erase(_keywords, keyword);
}

bool Material::IsKeywordEnabled(std::string_view keyword) const {
    return std::find(_keywords.begin(), _keywords.end(), keyword) != _keywords.end();
}

// Searches from the most specific source to the most general: block, material, globals, shader
// default. The first one holding the name wins whatever its type, so a texture set in the block
// hides a float of that name in the material.
const PropertyValue* ResolveProperty(std::string_view name, const Material& material,
                                     const MaterialPropertyBlock* block, const PropertySheet& globals) {
    if (block != nullptr) {
        if (const PropertyValue* value = block->Sheet().Find(name)) {
            return value;
        }
    }
    if (const PropertyValue* value = material.Sheet().Find(name)) {
        return value;
    }
    if (const PropertyValue* value = globals.Find(name)) {
        return value;
    }
    return material.GetShader().Default(name);
}

namespace {
std::optional<float> FirstOf(std::initializer_list<std::string_view> names, const Material& material,
                             const MaterialPropertyBlock* block, const PropertySheet& globals) {
    // Each name goes through all the sources before the next is tried. A shader default for the
    // first name therefore beats a block value for the second.
    for (std::string_view name : names) {
        if (auto value = AsFloat(ResolveProperty(name, material, block, globals))) {
            return value;
        }
    }
    return std::nullopt;
}

std::uint8_t Byte(std::optional<float> value, std::uint8_t fallback) {
    // The fraction is dropped before the limits apply: 3.7 gives 3, 300 gives 255 and -1 gives 0.
    // The fallback is used only when no value was found.
    return value ? static_cast<std::uint8_t>(std::clamp(static_cast<int>(*value), 0, 255)) : fallback;
}
}  // namespace

StencilState ResolveStencil(const Material& material, const MaterialPropertyBlock* block,
                            const PropertySheet& globals) {
    StencilState state;
    const auto compare =
        FirstOf({"_StencilCompareFunction", "_StencilComp", "_CompareFunction"}, material, block, globals);
    state.compare = compare ? static_cast<std::uint8_t>(std::clamp(static_cast<int>(*compare), 0, 8)) : 0;
    // The compare function is settled first, so a draw without stencil skips the remaining lookups
    // and keeps the default state.
    if (!state.Enabled()) {
        return state;
    }
    state.reference = Byte(FirstOf({"_StencilRefValue", "_Stencil"}, material, block, globals), 0);
    state.passOperation = Byte(FirstOf({"_StencilOp"}, material, block, globals),
                               material.GetShader().DefaultStencilOperation());
    // Byte allows up to 255, so a second limit holds the operation to 0..7: a 9 becomes 7. It
    // applies to the shader's default as well.
    state.passOperation = std::min<std::uint8_t>(state.passOperation, 7);
    state.readMask = Byte(FirstOf({"_StencilReadMask"}, material, block, globals), 255);
    state.writeMask = Byte(FirstOf({"_StencilWriteMask"}, material, block, globals), 255);
    return state;
}

}  // namespace engine
