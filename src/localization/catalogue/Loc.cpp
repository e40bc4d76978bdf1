#include "localization/catalogue/Loc.h"

#include <array>

#include "foundation/logging/GlobalLogger.h"

namespace Loc {

namespace {

using skyrend::localization::ILocalizationPackage;
using skyrend::localization::ParameterMap;

const ILocalizationPackage* g_package = nullptr;

// The names of the positional parameters, in order.
constexpr std::array<std::string_view, PositionalParameterCount> _indices{"0", "1", "2", "3", "4",
                                                                          "5", "6", "7", "8", "9"};

// The one map that every positional call fills; created on first use with room for the ten names.
ParameterMap& SharedParameters() {
    static ParameterMap _parameterDictionary(PositionalParameterCount);
    return _parameterDictionary;
}

template <class Values>
std::optional<std::string> TranslatePositional(std::string_view key, const Values& values) {
    ParameterMap& parameters = SharedParameters();
    parameters.Clear();
    std::size_t i = 0;
    for (const auto& value : values) {
        if (i < _indices.size()) {
            parameters.Set(_indices[i], value);
        } else if (auto* log = zarvo::GlobalLogger::Get()) {
            // A backend reply may carry any number of values; only ten have a placeholder name.
            log->LogWarning(
                "Positional parameter {0} of term {1} has no placeholder name and is dropped: {2}",
                std::to_string(i), std::string(key), std::string(value));
        }
        ++i;
    }
    std::optional<std::string> text;
    if (const auto found = Translate(key)) {
        text.emplace(*found);
        g_package->ApplyParameters(*text, parameters, true);
    }
    // The entries are views of the caller's values; none may outlive this call.
    parameters.Clear();
    return text;
}

}  // namespace

PackageScope::PackageScope(const ILocalizationPackage& package) noexcept : _previous(g_package) {
    g_package = &package;
}

PackageScope::~PackageScope() {
    g_package = _previous;
}

const ILocalizationPackage* BoundPackage() noexcept {
    return g_package;
}

std::optional<std::string_view> Translate(std::string_view key) {
    if (g_package == nullptr || key.empty()) return std::nullopt;
    return g_package->GetTermText(key);
}

std::string TranslateOrKey(std::string_view key) {
    return std::string(Translate(key).value_or(key));
}

bool TryTranslate(std::string_view key, std::string_view& translation) {
    const auto found = Translate(key);
    translation = found.value_or(std::string_view{});
    return found.has_value();
}

std::optional<std::string> Translate(std::string_view key,
                                     std::initializer_list<std::string_view> parameters) {
    return TranslatePositional(key, parameters);
}

std::optional<std::string> Translate(std::string_view key, std::span<const std::string> parameters) {
    return TranslatePositional(key, parameters);
}

std::optional<std::string> Translate(std::string_view key, const ParameterMap& parameters) {
    std::optional<std::string> text;
    if (const auto found = Translate(key)) {
        text.emplace(*found);
        g_package->ApplyParameters(*text, parameters, true);
    }
    return text;
}

}  // namespace Loc
